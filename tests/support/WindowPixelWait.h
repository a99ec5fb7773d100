#pragma once
// Waits until a window on the X server shows given colours at given pixels: the window's
// contents are read again each time the server reports that they changed (the DAMAGE
// extension), so a test of another process's window sees its paint without guessing a delay.
#include <chrono>
#include <cstdint>
#include <vector>

#include "ZRFramework/Utilities/Graphics/PointT.h"

namespace ZR::Testing {

// True once every point of the window shows its wanted colour (0xRRGGBB) within the tolerance
// per channel; false when the time passed first or the window cannot be read. `shown` gets the
// colours last read (0xFF000000 for a pixel that could not be read).
bool WaitForWindowPixels(unsigned long window, const std::vector<PointT<int32_t>> &points,
                         const std::vector<uint32_t> &wanted, uint32_t tolerance,
                         std::chrono::milliseconds timeout, std::vector<uint32_t> &shown);

}  // namespace ZR::Testing
