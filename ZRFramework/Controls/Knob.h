#pragma once
// The rotary knob. It draws itself as a film strip: its looks are the frames, and the value
// picks the frame shown. It is turned by dragging, either radially (the value follows the
// pointer's angle around the knob's centre within an arc, "RADIAL_GESTURE_START_ANGLE" to
// "RADIAL_GESTURE_END_ANGLE", degrees clockwise from 12 o'clock) or linearly (right and up
// increase it; "LINEAR_GESTURE_FULL_RANGE" pixels sweep the whole range, and with Ctrl held the
// travel is scaled by "FINE_ADJUST_MULTIPLIER"), and by the arrow keys and the wheel, one user
// unit of the range 0 to 127 at a time.
//
// Looks: the frames first, then an empty entry, then an optional focus look and an optional
// disabled look whose image replaces every frame's while the knob has the focus or is disabled.
//
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/Control.h"

namespace ZR {

class LKnob : public LControl {
 public:
  // A drag starts (LHolder<bool> true) or ends (false).
  static constexpr const wchar_t kNidValueChangeCapture[] = L"NID_VALUE_CHANGE_CAPTURE";
  // The first arrow press of a key gesture, with the LKeyParam.
  static constexpr const wchar_t kNidValueChangeKeyDown[] = L"NID_VALUE_CHANGE_KEY_DOWN";
  // An arrow release (with the LKeyParam), or the focus lost during a key gesture (none).
  static constexpr const wchar_t kNidValueChangeKeyUp[] = L"NID_VALUE_CHANGE_KEY_UP";

  LKnob(const RCPtr<LControl> &parent, const String &name);

  // During a drag a value from outside waits until the drag ends; the current value is
  // returned meanwhile.
  double SetValue(double value) override;
  // Shows the frame of the value.
  void OnValueChanged() override;
  // Drag start and end, the end of a key gesture when the focus goes, the focus and disabled
  // strips.
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  void OnMouseMoved(const RCPtr<LPointWithModifiersParam> &param) override;
  ZRRESULT OnMouseWheel(const RCPtr<LMouseWheelParam> &param) override;
  ZRRESULT OnMouseHWheel(const RCPtr<LMouseWheelParam> &param) override;
  // The arrow keys without modifiers; 0 when handled, 1 otherwise.
  ZRRESULT OnKeyDown(const RCPtr<LKeyParam> &key) override;
  // Reads the create params; range 0 to 127, linear.
  ZRRESULT Initialize() override;
  // Counts the frames, finds the focus and disabled looks, the default linear range and the
  // centre.
  ZRRESULT PostInitialize() override;

  // Sets the value from a point (knob coordinates) in the radial gesture: 1 for the centre
  // itself (nothing changes), else 0.
  int32_t SetValueFromAngle(const PointT<int32_t> &point);

  bool IsRadial() const { return mRadial != 0; }
  int32_t GetLinearFullRange() const { return mLinearFullRange; }
  double GetRadialStartAngle() const { return mRadialStartAngle; }
  double GetRadialEndAngle() const { return mRadialEndAngle; }
  double GetFineAdjustMultiplier() const { return mFineAdjustMultiplier; }
  uint32_t GetFrameCount() const { return mFrameCount; }
  PointT<int32_t> GetCentre() const { return mCentre; }
  int32_t GetFocusLookIndex() const { return mFocusLookIndex; }
  int32_t GetDisabledLookIndex() const { return mDisabledLookIndex; }

 protected:
  ~LKnob() override;

 private:
  // Hands the image of the look at index to every frame, or (index < 0) gives each frame its
  // own image back.
  void ApplyStrip(int32_t lookIndex);
  // One user unit up (+1) or down (-1), through the virtual SetValue.
  void StepUserValue(double step);
  void Send(const wchar_t *name, const ConstRCPtr<LRefCountedObject> &payload);
  void SendCapture(bool capturing);

  int32_t mRadial = 0;
  int32_t mLinearFullRange = 0;
  double mRadialStartAngle = 0.0;
  double mRadialEndAngle = 0.0;
  double mFineAdjustMultiplier = 0.0;
  uint32_t mFrameCount = 0;
  PointT<int32_t> mLastPoint{0, 0};
  PointT<int32_t> mPreviousPoint{0, 0};
  PointT<int32_t> mCentre{0, 0};
  double mPendingValue = -1.0;
  int32_t mFocusLookIndex = -1;
  int32_t mDisabledLookIndex = -1;
  bool mKeyHeld = false;
};

}  // namespace ZR
