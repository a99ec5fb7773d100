#pragma once
// The root window of one top-level window as the layers below the control base see it: the
// native window feeds it input and paint requests, the window services reach its focused
// control, and control descriptors resolve fonts against its DPI. The control base's root window
// implements it.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/System/WindowOSServices.h"

namespace ZR {

class IRootWindow : public virtual LRefCountedObject {
 public:
  // The native window's services; null when the root window has no native window.
  virtual IWindowOSServices *GetWindowServices() = 0;
  // The DPI cached from the native window; both 0 until known.
  virtual void GetCachedDpi(uint32_t &dpiX, uint32_t &dpiY) = 0;
  virtual void SetCachedDpi(uint32_t dpiX, uint32_t dpiY) = 0;
};

}  // namespace ZR
