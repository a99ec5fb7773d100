#pragma once
// Reads what the X server shows of a window, from a display connection of its own: a pixel or
// an area as 0xRRGGBB, and the window's place on the screen. For tests on a real display (Xvfb)
// that check what a window painted and where it is.
#include <cstdint>
#include <vector>

#include "ZRFramework/Utilities/Graphics/RectT.h"

namespace ZR::Testing {

// The pixel at (x, y) of the window; 0xFF000000 when it cannot be read.
uint32_t ReadWindowPixel(unsigned long window, int32_t x, int32_t y);

// The pixels of an area of the window as 0xRRGGBB, rows top-down; empty when it cannot be read.
std::vector<uint32_t> ReadWindowImage(unsigned long window, const RectT<int32_t> &area);

// The window's inside (without border) in screen coordinates; false when the window is gone.
bool GetWindowScreenRect(unsigned long window, RectT<int32_t> &rect);

}  // namespace ZR::Testing
