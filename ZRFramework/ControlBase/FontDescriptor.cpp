/*
 * Builds, copies, layers and compares font descriptors, whose fields each have a value meaning
 * "not set". Layering starts from a copy of the base and replaces just the fields that are set,
 * leaving both inputs unchanged. Equality, ordering and the text key list the fields separately,
 * so a new field has to be added to each of them and to the copy.
 */
#include "ZRFramework/ControlBase/FontDescriptor.h"

#include "ZRFramework/Renderer/Font.h"

namespace ZR {

RCPtr<LFontDescriptor> LFontDescriptor::Create() { return RCPtr<LFontDescriptor>(new LFontDescriptor()); }

void LFontDescriptor::SetFaceName(const String &faceName) {
  mFaceName = LFont::InternFaceName(faceName);
}

void LFontDescriptor::CreateCopy(RCPtr<LFontDescriptor> &out) const {
  RCPtr<LFontDescriptor> copy(new LFontDescriptor());
  copy->mFaceName = mFaceName;
  copy->mStyle = mStyle;
  copy->mSize = mSize;
  copy->mSizeIsRelative = mSizeIsRelative;
  copy->mTextDecoration = mTextDecoration;
  copy->mXOverflow = mXOverflow;
  copy->mYOverflow = mYOverflow;
  out = copy;
}

RCPtr<LFontDescriptor> &LFontDescriptor::ApplyOverrides(RCPtr<LFontDescriptor> &out,
                                                         const ConstRCPtr<LFontDescriptor> &base) const {
  // Built apart from out, which is assigned last, so out may be the handle that holds the base.
  RCPtr<LFontDescriptor> result;
  if (base.IsNull()) {
    result = Create();
  } else {
    base->CreateCopy(result);
  }
  // The decoration is not laid over: the result keeps the base's.
  if (!mFaceName.IsEmpty()) result->mFaceName = mFaceName;
  if (mStyle != -1) result->mStyle = mStyle;
  // A relative 1.5 over a base size of 12 gives 18; without a base it multiplies 0, and the size
  // stays unset.
  if (mSize != 0.0f) result->mSize = mSizeIsRelative ? mSize * result->mSize : mSize;
  if (mXOverflow != kOverflowNotSet) result->mXOverflow = mXOverflow;
  if (mYOverflow != kOverflowNotSet) result->mYOverflow = mYOverflow;
  out = result;
  return out;
}

bool LFontDescriptor::IsDefault() const {
  static const RCPtr<LFontDescriptor> kDefault = Create();
  // Compared by value, so a relative flag set while the size is 0 still counts as default.
  return IsEqual(kDefault.Get());
}

bool LFontDescriptor::IsEqual(const LFontDescriptor *other) const {
  if (other == nullptr) return false;
  return mFaceName == other->mFaceName && mStyle == other->mStyle && mSize == other->mSize &&
         (mSize == 0.0f || mSizeIsRelative == other->mSizeIsRelative) &&
         mTextDecoration == other->mTextDecoration && mXOverflow == other->mXOverflow &&
         mYOverflow == other->mYOverflow;
}

bool LFontDescriptor::IsLess(const LFontDescriptor *other) const {
  if (other == nullptr) return false;
  if (!(mFaceName == other->mFaceName)) return mFaceName < other->mFaceName;
  if (mStyle != other->mStyle) return mStyle < other->mStyle;
  if (mSize != other->mSize) return mSize < other->mSize;
  // Absolute sorts before relative. The flag is skipped at size 0, as in IsEqual, so that equal
  // descriptors never order before one another.
  if (mSize != 0.0f && mSizeIsRelative != other->mSizeIsRelative) return !mSizeIsRelative;
  if (!(mTextDecoration == other->mTextDecoration)) return mTextDecoration < other->mTextDecoration;
  if (mXOverflow != other->mXOverflow) return mXOverflow < other->mXOverflow;
  return mYOverflow < other->mYOverflow;
}

LFontDescriptor::String LFontDescriptor::ToString() const {
  // Twenty significant digits keep any two different float sizes apart in the key.
  return String::Format(L"%s:%d:%.20g:%d:%s:%d:%d", mFaceName.GetData(), mStyle,
                        static_cast<double>(mSize), mSizeIsRelative ? 1 : 0,
                        mTextDecoration.GetData(), mXOverflow, mYOverflow);
}

}  // namespace ZR
