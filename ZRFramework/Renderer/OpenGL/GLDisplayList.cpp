/*
 * Records and replays a run of GL display lists. The first BeginRecord reserves the names and
 * remembers the current context's owner, through which the destructor later deletes them; until
 * then Call and EndRecord fail.
 */
#include "ZRFramework/Renderer/OpenGL/GLDisplayList.h"

#include <GL/gl.h>

#include "ZRFramework/Renderer/OpenGL/GLErrors.h"

namespace ZR {

RCPtr<LGLDisplayList> LGLDisplayList::Create(int32_t count) {
  if (count <= 0) return RCPtr<LGLDisplayList>();
  return RCPtr<LGLDisplayList>(new LGLDisplayList(count));
}

LGLDisplayList::~LGLDisplayList() {
  if (mFirstName != -1 && mOwner != nullptr) {
    mOwner->DeleteLists(static_cast<uint32_t>(mFirstName), mCount);
  }
}

ZRRESULT LGLDisplayList::BeginRecord(int32_t offset) {
  if (mFirstName == -1) {
    const GLuint first = glGenLists(mCount);
    // The name stays -1 on failure, so a later BeginRecord tries again.
    if (first == 0) return E_FAIL;
    mFirstName = static_cast<int32_t>(first);
    mOwner = CGLObjectOwner::GetCurrent();
  }
  if (!glIsList(static_cast<GLuint>(mFirstName))) return E_FAIL;
  glNewList(static_cast<GLuint>(mFirstName + offset), GL_COMPILE);
  DrainGLErrors();
  return S_OK;
}

ZRRESULT LGLDisplayList::EndRecord() {
  if (mFirstName == -1 || !glIsList(static_cast<GLuint>(mFirstName))) return E_FAIL;
  glEndList();
  DrainGLErrors();
  return S_OK;
}

ZRRESULT LGLDisplayList::Call(int32_t first, int32_t count) const {
  if (mFirstName == -1) return E_FAIL;
  // Summed in 64 bits, as first + count could overflow 32. With mCount 4, first 2 allows a count
  // of 2 but not 3.
  if (first < 0 || count < 0 || int64_t{mCount} < int64_t{first} + count) return E_INVALIDARG;
  for (int32_t index = first; index < first + count; ++index) {
    const GLuint name = static_cast<GLuint>(mFirstName + index);
    // Lists before a missing one have already been drawn when this fails.
    if (!glIsList(name)) return E_FAIL;
    glCallList(name);
    DrainGLErrors();
  }
  return S_OK;
}

}  // namespace ZR
