#pragma once
// Support of the application library's tests: a temporary folder and environment variables set
// for one test.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ZR::Testing {

class CTempFolder {
 public:
  CTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zr_app_XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
      ADD_FAILURE() << "cannot create a temporary folder";
    } else {
      mPath = buffer.data();
    }
  }
  ~CTempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(mPath, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(mPath, ignored);
  }
  CTempFolder(const CTempFolder &) = delete;
  CTempFolder &operator=(const CTempFolder &) = delete;

  const std::string &Path() const { return mPath; }
  std::string operator/(const std::string &relative) const { return mPath + "/" + relative; }

 private:
  std::string mPath;
};

// Sets variables for the life of the object and puts the old values back.
class CEnvironment {
 public:
  ~CEnvironment() {
    for (const auto &[name, value] : mSaved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void Set(const std::string &name, const char *value) {
    if (mSaved.find(name) == mSaved.end()) {
      const char *old = std::getenv(name.c_str());
      mSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> mSaved;
};

inline bool IsFolder(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace ZR::Testing
