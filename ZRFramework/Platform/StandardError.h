#pragma once
// Debug text on the process's standard error, where a debugger or the console shows it.
#include <string_view>

namespace ZR::Platform {

// Writes the UTF-8 text to standard error at once, unbuffered and whole (a short write is
// continued). Failures are ignored: debug output must never disturb the program.
void WriteStandardError(std::string_view text);

}  // namespace ZR::Platform
