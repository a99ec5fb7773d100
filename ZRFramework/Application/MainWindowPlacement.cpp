#include "ZRFramework/Application/MainWindowPlacement.h"

#include <algorithm>
#include <limits>

namespace ZR {

namespace {

constexpr uint32_t kShowMaximized = 3;  // SW_SHOWMAXIMIZED, also SW_MAXIMIZE

int32_t Clamp32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// One axis of keeping the frame inside the bounds: to the near edge, then back from the far edge
// when the frame fits, else its near edge at the bounds'.
int64_t KeepInside(int64_t position, int64_t size, int64_t boundsPosition, int64_t boundsSize) {
  if (position < boundsPosition) position = boundsPosition;
  if (position + size > boundsPosition + boundsSize) {
    position = size <= boundsSize ? boundsPosition + boundsSize - size : boundsPosition;
  }
  return position;
}

// One axis of cutting a frame larger than the bounds at the bounds' far edge. A frame that
// starts before the bounds would still be larger than they are, and one that starts beyond that
// edge would have no size left: either takes the bounds' size.
int64_t CutSize(int64_t position, int64_t size, int64_t boundsPosition, int64_t boundsSize) {
  if (size <= boundsSize) return size;
  const int64_t cut = boundsPosition + boundsSize - position;
  return cut > 0 ? std::min(cut, boundsSize) : boundsSize;
}

}  // namespace

SMainWindowPlacement PlaceMainWindow(const std::optional<SWindowPlacement> &stored,
                                     const RectT<int32_t> &createdFrame,
                                     const RectT<int32_t> &virtualScreen,
                                     const RectT<int32_t> &workArea,
                                     const std::function<void(RectT<int32_t> &)> &adjustSizing) {
  SMainWindowPlacement result;
  RectT<int32_t> bounds = virtualScreen;
  RectT<int32_t> frame = createdFrame;
  if (stored) {
    frame = stored->normal;
    result.maximized = stored->showCommand == kShowMaximized;
  } else {
    bounds = workArea;
  }

  frame.width = Clamp32(CutSize(frame.x, frame.width, bounds.x, bounds.width));
  frame.height = Clamp32(CutSize(frame.y, frame.height, bounds.y, bounds.height));
  if (adjustSizing) adjustSizing(frame);
  frame.x = Clamp32(KeepInside(frame.x, frame.width, bounds.x, bounds.width));
  frame.y = Clamp32(KeepInside(frame.y, frame.height, bounds.y, bounds.height));
  result.frame = frame;
  return result;
}

}  // namespace ZR
