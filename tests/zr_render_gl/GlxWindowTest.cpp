// The OpenGL renderer on an X window through GLX (under Xvfb): plain Xlib windows stand for the
// native window, whose handle the installed resolver turns into the X window. A frame reaches
// the window (read back with XGetImage), a repaint of part of it leaves the rest as it was,
// offscreen contexts draw through the window's context, and windows the renderer cannot draw
// into are refused with the message box and "Runtime Error".
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/Platform/GLContext.h"
#include "tests/support/CaughtText.h"
#include "tests/zr_render_gl/GLTestSupport.h"

// Xlib's macros (None, Bool, Status, ...) come last, after every header that uses those words.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ZR {
namespace {

using Testing::CaughtText;
using Testing::Hex;

constexpr int kWidth = 120;
constexpr int kHeight = 80;

// What the test hands the renderer as its window handle.
struct TestWindow {
  Display *display = nullptr;
  Window window = 0;
};

bool ResolveTestWindow(void *handle, GLWindowTarget &target) {
  const auto *window = static_cast<const TestWindow *>(handle);
  if (window->window == 0) return false;
  target.display = window->display;
  target.window = window->window;
  return true;
}

class GlxWindowTest : public testing::Test {
 protected:
  // One connection for the whole suite, as a program keeps one.
  static void SetUpTestSuite() { sDisplay = XOpenDisplay(nullptr); }
  static void TearDownTestSuite() {
    if (sDisplay != nullptr) XCloseDisplay(sDisplay);
    sDisplay = nullptr;
  }

  void SetUp() override {
    mDisplay = sDisplay;
    ASSERT_NE(mDisplay, nullptr) << "needs an X server (xvfb-run)";
    mPreviousResolver = SetGLWindowResolver(&ResolveTestWindow);
    mWindow = {mDisplay, MakeWindow(DefaultVisual(mDisplay, DefaultScreen(mDisplay)),
                                    DefaultDepth(mDisplay, DefaultScreen(mDisplay)))};
  }
  void TearDown() override {
    SetGLWindowResolver(mPreviousResolver);
    if (mDisplay == nullptr) return;
    for (const Window window : mWindows) XDestroyWindow(mDisplay, window);
    for (const Colormap colormap : mColormaps) XFreeColormap(mDisplay, colormap);
    XSync(mDisplay, False);
  }

  // A mapped window of the visual, once the server says it is mapped.
  Window MakeWindow(Visual *visual, int depth) {
    const Window root = DefaultRootWindow(mDisplay);
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(mDisplay, root, visual, AllocNone);
    attributes.border_pixel = 0;
    attributes.background_pixel = 0;
    attributes.event_mask = StructureNotifyMask;
    mColormaps.push_back(attributes.colormap);
    const Window window =
        XCreateWindow(mDisplay, root, 0, 0, kWidth, kHeight, 0, depth, InputOutput, visual,
                      CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &attributes);
    mWindows.push_back(window);
    XMapWindow(mDisplay, window);
    XEvent event;
    do {
      XWindowEvent(mDisplay, window, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
    return window;
  }

  // The window's pixel as 0xRRGGBB.
  uint32_t WindowPixel(Window window, int x, int y) {
    XSync(mDisplay, False);
    XImage *image = XGetImage(mDisplay, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0xDEADBEEF;
    const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }

  RCPtr<LGLRenderer> MakeRenderer(TestWindow *window) {
    return RCPtr<LGLRenderer>::Downcast(
        LRenderer::Create(kRendererTypeOpenGL, {0, 0, kWidth, kHeight}, window));
  }

  static inline Display *sDisplay = nullptr;
  Display *mDisplay = nullptr;
  TestWindow mWindow;
  std::vector<Window> mWindows;
  std::vector<Colormap> mColormaps;
  GLWindowResolver mPreviousResolver = nullptr;
};

TEST_F(GlxWindowTest, AFrameReachesTheWindowAndARepaintOfPartOfItLeavesTheRest) {
  const RCPtr<LGLRenderer> renderer = MakeRenderer(&mWindow);
  ASSERT_TRUE(renderer->GetPixelFormat().doubleBuffered);
  RCPtr<LRenderContextInfo> context;
  ASSERT_EQ(renderer->InitRenderContextInfo({0, 0, kWidth, kHeight}, &mWindow, false, context),
            S_OK);

  renderer->RenderStart(context);
  ASSERT_TRUE(renderer->IsDrawing());
  renderer->FillRectangle({0, 0, kWidth, kHeight}, ColorRGBA(1, 0, 0, 1), true);
  renderer->FillRectangle({10, 10, 30, 20}, ColorRGBA(0, 0, 1, 1), true);
  renderer->RenderFinish(context);
  EXPECT_FALSE(renderer->GetGLContext().IsCurrent()) << "a window frame lets go of the context";
  EXPECT_EQ(Hex(WindowPixel(mWindow.window, 0, 0)), Hex(0xFF0000));
  EXPECT_EQ(Hex(WindowPixel(mWindow.window, 10, 10)), Hex(0x0000FF));
  EXPECT_EQ(Hex(WindowPixel(mWindow.window, 39, 29)), Hex(0x0000FF));
  EXPECT_EQ(Hex(WindowPixel(mWindow.window, 40, 30)), Hex(0xFF0000));

  // Only a 40 x 40 area is painted again.
  renderer->RenderStart(context);
  renderer->PushClip({60, 20, 40, 40}, {0, 0, 1e6, 1e6}, nullptr, true);
  renderer->FillRectangle({-100, -100, 1000, 1000}, ColorRGBA(0, 1, 0, 1), true);
  renderer->PopState();
  renderer->RenderFinish(context);
  EXPECT_EQ(Hex(WindowPixel(mWindow.window, 60, 20)), Hex(0x00FF00));
  EXPECT_EQ(Hex(WindowPixel(mWindow.window, 99, 59)), Hex(0x00FF00));
  EXPECT_EQ(Hex(WindowPixel(mWindow.window, 100, 60)), Hex(0xFF0000));
  EXPECT_EQ(Hex(WindowPixel(mWindow.window, 20, 20)), Hex(0x0000FF));
  EXPECT_EQ(Hex(WindowPixel(mWindow.window, 5, 70)), Hex(0xFF0000));
}

TEST_F(GlxWindowTest, OffscreenContextsDrawThroughTheWindowsContext) {
  const RCPtr<LGLRenderer> renderer = MakeRenderer(&mWindow);
  RCPtr<LRenderContextInfo> window;
  RCPtr<LRenderContextInfo> offscreen;
  renderer->InitRenderContextInfo({0, 0, kWidth, kHeight}, &mWindow, false, window);
  renderer->InitRenderContextInfo({0, 0, 30, 30}, nullptr, true, offscreen);

  renderer->RenderStart(window);
  renderer->FillRectangle({0, 0, kWidth, kHeight}, ColorRGBA(1, 1, 1, 1), true);
  renderer->Translate({5, 5});
  renderer->RenderStart(offscreen);
  renderer->FillRectangle({0, 0, 30, 30}, ColorRGBA(0, 0, 1, 1), true);
  renderer->RenderFinish(offscreen);
  renderer->DrawRenderContextPart(offscreen, {50, 20}, {0, 0, 30, 30});
  renderer->RenderFinish(window);
  // The copy lands at (50, 20) moved by the window's origin, which the offscreen frame kept.
  EXPECT_EQ(Hex(WindowPixel(mWindow.window, 55, 25)), Hex(0x0000FF));
  EXPECT_EQ(Hex(WindowPixel(mWindow.window, 84, 54)), Hex(0x0000FF));
  EXPECT_EQ(Hex(WindowPixel(mWindow.window, 54, 24)), Hex(0xFFFFFF));
  EXPECT_EQ(Hex(WindowPixel(mWindow.window, 85, 55)), Hex(0xFFFFFF));
}

TEST_F(GlxWindowTest, AWindowTheRendererCannotDrawIntoIsRefused) {
  const RCPtr<LGLRenderer> renderer = MakeRenderer(&mWindow);
  XVisualInfo wanted{};
  wanted.depth = 32;
  wanted.c_class = TrueColor;
  int count = 0;
  XVisualInfo *found = XGetVisualInfo(mDisplay, VisualDepthMask | VisualClassMask, &wanted, &count);
  ASSERT_TRUE(found != nullptr && count > 0) << "the X server offers no 32-bit visual";
  TestWindow other{mDisplay, MakeWindow(found[0].visual, 32)};
  XFree(found);
  TestWindow none{mDisplay, 0};

  auto &boxes = Testing::GetGLTestServices().mApplication.GetMessageBoxes();
  for (TestWindow *window : {&other, &none}) {
    const size_t before = boxes.size();
    RCPtr<LRenderContextInfo> context;
    EXPECT_EQ(CaughtText([&] {
                renderer->InitRenderContextInfo({0, 0, kWidth, kHeight}, window, false, context);
              }),
              "Runtime Error : ZR::LGLRenderer::InitRenderContextInfo : "
              "ZRFramework/Renderer/OpenGL/GLRenderer.cpp : Line 336");
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(std::wstring(boxes.back().text.GetData()).rfind(L"SetPixelFormat failed.", 0), 0u);
  }

  // A renderer for a handle without an X window cannot choose a format at all.
  EXPECT_EQ(CaughtText([&] { MakeRenderer(&none); }),
            "Runtime Error : ZR::LGLRenderer::LGLRenderer : "
            "ZRFramework/Renderer/OpenGL/GLRenderer.cpp : Line 146");
}

}  // namespace
}  // namespace ZR
