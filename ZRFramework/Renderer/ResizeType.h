#pragma once
// How an image is fitted into a destination rectangle of another size. The numbers are stored in
// descriptors and keyed on by the renderers, so they never change.
#include <cstdint>

namespace ZR {

using ResizeType = int32_t;

// "Stretch": scaled to fill the destination, ignoring the aspect ratio.
inline constexpr ResizeType kResizeStretch = 0;
// "Tile": repeated from the destination's top left corner at its own size.
inline constexpr ResizeType kResizeTile = 1;
// "Center": drawn at its own size, centred in the destination.
inline constexpr ResizeType kResizeCenter = 2;
// Scaled uniformly to fit inside the destination and centred; no descriptor word names it.
inline constexpr ResizeType kResizeFit = 3;

// Whether a value is one of the four above; drawing refuses any other.
constexpr bool IsValidResizeType(ResizeType type) {
  return type >= kResizeStretch && type <= kResizeFit;
}

}  // namespace ZR
