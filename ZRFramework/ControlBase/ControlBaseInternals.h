#pragma once
// Helpers that several sources of the control base share; nothing outside it uses them.
#include <algorithm>

#include "ZRFramework/ControlBase/RootWindow.h"

namespace ZR::detail {

// Positions and sizes are kept within 2^52, where a double still holds every whole number.
inline constexpr double kLargestCoordinate = 4503599627370496.0;

inline double Clamp52(double value) { return std::clamp(value, -kLargestCoordinate, kLargestCoordinate); }

// The root window behind the interface; null for a window of another kind.
inline LRootWindow *AsRootWindow(const RCPtr<IRootWindow> &window) {
  return dynamic_cast<LRootWindow *>(window.Get());
}

}  // namespace ZR::detail
