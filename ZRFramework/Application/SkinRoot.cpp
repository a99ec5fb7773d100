/*
 * Turns an environment variable into the skin root folder, or reports why it cannot. CheckSkinRoot
 * tests the value from cheap text checks to file lookups and fills in the real path; only an empty
 * problem text lets that path reach SkinUtils.
 */
#include "ZRFramework/Application/SkinRoot.h"

#include <cstdlib>
#include <string>

#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

// Why the value names no skin tree; empty when it does (with the tree's real path).
std::string CheckSkinRoot(const std::string &value, std::string &root) {
  if (value.empty()) return "is empty";
  if (value[0] != '/') return "is not an absolute path";
  if (!Platform::DirectoryExists(value)) return "names no folder";
  // The remaining checks run on the resolved path, the same one that is later set as the root.
  root = Platform::GetRealPath(value);
  if (!Platform::FileExists(root + "/AppSkins/Application.dsc")) {
    return "names a folder without AppSkins/Application.dsc";
  }
  if (Platform::FileExists(root + "/Application.dsc")) {
    return "names a folder with an Application.dsc beside AppSkins, which would be read instead";
  }
  return std::string();
}

}  // namespace

bool ApplySkinRootFromEnvironment(std::ostream &errors) {
  const char *value = std::getenv(kSkinRootVariable);
  // Unset is the silent case; a variable set to nothing goes on and is reported as empty.
  if (value == nullptr) return false;
  std::string root;
  const std::string problem = CheckSkinRoot(value, root);
  if (!problem.empty()) {
    errors << kSkinRootVariable << "=\"" << value << "\" " << problem
           << "; the built-in descriptor is used" << std::endl;
    return false;
  }
  SkinUtils::SetSkinRootFolder(FromUtf8(root));
  return true;
}

}  // namespace ZR
