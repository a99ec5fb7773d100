#pragma once
// Between a font renderer, which turns a string into glyphs, and whatever caches, draws or
// measures them: the font renderer walks the string and hands each glyph to a glyph processor.
// For every character it first asks FindGlyph what the processor still needs (nothing for a
// glyph it has cached), supplies that, and passes the glyph to ProcessGlyph; Begin and End
// bracket a string, and GetBounds gives the box of the glyphs processed since Begin.
#include <cstdint>
#include <cstring>
#include <memory>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Renderer/Font.h"

namespace ZR {

// A coverage bitmap of one byte per pixel, rows top-down.
class LAlphaPixelBuffer : public virtual LRefCountedObject {
 public:
  // width x height pixels, rows stride bytes apart. With data, stride x height bytes of it are
  // copied; without, the pixels start at 0 and a stride of 0 becomes the width rounded up to a
  // multiple of 16. A negative size or a stride shorter than a row raises "Invalid Argument".
  LAlphaPixelBuffer(int32_t width, int32_t height, int32_t stride, const uint8_t *data) {
    if (width < 0 || height < 0 || stride < 0 || (stride != 0 && stride < width) ||
        (stride == 0 && data != nullptr && width != 0)) {
      ZR_RAISE(InvalidArgument, "negative size or short rows", "ZR::LAlphaPixelBuffer");
    }
    if (stride == 0) stride = (width + 15) / 16 * 16;
    mWidth = width;
    mHeight = height;
    mStride = stride;
    mSize = static_cast<size_t>(stride) * static_cast<size_t>(height);
    mData = std::make_unique<uint8_t[]>(mSize);  // zeroed
    if (data != nullptr && mSize != 0) std::memcpy(mData.get(), data, mSize);
  }

  int32_t GetWidth() const { return mWidth; }
  int32_t GetHeight() const { return mHeight; }
  int32_t GetRowStride() const { return mStride; }
  const uint8_t *GetData() const { return mData.get(); }
  uint8_t *GetData() { return mData.get(); }
  // The byte of pixel (x, y); null outside the buffer.
  uint8_t *GetPixelAddress(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return nullptr;
    return mData.get() + static_cast<size_t>(y) * static_cast<size_t>(mStride) +
           static_cast<size_t>(x);
  }

 private:
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  int32_t mStride = 0;
  size_t mSize = 0;
  std::unique_ptr<uint8_t[]> mData;
};

// A glyph's box in whole pixels relative to its pen position, y down.
struct GlyphBox {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  bool operator==(const GlyphBox &) const = default;
};

// Left, top, right and bottom in pixels.
struct GlyphBounds {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  bool operator==(const GlyphBounds &) const = default;
};

class LGlyphProcessor : public virtual LRefCountedObject {
 public:
  // Processing flags. Callers also set 1, which no processor examines.
  static constexpr uint32_t kLayout = 1;
  static constexpr uint32_t kMeasure = 2;  // accumulate the bounds
  static constexpr uint32_t kUpload = 4;   // keep the cached glyphs' texture up to date
  static constexpr uint32_t kDraw = 8;     // draw each glyph
  static constexpr uint32_t kDrawText = kLayout | kMeasure | kUpload | kDraw;
  static constexpr uint32_t kMeasureText = kLayout | kMeasure;

  // What FindGlyph asks the font renderer to supply.
  static constexpr uint16_t kNeedIndexAndAdvance = 1;
  static constexpr uint16_t kNeedBox = 2;
  static constexpr uint16_t kNeedBitmap = 4;
  static constexpr uint16_t kNeedAll = kNeedIndexAndAdvance | kNeedBox | kNeedBitmap;

  // One character of a string on its way through the processor. Boxes and advances are full
  // 32-bit numbers: large fonts have glyphs wider than 127 pixels and advances beyond 511.
  struct SGlyphInfo {
    int32_t index = 0;           // position in the text, counted from the first index given
    uint32_t characterCode = 0;  // the code point
    float penX = 0;              // from the text origin to the glyph's origin on the baseline
    float penY = 0;
    GlyphBox box;          // FreeType's xMin, -yMax, xMax, -yMin in pixels
    int32_t advanceX = 0;  // 26.6 fixed point (1/64 pixel)
    int32_t advanceY = 0;
    uint32_t glyphIndex = 0;          // 0 for none
    RCPtr<LAlphaPixelBuffer> bitmap;  // the coverage; null when not rendered
  };

  // A glyph as a processor keeps it, keyed by its character code (0 marks an empty record).
  struct SCachedGlyph {
    int32_t characterCode = 0;
    uint32_t glyphIndex = 0;
    GlyphBox box;
    int32_t advanceX = 0;
    int32_t advanceY = 0;
    int32_t atlasX = 0;  // top-left pixel of the glyph's bitmap in the atlas
    int32_t atlasY = 0;

    static int32_t GetUniqueID(const SCachedGlyph &glyph) { return glyph.characterCode; }
  };

  virtual void Begin(const ConstRCPtr<LFont> &font, uint32_t flags) = 0;
  virtual void End() = 0;
  // 0 when the glyph is known (its box, advance and glyph index are then filled in) or when no
  // string is being processed; else the kNeed bits of what to supply.
  virtual uint16_t FindGlyph(SGlyphInfo &glyph) = 0;
  virtual void ProcessGlyph(SGlyphInfo &glyph) = 0;
  virtual GlyphBounds GetBounds() const = 0;
};

}  // namespace ZR
