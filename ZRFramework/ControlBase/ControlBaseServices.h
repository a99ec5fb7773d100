#pragma once
// The application services that controls and root windows need on top of the window services:
// the control factory, the application's hot keys, the pointer and key state of the desktop, the
// elapsed time, the list of root windows and the hook for a moved root window. The framework
// application implements them; tests install a double (tests/support/ControlBaseServicesDouble.h).
// User-interface thread only.
#include <cstdint>
#include <vector>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/System/GlobalHotKeyManager.h"
#include "ZRFramework/System/RootWindowInterface.h"
#include "ZRFramework/System/WindowAppServices.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"

namespace ZR {

class LControlFactory;

class IControlBaseServices : public IWindowAppServices {
 public:
  // The factory that creates every control; null before start-up made it.
  virtual RCPtr<LControlFactory> GetControlFactory() = 0;
  // The application's hot keys ("GHK" and "GHK_WIN"), the last stop of every key; null when
  // there are none.
  virtual RCPtr<LGlobalHotKeyManager> GetHotKeyManager() = 0;
  // The root windows in the application's order, the main window's first.
  virtual std::vector<RCPtr<IRootWindow>> GetRootWindows() = 0;
  // The pointer position in screen coordinates.
  virtual PointT<int32_t> GetCursorPos() = 0;
  // The mouse buttons held (1 left, 2 middle, 4 right), as the desktop knows them.
  virtual uint32_t GetMouseButtons() = 0;
  // Whether a key (a Windows virtual key) is down and whether it is toggled.
  virtual void GetKeyState(uint32_t virtualKey, bool &down, bool &toggled) = 0;
  // Seconds since the application started, from the application's clock.
  virtual double GetElapsedSeconds() = 0;
  // A root window's native window moved or was resized; nothing to do in this application.
  virtual void OnRootWindowMoved(IRootWindow *, const RectT<int32_t> &, const RectT<int32_t> &) {}
};

// The installed application services when they offer the control-base services, else null.
IControlBaseServices *GetControlBaseServices();

// Seconds since the application started: the services' clock, or the application time where
// no services are installed.
double ControlElapsedSeconds();

}  // namespace ZR
