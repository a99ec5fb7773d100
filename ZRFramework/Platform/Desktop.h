#pragma once
// What the application asks of the desktop outside any one window: the primary monitor's work
// area, the pointer and the keyboard's modifier keys, the user-interface font, the program's
// name and its window icons. Without a display every query answers as for an empty desktop.
// User-interface thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"

namespace ZR::Platform {

// The primary monitor's area without the desktop's panels, in device pixels; the whole primary
// monitor when the desktop does not say; empty without a display.
RectT<int32_t> GetWorkAreaRect();

// The pointer on the screen and the buttons held (1 left, 2 middle, 4 right); false, with both
// zero, without a display.
bool GetScreenPointer(PointT<int32_t> &point, uint32_t &buttons);
// Moves the pointer to a screen position; false where the display does not allow it.
bool WarpScreenPointer(const PointT<int32_t> &point);

// Whether a Windows virtual key is held and whether it is toggled, as far as the desktop tells
// between events: the mouse buttons (1, 2, 4), Shift, Ctrl and Alt (0x10 to 0x12 and their sides
// 0xA0 to 0xA5, which cannot be told apart here), Caps Lock (0x14) and Num Lock (0x90). Any other
// key reads as up.
void GetDesktopKeyState(uint32_t virtualKey, bool &down, bool &toggled);

// The desktop's sans-serif face as fontconfig matches it, at 9 points, with its style bits (bold
// 1, italic 2). False, with an empty face, when fontconfig has no match.
bool GetDesktopUiFont(std::string &face, float &points, uint32_t &style);

// Raises a window of this process (a GtkWindow) and gives it the focus at a request the user made
// outside the program's windows (starting it again), dated at the server's present time: a
// request dated at the program's last input would be refused for the user's work in other
// windows since.
void PresentNativeWindowOnRequest(void *nativeWindow);
// Does so for the toolkit's own modal dialogs that run now (message boxes, file choosers, and
// the dialogs the toolkit opens over them itself), each after the window it was opened from, so
// that the innermost ends on top with the focus. The number presented.
int PresentModalDialogsOnRequest();

// Makes a toolkit dialog of this process (a message box, a file chooser; a GtkWindow owned by
// one of the program's windows) behave as the program's own dialogs do: centred on its owner also
// where no window manager places it, with no minimise or maximise box, and taking the keyboard
// focus once it shows, also where no window manager gives it. Call it before the dialog shows.
void PrepareToolkitDialog(void *dialog);
// How a dialog of this process that closes (a GtkWindow: the program's own, a message box, a
// file chooser) hands the keyboard focus back. Asked just before the dialog goes, the window that
// is to take the focus once it has gone, null when the focus stays where it is. The focus goes
// back when the dialog holds it, as the toolkit says or as the display does (a box that closed a
// moment ago set it on the dialog before the toolkit heard of it); when no program's window holds
// it (nowhere, the screen's root, a window manager's own window: a window manager leaves it there
// when the window that held it went and it found no other); and when it only follows the pointer
// into one of the program's windows. It stays in another program's window, and with the pointer
// over one while it follows the pointer. It goes to the dialog's owner, or, while the owner takes
// no input (a modal dialog of the program blocks it), to the innermost modal window that stays.
// A window that goes with the focus leaves it on the screen's root where no window manager
// runs, and a window manager may hand it to a blocked owner.
struct SFocusHeir {
  void *window = nullptr;  // a GtkWindow; null when the focus stays where it is
  // The display's time just before the focus was looked for, at which the heir asks for it:
  // the display refuses the request when another program set the focus after that.
  uint32_t time = 0;
};
SFocusHeir FindFocusHeir(void *dialog);
// Activates a window of this process and hands it the keyboard focus dated at the time (0: the
// display's present time).
void PresentNativeWindowAt(void *nativeWindow, uint32_t time);

// Test seam: while an object of it lives, the function runs each time the program has asked
// the display who holds the keyboard focus, before it acts on the answer, as another program's
// focus change may come in at any time. User-interface thread only.
class ScopedKeyHolderObserver {
 public:
  explicit ScopedKeyHolderObserver(std::function<void()> observer);
  ~ScopedKeyHolderObserver();
  ScopedKeyHolderObserver(const ScopedKeyHolderObserver &) = delete;
  ScopedKeyHolderObserver &operator=(const ScopedKeyHolderObserver &) = delete;

 private:
  std::function<void()> mPrevious;
};
// Closes a toolkit dialog of this process (destroys it), handing the keyboard focus back as
// FindFocusHeir says: the heir asks for it once the dialog has gone, since a window manager
// passes the activation of a window with a modal dialog on to that dialog.
void DestroyDialogHandingBackFocus(void *dialog);

// The program's name as the desktop knows it (window class, notifications); call it before the
// first window is made.
void SetProgramName(const char *name);

// Gives every window of the program the icons of the "ICON" resources named
// "app_icon_<size>.png" (16, 32, 48, 256). The number of icons found.
int SetDefaultWindowIcons();

}  // namespace ZR::Platform
