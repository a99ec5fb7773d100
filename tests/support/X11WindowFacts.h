#pragma once
// What the X server and a window manager, if one runs, say about the top-level windows of other
// processes, read from a display connection of its own: whether a window manager manages the
// screen, the window type, owner, state and allowed actions a window carries, the functions its
// Motif hints allow, and its frame (the window manager's decorations around it, or the window
// itself without a window manager). Every wait is bounded.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZRFramework/Utilities/Graphics/RectT.h"

namespace ZR::Testing {

// The Motif hints' function bits.
inline constexpr unsigned long kMotifFunctionAll = 1;
inline constexpr unsigned long kMotifFunctionMinimize = 8;
inline constexpr unsigned long kMotifFunctionMaximize = 16;

class LX11WindowFacts {
 public:
  // Opens its own connection to the display (empty: $DISPLAY).
  explicit LX11WindowFacts(const std::string &displayName = std::string());
  ~LX11WindowFacts();
  LX11WindowFacts(const LX11WindowFacts &) = delete;
  LX11WindowFacts &operator=(const LX11WindowFacts &) = delete;

  bool IsOpen() const;
  // Whether a window manager manages the screen: the root names a check window that names
  // itself (_NET_SUPPORTING_WM_CHECK).
  bool WindowManagerRuns();
  // Waits until the window manager has handled every event that reached it before this call (a
  // click on a window, say): it answers a request sent now only after them. True at once without
  // a window manager; false when it did not answer within the time.
  bool SyncWithWindowManager(std::chrono::milliseconds timeout);

  // The names of the atoms in a property of type ATOM (_NET_WM_WINDOW_TYPE, _NET_WM_STATE,
  // _NET_WM_ALLOWED_ACTIONS); empty when the window has none.
  std::vector<std::string> GetAtoms(unsigned long window, const std::string &property);
  // The window this one is transient for; 0 when none.
  unsigned long GetTransientFor(unsigned long window);
  // The functions field of the window's _MOTIF_WM_HINTS when the hints set one.
  std::optional<unsigned long> GetMotifFunctions(unsigned long window);
  // The window with its frame on the screen: the window manager's frame window around it, or the
  // window itself without one. False when the window is gone.
  bool GetFrameRect(unsigned long window, RectT<int32_t> &frame);

 private:
  void *mDisplay = nullptr;  // a Display
  unsigned long mRoot = 0;
};

// The centre of a rectangle, in half pixels (so that no rounding hides an odd size).
inline std::pair<int64_t, int64_t> DoubledCentre(const RectT<int32_t> &rect) {
  return {2 * int64_t{rect.x} + rect.width, 2 * int64_t{rect.y} + rect.height};
}

}  // namespace ZR::Testing
