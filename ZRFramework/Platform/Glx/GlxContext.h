#pragma once
// The GL context of a renderer that draws into an X window, through GLX.
#include <memory>

#include "ZRFramework/Platform/GLContext.h"

namespace ZR {

// A context for the X window that the installed resolver gives for the handle; its steps fail
// when there is none.
std::unique_ptr<LGLContext> CreateGlxContext(void *windowHandle);

}  // namespace ZR
