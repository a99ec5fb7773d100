/*
 * Measures text by running it through the glyph processor in measuring mode, then stretches the
 * resulting bounds to the font's ascent and descent.
 */
#include "ZRFramework/Renderer/FontRenderer/FontRenderer.h"

#include <algorithm>

namespace ZR {

RectT<float> LFontRenderer::MeasureText(const String &text, const ConstRCPtr<LFont> &font) {
  if (font.IsNull()) return {0, 0, 0, 0};
  RenderString(text, font, mGlyphProcessor, 0, 0, LGlyphProcessor::kMeasureText);
  const GlyphBounds bounds = GetLastBounds();
  const float ascent = static_cast<float>(font->GetAscent());
  const float descent = static_cast<float>(font->GetDescent());
  const float top = std::min(bounds.top, ascent);
  const float bottom = std::max(bounds.bottom, descent);
  // The right bound is itself covered, hence the + 1: bounds from 2 to 9 are 8 wide.
  return {bounds.left, top, bounds.right + 1 - bounds.left, bottom - top};
}

GlyphBounds LFontRenderer::GetLastBounds() {
  return mGlyphProcessor.IsNull() ? GlyphBounds() : mGlyphProcessor->GetBounds();
}

}  // namespace ZR
