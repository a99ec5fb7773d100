#pragma once
// How a control's font differs from the font it inherits (the application's), and how its label
// text behaves when it does not fit. Its key is part of the look keys of the stored descriptor.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LFontDescriptor : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using LRefCountedObject::CreateCopy;

  // Overflow modes of label text on one axis.
  static constexpr int32_t kOverflowNotSet = -1;
  static constexpr int32_t kOverflowClip = 0;
  static constexpr int32_t kOverflowExpand = 1;
  static constexpr int32_t kOverflowWrap = 2;

  // A descriptor that changes nothing: empty face, style -1, size 0, not relative, no
  // decoration, both overflows not set.
  static RCPtr<LFontDescriptor> Create();
  // A new descriptor with every field of this one.
  void CreateCopy(RCPtr<LFontDescriptor> &out) const;

  // Empty keeps the inherited face. The name is kept interned (LFont::InternFaceName), so that
  // the controls made from the descriptor find its font without comparing names.
  const String &GetFaceName() const { return mFaceName; }
  void SetFaceName(const String &faceName);
  // 0 regular, 1 bold, 2 italic, 3 bold italic; -1 keeps the inherited style.
  int32_t GetStyle() const { return mStyle; }
  void SetStyle(int32_t style) { mStyle = style; }
  // Em size; below 1 keeps the inherited size. A relative size is a factor on the inherited one.
  float GetSize() const { return mSize; }
  void SetSize(float size) { mSize = size; }
  bool IsSizeRelative() const { return mSizeIsRelative; }
  void SetSizeRelative(bool relative) { mSizeIsRelative = relative; }
  // Carried and compared; the font resolution does not read it.
  const String &GetTextDecoration() const { return mTextDecoration; }
  void SetTextDecoration(const String &decoration) { mTextDecoration = decoration; }
  int32_t GetXOverflow() const { return mXOverflow; }
  void SetXOverflow(int32_t overflow) { mXOverflow = overflow; }
  int32_t GetYOverflow() const { return mYOverflow; }
  void SetYOverflow(int32_t overflow) { mYOverflow = overflow; }

  // A new descriptor: the base (a default one when there is none) with what this descriptor
  // sets laid over it: the face when not empty, the style when not -1, the size when not 0 (a
  // relative size multiplies the base's), each overflow when not -1. Returns out.
  RCPtr<LFontDescriptor> &ApplyOverrides(RCPtr<LFontDescriptor> &out,
                                          const ConstRCPtr<LFontDescriptor> &base) const;

  // Every field at its default.
  bool IsDefault() const;
  // Faces exactly, styles, sizes, the relative flags only when the size is not 0, decorations and
  // overflows. False for a null other.
  bool IsEqual(const LFontDescriptor *other) const;
  // In the same field order; false for a null other.
  bool IsLess(const LFontDescriptor *other) const;
  // "%s:%d:%.20g:%d:%s:%d:%d": face, style, size, relative flag, decoration, x and y overflow.
  String ToString() const override;

 private:
  LFontDescriptor() = default;

  String mFaceName;
  int32_t mStyle = -1;
  float mSize = 0.0f;
  bool mSizeIsRelative = false;
  String mTextDecoration;
  int32_t mXOverflow = kOverflowNotSet;
  int32_t mYOverflow = kOverflowNotSet;
};

}  // namespace ZR
