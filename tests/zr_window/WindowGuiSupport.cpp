#include "WindowGuiSupport.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace ZR::Testing {

unsigned long XidOfGtkWindow(void *gtkWindow) {
  GdkWindow *window = gtk_widget_get_window(GTK_WIDGET(gtkWindow));
  return window != nullptr ? gdk_x11_window_get_xid(window) : 0;
}

LBoundKeysyms::LBoundKeysyms(const std::vector<unsigned long> &keysyms) {
  Display *display = XOpenDisplay(nullptr);
  mDisplay = display;
  if (display == nullptr) return;
  int low = 0;
  int high = 0;
  XDisplayKeycodes(display, &low, &high);
  // Looked at and changed with the server held, so that no other client (another test's
  // xdotool) takes the same keycode meanwhile; from the top, as xdotool takes the lowest.
  XGrabServer(display);
  int perKeycode = 0;
  KeySym *map = XGetKeyboardMapping(display, static_cast<::KeyCode>(low), high - low + 1, &perKeycode);
  size_t next = 0;
  for (int keycode = high; keycode >= low && next < keysyms.size() && map != nullptr; --keycode) {
    bool empty = true;
    for (int i = 0; i < perKeycode; ++i) {
      if (map[(keycode - low) * perKeycode + i] != NoSymbol) empty = false;
    }
    if (!empty) continue;
    KeySym keysym = keysyms[next++];
    XChangeKeyboardMapping(display, keycode, 1, &keysym, 1);
    mBound.emplace_back(keycode, keysym);
  }
  if (map != nullptr) XFree(map);
  XUngrabServer(display);
  XSync(display, False);
}

LBoundKeysyms::~LBoundKeysyms() {
  auto *display = static_cast<Display *>(mDisplay);
  if (display == nullptr) return;
  XGrabServer(display);
  for (const auto &[keycode, keysym] : mBound) {
    int perKeycode = 0;
    KeySym *map = XGetKeyboardMapping(display, static_cast<::KeyCode>(keycode), 1, &perKeycode);
    // Only what still holds this binding is taken back.
    if (map != nullptr && perKeycode > 0 && map[0] == keysym) {
      KeySym none = NoSymbol;
      XChangeKeyboardMapping(display, keycode, 1, &none, 1);
    }
    if (map != nullptr) XFree(map);
  }
  XUngrabServer(display);
  XCloseDisplay(display);
}

}  // namespace ZR::Testing
