/*
 * Turns level reports into the state of three child controls: the overlay's length, the peak
 * marker's offset and the clip light's value. Initialize finds the children, then PostInitialize
 * measures the geometry and shows the current value. Later reports pass through SetLevelAndClip,
 * also those that come in as a plain value change by way of OnValueChanged. Clicks on the clip
 * light come back through the handler table, which listens for them only while the latch is set.
 */
#include "ZRFramework/Controls/LevelMeter.h"

#include <optional>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Panel.h"

namespace ZR {

namespace {

// Lengths are computed from levels inside 0 to 1 only: a wild level (or NaN) from the caller
// must not turn into a huge or undefined pixel count.
double ClampUnit(double value) {
  // Comparisons with NaN are false, so the negated test catches it here as 0; written as value <=
  // 0.0 it would let NaN through to come out as 1.
  if (!(value > 0.0)) return 0.0;
  return value < 1.0 ? value : 1.0;
}

}  // namespace

LLevelMeter::LLevelMeter(const RCPtr<LControl> &parent, const String &name)
    : LControl(parent, name) {}

LLevelMeter::~LLevelMeter() { mHandlerTable = nullptr; }

void LLevelMeter::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                      const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LControl::ReceiveNotification(sender, notification);
}

ZRRESULT LLevelMeter::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                             NotificationID id) {
  // SetClipLatch(false) relies on this removal to stop the clicks reaching OnClipLightClicked.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LControl::UnregisterNotification(distributor, id);
}

ZRRESULT LLevelMeter::ReleaseInternalReferences() {
  mPeakMarker = nullptr;
  mOverlay = nullptr;
  mClipLight = nullptr;
  return LControl::ReleaseInternalReferences();
}

ZRRESULT LLevelMeter::Initialize() {
  const ZRRESULT result = LControl::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LLevelMeter>(this);
  // The cast gives null for a child that is no panel too, so such a child counts as absent.
  mPeakMarker = RCPtr<LPanel>(dynamic_cast<LPanel *>(GetChild(L"peakLo").Get()));
  if (!mPeakMarker.IsNull()) mPeakMarker->SetUseParentToolTip(true);
  mOverlay = RCPtr<LPanel>(dynamic_cast<LPanel *>(GetChild(L"activeOverlay").Get()));
  if (!mOverlay.IsNull()) mOverlay->SetUseParentToolTip(true);
  mClipLight = GetChild(L"clipButton");
  return result;
}

ZRRESULT LLevelMeter::PostInitialize() {
  // The test is strict: a square meter is horizontal.
  mOrientation = GetRect().height > GetRect().width ? 1 : 0;
  if (!mPeakMarker.IsNull()) {
    mPeakMarker->SetVisible(false);
    mPeakMarker->SetNotFocusable(true);
    mPeakLow = mPeakMarker->GetPosition();
    const RCPtr<LControl> peakHigh = GetChild(L"peakHi");
    if (!peakHigh.IsNull()) {
      peakHigh->SetVisible(false);
      peakHigh->SetNotFocusable(true);
      mPeakHigh = peakHigh->GetPosition();
    } else {
      // Without the high end there is no travel to show a peak on.
      mPeakMarker = nullptr;
    }
  }
  if (!mOverlay.IsNull()) {
    mOverlay->SetVisible(false);
    mOverlay->SetNotFocusable(true);
  }
  if (!mClipLight.IsNull()) mClipLight->SetNotFocusable(true);
  SetNotFocusable(true);
  // Comes last because it needs the orientation and the peak travel fixed above.
  OnValueChanged();
  return S_OK;
}

void LLevelMeter::OnValueChanged() {
  if (mUpdating) return;
  SetLevelAndClip(GetValue(), 0.0, mClipCount);
}

ZRRESULT LLevelMeter::SetLevel(double level, double peak) {
  return SetLevelAndClip(level, peak, mClipCount);
}

ZRRESULT LLevelMeter::SetLevelAndClip(double level, double peak, int32_t clipCount) {
  const RCPtr<LControl> self(this);
  if (!mClipLight.IsNull()) {
    // With a stored count of 3, a report of 4 lights the lamp and a second 4 turns it off unless
    // latched. A lower count differs too and lights it.
    if (clipCount != mClipCount) {
      mClipLight->SetValue(1.0);
    } else if (!mClipLatch) {
      mClipLight->SetValue(0.0);
    }
  }
  mClipCount = clipCount;
  const double clampedLevel = ClampUnit(level);
  mUpdating = true;
  SetValue(clampedLevel);
  mUpdating = false;

  const int32_t axis = Axis();
  if (!mOverlay.IsNull()) {
    // A vertical overlay covers the top, above the level; a horizontal one the left part.
    const double length = axis == 1 ? GetRect().height * (1.0 - clampedLevel)
                                    : GetRect().width * clampedLevel;
    // At level 0.25 the overlay of a meter 200 pixels long measures 150 when vertical and 50 when
    // horizontal.
    const int32_t pixels = RoundToInt32(length);
    if (pixels < 1) {
      mOverlay->SetVisible(false);
    } else {
      mOverlay->SetVisible(true);
      AnchoredPosition position;
      SizePlacement size;
      if (mOverlay->GetPositionPlacement(axis, position, size) >= 0) {
        // Only the length is replaced; the position read back is written again as it was.
        size.kind = kSizeSelf;
        size.absoluteOffset = pixels;
        mOverlay->SetPositionPlacement(axis, position, size);
      }
    }
  }
  if (!mPeakMarker.IsNull()) {
    const double travel =
        axis == 1 ? mPeakHigh.y - mPeakLow.y : mPeakHigh.x - mPeakLow.x;
    // The travel is signed: with "peakLo" at y 180 and "peakHi" at y 20 it is -160, and a peak of
    // 0.5 gives -80. Hence the test for exactly 0 below.
    const int32_t offset = RoundToInt32(travel * ClampUnit(peak));
    if (offset == 0) {
      mPeakMarker->SetVisible(false);
    } else {
      mPeakMarker->SetVisible(true);
      AnchoredPosition position;
      SizePlacement size;
      if (mPeakMarker->GetPositionPlacement(axis, position, size) >= 0) {
        position.placement.absoluteOffset = offset;
        mPeakMarker->SetPositionPlacement(axis, position, size);
      }
    }
  }
  return S_OK;
}

ZRRESULT LLevelMeter::SetClipLatch(bool latch) {
  if (mClipLight.IsNull()) return E_FAIL;
  mClipLight->SetValue(0.0);
  // An unchanged latch ends here, after the light went off, so the click handler is not added
  // twice.
  if (latch == mClipLatch) return S_OK;
  mClipLatch = latch;
  const NotificationDistributorRCPtr light(mClipLight.Get());
  if (latch) {
    mHandlerTable->AddHandler(&LLevelMeter::OnClipLightClicked, light, kNidLeftClick, 0);
  } else {
    UnregisterNotification(light, InternNotificationID(kNidLeftClick));
  }
  return S_OK;
}

bool LLevelMeter::IsClipLit() const { return !mClipLight.IsNull() && mClipLight->GetValue() >= 0.5; }

NHRESULT LLevelMeter::OnClipLightClicked(const NotificationDistributorRCPtr &,
                                         const ConstNotificationRCPtr &) {
  // Clicking an unlit light sends nothing.
  if (mClipLight.IsNull() || mClipLight->GetValue() < 0.5) return 1;
  const RCPtr<LControl> self(this);
  mClipLight->SetValue(0.0);
  Distribute(LNotification::Create(kNidClipLightUnlatched));
  return 1;
}

}  // namespace ZR
