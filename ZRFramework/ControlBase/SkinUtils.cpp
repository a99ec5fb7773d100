/*
 * Keeps the skin root folder as one text for the whole process, builds the skin tree's folder
 * paths from it on each call, and looks for component and skin files below them. The search for a
 * skin file goes through the files of each folder, splits a fitting file name into name and
 * suffixes, and scores those against the suffixes asked for. Two further functions read the
 * registered skin descriptors and use no folder.
 */
#include "ZRFramework/ControlBase/SkinUtils.h"

#include "ZRFramework/ControlBase/SkinDescriptor.h"
#include "ZRFramework/ControlBase/SkinIdentifier.h"
#include "ZRFramework/Utilities/Storage/FilePaths.h"

namespace ZR::SkinUtils {

namespace {

const wchar_t *const kSkinFileExtension = L".skn";
const wchar_t *const kSuffixSeparator = L"--";
// A score is a signed 32-bit mask with one bit per asked suffix.
constexpr int32_t kMostScoredSuffixes = 31;

// Made on first use (a thread-safe static) and released at process exit.
String &Root() {
  static String root;
  return root;
}

String Below(const String &path) { return GetSkinRootFolder() + String(L"/") + path; }

String FindComponentFile(const String &folder, const String &name, const wchar_t *extension) {
  // With an empty root the folder would begin with "/SharedComponents", at the top of the file
  // system, so this check comes before the path is tested.
  if (!HasSkinRootFolder()) return String();
  const String path = folder + String(L"/") + name + String(extension);
  return FileExists(path) ? path : String();
}

void RemoveEmptyEntries(StringArray &suffixes) {
  // From the last entry down, so that a removal moves only entries already looked at: "", "Dark",
  // "" loses entry 2, then entry 0, and keeps "Dark".
  for (int32_t i = suffixes.GetCount() - 1; i >= 0; --i) {
    if (suffixes.GetConstPtrAt(static_cast<uint32_t>(i))->IsEmpty()) {
      String removed;
      suffixes.RemoveItem(static_cast<uint32_t>(i), removed);
    }
  }
}

// The bits of the asked suffixes that the file carries, or -1 when it carries another one.
int32_t ScoreSuffixes(const StringArray &fileSuffixes, const StringArray &asked) {
  const int32_t count = asked.GetCount();
  int32_t score = 0;
  for (int32_t f = 0; f < fileSuffixes.GetCount(); ++f) {
    const String &suffix = *fileSuffixes.GetConstPtrAt(static_cast<uint32_t>(f));
    int32_t found = -1;
    for (int32_t i = 0; i < count && found < 0; ++i) {
      if (asked.GetConstPtrAt(static_cast<uint32_t>(i))->Compare(suffix, false) == 0) found = i;
    }
    if (found < 0) return -1;
    // The first asked suffix takes the highest bit, so it outweighs the later ones together: with
    // Dark, Large and Wide asked, a file with Dark scores 4, one with Large and Wide 2 + 1 = 3.
    score |= int32_t{1} << (count - 1 - found);
  }
  return score;
}

}  // namespace

String GetSkinRootFolder() { return Root(); }

bool HasSkinRootFolder() { return !GetSkinRootFolder().IsEmpty(); }

void SetSkinRootFolder(const String &root) { Root() = root; }

String GetImagesFolder() { return Below(L"Images"); }
String GetAppSkinsFolder() { return Below(L"AppSkins"); }
String GetGeneratedCodeFolder() { return Below(L"GeneratedCode"); }
String GetSharedImagesFolder() { return Below(L"SharedComponents/Images"); }
String GetSharedLooksFolder() { return Below(L"SharedComponents/Looks"); }
String GetSharedNonClientListsFolder() { return Below(L"SharedComponents/NonClientLists"); }
String GetSharedSkinsFolder() { return Below(L"SharedComponents/Skins"); }
String GetSharedPartsFolder() { return Below(L"SharedComponents/Parts"); }

String FindSharedLookFile(const String &name) {
  return FindComponentFile(GetSharedLooksFolder(), name, L".lkd");
}

String FindSharedNonClientListFile(const String &name) {
  return FindComponentFile(GetSharedNonClientListsFolder(), name, L".ncl");
}

String FindSharedPartFile(const String &name) {
  return FindComponentFile(GetSharedPartsFolder(), name, L".vpt");
}

String FindSkinFile(const String &folderName, const String &skinName, StringArray &suffixes) {
  StringArray folders;
  if (HasSkinRootFolder()) {
    // This order decides between equal scores only: with Dark and Large asked, Main--Dark.skn (2)
    // in the shared folder beats Main--Large.skn (1) in the application's.
    for (const String &parent : {GetAppSkinsFolder(), GetSharedSkinsFolder()}) {
      const String folder = parent + String(L"/") + folderName;
      if (DirectoryExists(folder)) folders.AddItem(folder);
    }
  }
  return FindBestSkinFile(skinName, suffixes, folders);
}

String FindBestSkinFile(const String &skinName, StringArray &suffixes, const StringArray &folders) {
  // ParseSkinFileName ends a name at the first "--", so no file can have a name with one inside.
  if (skinName.IsEmpty() || skinName.Find(String(kSuffixSeparator)) >= 0) return String();
  RemoveEmptyEntries(suffixes);
  const int32_t count = suffixes.GetCount();
  if (count > kMostScoredSuffixes) return String();
  // The bits of all asked suffixes: 3 for two, 0 for none, when the plain file is already a full
  // fit. Unsigned, because 31 suffixes shift to 2^31 before the 1 is taken off.
  const int32_t full = static_cast<int32_t>((uint32_t{1} << count) - 1);
  const int32_t nameLength = skinName.GetLength();
  int32_t best = -1;
  String result;
  for (int32_t f = 0; f < folders.GetCount(); ++f) {
    StringArray files;
    FindFilesInFolder(*folders.GetConstPtrAt(static_cast<uint32_t>(f)), String(L"*.skn"), files);
    for (int32_t i = 0; i < files.GetCount(); ++i) {
      const String &path = *files.GetConstPtrAt(static_cast<uint32_t>(i));
      const String fileName = GetFileNameFromPath(path);
      if (fileName.Mid(0, static_cast<uint32_t>(nameLength)).Compare(skinName, false) != 0) continue;
      const String rest = fileName.MidToEnd(nameLength);
      // What follows the name must be the extension or "--": for Main, MainMenu.skn leaves
      // "Menu.skn" and is passed over.
      if (!(rest == String(kSkinFileExtension)) && !rest.StartsWith(String(kSuffixSeparator))) {
        continue;
      }
      String parsedName;
      StringArray fileSuffixes;
      if (ParseSkinFileName(path, parsedName, fileSuffixes) != S_OK) continue;
      if (fileSuffixes.GetCount() > count) continue;
      const int32_t score = ScoreSuffixes(fileSuffixes, suffixes);
      // Strictly greater, so the first file of a score stays. A file with an unasked suffix scores
      // -1 and cannot beat the starting -1; a plain file's 0 can.
      if (score > best) {
        best = score;
        result = path;
        if (score == full) return result;
      }
    }
  }
  return result;
}

ZRRESULT ParseSkinFileName(const String &path, String &skinName, StringArray &suffixes) {
  skinName = String();
  suffixes.RemoveAll();
  const String fileName = GetFileNameFromPath(path);
  if (!fileName.EndsWith(String(kSkinFileExtension))) return E_INVALIDARG;
  const String stem = RemoveFileExtension(fileName);
  if (stem.IsEmpty()) return E_INVALIDARG;
  const int32_t separator = stem.Find(String(kSuffixSeparator));
  if (separator < 0) {
    skinName = stem;
    return S_OK;
  }
  if (separator == 0) return E_INVALIDARG;
  skinName = stem.Mid(0, static_cast<uint32_t>(separator));
  String rest = stem.MidToEnd(separator + 2);
  // Stops at a leading underscore too: "Dark_Large" gives Dark and Large, "Dark__Large" gives Dark
  // and "_Large". The remainder is the last suffix, empty when nothing follows "--".
  for (int32_t underscore = rest.Find(String(L"_")); underscore > 0;
       underscore = rest.Find(String(L"_"))) {
    suffixes.AddItem(rest.Mid(0, static_cast<uint32_t>(underscore)));
    rest = rest.MidToEnd(underscore + 1);
  }
  suffixes.AddItem(rest);
  return S_OK;
}

RCPtr<LSkinDescriptor> GetSkinDescriptorCopy(const String &ownerName, const String &skinName) {
  const ConstRCPtr<LSkinIdentifier> identifier = LSkinIdentifier::Create(ownerName, skinName);
  const RCPtr<LSkinDescriptor> registered = LSkinDescriptor::FindByIdentifier(identifier);
  if (registered.IsNull()) return nullptr;
  return registered->CreateCopy(String(), false);
}

int32_t GetSkinNames(const String &ownerName, StringArray &names) {
  names.RemoveAll();
  return LSkinDescriptor::CollectSkinNames(ownerName, names);
}

}  // namespace ZR::SkinUtils
