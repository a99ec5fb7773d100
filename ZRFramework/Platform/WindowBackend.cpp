/*
 * Makes a new backend on each call, through the installed maker or GTK's when that is empty.
 */
#include "ZRFramework/Platform/WindowBackend.h"

namespace ZR::Platform {

namespace {

WindowBackendMaker &InstalledMaker() {
  static WindowBackendMaker maker;
  return maker;
}

}  // namespace

std::unique_ptr<IWindowBackend> CreateWindowBackend() {
  const WindowBackendMaker &maker = InstalledMaker();
  return maker ? maker() : CreateGtkWindowBackend();
}

WindowBackendMaker SetWindowBackendMaker(WindowBackendMaker maker) {
  WindowBackendMaker previous = std::move(InstalledMaker());
  // A moved-from std::function has an unspecified value until this assignment.
  InstalledMaker() = std::move(maker);
  return previous;
}

}  // namespace ZR::Platform
