/*
 * Holds one process-wide clipboard in a function-local static: the getter makes GTK's when the
 * slot is empty, and the setter swaps ownership.
 */
#include "ZRFramework/Platform/SystemClipboard.h"

namespace ZR::Platform {

namespace {

std::unique_ptr<ISystemClipboard> &InstalledClipboard() {
  static std::unique_ptr<ISystemClipboard> clipboard;
  return clipboard;
}

}  // namespace

ISystemClipboard &GetSystemClipboard() {
  std::unique_ptr<ISystemClipboard> &clipboard = InstalledClipboard();
  if (!clipboard) clipboard = CreateGtkSystemClipboard();
  return *clipboard;
}

// References from GetSystemClipboard die with the returned object once the caller drops it.
std::unique_ptr<ISystemClipboard> SetSystemClipboard(std::unique_ptr<ISystemClipboard> clipboard) {
  std::unique_ptr<ISystemClipboard> previous = std::move(InstalledClipboard());
  InstalledClipboard() = std::move(clipboard);
  return previous;
}

}  // namespace ZR::Platform
