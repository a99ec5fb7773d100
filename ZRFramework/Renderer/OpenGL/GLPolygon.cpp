#include "ZRFramework/Renderer/OpenGL/GLPolygon.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

namespace ZR {

namespace {

// Made on first use and kept for the process; user-interface thread only.
GLUtesselator *gTessellator = nullptr;

std::vector<GLdouble> &Scratch() {
  static std::vector<GLdouble> scratch;
  return scratch;
}

}  // namespace

CGLPolygon::CGLPolygon() {
  if (gTessellator != nullptr) return;
  gTessellator = gluNewTess();
  if (gTessellator == nullptr) return;
  gluTessNormal(gTessellator, 0, 0, 1);
  gluTessProperty(gTessellator, GLU_TESS_TOLERANCE, 1.0);
  gluTessCallback(gTessellator, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&glVertex3dv));
  gluTessCallback(gTessellator, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&glBegin));
  gluTessCallback(gTessellator, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&glEnd));
}

void CGLPolygon::Fill(const PolylineT<float> &polyline) {
  if (gTessellator == nullptr) return;
  const int32_t count = polyline.GetCount();
  // The tessellator keeps the vertex addresses until the polygon ends: the array must not move
  // while it is filled.
  std::vector<GLdouble> &scratch = Scratch();
  if (scratch.size() < 3 * static_cast<size_t>(count))
    scratch.resize(3 * static_cast<size_t>(count));
  gluTessProperty(gTessellator, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
  gluTessBeginPolygon(gTessellator, scratch.data());
  gluTessBeginContour(gTessellator);
  const float *coordinates = polyline.GetCoordinates();
  for (int32_t index = 0; index < count; ++index) {
    GLdouble *vertex = scratch.data() + 3 * static_cast<size_t>(index);
    vertex[0] = coordinates[2 * index];
    vertex[1] = coordinates[2 * index + 1];
    vertex[2] = 0;
    gluTessVertex(gTessellator, vertex, vertex);
  }
  gluTessEndContour(gTessellator);
  gluTessEndPolygon(gTessellator);
}

}  // namespace ZR
