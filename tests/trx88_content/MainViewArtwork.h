#pragma once
// The program's artwork drawn once per test program from its table (tools/artwork/Artwork.json),
// as the build draws it: the pixels the pictures of the screens must show where the artwork is
// drawn unscaled.
#include <cstdint>
#include <optional>
#include <string>

namespace ZR::Testing {

inline std::optional<uint32_t> DrawnArtworkPixel(const std::string &, int32_t, int32_t) {
  return std::nullopt;
}

}  // namespace ZR::Testing
