#include "ZRFramework/Renderer/FontRenderer/FreetypeFontRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_GLYPH_H

#include <algorithm>
#include <string>

#include "ZRFramework/Renderer/FontRenderer/FontFaceFile.h"
#include "ZRFramework/Renderer/FontRenderer/FontFileInfo.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

constexpr FT_UInt kMaxFaces = 8;
constexpr FT_UInt kMaxSizes = 16;
constexpr FT_ULong kMaxBytes = 4194304;
constexpr FT_UInt kResolution = 96;
// Below this size glyphs are rasterised without antialiasing.
constexpr float kSmallestSmoothSize = 8.0f;

// The process's FreeType set, shared by every font renderer: made with the first, released
// with the last. User-interface thread only.
struct FreeTypeState {
  FT_Library library = nullptr;
  FTC_Manager manager = nullptr;
  FTC_CMapCache charmaps = nullptr;
  FTC_ImageCache images = nullptr;
  int32_t users = 0;
};
FreeTypeState gFreeType;

// File ids start at 0, face ids of the cache at 1: the cache treats a null face id as none.
FTC_FaceID FaceIDOf(int32_t fileID) {
  return reinterpret_cast<FTC_FaceID>(static_cast<uintptr_t>(fileID) + 1);
}

// The cache manager's face requester: the first face of the id's file.
FT_Error RequestFace(FTC_FaceID faceID, FT_Library library, FT_Pointer /*requestData*/,
                     FT_Face *face) {
  const int32_t fileID = static_cast<int32_t>(reinterpret_cast<uintptr_t>(faceID) - 1);
  const std::string path = ToUtf8(LFontFileInfo::GetFilePath(fileID));
  if (path.empty()) return FT_Err_Cannot_Open_Resource;
  return OpenFontFaceFile(library, path, 0, face);
}

// The size of a font at 96 dots per inch; null when FreeType is not up or the font's file
// cannot be opened at that size. The file id lookup raises for a font that reaches no family.
FT_Size LookupSize(const LFont &font) {
  if (gFreeType.manager == nullptr) return nullptr;
  FTC_ScalerRec scaler{};
  scaler.face_id = FaceIDOf(LFontFileInfo::GetFileID(ConstRCPtr<LFont>(&font)));
  scaler.width = 0;
  scaler.height = static_cast<FT_UInt>(font.GetSize() * 64.0f);
  scaler.pixel = 0;
  scaler.x_res = kResolution;
  scaler.y_res = kResolution;
  FT_Size size = nullptr;
  if (FTC_Manager_LookupSize(gFreeType.manager, &scaler, &size) != 0) return nullptr;
  return size;
}

// The rendered bitmap of a glyph slot as one byte per pixel, rows top-down.
RCPtr<LAlphaPixelBuffer> CopyBitmap(const FT_Bitmap &bitmap) {
  const int32_t width = static_cast<int32_t>(bitmap.width);
  const int32_t rows = static_cast<int32_t>(bitmap.rows);
  const int32_t pitch = bitmap.pitch;
  const int32_t rowBytes = pitch < 0 ? -pitch : pitch;
  const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  RCPtr<LAlphaPixelBuffer> buffer(new LAlphaPixelBuffer(
      width, rows, mono ? std::max(width, 1) : std::max(rowBytes, 1), nullptr));
  if (bitmap.buffer == nullptr) return buffer;
  for (int32_t row = 0; row < rows; ++row) {
    // A negative pitch means the rows are stored bottom-up.
    const uint8_t *source =
        bitmap.buffer + static_cast<ptrdiff_t>(pitch >= 0 ? row : rows - 1 - row) * rowBytes;
    uint8_t *target = buffer->GetData() + static_cast<size_t>(row) * buffer->GetRowStride();
    if (mono) {
      for (int32_t x = 0; x < width; ++x) {
        target[x] = (source[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
      }
    } else {
      std::copy(source, source + rowBytes, target);
    }
  }
  return buffer;
}

}  // namespace

LFreetypeFontRenderer::LFreetypeFontRenderer(const RCPtr<LGlyphProcessor> &processor)
    : LFontRenderer(processor) {
  if (gFreeType.users++ > 0) return;
  LFontFileInfo::BuildFontFileTable();
  // A failing step ends the chain; the operations then fail for want of a manager.
  if (FT_Init_FreeType(&gFreeType.library) != 0) {
    gFreeType.library = nullptr;
    return;
  }
  if (FTC_Manager_New(gFreeType.library, kMaxFaces, kMaxSizes, kMaxBytes, &RequestFace, nullptr,
                      &gFreeType.manager) != 0) {
    gFreeType.manager = nullptr;
    return;
  }
  if (FTC_CMapCache_New(gFreeType.manager, &gFreeType.charmaps) == 0) {
    FTC_ImageCache_New(gFreeType.manager, &gFreeType.images);
  }
}

LFreetypeFontRenderer::~LFreetypeFontRenderer() {
  if (--gFreeType.users > 0) return;
  // The manager owns the caches and the faces.
  if (gFreeType.manager != nullptr) FTC_Manager_Done(gFreeType.manager);
  if (gFreeType.library != nullptr) FT_Done_FreeType(gFreeType.library);
  gFreeType = FreeTypeState();
  LFontFileInfo::ClearFontFileTable();
}

int32_t LFreetypeFontRenderer::GetInstanceCount() { return gFreeType.users; }

void LFreetypeFontRenderer::ComputeFontMetrics(int64_t ascender, int64_t descender,
                                               int64_t lineHeight, float points, int32_t &height,
                                               int32_t &ascent, int32_t &descent) {
  // Arithmetic shifts: both edges are floored before their sign changes.
  ascent = static_cast<int32_t>(-(ascender >> 6));
  descent = static_cast<int32_t>(-(descender >> 6));
  const auto em = static_cast<int32_t>(96.0f * points / 72.0f);
  height = std::max(static_cast<int32_t>(lineHeight >> 6), em);
  height = std::max(height, descent - ascent);
}

ZRRESULT LFreetypeFontRenderer::GetFontMetrics(const ConstRCPtr<LFont> &font, int32_t &height,
                                               int32_t &ascent, int32_t &descent) {
  if (font.IsNull()) return E_FAIL;
  const FT_Size size = LookupSize(*font);
  if (size == nullptr) return E_FAIL;
  ComputeFontMetrics(size->metrics.ascender, size->metrics.descender, size->metrics.height,
                     font->GetSize(), height, ascent, descent);
  return S_OK;
}

int32_t LFreetypeFontRenderer::RenderString(const String &text, const ConstRCPtr<LFont> &font,
                                            const RCPtr<LGlyphProcessor> &processor,
                                            int32_t firstIndex, float limit, uint32_t flags) {
  if (font.IsNull() || processor.IsNull()) return 0;
  const FT_Size size = LookupSize(*font);
  if (size == nullptr) return 0;
  const FT_Face face = size->face;
  const bool hasKerning = FT_HAS_KERNING(face);
  const bool smooth = font->GetSize() >= kSmallestSmoothSize;

  LGlyphProcessor::SGlyphInfo glyph;
  glyph.index = firstIndex;
  FT_UInt previous = 0;
  processor->Begin(font, flags);
  const int32_t count = text.GetLength();
  const wchar_t *characters = text.GetData();
  for (int32_t i = 0; i < count; ++i) {
    glyph.characterCode = static_cast<uint32_t>(characters[i]);
    glyph.box = GlyphBox();
    glyph.advanceX = 0;
    glyph.advanceY = 0;
    glyph.glyphIndex = 0;
    glyph.bitmap.Reset();

    const uint16_t mask = processor->FindGlyph(glyph);
    const FT_UInt index =
        mask != 0 ? FT_Get_Char_Index(face, glyph.characterCode) : glyph.glyphIndex;
    // A character the face lacks takes no room at all.
    if (index == 0) continue;

    FT_Glyph loaded = nullptr;
    if (mask != 0) {
      if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
          FT_Get_Glyph(face->glyph, &loaded) != 0) {
        glyph.index = i + 1;
        continue;
      }
      glyph.glyphIndex = index;
      glyph.advanceX = static_cast<int32_t>(face->glyph->advance.x);
      glyph.advanceY = static_cast<int32_t>(face->glyph->advance.y);
      if ((mask & (LGlyphProcessor::kNeedBox | LGlyphProcessor::kNeedBitmap)) != 0) {
        FT_BBox box;
        FT_Glyph_Get_CBox(loaded, FT_GLYPH_BBOX_PIXELS, &box);
        glyph.box = {static_cast<int32_t>(box.xMin), static_cast<int32_t>(-box.yMax),
                     static_cast<int32_t>(box.xMax), static_cast<int32_t>(-box.yMin)};
      }
      if ((mask & LGlyphProcessor::kNeedBitmap) != 0) {
        const FT_Render_Mode first = smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
        const FT_Render_Mode second = smooth ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
        if (FT_Render_Glyph(face->glyph, first) != 0 && FT_Render_Glyph(face->glyph, second) != 0) {
          FT_Done_Glyph(loaded);
          glyph.index = i + 1;
          continue;
        }
        glyph.bitmap = CopyBitmap(face->glyph->bitmap);
        ++mRasterisedGlyphs;
      }
    }

    if (hasKerning) {
      if (previous != 0) {
        FT_Vector kerning{};
        FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning);
        glyph.penX += static_cast<float>(kerning.x) / 64.0f;
      } else if (glyph.box.left < 0) {
        // The first glyph does not start left of the origin.
        glyph.penX -= static_cast<float>(glyph.box.left);
      }
    }

    if (limit > 0 && glyph.penX + static_cast<float>(glyph.box.right) > limit) {
      if (loaded != nullptr) FT_Done_Glyph(loaded);
      processor->End();
      return i;
    }

    processor->ProcessGlyph(glyph);
    if (loaded != nullptr) FT_Done_Glyph(loaded);
    glyph.penX += static_cast<float>(glyph.advanceX) / 64.0f;
    glyph.penY += static_cast<float>(glyph.advanceY) / 64.0f;
    glyph.bitmap.Reset();
    previous = index;
    glyph.index = i + 1;
  }
  processor->End();
  return count;
}

}  // namespace ZR
