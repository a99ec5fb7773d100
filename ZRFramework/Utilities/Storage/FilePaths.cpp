// Path and folder functions over the platform layer.
#include "ZRFramework/Utilities/Storage/FilePaths.h"

#include <cerrno>
#include <string>
#include <string_view>

#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Utilities/Storage/UtfConversion.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// The index of the last character that is one of separators, or -1.
int32_t FindLast(const String &text, std::wstring_view separators) {
  const wchar_t *data = text.GetData();
  // Empty text starts at -1, so the loop is skipped and -1 comes back.
  for (int32_t i = text.GetLength() - 1; i >= 0; --i) {
    if (separators.find(data[i]) != std::wstring_view::npos) return i;
  }
  return -1;
}

}  // namespace

// Returns 1 when the folder is already there, 0 when it exists after the attempt, and E_FAIL when
// a file has that name or the folder still can't be found.
int32_t CreateDirectoryPath(const String &path) {
  const std::string utf8 = ToUtf8(path);
  if (Platform::DirectoryExists(utf8)) return 1;
  if (Platform::FileExists(utf8)) return E_FAIL;
  // Parents come before children: "a/b/c" asks for "a", then "a/b", and the full path follows
  // below. Starting at 1 keeps a leading separator from yielding an empty name.
  for (size_t i = 1; i < utf8.size(); ++i) {
    if (utf8[i] == '/' || utf8[i] == '\\') Platform::CreateFolder(utf8.substr(0, i));
  }
  if (!utf8.empty()) Platform::CreateFolder(utf8);
  // Results of the single steps are ignored, since parents may already exist; only this final
  // check decides.
  return Platform::DirectoryExists(utf8) ? 0 : E_FAIL;
}

bool FileExists(const String &path) { return Platform::FileExists(ToUtf8(path)); }

bool DirectoryExists(const String &path) {
  std::string utf8 = ToUtf8(path);
  // The length test keeps the root "/" whole.
  if (utf8.size() > 1 && utf8.back() == '/') utf8.pop_back();
  return Platform::DirectoryExists(utf8);
}

int32_t FindFilesInFolder(const String &folder, const String &pattern,
                          StringArrayT<wchar_t, char> &files) {
  // Cleared first, so a failed listing leaves no earlier results behind.
  files.RemoveAll();
  const std::string utf8Folder = ToUtf8(folder);
  const auto names = Platform::ListFilesInFolder(utf8Folder, ToUtf8(pattern));
  if (!names) {
    // A missing folder, or a path that is no folder, is told apart from other failures.
    return names.error == ENOENT || names.error == ENOTDIR ? E_NOTIMPL : E_FAIL;
  }
  for (const std::string &name : names.value) {
    files.AddItem(FromUtf8(utf8Folder + "/" + name));
  }
  return files.GetCount();
}

String MakeValidFileName(const String &text) {
  static constexpr std::wstring_view kInvalid = L"\\/:*?\"<>|&;,^()";
  std::wstring copy(text.GetData(), static_cast<size_t>(text.GetLength()));
  for (wchar_t &c : copy) {
    // Replaced one for one: "a:b?.txt" becomes "a_b_.txt".
    if (kInvalid.find(c) != std::wstring_view::npos) c = L'_';
  }
  return String(copy.c_str());
}

bool EndsWithPathSeparator(const String &path) {
  const int32_t length = path.GetLength();
  return length > 0 && path.GetData()[length - 1] == L'/';
}

String RemoveFileExtension(const String &path) {
  const int32_t period = FindLast(path, L".");
  // A period at index 0 doesn't count, so ".cfg" stays whole; "a.tar.gz" loses only ".gz".
  return period > 0 ? path.Mid(0, static_cast<uint32_t>(period)) : path;
}

String GetFileNameFromPath(const String &path) {
  const int32_t separator = FindLast(path, L"/\\");
  // A path ending in a separator comes back unchanged, not as an empty name.
  if (separator < 0 || separator == path.GetLength() - 1) return path;
  return path.MidToEnd(separator + 1);
}

String GetFolderFromPath(const String &path) {
  const int32_t separator = FindLast(path, L"/");
  // "a/b/c.png" gives "a/b", "/a" gives an empty string, and without a slash the whole path is
  // returned.
  return separator < 0 ? path : path.Mid(0, static_cast<uint32_t>(separator));
}

String GetLongPath(const String &path) { return FromUtf8(Platform::GetRealPath(ToUtf8(path))); }

}  // namespace ZR
