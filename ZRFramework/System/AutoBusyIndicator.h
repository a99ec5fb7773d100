#pragma once
// A scope guard for a long operation on the user-interface thread (a transfer to or from the
// controller, a skin change): while it lives, the window the user works in shows the wait
// cursor and the status bar the operation's text. The thread takes no events meanwhile: clicks
// made then reach the windows afterwards or not at all, but a request to close a window is
// carried out when the outermost guard ends.
#include <string_view>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/System/RootWindowInterface.h"
#include "ZRFramework/System/WindowOSServices.h"

namespace ZR {

class CAutoBusyIndicator {
 public:
  // Sets the application's "UI_CURSOR_WAIT" cursor on the root window of the innermost modal
  // loop that runs, else on the active root window (the main one when none is active), shows
  // the text (UTF-8) in the status bar at once and runs one idle pass, so that both show before
  // the operation starts; the cursor is on the display when it returns. Without application
  // services it does nothing.
  explicit CAutoBusyIndicator(std::string_view statusText);
  // Puts the previous cursor back on the same root window and queues the status bar's default
  // text; the outermost guard then carries out the close requests made for the program's
  // windows while it lived, a nested one leaves them to it. Nested guards so restore their
  // cursors in reverse order.
  ~CAutoBusyIndicator();
  CAutoBusyIndicator(const CAutoBusyIndicator &) = delete;
  CAutoBusyIndicator &operator=(const CAutoBusyIndicator &) = delete;

 private:
  IWindowOSServices *WindowServices() const;

  CursorHandle mPreviousCursor = nullptr;
  RCPtr<IRootWindow> mRootWindow;
  bool mActive = false;  // the application's services were there
};

}  // namespace ZR
