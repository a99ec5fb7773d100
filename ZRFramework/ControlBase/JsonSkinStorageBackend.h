#pragma once
// The JSON skin storage: loads the application descriptor (from the program's resources with the
// folder "::", else from a skin folder) through the JSON descriptor reader, saves it through the
// JSON writer and the string-table header, and loads single skin components (visual parts, looks,
// non-client lists) by name from the component files of the skin folder, caching what it
// converted. It also lists the component files and the images of the skin folder.
//
// Component files and images are found below the skin root folder only; without a skin root
// (the program's usual run, on its built-in descriptor) nothing is listed, found or loaded, and
// no folder is touched.
// Used on the user-interface thread only.
#include <cstdint>
#include <map>
#include <string>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/ControlSkinKey.h"
#include "ZRFramework/ControlBase/JsonComponentReaders.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "ZRFramework/ControlBase/SkinDescriptor.h"
#include "ZRFramework/ControlBase/VisualPartDescriptor.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LSkinTreeFiles;

class JsonSkinStorageBackend {
 public:
  using String = StringT<wchar_t, char>;
  using StringArray = StringArrayT<wchar_t, char>;

  JsonSkinStorageBackend() = default;
  JsonSkinStorageBackend(const JsonSkinStorageBackend &) = delete;
  JsonSkinStorageBackend &operator=(const JsonSkinStorageBackend &) = delete;

  // The folder of the application descriptor: "::" for the resources, else a skin folder. The
  // text ends at its first zero character.
  void SetFolder(const String &folder);
  const String &GetFolder() const { return mFolder; }

  // Reads the descriptor document of that name from the folder. 0, with the descriptor written;
  // E_FAIL when it is missing or not valid (the reason goes to the debug output and, when asked
  // for, into errorText). The control skins read from the document replace the kept ones
  // whatever the result.
  ZRRESULT LoadApplicationDescriptor(RCPtr<LApplicationDescriptor> &descriptor, const String &name,
                                     std::string *errorText = nullptr);
  // Writes the descriptor as JSON documents below the folder and then the string-table header:
  // 0, 1 when the header was already up to date, E_FAIL when anything failed (files written
  // before the failure stay), with the reason in errorText when asked for.
  ZRRESULT SaveApplicationDescriptor(const RCPtr<LApplicationDescriptor> &descriptor,
                                     const String &name, std::string *errorText = nullptr);

  // The image file names of the images folder and the shared images folder, each once, sorted.
  StringArray GetImageNames() const;
  // The path of the image in the images folder, else in the shared images folder; empty when
  // neither has it.
  String ResolvePath(const String &imageName) const;

  // The component names that the shared component folders offer (file names without extension).
  StringArray ListLookFiles() const;
  StringArray ListNonClientListFiles() const;
  StringArray ListPartFiles() const;

  // The component of that name from its component file, registered in the skin model; null when
  // there is no such file or it cannot be read or converted. The result (null included, for a
  // file that cannot be read or converted too) is kept and handed out again while the file
  // exists.
  RCPtr<LLookDescriptorBase> LoadLook(const String &name);
  ConstRCPtr<LNonClientList> LoadNonClientList(const String &name);
  RCPtr<LVisualPartDescriptor> LoadPart(const String &name);

  // The control skins that the last load read from the application document.
  const ControlSkinMap &GetControlSkins() const { return mControlSkins; }

  // The header of string-id constants for every string id of the descriptor, in the generated
  // code folder: 0 when written, 1 when the file already had that content (it is not touched),
  // E_FAIL when it cannot be written (an existing file is left as it was). Folder errors are
  // raised.
  ZRRESULT WriteStringTablesHeader(const RCPtr<LApplicationDescriptor> &descriptor);
  // The same header staged into files (0), or 1 when the file already has that content (nothing
  // staged), or E_FAIL; folder errors are raised.
  ZRRESULT StageStringTablesHeader(const RCPtr<LApplicationDescriptor> &descriptor, LSkinTreeFiles &files);
  // The id with "." and "-" turned into "_"; every other character that is not an ASCII letter,
  // digit or "_" becomes "_" too, so that the identifier is a plain C identifier of the id's
  // length in bytes.
  static StringT<char, wchar_t> MakeStringIdIdentifier(const StringT<char, wchar_t> &id);
  // The text as the contents of a C string literal: backslash and double quote escaped, control
  // characters as octal escapes, every other byte as it is.
  static std::string EscapeLiteral(const std::string &text);
  // The header's text for the ids, in their order.
  static std::string MakeStringTablesHeaderText(const std::vector<String> &ids);

 private:
  RCPtr<LVisualPartDescriptor> ConvertPart(const PartRecord &record);
  RCPtr<LLookDescriptorBase> ConvertLook(const LookRecord &record);
  ConstRCPtr<LNonClientList> ConvertNonClientList(const NonClientListRecord &record);
  String ResolveImageReference(const String &file) const;

  String mFolder;
  ControlSkinMap mControlSkins;
  std::map<String, RCPtr<LVisualPartDescriptor>> mPartCache;
  std::map<String, ConstRCPtr<LNonClientList>> mNonClientListCache;
  std::map<String, RCPtr<LLookDescriptorBase>> mLookCache;
};

}  // namespace ZR
