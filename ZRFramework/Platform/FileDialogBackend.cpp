/*
 * Keeps the process's one file-dialog backend, making the GTK one when it is first asked for and
 * none is installed.
 */
#include "ZRFramework/Platform/FileDialogBackend.h"

namespace ZR::Platform {

namespace {

std::unique_ptr<IFileDialogBackend> &InstalledFileDialogBackend() {
  static std::unique_ptr<IFileDialogBackend> backend;
  return backend;
}

}  // namespace

IFileDialogBackend &GetFileDialogBackend() {
  std::unique_ptr<IFileDialogBackend> &backend = InstalledFileDialogBackend();
  if (!backend) {
    backend = CreateGtkFileDialogBackend();
  }
  return *backend;
}

// The caller owns the returned backend; references to it from GetFileDialogBackend dangle once it
// is destroyed.
std::unique_ptr<IFileDialogBackend> SetFileDialogBackend(
    std::unique_ptr<IFileDialogBackend> backend) {
  std::unique_ptr<IFileDialogBackend> previous = std::move(InstalledFileDialogBackend());
  InstalledFileDialogBackend() = std::move(backend);
  return previous;
}

}  // namespace ZR::Platform
