#include "ZRFramework/Platform/FileDialogBackend.h"

namespace ZR::Platform {

namespace {

std::unique_ptr<IFileDialogBackend> &InstalledBackend() {
  static std::unique_ptr<IFileDialogBackend> backend;
  return backend;
}

}  // namespace

IFileDialogBackend &GetFileDialogBackend() {
  std::unique_ptr<IFileDialogBackend> &backend = InstalledBackend();
  if (!backend) {
    backend = CreateGtkFileDialogBackend();
  }
  return *backend;
}

std::unique_ptr<IFileDialogBackend> SetFileDialogBackend(
    std::unique_ptr<IFileDialogBackend> backend) {
  std::unique_ptr<IFileDialogBackend> previous = std::move(InstalledBackend());
  InstalledBackend() = std::move(backend);
  return previous;
}

}  // namespace ZR::Platform
