#pragma once
// A signal level as a bar, with a peak marker and a clip light. The meter is vertical when it is
// created taller than wide, else horizontal; its axis is y or x accordingly. The level is the
// control's value (0 to 1); the caller feeds level, peak and clip reports through SetLevel and
// SetLevelAndClip.
//
// Children, all optional: "activeOverlay" (a panel whose length along the axis follows the
// level: on a vertical meter it covers the top down to the level, so it shortens as the level
// rises; on a horizontal meter it grows from the left with the level), "peakLo" (a panel, the peak marker, placed by its descriptor at the low end of its travel)
// with "peakHi" (any control, hidden, marking the high end; without it no peak is shown), and
// "clipButton" (any control, normally a button: lit while its value is at least 0.5).
//
// The clip light goes on when a clip count different from the last one arrives and off with the
// next report that repeats it, unless it is latched: then it stays on until the user clicks it
// ("NID_CLIPLIGHT_UNLATCHED") or the latch is set again.
//
// User-interface thread only.
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LPanel;

// Sent by a level meter when the user clicked its latched, lit clip light off; no parameter.
inline constexpr const wchar_t kNidClipLightUnlatched[] = L"NID_CLIPLIGHT_UNLATCHED";

class LLevelMeter : public LControl {
 public:
  LLevelMeter(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  ZRRESULT ReleaseInternalReferences() override;
  // A level set through SetValue alone: peak 0, no new clip.
  void OnValueChanged() override;
  // Finds the children; the overlay and the peak marker show the meter's tool tip.
  ZRRESULT Initialize() override;
  // Fixes the orientation and the peak marker's travel, and shows the current value. 0.
  ZRRESULT PostInitialize() override;

  // SetLevelAndClip with the stored clip count: an unlatched clip light goes off.
  virtual ZRRESULT SetLevel(double level, double peak);
  // The clip light first (on for a new count, off for a repeated one unless latched), then the
  // value, the overlay and the peak marker. Level and peak outside 0 to 1 count as the nearer
  // end. 0.
  virtual ZRRESULT SetLevelAndClip(double level, double peak, int32_t clipCount);
  // Turns the clip light off and keeps it on, once lit, until clicked (latch) or not. 0;
  // E_FAIL without a clip light.
  virtual ZRRESULT SetClipLatch(bool latch);
  virtual bool IsClipLit() const;
  virtual int32_t GetClipCount() const { return mClipCount; }
  // Stores the count without touching the light.
  virtual void SetClipCount(int32_t clipCount) { mClipCount = clipCount; }

  bool IsVertical() const { return mOrientation == 1; }
  bool IsClipLatched() const { return mClipLatch; }

 protected:
  ~LLevelMeter() override;

  NHRESULT OnClipLightClicked(const NotificationDistributorRCPtr &sender,
                              const ConstNotificationRCPtr &notification);

 private:
  int32_t Axis() const { return mOrientation == 1 ? 1 : 0; }

  RCPtr<LNotificationHandler<LLevelMeter>> mHandlerTable;
  int32_t mClipCount = 0;
  bool mClipLatch = false;
  PointT<double> mPeakLow;
  PointT<double> mPeakHigh;
  RCPtr<LPanel> mPeakMarker;
  RCPtr<LPanel> mOverlay;
  RCPtr<LControl> mClipLight;
  // Set while SetLevelAndClip sets the value, so that OnValueChanged leaves it alone.
  bool mUpdating = false;
  // 1 vertical, 0 horizontal.
  int32_t mOrientation = 0;
};

}  // namespace ZR
