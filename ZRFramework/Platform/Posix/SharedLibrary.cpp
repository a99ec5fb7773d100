// Shared libraries through the dynamic linker.
#include "ZRFramework/Platform/SharedLibrary.h"

#include <dlfcn.h>

#include <cstdio>

#include "ZRFramework/Platform/Folders.h"

namespace ZR::Platform {

// Wraps the dynamic linker in two ways. Open gives an object that owns its handle until the
// destructor closes it, so an address from FindSymbol must not be used after that. The
// linked-library pair passes bare handles that are not closed here and reports failures on
// standard error. The last function builds an absolute path beside the program, a form Open
// accepts.
std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string &path) {
  // A zero inside the path would make the loader see a shorter, different path.
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) {
    return nullptr;
  }
  void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, path));
}

SharedLibrary::~SharedLibrary() { dlclose(mHandle); }

void *SharedLibrary::FindSymbol(const char *name) const {
  if (name == nullptr) {
    return nullptr;
  }
  return dlsym(mHandle, name);
}

void *OpenLinkedLibrary(const char *name, bool global, const char *reporter) {
  void *handle = dlopen(name, RTLD_NOW | (global ? RTLD_GLOBAL : RTLD_LOCAL));
  if (handle == nullptr) {
    // dlerror clears the message as it returns it, so it is read once and kept.
    const char *error = dlerror();
    std::fprintf(stderr, "%s: cannot load %s (%s)\n", reporter, name,
                 error != nullptr ? error : "");
  }
  return handle;
}

void *FindLinkedLibraryEntry(void *library, const char *libraryName, const char *entry,
                             const char *reporter) {
  // OpenLinkedLibrary has already reported why it gave null, so no second message follows.
  if (library == nullptr) return nullptr;
  void *symbol = dlsym(library, entry);
  if (symbol == nullptr) std::fprintf(stderr, "%s: %s has no %s\n", reporter, libraryName, entry);
  return symbol;
}

std::string GetProgramFolderFilePath(const std::string &fileName) {
  if (fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find('/') != std::string::npos || fileName.find('\0') != std::string::npos) {
    return {};
  }
  const std::string folder = GetProgramFolder();
  // An empty folder would otherwise give "/name", a file in the root folder.
  if (folder.empty() || folder.front() != '/') {
    return {};
  }
  return (folder == "/" ? folder : folder + "/") + fileName;
}

}  // namespace ZR::Platform
