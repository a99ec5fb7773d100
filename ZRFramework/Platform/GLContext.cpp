// Hands out GL contexts, through an installed factory or the GLX or EGL implementation, and holds
// back each deletion of a GL object until its own context is current. MakeCurrent notes the
// context's owner in a weak pointer, from which GetCurrent serves code that makes objects, and
// then works off the deletions queued meanwhile. The resolver, the factory and that pointer are
// plain globals without locking.
#define GL_GLEXT_PROTOTYPES 1
#include "ZRFramework/Platform/GLContext.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "ZRFramework/Platform/Egl/EglContext.h"
#include "ZRFramework/Platform/Glx/GlxContext.h"

namespace ZR {

namespace {

// Installed at start-up (or by tests) and read when renderers are made; user-interface thread.
GLWindowResolver gResolver = nullptr;
LGLContext::Factory gFactory = nullptr;
// The owner of the context made current last through this layer.
std::weak_ptr<CGLObjectOwner> gLastCurrent;

}  // namespace

GLWindowResolver SetGLWindowResolver(GLWindowResolver resolver) {
  const GLWindowResolver previous = gResolver;
  gResolver = resolver;
  return previous;
}

bool ResolveGLWindow(void *windowHandle, GLWindowTarget &target) {
  target = GLWindowTarget();
  if (windowHandle == nullptr || gResolver == nullptr) return false;
  // A resolver may fill the target and still fail, or succeed with a null display or window 0;
  // either way the caller gets an empty target.
  if (!gResolver(windowHandle, target) || !target.IsValid()) {
    target = GLWindowTarget();
    return false;
  }
  return true;
}

bool HasExtensionWord(const char *list, const char *name) {
  if (list == nullptr || name == nullptr || *name == '\0' || std::strchr(name, ' ') != nullptr) {
    return false;
  }
  const size_t length = std::strlen(name);
  for (const char *start = list;;) {
    const char *found = std::strstr(start, name);
    if (found == nullptr) return false;
    const char *end = found + length;
    // For "ab" in "ab_c ab", the match at 0 ends at '_', so the search resumes at 2; the match at
    // 5 follows a space and ends the list. Testing for the list's start first keeps found[-1]
    // inside the string.
    if ((found == list || found[-1] == ' ') && (*end == ' ' || *end == '\0')) return true;
    // Only part of a longer name: look further on.
    start = end;
  }
}

// ---- CGLObjectOwner ----

std::shared_ptr<CGLObjectOwner> CGLObjectOwner::GetCurrent() {
  std::shared_ptr<CGLObjectOwner> owner = gLastCurrent.lock();
  // The context may have been replaced by calls that bypass this layer, so the remembered owner is
  // checked again.
  if (owner != nullptr && !owner->IsContextCurrent()) owner.reset();
  return owner;
}

bool CGLObjectOwner::IsContextCurrent() const {
  return mContext != nullptr && mContext->IsCurrent();
}

void CGLObjectOwner::DeleteTexture(uint32_t name) { Delete({Kind::kTexture, name, 1}); }

void CGLObjectOwner::DeleteLists(uint32_t first, int32_t count) {
  Delete({Kind::kLists, first, count});
}

void CGLObjectOwner::DeleteFramebuffer(uint32_t name) { Delete({Kind::kFramebuffer, name, 1}); }

void CGLObjectOwner::Delete(const Pending &object) {
  if (mContext == nullptr || object.name == 0) return;
  if (!mContext->IsCurrent()) {
    mPending.push_back(object);
    return;
  }
  // Only names GL still knows: a name it has forgotten may already belong to a newer object.
  switch (object.kind) {
    case Kind::kTexture:
      if (glIsTexture(object.name)) glDeleteTextures(1, &object.name);
      break;
    case Kind::kLists:
      if (glIsList(object.name)) glDeleteLists(object.name, object.count);
      break;
    case Kind::kFramebuffer:
      if (glIsFramebuffer(object.name)) glDeleteFramebuffers(1, &object.name);
      break;
  }
}

void CGLObjectOwner::DeletePending() {
  std::vector<Pending> pending;
  // Emptied first because Delete appends to mPending when the context is not current, which would
  // invalidate a loop over it.
  pending.swap(mPending);
  for (const Pending &object : pending) Delete(object);
}

void CGLObjectOwner::Detach() {
  // Shared pointers can keep the owner alive after its context; the null turns later deletions
  // into no-ops.
  mContext = nullptr;
  mPending.clear();
}

// ---- LGLContext ----

std::unique_ptr<LGLContext> LGLContext::Create(void *windowHandle) {
  return gFactory != nullptr ? gFactory(windowHandle) : CreatePlatformContext(windowHandle);
}

std::unique_ptr<LGLContext> LGLContext::CreatePlatformContext(void *windowHandle) {
  if (windowHandle == nullptr) return CreateEglContext();
  return CreateGlxContext(windowHandle);
}

LGLContext::Factory LGLContext::SetFactory(Factory factory) {
  const Factory previous = gFactory;
  gFactory = factory;
  return previous;
}

LGLContext::LGLContext() : mOwner(std::make_shared<CGLObjectOwner>(this)) {}

// Repeating the detach is harmless when a derived destructor has already done it.
LGLContext::~LGLContext() { DetachObjectOwner(); }

void LGLContext::DetachObjectOwner() { mOwner->Detach(); }

bool LGLContext::MakeCurrent(const GLWindowTarget *target) {
  if (!DoMakeCurrent(target)) return false;
  gLastCurrent = mOwner;
  // Must follow a successful DoMakeCurrent, or the deletions would just be queued again.
  mOwner->DeletePending();
  return true;
}

void LGLContext::ReleaseCurrent() {
  if (!IsCurrent()) return;
  DoReleaseCurrent();
  if (gLastCurrent.lock() == mOwner) gLastCurrent.reset();
}

void LGLContext::SetLastError(int32_t code, std::string text) {
  mLastErrorCode = code;
  mLastErrorText = std::move(text);
}

}  // namespace ZR
