#pragma once
// Catches the X errors of one display connection while it lives, around a helper's own requests:
// the windows a test helper looks at may go meanwhile. Xlib has one error handler for the whole
// process, and the program under test runs in the process too: an error of any other connection
// (the program's own, GDK's) goes on to the handler that was there before, which ends a program
// on an error it did not expect. Traps may nest; test thread only.
#include <X11/Xlib.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace ZR::Testing {

class CX11ErrorTrap {
 public:
  explicit CX11ErrorTrap(Display *display) : mDisplay(display) {
    if (mDisplay == nullptr) return;
    // Whatever this connection sent before is not the trap's to catch.
    XSync(mDisplay, False);
    if (Trapped().empty()) PassedOn() = XSetErrorHandler(&Catch);
    Trapped().push_back(mDisplay);
  }
  ~CX11ErrorTrap() {
    if (mDisplay == nullptr) return;
    // The errors of the requests made while it lived arrive now, still caught.
    XSync(mDisplay, False);
    std::vector<Display *> &trapped = Trapped();
    const auto last = std::find(trapped.rbegin(), trapped.rend(), mDisplay);
    if (last != trapped.rend()) trapped.erase(std::next(last).base());
    if (trapped.empty()) XSetErrorHandler(PassedOn());
  }
  CX11ErrorTrap(const CX11ErrorTrap &) = delete;
  CX11ErrorTrap &operator=(const CX11ErrorTrap &) = delete;

 private:
  static std::vector<Display *> &Trapped() {
    static std::vector<Display *> trapped;
    return trapped;
  }
  static XErrorHandler &PassedOn() {
    static XErrorHandler handler = nullptr;
    return handler;
  }
  static int Catch(Display *display, XErrorEvent *error) {
    const std::vector<Display *> &trapped = Trapped();
    if (std::find(trapped.begin(), trapped.end(), display) != trapped.end()) return 0;
    const XErrorHandler handler = PassedOn();
    return handler != nullptr ? handler(display, error) : 0;
  }

  Display *mDisplay;
};

}  // namespace ZR::Testing
