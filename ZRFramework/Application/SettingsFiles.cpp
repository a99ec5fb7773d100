/*
 * Opens three ini files on demand and moves binary values in and out of the profile as Base64
 * text. Both getters go through Open, which keeps the store's handle in the member for that file,
 * so folder lookup and opening are repeated only after a failure. WriteProfileBinary and
 * ReadProfileBinary build the same key, and reading hands the stored text to DecodeBase64, which
 * keeps no state. A cached handle is returned unchecked and is not reset here, so no request may
 * follow the store's closing of its files.
 */
#include "ZRFramework/Application/SettingsFiles.h"

#include <utility>

#include "ZRFramework/Application/AppFolders.h"
#include "ZRFramework/System/IniFileManager.h"

namespace ZR {

namespace {

constexpr const wchar_t *kApplicationSettingsName = L"AppSettings.ini";
constexpr const wchar_t *kUserSettingsName = L"UserSettings.ini";
constexpr const wchar_t *kProfileName = L"Profile.ini";

// Gives -1 for '=' too, which is how DecodeBase64 rejects padding in a wrong place.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

// Four characters make a 24-bit group, which is cut into three bytes, less one per padding
// character. "TWE=" has the values 19, 22, 4 and 0, so the group is 0x4D6100 and the bytes are 4D
// 61. "TWF=" gives 0x4D6140, whose leftover 0x40 makes it fail. An empty text succeeds with no
// bytes.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t at = 0; at < text.size(); at += 4) {
    const bool last = at + 4 == text.size();
    // Padding only at the very end: "xx==" or "xxx=".
    const size_t padding = !last ? 0 : text[at + 3] != '=' ? 0 : text[at + 2] != '=' ? 1 : 2;
    uint32_t group = 0;
    for (size_t i = 0; i < 4; ++i) {
      const int value = i < 4 - padding ? Base64Value(text[at + i]) : 0;
      if (value < 0) return std::nullopt;
      group = group << 6 | static_cast<uint32_t>(value);
    }
    bytes.push_back(static_cast<uint8_t>(group >> 16));
    if (padding < 2) bytes.push_back(static_cast<uint8_t>(group >> 8));
    if (padding < 1) bytes.push_back(static_cast<uint8_t>(group));
    // The bits that padding leaves over must be zero, so that each byte string has one text.
    if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) {
      return std::nullopt;
    }
  }
  return bytes;
}

CSettingsFiles::CSettingsFiles(IIniFileManager &store, FolderSource folders,
                               String settingsVersion, String productName)
    : mStore(store),
      mFolders(std::move(folders)),
      mSettingsVersion(std::move(settingsVersion)),
      mProductName(std::move(productName)) {}

IniFileInfo *CSettingsFiles::GetSettingsFile(int32_t kind) {
  switch (kind) {
    case kSettingsFileApplication:
      return Open(mApplicationSettings, kAppFolderCommonAppData, kApplicationSettingsName);
    case kSettingsFileUser:
      return Open(mUserSettings, kAppFolderLocalAppData, kUserSettingsName);
    default:
      return nullptr;
  }
}

IniFileInfo *CSettingsFiles::GetProfileFile() {
  return Open(mProfile, kAppFolderLocalAppData, kProfileName);
}

// The handle is a reference to the caller's member, so storing it here is what makes the next call
// return early.
IniFileInfo *CSettingsFiles::Open(IniFileInfo *&handle, int32_t folderId,
                                  const wchar_t *fileName) {
  if (handle != nullptr) return handle;
  String path = mFolders(folderId);
  // Without its folder the file would land at the file system's root.
  if (path.IsEmpty()) return nullptr;
  path += L"/";
  path += fileName;
  IniFileInfo *opened = nullptr;
  // On a failed open the member stays null, whatever the store left in opened.
  if (mStore.OpenFile(path, mSettingsVersion, mProductName, opened) >= 0) handle = opened;
  return handle;
}

bool CSettingsFiles::WriteProfileBinary(const String &section, const String &entry,
                                        const std::vector<uint8_t> &bytes) {
  IniFileInfo *profile = GetProfileFile();
  if (profile == nullptr) return false;
  const StringT<char, wchar_t> text = StringT<char, wchar_t>::EncodeBinary(
      StringT<char, wchar_t>::kEncodeBase64, bytes.data(), static_cast<uint32_t>(bytes.size()));
  String key = section;
  key += L".";
  key += entry;
  // A failed SetString skips the save.
  return mStore.SetString(profile, key, String(text.GetData())) == 0 &&
         mStore.SaveFile(profile) == 0;
}

std::optional<std::vector<uint8_t>> CSettingsFiles::ReadProfileBinary(const String &section,
                                                                      const String &entry) {
  IniFileInfo *profile = GetProfileFile();
  if (profile == nullptr) return std::nullopt;
  String key = section;
  key += L".";
  key += entry;
  // A missing key must yield nothing, while an entry with an empty text decodes to an empty
  // vector; this check keeps the two apart.
  if (!mStore.KeyExists(profile, key)) return std::nullopt;
  String text;
  mStore.GetString(profile, key, String(), text);
  std::string narrow;
  for (const wchar_t *c = text.GetData(); *c != L'\0'; ++c) {
    // Narrowing first would drop the high bits and could turn a foreign character into a valid
    // one: 0x141 would become 0x41, 'A'.
    if (*c > 0x7F) return std::nullopt;  // not Base64
    narrow += static_cast<char>(*c);
  }
  return DecodeBase64(narrow);
}

}  // namespace ZR
