#pragma once
// Support of the application library's tests: a temporary folder, environment variables set for
// one test, and whether a path is a folder.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace ZR::Testing {

using CTempFolder = Platform::Testing::TempFolder;
using Platform::Testing::CEnvironment;

inline bool IsFolder(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace ZR::Testing
