/*
 * Holds one process-wide launcher in a function-local static, filled with GIO's on the first
 * request that finds it empty and replaceable by swapping ownership.
 */
#include "ZRFramework/Platform/UriLauncher.h"

namespace ZR::Platform {

namespace {

std::unique_ptr<IUriLauncher> &InstalledLauncher() {
  static std::unique_ptr<IUriLauncher> launcher;
  return launcher;
}

}  // namespace

IUriLauncher &GetUriLauncher() {
  std::unique_ptr<IUriLauncher> &launcher = InstalledLauncher();
  if (!launcher) launcher = CreateGioUriLauncher();
  return *launcher;
}

// After null is installed, the next GetUriLauncher makes a fresh one.
std::unique_ptr<IUriLauncher> SetUriLauncher(std::unique_ptr<IUriLauncher> launcher) {
  std::unique_ptr<IUriLauncher> previous = std::move(InstalledLauncher());
  InstalledLauncher() = std::move(launcher);
  return previous;
}

}  // namespace ZR::Platform
