/*
 * Turns a label's placement into a byte key and gives text descriptors their equality, order and
 * string key. ToString builds on ToBase64, which encodes the bytes that Encode writes, the x axis
 * before the y axis. Equality and order both work through placement, text part and font, in that
 * sequence, and need to agree on what counts as equal.
 */
#include "ZRFramework/ControlBase/LookTextDescriptor.h"

#include <cstring>

namespace ZR {

namespace {

// Writes the lowest byte first on any platform and moves the caller's pointer on by four:
// 0x01020304 becomes 04 03 02 01.
void PutBytes(uint8_t *&at, uint32_t bits) {
  for (int i = 0; i < 4; ++i) *at++ = static_cast<uint8_t>(bits >> (8 * i));
}

void PutFloat(uint8_t *&at, float value) {
  uint32_t bits = 0;
  // Copies the bit pattern instead of converting the value, so fractions survive: 1.0f is
  // 0x3F800000 and is written as 00 00 80 3F.
  std::memcpy(&bits, &value, sizeof bits);
  PutBytes(at, bits);
}

// Five fields of four bytes make 20 bytes an axis, 40 for both, which kEncodedSize has to cover.
// Changing the field order changes every key.
void PutAxis(uint8_t *&at, const TextAxisPlacement &axis) {
  PutFloat(at, axis.relativeStart);
  PutBytes(at, static_cast<uint32_t>(axis.absoluteStart));
  PutFloat(at, axis.relativeEnd);
  PutBytes(at, static_cast<uint32_t>(axis.absoluteEnd));
  PutFloat(at, axis.alignment);
}

// One step of an order over optional fields: 1 less, 0 not less, -1 equal (go on).
template <class T, class Equal>
int CompareOptional(const T *mine, const T *theirs, Equal equal) {
  if (mine == nullptr || theirs == nullptr) {
    if (mine == theirs) return -1;
    return mine == nullptr ? 1 : 0;
  }
  // The equality test is passed in because text parts are compared with IsEqualPtr and fonts with
  // IsEqual.
  if (equal(mine, theirs)) return -1;
  return mine->IsLess(theirs) ? 1 : 0;
}

}  // namespace

void TextPlacement::Encode(uint8_t (&bytes)[kEncodedSize]) const {
  uint8_t *at = bytes;
  PutAxis(at, x);
  PutAxis(at, y);
}

StringT<wchar_t, char> TextPlacement::ToBase64() const {
  uint8_t bytes[kEncodedSize];
  Encode(bytes);
  using Narrow = StringT<char, wchar_t>;
  return StringT<wchar_t, char>(
      Narrow::EncodeBinary(Narrow::kEncodeBase64, bytes, kEncodedSize).GetData());
}

// The text part is shared with the caller, but the font is copied, so the descriptor does not hold
// the caller's font object. A null font is replaced by a newly created one.
LLookTextDescriptor::LLookTextDescriptor(const TextPlacement &placement,
                                         const ConstRCPtr<LVisualPartDescriptor> &textPart,
                                         const ConstRCPtr<LFontDescriptor> &font)
    : mPlacement(placement), mTextPart(textPart) {
  RCPtr<LFontDescriptor> own;
  if (font.IsNull()) {
    own = LFontDescriptor::Create();
  } else {
    font->CreateCopy(own);
  }
  mFont = own;
}

bool LLookTextDescriptor::IsEqual(const LLookTextDescriptor *other) const {
  if (other == nullptr) return false;
  if (!(mPlacement == other->mPlacement)) return false;
  const LVisualPartDescriptor *part = mTextPart.Get();
  const LVisualPartDescriptor *otherPart = other->mTextPart.Get();
  // Two absent parts are equal; a present part against an absent one is left to IsEqualPtr.
  if (part == nullptr ? otherPart != nullptr : !part->IsEqualPtr(otherPart)) return false;
  const LFontDescriptor *font = mFont.Get();
  const LFontDescriptor *otherFont = other->mFont.Get();
  return font == nullptr ? otherFont == nullptr : font->IsEqual(otherFont);
}

bool LLookTextDescriptor::IsLess(const LLookTextDescriptor *other) const {
  if (other == nullptr) return false;
  const TextAxisPlacement *axes[] = {&mPlacement.x, &mPlacement.y};
  const TextAxisPlacement *otherAxes[] = {&other->mPlacement.x, &other->mPlacement.y};
  // All of x is compared before any of y, so y.relativeStart 0 against 0.5 decides only when the
  // five x fields match.
  for (int i = 0; i < 2; ++i) {
    const TextAxisPlacement &a = *axes[i];
    const TextAxisPlacement &b = *otherAxes[i];
    if (a.relativeStart != b.relativeStart) return a.relativeStart < b.relativeStart;
    if (a.absoluteStart != b.absoluteStart) return a.absoluteStart < b.absoluteStart;
    if (a.relativeEnd != b.relativeEnd) return a.relativeEnd < b.relativeEnd;
    if (a.absoluteEnd != b.absoluteEnd) return a.absoluteEnd < b.absoluteEnd;
    if (a.alignment != b.alignment) return a.alignment < b.alignment;
  }
  int step = CompareOptional(mTextPart.Get(), other->mTextPart.Get(),
                             [](const LVisualPartDescriptor *a, const LVisualPartDescriptor *b) {
                               return a->IsEqualPtr(b);
                             });
  if (step >= 0) return step == 1;
  step = CompareOptional(mFont.Get(), other->mFont.Get(),
                         [](const LFontDescriptor *a, const LFontDescriptor *b) {
                           return a->IsEqual(b);
                         });
  // The font is the last criterion, so -1 (equal) ends as false, as a strict order requires.
  return step == 1;
}

LLookTextDescriptor::String LLookTextDescriptor::ToString() const {
  // This colon is written even without a text part, so a placement P with no part and a
  // non-default font F gives "P::F", and "P:" with a default font.
  String key = mPlacement.ToBase64() + String(L":");
  if (!mTextPart.IsNull()) key += mTextPart->GetName();
  if (!mFont.IsNull() && !mFont->IsDefault()) key += String(L":") + mFont->ToString();
  return key;
}

const ConstRCPtr<LLookTextDescriptor> &EmptyTextDescriptor() {
  // Created on the first call and shared from then on; LLookDescriptor::GetText compares an
  // override with this object to recognise "no text".
  static const ConstRCPtr<LLookTextDescriptor> kEmpty(
      new LLookTextDescriptor(TextPlacement(), nullptr, nullptr));
  return kEmpty;
}

}  // namespace ZR
