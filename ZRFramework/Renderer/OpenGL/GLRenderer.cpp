/*
 * Runs frames on the GL context and draws bitmaps in them. The constructor picks the pixel format
 * and creates the context; RenderStart makes a context current and loads viewport, origin and clip
 * into GL, and RenderFinish presents it and either restores the outer frame or ends the outermost
 * one. Frames may nest, so the base class's current context is the source of truth and GL's matrix
 * and scissor box are reloaded from it. The mDrawing flag ties it together: while it is false,
 * state changes are still recorded in the context but do not reach GL.
 */
#include "ZRFramework/Renderer/OpenGL/GLRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "ZRFramework/ControlBase/FrameworkStrings.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Renderer/CacheSweepTimer.h"
#include "ZRFramework/Renderer/FontRenderer/FreetypeFontRenderer.h"
#include "ZRFramework/Renderer/OpenGL/GLErrors.h"
#include "ZRFramework/Renderer/OpenGL/GLGlyphRenderer.h"
#include "ZRFramework/Renderer/RendererServices.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

// The new renderer holds the font renderer, which is built around the glyph renderer.
// MakeContextCurrent later reaches back through that chain to limit the atlas size.
RCPtr<LRenderer> CreateGLRenderer(const RectT<int32_t> &, RenderWindowHandle window) {
  const RCPtr<LGlyphProcessor> glyphs(new LGLGlyphRenderer());
  const RCPtr<LFontRenderer> fonts(new LFreetypeFontRenderer(glyphs));
  return RCPtr<LRenderer>(new LGLRenderer(fonts, window));
}

// Without a string table the result is an empty text, so a failure can still be reported, only
// with less wording.
LStringTable::String LookUp(const wchar_t *key) {
  RCPtr<LStringTable> table;
  GetFrameworkStringTable(table);
  LStringTable::String text;
  if (!table.IsNull()) table->GetString(LStringTable::String(key), text);
  return text;
}

// The failure messages are cut to what the message box of old held.
constexpr int32_t kMessageLimit = 179;

}  // namespace

void RegisterGLRenderer() { LRenderer::SetFactory(kRendererTypeOpenGL, &CreateGLRenderer); }

// ---- Construction ----

LGLRenderer::LGLRenderer(const RCPtr<LFontRenderer> &fontRenderer, RenderWindowHandle window)
    : mFontRenderer(fontRenderer), mWindow(window), mLastPurge(GetApplicationTime()) {
  // Both texts are loaded before any GL step, because Fail puts them into its message box and may
  // be called from the next lines.
  mCaption = LookUp(L"GL_ERROR_CAPTION");
  mDriverHint = LookUp(L"GL_ERROR_UPDATE_DRIVER");
  mGLContext = LGLContext::Create(window);
  if (!mGLContext->ChoosePixelFormat(mDoubleBuffered)) {
    Fail(L"GL_ERROR_MESSAGE_CHOOSE_PIXEL_FORMAT", "ZR::LGLRenderer::LGLRenderer", 146);
  }
  if (!mGLContext->CreateContext()) {
    Fail(L"GL_ERROR_MESSAGE_CREATE_CONTEXT", "ZR::LGLRenderer::LGLRenderer", 173);
  }
  mFormat = mGLContext->DescribePixelFormat();
  // From here on the flags say what the chosen format really offers; Present and
  // MakeContextCurrent go by them.
  mDoubleBuffered = mFormat.doubleBuffered;
  mSwapCopy = mFormat.swapCopy;
}

LGLRenderer::~LGLRenderer() {
  // The context goes before the caches and the font renderer: the GL objects they hold go
  // with it.
  if (mGLContext != nullptr) mGLContext->ReleaseCurrent();
  mGLContext.reset();
}

void LGLRenderer::ShowErrorBox(const String &message, uint32_t type) {
  IApplicationServices *services = GetApplicationServices();
  if (services != nullptr) {
    services->ShowMessageBox(message, mCaption, type);
    return;
  }
  GetDebugOutput().GetWideStream() << mCaption.GetData() << L": " << message.GetData() << std::endl;
}

// The box is shown first, as raising the error leaves this function. It is declared noreturn, so
// callers go straight on after it as if the step had succeeded.
void LGLRenderer::Fail(const wchar_t *messageKey, const char *function, int line) {
  ShowErrorBox(LookUp(messageKey) + mDriverHint, MB_ICONWARNING);
  RaiseError(ErrorKind::Runtime, static_cast<const char *>(nullptr), function, __FILE__, line);
}

// ---- Contexts and frames ----

ZRRESULT LGLRenderer::InitRenderContextInfo(const RectT<int32_t> &viewport,
                                            RenderWindowHandle window, bool offscreen,
                                            RCPtr<LRenderContextInfo> &out) {
  GLWindowTarget target;
  // Only a window context needs the pixel format set; an offscreen one keeps the empty target.
  // Nothing is made current here, that waits for the first frame.
  if (!offscreen && !mGLContext->SetPixelFormat(window, target)) {
    Fail(L"GL_ERROR_MESSAGE_SET_PIXEL_FORMAT", "ZR::LGLRenderer::InitRenderContextInfo", 336);
  }
  out = new LGLRenderContextInfo(viewport, window, offscreen, target);
  return S_OK;
}

LGLRenderContextInfo *LGLRenderer::GetCurrentGLContext() const {
  return HasCurrentContext() ? dynamic_cast<LGLRenderContextInfo *>(&GetCurrentContext()) : nullptr;
}

bool LGLRenderer::MakeContextCurrent(LGLRenderContextInfo &context) {
  if (context.MakeCurrent(*mGLContext, mDoubleBuffered)) {
    // Glyph atlases never outgrow the largest texture of this GL.
    auto *glyphs = mFontRenderer.IsNull()
                       ? nullptr
                       : dynamic_cast<LGLGlyphRenderer *>(mFontRenderer->GetGlyphProcessor().Get());
    if (glyphs != nullptr) {
      GLint largest = 0;
      glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
      // The limit is only ever lowered, and a query that left 0 behind is ignored.
      if (largest > 0 && largest < glyphs->GetLargestAtlasHeight()) {
        glyphs->SetLargestAtlasHeight(largest);
      }
    }
    return true;
  }
  if (!mMakeCurrentReported) {
    // Set before the box is shown, so that a frame drawn while the box is open does not bring up a
    // second one.
    mMakeCurrentReported = true;
    // The looked-up text together with the driver hint serves as the format string, so a
    // translation must keep placeholders that fit an error code followed by a text, in that order.
    String text = String::Format(
        (LookUp(L"GL_ERROR_MESSAGE_MAKE_CONTEXT_CURRENT") + mDriverHint).GetData(),
        mGLContext->GetLastErrorCode(), FromUtf8(mGLContext->GetLastErrorText()).GetData());
    if (text.GetLength() > kMessageLimit) text = text.Mid(0, kMessageLimit);
    ShowErrorBox(text, MB_OK);
  }
  return false;
}

// The viewport is always recorded in the context, but GL is touched only while drawing reaches it.
ZRRESULT LGLRenderer::SetViewport(const RectT<int32_t> &viewport) {
  GetCurrentContext().SetViewport(viewport);
  if (!mDrawing) return S_OK;
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  GLint actual[4] = {0, 0, 0, 0};
  // GL silently limits a viewport to its largest size. The projection is built from the size read
  // back, so one unit stays one pixel even then.
  glGetIntegerv(GL_VIEWPORT, actual);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // (0, 0) is the top-left pixel, y grows downwards.
  glOrtho(0, actual[2], actual[3], 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  return S_OK;
}

ZRRESULT LGLRenderer::RenderStart(const RCPtr<LRenderContextInfo> &context) {
  // The base class comes first: it makes the given context the current one, which
  // GetCurrentGLContext then returns.
  LRenderer::RenderStart(context);
  LGLRenderContextInfo *current = GetCurrentGLContext();
  mDrawing = current != nullptr && MakeContextCurrent(*current);
  SetViewport(context->GetViewport());
  if (mDrawing) {
    glMatrixMode(GL_MODELVIEW);
    // Paired with the glPopMatrix in RenderFinish, which runs under the same mDrawing condition.
    glPushMatrix();
    // A context keeps its origin and clip from frame to frame; GL starts each frame in step.
    ApplyState();
  }
  return S_OK;
}

ZRRESULT LGLRenderer::RenderFinish(const RCPtr<LRenderContextInfo> &context) {
  // Taken before the base class ends the frame, since afterwards the current context is the outer
  // one or none.
  LGLRenderContextInfo *finished = GetCurrentGLContext();
  // A context other than the one in progress is not presented, and its matrix is not popped.
  const bool matches = HasCurrentContext() && &GetCurrentContext() == context.Get();
  if (mDrawing && matches && finished != nullptr) {
    DrainGLErrors();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    Present(*finished);
  }
  const bool releaseAfterwards =
      mDrawing && matches && finished != nullptr && !finished->IsOffscreen();
  LRenderer::RenderFinish(context);

  if (!HasCurrentContext()) {
    // The outermost frame ended: at most every five minutes, what no frame used is released.
    const uint32_t now = GetApplicationTime();
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 gives 0x20,
    // that is 32 ms.
    if (now - mLastPurge > static_cast<uint32_t>(kCacheSweepIntervalMs)) {
      mLastPurge = now;
      // Sweeping precedes the release below, so that after a window frame the dropped entries go
      // while the GL context is still current.
      PurgeCaches();
    }
    // After an outermost offscreen frame the GL context stays current.
    if (releaseAfterwards) mGLContext->ReleaseCurrent();
    mDrawing = false;
    return S_OK;
  }
  // The outer frame goes on where it was: its context, viewport, origin and clip.
  LGLRenderContextInfo *outer = GetCurrentGLContext();
  // The inner frame may have bound another window or framebuffer, so the outer surface is bound
  // again before its viewport and state are loaded.
  mDrawing = outer != nullptr && MakeContextCurrent(*outer);
  SetViewport(GetCurrentContext().GetViewport());
  if (mDrawing) ApplyState();
  return S_OK;
}

void LGLRenderer::Present(LGLRenderContextInfo &context) {
  if (context.IsOffscreen() || !mDoubleBuffered) {
    // There is no back buffer to show here: the drawing is already in its final place and only has
    // to be sent off.
    glFlush();
  } else if (mSwapCopy) {
    mGLContext->SwapBuffers(context.GetTarget());
  } else {
    // The back buffer keeps its content only when it is copied, not swapped: copy it to the
    // front, pixel for pixel, with nothing of the drawing state in the way.
    glFlush();
    // These groups cover all that the copy changes apart from the matrices: the enables, the draw
    // and read buffers and the raster position.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_PIXEL_MODE_BIT |
                 GL_CURRENT_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_COLOR_LOGIC_OP);
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_FRONT);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Here y runs upwards, unlike in the drawing projection, so raster position (0, 0) is the
    // bottom-left pixel, the same corner from which glCopyPixels reads.
    gluOrtho2D(0, viewport[2], 0, viewport[3]);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos4d(0, 0, 0, 1);
    glCopyPixels(0, 0, viewport[2], viewport[3], GL_COLOR);
    DrainGLErrors();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // The matrix mode is not among the pushed attributes, so it is set back by hand; drawing code
    // expects the modelview matrix to be selected.
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glFlush();
  }
  DrainGLErrors();
}

// Glyph atlases are not part of this sweep; they belong to the font renderer.
void LGLRenderer::PurgeCaches() {
  mTextureCache.Sweep();
  mPolygonFillCache.Sweep();
  mPolygonOutlineCache.Sweep();
  mLinesCache.Sweep();
  mPolylineCache.Sweep();
  mColorRectListCache.Sweep();
}

std::vector<uint32_t> LGLRenderer::ReadPixels(const RCPtr<LRenderContextInfo> &context) {
  // A null context or one of another renderer type gives an empty result instead of an error.
  auto *gl = dynamic_cast<LGLRenderContextInfo *>(context.GetRaw());
  if (gl == nullptr) return {};
  // During a frame GL is already current, and the context's ReadPixels binds its own framebuffer
  // and then restores the frame's. Outside a frame MakeCurrent also creates missing textures, so a
  // context never drawn into reads as transparent black. A failure here shows no message box.
  if (!mDrawing && !gl->MakeCurrent(*mGLContext, mDoubleBuffered)) return {};
  return gl->ReadPixels();
}

// ---- Origin and clip ----

LGLRenderer::ScissorBox LGLRenderer::ComputeScissor(const RectT<double> &rect,
                                                    int32_t viewportWidth, int32_t viewportHeight) {
  const double vw = viewportWidth;
  const double vh = viewportHeight;
  // Position and size are rounded separately, so a box of width 10.4 is 10 pixels wide wherever it
  // starts.
  const double x = std::round(rect.x);
  const double width = std::round(rect.width);
  const double height = std::round(rect.height);
  // The bottom edge in GL's bottom-up window coordinates.
  const double bottom = std::round(vh - (rect.y + rect.height));
  // Cut to the viewport before anything becomes an integer: an unbounded clip is far outside
  // GL's integer range.
  const double left = std::max(x, 0.0);
  const double right = std::min(x + width, vw);
  const double low = std::max(bottom, 0.0);
  const double high = std::min(bottom + height, vh);
  // The tests are negated so that a NaN, for which every comparison is false, also ends up as the
  // empty box.
  if (!(right - left > 0) || !(high - low > 0)) return {viewportWidth, 0, 1, 1};
  // On a viewport of 100 x 80, the rectangle (10, 5, 20, 30) has its bottom at 80 - 35 = 45 and
  // gives the box (10, 45, 20, 30).
  return {static_cast<int32_t>(left), static_cast<int32_t>(low), static_cast<int32_t>(right - left),
          static_cast<int32_t>(high - low)};
}

void LGLRenderer::ApplyScissor(const RectT<double> &rect) {
  const RectT<int32_t> &viewport = GetCurrentContext().GetViewport();
  // Expects window pixels: callers add the origin first, because the scissor box, unlike vertices,
  // is not moved by the modelview matrix.
  mScissor = ComputeScissor(rect, viewport.width, viewport.height);
  glScissor(mScissor.x, mScissor.y, mScissor.width, mScissor.height);
}

void LGLRenderer::LoadOrigin() {
  const PointT<double> &origin = GetCurrentContext().GetState().origin;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslated(origin.x, origin.y, 0);
}

void LGLRenderer::ApplyState() {
  LoadOrigin();
  const RenderState &state = GetCurrentContext().GetState();
  // The clip is kept relative to the origin: a clip of (0, 0, 50, 50) under the origin (20, 10)
  // becomes (20, 10, 50, 50) in the window.
  ApplyScissor({state.clipRect.x + state.origin.x, state.clipRect.y + state.origin.y,
                state.clipRect.width, state.clipRect.height});
}

void LGLRenderer::SetClipRect(const RectT<double> &clip) {
  LRenderer::SetClipRect(clip);
  // Outside a drawing frame the clip is only stored; ApplyState in RenderStart hands it to GL
  // later.
  if (!mDrawing) return;
  const PointT<double> &origin = GetCurrentContext().GetState().origin;
  ApplyScissor({clip.x + origin.x, clip.y + origin.y, clip.width, clip.height});
}

void LGLRenderer::Translate(const PointT<double> &delta) {
  // The base class updates the stored origin first, as LoadOrigin reads it from there. The scissor
  // box is not touched.
  LRenderer::Translate(delta);
  // The whole origin is loaded (in double precision) rather than added to GL's matrix in
  // single precision, so that many moves back and forth leave no drift.
  if (mDrawing && (delta.x != 0 || delta.y != 0)) LoadOrigin();
}

// ---- Text metrics ----

ZRRESULT LGLRenderer::GetFontMetrics(const ConstRCPtr<LFont> &font, int32_t &height,
                                     int32_t &ascent, int32_t &descent) {
  // On this path the three output values are left as the caller set them.
  if (mFontRenderer.IsNull()) return E_FAIL;
  return mFontRenderer->GetFontMetrics(font, height, ascent, descent);
}

RectT<float> LGLRenderer::MeasureText(const String &text, const ConstRCPtr<LFont> &font) {
  if (mFontRenderer.IsNull()) return {0, 0, 0, 0};
  return mFontRenderer->MeasureText(text, font);
}

// ---- Bitmaps ----

void LGLRenderer::DrawBitmap(const ConstRCPtr<LBitmap> &bitmap, const RectT<int32_t> &destination,
                             ResizeType resizeType) {
  // Wrong arguments are checked before mDrawing, so they raise an error even in a frame that draws
  // nothing.
  if (bitmap.IsNull()) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(E_INVALIDARG, "ZR::LGLRenderer::DrawBitmap", 1104);
  }
  const RectT<int32_t> source = bitmap->GetRect();
  // At its own size a bitmap is drawn one to one, however it was to be fitted.
  if (destination.width == source.width && destination.height == source.height) {
    resizeType = kResizeStretch;
  }
  if (resizeType != kResizeStretch && resizeType != kResizeTile && resizeType != kResizeCenter) {
    ZR_RAISE_AT_LINE(Logic, "Invalid ResizeType passed to DrawBitmap!",
                     "ZR::LGLRenderer::DrawBitmap", 1154);
  }
  // An empty bitmap has nothing to draw (and no step to tile by).
  if (!mDrawing || source.width <= 0 || source.height <= 0 || bitmap->GetImage().IsNull()) return;

  // A reference into the cache: assigning to it below is what stores the new texture for later
  // draws. The key is the bitmap's image, so another bitmap cut from the same image finds this
  // entry too.
  ConstRCPtr<LGLTexture> &entry = mTextureCache.GetEntry(*bitmap, false);
  if (entry.IsNull() || entry->GetName() == -1 || !entry->IsLoaded()) {
    const RCPtr<LGLTexture> texture(new LGLTexture());
    texture->LoadBitmap(bitmap);
    entry = texture;
    ++mStatistics.bitmapLoads;
  }
  const LGLTexture &texture = *entry;
  // Texturing multiplies by the current colour (GL_MODULATE), so anything but opaque white would
  // tint the bitmap.
  glColor4f(1, 1, 1, 1);

  const float sx = static_cast<float>(source.x);
  const float sy = static_cast<float>(source.y);
  const float sw = static_cast<float>(source.width);
  const float sh = static_cast<float>(source.height);
  // The source is given by the bitmap's place within its image, since the texture may hold more
  // than this one bitmap.
  const GLQuad whole{sx, sy, sx + sw, sy + sh};
  const float dx = static_cast<float>(destination.x);
  const float dy = static_cast<float>(destination.y);
  switch (resizeType) {
    case kResizeStretch:
      texture.Draw(whole, {dx, dy, dx + static_cast<float>(destination.width),
                           dy + static_cast<float>(destination.height)});
      break;
    case kResizeTile:
      DrawTile(texture, whole, destination, source.width, source.height);
      break;
    case kResizeCenter: {
      // The division cuts towards zero. A source 31 wide in a destination of 100 at x = 10 starts
      // at 10 + 34 = 44; a source 15 wide in one of 10 starts 2 pixels before it and sticks out 3
      // on the right.
      const int32_t x = destination.x + (destination.width - source.width) / 2;
      const int32_t y = destination.y + (destination.height - source.height) / 2;
      texture.Draw(whole, {static_cast<float>(x), static_cast<float>(y), static_cast<float>(x) + sw,
                           static_cast<float>(y) + sh});
      break;
    }
    default:
      break;
  }
}

void LGLRenderer::DrawTile(const LGLTexture &texture, const GLQuad &source,
                           const RectT<int32_t> &destination, int32_t sourceWidth,
                           int32_t sourceHeight) {
  // Tiles keep their full size; the last column and row are cut by the scissor only. Tiles
  // that cannot meet the visible part (the clip within the viewport) are not drawn at all.
  const RenderState &state = GetCurrentContext().GetState();
  const RectT<int32_t> &viewport = GetCurrentContext().GetViewport();
  // The visible part is worked out in the origin's coordinates, where the viewport's left edge
  // lies at -origin.x and its right edge at its width less origin.x.
  const double visibleLeft = std::max(state.clipRect.x, -state.origin.x);
  const double visibleTop = std::max(state.clipRect.y, -state.origin.y);
  const double visibleRight =
      std::min(state.clipRect.x + state.clipRect.width, viewport.width - state.origin.x);
  const double visibleBottom =
      std::min(state.clipRect.y + state.clipRect.height, viewport.height - state.origin.y);
  const double right =
      std::min(static_cast<double>(destination.x) + destination.width, visibleRight);
  const double bottom =
      std::min(static_cast<double>(destination.y) + destination.height, visibleBottom);
  // Counts the whole tiles that end before the visible part: with start 0, visible edge 70 and
  // step 32 it gives 2, so drawing begins at 64. The step must be positive, which DrawBitmap
  // ensures by turning away empty bitmaps.
  const auto firstStep = [](double start, double visible, int32_t step) {
    return visible > start ? std::floor((visible - start) / step) : 0.0;
  };
  // Skipping whole tiles keeps the pattern anchored at the destination's corner, so it does not
  // shift when the clip changes.
  const double startX =
      destination.x + firstStep(destination.x, visibleLeft, sourceWidth) * sourceWidth;
  const double startY =
      destination.y + firstStep(destination.y, visibleTop, sourceHeight) * sourceHeight;
  // When nothing is visible, the start is not below the limit in at least one direction and no
  // tile is drawn.
  for (double x = startX; x < right; x += sourceWidth) {
    for (double y = startY; y < bottom; y += sourceHeight) {
      texture.Draw(source,
                   {static_cast<float>(x), static_cast<float>(y),
                    static_cast<float>(x + sourceWidth), static_cast<float>(y + sourceHeight)});
    }
  }
}

}  // namespace ZR
