// Fuzz target of the dropped file list (text/uri-list): whatever the list holds, every path it
// gives is absolute, holds no NUL (a path is cut at its first NUL wherever it is handed on, and
// would then name another file), and comes back unchanged through its own file URI.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ZRFramework/Platform/FileUris.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view list(reinterpret_cast<const char *>(data), size);
  for (const std::string &path : ZR::Platform::PathsFromUriList(list)) {
    Check(!path.empty() && path.front() == '/');
    Check(path.find('\0') == std::string::npos);
    const std::string uri = ZR::Platform::FileUriFromPath(path);
    Check(ZR::Platform::PathsFromUriList(uri) == std::vector<std::string>{path});
  }
  return 0;
}
