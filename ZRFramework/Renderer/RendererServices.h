#pragma once
// The application services that the renderers and fonts need on top of the platform's: the
// application's millisecond clock, which the renderers' cache sweeps read, and the measurement
// renderer (the renderer of the first root window) through which every font measures itself.
// The application object implements them; tests install a double.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Renderer/Renderer.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Threads/Clock.h"
#include "ZRFramework/Utilities/Graphics/PixelBudget.h"

namespace ZR {

class IRendererServices : public virtual IApplicationServices {
 public:
  // Milliseconds that wrap at 32 bits; compare two readings by their difference. The program's
  // clock, which tests replace through the core's clock guard.
  virtual uint32_t TimeGetTime() { return ZR::TimeGetTime(); }
  // The renderer of the first root window, or null before a root window exists.
  virtual RCPtr<LMeasurementRenderer> GetMeasurementRenderer() = 0;
  // The pixel budget of the skin tree the windows are drawn from, which the renderers spend what
  // they prepare for drawing on; null when there is none (they then keep to their own bounds).
  virtual RCPtr<LPixelBudget> GetPixelBudget() { return RCPtr<LPixelBudget>(); }
  // The desktop's user-interface font: face name, size in points and style bits (bold 1,
  // italic 2, underline 4, strike-out 8). E_FAIL with empty outputs when it is not known.
  virtual ZRRESULT GetSystemFont(StringT<wchar_t, char> &face, float &points, uint32_t &style) {
    face = StringT<wchar_t, char>();
    points = 0.0F;
    style = 0;
    return E_FAIL;
  }
};

// The installed application services when they offer the renderer services, else null.
IRendererServices *GetRendererServices();
// The application's clock: the renderer services' when installed, else the program's clock.
uint32_t GetApplicationTime();
// The measurement renderer of the installed services; null when there is none.
RCPtr<LMeasurementRenderer> GetMeasurementRenderer();
// The pixel budget of the installed services; null when there is none.
RCPtr<LPixelBudget> GetDrawingPixelBudget();

}  // namespace ZR
