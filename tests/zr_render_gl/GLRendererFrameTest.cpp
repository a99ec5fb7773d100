// The OpenGL renderer as an object: the renderer types the factory makes, the failures while its
// GL context is made (a message box, then "Runtime Error", never another renderer type), a
// context that cannot be made current, the frame bracket with nested frames, the scissor box and
// the timed purge of its caches; and the placeholder renderer of type 2.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "ZRFramework/Renderer/D3D9/D3D9Renderer.h"
#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Threads/Clock.h"
#include "tests/support/CaughtText.h"
#include "tests/support/GLContextDouble.h"
#include "tests/support/ManualClock.h"
#include "tests/zr_render_gl/GLTestSupport.h"

namespace ZR {
namespace {

using Testing::CaughtText;
using String = StringT<wchar_t, char>;
using Testing::CAutoGLContextDouble;
using Testing::GLContextStep;
using Testing::GLOffscreenTest;
using Testing::Hex;

// The expected box text is the message plus this hint with nothing between them, so the spacing
// here matters as much as the wording.
const wchar_t kDriverHint[] =
    L"Updating your video card driver, with the latest driver from the manufacturer of your "
    L"video card, may solve this issue.";

std::wstring Wide(const String &text) { return text.GetData(); }

// The list belongs to the one services object of the whole test program. Tests therefore note its
// size first and expect one more, not a fixed count.
const std::vector<Testing::CApplicationServicesDouble::MessageBoxCall> &Boxes() {
  return Testing::GetGLTestServices().mApplication.GetMessageBoxes();
}

TEST(RendererFactory, MakesEachTypeItIsAskedFor) {
  // The factory can make these types because the test environment registers them before the first
  // test runs.
  for (const RendererType type : {kRendererTypeOpenGL, kRendererTypeGDI, kRendererTypeD3D9}) {
    const RCPtr<LRenderer> renderer = LRenderer::Create(type, {0, 0, 10, 10}, nullptr);
    ASSERT_FALSE(renderer.IsNull());
    EXPECT_EQ(renderer->GetType(), type);
  }
}

TEST(GLRendererCreation, EachFailingStepShowsItsBoxAndRaisesWithoutFallingBack) {
  // The first two steps fail inside the constructor, the third when a context is initialised. The
  // number is the place in GLRenderer.cpp that the error text names, so moving those raises in
  // that file means changing it here.
  const struct {
    GLContextStep step;
    const wchar_t *message;
    const char *function;
    int line;
  } cases[] = {
      {GLContextStep::kChoosePixelFormat, L"ChoosePixelFormat failed.",
       "ZR::LGLRenderer::LGLRenderer", 146},
      {GLContextStep::kCreateContext, L"wglCreateContext failed.", "ZR::LGLRenderer::LGLRenderer",
       173},
      {GLContextStep::kSetPixelFormat, L"SetPixelFormat failed.",
       "ZR::LGLRenderer::InitRenderContextInfo", 336},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    // Installed before the renderer is made, because two of the steps already run in its
    // constructor.
    const CAutoGLContextDouble failing(c.step);
    const size_t boxesBefore = Boxes().size();
    // One lambda serves all three cases: for the first two the raise leaves Create, and
    // InitRenderContextInfo is not reached.
    const std::string raised = CaughtText([&] {
      const RCPtr<LRenderer> renderer =
          LRenderer::Create(kRendererTypeOpenGL, {0, 0, 10, 10}, nullptr);
      RCPtr<LRenderContextInfo> context;
      renderer->InitRenderContextInfo({0, 0, 10, 10}, nullptr, false, context);
    });
    EXPECT_EQ(raised, std::string("Runtime Error : ") + c.function +
                          " : ZRFramework/Renderer/OpenGL/GLRenderer.cpp : Line " +
                          std::to_string(c.line));
    // Has to be an ASSERT, since back() on an empty list is undefined.
    ASSERT_EQ(Boxes().size(), boxesBefore + 1);
    EXPECT_EQ(Wide(Boxes().back().text), std::wstring(c.message) + kDriverHint);
    EXPECT_EQ(Wide(Boxes().back().caption), L"OpenGL Error");
    EXPECT_EQ(Boxes().back().type, MB_ICONWARNING);
  }
}

TEST(GLRendererCreation, WithoutApplicationServicesTheFailureStillRaises) {
  const CAutoGLContextDouble failing(GLContextStep::kCreateContext);
  // With null services there is nothing to show a box through, so the raise must come out alone,
  // with the same text as in the kCreateContext case above.
  const CAutoApplicationServices none(nullptr);
  EXPECT_EQ(CaughtText([] {
              LRenderer::Create(kRendererTypeOpenGL, {0, 0, 10, 10}, nullptr);
            }),
            "Runtime Error : ZR::LGLRenderer::LGLRenderer : "
            "ZRFramework/Renderer/OpenGL/GLRenderer.cpp : Line 173");
}

TEST(GLRendererCreation, AWindowContextNeedsAWindowOfItsFormat) {
  // A windowless renderer has no window to draw into.
  const RCPtr<LRenderer> renderer = Testing::MakeWindowlessGLRenderer();
  RCPtr<LRenderContextInfo> context;
  const size_t boxesBefore = Boxes().size();
  int somewhere = 0;
  EXPECT_EQ(CaughtText([&] {
              renderer->InitRenderContextInfo({0, 0, 10, 10}, &somewhere, false, context);
            }),
            "Runtime Error : ZR::LGLRenderer::InitRenderContextInfo : "
            "ZRFramework/Renderer/OpenGL/GLRenderer.cpp : Line 336");
  EXPECT_EQ(Boxes().size(), boxesBefore + 1);
  // The raise comes before the output is filled in, so the caller's pointer stays null.
  EXPECT_TRUE(context.IsNull());
}

TEST(GLRendererFrames, AContextThatCannotBeMadeCurrentIsReportedOnceAndDrawsNothing) {
  // Starts with no failing step so that a first frame can succeed; FailAt then switches the same
  // double while the renderer lives.
  CAutoGLContextDouble doubleContext(GLContextStep::kNone);
  const RCPtr<LGLRenderer> renderer = Testing::MakeWindowlessGLRenderer();
  RCPtr<LRenderContextInfo> context;
  renderer->InitRenderContextInfo({0, 0, 20, 20}, nullptr, true, context);
  // A first frame sets the context up.
  renderer->RenderStart(context);
  renderer->RenderFinish(context);

  doubleContext.FailAt(GLContextStep::kMakeCurrent);
  const size_t boxesBefore = Boxes().size();
  // The first frame shows the box and the second stays silent. RenderStart answers S_OK both
  // times, so a caller learns from IsDrawing that nothing will be drawn, and each start still gets
  // its finish.
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(renderer->RenderStart(context), S_OK);
    EXPECT_FALSE(renderer->IsDrawing());
    renderer->FillRectangle({0, 0, 20, 20}, ColorRGBA(1, 0, 0, 1), true);
    renderer->DrawBitmap(LBitmap::CreateFilledBitmap({4, 4}, ColorRGBA(1, 0, 0, 1)), {0, 0, 8, 8},
                         kResizeStretch);
    renderer->DrawText(L"x", LFont::GetFont(L"DejaVu Sans", 10, 0), {2, 2}, ColorRGBA(1, 0, 0, 1));
    EXPECT_EQ(renderer->RenderFinish(context), S_OK);
  }
  ASSERT_EQ(Boxes().size(), boxesBefore + 1);
  EXPECT_EQ(
      Wide(Boxes().back().text),
      std::wstring(L"wglMakeCurrent failed with error 1282: refused by the test.") + kDriverHint);
  EXPECT_EQ(Wide(Boxes().back().caption), L"OpenGL Error");

  // The read-back needs the context current again. Pixel (5, 5) lies inside both the 20 x 20 fill
  // and the 8 x 8 bitmap, so either one getting through would leave red there.
  doubleContext.FailAt(GLContextStep::kNone);
  EXPECT_EQ(Hex(Testing::ReadGLPixels(*renderer, context).At(5, 5)), Hex(0));
}

TEST_F(GLOffscreenTest, ANestedFrameLeavesTheOuterOriginAndClipAsTheyWere) {
  RCPtr<LRenderContextInfo> inner;
  mRenderer->InitRenderContextInfo({0, 0, 30, 30}, nullptr, true, inner);
  // The fixture has already opened the outer frame, which makes RenderStart(inner) a nested one.
  // This clip covers columns 20 to 59 and rows 10 to 39.
  mRenderer->PushClip({20, 10, 40, 30}, {0, 0, 1e6, 1e6}, nullptr, true);

  mRenderer->RenderStart(inner);
  // The inner context has its own origin and no clip.
  mRenderer->FillRectangle({0, 0, 30, 30}, ColorRGBA(0, 1, 0, 1), true);
  mRenderer->RenderFinish(inner);

  // Far larger than the surface, so the restored clip alone decides where the red lands.
  mRenderer->FillRectangle({-100, -100, 1000, 1000}, ColorRGBA(1, 0, 0, 1), true);
  mRenderer->PopState();
  EXPECT_EQ(Hex(Testing::ReadGLPixels(*mRenderer, inner).At(0, 0)), Hex(0xFF00FF00));
  EXPECT_EQ(Hex(Testing::ReadGLPixels(*mRenderer, inner).At(29, 29)), Hex(0xFF00FF00));
  const Testing::PixelImage image = Read();
  // The first and last pixel of the clip: 20 + 40 - 1 = 59 and 10 + 30 - 1 = 39. The three checks
  // after them lie one pixel beyond its left, right and bottom edges.
  EXPECT_EQ(Hex(image.At(20, 10)), Hex(0xFFFF0000));
  EXPECT_EQ(Hex(image.At(59, 39)), Hex(0xFFFF0000));
  EXPECT_EQ(Hex(image.At(19, 10)), Hex(0));
  EXPECT_EQ(Hex(image.At(60, 39)), Hex(0));
  EXPECT_EQ(Hex(image.At(20, 40)), Hex(0));
}

TEST_F(GLOffscreenTest, AFreshContextsUnboundedClipCoversTheWholeViewport) {
  EXPECT_EQ(mRenderer->GetScissor(), (LGLRenderer::ScissorBox{0, 0, kWidth, kHeight}));
  mRenderer->FillRectangle({0, 0, kWidth, kHeight}, ColorRGBA(0, 0, 1, 1), true);
  EXPECT_EQ(Hex(Pixel(0, 0)), Hex(0xFF0000FF));
  EXPECT_EQ(Hex(Pixel(kWidth - 1, kHeight - 1)), Hex(0xFF0000FF));
}

TEST(GLScissor, IsCutToTheViewportBeforeItBecomesIntegers) {
  constexpr int32_t vw = 200;
  constexpr int32_t vh = 100;
  // Nothing is let through by a 1 x 1 box at column 200, one past the last viewport column, and
  // not by a box of size zero.
  const LGLRenderer::ScissorBox nothing{vw, 0, 1, 1};
  // Rects count rows from the top and GL from the bottom, so the box's y is vh - (top + height):
  // 100 - (20 + 40) = 40 in the first case. At the top right corner 200 - 190 = 10 columns and 5
  // rows remain, which puts y at 95. Width and height are rounded on their own: 29.5 gives 30 and
  // 40.5 gives 41. The unbounded rect does not fit int32_t, so converting it before the cut would
  // be undefined.
  const struct {
    const char *name;
    RectT<double> rect;
    LGLRenderer::ScissorBox box;
  } cases[] = {
      {"inside, flipped to GL's rows", {10, 20, 30, 40}, {10, 40, 30, 40}},
      {"empty", {10, 20, 0, 40}, nothing},
      {"left of the window", {-50, 20, 40, 10}, nothing},
      {"below the window", {10, 120, 30, 10}, nothing},
      {"right of the window", {200, 20, 30, 10}, nothing},
      {"crossing the left edge", {-10, 20, 30, 40}, {0, 40, 20, 40}},
      {"crossing the bottom edge", {10, 80, 30, 40}, {10, 0, 30, 20}},
      {"crossing the right and top edges", {190, -5, 30, 10}, {190, 95, 10, 5}},
      {"unbounded", {-5.0e15, -5.0e15, 1.0e16, 1.0e16}, {0, 0, vw, vh}},
      {"halves round away from zero", {10.5, 19.5, 29.5, 40.5}, {11, 40, 30, 41}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(LGLRenderer::ComputeScissor(c.rect, vw, vh), c.box) << c.name;
  }
}

TEST(GLCachePurge, RunsOnlyWhenAnOutermostFrameEndsMoreThanFiveMinutesOn) {
  // The limit itself does not purge: 301000 - 1000 is 300000 ms, and it takes 300001. In the wrap
  // case finish overflows to 234465, yet the uint32_t difference is still 300001, so elapsed time
  // has to be an unsigned subtraction and not a comparison of the two times.
  const struct {
    const char *name;
    uint32_t start;
    uint32_t finish;
    bool nested;
    bool purged;
  } cases[] = {
      {"exactly five minutes", 1000, 301000, false, false},
      {"a millisecond more", 1000, 301001, false, true},
      {"across the clock's wrap", 0xFFFF0000u, 0xFFFF0000u + 300001u, false, true},
      {"in a nested frame", 1000, 301001, true, false},
  };
  for (const auto &c : cases) {
    // The clock goes in before the renderer is made, because a new renderer takes the current time
    // as its last purge.
    CManualClock clock(c.start);
    const CAutoClock useClock(clock);
    const RCPtr<LGLRenderer> renderer = Testing::MakeWindowlessGLRenderer();
    EXPECT_EQ(renderer->GetLastPurgeTime(), c.start) << c.name;
    RCPtr<LRenderContextInfo> outer;
    RCPtr<LRenderContextInfo> inner;
    renderer->InitRenderContextInfo({0, 0, 8, 8}, nullptr, true, outer);
    renderer->InitRenderContextInfo({0, 0, 8, 8}, nullptr, true, inner);
    renderer->RenderStart(outer);
    if (c.nested) renderer->RenderStart(inner);
    clock.Advance(c.finish - c.start);
    renderer->RenderFinish(c.nested ? inner : outer);
    EXPECT_EQ(renderer->GetLastPurgeTime(), c.purged ? c.finish : c.start) << c.name;
    if (c.nested) {
      // The clock has not moved since the inner finish, so the purge was only put off until the
      // outermost frame ended.
      renderer->RenderFinish(outer);
      EXPECT_EQ(renderer->GetLastPurgeTime(), c.finish) << c.name << ", at the outer end";
    }
  }
}

TEST(GLCachePurge, ReleasesWhatNoFrameUsedSinceThePurgeBefore) {
  CManualClock clock(0);
  const CAutoClock useClock(clock);
  const RCPtr<LGLRenderer> renderer = Testing::MakeWindowlessGLRenderer();
  RCPtr<LRenderContextInfo> context;
  renderer->InitRenderContextInfo({0, 0, 8, 8}, nullptr, true, context);
  PolylineT<float> triangle;
  triangle.AddPoint(0, 0);
  triangle.AddPoint(8, 0);
  triangle.AddPoint(0, 8);
  // Time passes inside the frame, so each RenderFinish is beyond the limit and purges. The purge
  // at 300001 finds the triangle used since 0 and keeps it; the one at 600002 finds it unused
  // since 300001 and releases it.
  const auto frame = [&](bool draw) {
    renderer->RenderStart(context);
    if (draw) renderer->FillPolygon(triangle, ColorRGBA(1, 0, 0, 1), {0, 0}, {1, 1}, true);
    clock.Advance(300001);
    renderer->RenderFinish(context);
  };
  const auto kept = [&] { return !renderer->GetPolygonFillCache().GetSlot(0).mObject.IsNull(); };
  frame(true);
  EXPECT_TRUE(kept()) << "used since the first purge";
  frame(false);
  EXPECT_FALSE(kept()) << "unused since the purge before";
}

TEST(D3D9Renderer, IsAPlaceholderThatDrawsAndMeasuresNothing) {
  const RCPtr<LRenderer> renderer = LRenderer::Create(kRendererTypeD3D9, {0, 0, 10, 10}, nullptr);
  EXPECT_EQ(renderer->GetType(), kRendererTypeD3D9);
  // No context is kept current, so not even a null one is refused.
  EXPECT_EQ(renderer->RenderStart(RCPtr<LRenderContextInfo>()), S_OK);
  EXPECT_FALSE(renderer->HasCurrentContext());
  EXPECT_EQ(renderer->MeasureText(L"any text", LFont::GetFont(L"DejaVu Sans", 10, 0)),
            (RectT<float>{0, 0, 0, 0}));
  // The outputs start at 7, 8 and 9, and the sum of 24 expected below is theirs: S_OK here does
  // not mean that metrics were filled in.
  int32_t height = 7;
  int32_t ascent = 8;
  int32_t descent = 9;
  EXPECT_EQ(
      renderer->GetFontMetrics(LFont::GetFont(L"DejaVu Sans", 10, 0), height, ascent, descent),
      S_OK);
  EXPECT_EQ(height + ascent + descent, 24);

  RCPtr<LRenderContextInfo> context;
  EXPECT_EQ(renderer->InitRenderContextInfo({0, 0, 10, 10}, nullptr, true, context), S_OK);
  ASSERT_FALSE(context.IsNull());
  EXPECT_EQ(context->GetMaximumSurfaceSize(), (SizeT<int32_t>{0, 0}));
  EXPECT_EQ(renderer->DrawRenderContext(context, {0, 0}), E_NOTIMPL);
  EXPECT_EQ(renderer->DrawRenderContextPart(context, {0, 0}, {0, 0, 5, 5}), E_NOTIMPL);
  renderer->FillRectangle({0, 0, 10, 10}, ColorRGBA(1, 0, 0, 1), true);
  // A null bitmap has to be accepted too, as nothing is drawn from it.
  renderer->DrawBitmap(ConstRCPtr<LBitmap>(), {0, 0, 10, 10}, 7);
  // RenderStart was given a null context and this finish a real one; the placeholder does not
  // require them to match.
  EXPECT_EQ(renderer->RenderFinish(context), S_OK);
}

}  // namespace
}  // namespace ZR
