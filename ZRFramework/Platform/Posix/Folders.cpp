// The program's folders: its own location and the XDG folders of the user.
#include <glib.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "ZRFramework/Platform/Folders.h"

namespace ZR::Platform {

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

namespace {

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
  // GLib reads the user's folder settings (user-dirs.dirs in the config folder) on the first
  // call and keeps them for the life of the process. It opens the file with a plain open, which
  // waits for ever on a named pipe, so anything there that is not a regular file is passed over.
  const std::string settings = std::string(g_get_user_config_dir()) + "/user-dirs.dirs";
  struct stat info {};
  if (stat(settings.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
    const char *documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    if (documents != nullptr && documents[0] == '/') {
      return WithoutTrailingSlashes(documents);
    }
  }
  return FromHome("Documents");
}

}  // namespace ZR::Platform
