#pragma once
// The application's settings files, opened through the settings store on first use and kept
// open until the store closes them all: "AppSettings.ini" (kind 0) in the common data folder,
// "UserSettings.ini" (kind 1) and the profile "Profile.ini" in the user's config folder. A
// folder that cannot be had opens nothing: no file is ever put at a path that is not inside one
// of the program's folders, and the next request tries again.
//
// The profile keeps binary entries (the main window's placement) as Base64 texts under
// "<section>.<entry>". User-interface thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class IIniFileManager;
struct IniFileInfo;

enum SettingsFileKind : int32_t {
  kSettingsFileApplication = 0,
  kSettingsFileUser = 1,
};

class CSettingsFiles {
 public:
  using String = StringT<wchar_t, char>;
  // The path of a folder by its id (AppFolders.h); empty when it cannot be had.
  using FolderSource = std::function<String(int32_t folderId)>;

  // The store must outlive this object.
  CSettingsFiles(IIniFileManager &store, FolderSource folders, String settingsVersion,
                 String productName);

  // The handle of the kind's file; null for another kind or when it cannot be opened.
  IniFileInfo *GetSettingsFile(int32_t kind);
  // The handle of the profile file, on the same rules.
  IniFileInfo *GetProfileFile();

  // Stores a binary entry in the profile and writes the file; false when it could not be stored
  // or written.
  bool WriteProfileBinary(const String &section, const String &entry,
                          const std::vector<uint8_t> &bytes);
  // A binary entry of the profile; nothing when it is missing or not Base64.
  std::optional<std::vector<uint8_t>> ReadProfileBinary(const String &section,
                                                        const String &entry);

 private:
  IniFileInfo *Open(IniFileInfo *&handle, int32_t folderId, const wchar_t *fileName);

  IIniFileManager &mStore;
  FolderSource mFolders;
  String mSettingsVersion;
  String mProductName;
  IniFileInfo *mApplicationSettings = nullptr;
  IniFileInfo *mUserSettings = nullptr;
  IniFileInfo *mProfile = nullptr;
};

// Strict Base64 (the standard alphabet, padded, no blanks or line breaks): the bytes, or nothing
// for any other text.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace ZR
