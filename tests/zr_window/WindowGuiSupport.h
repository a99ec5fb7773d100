#pragma once
// Support of the tests of real windows: a child process opens native windows on GTK with
// recording root windows and the cairo renderer, and pumps GTK's main loop until something
// happened or a time limit passed. The parent drives the child's windows from outside with
// xdotool; the child's window titles are the handshake (the parent waits with
// "xdotool search --sync" for the title that says the child got somewhere).
#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/System/OSWindow.h"
#include "tests/support/GuiChild.h"
#include "tests/support/MainLoopPump.h"
#include "tests/support/RecordingRootWindow.h"
#include "tests/support/WindowAppServicesDouble.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Testing {

using Platform::Testing::HasDisplay;
using Platform::Testing::LGuiChild;
using Platform::Testing::PrepareGtkEnvironment;
using Platform::Testing::RunBounded;
using Platform::Testing::SCommandResult;

inline constexpr int kChildSeconds = kWaitLimitSeconds;

// The X window of a GtkWindow (kept apart: Xlib's macros clash with the framework's names).
unsigned long XidOfGtkWindow(void *gtkWindow);
inline constexpr int kStepSeconds = kWaitLimitSeconds;

// One native window of the child, with its recording root window, drawn by the cairo renderer
// unless the application names another.
struct SChildWindow {
  RCPtr<OSWindow> window;
  LRecordingRootWindow *root = nullptr;

  GtkWidget *Toplevel() const { return GTK_WIDGET(window->GetNativeHandle()); }
  GtkWidget *Area() const { return gtk_bin_get_child(GTK_BIN(Toplevel())); }
  unsigned long Xid() const { return XidOfGtkWindow(Toplevel()); }
};

// The child's application: services, and windows opened and shown on them.
class CChildApp {
 public:
  CChildApp() { RegisterGDIRenderer(); }
  ~CChildApp() {
    for (SChildWindow &w : mWindows) w.window->DeleteWindow();
    mWindows.clear();
    OSWindow::ReleaseDeletedWindows();
  }
  CChildApp(const CChildApp &) = delete;
  CChildApp &operator=(const CChildApp &) = delete;

  // Opens a window of the frame's size (device pixels), shows it and waits for its first
  // paint; the root window paints in its colour. Null window on failure.
  SChildWindow Open(const std::wstring &title, const RectT<int32_t> &frame,
                    NativeWindowHandle parent = nullptr, bool show = true, bool resizable = true) {
    SChildWindow child;
    RCPtr<OSWindow> window(new OSWindow());
    SWindowCreateParams params;
    params.title = title.c_str();
    params.frame = frame;
    params.parent = parent;
    params.resizable = resizable;
    if (!window->CreateEx(params)) return child;
    window->CreateRenderer(mRendererType);
    child.window = window;
    child.root = mServices.mMade.back().Get();
    child.root->mPaintColor = true;
    child.root->mClientSize = {frame.width, frame.height};
    mWindows.push_back(child);
    if (show) {
      window->Show(Platform::SW_SHOWNORMAL);
      LRecordingRootWindow *root = child.root;
      PumpUntil([root] { return !root->mPaints.empty(); });
    }
    return child;
  }

  CWindowAppServicesDouble mServices;
  // The renderer of the windows opened from now on (registered by the test when not cairo's).
  RendererType mRendererType = kRendererTypeGDI;

 private:
  CAutoApplicationServices mInstalled{&mServices};
  std::vector<SChildWindow> mWindows;
};

// Starts the body in a child process with GTK started; its text is "no display" without one.
// Fork before starting any thread of the test: a child forked beside a running thread may
// inherit a lock that thread held.
inline std::unique_ptr<LGuiChild> StartWindowChild(const std::function<std::string()> &body,
                                                   const std::function<void()> &beforeStart = {}) {
  return std::make_unique<LGuiChild>([body, beforeStart] {
    PrepareGtkEnvironment();
    if (beforeStart) beforeStart();
    if (!Platform::StartGtk()) return std::string("no display");
    return body();
  });
}

// The child's text, once it ended (with a note when it did not end normally).
inline std::string FinishWindowChild(LGuiChild &child) {
  std::string text;
  if (!child.Finish(kChildSeconds, text)) text += "\n[the child did not end normally]";
  return text;
}

inline std::string RunWindowChild(const std::function<std::string()> &body,
                                  const std::function<void()> &beforeStart = {}) {
  return FinishWindowChild(*StartWindowChild(body, beforeStart));
}

// xdotool with its arguments, within the step's time; its output.
inline bool Xdotool(const std::vector<std::string> &args, std::string *output = nullptr) {
  std::vector<std::string> command = {"xdotool"};
  command.insert(command.end(), args.begin(), args.end());
  const SCommandResult result = RunBounded(command, kStepSeconds);
  if (output != nullptr) *output = result.output;
  return result.ok;
}

// The X window id of the visible window whose title matches, waiting for it.
inline std::string FindWindow(const std::string &titlePattern) {
  std::string output;
  if (!Xdotool({"search", "--sync", "--onlyvisible", "--name", titlePattern}, &output)) return "";
  return output.substr(0, output.find('\n'));
}

// Binds keysyms that the keyboard map lacks to keycodes of their own for as long as it lives, so
// that xdotool types them as it types any key. For a keysym without a key xdotool binds a spare
// keycode only around its key press and takes the binding back at once: a client that reads the
// press later (on a loaded machine) then finds a keycode without a symbol, and the character is
// lost. Keep it until the client has read every key that was typed.
class LBoundKeysyms {
 public:
  explicit LBoundKeysyms(const std::vector<unsigned long> &keysyms);
  // Takes back the bindings that still hold its keysyms.
  ~LBoundKeysyms();
  LBoundKeysyms(const LBoundKeysyms &) = delete;
  LBoundKeysyms &operator=(const LBoundKeysyms &) = delete;

  // How many of the keysyms got a keycode.
  size_t GetBoundCount() const { return mBound.size(); }

 private:
  void *mDisplay = nullptr;  // the connection of its own (a Display)
  std::vector<std::pair<int, unsigned long>> mBound;  // keycode, keysym
};

// A window of another program: a plain window on a connection of its own, shown for as long as
// it lives at (400, 300), 160 x 120, with a child window inside it. One that overrides redirection
// is not managed by a window manager (a launcher, an on-screen keyboard).
class LOtherProgramWindow {
 public:
  explicit LOtherProgramWindow(bool overrideRedirect = false);
  ~LOtherProgramWindow();
  LOtherProgramWindow(const LOtherProgramWindow &) = delete;
  LOtherProgramWindow &operator=(const LOtherProgramWindow &) = delete;

  // The window is on the screen (a window manager, when one runs, framed it).
  bool IsShown() const;
  // Sets the display's keyboard focus on the window, or on the child inside it.
  void TakeFocus();
  void TakeFocusInChild();
  // Moves the pointer over the window and lets the keys follow the pointer.
  void TakeKeysByThePointer();
  bool HasFocus() const;
  // The keys reach the program: the focus lies on its window or inside it, or it follows the
  // pointer, which is over the window.
  bool HasKeys() const;

 private:
  void *mDisplay = nullptr;  // a Display
  unsigned long mWindow = 0;
  unsigned long mChild = 0;
};

// The toolkit's message box that shows in this process, or null.
GtkWindow *ShownMessageBox();

// Sets the display's keyboard focus on the screen's root, where no program's window has it.
void FocusTheScreensRoot();
// Sets it on the window that a window manager names on the root as its own (its check window),
// where openbox leaves it when it finds no window to give it to.
void FocusTheWindowManagersCheckWindow();
// Moves the pointer to the screen's far corner, away from the windows the tests open.
void PutThePointerAway();
// Moves the pointer to a point of the screen and, when asked, lets the keys follow it, as they do
// on a display where no program has set the focus yet.
void PutThePointerAt(int32_t x, int32_t y, bool keysFollowIt);
// Whether the display's keyboard focus lies on the window or inside it, set there rather than
// following the pointer.
bool HasTheKeysItself(unsigned long window);

// A window of the program's own connection (GDK's) that was made and destroyed again: every
// request on it fails.
unsigned long MakeWindowThatWent();
// Makes a request of the program's own connection on the window that fails, outside any of
// GDK's traps, and waits for its answer.
void MakeUnexpectedXErrorOn(unsigned long window);

inline std::string Join(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines) text += line + "\n";
  return text;
}

}  // namespace ZR::Testing
