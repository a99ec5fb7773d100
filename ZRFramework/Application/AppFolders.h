#pragma once
// The program's folders by id, as the application object answers for them. Paths never end in
// "/". The company and product names (the version block's) are made valid as file names before
// they become folder names.
//
//   0  the program's folder                       1  "::", the built-in resources
//   2  data folder / company / product            3  config folder / company / product
//   4, 5, 6  the user's documents                 7  documents / company / product / "User Presets"
//
// Folders 2, 3 and 7 are made level by level when missing; the data, config and documents folders
// themselves are made when missing, and their id gives an empty path when that is impossible.
#include <cstdint>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

enum AppFolderID : int32_t {
  kAppFolderProgram = 0,
  kAppFolderResources = 1,
  kAppFolderCommonAppData = 2,
  kAppFolderLocalAppData = 3,
  kAppFolderDocuments = 4,
  kAppFolderDocuments5 = 5,
  kAppFolderDocuments6 = 6,
  kAppFolderUserPresets = 7,
};

// The host's folders, ids 0 to 4. Any other id raises "Out of Range : Unknown Path ID.".
StringT<wchar_t, char> GetHostFolder(int32_t id, const StringT<wchar_t, char> &company,
                                     const StringT<wchar_t, char> &product);

// The application's folders: 5 and 6 as 4, 7 the user presets; the other ids as the host's.
StringT<wchar_t, char> GetAppFolder(int32_t id, const StringT<wchar_t, char> &company,
                                    const StringT<wchar_t, char> &product);

}  // namespace ZR
