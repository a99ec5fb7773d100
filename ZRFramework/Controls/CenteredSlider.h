#pragma once
// A slider that also moves two children, "lowRangeBounds" and "highRangeBounds", with its
// thumb: both are anchored at the thumb's centre on the track's axis, so that a skin can show
// the stretch between a fixed point of the track and the thumb (a fill growing from the middle of
// a bipolar slider). How the bounds stretch is up to their own layouts; each may hold a "fill".
// The bounds and their fills never take the pointer: a press on them reaches the slider or the
// thumb beneath.
//
// Only horizontal and vertical tracks move the bounds. A centred slider needs its thumb: one
// made without it raises a runtime error. User-interface thread only.
#include "ZRFramework/Controls/Slider.h"

namespace ZR {

class LCenteredSlider : public LSlider {
 public:
  LCenteredSlider(const RCPtr<LControl> &parent, const String &name);

  // The centred slider's handler table first, then the slider's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // The slider's set-up, then finds the bounds and lets the pointer pass through them. E_FAIL
  // when the slider's set-up fails.
  ZRRESULT Initialize() override;
  // The slider's value path, then the bounds follow the thumb; the value.
  double SetSliderValue(double value) override;

  // Places both bounds at the thumb's centre on the track's axis.
  virtual void SetBoundsPosFromThumbPos();

  const RCPtr<LControl> &GetLowRangeBounds() const { return mLowRangeBounds; }
  const RCPtr<LControl> &GetHighRangeBounds() const { return mHighRangeBounds; }

 protected:
  ~LCenteredSlider() override;

  // The thumb moves under the pointer: the bounds follow; passed on to the slider (0).
  NHRESULT OnThumbMoved(const NotificationDistributorRCPtr &sender,
                        const ConstNotificationRCPtr &notification);

 private:
  RCPtr<LNotificationHandler<LCenteredSlider>> mHandlerTable;
  RCPtr<LControl> mLowRangeBounds;
  RCPtr<LControl> mHighRangeBounds;
};

}  // namespace ZR
