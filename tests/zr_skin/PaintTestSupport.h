#pragma once
// A cairo renderer painting into an image surface whose pixels the test reads back, and the text
// of the exception an action raises.
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "ZRFramework/Renderer/Gdi/GDIRenderContextInfo.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"

namespace ZR::Testing {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

inline std::string RaisedText(const std::function<void()> &action) {
  try {
    action();
  } catch (const std::exception &e) {
    return e.what();
  }
  return "(nothing raised)";
}

// From SetUp to TearDown, mRenderer paints into a window context of kWidth x kHeight, which
// starts transparent black.
class PaintTest : public testing::Test {
 protected:
  static constexpr int32_t kWidth = 80;
  static constexpr int32_t kHeight = 60;

  void SetUp() override {
    RegisterGDIRenderer();
    mRenderer = LRenderer::Create(kRendererTypeGDI, {0, 0, kWidth, kHeight}, nullptr);
    ASSERT_FALSE(mRenderer.IsNull());
    ASSERT_EQ(mRenderer->InitRenderContextInfo({0, 0, kWidth, kHeight}, nullptr, false, mContext),
              S_OK);
    mRenderer->RenderStart(mContext);
  }
  void TearDown() override {
    if (mRenderer->HasCurrentContext()) mRenderer->RenderFinish(mContext);
  }

  uint32_t Pixel(int32_t x, int32_t y) const {
    return static_cast<LGDIRenderContextInfo &>(*mContext).GetFrontSurface()->GetPixel(x, y);
  }

  RCPtr<LRenderer> mRenderer;
  RCPtr<LRenderContextInfo> mContext;
};

}  // namespace ZR::Testing
