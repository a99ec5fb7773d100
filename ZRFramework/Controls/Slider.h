#pragma once
// The framework's slider: a thumb on a straight track shows the normalised value (0 to 1). The
// track runs from the marker child "thumbStart" (value 0) to "thumbEnd" (value 1), in any
// direction; both markers are hidden once the slider is set up, and the thumb is made as a copy
// of "thumbStart" (a button, which keeps its pressed look while it is dragged).
//
// The value changes by dragging the thumb, by holding the left button on the track beside it
// (a step of at most trackStep towards the pointer after 0.3 s and then every 0.1 s, never past
// the pointer), by the arrow keys and the wheel (one user unit of the range, 0 to 127 unless the
// host sets another), and by the host. Besides "NID_VALUE_CHANGE" the slider sends
// "NID_VALUE_CHANGE_CAPTURE" around a drag and "NID_VALUE_CHANGE_KEY_DOWN" / "..._KEY_UP" around
// a key gesture, so that a host can group a gesture into one edit. A value the host sets during a
// drag waits for the end of the drag.
//
// A slider without its markers, or whose "thumbStart" is no button, has no thumb: it still takes
// the keys, the wheel and the host's values. Markers at one place leave the value as it is.
//
// Three looks: normal, focused, disabled. User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/Panel.h"

namespace ZR {

class LButton;

// A thumb drag begins (LHolder<bool> true) or ends (false, after a waiting value was applied).
inline constexpr const wchar_t kNidValueChangeCapture[] = L"NID_VALUE_CHANGE_CAPTURE";
// The first press of an arrow key of a gesture, with its LKeyParam.
inline constexpr const wchar_t kNidValueChangeKeyDown[] = L"NID_VALUE_CHANGE_KEY_DOWN";
// An arrow key released (its LKeyParam), or the focus lost while one was held (no parameter).
inline constexpr const wchar_t kNidValueChangeKeyUp[] = L"NID_VALUE_CHANGE_KEY_UP";

// The looks of a slider by index.
inline constexpr int32_t kSliderLookNormal = 0;
inline constexpr int32_t kSliderLookFocused = 1;
inline constexpr int32_t kSliderLookDisabled = 2;

class LSlider : public LPanel {
 public:
  LSlider(const RCPtr<LControl> &parent, const String &name);

  // The slider's handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // During a drag the value only waits for the drag's end; else SetSliderValue. The value.
  double SetValue(double value) override;
  // After the layout of the children: finds a thumb added later, then places it.
  void RefreshClientRect() override;
  // Track presses, the gesture's end when the focus goes, and the looks.
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  // One user unit up (away from the user) or down. 0.
  ZRRESULT OnMouseWheel(const RCPtr<LMouseWheelParam> &param) override;
  // One user unit right or left. 0.
  ZRRESULT OnMouseHWheel(const RCPtr<LMouseWheelParam> &param) override;
  // A last track step at the release point.
  void OnLeftClicked(const RCPtr<LMouseButtonParam> &param) override;
  // The arrow keys of the thumb (or of the slider itself when it has no thumb); the rest goes to
  // the panel.
  ZRRESULT HandleKey(const RCPtr<LKeyParam> &key) override;
  // A slider without a thumb has the focus itself: its arrow keys step it as the thumb's do.
  ZRRESULT OnKeyDown(const RCPtr<LKeyParam> &key) override;
  // The steps of a held track press.
  void OnIdle() override;
  // Makes the thumb from "thumbStart"; range 0 to 127, linear; the drag of a press on the track
  // starts at once. E_FAIL when the panel's set-up fails.
  ZRRESULT Initialize() override;
  // A control without descriptor is accepted only as "thumb", which takes the form of
  // "thumbStart"; E_FAIL for any other (or without "thumbStart"). The rest as the control base.
  ZRRESULT AddChild(const RCPtr<LControl> &child,
                    const RCPtr<LControlDescriptor> &descriptor) override;
  // Hides the markers and takes the point of the thumb that follows a track press. 0.
  ZRRESULT PostInitialize() override;

  // The value clamped to [0, 1] ("NID_VALUE_CHANGE" on a change), then the thumb; the value.
  virtual double SetSliderValue(double value);
  // The value of the thumb's position, when there is a thumb.
  virtual void UpdateValueFromThumb();
  // Places the thumb for the value, unless it is being dragged.
  virtual void UpdateThumbPosition();
  // Where a dragged thumb goes for the pointer (the slider's content coordinates): on the track,
  // between the markers.
  virtual PointT<int32_t> GetThumbPosFromPoint(int32_t x, int32_t y);
  // The distance of the thumb position from "thumbStart" over the track's length, not clamped;
  // the present value when the track has no length or a marker is missing.
  virtual double GetValueFromThumbPos(int32_t x, int32_t y);
  virtual double GetValue() const { return LControl::GetValue(); }

  // The largest change of a track-press step (0.1).
  void SetTrackStep(double step) { mTrackStep = step; }
  void SetApplyPendingOnRelease(bool apply) { mApplyPendingOnRelease = apply; }
  // "NID_VALUE_CHANGE" once more at the end of a drag (the combo slider's).
  void SetPostValueOnRelease(bool post) { mPostValueOnRelease = post; }

  const RCPtr<LButton> &GetThumb() const { return mThumb; }
  // The track's markers (null when the descriptor has none).
  const RCPtr<LControl> &GetThumbStart() const { return mThumbStart; }
  const RCPtr<LControl> &GetThumbEnd() const { return mThumbEnd; }
  bool IsDragging() const { return mDragging; }
  bool IsTrackPressActive() const { return mTrackPressActive; }
  bool IsKeyHeld() const { return mKeyHeld; }
  double GetPendingValue() const { return mPendingValue; }
  const PointT<int32_t> &GetAnchorOffset() const { return mAnchorOffset; }

 protected:
  ~LSlider() override;

  // The thumb's drag begins or ends.
  NHRESULT OnThumbLeftDragChange(const NotificationDistributorRCPtr &sender,
                                 const ConstNotificationRCPtr &notification);
  // The dragged thumb follows the pointer; passed on to the base (0).
  NHRESULT OnThumbMouseMove(const NotificationDistributorRCPtr &sender,
                            const ConstNotificationRCPtr &notification);
  // One step of the value towards the point (the slider's content coordinates).
  virtual void TrackPressStep(const PointT<int32_t> &point);

 private:
  // The arrow-key gesture: true when the key was one of the slider's.
  bool HandleArrowKey(const RCPtr<LKeyParam> &key);
  // The layout copy of "thumbStart" the thumb is made with.
  RCPtr<LControlDescriptor> MakeThumbDescriptor() const;
  // Keeps the created or attached thumb: subscribes to it and keeps its pressed look.
  void AdoptThumb(const RCPtr<LButton> &thumb);
  // The markers' positions (content coordinates); false when one is missing.
  bool GetTrack(PointT<double> &start, PointT<double> &end) const;
  // A point of the slider's own coordinates in its content coordinates (those of its children).
  PointT<int32_t> ToContent(const PointT<int32_t> &point) const;
  void PlaceThumb(const PointT<int32_t> &position);
  void StepUserValue(double delta);
  // Distributes the notification to the slider's clients at once.
  void Send(const wchar_t *name, const ConstRCPtr<LRefCountedObject> &parameter);
  void EndTrackPress();

  RCPtr<LNotificationHandler<LSlider>> mHandlerTable;
  RCPtr<LButton> mThumb;
  RCPtr<LControl> mThumbStart;
  RCPtr<LControl> mThumbEnd;
  bool mDragging = false;
  PointT<int32_t> mGrabOffset{0, 0};
  double mTrackStep = 0.1;
  bool mTrackPressActive = false;
  double mTrackLastTime = 0.0;
  double mTrackRemaining = 0.0;
  double mPendingValue = -1.0;
  bool mApplyPendingOnRelease = true;
  bool mPostValueOnRelease = false;
  bool mKeyHeld = false;
  PointT<int32_t> mAnchorOffset{0, 0};
};

}  // namespace ZR
