#pragma once
// The stored placement of the main window ("WP" in the profile): Windows' 44-byte placement
// record, little-endian, as earlier versions of the program stored it and this one still does.
// The record holds its own length (44), flags, the show state (an SW_ number), the minimised
// and maximised positions (unused: -1) and the window's frame when neither minimised nor
// maximised, as left, top, right and bottom edges on the screen.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"

namespace ZR {

inline constexpr size_t kWindowPlacementSize = 44;

struct SWindowPlacement {
  uint32_t flags = 0;
  uint32_t showCommand = 1;  // SW_SHOWNORMAL
  PointT<int32_t> minPosition{-1, -1};
  PointT<int32_t> maxPosition{-1, -1};
  // The frame as x, y, width and height.
  RectT<int32_t> normal;

  bool operator==(const SWindowPlacement &) const = default;
};

std::vector<uint8_t> EncodeWindowPlacement(const SWindowPlacement &placement);

// The placement in a stored record; nothing for a record that is not a whole, sound placement:
// not 44 bytes or not saying so itself, an empty or inverted frame (or one too large for a
// width and height), or a show state that is no SW_ number.
std::optional<SWindowPlacement> DecodeWindowPlacement(std::span<const uint8_t> bytes);

}  // namespace ZR
