#pragma once
// The scroll bar: a normalised value from 0 to 1 (the control base's value, with a range in user
// units) shown as a thumb that slides in a channel between a decrement and an increment button.
// It is made of named children: "dec" and "inc" (buttons that step by lineStep while held),
// "channel" (the track: a press beside the thumb pages by pageStep, and keeps paging while
// held) and the channel's "thumb" (a button dragged to set the value, as long as visibleFraction
// of the channel). Its parent may hand it navigation keys (arrows, page keys, Home, End).
//
// Every child is optional. Without a thumb the bar keeps its value, its steps and its keys and
// leaves out what needs the thumb: its size and place, dragging and paging in the channel.
//
// The host (a scroll view) writes lineStep, pageStep and visibleFraction, calls UpdateThumbSize
// after changing visibleFraction, and learns of every value change through "NID_VALUE_CHANGE".
// A value the host sets while the user drags the thumb is kept and applied when the drag ends.
//
// User-interface thread only; paging repeats in the idle pass on the application's clock.
#include <cstdint>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LButton;

class LScrollbar : public LControl {
 public:
  // The keys a bar answers (keyMask bits).
  static constexpr uint32_t kKeyUp = 0x01;
  static constexpr uint32_t kKeyDown = 0x02;
  static constexpr uint32_t kKeyLeft = 0x04;
  static constexpr uint32_t kKeyRight = 0x08;
  static constexpr uint32_t kKeyPageUp = 0x10;
  static constexpr uint32_t kKeyPageDown = 0x20;
  static constexpr uint32_t kKeyHome = 0x40;
  static constexpr uint32_t kKeyEnd = 0x80;

  // The parts of the channel a press can hit.
  static constexpr int32_t kPartNone = 0;
  static constexpr int32_t kPartBefore = 1;
  static constexpr int32_t kPartAfter = 2;

  // A vertical bar with the range 0 to 100.
  LScrollbar(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  ZRRESULT ReleaseInternalReferences() override;
  // While the thumb is dragged the value is only kept for the release and the current one
  // returned; otherwise clamped, stored and shown.
  double SetValue(double value) override;
  // Keeps the user value where the new range allows it; E_INVALIDARG for an exponential range
  // with a bound that is not positive (the range stays).
  ZRRESULT SetRange(double minimum, double maximum, int32_t scale) override;
  // Measures the channel again and sizes the thumb.
  void RefreshClientRect() override;
  void OnIdle() override;
  ZRRESULT Initialize() override;
  ZRRESULT PostInitialize() override;

  void UpdateThumbSize();
  void UpdateThumbPosition();
  // Clamps, stores and shows the value even during a drag; the value then held.
  double ApplyValue(double value);
  // kPartBefore from the channel's start up to the thumb (its leading edge included),
  // kPartAfter from the thumb's trailing edge to the channel's end, else kPartNone; always
  // kPartNone without a thumb. The point is in the channel's client coordinates.
  int32_t HitTestChannel(const PointT<int32_t> &point) const;

  bool IsVertical() const { return mVertical != 0; }
  const RCPtr<LButton> &GetThumb() const { return mThumb; }
  double GetThumbLength() const { return mThumbLength; }
  double GetMinThumbLength() const { return mMinThumbLength; }
  double GetChannelEnd() const { return mChannelEnd; }
  bool IsDragging() const { return mDragging; }
  int32_t GetPressedPart() const { return mPressedPart; }
  uint32_t GetKeyMask() const { return mKeyMask; }
  void SetKeyMask(uint32_t mask) { mKeyMask = mask & 0xFF; }
  void SetApplyPendingOnRelease(bool apply) { mApplyPendingOnRelease = apply; }

  // Normalised steps of the buttons and arrow keys, and of the channel and page keys.
  double lineStep = 0.02;
  double pageStep = 0.2;
  // The visible share of the content; the thumb's share of the channel.
  double visibleFraction = 0.1;

 protected:
  ~LScrollbar() override;

  NHRESULT OnChannelLeftDragChange(const NotificationDistributorRCPtr &sender,
                                   const ConstNotificationRCPtr &notification);
  NHRESULT OnChannelHoverChange(const NotificationDistributorRCPtr &sender,
                                const ConstNotificationRCPtr &notification);
  NHRESULT OnThumbMouseMove(const NotificationDistributorRCPtr &sender,
                            const ConstNotificationRCPtr &notification);
  NHRESULT OnThumbLeftDragChange(const NotificationDistributorRCPtr &sender,
                                 const ConstNotificationRCPtr &notification);
  NHRESULT OnStepButtonAutoRepeat(const NotificationDistributorRCPtr &sender,
                                  const ConstNotificationRCPtr &notification);
  NHRESULT OnSiblingKey(const NotificationDistributorRCPtr &sender,
                        const ConstNotificationRCPtr &notification);

 private:
  int32_t Axis() const { return mVertical != 0 ? 1 : 0; }
  const RCPtr<LControl> &Channel() const;
  // The channel's client inset along the axis (its current look).
  double ChannelInset() const;
  // The pointer in the channel's client coordinates.
  PointT<int32_t> CursorInChannel() const;
  bool IsPointerOverPressedPart() const;
  void PageBy(int32_t part);
  void UpdateChannelPressLook();
  void ResetChannelLook();
  double Now() const;

  RCPtr<LNotificationHandler<LScrollbar>> mHandlerTable;
  int32_t mVertical = 1;
  RCPtr<LButton> mThumb;
  double mMinThumbLength = 10.0;
  double mThumbLength = 0;
  double mChannelStart = 0;
  double mChannelEnd = 0;
  double mChannelOrigin = 0;
  bool mDragging = false;
  PointT<int32_t> mGrabOffset{0, 0};
  int32_t mPressedPart = kPartNone;
  double mFirstRepeatDelay = 0.4;
  double mRepeatInterval = 0.2;
  double mLastRepeatTime = 0;
  double mRepeatRemaining = 0;
  double mPendingValue = -1.0;
  bool mApplyPendingOnRelease = true;
  uint32_t mKeyMask = 0;
};

}  // namespace ZR
