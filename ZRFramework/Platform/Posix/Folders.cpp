// The program's folders: its own location and the XDG folders of the user.
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Platform/Folders.h"

namespace ZR::Platform {

namespace {

// user-dirs.dirs is a few lines long; a larger file is not one the user meant.
constexpr size_t kMaxUserDirsSize = 64 * 1024;

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

std::optional<std::string> AbsoluteFromEnvironment(const char *name) {
  const char *value = std::getenv(name);
  if (value == nullptr || value[0] != '/') {
    return std::nullopt;  // unset, empty or relative: not to be used
  }
  return WithoutTrailingSlashes(value);
}

std::string FromHome(const char *relative) {
  const std::string home = GetHomeFolder();
  if (home.empty()) {
    return {};
  }
  return (home == "/" ? home : home + "/") + relative;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One XDG_<NAME>_DIR="value" line of user-dirs.dirs. The value is "$HOME" followed by a path
// that starts with "/", or an absolute path; backslash escapes a character. Other lines, and
// relative values, are ignored, as the folder settings tools do.
std::optional<std::string> ParseUserDirsLine(std::string_view line, std::string_view key,
                                             const std::string &home) {
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) {
    ++i;
  }
  if (line.substr(i, key.size()) != key) {
    return std::nullopt;
  }
  i += key.size();
  while (i < line.size() && IsBlank(line[i])) {
    ++i;
  }
  if (i >= line.size() || line[i] != '=') {
    return std::nullopt;
  }
  ++i;
  while (i < line.size() && IsBlank(line[i])) {
    ++i;
  }
  if (i >= line.size() || line[i] != '"') {
    return std::nullopt;
  }
  ++i;
  std::string value;
  bool closed = false;
  for (; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      value += line[++i];
    } else if (line[i] == '"') {
      closed = true;
      break;
    } else {
      value += line[i];
    }
  }
  if (!closed) {
    return std::nullopt;
  }
  if (value.rfind("$HOME", 0) == 0) {
    const std::string rest = value.substr(5);
    if (home.empty()) {
      return std::nullopt;
    }
    if (rest.empty() || rest == "/") {
      return home;
    }
    if (rest[0] != '/') {
      return std::nullopt;
    }
    return WithoutTrailingSlashes(home == "/" ? rest : home + rest);
  }
  if (!value.empty() && value[0] == '/') {
    return WithoutTrailingSlashes(value);
  }
  return std::nullopt;
}

std::optional<std::string> DocumentsFromUserDirs() {
  const std::string config = GetConfigHomeFolder();
  if (config.empty()) {
    return std::nullopt;
  }
  const auto file = ReadWholeFile(config + "/user-dirs.dirs", kMaxUserDirsSize);
  if (!file) {
    return std::nullopt;
  }
  const std::string home = GetHomeFolder();
  const std::string_view text(reinterpret_cast<const char *>(file.value.data()), file.value.size());
  std::optional<std::string> found;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    // Like the shell that reads this file, a later line overrides an earlier one.
    if (auto value = ParseUserDirsLine(text.substr(start, end - start), "XDG_DOCUMENTS_DIR", home)) {
      found = std::move(value);
    }
    start = end + 1;
  }
  return found;
}

}  // namespace

std::string GetProgramFolder() {
  std::vector<char> buffer(1024);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      return {};
    }
    if (static_cast<size_t>(length) < buffer.size()) {
      const std::string path(buffer.data(), static_cast<size_t>(length));
      const size_t slash = path.rfind('/');
      if (slash == std::string::npos) {
        return path;
      }
      return slash == 0 ? std::string("/") : path.substr(0, slash);
    }
    if (buffer.size() >= 1024 * 1024) {
      return {};
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string GetHomeFolder() {
  if (auto home = AbsoluteFromEnvironment("HOME")) {
    return *home;
  }
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd *result = nullptr;
  while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == ERANGE &&
         buffer.size() < 1024 * 1024) {
    buffer.resize(buffer.size() * 2);
  }
  if (result == nullptr || result->pw_dir == nullptr || result->pw_dir[0] != '/') {
    return {};
  }
  return WithoutTrailingSlashes(result->pw_dir);
}

std::string GetDataHomeFolder() {
  if (auto folder = AbsoluteFromEnvironment("XDG_DATA_HOME")) {
    return *folder;
  }
  return FromHome(".local/share");
}

std::string GetConfigHomeFolder() {
  if (auto folder = AbsoluteFromEnvironment("XDG_CONFIG_HOME")) {
    return *folder;
  }
  return FromHome(".config");
}

std::string GetDocumentsFolder() {
  if (auto folder = AbsoluteFromEnvironment("XDG_DOCUMENTS_DIR")) {
    return *folder;
  }
  if (auto folder = DocumentsFromUserDirs()) {
    return *folder;
  }
  return FromHome("Documents");
}

}  // namespace ZR::Platform
