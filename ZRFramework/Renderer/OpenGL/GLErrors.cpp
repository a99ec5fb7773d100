/*
 * Clears pending GL errors, giving up after 64 reads.
 */
#include "ZRFramework/Renderer/OpenGL/GLErrors.h"

#include <GL/gl.h>

namespace ZR {

void DrainGLErrors() {
  for (int reads = 0; reads < 64 && glGetError() != GL_NO_ERROR; ++reads) {
  }
}

}  // namespace ZR
