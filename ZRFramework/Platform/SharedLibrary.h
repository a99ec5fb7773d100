#pragma once
// A shared library loaded at run time, and the entry points it exports, found by name.
//
// Only an absolute path is loaded: a bare file name would make the dynamic linker search its own
// folders (LD_LIBRARY_PATH among them), so what gets loaded would depend on the environment.
// Symbols are bound at load time and kept local to the library, so a library that cannot be
// fully bound fails to load instead of failing later in a call, and its names never stand in
// for the program's own.
#include <memory>
#include <string>
#include <utility>

namespace ZR::Platform {

class SharedLibrary {
 public:
  // Loads the library at path. Null when the path is empty or not absolute, or when the library
  // cannot be loaded (missing, unreadable, not a library of this machine, unbound symbols).
  static std::unique_ptr<SharedLibrary> Open(const std::string &path);
  // Unloads the library (the system keeps it while other handles to it remain).
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary &) = delete;
  SharedLibrary &operator=(const SharedLibrary &) = delete;

  // The address the library exports under name; null when it exports no such name.
  void *FindSymbol(const char *name) const;
  const std::string &GetPath() const { return mPath; }

 private:
  SharedLibrary(void *handle, std::string path) : mHandle(handle), mPath(std::move(path)) {}

  void *const mHandle;  // never null
  const std::string mPath;
};

// The path of the file called fileName in the program's folder. Empty (no path) when the
// program's folder cannot be determined or fileName is not a plain file name (empty, ".", ".."
// or containing "/").
std::string GetProgramFolderFilePath(const std::string &fileName);

}  // namespace ZR::Platform
