#pragma once
// The version block built into the program: per translation (a language id and a code page) the
// version texts by name. The build writes the program's own block from the project's version
// (VersionBlockData.h.in); Version reads it.
#include <cstdint>
#include <span>

namespace ZR {

struct SVersionString {
  const wchar_t *name;
  const wchar_t *value;
};

struct SVersionTranslation {
  uint16_t language;  // a Windows language id; 0 is neutral
  uint16_t codePage;  // 1200: UTF-16
  std::span<const SVersionString> strings;
};

struct SVersionBlock {
  std::span<const SVersionTranslation> translations;
};

// The program's own block.
const SVersionBlock &GetProgramVersionBlock();

}  // namespace ZR
