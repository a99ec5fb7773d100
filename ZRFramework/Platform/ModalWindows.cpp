#include "ZRFramework/Platform/ModalWindows.h"

#include <algorithm>
#include <iterator>

namespace ZR::Platform {

namespace {

std::vector<void *> &RunningModalWindows() {
  static std::vector<void *> windows;
  return windows;
}

}  // namespace

const std::vector<void *> &GetModalWindows() { return RunningModalWindows(); }

CModalWindowScope::CModalWindowScope(void *nativeWindow) : mWindow(nativeWindow) {
  RunningModalWindows().push_back(mWindow);
}

CModalWindowScope::~CModalWindowScope() {
  // Loops end in the reverse order they started, so this is the last entry of its window.
  std::vector<void *> &windows = RunningModalWindows();
  const auto last = std::find(windows.rbegin(), windows.rend(), mWindow);
  if (last != windows.rend()) windows.erase(std::next(last).base());
}

}  // namespace ZR::Platform
