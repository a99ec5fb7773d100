#include "ZRFramework/Application/AppFolders.h"

#include <string>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Platform/Folders.h"
#include "ZRFramework/Utilities/Storage/FilePaths.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct AppFoldersErrorLines {
  static constexpr int kUnknownPathId = 582;
};

// A folder of the user's, made when missing; empty when it cannot be determined or made.
String UserFolder(const std::string &path) {
  if (path.empty()) return String();
  const String folder = FromUtf8(path);
  return CreateDirectoryPath(folder) >= 0 ? folder : String();
}

// The folder with a valid name below it, made when missing; the path either way (a folder that
// cannot be made shows when a file in it is opened).
String SubFolder(const String &folder, const String &name) {
  String path = folder;
  path += L"/";
  path += MakeValidFileName(name);
  CreateDirectoryPath(path);
  return path;
}

}  // namespace

String GetHostFolder(int32_t id, const String &company, const String &product) {
  switch (id) {
    case kAppFolderProgram:
      return FromUtf8(Platform::GetProgramFolder());
    case kAppFolderResources:
      return String(L"::");
    case kAppFolderCommonAppData:
    case kAppFolderLocalAppData: {
      const String base = UserFolder(id == kAppFolderCommonAppData
                                         ? Platform::GetDataHomeFolder()
                                         : Platform::GetConfigHomeFolder());
      if (base.IsEmpty()) return base;
      return SubFolder(SubFolder(base, company), product);
    }
    case kAppFolderDocuments:
      return UserFolder(Platform::GetDocumentsFolder());
    default:
      ZR_RAISE_AT_LINE(OutOfRange, "Unknown Path ID.",
                       "ZR::MFCFrameworkApp<class LApplication>::GetFolder",
                       AppFoldersErrorLines::kUnknownPathId);
  }
}

String GetAppFolder(int32_t id, const String &company, const String &product) {
  switch (id) {
    case kAppFolderDocuments5:
    case kAppFolderDocuments6:
      return GetHostFolder(kAppFolderDocuments, company, product);
    case kAppFolderUserPresets: {
      const String documents = GetAppFolder(kAppFolderDocuments, company, product);
      if (documents.IsEmpty()) return documents;
      return SubFolder(SubFolder(SubFolder(documents, company), product), L"User Presets");
    }
    default:
      return GetHostFolder(id, company, product);
  }
}

}  // namespace ZR
