#pragma once
// The application services that the native windows and the window-bound services (clipboard,
// busy guard) need on top of the renderers': the root windows and their factory, the idle pass,
// the screen, the renderer type, the power and second-instance hooks, cursors by name, the status
// bar, the clipboard object and the main window's class name and stored placement. The
// application object implements them; tests install a double
// (tests/support/WindowAppServicesDouble.h). User-interface thread only.
#include <cstdint>
#include <vector>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Renderer/Renderer.h"
#include "ZRFramework/Renderer/RendererServices.h"
#include "ZRFramework/System/RootWindowInterface.h"
#include "ZRFramework/System/WindowOSServices.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LClipboard;

// The power events a main window passes to the application's power hook.
inline constexpr uint32_t PBT_APMSUSPEND = 0x4;
inline constexpr uint32_t PBT_APMRESUMEAUTOMATIC = 0x12;

class IWindowAppServices : public IRendererServices {
 public:
  // ---- Root windows ----
  // Makes the root window of a new native window from its renderer and services (the control
  // base's root window, its notification queue delivering through itself); null on failure.
  virtual RCPtr<IRootWindow> CreateRootWindow(const RCPtr<LRenderer> &renderer,
                                              IWindowOSServices *services) = 0;
  // Appends a root window to the list unless it is there; removes one.
  virtual void AddRootWindow(const RCPtr<IRootWindow> &rootWindow) = 0;
  virtual void RemoveRootWindow(IRootWindow *rootWindow) = 0;
  // The topmost root window whose native window is active, else the main one; null when there
  // is no root window.
  virtual RCPtr<IRootWindow> GetActiveRootWindow() = 0;
  // The first root window: the main window's.
  virtual RCPtr<IRootWindow> GetMainRootWindow() = 0;

  // ---- The idle pass ----
  // One pass of the application's idle work (notification centres, key queues); true while it
  // wants more. The first pass after a burst of events says so.
  virtual bool OnIdle(bool firstPass) = 0;
  // Something happened that the idle pass should see: the application runs it soon, also while
  // a modal loop waits for input. Any thread.
  virtual void WakeIdle() = 0;

  // ---- The desktop ----
  // The union of the monitors, x, y, width, height in device pixels.
  virtual RectT<int32_t> GetVirtualScreenRect() = 0;
  // The renderer type that new windows are drawn with.
  virtual RendererType GetRendererType() = 0;
  // A power event (PBT_...) for the main window; the result the window returns.
  virtual int32_t OnPowerBroadcast(uint32_t event, intptr_t data) = 0;
  // The command line that a second start of the program handed over.
  virtual int32_t ProcessSecondInstanceCommandLine(const StringT<wchar_t, char> &commandLine) = 0;
  // The application's cursor of a name such as "UI_CURSOR_WAIT"; null for names without one.
  virtual CursorHandle GetAppCursor(const StringT<wchar_t, char> &name) = 0;
  // The main window's status bar: a text at once or queued, and back to its default text.
  virtual void SetStatusText(const StringT<wchar_t, char> &text, bool immediately) = 0;
  virtual void ResetStatusText(bool immediately) = 0;
  // The application's clipboard object; null before start-up made it.
  virtual RCPtr<LClipboard> GetClipboard() = 0;

  // ---- The main window ----
  // The main window's class name, also the section of its stored placement.
  virtual StringT<wchar_t, char> GetMainWindowClassName() = 0;
  // Stores a binary entry of the user's profile; false when it could not be written.
  virtual bool WriteProfileBinary(const StringT<wchar_t, char> &section,
                                  const StringT<wchar_t, char> &entry,
                                  const std::vector<uint8_t> &bytes) = 0;
};

// The installed application services when they offer the window services, else null.
IWindowAppServices *GetWindowAppServices();

}  // namespace ZR
