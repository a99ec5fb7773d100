#pragma once
// The font renderer over FreeType. It opens the font files that the font-file table names for a
// font (FontFileInfo.h), scales them to the font's size at 96 dots per inch, and walks strings
// glyph by glyph with kerning, loading and rasterising only the glyphs its processor has not
// cached. Glyphs are loaded with FreeType's default hinting, and their hinted advances place
// them.
//
// The FreeType library, its cache manager (at most 8 faces, 16 sizes, 4 MiB) and the font-file
// table are one set for the process: the first font renderer makes it, the last one releases it.
//
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/Renderer/FontRenderer/FontRenderer.h"

namespace ZR {

class LFreetypeFontRenderer : public LFontRenderer {
 public:
  explicit LFreetypeFontRenderer(const RCPtr<LGlyphProcessor> &processor);
  ~LFreetypeFontRenderer() override;
  LFreetypeFontRenderer(const LFreetypeFontRenderer &) = delete;
  LFreetypeFontRenderer &operator=(const LFreetypeFontRenderer &) = delete;

  ZRRESULT GetFontMetrics(const ConstRCPtr<LFont> &font, int32_t &height, int32_t &ascent,
                          int32_t &descent) override;
  int32_t RenderString(const String &text, const ConstRCPtr<LFont> &font,
                       const RCPtr<LGlyphProcessor> &processor, int32_t firstIndex, float limit,
                       uint32_t flags) override;

  // The metrics of a size from FreeType's size metrics (26.6 fixed point) and the size in
  // points: ascent -(ascender >> 6), descent -(descender >> 6), and a height that is at least
  // (height >> 6), the em at 96 dots per inch and descent - ascent.
  static void ComputeFontMetrics(int64_t ascender, int64_t descender, int64_t lineHeight,
                                 float points, int32_t &height, int32_t &ascent, int32_t &descent);

  // Glyphs loaded from a face and rasterised by this renderer so far.
  uint64_t GetRasterisedGlyphCount() const { return mRasterisedGlyphs; }
  // Font renderers alive in the process (the users of the shared FreeType set).
  static int32_t GetInstanceCount();

 private:
  uint64_t mRasterisedGlyphs = 0;
};

}  // namespace ZR
