#pragma once
// How far a task has come: a filled strip ("activeOverlay", a panel anchored at the bar's left
// edge) whose width follows the value, the percentage as a whole number
// ("percentCompleteLabel") and, once switched on, an estimate of the time left
// ("timeRemainingLabel", hidden until the first estimate). Each child is optional; a missing one
// is simply not updated.
//
// The value is the control's own (0 to 1, shown in user units 0 to 100); callers move it with
// SetValue. The estimate takes the average rate since it was switched on and is renewed only
// while the value rises above the last reference point, which moves at most about once a second.
// The unit words come from the framework's string table ("HOURS_SINGULAR" ... "REMAINING").
//
// User-interface thread only.
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LLabel;
class LPanel;

class LProgressBar : public LControl {
 public:
  LProgressBar(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  ZRRESULT ReleaseInternalReferences() override;
  // Overlay width, percent text and, while estimating, the time left.
  void OnValueChanged() override;
  // Finds the children, hides the time label, reads the unit words; value 0, range 0 to 100.
  ZRRESULT Initialize() override;
  // Not focusable; shows the initial value. 0.
  ZRRESULT PostInitialize() override;

  // Shows the time label with the seconds as hours, minutes and seconds ("1 Hour 2 Minutes
  // 5 Seconds Remaining"); a negative time reads as 0 seconds. The label's SetText result;
  // E_FAIL without a time label.
  virtual ZRRESULT SetTimeRemaining(int32_t seconds);
  // Switching on starts the average from now and the current value; switching on again while
  // on does not restart it. Off keeps the last text shown.
  virtual void EnableTimeEstimate(bool on);

  bool IsEstimating() const { return mEstimating; }

 protected:
  ~LProgressBar() override;

 private:
  enum UnitWord {
    kHoursSingular,
    kHoursPlural,
    kMinutesSingular,
    kMinutesPlural,
    kSecondsSingular,
    kSecondsPlural,
    kRemaining,
    kUnitWordCount
  };

  RCPtr<LNotificationHandler<LProgressBar>> mHandlerTable;
  RCPtr<LPanel> mActiveOverlay;
  RCPtr<LLabel> mTimeLabel;
  RCPtr<LLabel> mPercentLabel;
  String mUnitWords[kUnitWordCount];
  // Seconds of the application's clock and normalised values.
  double mStartTime = 0.0;
  double mStartValue = 0.0;
  double mReferenceTime = 0.0;
  double mReferenceValue = 0.0;
  bool mEstimating = false;
};

}  // namespace ZR
