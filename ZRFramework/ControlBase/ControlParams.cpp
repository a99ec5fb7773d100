/*
 * Builds the notification parameters and writes them as text. The Create functions take objects
 * from the pool of their own class and hand them out in counted pointers, while key parameters
 * come from plain new. The text of a derived pointer parameter starts with that of its base and
 * adds its own part, so a change to the point text shows in the button and wheel texts too.
 */
#include "ZRFramework/ControlBase/ControlParams.h"

#include "ZRFramework/ControlBase/Control.h"

namespace ZR {

using String = StringT<wchar_t, char>;

RCPtr<LValueParam> LValueParam::Create(double value, double userValue) {
  return RCPtr<LValueParam>(GetPool().New(value, userValue));
}

String LValueParam::ToString() const { return String::Format(L"ValueParam = %lf", mValue); }

// Only the press point is written; the condition bits are left out.
String LConditionsParam::ToString() const {
  return String::Format(L"(%g, %g)", mPoint.x, mPoint.y);
}

String LPointParam::ToString() const { return String::Format(L"point(%d, %d)", mX, mY); }

RCPtr<LPointWithModifiersParam> LPointWithModifiersParam::Create(const PointT<int32_t> &point,
                                                                 uint32_t modifiers,
                                                                 int32_t pointerIndex) {
  return RCPtr<LPointWithModifiersParam>(
      ReusePooledT<LPointWithModifiersParam, 16, true>::GetPool().New(point, modifiers,
                                                                      pointerIndex));
}

String LPointWithModifiersParam::ToString() const {
  return LPointParam::ToString() + String::Format(L"  modifiers: 0x%08x", mModifiers);
}

RCPtr<LMouseButtonParam> LMouseButtonParam::Create(uint32_t button, const PointT<int32_t> &point,
                                                   uint32_t modifiers, bool doubleClick,
                                                   uint32_t heldButtons, int32_t pointerIndex) {
  // The pool is named in full because this class inherits GetPool from two pooled bases, and a
  // bare call would be ambiguous.
  return RCPtr<LMouseButtonParam>(ReusePooledT<LMouseButtonParam, 16, true>::GetPool().New(
      button, point, modifiers, doubleClick, heldButtons, pointerIndex));
}

RCPtr<LMouseWheelParam> LMouseWheelParam::Create(const PointT<int32_t> &point, uint32_t modifiers,
                                                 int32_t direction) {
  return RCPtr<LMouseWheelParam>(
      ReusePooledT<LMouseWheelParam, 4, true>::GetPool().New(point, modifiers, direction));
}

String LMouseWheelParam::ToString() const {
  return LPointWithModifiersParam::ToString() +
         String::Format(L"  direction: %s", mDirection == 0 ? L"down" : L"up");
}

LKeyParam::LKeyParam(const KeyCode &key, bool contained) : mKey(key), mContained(contained) {}

// Defaulted here, where Control.h makes LControl complete, as releasing a counted reference to it
// needs.
LKeyParam::~LKeyParam() = default;

// Null for an empty path; the early return also keeps count - 1 from wrapping to a huge unsigned
// index.
RCPtr<LControl> LKeyParam::GetLastInPath() const {
  const int32_t count = mPath.GetCount();
  if (count == 0) return nullptr;
  return *mPath.GetConstPtrAt(static_cast<uint32_t>(count - 1));
}

// Callers get a const base pointer, and the key is marked as contained.
ConstRCPtr<LRefCountedObject> MakeKeyParam(const KeyCode &key) {
  return ConstRCPtr<LRefCountedObject>(new LKeyParam(key, true));
}

LSiblingKeyParam::LSiblingKeyParam(const KeyCode &key, const RCPtr<LControl> &source)
    : mKey(key), mSource(source) {}

LSiblingKeyParam::~LSiblingKeyParam() = default;

}  // namespace ZR
