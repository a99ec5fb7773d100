#pragma once
// The parameters of the notifications that controls send: values, conditions, pointer events,
// keys, and the list of files dragged in from other programs. Pointer and value parameters come
// from per-class pools, so that pointer moves and value changes allocate nothing once warm.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/System/KeyCode.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Storage/ReuseAllocator.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LControl;

// Modifier bits of pointer events.
inline constexpr uint32_t kPointerCtrl = 0x1;
inline constexpr uint32_t kPointerShift = 0x8;
inline constexpr uint32_t kPointerAlt = 0x40;

// Buttons, alone or as a set of held buttons.
inline constexpr uint32_t kButtonLeft = 1;
inline constexpr uint32_t kButtonMiddle = 2;
inline constexpr uint32_t kButtonRight = 4;

// The parameter of "NID_VALUE_CHANGE": the normalised value and the same value in user units.
class LValueParam : public virtual LRefCountedObject, public ReusePooledT<LValueParam, 16, true> {
 public:
  static RCPtr<LValueParam> Create(double value, double userValue);

  double GetValue() const { return mValue; }
  double GetUserValue() const { return mUserValue; }
  // "ValueParam = %lf" with the normalised value.
  StringT<wchar_t, char> ToString() const override;

 private:
  friend class ReuseAllocator<LValueParam, 16>;
  LValueParam(double value, double userValue) : mValue(value), mUserValue(userValue) {}
  ~LValueParam() override = default;

  double mValue;
  double mUserValue;
};

// A control's one conditions parameter: the conditions before and after the last change and the
// control's press point at that change. Clients that keep it see later changes.
class LConditionsParam : public virtual LRefCountedObject {
 public:
  LConditionsParam() = default;

  uint32_t GetPreviousConditions() const { return mPreviousConditions; }
  uint32_t GetConditions() const { return mConditions; }
  const PointT<double> &GetPoint() const { return mPoint; }
  // Whether any of the bits differs between the previous and the current conditions.
  bool Changed(uint32_t bits) const { return ((mPreviousConditions ^ mConditions) & bits) != 0; }
  // Whether any of the bits came on (went off) with the last change.
  bool TurnedOn(uint32_t bits) const { return (~mPreviousConditions & mConditions & bits) != 0; }
  bool TurnedOff(uint32_t bits) const { return (mPreviousConditions & ~mConditions & bits) != 0; }
  void Set(uint32_t previous, uint32_t current, const PointT<double> &point) {
    mPreviousConditions = previous;
    mConditions = current;
    mPoint = point;
  }
  // "(%g, %g)" with the point.
  StringT<wchar_t, char> ToString() const override;

 private:
  uint32_t mPreviousConditions = 0;
  uint32_t mConditions = 0;
  PointT<double> mPoint;
};

// A point in the receiving control's coordinates.
class LPointParam : public virtual LRefCountedObject {
 public:
  LPointParam(int32_t x, int32_t y) : mX(x), mY(y) {}

  int32_t GetX() const { return mX; }
  int32_t GetY() const { return mY; }
  PointT<int32_t> GetPoint() const { return {mX, mY}; }
  // "point(%d, %d)".
  StringT<wchar_t, char> ToString() const override;

 protected:
  ~LPointParam() override = default;

 private:
  int32_t mX;
  int32_t mY;
};

// A pointer position with the modifier keys (kPointer...) and the pointer's index (0: mouse).
class LPointWithModifiersParam : public LPointParam,
                                 public ReusePooledT<LPointWithModifiersParam, 16, true> {
 public:
  using ReusePooledT<LPointWithModifiersParam, 16, true>::operator new;
  using ReusePooledT<LPointWithModifiersParam, 16, true>::operator delete;

  static RCPtr<LPointWithModifiersParam> Create(const PointT<int32_t> &point, uint32_t modifiers,
                                                int32_t pointerIndex);

  uint32_t GetModifiers() const { return mModifiers; }
  int32_t GetPointerIndex() const { return mPointerIndex; }
  // The point text followed by "  modifiers: 0x%08x".
  StringT<wchar_t, char> ToString() const override;

 protected:
  friend class ReuseAllocator<LPointWithModifiersParam, 16>;
  LPointWithModifiersParam(const PointT<int32_t> &point, uint32_t modifiers, int32_t pointerIndex)
      : LPointParam(point.x, point.y), mModifiers(modifiers), mPointerIndex(pointerIndex) {}
  ~LPointWithModifiersParam() override = default;

 private:
  uint32_t mModifiers;
  int32_t mPointerIndex;
};

// A button event: the button (kButton...), whether it came as a double click, and the buttons
// held at the time.
class LMouseButtonParam : public LPointWithModifiersParam,
                          public ReusePooledT<LMouseButtonParam, 16, true> {
 public:
  using ReusePooledT<LMouseButtonParam, 16, true>::operator new;
  using ReusePooledT<LMouseButtonParam, 16, true>::operator delete;

  static RCPtr<LMouseButtonParam> Create(uint32_t button, const PointT<int32_t> &point,
                                         uint32_t modifiers, bool doubleClick,
                                         uint32_t heldButtons, int32_t pointerIndex);

  uint32_t GetButton() const { return mButton; }
  bool IsDoubleClick() const { return mDoubleClick; }
  uint32_t GetHeldButtons() const { return mHeldButtons; }

 protected:
  friend class ReuseAllocator<LMouseButtonParam, 16>;
  LMouseButtonParam(uint32_t button, const PointT<int32_t> &point, uint32_t modifiers,
                    bool doubleClick, uint32_t heldButtons, int32_t pointerIndex)
      : LPointWithModifiersParam(point, modifiers, pointerIndex),
        mButton(button),
        mDoubleClick(doubleClick),
        mHeldButtons(heldButtons) {}
  ~LMouseButtonParam() override = default;

 private:
  uint32_t mButton;
  bool mDoubleClick;
  uint32_t mHeldButtons;
};

// A wheel notch: the direction (kWheel... of the root window interface). Its point is in the
// window's client coordinates, since the event bubbles through controls.
class LMouseWheelParam : public LMouseButtonParam, public ReusePooledT<LMouseWheelParam, 4, true> {
 public:
  using ReusePooledT<LMouseWheelParam, 4, true>::operator new;
  using ReusePooledT<LMouseWheelParam, 4, true>::operator delete;

  static RCPtr<LMouseWheelParam> Create(const PointT<int32_t> &point, uint32_t modifiers,
                                        int32_t direction);

  int32_t GetDirection() const { return mDirection; }
  // The point-and-modifiers text followed by "  direction: down" (direction 0) or "  direction:
  // up" (any other).
  StringT<wchar_t, char> ToString() const override;

 private:
  friend class ReuseAllocator<LMouseWheelParam, 4>;
  LMouseWheelParam(const PointT<int32_t> &point, uint32_t modifiers, int32_t direction)
      : LMouseButtonParam(0, point, modifiers, false, 0, 0), mDirection(direction) {}
  ~LMouseWheelParam() override = default;

  int32_t mDirection;
};

// The names of files dragged in from another program.
class LFileList : public virtual LRefCountedObject {
 public:
  explicit LFileList(const StringArrayT<wchar_t, char> &files) : mFiles(files) {}
  const StringArrayT<wchar_t, char> &GetFiles() const { return mFiles; }

 protected:
  ~LFileList() override = default;

 private:
  StringArrayT<wchar_t, char> mFiles;
};

}  // namespace ZR
