#pragma once
// The cairo renderer's font cache: turns an LFont into a Pango font description and the pixel
// metrics (height, ascent, descent) that the whole user interface lays out with.
//
// Entries are kept sorted by size, style, unit and face name (character by character, case
// counting: "Arial" and "arial" are two entries), found by binary search and never removed while
// the cache lives. User-interface thread only.
#include <pango/pango.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// The unit a font's size is given in. The metrics come out the same for both; the unit only
// decides how large the font is drawn.
inline constexpr int32_t kFontUnitPixel = 2;
inline constexpr int32_t kFontUnitPoint = 3;

struct LGDIFontCacheEntry {
  LGDIFontCacheEntry() = default;
  ~LGDIFontCacheEntry();
  LGDIFontCacheEntry(const LGDIFontCacheEntry &) = delete;
  LGDIFontCacheEntry &operator=(const LGDIFontCacheEntry &) = delete;

  StringT<wchar_t, char> faceName;
  float size = 0;                               // the font's size times the requested scale
  int32_t style = 0;                            // the font's style bits
  int32_t unit = 0;                             // kFontUnitPixel or kFontUnitPoint
  PangoFontDescription *description = nullptr;  // at the drawn size in pixels; owned
  PangoAttrList *attributes = nullptr;          // underline and strike-out; null without; owned
  int32_t height = 0;
  int32_t ascent = 0;  // negative: upward from the baseline
  int32_t descent = 0;
};

class LGDIFontCache {
 public:
  using Entry = LGDIFontCacheEntry;

  // Fonts are loaded through the context (its font map and font options); the cache keeps a
  // reference to it.
  explicit LGDIFontCache(PangoContext *context);
  ~LGDIFontCache();
  LGDIFontCache(const LGDIFontCache &) = delete;
  LGDIFontCache &operator=(const LGDIFontCache &) = delete;

  // The entry of the font at size x scale in the unit, made on first use. The reference stays
  // valid while the cache lives. A face that is not installed is drawn and measured in the face
  // that fontconfig puts in its place.
  const Entry &GetCachedFont(const LFont &font, int32_t unit, float scale);
  int32_t GetCount() const { return static_cast<int32_t>(mEntries.size()); }

 private:
  std::unique_ptr<Entry> CreateCachedFont(const LFont &font, int32_t unit, float size) const;

  PangoContext *mContext;                        // referenced
  std::vector<std::unique_ptr<Entry>> mEntries;  // sorted; see above
};

}  // namespace ZR
