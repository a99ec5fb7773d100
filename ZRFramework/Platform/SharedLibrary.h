#pragma once
// A shared library loaded at run time, and the entry points it exports, found by name; and the
// system libraries that some entry points load on their first call instead of linking them.
//
// SharedLibrary loads only an absolute path: a bare file name would make the dynamic linker
// search its own folders (LD_LIBRARY_PATH among them), so what gets loaded would depend on the
// environment. Symbols are bound at load time and kept local to the library, so a library that
// cannot be fully bound fails to load instead of failing later in a call, and its names never
// stand in for the program's own. A linked library is found as linking would have found it,
// which is what its entry points stand in for.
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

// A library of the system by the name the program would be linked with ("libGL.so.1"), found
// where linking would have found it: for entry points that load their library at their first
// call instead of at the start. A library that cannot be loaded is reported on standard error as
// "<reporter>: cannot load <name> (<reason>)"; global makes its names visible to the libraries it
// loads in turn (drivers expect that). Null when it cannot be loaded. It is never unloaded.
void *OpenLinkedLibrary(const char *name, bool global, const char *reporter);
// The entry point of a library from OpenLinkedLibrary, named libraryName there; one it lacks is
// reported as "<reporter>: <libraryName> has no <entry>". Null when library is null or lacks it.
void *FindLinkedLibraryEntry(void *library, const char *libraryName, const char *entry,
                             const char *reporter);

// The path of the file called fileName in the program's folder. Empty (no path) when the
// program's folder cannot be determined or fileName is not a plain file name (empty, ".", ".."
// or containing "/").
std::string GetProgramFolderFilePath(const std::string &fileName);

}  // namespace ZR::Platform
