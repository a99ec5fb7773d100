#pragma once
// The variant of values that come from text or are shown as text (settings, registry values,
// dumps in the debug output).
//
// It differs from Variant in three ways: its getters read a Text value by parsing it ("12"
// reads as 12, where a Variant reads the text's length); it keeps its owned block in a
// reference-counted buffer of the strings' kind; and it can write itself as text, arrays as an
// indented dump.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/Variant.h"
#include "ZRFramework/Utilities/Storage/Buffer.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class VariantEx : public Variant, public IStringable {
 public:
  VariantEx() = default;
  // Built empty, then CopyFrom, so that the copy's block is one of this value's buffers.
  VariantEx(const VariantEx &other) : Variant(), IStringable() { CopyFrom(other); }
  VariantEx(const Variant &other) { CopyFrom(other); }
  VariantEx &operator=(const VariantEx &other) {
    CopyFrom(other);
    return *this;
  }
  VariantEx &operator=(const Variant &other) {
    CopyFrom(other);
    return *this;
  }
  // The scalar constructors of Variant.
  using Variant::Variant;

  ~VariantEx() override;

  // A Text value is parsed (other types read as for Variant):
  //   GetBool: true exactly for "true" in any letter case;
  //   the 8- to 32-bit signed getters, GetUInt8 and GetUInt16: a decimal integer (leading white
  //   space, an optional sign, digits up to the first other character; none gives 0), saturated
  //   at the signed 32-bit limits and cut to the getter's width;
  //   GetInt64, GetUInt64: the same saturated at the signed 64-bit limits;
  //   GetUInt32: the low 32 bits of GetInt64;
  //   GetFloat, GetDouble: a decimal number with optional point and exponent; 0 when the text does
  //   not begin with one.
  bool GetBool() const override;
  int8_t GetInt8() const override;
  int16_t GetInt16() const override;
  int32_t GetInt32() const override;
  int64_t GetInt64() const override;
  uint8_t GetUInt8() const override;
  uint16_t GetUInt16() const override;
  uint32_t GetUInt32() const override;
  uint64_t GetUInt64() const override;
  float GetFloat() const override;
  double GetDouble() const override;

  using Variant::SetText;
  // A private copy of the narrow text (its characters up to the first zero) as the Text value;
  // returns the type code 15.
  int32_t SetText(const StringT<char, wchar_t> &text);

  // One value as text: "<empty>", "true"/"false", integers as "10 (0x0000000A)" (the hexadecimal
  // digits as wide as the type; 64-bit unsigned values in hexadecimal only), floats with six
  // decimals, the block kinds as the block's address in hexadecimal, a text as itself, an array
  // as its dump (a negative indent counting as 0).
  StringT<wchar_t, char> ValueToString(int32_t indent) const;
  // The dump: a value that is not an Array as ValueToString; an Array as "array(<count>):" and
  // one line per element, "[<index>] " and the element's own dump one level deeper, indented two
  // blanks per level; an array without elements as "<empty array>". Elements deeper than
  // kMaxValueDepth levels below this value are written as "...".
  virtual StringT<wchar_t, char> ToString(int32_t indent) const;
  // ValueToString(-1).
  StringT<wchar_t, char> ToString() const override;

 protected:
  // A new zero-filled buffer of size bytes replaces the held one.
  void *Allocate(uint32_t size) override;
  // Drops the held buffer, whatever block is named.
  void Free(void *block) override;

 private:
  // The text of a Text value up to its first zero, never past its block.
  bool GetTextView(const char *&text, size_t &length) const;
  void AppendValue(std::wstring &out, int32_t indent, int32_t level) const;
  void AppendDump(std::wstring &out, int32_t indent, int32_t level) const;

  // Keeps the owned block alive: the value's block is this buffer's data.
  ConstRCPtr<LIBuffer> mBufferHolder;
};

}  // namespace ZR
