#pragma once
// The GL context of a windowless renderer, through EGL on the surfaceless platform: it has no
// window and draws only into framebuffer objects.
#include <memory>

#include "ZRFramework/Platform/GLContext.h"

namespace ZR {

std::unique_ptr<LGLContext> CreateEglContext();

}  // namespace ZR
