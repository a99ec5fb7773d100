#pragma once
// The one object by which the whole program names a font: a face name, a size and a style.
//
// Fonts are interned in a process-wide list, so equal requests (the face name compared without
// regard to case, the size exactly, the style) give the same object, which keeps the face name
// as it was first asked for. Each font carries a unique id, on which glyph caches are keyed, and
// measures its line height, ascent and descent once, through the application's measurement
// renderer, the first time any of them is asked for.
//
// A request is found through an ordered index of the face names, a logarithm of the families
// times one name comparison, and without comparing names at all when its face name is an
// interned one: the name a font keeps, or what InternFaceName gave. A descriptor interns its face
// name once, when it is set, so that the many controls made from it find their font by the
// name's buffer alone, however many fonts share a long start of their names.
//
// The same module answers whether a face is installed on the machine (through fontconfig).
//
// Fonts, their list and the list of installed faces belong to the user-interface thread; only
// the first creation of the font list is safe from any thread.
#include <cstdint>
#include <vector>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LFont : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using FontList = RCPtrArray<LFont>;

  // Style bits. The application's system font may also carry underline and strike-out.
  static constexpr int32_t kStyleRegular = 0;
  static constexpr int32_t kStyleBold = 1;
  static constexpr int32_t kStyleItalic = 2;
  static constexpr int32_t kStyleUnderline = 4;
  static constexpr int32_t kStyleStrikeout = 8;

  // The registered font equal to the request, else a new one, registered for the rest of the
  // process.
  static RCPtr<LFont> GetFont(const String &faceName, float size, int32_t style);
  // The size as the cairo renderer draws it: to the nearest 1/1024 of a pixel at 96 pixels per
  // inch (3/4096 of a point), Pango's unit. Sizes of one step are drawn by one font of the text
  // libraries, however many fonts of this list ask for it.
  static float RoundSize(float size);
  // The index of the font equal to the request in the font list (searched from the newest), or
  // -1.
  static int32_t FindFont(const String &faceName, float size, int32_t style);
  // The list of every font ever made, in the order they were made.
  static FontList &GetFontList();
  // The same text as faceName, sharing the buffer of its interned spelling (interning it first
  // when it is new), kept for the rest of the process.
  static String InternFaceName(const String &faceName);
  // How many face names the lookups have compared since the process started.
  static uint64_t GetNameComparisons();
  // The family of a face name (names compared without regard to case), the same for every
  // spelling of it, as an identity to count families by; found without comparing names when the
  // name is an interned one. The family is kept for the rest of the process, as interned names
  // are.
  static const void *GetFamilyIdentity(const String &faceName);

  // Whether a face of that name is installed, the name compared without regard to case. Each
  // installed family is listed once, under the full name of its regular face ("Liberation Sans",
  // not "Liberation Sans Bold"); a regular face whose full name is "Montserrat Regular" is
  // listed as "Montserrat". The list is read on the first call and kept.
  static bool IsFontInstalled(const String &faceName);
  // The installed faces as IsFontInstalled lists them, in fontconfig's order of their families.
  static std::vector<String> GetInstalledFaceNames();

  // The font's id; 0 for no font.
  static int32_t GetUniqueID(const ConstRCPtr<LFont> &font) {
    return font.IsNull() ? 0 : font->mUniqueID;
  }

  const String &GetFaceName() const { return mFaceName; }
  float GetSize() const { return mSize; }
  int32_t GetStyle() const { return mStyle; }

  // Pixels, measured on the first call of any of the three through the measurement renderer
  // (the ascent as that renderer reports it: negative, upward from the baseline). Without a
  // measurement renderer they raise "Runtime Error" and the font stays unmeasured.
  int32_t GetHeight() const;
  int32_t GetAscent() const;
  int32_t GetDescent() const;

  // Takes the font out of the font list: 0 when it was there, else E_FAIL. Fonts hold no
  // internal references, so Release never calls it.
  ZRRESULT ReleaseInternalReferences() override;

 private:
  LFont(const String &faceName, float size, int32_t style, int32_t uniqueID)
      : mFaceName(faceName), mSize(size), mStyle(style), mUniqueID(uniqueID) {}

  void MeasureIfNeeded() const;

  String mFaceName;
  float mSize;
  int32_t mStyle;
  // Written once by the first measurement.
  mutable int32_t mHeight = -1;
  mutable int32_t mAscent = 0;
  mutable int32_t mDescent = 0;
  int32_t mUniqueID;
};

// How the installed faces are chosen from the fonts that fontconfig lists; apart from
// LFont::IsFontInstalled so that the rule can be checked without installing fonts.
struct InstalledFontFace {
  LFont::String family;    // the family the face belongs to
  LFont::String fullName;  // empty when the font has none
  int32_t weight = 80;     // fontconfig's scale: 80 regular, 200 bold
  int32_t slant = 0;       // 0 upright
  int32_t width = 100;     // 100 normal
};
// One name per family, in the order the families first appear: the full name of the face
// nearest to upright, regular weight and normal width (the family name when it has no full
// name), with "Montserrat Regular" turned into "Montserrat".
std::vector<LFont::String> ChooseInstalledFaceNames(const std::vector<InstalledFontFace> &faces);

}  // namespace ZR
