// The OpenGL renderer in a native GTK window under an X server (Xvfb): the window's renderer
// draws through GLX into the drawing area's X window, which the native window names for it. What
// the screen shows (read back with XGetImage) is held against the same scene drawn by a
// windowless renderer offscreen; a repaint of a dirty area touches nothing else; a resized window
// draws into its new viewport. GTK runs in child processes, on software GL.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ZRFramework/Renderer/OpenGL/GLRenderer.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "tests/support/WindowReadback.h"
#include "tests/zr_render_gl/GLTestSupport.h"
#include "tests/zr_window/WindowGuiSupport.h"

namespace ZR::Testing {
namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 200;
const ColorRGBA kBackground(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1);

std::string HexColor(uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFFu);
  return text;
}

std::string Point(int32_t x, int32_t y) {
  return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

// Four flat blocks of 8 x 8: red, green / blue, yellow.
ConstRCPtr<LBitmap> FlatBlocks() {
  BitmapInMemoryWriter writer({16, 16});
  const uint32_t colors[4] = {0xFFE02020, 0xFF20C040, 0xFF3050F0, 0xFFF0E020};
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) writer.SetPixel(x, y, colors[(y / 8) * 2 + x / 8]);
  }
  return writer.GetBitmap();
}

// A scene of the kinds of drawing a window shows: opaque and blended rectangles, a polygon,
// bitmaps stretched and tiled, a list of coloured rectangles, and a part of an offscreen
// context (side, 100 x 80, made on first use) drawn during the frame and copied in.
void DrawScene(LRenderer &r, RCPtr<LRenderContextInfo> &side) {
  r.FillRectangle({0, 0, kWidth, kHeight}, kBackground, true);
  r.FillRectangle({20, 20, 120, 80}, ColorRGBA(0.8f, 0.2f, 0.1f, 1), true);
  r.FillRectangle({80, 50, 120, 100}, ColorRGBA(0.1f, 0.5f, 0.9f, 0.5f), true);

  PolylineT<float> triangle;
  triangle.AddPoint(0, 0);
  triangle.AddPoint(80, 0);
  triangle.AddPoint(0, 60);
  r.FillPolygon(triangle, ColorRGBA(0.9f, 0.6f, 0.1f, 0.8f), {220, 20}, {1, 1}, true);

  const ConstRCPtr<LBitmap> blocks = FlatBlocks();
  r.DrawBitmap(blocks, {10, 110, 64, 48}, kResizeStretch);
  r.DrawBitmap(blocks, {90, 160, 70, 32}, kResizeTile);

  ColorRectListT<float> list;
  list.AddRect({0, 0, 30, 30}, 0xFFD03030);
  list.AddRect({15, 15, 30, 15}, 0x8030D030);
  r.DrawColorRectList(list, {170, 160}, true);

  if (side.IsNull()) r.InitRenderContextInfo({0, 0, 100, 80}, nullptr, true, side);
  r.RenderStart(side);
  r.FillRectangle({0, 0, 100, 80}, ColorRGBA(0.9f, 0.9f, 0.2f, 1), true);
  r.FillRectangle({10, 10, 40, 30}, ColorRGBA(0.1f, 0.6f, 0.3f, 1), true);
  r.FillRectangle({60, 40, 30, 30}, ColorRGBA(0.7f, 0.1f, 0.5f, 1), true);
  r.RenderFinish(side);
  r.DrawRenderContextPart(side, {220, 110}, {0, 0, 100, 80});
}

// The areas of one colour in the scene; compared two pixels inside their edges.
const RectT<int32_t> kSceneFills[] = {
    {0, 0, 320, 16},     // background
    {20, 20, 60, 80},    // opaque rectangle
    {80, 50, 60, 50},    // blended over it
    {140, 50, 60, 100},  // blended over the background
    {80, 100, 60, 50},
    {220, 20, 36, 24},   // inside the polygon
    {10, 110, 32, 24},   // stretched blocks
    {42, 110, 32, 24},
    {10, 134, 32, 24},
    {42, 134, 32, 24},
    {90, 160, 8, 8},     // tiled blocks
    {98, 168, 8, 8},
    {106, 160, 8, 8},
    {170, 160, 15, 15},  // coloured rectangles, alone and blended
    {185, 175, 15, 15},
    {200, 175, 15, 15},
    {220, 110, 100, 10},  // the offscreen context's part
    {230, 120, 40, 30},
    {280, 150, 30, 30},
};

// The scene drawn by a windowless renderer into an offscreen context, as 0xRRGGBB rows. The
// renderer goes before the window's is made: one thread has one current context.
std::vector<uint32_t> DrawSceneOffscreen() {
  const RCPtr<LGLRenderer> renderer = RCPtr<LGLRenderer>::Downcast(
      LRenderer::Create(kRendererTypeOpenGL, {0, 0, kWidth, kHeight}, nullptr));
  RCPtr<LRenderContextInfo> main;
  RCPtr<LRenderContextInfo> side;
  renderer->InitRenderContextInfo({0, 0, kWidth, kHeight}, nullptr, true, main);
  renderer->RenderStart(main);
  DrawScene(*renderer, side);
  std::vector<uint32_t> pixels = renderer->ReadPixels(main);
  renderer->RenderFinish(main);
  for (uint32_t &pixel : pixels) pixel &= 0xFFFFFFu;
  return pixels;
}

// The first few pixels of the fills where the window differs from the offscreen drawing by
// more than 3/255, one a line; empty when they agree.
std::string FillMismatches(const std::vector<uint32_t> &window,
                           const std::vector<uint32_t> &offscreen) {
  if (window.size() != offscreen.size()) return "sizes differ\n";
  std::string text;
  int mismatches = 0;
  for (const RectT<int32_t> &fill : kSceneFills) {
    for (int32_t y = fill.y + 2; y < fill.y + fill.height - 2; ++y) {
      for (int32_t x = fill.x + 2; x < fill.x + fill.width - 2; ++x) {
        const size_t at = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
        if (NearRgb(window[at], offscreen[at], 3)) continue;
        if (++mismatches <= 5) {
          text += Point(x, y) + " window " + HexColor(window[at]) + " offscreen " +
                  HexColor(offscreen[at]) + "\n";
        }
      }
    }
  }
  return text;
}

// The child's windows are drawn by the OpenGL renderer.
void UseOpenGL(CChildApp &app) {
  RegisterGLRenderer();
  app.mRendererType = kRendererTypeOpenGL;
}

// Opens a window whose root window paints through painter, shown once it painted first.
SChildWindow OpenPainted(CChildApp &app, const std::wstring &title,
                         std::function<void(LRenderer &, const RectRegion &)> painter) {
  SChildWindow w = app.Open(title, {0, 0, kWidth, kHeight}, nullptr, false);
  if (w.window.IsNull()) return w;
  w.root->mPainter = std::move(painter);
  w.window->Show(Platform::SW_SHOWNORMAL);
  LRecordingRootWindow *root = w.root;
  PumpUntil([root] { return !root->mPaints.empty(); });
  // Exposes that came with showing are answered before the screen is read.
  gdk_display_sync(gdk_display_get_default());
  PumpPending();
  return w;
}

// Repaints the area the way a control does and waits for the paint.
void RepaintArea(SChildWindow &w, const RectT<int32_t> &area) {
  LRecordingRootWindow *root = w.root;
  const size_t paints = root->mPaints.size();
  root->InvalidateRect(area);
  PumpUntil([&] { return root->mPaints.size() > paints; });
  gdk_display_sync(gdk_display_get_default());
}

class GtkWindowGL : public testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }
  static std::string Child(const std::function<std::string()> &body) {
    return RunWindowChild(body, [] { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1); });
  }
};

TEST_F(GtkWindowGL, TheWindowShowsTheOffscreenSceneAndARepaintChangesOnlyItsArea) {
  const std::string text = Child([] {
    CChildApp app;
    UseOpenGL(app);
    const std::vector<uint32_t> offscreen = DrawSceneOffscreen();

    RCPtr<LRenderContextInfo> side;
    SChildWindow w = OpenPainted(app, L"ZRGLSceneTest",
                                 [&side](LRenderer &r, const RectRegion &) { DrawScene(r, side); });
    if (w.window.IsNull()) return std::string("no window");
    std::string out = "type " + std::to_string(w.window->GetRenderer()->GetType()) + "\n";
    const std::vector<uint32_t> shown = ReadWindowImage(w.Xid(), {0, 0, kWidth, kHeight});
    out += "scene\n" + FillMismatches(shown, offscreen);

    // A control repaints a 40 x 40 area across the rectangles in a colour of its own.
    const RectT<int32_t> area{100, 80, 40, 40};
    w.root->mPainter = [](LRenderer &r, const RectRegion &region) {
      for (const RectRegion::Node *n = region.GetFirst(); n != nullptr; n = n->next) {
        r.FillRectangle({n->left, n->top, n->right - n->left, n->bottom - n->top},
                        ColorRGBA(0, 1, 0, 1), true);
      }
    };
    RepaintArea(w, area);
    out += "paint " + w.root->mPaints.back() + "\n";
    const std::vector<uint32_t> after = ReadWindowImage(w.Xid(), {0, 0, kWidth, kHeight});
    if (after.size() != shown.size()) return out + "unreadable\n";
    int changedOutside = 0;
    int wrongInside = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        const size_t at = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
        const bool inside = x >= area.x && x < area.x + area.width && y >= area.y &&
                            y < area.y + area.height;
        if (inside && after[at] != 0x00FF00) ++wrongInside;
        if (!inside && after[at] != shown[at]) ++changedOutside;
      }
    }
    out += "outside changed " + std::to_string(changedOutside) + ", inside not green " +
           std::to_string(wrongInside) + "\n";
    return out;
  });
  EXPECT_EQ(text,
            "type 0\n"
            "scene\n"
            "paint (100,80,140,120)\n"
            "outside changed 0, inside not green 0\n");
}

TEST_F(GtkWindowGL, AResizedWindowDrawsIntoItsNewViewport) {
  const std::string text = Child([] {
    CChildApp app;
    UseOpenGL(app);
    // The whole area in grey, a 20 x 20 marker 10 pixels from the bottom right corner of the
    // viewport: a viewport or projection left at the old size misplaces or cuts it.
    SChildWindow w = OpenPainted(app, L"ZRGLResizeTest", [](LRenderer &r, const RectRegion &) {
      const RectT<int32_t> &viewport = r.GetCurrentContext().GetViewport();
      const float grey = 128 / 255.0f;
      r.FillRectangle({0, 0, viewport.width, viewport.height}, ColorRGBA(grey, grey, grey, 1),
                      true);
      r.FillRectangle({viewport.width - 30, viewport.height - 30, 20, 20}, ColorRGBA(0, 0, 1, 1),
                      true);
    });
    if (w.window.IsNull()) return std::string("no window");
    LRecordingRootWindow *root = w.root;
    root->mCalls.clear();
    const size_t paints = root->mPaints.size();
    if (!RunBounded({"xdotool", "windowsize", std::to_string(w.Xid()), "500", "350"}, kStepSeconds)
             .ok) {
      return std::string("xdotool failed");
    }
    PumpUntil([&] {
      return !root->CallsOf("relayout").empty() && root->mPaints.size() > paints;
    });
    gdk_display_sync(gdk_display_get_default());
    PumpPending();
    const RectT<int32_t> viewport = w.window->GetRenderContext()->GetViewport();
    std::string out = "viewport " + std::to_string(viewport.width) + "x" +
                      std::to_string(viewport.height) + "\n";
    for (const auto &[x, y] : std::vector<std::pair<int32_t, int32_t>>{
             {2, 2}, {400, 50}, {50, 300}, {469, 319}, {470, 320}, {489, 339}, {490, 340},
             {499, 349}}) {
      out += Point(x, y) + " " + HexColor(ReadWindowPixel(w.Xid(), x, y)) + "\n";
    }
    return out;
  });
  EXPECT_EQ(text,
            "viewport 500x350\n"
            "(2,2) 808080\n"
            "(400,50) 808080\n"
            "(50,300) 808080\n"
            "(469,319) 808080\n"
            "(470,320) 0000FF\n"
            "(489,339) 0000FF\n"
            "(490,340) 808080\n"
            "(499,349) 808080\n");
}

}  // namespace
}  // namespace ZR::Testing
