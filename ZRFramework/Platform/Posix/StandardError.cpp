// Debug text to file descriptor 2.
#include <cerrno>
#include <unistd.h>

#include "ZRFramework/Platform/StandardError.h"

namespace ZR::Platform {

// Writes the text unbuffered, going on after short writes and interrupted calls; any other error,
// or a write of nothing, silently drops the rest.
void WriteStandardError(std::string_view text) {
  const char *bytes = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t put = write(STDERR_FILENO, bytes, left);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return;
    }
    bytes += put;
    left -= static_cast<size_t>(put);
  }
}

}  // namespace ZR::Platform
