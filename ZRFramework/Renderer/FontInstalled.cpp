// Which faces are installed, as fontconfig lists them.
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>

#include "ZRFramework/Renderer/Font.h"

namespace ZR {

namespace {

// Filled on the first question while empty, then kept. User-interface thread only.
std::vector<LFont::String> gInstalledFaces;

LFont::String FromUtf8(const FcChar8 *text) {
  LFont::String result;
  if (text != nullptr) result.AssignUTF8(reinterpret_cast<const char *>(text), -1);
  return result;
}

// The value of a string property in the language given (its first value when no value is
// marked with that language); null when the font has none. langObject names the property that
// lists each value's language ("familylang" for "family").
const FcChar8 *GetNameInLanguage(FcPattern *font, const char *object, const char *langObject,
                                 const char *language, bool last) {
  const FcChar8 *chosen = nullptr;
  const FcChar8 *first = nullptr;
  FcChar8 *value = nullptr;
  for (int index = 0; FcPatternGetString(font, object, index, &value) == FcResultMatch; ++index) {
    if (first == nullptr) first = value;
    FcChar8 *lang = nullptr;
    if (FcPatternGetString(font, langObject, index, &lang) == FcResultMatch &&
        FcStrCmpIgnoreCase(lang, reinterpret_cast<const FcChar8 *>(language)) == 0) {
      chosen = value;
      if (!last) break;
    }
  }
  return chosen != nullptr ? chosen : first;
}

int32_t GetInteger(FcPattern *font, const char *object, int32_t fallback) {
  int value = 0;
  return FcPatternGetInteger(font, object, 0, &value) == FcResultMatch ? value : fallback;
}

// The faces of every installed font that covers English text (as the Windows character set of
// Western fonts would).
std::vector<InstalledFontFace> ListInstalledFontFaces() {
  std::vector<InstalledFontFace> faces;
  FcPattern *pattern = FcPatternCreate();
  FcObjectSet *objects =
      FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FULLNAME, FC_FULLNAMELANG, FC_WEIGHT, FC_SLANT,
                       FC_WIDTH, FC_LANG, static_cast<char *>(nullptr));
  FcFontSet *set =
      (pattern != nullptr && objects != nullptr) ? FcFontList(nullptr, pattern, objects) : nullptr;
  if (set != nullptr) {
    for (int index = 0; index < set->nfont; ++index) {
      FcPattern *font = set->fonts[index];
      FcLangSet *languages = nullptr;
      if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch ||
          FcLangSetHasLang(languages, reinterpret_cast<const FcChar8 *>("en")) ==
              FcLangDifferentLang) {
        continue;
      }
      // fontconfig lists the typographic family before the older, style-linked one; the older
      // one is the family a font menu shows ("DejaVu Sans Light" rather than "DejaVu Sans").
      const FcChar8 *family = GetNameInLanguage(font, FC_FAMILY, FC_FAMILYLANG, "en", true);
      if (family == nullptr) continue;
      InstalledFontFace face;
      face.family = FromUtf8(family);
      face.fullName = FromUtf8(GetNameInLanguage(font, FC_FULLNAME, FC_FULLNAMELANG, "en", false));
      face.weight = GetInteger(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
      face.slant = GetInteger(font, FC_SLANT, FC_SLANT_ROMAN);
      face.width = GetInteger(font, FC_WIDTH, FC_WIDTH_NORMAL);
      faces.push_back(face);
    }
    FcFontSetDestroy(set);
  }
  if (objects != nullptr) FcObjectSetDestroy(objects);
  if (pattern != nullptr) FcPatternDestroy(pattern);
  return faces;
}

}  // namespace

std::vector<LFont::String> ChooseInstalledFaceNames(const std::vector<InstalledFontFace> &faces) {
  // How far a face is from the plain face of its family: upright first, then regular weight,
  // then normal width.
  const auto distance = [](const InstalledFontFace &face) {
    return std::abs(face.slant) * 1000000 + std::abs(face.weight - FC_WEIGHT_REGULAR) * 1000 +
           std::abs(face.width - FC_WIDTH_NORMAL);
  };
  std::vector<const InstalledFontFace *> chosen;  // one per family, in order of appearance
  std::map<LFont::String, size_t> slotOfFamily;
  for (const InstalledFontFace &face : faces) {
    const auto [slot, added] = slotOfFamily.emplace(face.family, chosen.size());
    if (added) {
      chosen.push_back(&face);
    } else if (distance(face) < distance(*chosen[slot->second])) {
      chosen[slot->second] = &face;
    }
  }
  std::vector<LFont::String> names;
  names.reserve(chosen.size());
  for (const InstalledFontFace *face : chosen) {
    LFont::String name = face->fullName.IsEmpty() ? face->family : face->fullName;
    // This family names its regular face with the style; the program asks for the family.
    if (name == LFont::String(L"Montserrat Regular")) name = L"Montserrat";
    names.push_back(name);
  }
  return names;
}

std::vector<LFont::String> LFont::GetInstalledFaceNames() {
  if (gInstalledFaces.empty()) gInstalledFaces = ChooseInstalledFaceNames(ListInstalledFontFaces());
  return gInstalledFaces;
}

bool LFont::IsFontInstalled(const String &faceName) {
  if (gInstalledFaces.empty()) gInstalledFaces = ChooseInstalledFaceNames(ListInstalledFontFaces());
  for (const String &name : gInstalledFaces) {
    if (name.Compare(faceName, /*caseSensitive=*/false) == 0) return true;
  }
  return false;
}

}  // namespace ZR
