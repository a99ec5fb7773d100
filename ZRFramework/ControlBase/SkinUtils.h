#pragma once
// Where each part of a skin tree lies below the skin root folder, which skin file best fits a
// skin name and its active suffixes, and two lookups over the registered skins.
//
// The program sets a skin root only when ZR_SKIN_ROOT names a skin tree at start-up
// (ZRFramework/Application/SkinRoot.h); otherwise its skin comes from the built-in descriptor.
// With the empty root the folder getters still answer their texts ("/Images"), but nothing is
// looked for on disk.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LSkinDescriptor;

namespace SkinUtils {

using String = StringT<wchar_t, char>;
using StringArray = StringArrayT<wchar_t, char>;

// A copy of the skin root folder; empty unless set.
String GetSkinRootFolder();
// The root's first character is not NUL.
bool HasSkinRootFolder();
// Sets the root: once at start-up, before the control factory is made (which copies it); tests
// point it at a temporary folder.
void SetSkinRootFolder(const String &root);

// root + "/Images", "/AppSkins", "/GeneratedCode"; the shared components below
// root + "/SharedComponents": "Images", "Looks", "NonClientLists", "Skins", "Parts". Built
// afresh on every call; whether the folder exists is not looked at.
String GetImagesFolder();
String GetAppSkinsFolder();
String GetGeneratedCodeFolder();
String GetSharedImagesFolder();
String GetSharedLooksFolder();
String GetSharedNonClientListsFolder();
String GetSharedSkinsFolder();
String GetSharedPartsFolder();

// The component file of that name in its shared folder ("<name>.lkd", "<name>.ncl",
// "<name>.vpt") when it exists, else the empty text; always empty without a skin root.
String FindSharedLookFile(const String &name);
String FindSharedNonClientListFile(const String &name);
String FindSharedPartFile(const String &name);

// The best-fitting skin file of the skin in the folder of that name below the application skins
// folder, then below the shared skins folder; empty when none fits, and always without a skin
// root. The empty entries of suffixes are removed.
String FindSkinFile(const String &folderName, const String &skinName, StringArray &suffixes);
// The best-fitting skin file of the skin in the folders, in their order: a file of the skin that
// carries no suffix that was not asked for, scored by the asked suffixes it carries (the first
// one weighs most); the first of the best ones wins, and a file with every asked suffix ends the
// search. The empty entries of suffixes are removed. Empty for an empty skin name, a name with
// "--" in it, and for more suffixes than a score can weigh.
String FindBestSkinFile(const String &skinName, StringArray &suffixes, const StringArray &folders);
// Splits the file name of a skin file path ("Main--Dark_Large.skn") into its skin name ("Main")
// and suffixes ("Dark", "Large"): 0, or E_INVALIDARG when it is no skin file name (the extension
// ".skn" compares with case).
ZRRESULT ParseSkinFileName(const String &path, String &skinName, StringArray &suffixes);

// A private copy (same skin name) of the registered skin descriptor of (owner, skin name); null
// when there is none.
RCPtr<LSkinDescriptor> GetSkinDescriptorCopy(const String &ownerName, const String &skinName);
// The skin names registered under the owner (a control class name), sorted, each once; returns
// their count.
int32_t GetSkinNames(const String &ownerName, StringArray &names);

}  // namespace SkinUtils
}  // namespace ZR
