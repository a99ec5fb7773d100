// The renderer interface's shared behaviour, through a renderer that records the device-side
// calls: the render-context stack, the saved-state stack of each context, clipping, offsets,
// stencils, the clip guard and the factory.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/Renderer/Renderer.h"
#include "tests/support/CaughtText.h"
#include "tests/support/RecordingRenderer.h"

namespace ZR {
namespace {

using Testing::CaughtText;
using Testing::ClipCall;
using Testing::LRecordingRenderer;
using Testing::TranslateCall;
using Calls = std::vector<LRecordingRenderer::Call>;

// The corners are written as float literals and widened because neither 5.0e15 nor 1.0e16 is exact
// in float. Plain double literals would differ slightly, and the exact comparison with a fresh
// context's clip would fail. The last two numbers are sizes, so the rectangle runs from about
// -5e15 to about +5e15 on both axes.
constexpr RectT<double> kUnboundedClip{static_cast<double>(-5.0e15f), static_cast<double>(-5.0e15f),
                                       static_cast<double>(1.0e16f), static_cast<double>(1.0e16f)};

// A renderer with one window context started.
class RendererStateTest : public testing::Test {
 protected:
  // Runs before each test of the fixture, so the test body begins inside a started context with
  // nothing saved.
  void SetUp() override {
    mContext = mRenderer->MakeContext();
    mRenderer->RenderStart(mContext);
    // Throws away whatever the start recorded, so that a test's first TakeCalls shows just what
    // the test itself caused.
    mRenderer->TakeCalls();
  }
  // Several tests end with states still saved, so finishing has to work with a non-empty
  // saved-state stack. The check is needed because RenderFinish raises when no context is current.
  void TearDown() override {
    if (mRenderer->HasCurrentContext()) mRenderer->RenderFinish(mContext);
  }
  // Gives the live state, not a copy. Tests also write alpha and stencilActive through it, which
  // changes the state without going through a renderer operation.
  RenderState &State() { return mContext->GetState(); }
  size_t SavedCount() { return mContext->GetSavedStates().size(); }

  // Created by its initializer, so it already exists when SetUp asks it for a context. Being
  // declared first, it is released after mContext.
  RCPtr<LRecordingRenderer> mRenderer = LRecordingRenderer::Make();
  RCPtr<LRenderContextInfo> mContext;
};

// ---- Context stack ----

TEST(RendererContextStack, ContextsNestAndFinishInReverseOrder) {
  const RCPtr<LRecordingRenderer> renderer = LRecordingRenderer::Make();
  const RCPtr<LRenderContextInfo> window = renderer->MakeContext();
  const RCPtr<LRenderContextInfo> offscreen = renderer->MakeContext();
  EXPECT_EQ(renderer->RenderStart(window), S_OK);
  EXPECT_EQ(&renderer->GetCurrentContext(), window.Get());
  // Starting a second context before the first is finished nests it. The outer one stays on the
  // stack and becomes current again when the inner one finishes.
  EXPECT_EQ(renderer->RenderStart(offscreen), S_OK);
  EXPECT_EQ(&renderer->GetCurrentContext(), offscreen.Get());
  EXPECT_EQ(renderer->RenderFinish(offscreen), S_OK);
  EXPECT_EQ(&renderer->GetCurrentContext(), window.Get());
  EXPECT_EQ(renderer->RenderFinish(window), S_OK);
  EXPECT_FALSE(renderer->HasCurrentContext());
  // The stack's reference is gone with the finish.
  EXPECT_EQ(window->GetRefCount(), 1);
}

// Each refused call must raise before it changes the stack, which is why the same contexts can go
// on being used after every failure.
TEST(RendererContextStack, MisuseRaisesAndLeavesTheStackAsItWas) {
  const RCPtr<LRecordingRenderer> renderer = LRecordingRenderer::Make();
  const RCPtr<LRenderContextInfo> c1 = renderer->MakeContext();
  const RCPtr<LRenderContextInfo> c2 = renderer->MakeContext();
  // The whole text is compared, including the position of the raise within Renderer.cpp. An edit
  // that shifts that position needs the same change here and in the other exact texts of these
  // tests.
  EXPECT_EQ(CaughtText([&] { renderer->RenderStart(nullptr); }),
            "Runtime Error : Render context is NULL : ZR::LRenderer::RenderStart : "
            "ZRFramework/Renderer/Renderer.cpp : Line 232");
  // With nothing started, finishing counts as a mismatch and gives the same error as finishing the
  // wrong context.
  EXPECT_EQ(CaughtText([&] { renderer->RenderFinish(c1); }),
            "Runtime Error : RenderFinish context does not match RenderStart context : "
            "ZR::LRenderer::RenderFinish : ZRFramework/Renderer/Renderer.cpp : Line 251");
  renderer->RenderStart(c1);
  EXPECT_EQ(CaughtText([&] { renderer->RenderStart(c1); }),
            "Runtime Error : Render context reentered. : ZR::LRenderer::RenderStart : "
            "ZRFramework/Renderer/Renderer.cpp : Line 238");
  renderer->RenderStart(c2);
  EXPECT_THROW(renderer->RenderStart(c1), std::runtime_error);  // anywhere on the stack
  // c1 is on the stack but c2 lies above it, and only the top context may be finished.
  EXPECT_THROW(renderer->RenderFinish(c1), std::runtime_error);
  // The two refused calls neither added nor removed an entry: c1 and c2 are still there with c2 on
  // top, so the reverse-order finishes below succeed.
  EXPECT_EQ(renderer->GetContextCount(), 2);
  EXPECT_EQ(&renderer->GetCurrentContext(), c2.Get());
  renderer->RenderFinish(c2);
  renderer->RenderFinish(c1);
}

TEST(RendererContextStack, StateOperationsOutsideAPaintRaiseInsteadOfTouchingNothing) {
  const RCPtr<LRecordingRenderer> renderer = LRecordingRenderer::Make();
  // rfind with start position 0 can match only at the beginning, so a result of 0 means the text
  // starts with this prefix. The rest of the message is left open on purpose, as the prefix stops
  // just before the position number.
  EXPECT_EQ(
      CaughtText([&] { renderer->PushState(); })
          .rfind("Logic Error : No render context is current : ZR::LRenderer::GetCurrentContext : "
                 "ZRFramework/Renderer/Renderer.cpp : Line ",
                 0),
      0u);
  EXPECT_THROW(renderer->PopState(), std::logic_error);
  EXPECT_THROW(renderer->Translate({1.0, 1.0}), std::logic_error);
}

TEST(RendererContextStack, EachContextKeepsItsOwnSavedStates) {
  const RCPtr<LRecordingRenderer> renderer = LRecordingRenderer::Make();
  const RCPtr<LRenderContextInfo> window = renderer->MakeContext();
  const RCPtr<LRenderContextInfo> offscreen = renderer->MakeContext();
  renderer->RenderStart(window);
  renderer->PushState();
  renderer->Translate({5.0, 6.0});
  renderer->RenderStart(offscreen);
  // The offscreen context starts fresh and has nothing to pop.
  EXPECT_EQ(offscreen->GetState().origin, (PointT<double>{0.0, 0.0}));
  // The window has one saved state at this moment. This pop must look only at the offscreen
  // context's empty stack and do nothing, or the window would lose its state.
  renderer->PopState();
  EXPECT_EQ(offscreen->GetState().origin, (PointT<double>{0.0, 0.0}));
  renderer->RenderFinish(offscreen);
  EXPECT_EQ(window->GetState().origin, (PointT<double>{5.0, 6.0}));
  // The window's saved state survived the nested paint, so this pop takes the origin from (5, 6)
  // back to (0, 0).
  renderer->PopState();
  EXPECT_EQ(window->GetState().origin, (PointT<double>{0.0, 0.0}));
  renderer->RenderFinish(window);
}

TEST(RendererContextStack, AFreshContextHasTheDefaultState) {
  const RCPtr<LRecordingRenderer> renderer = LRecordingRenderer::Make();
  RCPtr<LRenderContextInfo> context;
  ASSERT_EQ(renderer->InitRenderContextInfo({1, 2, 30, 40}, nullptr, true, context), S_OK);
  EXPECT_TRUE(context->IsOffscreen());
  EXPECT_EQ(context->GetViewport(), (RectT<int32_t>{1, 2, 30, 40}));
  const RenderState &state = context->GetState();
  EXPECT_EQ(state.origin, (PointT<double>{0.0, 0.0}));
  EXPECT_EQ(state.clipRect, kUnboundedClip);
  EXPECT_EQ(state.alpha, 1.0f);
  EXPECT_FALSE(state.stencilActive);
  EXPECT_TRUE(state.stencil.IsNull());
  renderer->RenderStart(context);
  // SetViewport works on the current context, so the context has to be started first. The new
  // viewport is then visible through the context itself.
  EXPECT_EQ(renderer->SetViewport({0, 0, 8, 9}), S_OK);
  EXPECT_EQ(context->GetViewport(), (RectT<int32_t>{0, 0, 8, 9}));
  renderer->RenderFinish(context);
}

// ---- Offsets ----

TEST_F(RendererStateTest, PushOffsetRoundsAndKeepsTheClipInPlaceOnTheTarget) {
  // PushOffset needs at least one saved state to build on; without this push it would do nothing.
  mRenderer->PushState();
  mRenderer->SetClipRect({0.0, 0.0, 50.0, 50.0});
  mRenderer->TakeCalls();
  mRenderer->PushOffset({2.5, -2.5});
  // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  EXPECT_EQ(mRenderer->TakeCalls(), Calls{TranslateCall(3.0, -3.0)});
  EXPECT_EQ(State().origin, (PointT<double>{3.0, -3.0}));
  // The clip is stored relative to the origin. Moving the origin by (3, -3) turns the clip's
  // corner (0, 0) into (-3, 3), which is the same place on the target, and the size stays 50 by
  // 50.
  EXPECT_EQ(State().clipRect, (RectT<double>{-3.0, 3.0, 50.0, 50.0}));
  // One entry from the explicit PushState and one that PushOffset saved itself, so each successful
  // PushOffset needs its own PopState.
  EXPECT_EQ(SavedCount(), 2u);
  mRenderer->PopState();
  EXPECT_EQ(State().origin, (PointT<double>{0.0, 0.0}));
  EXPECT_EQ(State().clipRect, (RectT<double>{0.0, 0.0, 50.0, 50.0}));
}

TEST_F(RendererStateTest, PushOffsetWithoutASavedStateDoesNothing) {
  // No entry is saved here, so a PopState written to match this call would take nothing of its own
  // off the stack.
  mRenderer->PushOffset({7.0, 7.0});
  EXPECT_TRUE(mRenderer->TakeCalls().empty());
  EXPECT_EQ(SavedCount(), 0u);
  EXPECT_EQ(State().origin, (PointT<double>{0.0, 0.0}));
}

// ---- Clipping ----

TEST_F(RendererStateTest, RelativeClipIntersectsThenTranslatesToTheArea) {
  mRenderer->PushClip({10.0, 10.0, 100.0, 50.0}, {0.0, 0.0, 200.0, 200.0}, nullptr, true);
  // The device clip is set in the old coordinates, before the translation.
  EXPECT_EQ(mRenderer->TakeCalls(),
            (Calls{ClipCall({10.0, 10.0, 100.0, 50.0}), TranslateCall(10.0, 10.0)}));
  // The intersection starts at (10, 10), and the translation by (10, 10) brings that corner to (0,
  // 0) in the new coordinates.
  EXPECT_EQ(State().clipRect, (RectT<double>{0.0, 0.0, 100.0, 50.0}));
  EXPECT_EQ(State().origin, (PointT<double>{10.0, 10.0}));

  // Nested: the current clip takes part in the intersection.
  mRenderer->PushClip({-5.0, 20.0, 30.0, 60.0}, {-5.0, 20.0, 30.0, 60.0}, nullptr, true);
  // The area covers x from -5 to 25 and y from 20 to 80. The current clip covers 0 to 100 and 0 to
  // 50, so 0 to 25 and 20 to 50 remain: a size of 25 by 30.
  EXPECT_EQ(mRenderer->TakeCalls(),
            (Calls{ClipCall({0.0, 20.0, 25.0, 30.0}), TranslateCall(-5.0, 20.0)}));
  // Subtracting the translation (-5, 20) from the clip corner (0, 20) gives (5, 0). The origin
  // adds up instead: (10, 10) plus (-5, 20) is (5, 30).
  EXPECT_EQ(State().clipRect, (RectT<double>{5.0, 0.0, 25.0, 30.0}));
  EXPECT_EQ(State().origin, (PointT<double>{5.0, 30.0}));
}

TEST_F(RendererStateTest, ARelativeClipThatMissesTheAreaClipsEverything) {
  struct Case {
    RectT<double> area, clip;
  } const cases[] = {
      {{30.0, 30.0, 5.0, 5.0}, {0.0, 0.0, 5.0, 5.0}},     // clip before the area
      {{0.0, 0.0, 5.0, 5.0}, {30.0, 0.0, 5.0, 5.0}},      // clip to the right
      {{0.0, 30.0, 5.0, 5.0}, {0.0, 0.0, 100.0, 10.0}},   // clip above
  };
  for (const Case &c : cases) {
    mRenderer->PushClip(c.area, c.clip, nullptr, true);
    const Calls calls = mRenderer->TakeCalls();
    ASSERT_FALSE(calls.empty());
    // An empty clip needs only one zero dimension. The third case overlaps in x and misses in y
    // alone, so the test does not ask for both, nor for a particular position.
    EXPECT_TRUE(calls[0].rect.width == 0.0 || calls[0].rect.height == 0.0)
        << calls[0].rect.x << "," << calls[0].rect.y << " " << calls[0].rect.width << "x"
        << calls[0].rect.height;
    // Without this pop the empty clip and the moved origin would carry over into the next case,
    // where the current clip joins the intersection.
    mRenderer->PopState();
    mRenderer->TakeCalls();
  }
}

TEST_F(RendererStateTest, AbsoluteClipTakesTheAreaInTargetCoordinates) {
  mRenderer->Translate({20.0, 30.0});
  mRenderer->SetClipRect({0.0, 0.0, 10.0, 10.0});
  mRenderer->TakeCalls();
  // The translation is the area's corner less the current origin: 25 - 20 = 5 and 28 - 30 = -2,
  // which puts the new origin exactly at (25, 28).
  mRenderer->PushClip({25.0, 28.0, 5.0, 5.0}, {1.0, 2.0, 300.0, 400.0}, nullptr, false);
  // The clip is used as given, not intersected; the area is moved to the current origin.
  EXPECT_EQ(mRenderer->TakeCalls(),
            (Calls{ClipCall({1.0, 2.0, 300.0, 400.0}), TranslateCall(5.0, -2.0)}));
  // Unlike a relative clip, the stored rectangle is not shifted by the translation; it keeps the
  // numbers the caller gave.
  EXPECT_EQ(State().clipRect, (RectT<double>{1.0, 2.0, 300.0, 400.0}));
  EXPECT_EQ(State().origin, (PointT<double>{25.0, 28.0}));
}

TEST_F(RendererStateTest, ClipEdgesSnapDownWithATolerance) {
  // Edges round down, also below zero, so -0.5 gives -1 and not 0. The exception is an edge a hair
  // under a whole number: the first value is the closest double below 11 and still counts as 11,
  // while the second is two steps below and drops to 10.
  struct Case {
    double edge;
    double expected;
  } const cases[] = {
      {10.999999999999998, 11.0},
      {10.999999999999996, 10.0},
      {2.5, 2.0},
      {-0.5, -1.0},
      {-2.0, -2.0},
      {7.0, 7.0},
  };
  for (const Case &c : cases) {
    // An empty area at the origin and an absolute clip keep intersection and translation out of
    // the result, leaving just the snapping to be seen.
    mRenderer->PushClip({0.0, 0.0, 0.0, 0.0}, {c.edge, c.edge, 0.0, 0.0}, nullptr, false);
    const Calls calls = mRenderer->TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], ClipCall({c.expected, c.expected, 0.0, 0.0})) << c.edge;
    mRenderer->PopState();
    mRenderer->TakeCalls();
  }
}

TEST_F(RendererStateTest, ANegativeClipSizeReachesBackFromItsOrigin) {
  // The edges are worked out first and snapped afterwards. In x they are 30 and 30 - 20 = 10; in y
  // they are 40 and 40 - 15.5 = 24.5, which snaps to 24. That leaves a positive size of 20 by 16.
  mRenderer->PushClip({0.0, 0.0, 0.0, 0.0}, {30.0, 40.0, -20.0, -15.5}, nullptr, false);
  EXPECT_EQ(mRenderer->TakeCalls()[0].rect, (RectT<double>{10.0, 24.0, 20.0, 16.0}));
}

// ---- Saving and restoring ----

TEST_F(RendererStateTest, PopStateRestoresExactlyWhatThePushSaved) {
  const ConstRCPtr<LStencil> stencil = LStencil::Create({4, 5});
  mRenderer->PushClip({0.0, 0.0, 40.0, 40.0}, {1.0, 1.0, 30.0, 30.0}, stencil, true);
  State().alpha = 0.25f;
  // A copy by value, so the changes below do not reach it.
  const RenderState saved = State();
  const size_t depth = SavedCount();

  mRenderer->PushState();
  // Fractional steps like these may not cancel exactly when subtracted again. The exact comparison
  // of origins below therefore calls for the saved value itself to be put back.
  mRenderer->Translate({0.1, 0.2});
  mRenderer->Translate({1e-7, 3.3});
  mRenderer->SetClipRect({-1.0, -2.0, 3.0, 4.0});
  mRenderer->SetStencil(LStencil::Create({9, 9}));
  State().stencilActive = false;
  State().alpha = 0.5f;
  mRenderer->TakeCalls();
  mRenderer->PopState();

  EXPECT_EQ(SavedCount(), depth);
  EXPECT_EQ(State().origin, saved.origin);
  EXPECT_EQ(State().clipRect, saved.clipRect);
  EXPECT_EQ(State().alpha, 0.25f);
  EXPECT_TRUE(State().stencilActive);
  EXPECT_EQ(State().stencil, stencil);
  // The device follows through the virtual operations.
  const Calls calls = mRenderer->TakeCalls();
  // The order matters: the saved clip is expressed in the saved coordinates, so the translation
  // back has to come before it. Only the name of the Translate call is checked, since its distance
  // is a difference of fractional numbers.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].name, "Translate");
  EXPECT_EQ(calls[1], ClipCall(saved.clipRect));
  EXPECT_EQ(calls[2].stencil, stencil.Get());
}

TEST_F(RendererStateTest, PopStateWithNothingSavedDoesNothing) {
  mRenderer->Translate({4.0, 4.0});
  mRenderer->TakeCalls();
  mRenderer->PopState();
  EXPECT_TRUE(mRenderer->TakeCalls().empty());
  EXPECT_EQ(State().origin, (PointT<double>{4.0, 4.0}));
}

TEST_F(RendererStateTest, ASecondStencilWhileOneIsActiveIsReplacedByAFreshOneOfItsSize) {
  const ConstRCPtr<LStencil> first = LStencil::Create({10, 20});
  const ConstRCPtr<LStencil> second = LStencil::Create({30, 40});
  mRenderer->PushClip({0.0, 0.0, 5.0, 5.0}, {0.0, 0.0, 5.0, 5.0}, first, true);
  // No stencil was active before this push, so the object passed in is used directly.
  EXPECT_EQ(State().stencil, first);
  EXPECT_TRUE(State().stencilActive);
  mRenderer->PushClip({0.0, 0.0, 5.0, 5.0}, {0.0, 0.0, 5.0, 5.0}, second, true);
  ASSERT_FALSE(State().stencil.IsNull());
  // The state must hold neither object, only a new one with the dimensions of the second, 30 by
  // 40.
  EXPECT_FALSE(State().stencil == second);
  EXPECT_FALSE(State().stencil == first);
  EXPECT_EQ(State().stencil->GetWidth(), 30);
  EXPECT_EQ(State().stencil->GetHeight(), 40);
  EXPECT_EQ(State().stencil->GetRect(), (EdgeRect{0, 0, 30, 40}));
  // Each PushClip saved the state before it, so the first pop brings back the first stencil and
  // the second pop brings back having none.
  mRenderer->PopState();
  EXPECT_EQ(State().stencil, first);
  mRenderer->PopState();
  EXPECT_TRUE(State().stencil.IsNull());
  EXPECT_FALSE(State().stencilActive);
}

// ---- Shared drawing ----

TEST_F(RendererStateTest, DrawFilledRectangleSkipsTransparentParts) {
  // A part is drawn only when its alpha is above zero. When both are drawn the fill goes first, so
  // the outline ends up on top of it.
  struct Case {
    float fillAlpha;
    float outlineAlpha;
    std::vector<std::string> expected;
  } const cases[] = {
      {0.0f, 0.5f, {"DrawRectangle"}},
      {1.0f, 0.0f, {"FillRectangle"}},
      {0.2f, 1.0f, {"FillRectangle", "DrawRectangle"}},
      {0.0f, 0.0f, {}},
  };
  for (const Case &c : cases) {
    mRenderer->DrawFilledRectangle({1, 2, 3, 4}, ColorRGBA(1.0f, 0.0f, 0.0f, c.fillAlpha),
                                   ColorRGBA(0.0f, 0.0f, 1.0f, c.outlineAlpha), 2.0f);
    std::vector<std::string> names;
    for (const LRecordingRenderer::Call &call : mRenderer->TakeCalls()) {
      names.push_back(call.name);
      EXPECT_EQ(call.rect, (RectT<double>{1.0, 2.0, 3.0, 4.0}));
      if (call.name == "FillRectangle") {
        // Blending is expected for the opaque fill too, not just for the translucent one.
        EXPECT_TRUE(call.blend);
      }
    }
    EXPECT_EQ(names, c.expected) << c.fillAlpha << " " << c.outlineAlpha;
  }
}

// ---- Clip guard ----

TEST_F(RendererStateTest, AutoClipPushesByFlavorAndPopsAtTheEndOfTheScope) {
  mRenderer->PushState();  // so that the offset flavor has something to build on
  const size_t depth = SavedCount();
  struct Case {
    int32_t flavor;
    // Flavor 0 saves the state and leaves the origin alone. Flavor 1 clips and moves to the area's
    // corner. Flavor 2 applies the offset, rounding halves away from zero, so (-3.5, 5.5) becomes
    // (-4, 6).
    PointT<double> originInside;
  } const cases[] = {{0, {0.0, 0.0}}, {1, {10.0, 20.0}}, {2, {-4.0, 6.0}}};
  for (const Case &c : cases) {
    ClipRequest request;
    request.flavor = c.flavor;
    request.area = {10.0, 20.0, 30.0, 40.0};
    request.clip = {10.0, 20.0, 30.0, 40.0};
    request.relative = true;
    request.offset = {-3.5, 5.5};
    {
      const CAutoClip guard(mRenderer, request);
      // Whatever the flavor, the guard adds exactly one saved state, matching the single pop when
      // it goes out of scope.
      EXPECT_EQ(SavedCount(), depth + 1) << c.flavor;
      EXPECT_EQ(State().origin, c.originInside) << c.flavor;
    }
    EXPECT_EQ(SavedCount(), depth) << c.flavor;
    EXPECT_EQ(State().origin, (PointT<double>{0.0, 0.0})) << c.flavor;
  }
}

TEST_F(RendererStateTest, AutoClipWithAnUnknownFlavorRaisesWithoutPushing) {
  ClipRequest request;
  request.flavor = 3;
  // When a constructor throws, the object's destructor does not run, so no pop would follow. The
  // flavor therefore has to be refused before anything is saved, and a reference taken on the
  // renderer must be given back.
  const int32_t before = mRenderer->GetRefCount();
  EXPECT_EQ(CaughtText([&] { const CAutoClip guard(mRenderer, request); }),
            "Runtime Error : Unknown PushClip flavor : ZR::CAutoClip::CAutoClip : "
            "ZRFramework/Renderer/Renderer.cpp : Line 405");
  EXPECT_EQ(SavedCount(), 0u);
  EXPECT_EQ(mRenderer->GetRefCount(), before);
}

// ---- Factory ----

RCPtr<LRenderer> MakeRecordingRenderer(const RectT<int32_t> &, RenderWindowHandle) {
  // Ignores the requested rectangle and window. The renderer made here reports type 99, by which
  // the test below recognises it.
  return LRecordingRenderer::Make();
}

TEST(RendererFactory, CreatesThroughTheInstalledFactoryAndRefusesUnknownTypes) {
  // SetFactory hands back the factory it replaces. The table is shared by the whole program, so
  // the test keeps the old entry and puts it back afterwards.
  const LRenderer::Factory previous =
      LRenderer::SetFactory(kRendererTypeGDI, &MakeRecordingRenderer);
  const RCPtr<LRenderer> renderer = LRenderer::Create(kRendererTypeGDI, {0, 0, 10, 10}, nullptr);
  EXPECT_EQ(renderer->GetType(), 99);
  // Restoring also returns the replaced entry, which shows that the test's own factory was the one
  // installed.
  EXPECT_EQ(LRenderer::SetFactory(kRendererTypeGDI, previous), &MakeRecordingRenderer);

  // Values below, just above and far above the known types are refused with a domain error, before
  // any factory could be called.
  for (const RendererType type : {-1, 3, 1000}) {
    EXPECT_EQ(CaughtText([&] { LRenderer::Create(type, {}, nullptr); }),
              "Domain Error : ZR::LRenderer::Create : ZRFramework/Renderer/Renderer.cpp : "
              "Line 129")
        << type;
  }
  EXPECT_EQ(LRenderer::SetFactory(7, &MakeRecordingRenderer), nullptr);
  // A known type without an implementation in this program.
  const LRenderer::Factory none = LRenderer::SetFactory(kRendererTypeD3D9, nullptr);
  // The type is known here, but its factory entry is null. That is reported as a runtime error,
  // distinct from the domain error for unknown types.
  EXPECT_THROW(LRenderer::Create(kRendererTypeD3D9, {}, nullptr), std::runtime_error);
  LRenderer::SetFactory(kRendererTypeD3D9, none);
}

}  // namespace
}  // namespace ZR
