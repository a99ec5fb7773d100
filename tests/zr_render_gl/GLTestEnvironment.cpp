// The test program's set-up: software GL before the first GL call, the three renderer types
// registered, and the renderer services with a windowless OpenGL measurement renderer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "ZRFramework/Renderer/D3D9/D3D9Renderer.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "tests/zr_render_gl/GLTestSupport.h"

namespace ZR::Testing {

namespace {

class GLTestEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // Must come before the first renderer is made, since that makes a GL context; the last
    // argument replaces a value already set.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    RegisterGLRenderer();
    RegisterGDIRenderer();
    RegisterD3D9Renderer();
    mPrevious = SetApplicationServices(&GetGLTestServices());
    // Goes through the factory, so the OpenGL type has to be registered by now.
    GetGLTestServices().mMeasurementRenderer = MakeWindowlessGLRenderer();
  }
  void TearDown() override {
    // The services object is static and outlives the tests, so its renderer is released here and
    // not during static destruction.
    GetGLTestServices().mMeasurementRenderer.Reset();
    SetApplicationServices(mPrevious);
  }

 private:
  IApplicationServices *mPrevious = nullptr;
};

// Initialised before main, so the environment is known when the tests start. googletest owns and
// deletes it.
[[maybe_unused]] testing::Environment *const gEnvironment =
    testing::AddGlobalTestEnvironment(new GLTestEnvironment);

}  // namespace

CRendererServicesDouble &GetGLTestServices() {
  static CRendererServicesDouble services;
  return services;
}

RCPtr<LGLRenderer> MakeWindowlessGLRenderer() {
  return RCPtr<LGLRenderer>::Downcast(
      LRenderer::Create(kRendererTypeOpenGL, {0, 0, 0, 0}, nullptr));
}

PixelImage ReadGLPixels(LGLRenderer &renderer, const RCPtr<LRenderContextInfo> &context) {
  PixelImage image;
  image.pixels = renderer.ReadPixels(context);
  // The size stays 0 x 0 when nothing was read, so At returns 0 and does not index an empty
  // vector.
  if (!image.pixels.empty()) {
    image.width = context->GetViewport().width;
    image.height = context->GetViewport().height;
  }
  return image;
}

void GLOffscreenTest::SetUp() {
  mRenderer = MakeWindowlessGLRenderer();
  ASSERT_FALSE(mRenderer.IsNull());
  ASSERT_EQ(mRenderer->InitRenderContextInfo({0, 0, kWidth, kHeight}, nullptr, true, mContext),
            S_OK);
  mRenderer->RenderStart(mContext);
  // RenderStart returns S_OK even when the context cannot be made current, so this is the real
  // check.
  ASSERT_TRUE(mRenderer->IsDrawing());
}

void GLOffscreenTest::TearDown() {
  // Also ends nested frames that a test left open, innermost first.
  while (mRenderer->HasCurrentContext()) {
    mRenderer->RenderFinish(RCPtr<LRenderContextInfo>(&mRenderer->GetCurrentContext()));
  }
}

}  // namespace ZR::Testing
