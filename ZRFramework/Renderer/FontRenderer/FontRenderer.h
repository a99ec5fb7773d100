#pragma once
// The font renderer of the OpenGL renderer: it measures text and walks strings glyph by glyph,
// handing each glyph to its glyph processor, which caches, draws and measures them.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Renderer/FontRenderer/GlyphProcessor.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LFontRenderer : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;

  explicit LFontRenderer(const RCPtr<LGlyphProcessor> &processor) : mGlyphProcessor(processor) {}

  // The box of the text relative to its baseline origin (y negative above the baseline): from
  // the processed glyphs' left to their right + 1 across, from the higher of their top and the
  // font's ascent to the lower of their bottom and the font's descent. An empty text is 1 wide;
  // without a font nothing is measured (all 0).
  virtual RectT<float> MeasureText(const String &text, const ConstRCPtr<LFont> &font);
  // The font's line height, ascent (negative) and descent in pixels: 0, or E_FAIL with the
  // outputs untouched when the font cannot be had at its size.
  virtual ZRRESULT GetFontMetrics(const ConstRCPtr<LFont> &font, int32_t &height, int32_t &ascent,
                                  int32_t &descent) = 0;
  // Walks the text through the processor with the flags (LGlyphProcessor's); glyph indices in
  // the records count from firstIndex. A positive limit stops before a glyph whose right edge
  // would pass it. The number of characters gone through.
  virtual int32_t RenderString(const String &text, const ConstRCPtr<LFont> &font,
                               const RCPtr<LGlyphProcessor> &processor, int32_t firstIndex,
                               float limit, uint32_t flags) = 0;
  // The processor's bounds of the last string; all 0 without a processor.
  virtual GlyphBounds GetLastBounds();

  const RCPtr<LGlyphProcessor> &GetGlyphProcessor() const { return mGlyphProcessor; }

 protected:
  RCPtr<LGlyphProcessor> mGlyphProcessor;
};

}  // namespace ZR
