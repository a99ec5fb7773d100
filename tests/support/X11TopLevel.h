#pragma once
// Top-level windows of another process on the X server, watched and closed as a window manager
// would: waiting until the process's window is viewable, and asking it to close with
// WM_DELETE_WINDOW (xdotool on Debian 12 has no such command). Every wait is bounded.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZR::Testing {

class LX11TopLevel {
 public:
  // Opens its own connection to the display (empty: $DISPLAY); IsOpen tells whether that
  // worked.
  explicit LX11TopLevel(const std::string &displayName = std::string());
  ~LX11TopLevel();
  LX11TopLevel(const LX11TopLevel &) = delete;
  LX11TopLevel &operator=(const LX11TopLevel &) = delete;

  bool IsOpen() const;
  // Starts watching for new top-level windows. Call it before the process that makes the window
  // starts, so that no window is mapped unseen.
  void Watch();
  // Waits until a top-level window whose _NET_WM_PID is pid is viewable; its id, 0 on time-out.
  unsigned long WaitForViewable(pid_t pid, std::chrono::milliseconds timeout);
  // The viewable top-level windows whose _NET_WM_PID is pid, now, in the server's stacking
  // order: the bottom one first, the topmost last. Under a window manager these are the
  // program's windows inside the frames, stacked as their frames are.
  std::vector<unsigned long> GetViewable(pid_t pid);
  // The top-level window that holds the keyboard focus or has the focused window inside it; 0
  // when the focus is on none (or on the root).
  unsigned long GetFocusTopLevel();
  // Lets the keys follow the pointer, as they do on a display where no program has set the focus
  // yet (a window manager sets it again at once).
  void LetTheKeysFollowThePointer();
  // Waits until done (asked again after every change of the top-level windows, and at least
  // every 50 ms) answers true; false on time-out.
  bool WaitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout);
  // The window's title (_NET_WM_NAME, else WM_NAME) and its size in pixels.
  std::string GetTitle(unsigned long window);
  bool GetSize(unsigned long window, int &width, int &height);
  // Sends the window manager's close request; false when the window does not take it.
  bool SendDeleteWindow(unsigned long window);

  struct SState;

 private:
  std::unique_ptr<SState> mState;
};

}  // namespace ZR::Testing
