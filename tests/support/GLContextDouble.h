#pragma once
// A double of the GL context layer: the platform's context for the same window, except that one
// chosen step fails. Installed for a scope with CAutoGLContextDouble, it is what every OpenGL
// renderer made in that scope gets.
#include <memory>

#include "ZRFramework/Platform/GLContext.h"

namespace ZR::Testing {

enum class GLContextStep {
  kNone,
  kChoosePixelFormat,
  kCreateContext,
  kSetPixelFormat,
  kMakeCurrent
};

class CGLContextDouble final : public LGLContext {
 public:
  // The error a refused make-current reports.
  static constexpr int32_t kMakeCurrentError = 1282;

  explicit CGLContextDouble(void *windowHandle)
      : mInner(LGLContext::CreatePlatformContext(windowHandle)) {}
  ~CGLContextDouble() override { DetachObjectOwner(); }

  static GLContextStep &FailingStep() {
    static GLContextStep step = GLContextStep::kNone;
    return step;
  }

  bool ChoosePixelFormat(bool doubleBuffered) override {
    return FailingStep() != GLContextStep::kChoosePixelFormat &&
           mInner->ChoosePixelFormat(doubleBuffered);
  }
  bool CreateContext() override {
    return FailingStep() != GLContextStep::kCreateContext && mInner->CreateContext();
  }
  PixelFormat DescribePixelFormat() const override { return mInner->DescribePixelFormat(); }
  bool IsWindowless() const override { return mInner->IsWindowless(); }
  bool SetPixelFormat(void *windowHandle, GLWindowTarget &target) override {
    if (FailingStep() == GLContextStep::kSetPixelFormat) return false;
    return mInner->SetPixelFormat(windowHandle, target);
  }
  void SwapBuffers(const GLWindowTarget &target) override { mInner->SwapBuffers(target); }
  bool IsCurrent() const override { return mInner->IsCurrent(); }
  bool HasExtension(const char *name) const override { return mInner->HasExtension(name); }

 protected:
  bool DoMakeCurrent(const GLWindowTarget *target) override {
    if (FailingStep() == GLContextStep::kMakeCurrent) {
      SetLastError(kMakeCurrentError, "refused by the test");
      return false;
    }
    if (mInner->MakeCurrent(target)) return true;
    SetLastError(mInner->GetLastErrorCode(), mInner->GetLastErrorText());
    return false;
  }
  void DoReleaseCurrent() override { mInner->ReleaseCurrent(); }

 private:
  std::unique_ptr<LGLContext> mInner;
};

// Installs the double as the GL context factory, failing at a step, for a scope.
class CAutoGLContextDouble {
 public:
  explicit CAutoGLContextDouble(GLContextStep failingStep)
      : mPrevious(LGLContext::SetFactory(&Create)) {
    CGLContextDouble::FailingStep() = failingStep;
  }
  ~CAutoGLContextDouble() {
    LGLContext::SetFactory(mPrevious);
    CGLContextDouble::FailingStep() = GLContextStep::kNone;
  }
  CAutoGLContextDouble(const CAutoGLContextDouble &) = delete;
  CAutoGLContextDouble &operator=(const CAutoGLContextDouble &) = delete;

  // Changes the failing step for the renderers already made.
  void FailAt(GLContextStep step) { CGLContextDouble::FailingStep() = step; }

 private:
  static std::unique_ptr<LGLContext> Create(void *windowHandle) {
    return std::make_unique<CGLContextDouble>(windowHandle);
  }

  LGLContext::Factory mPrevious;
};

}  // namespace ZR::Testing
