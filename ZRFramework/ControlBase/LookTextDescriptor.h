#pragma once
// Where a look places its label text in the control, which visual part gives the text its colour
// and which font descriptor applies. Its key is part of the look keys of the stored descriptor.
#include <cstdint>

#include "ZRFramework/ControlBase/FontDescriptor.h"
#include "ZRFramework/ControlBase/VisualPartDescriptor.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// The text box on one axis runs from extent x relative start + absolute start x scale to
// extent x relative end + absolute end x scale; the alignment places the text in it (0 start,
// 0.5 centre, 1 end).
struct TextAxisPlacement {
  float relativeStart = 0.0f;
  int32_t absoluteStart = 0;
  float relativeEnd = 0.0f;
  int32_t absoluteEnd = 0;
  float alignment = 0.0f;

  bool operator==(const TextAxisPlacement &) const = default;
};

struct TextPlacement {
  TextAxisPlacement x;
  TextAxisPlacement y;

  bool operator==(const TextPlacement &) const = default;
  // The ten fields in order (x first), each as its four little-endian bytes.
  static constexpr int32_t kEncodedSize = 40;
  void Encode(uint8_t (&bytes)[kEncodedSize]) const;
  // The encoded record in Base64, as look keys carry it.
  StringT<wchar_t, char> ToBase64() const;
};

class LLookTextDescriptor : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;

  // Keeps a private copy of the font descriptor (a default one when none is given), so that
  // later changes to the caller's object do not reach it.
  LLookTextDescriptor(const TextPlacement &placement,
                      const ConstRCPtr<LVisualPartDescriptor> &textPart,
                      const ConstRCPtr<LFontDescriptor> &font);

  const TextPlacement &GetPlacement() const { return mPlacement; }
  // The part whose colour the text takes; may be null.
  const ConstRCPtr<LVisualPartDescriptor> &GetTextPart() const { return mTextPart; }
  // Never null.
  const ConstRCPtr<LFontDescriptor> &GetFont() const { return mFont; }

  // The ten placement fields, the text parts (equal with their names) and the fonts.
  bool IsEqual(const LLookTextDescriptor *other) const;
  // Placement fields in order, then text part, then font; an absent part or font sorts first.
  // False for a null other.
  bool IsLess(const LLookTextDescriptor *other) const;
  // The placement in Base64, ":" and the text part's name, then ":" and the font's key unless
  // the font is the default one.
  String ToString() const override;

 private:
  TextPlacement mPlacement;
  ConstRCPtr<LVisualPartDescriptor> mTextPart;
  ConstRCPtr<LFontDescriptor> mFont;
};

// The marker of a look-list entry that has explicitly no text: an all-zero placement, no part, a
// default font. Looks and writers compare against it by identity.
const ConstRCPtr<LLookTextDescriptor> &EmptyTextDescriptor();

}  // namespace ZR
