/*
 * Caches glyph coverage in one atlas per font and draws or measures strings from it. Begin picks
 * the font's atlas, creating it if the cache has none; then FindGlyph and ProcessGlyph run in that
 * order for each glyph, and End lets the font go. The two share mCurrentGlyph: FindGlyph fills or
 * clears it, and ProcessGlyph rasterises into the atlas only when it was cleared. Changed pixels
 * reach the texture through Upload, which runs only when the flags given to Begin include kUpload.
 */
#include "ZRFramework/Renderer/OpenGL/GLGlyphRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace ZR {

namespace {

// Changes smaller than this are none.
constexpr float kNoArea = 1.1920929e-7f;

// Gives 16 for 16, 32 for 17 and 1 for 0 or less. The result is capped at 2^30, the largest power
// of two an int32_t holds.
int32_t PowerOfTwoAtLeast(int64_t size) {
  int64_t side = 1;
  while (side < size) side <<= 1;
  return static_cast<int32_t>(std::min<int64_t>(side, INT32_MAX / 2 + 1));
}

}  // namespace

// ---- LCachedFont ----

LGLGlyphRenderer::LCachedFont::LCachedFont(const ConstRCPtr<LFont> &font, int32_t largestHeight)
    : mFont(font), mLargestHeight(std::max(largestHeight, 1)) {
  // A width of 0 makes the atlas without using up any column. For a size of 12 the atlas starts at
  // 12 rows and, as 12 is not less than 12, is rounded up to 16 at once if mLargestHeight allows
  // it.
  Reserve(0, static_cast<int32_t>(font->GetSize()));
}

LGLGlyphRenderer::LCachedFont::~LCachedFont() {
  mGlyphs.RemoveAll();
  mAtlas.clear();
}

// Grows the changed area to the union of both rectangles. mDirty keeps width and height in right
// and bottom, so they are turned into edges and back: {10, 10, 5, 5} joined with a 4 x 4 area at
// (20, 8) gives {10, 8, 14, 7}.
void LGLGlyphRenderer::LCachedFont::MarkDirty(float x, float y, float width, float height) {
  if (mDirty.right <= kNoArea || mDirty.bottom <= kNoArea) {
    mDirty = {x, y, width, height};
    return;
  }
  const float left = std::min(mDirty.left, x);
  const float top = std::min(mDirty.top, y);
  const float right = std::max(mDirty.left + mDirty.right, x + width);
  const float bottom = std::max(mDirty.top + mDirty.bottom, y + height);
  mDirty = {left, top, right - left, bottom - top};
}

bool LGLGlyphRenderer::LCachedFont::Reserve(int32_t width, int32_t height) {
  mRowHeight = std::max(mRowHeight, height);
  bool opened = false;
  int32_t closedHeight = 0;
  // Reaching the last column counts as full: a cell 12 wide at column 500 adds up to 512 and opens
  // a new row.
  if (mRowX + width >= kAtlasWidth) {
    mRowY += mRowHeight;
    closedHeight = mRowHeight;
    mRowX = 0;
    mRowHeight = height;
    opened = true;
  }
  if (mAtlasHeight == 0) {
    mAtlasHeight = std::max(mRowHeight, 0);
    mAtlas.assign(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(mAtlasHeight), 0);
  }
  const int64_t needed = int64_t{mRowY} + height + (opened ? closedHeight : 0);
  if (needed < mAtlasHeight) return false;

  bool emptied = false;
  int32_t newHeight = PowerOfTwoAtLeast(needed);
  if (newHeight > mLargestHeight) {
    // The atlas would outgrow the largest texture: start it again, keeping its size, with the
    // cell at the top left. The glyphs it held are rasterised again when they come back.
    mGlyphs.RemoveAll();
    std::fill(mAtlas.begin(), mAtlas.end(), 0);
    mRowX = 0;
    mRowY = 0;
    mRowHeight = height;
    emptied = true;
    newHeight = std::max(mAtlasHeight, std::min(PowerOfTwoAtLeast(height), mLargestHeight));
  }
  if (newHeight != mAtlasHeight) {
    // The row width is fixed, so adding rows at the end leaves every stored glyph at its old
    // position.
    mAtlas.resize(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(newHeight), 0);
    mAtlasHeight = newHeight;
  }
  // The whole atlas is marked, since a new height or a cleared atlas makes all of the texture out
  // of date.
  mDirty = {0, 0, static_cast<float>(kAtlasWidth), static_cast<float>(mAtlasHeight)};
  return emptied;
}

void LGLGlyphRenderer::LCachedFont::CopyGlyph(const LAlphaPixelBuffer &bitmap, int32_t x,
                                              int32_t y) {
  const int32_t width = bitmap.GetWidth();
  const int32_t height = bitmap.GetHeight();
  if (height <= 0) return;
  // Cut to the atlas: a glyph wider than a row keeps what fits.
  const int32_t copyWidth = std::clamp(kAtlasWidth - x, 0, width);
  for (int32_t row = 0; row < height && y + row < mAtlasHeight; ++row) {
    if (y + row < 0 || copyWidth == 0) continue;
    // Source rows are the bitmap's stride apart and target rows kAtlasWidth apart, so each row is
    // copied on its own.
    const uint8_t *source = bitmap.GetData() + static_cast<size_t>(row) * bitmap.GetRowStride();
    uint8_t *target =
        mAtlas.data() + static_cast<size_t>(y + row) * kAtlasWidth + static_cast<size_t>(x);
    std::memcpy(target, source, static_cast<size_t>(copyWidth));
  }
  // The mark takes in the one-pixel border around the glyph as well.
  MarkDirty(static_cast<float>(x - 1), static_cast<float>(y - 1), static_cast<float>(width + 2),
            static_cast<float>(height + 2));
}

bool LGLGlyphRenderer::LCachedFont::Upload() {
  if (mDirty.right <= kNoArea || mDirty.bottom <= kNoArea) return false;
  SGLImage image;
  // The image only borrows the pixels. A later Reserve may move mAtlas, so the pointer must not be
  // kept beyond this call.
  image.SetBorrowed(mAtlas.data(), kAtlasWidth, 1, kAtlasWidth, mAtlasHeight, GL_ALPHA,
                    GL_UNSIGNED_BYTE);
  LoadImage(image, GL_ALPHA, kNearest, 1.0f);
  image.Release();
  // Emptying the area is what makes the next Upload return false until something changes again.
  mDirty = GLQuad();
  return true;
}

const LGlyphProcessor::SCachedGlyph *LGLGlyphRenderer::LCachedFont::FindGlyph(int32_t code) {
  return mGlyphs.Find(code, nullptr);
}

uint8_t LGLGlyphRenderer::LCachedFont::GetAtlasPixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= kAtlasWidth || y >= mAtlasHeight) return 0;
  return mAtlas[static_cast<size_t>(y) * kAtlasWidth + static_cast<size_t>(x)];
}

// ---- LGLGlyphRenderer ----

LGLGlyphRenderer::LGLGlyphRenderer() = default;

const LGLGlyphRenderer::LCachedFont *LGLGlyphRenderer::FindCachedFont(
    const ConstRCPtr<LFont> &font) const {
  // Walks the slots instead of asking for an entry, so looking up an unknown font creates nothing.
  for (int32_t index = 0; index < mFontCache.GetCapacity(); ++index) {
    const auto &slot = mFontCache.GetSlot(index);
    if (!slot.mObject.IsNull() && slot.mObject->GetFont() == font) return slot.mObject.Get();
  }
  return nullptr;
}

void LGLGlyphRenderer::Upload() {
  if (mCurrentFont.IsNull()) return;
  if (mCurrentFont->Upload()) ++mUploads;
}

void LGLGlyphRenderer::Begin(const ConstRCPtr<LFont> &font, uint32_t flags) {
  mFlags = flags;
  mBounds = GlyphBounds();
  mCurrentGlyph = SCachedGlyph();
  // Without a current font, FindGlyph asks for nothing and ProcessGlyph returns at once, so the
  // whole string is skipped.
  if (font.IsNull()) {
    mCurrentFont.Reset();
    return;
  }
  ConstRCPtr<LCachedFont> &entry = mFontCache.GetEntry(*font, false);
  if (entry.IsNull()) entry = new LCachedFont(font, mLargestAtlasHeight);
  mCurrentFont = RCPtr<LCachedFont>(entry.GetRaw());
  // Catches up on changes left behind by earlier runs that did not ask for uploads.
  if ((flags & kUpload) != 0) Upload();
}

void LGLGlyphRenderer::End() { mCurrentFont.Reset(); }

uint16_t LGLGlyphRenderer::FindGlyph(SGlyphInfo &glyph) {
  if (mCurrentFont.IsNull()) return 0;
  const SCachedGlyph *cached = mCurrentFont->FindGlyph(static_cast<int32_t>(glyph.characterCode));
  mCurrentGlyph = cached != nullptr ? *cached : SCachedGlyph();
  // A character code of 0 marks a miss. The caller is then asked for everything; on a hit the
  // metrics are filled in from the cache and nothing more is needed.
  if (mCurrentGlyph.characterCode == 0) return kNeedAll;
  glyph.box = mCurrentGlyph.box;
  glyph.advanceX = mCurrentGlyph.advanceX;
  glyph.advanceY = mCurrentGlyph.advanceY;
  glyph.glyphIndex = mCurrentGlyph.glyphIndex;
  return 0;
}

void LGLGlyphRenderer::ProcessGlyph(SGlyphInfo &glyph) {
  if (mCurrentFont.IsNull()) return;
  LCachedFont &font = *mCurrentFont;
  if (mCurrentGlyph.characterCode == 0) {
    mCurrentGlyph.characterCode = static_cast<int32_t>(glyph.characterCode);
    mCurrentGlyph.glyphIndex = glyph.glyphIndex;
    mCurrentGlyph.box = glyph.box;
    mCurrentGlyph.advanceX = glyph.advanceX;
    mCurrentGlyph.advanceY = glyph.advanceY;
    const int32_t width = glyph.bitmap.IsNull() ? 0 : glyph.bitmap->GetWidth();
    const int32_t height = glyph.bitmap.IsNull() ? 0 : glyph.bitmap->GetHeight();
    // The 2 extra pixels each way are the border. A bitmap 10 wide in a cell at column 0 fills
    // columns 1 to 10, and the next cell starts at 12. Reserve may open a new row or empty the
    // atlas, so the position is read only afterwards.
    font.Reserve(width + 2, height + 2);
    mCurrentGlyph.atlasX = font.GetRowX() + 1;
    mCurrentGlyph.atlasY = font.GetRowY() + 1;
    if (!glyph.bitmap.IsNull()) {
      font.CopyGlyph(*glyph.bitmap, mCurrentGlyph.atlasX, mCurrentGlyph.atlasY);
    }
    font.AdvanceRow(width + 2);
    // The upload comes before the quad is drawn below, so that the texture already holds the new
    // glyph.
    if ((mFlags & kUpload) != 0) Upload();
    // Added after Reserve, which may clear the glyph table; added earlier, the entry could be
    // lost.
    font.AddGlyph(mCurrentGlyph);
  }
  if ((mFlags & (kMeasure | kDraw)) == 0) return;

  const GlyphBox &box = mCurrentGlyph.box;
  const float px = glyph.penX;
  const float py = glyph.penY;
  if ((mFlags & kDraw) != 0) {
    // The baseline lies the ascent (negative) below the text's origin. A glyph cut to its row
    // shows only what was copied.
    const float ascent = static_cast<float>(font.GetFont()->GetAscent());
    // A box 600 wide at atlas column 1 shows 511 columns. Source and destination use the same
    // width, so the glyph is cut and not squeezed.
    const int32_t visible = std::min(box.right - box.left, kAtlasWidth - mCurrentGlyph.atlasX);
    const GLQuad source{static_cast<float>(mCurrentGlyph.atlasX),
                        static_cast<float>(mCurrentGlyph.atlasY),
                        static_cast<float>(mCurrentGlyph.atlasX + visible),
                        static_cast<float>(mCurrentGlyph.atlasY + box.bottom - box.top)};
    // With an ascent of -12, a box top of -9 and a pen at 100, the quad starts at 103.
    const GLQuad destination{
        px + static_cast<float>(box.left), static_cast<float>(box.top) - ascent + py,
        px + static_cast<float>(box.left + visible), static_cast<float>(box.bottom) - ascent + py};
    font.Draw(source, destination);
  }
  if ((mFlags & kMeasure) != 0) {
    mBounds.left = std::min(mBounds.left, px);
    mBounds.top = std::min(mBounds.top, py + static_cast<float>(box.top));
    // The advance is in 64ths of a pixel and the fraction is dropped: 650 counts as 10. The right
    // edge follows the advance, not the box, so blanks add width too. Unlike the drawn quad, these
    // bounds leave out the ascent and so are relative to the baseline.
    mBounds.right = std::max(mBounds.right, px + static_cast<float>(mCurrentGlyph.advanceX >> 6));
    mBounds.bottom = std::max(mBounds.bottom, py + static_cast<float>(box.bottom));
  }
}

}  // namespace ZR
