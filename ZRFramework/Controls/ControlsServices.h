#pragma once
// The application services the standard controls need on top of the control base's. The
// framework application implements them; tests install a double
// (tests/support/ControlsServicesDouble.h). User-interface thread only.
#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class IControlsServices : public IControlBaseServices {
 public:
  // A root window with its native window for the named control descriptor of the current skin:
  // a top-level window, or (topLevel false) one owned by the current window with a dialog
  // frame; the title is the descriptor's "LABEL" text. Null when the native window cannot be
  // made. A name without a control descriptor raises "Runtime Error : Null Pointer : Control
  // descriptor is null".
  virtual RCPtr<LRootWindow> CreateRootWindowByName(const StringT<wchar_t, char> &name,
                                                    bool topLevel, bool systemMenu,
                                                    bool minimizeBox, bool maximizeBox) = 0;
};

// The installed application services when they offer the standard controls' services, else null.
IControlsServices *GetControlsServices();

}  // namespace ZR
