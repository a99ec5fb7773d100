#include "ZRFramework/Renderer/Gdi/GDIFontCache.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ZRFramework/Renderer/Gdi/PangoText.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"

namespace ZR {

namespace {

// The metrics of every font are those of its size taken in points at 96 pixels per inch,
// whatever unit the entry is for.
constexpr float kPixelsPerPoint = 96.0f / 72.0f;
// Fonts larger than this are drawn at this size; it keeps Pango's integer units far from
// overflowing whatever size a descriptor asks for.
constexpr double kLargestPixelSize = 10000.0;

int ToPangoSize(double pixels) {
  if (!std::isfinite(pixels) || pixels < 0) pixels = 0;
  return static_cast<int>(std::lround(std::min(pixels, kLargestPixelSize) * PANGO_SCALE));
}

// Orders entries by size, style, unit, then face name character by character.
int CompareKey(const LGDIFontCacheEntry &entry, float size, int32_t style, int32_t unit,
               const StringT<wchar_t, char> &faceName) {
  if (entry.size != size) return entry.size < size ? -1 : 1;
  if (entry.style != style) return entry.style < style ? -1 : 1;
  if (entry.unit != unit) return entry.unit < unit ? -1 : 1;
  if (entry.faceName < faceName) return -1;
  if (faceName < entry.faceName) return 1;
  return 0;
}

}  // namespace

LGDIFontCacheEntry::~LGDIFontCacheEntry() {
  if (attributes != nullptr) pango_attr_list_unref(attributes);
  if (description != nullptr) pango_font_description_free(description);
}

LGDIFontCache::LGDIFontCache(PangoContext *context)
    : mContext(static_cast<PangoContext *>(g_object_ref(context))) {}

LGDIFontCache::~LGDIFontCache() {
  mEntries.clear();
  g_object_unref(mContext);
}

const LGDIFontCache::Entry &LGDIFontCache::GetCachedFont(const LFont &font, int32_t unit,
                                                         float scale) {
  const float size = scale * font.GetSize();
  const int32_t style = font.GetStyle();
  const StringT<wchar_t, char> &faceName = font.GetFaceName();
  const auto position = std::lower_bound(
      mEntries.begin(), mEntries.end(), 0, [&](const std::unique_ptr<Entry> &entry, int) {
        return CompareKey(*entry, size, style, unit, faceName) < 0;
      });
  if (position != mEntries.end() && CompareKey(**position, size, style, unit, faceName) == 0) {
    return **position;
  }
  return **mEntries.insert(position, CreateCachedFont(font, unit, size));
}

std::unique_ptr<LGDIFontCache::Entry> LGDIFontCache::CreateCachedFont(const LFont &font,
                                                                      int32_t unit,
                                                                      float size) const {
  auto entry = std::make_unique<Entry>();
  entry->faceName = font.GetFaceName();
  entry->size = size;
  entry->style = font.GetStyle();
  entry->unit = unit;

  PangoFontDescription *description = pango_font_description_new();
  const std::string family = ToPangoText(font.GetFaceName());
  pango_font_description_set_family(description, family.c_str());
  pango_font_description_set_weight(description, (entry->style & LFont::kStyleBold) != 0
                                                     ? PANGO_WEIGHT_BOLD
                                                     : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description, (entry->style & LFont::kStyleItalic) != 0
                                                    ? PANGO_STYLE_ITALIC
                                                    : PANGO_STYLE_NORMAL);

  // Metrics: the font at its size in points, at 96 pixels per inch. Each magnitude is rounded
  // up unless it lies within a thousandth above a whole pixel; single precision throughout.
  const float pointPixels = size * kPixelsPerPoint;
  pango_font_description_set_absolute_size(description, ToPangoSize(pointPixels));
  PangoFont *loaded = pango_context_load_font(mContext, description);
  if (loaded != nullptr) {
    PangoFontMetrics *metrics = pango_font_get_metrics(loaded, nullptr);
    const float lineSpacing =
        static_cast<float>(pango_font_metrics_get_height(metrics)) / PANGO_SCALE;
    const float ascent = static_cast<float>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    const float descent = static_cast<float>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    entry->height = RoundToInt32(lineSpacing + 0.499f);
    entry->ascent = RoundToInt32(-ascent - 0.499f);
    entry->descent = RoundToInt32(descent + 0.499f);
    pango_font_metrics_unref(metrics);
    g_object_unref(loaded);
  }

  // Drawn: a size in points is taken at 96 pixels per inch, a size in pixels as it is.
  const float drawnPixels = unit == kFontUnitPoint ? pointPixels : size;
  pango_font_description_set_absolute_size(description, ToPangoSize(drawnPixels));
  entry->description = description;

  if ((entry->style & (LFont::kStyleUnderline | LFont::kStyleStrikeout)) != 0) {
    entry->attributes = pango_attr_list_new();
    if ((entry->style & LFont::kStyleUnderline) != 0) {
      pango_attr_list_insert(entry->attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    }
    if ((entry->style & LFont::kStyleStrikeout) != 0) {
      pango_attr_list_insert(entry->attributes, pango_attr_strikethrough_new(TRUE));
    }
  }
  return entry;
}

}  // namespace ZR
