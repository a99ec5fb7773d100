#pragma once
// Fills a polygon through GLU's tessellator: its triangles go straight to GL (so that filling
// while a display list is recorded records them). One tessellator and one scratch array of
// vertices serve the whole process; both are made on first use and kept.
//
// The winding rule is GLU's default (odd) and there is no combine callback: a polygon whose
// edges cross gives no triangles. User-interface thread only, with a GL context current.
#include "ZRFramework/Utilities/Graphics/PolylineT.h"

namespace ZR {

class CGLPolygon {
 public:
  CGLPolygon();
  // The polygon of the polyline's points as one contour.
  void Fill(const PolylineT<float> &polyline);
};

}  // namespace ZR
