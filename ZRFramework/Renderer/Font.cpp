#include "ZRFramework/Renderer/Font.h"

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Renderer/Renderer.h"
#include "ZRFramework/Renderer/RendererServices.h"

namespace ZR {

namespace {

// Ids are never reused: the first font gets 1. User-interface thread only.
int32_t gLastUniqueID = 0;

}  // namespace

LFont::FontList &LFont::GetFontList() {
  static FontList list;
  return list;
}

int32_t LFont::FindFont(const String &faceName, float size, int32_t style) {
  const FontList &list = GetFontList();
  for (int32_t index = list.GetCount() - 1; index >= 0; --index) {
    const LFont *font = list.GetItemOrNull(static_cast<uint32_t>(index)).Get();
    if (font->mSize == size && font->mStyle == style &&
        font->mFaceName.Compare(faceName, /*caseSensitive=*/false) == 0) {
      return index;
    }
  }
  return -1;
}

RCPtr<LFont> LFont::GetFont(const String &faceName, float size, int32_t style) {
  FontList &list = GetFontList();
  const int32_t index = FindFont(faceName, size, style);
  if (index >= 0) return list.GetItemOrNull(static_cast<uint32_t>(index));
  RCPtr<LFont> font(new LFont(faceName, size, style, ++gLastUniqueID));
  list.AddItem(font);
  return font;
}

void LFont::MeasureIfNeeded() const {
  if (mHeight >= 0) return;
  const RCPtr<LMeasurementRenderer> renderer = GetMeasurementRenderer();
  if (renderer.IsNull()) {
    ZR_RAISE(Runtime, "No measurement renderer to measure the font with", "ZR::LFont::GetHeight");
  }
  int32_t height = -1;
  int32_t ascent = 0;
  int32_t descent = 0;
  renderer->GetFontMetrics(ConstRCPtr<LFont>(this), height, ascent, descent);
  mAscent = ascent;
  mDescent = descent;
  mHeight = height;
}

int32_t LFont::GetHeight() const {
  MeasureIfNeeded();
  return mHeight;
}

int32_t LFont::GetAscent() const {
  MeasureIfNeeded();
  return mAscent;
}

int32_t LFont::GetDescent() const {
  MeasureIfNeeded();
  return mDescent;
}

ZRRESULT LFont::ReleaseInternalReferences() {
  const int32_t index = FindFont(mFaceName, mSize, mStyle);
  if (index < 0) return E_FAIL;
  RCPtr<LFont> removed;
  GetFontList().RemoveItem(static_cast<uint32_t>(index), removed);
  return S_OK;
}

}  // namespace ZR
