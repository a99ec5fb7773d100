// The OpenGL renderer's shapes, text and copies between contexts.
#include <GL/gl.h>

#include <algorithm>

#include "ZRFramework/Renderer/FontRenderer/GlyphProcessor.h"
#include "ZRFramework/Renderer/OpenGL/GLErrors.h"
#include "ZRFramework/Renderer/OpenGL/GLPolygon.h"
#include "ZRFramework/Renderer/OpenGL/GLRenderer.h"

namespace ZR {

namespace {

// Text positions are moved to within what a double holds exactly.
constexpr double kLargestPosition = 4503599627370496.0;  // 2^52

void SetColor(const ColorRGBA &color) {
  glColor4f(color.red, color.green, color.blue, color.alpha);
}

// GL ignores a width it does not take (0 or less) and keeps the last one: such a pen draws
// one pixel wide.
void SetLineWidth(float width) { glLineWidth(width > 0 ? width : 1.0f); }

// The rectangle with a negative size turned round and its edges on whole pixels.
RectT<double> Normalised(const RectT<int32_t> &rect) {
  RectT<double> result = RectT<double>::FromLong(rect);
  result.ToIntRect();
  return result;
}

}  // namespace

// ---- Kept shapes ----

void LGLRenderer::DrawShape(ShapeKind kind, const PolylineT<float> &shape, const ColorRGBA &color,
                            const PointT<float> &offset, const PointT<float> &scale,
                            bool keepCached) {
  if (!mDrawing) return;
  ShapeCache &cache = kind == ShapeKind::kLines      ? mLinesCache
                      : kind == ShapeKind::kPolyline ? mPolylineCache
                      : kind == ShapeKind::kOutline  ? mPolygonOutlineCache
                                                     : mPolygonFillCache;
  // An outline and a fill of one polygon drop each other's list when the polygon changes.
  ShapeCache *partner = kind == ShapeKind::kOutline ? &mPolygonFillCache
                        : kind == ShapeKind::kFill  ? &mPolygonOutlineCache
                                                    : nullptr;

  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(offset.x, offset.y, 0);
  glScalef(scale.x, scale.y, 1);
  SetColor(color);
  if (kind == ShapeKind::kOutline) {
    SetLineWidth(shape.GetLineWidth());
  } else {
    glDisable(GL_TEXTURE_2D);
  }

  RCPtr<LGLDisplayList> recording;
  if (keepCached) {
    const bool changed = shape.IsChanged();
    shape.SetChanged(false);
    if (changed && partner != nullptr) partner->ReleaseEntry(shape);
    ConstRCPtr<LGLDisplayList> &entry = cache.GetEntry(shape, changed);
    // The changed flag is cleared by whichever renderer draws the shape first: the serial
    // number tells every renderer whether its list still shows the shape as it is now.
    if (!entry.IsNull() && entry->GetSerial() != shape.GetSerialNumber()) entry.Reset();
    if (!entry.IsNull()) {
      entry->Call(0, 1);
      glPopMatrix();
      return;
    }
    const RCPtr<LGLDisplayList> list = LGLDisplayList::Create(1);
    list->SetSerial(shape.GetSerialNumber());
    entry = list;
    if (list->BeginRecord(0) == S_OK) {
      recording = list;
      ++mStatistics.listRecordings;
    }
  } else {
    cache.ReleaseEntry(shape);
    if (partner != nullptr) partner->ReleaseEntry(shape);
  }

  const int32_t count = shape.GetCount();
  switch (kind) {
    case ShapeKind::kLines:
    case ShapeKind::kPolyline:
      SetLineWidth(shape.GetLineWidth());
      if (count > 0) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, shape.GetCoordinates());
        glDrawArrays(kind == ShapeKind::kLines ? GL_LINES : GL_LINE_STRIP, 0, count);
        glDisableClientState(GL_VERTEX_ARRAY);
      }
      break;
    case ShapeKind::kOutline:
      glBegin(GL_LINE_STRIP);
      for (int32_t index = 0; index < count; ++index) {
        const PointT<float> point = shape.GetPoint(index);
        glVertex2f(point.x, point.y);
      }
      glEnd();
      break;
    case ShapeKind::kFill:
      CGLPolygon().Fill(shape);
      break;
  }

  if (!recording.IsNull()) {
    recording->EndRecord();
    recording->Call(0, 1);
  }
  glPopMatrix();
}

void LGLRenderer::DrawLines(const PolylineT<float> &lines, const ColorRGBA &color,
                            const PointT<float> &offset, const PointT<float> &scale,
                            bool keepCached) {
  DrawShape(ShapeKind::kLines, lines, color, offset, scale, keepCached);
}

void LGLRenderer::DrawPolyline(const PolylineT<float> &polyline, const ColorRGBA &color,
                               const PointT<float> &offset, const PointT<float> &scale,
                               bool keepCached) {
  DrawShape(ShapeKind::kPolyline, polyline, color, offset, scale, keepCached);
}

void LGLRenderer::DrawPolygon(const PolylineT<float> &polygon, const ColorRGBA &color,
                              const PointT<float> &offset, const PointT<float> &scale,
                              bool keepCached) {
  DrawShape(ShapeKind::kOutline, polygon, color, offset, scale, keepCached);
}

void LGLRenderer::FillPolygon(const PolylineT<float> &polygon, const ColorRGBA &color,
                              const PointT<float> &offset, const PointT<float> &scale,
                              bool keepCached) {
  DrawShape(ShapeKind::kFill, polygon, color, offset, scale, keepCached);
}

void LGLRenderer::DrawColorRectList(const ColorRectListT<float> &list, const PointT<double> &offset,
                                    bool keepCached) {
  if (!mDrawing) return;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(static_cast<float>(offset.x), static_cast<float>(offset.y), 0);

  RCPtr<LGLDisplayList> recording;
  if (keepCached) {
    const bool changed = list.IsChanged();
    list.SetChanged(false);
    ConstRCPtr<LGLDisplayList> &entry = mColorRectListCache.GetEntry(list, changed);
    if (!entry.IsNull() && entry->GetSerial() != list.GetSerialNumber()) entry.Reset();
    if (!entry.IsNull()) {
      entry->Call(0, 1);
      glPopMatrix();
      return;
    }
    const RCPtr<LGLDisplayList> made = LGLDisplayList::Create(1);
    made->SetSerial(list.GetSerialNumber());
    entry = made;
    if (made->BeginRecord(0) == S_OK) {
      recording = made;
      ++mStatistics.listRecordings;
    }
  } else {
    mColorRectListCache.ReleaseEntry(list);
  }

  // From the last to the first, so that the first lies on top.
  const double scaleX = list.GetScaleX();
  const double scaleY = list.GetScaleY();
  for (int32_t index = list.GetCount() - 1; index >= 0; --index) {
    const RectT<float> rect = list.GetRect(index);
    FillRectangle({RoundToInt32(scaleX * rect.x), RoundToInt32(scaleY * rect.y),
                   RoundToInt32(scaleX * rect.width), RoundToInt32(scaleY * rect.height)},
                  ColorRGBA(list.GetColor(index)), true);
  }

  if (!recording.IsNull()) {
    recording->EndRecord();
    recording->Call(0, 1);
  }
  glPopMatrix();
}

// ---- Rectangles and lines ----

void LGLRenderer::DrawRectangle(const RectT<int32_t> &rect, const ColorRGBA &color,
                                float lineWidth) {
  if (!mDrawing) return;
  SetLineWidth(lineWidth);
  SetColor(color);
  const RectT<double> r = Normalised(rect);
  glBegin(GL_LINE_STRIP);
  glVertex2d(r.x, r.y);
  glVertex2d(r.x + r.width, r.y);
  glVertex2d(r.x + r.width, r.y + r.height);
  glVertex2d(r.x, r.y + r.height);
  glVertex2d(r.x, r.y);
  glEnd();
}

void LGLRenderer::FillRectangle(const RectT<int32_t> &rect, const ColorRGBA &color, bool blend) {
  if (!mDrawing) return;
  if (blend) {
    SetColor(color);
    glDisable(GL_TEXTURE_2D);
    const RectT<double> r = Normalised(rect);
    glBegin(GL_QUADS);
    glVertex2d(r.x, r.y);
    glVertex2d(r.x + r.width, r.y);
    glVertex2d(r.x + r.width, r.y + r.height);
    glVertex2d(r.x, r.y + r.height);
    glEnd();
    return;
  }
  // Without blending the pixels are cleared: the scissor box becomes the rectangle for the
  // clear, then the clip again.
  const RenderState &state = GetCurrentContext().GetState();
  ApplyScissor({rect.x + state.origin.x, rect.y + state.origin.y, static_cast<double>(rect.width),
                static_cast<double>(rect.height)});
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ApplyScissor({state.clipRect.x + state.origin.x, state.clipRect.y + state.origin.y,
                state.clipRect.width, state.clipRect.height});
}

void LGLRenderer::DrawLine(const PointT<float> &from, const PointT<float> &to,
                           const ColorRGBA &color, float lineWidth) {
  if (!mDrawing) return;
  SetLineWidth(lineWidth);
  SetColor(color);
  glBegin(GL_LINES);
  glVertex2f(from.x, from.y);
  glVertex2f(to.x, to.y);
  glEnd();
}

// ---- Text ----

void LGLRenderer::DrawText(const String &text, const ConstRCPtr<LFont> &font,
                           const PointT<int32_t> &position, const ColorRGBA &color) {
  if (mFontRenderer.IsNull() || text.IsEmpty() || text.GetData()[0] == 0 || !mDrawing) return;
  SetColor(color);
  RenderState &state = GetCurrentContext().GetState();
  const PointT<double> origin = state.origin;
  // The baseline lies the font's ascent below the line's top, and the line starts one pixel
  // above the position, as the cairo renderer places it: text sits where it does with type 1.
  const PointT<double> shift{
      std::clamp<double>(position.x, -kLargestPosition, kLargestPosition),
      std::clamp<double>(static_cast<double>(position.y) - 1, -kLargestPosition, kLargestPosition)};
  Translate(shift);
  mFontRenderer->RenderString(text, font, mFontRenderer->GetGlyphProcessor(), 0, 0,
                              LGlyphProcessor::kDrawText);
  Translate({-shift.x, -shift.y});
  // A sum and its difference need not give the old origin back exactly.
  state.origin = origin;
  LoadOrigin();
}

// ---- Copies between contexts ----

ZRRESULT LGLRenderer::DrawRenderContextPart(const ConstRCPtr<LRenderContextInfo> &source,
                                            const PointT<int32_t> &destination,
                                            const RectT<int32_t> &sourceRect) {
  const auto *context = dynamic_cast<const LGLRenderContextInfo *>(source.Get());
  if (context == nullptr || !context->IsOffscreen()) return E_INVALIDARG;
  if (!mDrawing) return S_OK;
  // A size GL refused has nothing to copy.
  if (context->GetTexture() == 0) return E_FAIL;

  GLuint texture = context->GetTexture();
  if (HasCurrentContext() && &GetCurrentContext() == source.Get()) {
    // Copying within one context: the front is drawn into, so the copy samples a snapshot of
    // it in the back texture.
    glBindTexture(GL_TEXTURE_2D, context->GetBackTexture());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, context->GetTextureSize().width,
                        context->GetTextureSize().height);
    texture = context->GetBackTexture();
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glColor4f(1, 1, 1, 1);
  const RectT<int32_t> &viewport = context->GetViewport();
  const float vw = static_cast<float>(viewport.width);
  const float vh = static_cast<float>(viewport.height);
  const float sx = static_cast<float>(sourceRect.x);
  const float sy = static_cast<float>(sourceRect.y);
  const float sw = static_cast<float>(sourceRect.width);
  const float sh = static_cast<float>(sourceRect.height);
  // Texture rows run bottom-up.
  const float s0 = sx / vw;
  const float s1 = (sx + sw) / vw;
  const float t0 = (vh - sy) / vh;
  const float t1 = (vh - sy - sh) / vh;
  const float px = static_cast<float>(destination.x);
  const float py = static_cast<float>(destination.y);
  glBegin(GL_QUADS);
  glTexCoord2f(s0, t0);
  glVertex2f(px, py);
  glTexCoord2f(s0, t1);
  glVertex2f(px, py + sh);
  glTexCoord2f(s1, t1);
  glVertex2f(px + sw, py + sh);
  glTexCoord2f(s1, t0);
  glVertex2f(px + sw, py);
  glEnd();
  // Untextured drawing that follows must not pick up this texture.
  glDisable(GL_TEXTURE_2D);
  return S_OK;
}

ZRRESULT LGLRenderer::DrawRenderContext(const ConstRCPtr<LRenderContextInfo> &context,
                                        const PointT<int32_t> &offset) {
  auto *target = dynamic_cast<LGLRenderContextInfo *>(context.GetRaw());
  if (target == nullptr || !target->IsOffscreen()) return E_INVALIDARG;
  const RCPtr<LRenderContextInfo> held(context.GetRaw());
  RenderStart(held);
  ZRRESULT result = S_OK;
  if (mDrawing && target->GetTexture() != 0) {
    const RectT<int32_t> &viewport = target->GetViewport();
    const RectT<double> area = RectT<double>::FromLong(viewport);
    PushClip(area, area, ConstRCPtr<LStencil>(), false);
    // The front is drawn into the cleared back, which then becomes the front: no texture is
    // sampled while it is drawn into.
    target->AttachBackTexture();
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, target->GetTexture());
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    const float vw = static_cast<float>(viewport.width);
    const float vh = static_cast<float>(viewport.height);
    const float s0 = static_cast<float>(viewport.x) / vw;
    const float s1 = static_cast<float>(viewport.x + viewport.width) / vw;
    const float px = static_cast<float>(offset.x);
    const float py = static_cast<float>(offset.y);
    // The pixels are copied, not blended.
    glBlendFunc(GL_ONE, GL_ZERO);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, 1);
    glVertex2f(px, py);
    glTexCoord2f(s0, 0);
    glVertex2f(px, py + vh);
    glTexCoord2f(s1, 0);
    glVertex2f(px + vw, py + vh);
    glTexCoord2f(s1, 1);
    glVertex2f(px + vw, py);
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    target->SwapTextures();
    PopState();
  } else {
    result = E_FAIL;
  }
  RenderFinish(held);
  return result;
}

}  // namespace ZR
