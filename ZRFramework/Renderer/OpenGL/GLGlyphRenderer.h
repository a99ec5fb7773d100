#pragma once
// The glyph processor of the OpenGL renderer. For each font it keeps an atlas: one 8-bit alpha
// texture 512 pixels wide, into which each glyph's coverage is copied once, in rows packed left
// to right with a one-pixel border around every glyph, with a table of the glyphs it holds. A
// glyph is drawn as a textured quad cut from the atlas, in the current colour; while measuring,
// the processor gathers the bounds of a string.
//
// The atlas grows in height by powers of two. When it would outgrow the largest texture, it is
// emptied with its glyph table and filled again from the glyph that did not fit, so that text in
// very large fonts still draws. A glyph wider than a row is copied cut to the row.
//
// Fonts are kept by unique id in a cache of 16; the least recently used one goes first, with its
// atlas. User-interface thread only.
#include <cstdint>
#include <vector>

#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Renderer/FontRenderer/GlyphProcessor.h"
#include "ZRFramework/Renderer/OpenGL/GLTexture.h"
#include "ZRFramework/Renderer/PurgableObjectCache.h"
#include "ZRFramework/Utilities/Storage/HashedList.h"

namespace ZR {

class LGLGlyphRenderer : public LGlyphProcessor {
 public:
  static constexpr int32_t kAtlasWidth = 512;
  static constexpr int32_t kFontCacheCapacity = 16;

  // One font's atlas and glyph table; the texture holds the atlas.
  class LCachedFont : public LGLTexture {
   public:
    static uint32_t GetCodeBits(const int32_t &code) { return GetBits<8, 0, int32_t>(code); }
    using GlyphTable =
        HashedList<SCachedGlyph, int32_t, &SCachedGlyph::GetUniqueID, 8, &LCachedFont::GetCodeBits>;

    // The atlas of the font, made for a first row of the font's size in points; it never grows
    // beyond largestHeight rows.
    LCachedFont(const ConstRCPtr<LFont> &font, int32_t largestHeight);
    ~LCachedFont() override;

    // Makes room for a cell of width x height at the end of the current row, or at the start
    // of a new one when the cell would reach column 512. True when the atlas had to be emptied
    // for it (every glyph it held is gone).
    bool Reserve(int32_t width, int32_t height);
    // Moves the current row's next free column on by the width of a cell just filled.
    void AdvanceRow(int32_t width) { mRowX += width; }
    // Copies a coverage bitmap to (x, y) of the atlas, cut to the atlas, and marks it changed.
    void CopyGlyph(const LAlphaPixelBuffer &bitmap, int32_t x, int32_t y);
    // Uploads the whole atlas when it changed since the last upload; true when it did.
    bool Upload();

    // The glyph of a character code; null when it is not cached.
    const SCachedGlyph *FindGlyph(int32_t code);
    void AddGlyph(const SCachedGlyph &glyph) { mGlyphs.Add(glyph); }

    const ConstRCPtr<LFont> &GetFont() const { return mFont; }
    int32_t GetRowX() const { return mRowX; }
    int32_t GetRowY() const { return mRowY; }
    int32_t GetRowHeight() const { return mRowHeight; }
    int32_t GetAtlasHeight() const { return mAtlasHeight; }
    // The atlas pixel at (x, y); 0 outside.
    uint8_t GetAtlasPixel(int32_t x, int32_t y) const;
    // x, y, width, height of the part changed since the last upload; all 0 when none.
    const GLQuad &GetDirtyRect() const { return mDirty; }
    int32_t GetGlyphCount() const { return mGlyphs.GetCount(); }

   private:
    void MarkDirty(float x, float y, float width, float height);

    ConstRCPtr<LFont> mFont;
    int32_t mLargestHeight;
    int32_t mRowX = 0;            // next free column of the current row
    int32_t mRowY = 0;            // top of the current row
    int32_t mRowHeight = 0;       // tallest cell of the current row so far
    std::vector<uint8_t> mAtlas;  // kAtlasWidth bytes a row
    int32_t mAtlasHeight = 0;     // a power of two once made
    GLQuad mDirty;                // x, y, width, height (kept in left, top, right, bottom)
    GlyphTable mGlyphs;
  };

  static int32_t GetFontKey(const LFont &font) {
    return LFont::GetUniqueID(ConstRCPtr<LFont>(&font));
  }
  static uint32_t GetFontKeyBits(const int32_t &key) { return GetBits<8, 4, int32_t>(key); }
  using FontCache = PurgableObjectCache<LCachedFont, LFont, int32_t, &LGLGlyphRenderer::GetFontKey,
                                        8, &LGLGlyphRenderer::GetFontKeyBits>;

  LGLGlyphRenderer();

  void Begin(const ConstRCPtr<LFont> &font, uint32_t flags) override;
  void End() override;
  uint16_t FindGlyph(SGlyphInfo &glyph) override;
  void ProcessGlyph(SGlyphInfo &glyph) override;
  GlyphBounds GetBounds() const override { return mBounds; }

  // No atlas grows beyond this many rows; the largest texture side unless set lower.
  void SetLargestAtlasHeight(int32_t height) { mLargestAtlasHeight = height; }
  int32_t GetLargestAtlasHeight() const { return mLargestAtlasHeight; }
  const FontCache &GetFontCache() const { return mFontCache; }
  // The cached font of a font; null when it is not cached.
  const LCachedFont *FindCachedFont(const ConstRCPtr<LFont> &font) const;
  // Atlases uploaded so far.
  uint64_t GetUploadCount() const { return mUploads; }

 private:
  void Upload();

  FontCache mFontCache{kFontCacheCapacity};
  RCPtr<LCachedFont> mCurrentFont;  // between Begin and End
  SCachedGlyph mCurrentGlyph;       // what the last FindGlyph found; all 0 when nothing
  GlyphBounds mBounds;
  uint32_t mFlags = 0;
  int32_t mLargestAtlasHeight = LGLTexture::kLargestSide;
  uint64_t mUploads = 0;
};

}  // namespace ZR
