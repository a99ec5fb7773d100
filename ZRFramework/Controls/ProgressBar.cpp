/*
 * Turns the control's value into a strip width, a percentage text and a time-left text. Initialize
 * looks up the child controls and loads the unit words, and PostInitialize draws the starting
 * state. From then on OnValueChanged does the updating, and it passes a new estimate to
 * SetTimeRemaining only while estimating is on. EnableTimeEstimate records the start and reference
 * points that the rate calculation relies on, so it has to be switched on before the progress that
 * is to be measured.
 */
#include "ZRFramework/Controls/ProgressBar.h"

#include <optional>

#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/FrameworkStrings.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/Panel.h"

namespace ZR {

namespace {

// The order must match the UnitWord enum, because Initialize uses one index for both this table
// and mUnitWords.
const wchar_t *const kUnitWordIds[] = {L"HOURS_SINGULAR",   L"HOURS_PLURAL",
                                       L"MINUTES_SINGULAR", L"MINUTES_PLURAL",
                                       L"SECONDS_SINGULAR", L"SECONDS_PLURAL",
                                       L"REMAINING"};

// The application's table of the framework's own texts; the built-in one when no factory is
// installed yet.
RCPtr<LStringTable> FrameworkStrings() {
  RCPtr<LStringTable> strings;
  IControlBaseServices *services = GetControlBaseServices();
  const RCPtr<LControlFactory> factory =
      services == nullptr ? RCPtr<LControlFactory>() : services->GetControlFactory();
  if (!factory.IsNull()) {
    factory->GetFrameworkStrings(strings);
  } else {
    GetFrameworkStringTable(strings);
  }
  return strings;
}

// Without services the clock stands at 0, so no time appears to pass and OnValueChanged makes no
// estimate.
double ElapsedSeconds() {
  IControlBaseServices *services = GetControlBaseServices();
  return services == nullptr ? 0.0 : services->GetElapsedSeconds();
}

}  // namespace

LProgressBar::LProgressBar(const RCPtr<LControl> &parent, const String &name)
    : LControl(parent, name) {}

LProgressBar::~LProgressBar() { mHandlerTable = nullptr; }

void LProgressBar::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                       const ConstNotificationRCPtr &notification) {
  // A notification that the handler table takes does not reach the base class; before creation the
  // base class gets all of them.
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LControl::ReceiveNotification(sender, notification);
}

ZRRESULT LProgressBar::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                              NotificationID id) {
  // The table exists only from Initialize on, so an earlier call goes to the base class alone.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LControl::UnregisterNotification(distributor, id);
}

ZRRESULT LProgressBar::ReleaseInternalReferences() {
  mActiveOverlay = nullptr;
  mTimeLabel = nullptr;
  mPercentLabel = nullptr;
  return LControl::ReleaseInternalReferences();
}

ZRRESULT LProgressBar::Initialize() {
  const ZRRESULT result = LControl::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LProgressBar>(this);
  // The casts give null for a child of another type, which is then treated like a missing one.
  mActiveOverlay = RCPtr<LPanel>(dynamic_cast<LPanel *>(GetChild(L"activeOverlay").Get()));
  mTimeLabel = RCPtr<LLabel>(dynamic_cast<LLabel *>(GetChild(L"timeRemainingLabel").Get()));
  mPercentLabel = RCPtr<LLabel>(dynamic_cast<LLabel *>(GetChild(L"percentCompleteLabel").Get()));
  if (!mTimeLabel.IsNull()) mTimeLabel->SetVisible(false);
  const RCPtr<LStringTable> strings = FrameworkStrings();
  for (int32_t i = 0; i < kUnitWordCount; ++i) {
    // A word that the table does not supply stays empty, and the time text then shows the bare
    // number.
    mUnitWords[i] = String();
    if (!strings.IsNull()) strings->GetString(kUnitWordIds[i], mUnitWords[i]);
  }
  SetValue(0.0);
  SetRange(0.0, 100.0, 0);
  return result;
}

ZRRESULT LProgressBar::PostInitialize() {
  SetNotFocusable(true);
  OnValueChanged();
  return S_OK;
}

void LProgressBar::OnValueChanged() {
  const double value = GetValue();
  const double percent = value * 100.0;
  if (!mActiveOverlay.IsNull()) {
    // With a bar 200 wide and a value of 0.25, percent is 25 and the strip 50 wide; at value 0 the
    // width is 0 and the strip is hidden.
    const int32_t width = RoundToInt32(GetRect().width * percent / 100.0);
    if (width < 1) {
      mActiveOverlay->SetVisible(false);
    } else {
      mActiveOverlay->SetVisible(true);
      AnchoredPosition position;
      SizePlacement size;
      // The current placement is read first so that the position and the other size fields
      // survive; if reading fails, the old width stays.
      if (mActiveOverlay->GetPositionPlacement(0, position, size) >= 0) {
        size.kind = kSizeSelf;
        size.absoluteOffset = width;
        mActiveOverlay->SetPositionPlacement(0, position, size);
      }
    }
  }
  if (!mPercentLabel.IsNull()) mPercentLabel->SetText(String::FromDouble(percent, 0));

  if (!mEstimating) return;
  const double now = ElapsedSeconds();
  if (value - mReferenceValue > 0.0 && now - mReferenceTime > 0.0) {
    // The divisor is positive because the reference time never lies before the start time. Started
    // at value 0.2 and now at 0.5 after 30 seconds, the rate is 0.01 per second, leaving 0.5 /
    // 0.01 = 50 seconds.
    const double rate = (value - mStartValue) / (now - mStartTime);
    if (now - mReferenceTime > 1.0) {
      mReferenceValue = value;
      mReferenceTime = now;
    }
    // After the value fell below where the estimate started, the average can be 0 or negative:
    // no estimate can be made from it, and the last one stays.
    if (rate > 0.0) SetTimeRemaining(RoundToInt32((1.0 - value) / rate));
  }
  // This comes after the last estimate, so a finished task can still show 0 seconds. The next task
  // needs EnableTimeEstimate(true) again, which then takes new start points.
  if (value >= 1.0) mEstimating = false;
}

void LProgressBar::EnableTimeEstimate(bool on) {
  if (on == mEstimating) return;
  mEstimating = on;
  if (!on) return;
  mStartTime = ElapsedSeconds();
  mReferenceTime = mStartTime;
  mStartValue = GetValue();
  mReferenceValue = mStartValue;
}

ZRRESULT LProgressBar::SetTimeRemaining(int32_t seconds) {
  if (mTimeLabel.IsNull()) return E_FAIL;
  mTimeLabel->SetVisible(true);
  const String space(L" ");
  const auto number = [](int32_t value) { return String::FromInt64(value, -1); };
  String text;
  if (seconds == 0) {
    text = number(0) + space + mUnitWords[kSecondsPlural] + space + mUnitWords[kRemaining];
    return mTimeLabel->SetText(text);
  }
  int32_t hours = 0;
  int32_t minutes = 0;
  int32_t rest = 0;
  // A negative time skips the split and leaves all three parts at 0.
  if (seconds > 0) {
    hours = seconds / 3600;
    minutes = (seconds % 3600) / 60;
    rest = seconds % 60;
  }
  if (hours > 0) {
    text = number(hours) + space + mUnitWords[hours == 1 ? kHoursSingular : kHoursPlural] + space;
    // Zero minutes are written only after hours: 3605 gives 1 hour, 0 minutes and 5 seconds, while
    // 45 gives seconds alone.
    if (minutes == 0) text = text + number(0) + space + mUnitWords[kMinutesPlural] + space;
  }
  if (minutes >= 1) {
    text = text + number(minutes) + space +
           mUnitWords[minutes == 1 ? kMinutesSingular : kMinutesPlural] + space;
  }
  text = text + number(rest) + space + mUnitWords[rest == 1 ? kSecondsSingular : kSecondsPlural] +
         space + mUnitWords[kRemaining];
  return mTimeLabel->SetText(text);
}

}  // namespace ZR
