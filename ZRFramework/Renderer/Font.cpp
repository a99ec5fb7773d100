#include "ZRFramework/Renderer/Font.h"

#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Renderer/Renderer.h"
#include "ZRFramework/Renderer/RendererServices.h"

namespace ZR {

namespace {

using String = LFont::String;

// Ids are never reused: the first font gets 1. User-interface thread only.
int32_t gLastUniqueID = 0;
uint64_t gNameComparisons = 0;

// Face names as fonts compare them: ASCII letters folded to lower case.
struct FoldedNameLess {
  bool operator()(const String &a, const String &b) const {
    ++gNameComparisons;
    return a.Compare(b, /*caseSensitive=*/false) < 0;
  }
};

// Face names exactly, for the spellings of one family.
struct ExactNameLess {
  bool operator()(const String &a, const String &b) const {
    ++gNameComparisons;
    return a < b;
  }
};

// The fonts of one family (its face names compared without regard to case) by size and style,
// and every spelling of its name that was interned.
struct CFontFamily {
  std::map<std::pair<float, int32_t>, RCPtr<LFont>> fonts;
  std::set<String, ExactNameLess> spellings;
};

// Every family that a font was made or a face name interned for, in an ordered index, so that a
// new name costs a logarithm of the families times one name comparison; and the buffer of every
// interned spelling, so that a name that is one (a descriptor's, a font's) finds its family
// without comparing names at all. The spellings' buffers are held here, so an address in the
// second table is never reused for another text, and never written in place while shared. Like
// the font list, nothing here is ever pruned. User-interface thread only.
struct CFontFamilies {
  std::map<String, CFontFamily, FoldedNameLess> families;
  std::unordered_map<const wchar_t *, CFontFamily *> bySpelling;

  CFontFamily *Find(const String &faceName) {
    const auto spelled = bySpelling.find(faceName.GetData());
    if (spelled != bySpelling.end()) return spelled->second;
    const auto found = families.find(faceName);
    return found == families.end() ? nullptr : &found->second;
  }

  CFontFamily &FindOrAdd(const String &faceName) {
    const auto spelled = bySpelling.find(faceName.GetData());
    if (spelled != bySpelling.end()) return *spelled->second;
    // One search: the place found serves the insertion too.
    const auto place = families.lower_bound(faceName);
    if (place != families.end() && !families.key_comp()(faceName, place->first)) {
      return place->second;
    }
    return families.emplace_hint(place, faceName, CFontFamily())->second;
  }

  // The interned spelling equal to faceName, which shares its buffer with every other holder.
  String Intern(CFontFamily &family, const String &faceName) {
    if (bySpelling.count(faceName.GetData()) != 0) return faceName;
    const auto [spelling, added] = family.spellings.insert(faceName);
    if (added) bySpelling.emplace(spelling->GetData(), &family);
    return *spelling;
  }
};

CFontFamilies &Families() {
  static CFontFamilies families;
  return families;
}

std::pair<float, int32_t> SizeKey(float size, int32_t style) { return {size, style}; }

}  // namespace

LFont::FontList &LFont::GetFontList() {
  static FontList list;
  return list;
}

LFont::String LFont::InternFaceName(const String &faceName) {
  CFontFamilies &families = Families();
  return families.Intern(families.FindOrAdd(faceName), faceName);
}

uint64_t LFont::GetNameComparisons() { return gNameComparisons; }

const void *LFont::GetFamilyIdentity(const String &faceName) { return &Families().FindOrAdd(faceName); }

float LFont::RoundSize(float size) {
  // Pango's unit of a pixel, at 96 pixels per inch: a point is 4/3 pixels.
  constexpr double kStepsPerPoint = 1024.0 * 4.0 / 3.0;
  if (!std::isfinite(size)) return size;
  return static_cast<float>(std::round(static_cast<double>(size) * kStepsPerPoint) / kStepsPerPoint);
}

int32_t LFont::FindFont(const String &faceName, float size, int32_t style) {
  if (std::isnan(size)) return -1;
  CFontFamily *family = Families().Find(faceName);
  if (family == nullptr) return -1;
  const auto found = family->fonts.find(SizeKey(size, style));
  if (found == family->fonts.end()) return -1;
  const FontList &list = GetFontList();
  for (int32_t index = list.GetCount() - 1; index >= 0; --index) {
    if (list.GetItemOrNull(static_cast<uint32_t>(index)) == found->second) return index;
  }
  return -1;
}

RCPtr<LFont> LFont::GetFont(const String &faceName, float size, int32_t style) {
  CFontFamilies &families = Families();
  CFontFamily &family = families.FindOrAdd(faceName);
  const bool indexed = !std::isnan(size);
  if (indexed) {
    const auto found = family.fonts.find(SizeKey(size, style));
    if (found != family.fonts.end()) return found->second;
  }
  RCPtr<LFont> font(new LFont(families.Intern(family, faceName), size, style, ++gLastUniqueID));
  GetFontList().AddItem(font);
  if (indexed) family.fonts.emplace(SizeKey(size, style), font);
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
  if (std::isnan(mSize)) return E_FAIL;
  CFontFamily *family = Families().Find(mFaceName);
  if (family == nullptr) return E_FAIL;
  const auto found = family->fonts.find(SizeKey(mSize, mStyle));
  if (found == family->fonts.end()) return E_FAIL;
  // What is taken out is the font registered for these values, as a lookup would find it.
  const RCPtr<LFont> registered = found->second;
  family->fonts.erase(found);
  FontList &list = GetFontList();
  for (int32_t index = list.GetCount() - 1; index >= 0; --index) {
    if (list.GetItemOrNull(static_cast<uint32_t>(index)) == registered) {
      RCPtr<LFont> removed;
      list.RemoveItem(static_cast<uint32_t>(index), removed);
      break;
    }
  }
  return S_OK;
}

}  // namespace ZR
