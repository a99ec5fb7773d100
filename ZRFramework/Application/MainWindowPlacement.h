#pragma once
// Where the main window opens: at its stored placement when there is a sound one, else where its
// descriptor put it; either way fitted to the root control's size limits and kept on the screen.
#include <cstdint>
#include <functional>
#include <optional>

#include "ZRFramework/System/WindowPlacement.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"

namespace ZR {

struct SMainWindowPlacement {
  // The window's frame on the screen (x, y, width, height).
  RectT<int32_t> frame;
  // The stored placement had the window maximised (a minimised one opens restored).
  bool maximized = false;
};

// stored: the decoded "WP" record, if any. createdFrame: the window's frame as it was made from
// the descriptor. virtualScreen: the union of the monitors; workArea: the primary monitor's area
// without the desktop's panels. adjustSizing fits a frame to the root control's size limits,
// keeping its left and top edges (the native window's AdjustSizingRect).
// A stored frame is kept inside the virtual screen, a frame from the descriptor inside the work
// area: a frame wider (taller) than those bounds has its right (bottom) edge cut to theirs first
// (never leaving it wider than they are), then the size limits apply, then it is moved in,
// keeping its size where it fits.
SMainWindowPlacement PlaceMainWindow(const std::optional<SWindowPlacement> &stored,
                                     const RectT<int32_t> &createdFrame,
                                     const RectT<int32_t> &virtualScreen,
                                     const RectT<int32_t> &workArea,
                                     const std::function<void(RectT<int32_t> &)> &adjustSizing);

}  // namespace ZR
