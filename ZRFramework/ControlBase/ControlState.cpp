// A control's presentation state: its value with a range and a scale, its text, its font, its
// condition bits with their notifications, enabling, showing and highlighting, and its weighted
// looks with their clip regions, overlay images and text parts.
#include <algorithm>
#include <cmath>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/RootWindow.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// The groups of condition bits with their own notification, in the order they are announced.
struct ConditionGroup {
  uint32_t bits;
  const wchar_t *name;
};
// Left press and left drag share one entry, as do those of the other buttons. Plain hover has
// none; it is announced through the combined hover-or-highlighted bit.
constexpr ConditionGroup kConditionGroups[] = {
    {kConditionHasFocus, kNidHasFocusConditionChange},
    {kConditionContainsFocus, kNidContainsFocusConditionChange},
    {kConditionHoverOrHighlighted, kNidHoverConditionChange},
    {kConditionCapture, kNidCaptureConditionChange},
    {kConditionLeftPressed | kConditionLeftDragging, kNidLeftDragConditionChange},
    {kConditionMiddlePressed | kConditionMiddleDragging, kNidMiddleDragConditionChange},
    {kConditionRightPressed | kConditionRightDragging, kNidRightDragConditionChange},
    {kConditionEnabled, kNidEnabledConditionChange},
    {kConditionShown, kNidVisibilityConditionChange},
};

}  // namespace

void LControl::DistributeSimple(const wchar_t *name, const ConstRCPtr<LRefCountedObject> &parameter) {
  Distribute(LNotification::Create(name, parameter));
}

// ==== Value and range ====

double LControl::SetValue(double value) {
  // The value is kept normalized to 0 .. 1, so 1.7 is stored as 1.0; a call that clamps to the
  // stored value announces nothing.
  const double clamped = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
  if (clamped == mValue) return mValue;
  // Holds the control through the hook and the notification, whose handlers may drop the last
  // outside reference.
  const RCPtr<LControl> self(this);
  mValue = clamped;
  OnValueChanged();
  // Read again because OnValueChanged may have set another value, and the notification must carry
  // what is stored.
  const double stored = mValue;
  DistributeSimple(kNidValueChange, LValueParam::Create(stored, NormalizedToRange(stored)));
  return mValue;
}

ZRRESULT LControl::SetRange(double minimum, double maximum, int32_t scale) {
  // Scale 0 is linear and 1 logarithmic. The logarithmic one needs both ends above zero, as the
  // conversions use their ratio; the negated comparisons also turn away NaN.
  if ((scale != 0 && scale != 1) || (scale == 1 && (!(minimum > 0) || !(maximum > 0)))) {
    return E_INVALIDARG;
  }
  mScale = scale;
  mMinimum = minimum;
  mMaximum = maximum;
  return S_OK;
}

double LControl::NormalizedToRange(double value) const {
  // For a range of 1 to 100, a normalized 0.5 gives 1 * 100^0.5 = 10 here and 1 + 0.5 * 99 = 50.5
  // on the linear scale.
  if (mScale == 1) return mMinimum * std::pow(mMaximum / mMinimum, value);
  return mMinimum + value * (mMaximum - mMinimum);
}

double LControl::RangeToNormalized(double userValue) const {
  // The minimum may be the larger end, so clamping uses the sorted ends and the conversion the
  // ends as set: minimum 10, maximum 0 and user value 2 give (2 - 10) / (0 - 10) = 0.8.
  const double high = std::max(mMinimum, mMaximum);
  const double low = std::min(mMinimum, mMaximum);
  const double x = userValue > high ? high : (userValue < low ? low : userValue);
  // Equal ends would make either formula below divide by zero.
  if (mMinimum == mMaximum) return 0.0;
  if (mScale == 1) return std::log(x / mMinimum) / std::log(mMaximum / mMinimum);
  return (x - mMinimum) / (mMaximum - mMinimum);
}

double LControl::SetRealValue(double userValue) {
  SetValue(RangeToNormalized(userValue));
  return NormalizedToRange(mValue);
}

// ==== Text and font ====

ZRRESULT LControl::SetText(const String &text) { return ApplyText(text, true) ? S_OK : S_FALSE; }

bool LControl::ApplyText(const String &text, bool relayout) {
  if (text == mText) return false;
  if (!mRootWindow.IsNull()) {
    if (IWindowOSServices *services = mRootWindow->GetWindowServices()) services->SetTitle(text);
  }
  mText = text;
  for (int32_t i = mLooks.GetCount() - 1; i >= 0; --i) {
    const RCPtr<LLook> &look = *mLooks.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!look.IsNull()) look->SetText(text);
  }
  if (relayout && !mLayout.IsNull()) {
    // One axis that does not clip and has no minimum size of its own is reason enough for a
    // layout; the break keeps it to one update when both qualify.
    for (int32_t axis = 0; axis < 2; ++axis) {
      if (mOverflow[axis] != LFontDescriptor::kOverflowClip &&
          mLayout->MinSize(axis).kind == kLimitNone) {
        UpdateLayout();
        break;
      }
    }
  }
  InvalidateAll();
  return true;
}

ZRRESULT LControl::SetFont(const RCPtr<LFont> &font) {
  if (font.IsNull()) return E_INVALIDARG;
  // The looks get the font before the comparison, so they take the new object even when equal face
  // name, size and style end the call with S_FALSE.
  for (int32_t i = mLooks.GetCount() - 1; i >= 0; --i) {
    const RCPtr<LLook> &look = *mLooks.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!look.IsNull()) look->SetFont(font);
  }
  if (!mFont.IsNull() &&
      (mFont.Get() == font.Get() ||
       (mFont->GetFaceName() == font->GetFaceName() && mFont->GetSize() == font->GetSize() &&
        mFont->GetStyle() == font->GetStyle()))) {
    return S_FALSE;
  }
  mFont = font;
  mFamilyInherited = false;
  mSizeRelative = false;
  mStyleInherited = false;
  OnFontChanged();
  // The former value is put back rather than false, so a nested call does not clear the flag for
  // an outer one that is still running.
  const bool wasRelaying = mRelayingChildren;
  mRelayingChildren = true;
  for (int32_t i = 0; i < mChildren.GetCount(); ++i) {
    mChildren.GetAt(static_cast<uint32_t>(i), kOrderInsertion)->UpdateFont();
  }
  mRelayingChildren = wasRelaying;
  if (LRootWindow *rootWindow = FindRootWindow()) {
    rootWindow->QueueLayout(RCPtr<LControl>(this));
  } else {
    UpdateLayout();
  }
  return S_OK;
}

// ==== Conditions ====

uint32_t LControl::GetConditions() const {
  uint32_t conditions = 0;
  if (mHasFocus) conditions |= kConditionHasFocus;
  if (mContainsFocus) conditions |= kConditionContainsFocus;
  if (mHover) conditions |= kConditionHover;
  if (mCapture) conditions |= kConditionCapture;
  if (mPressed[0]) conditions |= kConditionLeftPressed;
  if (mPressed[1]) conditions |= kConditionMiddlePressed;
  if (mPressed[2]) conditions |= kConditionRightPressed;
  if (mDragging[0]) conditions |= kConditionLeftDragging;
  if (mDragging[1]) conditions |= kConditionMiddleDragging;
  if (mDragging[2]) conditions |= kConditionRightDragging;
  if (IsEnabled(true)) conditions |= kConditionEnabled;
  if (IsShown(true)) conditions |= kConditionShown;
  // Highlighting has no bit of its own, so highlighting a control that is already hovered changes
  // no condition and announces nothing.
  if (mHover || mHighlighted) conditions |= kConditionHoverOrHighlighted;
  return conditions;
}

// Compares the conditions computed from the members with those last recorded and carries out the
// difference. Call it after changing a member that GetConditions reads; without a difference it
// does nothing.
void LControl::UpdateConditions() {
  const uint32_t current = GetConditions();
  const uint32_t previous = mConditionsParam->GetConditions();
  if (current == previous) return;
  // With a count of 0, a temporary reference must not be taken: its release would bring the count
  // back to 0 and destroy the control.
  RCPtr<LControl> self;
  if (GetRefCount() > 0) self = this;
  // Recorded before anything is announced, so a nested call from a handler compares with the new
  // conditions and does not announce this change again.
  mConditionsParam->Set(previous, current, mPressPoint);
  const RCPtr<LConditionsParam> param = mConditionsParam;

  if (mCursor != nullptr) {
    if (LRootWindow *rootWindow = FindRootWindow()) {
      // The saved cursor comes back only when hover and capture are both gone. Leaving during a
      // capture keeps the control's cursor until the capture ends, and returning during it does
      // not overwrite the saved one.
      if (param->TurnedOn(kConditionHover) && !mCapture) {
        mSavedCursor = rootWindow->SetCursor(mCursor);
      } else if ((param->TurnedOff(kConditionHover) && !mCapture) ||
                 (param->TurnedOff(kConditionCapture) && !mHover)) {
        rootWindow->SetCursor(mSavedCursor);
      }
    }
  }
  // A drag ends before its change is announced, while a new one begins only after the hook and all
  // notifications have run.
  if (mDragMode != kDragNone && param->TurnedOff(kConditionLeftDragging)) EndDrag();
  OnConditionsChanged(param);
  DistributeSimple(kNidConditionChange, param);
  for (const ConditionGroup &group : kConditionGroups) {
    if (param->Changed(group.bits)) DistributeSimple(group.name, param);
  }
  if (mDragMode != kDragNone && param->TurnedOn(kConditionLeftDragging)) BeginDrag();

  // When a hovered control goes out of view, or a capture ends away from the control, the root
  // window must find out anew what lies under the cursor.
  const bool vanished = mHover && param->Changed(kConditionShown) && !IsShown(true) && !mCapture;
  const bool captureEnded = param->TurnedOff(kConditionCapture) && !mHover;
  if (vanished || captureEnded) {
    if (LRootWindow *rootWindow = FindRootWindow()) {
      PointT<int32_t> local;
      rootWindow->HitTest(rootWindow->GetCursorPos(), local, true);
    }
  }
  // A child's overall enabled and shown states can follow from this control's, so the children
  // recompute theirs; each one that finds such a change passes it on to its own children.
  if (param->Changed(kConditionEnabled | kConditionShown)) {
    for (int32_t i = mChildren.GetCount() - 1; i >= 0; --i) {
      const RCPtr<LControl> child = mChildren.GetAt(static_cast<uint32_t>(i), kOrderInsertion);
      child->UpdateConditions();
    }
  }
}

void LControl::SetEnabled(bool enabled) {
  if (mLayout.IsNull() || enabled == mLayout->enabled) return;
  const RCPtr<LControl> self(this);
  mLayout->enabled = enabled;
  // A disabled control gives its focus up to the parent. The test after it works the other way: a
  // control that can take focus, or has a descendant that can, claims it from a parent holding it
  // directly.
  if (!enabled && HasOrContainsFocus() && !mParent.IsNull()) mParent->SetFocus(true);
  if ((CanTakeFocus() || HasFocusableDescendant()) && !mParent.IsNull() && mParent->mHasFocus) {
    SetFocus(true);
  }
  UpdateConditions();
  InvalidateAll();
  InvalidateUnclippedDescendants();
}

bool LControl::SetVisible(bool visible) {
  if (!mLayout.IsNull() && visible != mLayout->visible) {
    RCPtr<LControl> self;
    if (GetRefCount() > 0) self = this;
    // Hiding invalidates before the flag is cleared and showing after it is set, so the area is
    // invalidated in the visible state both times.
    if (!visible) {
      InvalidateAll();
      InvalidateUnclippedDescendants();
      mLayout->visible = false;
      if (HasOrContainsFocus() && !mParent.IsNull()) mParent->SetFocus(true);
    } else {
      mLayout->visible = true;
      if ((CanTakeFocus() || HasFocusableDescendant()) && !mParent.IsNull() &&
          mParent->mHasFocus) {
        SetFocus(true);
      }
      InvalidateAll();
      InvalidateUnclippedDescendants();
    }
    UpdateConditions();
  }
  // This is the overall state, not the control's own flag, so a call with true can still return
  // false.
  return IsShown(true);
}

void LControl::SetHighlighted(bool highlighted) {
  if (highlighted == mHighlighted) return;
  mHighlighted = highlighted;
  UpdateConditions();
}

// ==== Looks ====

int32_t LControl::AddLook(const RCPtr<LLook> &look) {
  // A new look starts with weight 0 and does not become active until SetLookWeight raises it. The
  // weights are filled up so that each look has one at its index.
  mLooks.AddItem(look);
  while (mLookWeights.size() < static_cast<size_t>(mLooks.GetCount())) mLookWeights.push_back(0.0f);
  return mLooks.GetCount() - 1;
}

float LControl::GetLookWeight(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= mLookWeights.size()) return 0.0f;
  return mLookWeights[static_cast<size_t>(index)];
}

// The first non-null look with a positive weight is the active one, even if a later look weighs
// more: weights 0, 0.3 and 0.7 give index 1.
int32_t LControl::GetActiveLookIndex() const {
  for (int32_t i = 0; i < mLooks.GetCount(); ++i) {
    if (!mLooks.GetConstPtrAt(static_cast<uint32_t>(i))->IsNull() && GetLookWeight(i) > 0.0f) {
      return i;
    }
  }
  return -1;
}

// An index inside the list gives its entry, even a null one. An index outside it, such as -1,
// falls back to the active look, then to the first non-null look, then to a null pointer.
const RCPtr<LLook> &LControl::GetLook(int32_t index) const {
  if (index >= 0 && index < mLooks.GetCount()) return *mLooks.GetConstPtrAt(static_cast<uint32_t>(index));
  const int32_t active = GetActiveLookIndex();
  if (active >= 0) return *mLooks.GetConstPtrAt(static_cast<uint32_t>(active));
  for (int32_t i = 0; i < mLooks.GetCount(); ++i) {
    const RCPtr<LLook> &look = *mLooks.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!look.IsNull()) return look;
  }
  return NullRCPtr<LLook>;
}

String LControl::GetLookName(uint32_t index) const {
  if (index < static_cast<uint32_t>(mLooks.GetCount())) {
    return String::Format(L"Look Index %02u:", index);
  }
  return String::Format(L"Undefined Look Index %02u:", index);
}

ZRRESULT LControl::SetLook(int32_t index, int32_t) {
  // A negative index becomes a huge unsigned one, which SetLookWeight refuses as out of range.
  return SetLookWeight(static_cast<uint32_t>(index), 1.0f, true);
}

ZRRESULT LControl::SetLookWeight(uint32_t index, float weight, bool exclusive) {
  if (index >= mLookWeights.size()) return E_INVALIDARG;
  bool changed = false;
  if (weight >= 0.0f && weight <= 1.0f) {
    changed = mLookWeights[index] != weight;
    mLookWeights[index] = weight;
  }
  // The other looks drop to 0: from weights 0.5, 0.5 and 0, setting index 1 to 1 exclusively gives
  // 0, 1 and 0.
  if (exclusive) {
    for (size_t i = mLookWeights.size(); i-- > 0;) {
      if (i == index) continue;
      if (mLookWeights[i] != 0.0f) changed = true;
      mLookWeights[i] = 0.0f;
    }
  }
  if (changed) InvalidateAll();
  return S_OK;
}

ZRRESULT LControl::SetLookRegion(int32_t index, const RectRegion &region) {
  const RCPtr<LLook> &look = GetLook(index);
  if (look.IsNull()) return E_INVALIDARG;
  look->GetClipRegion().Clear();
  look->GetClipRegion().AddRegion(region);
  InvalidateAll();
  return S_OK;
}

void LControl::ResetLookRegion(int32_t index) {
  const RCPtr<LLook> &look = GetLook(index);
  if (!look.IsNull()) look->GetClipRegion().Clear();
}

void LControl::ResetLookRegions() {
  for (int32_t i = mLooks.GetCount() - 1; i >= 0; --i) {
    const RCPtr<LLook> &look = *mLooks.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!look.IsNull()) look->GetClipRegion().Clear();
  }
}

// Gives look a the part of the control that look b's region leaves free. In a control 100 wide, a
// region of b over the left 60 columns leaves a the right 40.
ZRRESULT LControl::SetLookRegionToComplement(int32_t a, int32_t b) {
  const RCPtr<LLook> first = GetLook(a);
  const RCPtr<LLook> second = GetLook(b);
  if (first.IsNull() || second.IsNull()) return E_INVALIDARG;
  // A copy, since both indexes may name the same look.
  RectRegion inside;
  inside.AddRegion(second->GetClipRegion());
  RectRegion &region = first->GetClipRegion();
  region.Clear();
  // Adding 0.5 before the cast rounds to whole units: 99.6 becomes 100 and 99.4 becomes 99.
  region.AddRect(0, 0, static_cast<int32_t>(mRect.width + 0.5),
                 static_cast<int32_t>(mRect.height + 0.5));
  region.Subtract(inside);
  region.Optimize();
  InvalidateAll();
  return S_OK;
}

ZRRESULT LControl::UpdateLookPart(const ConstRCPtr<LBitmap> &bitmap, ResizeType resize,
                                  int32_t index, bool replaceClient) {
  const RCPtr<LLook> &look = GetLook(index);
  const ZRRESULT result =
      look.IsNull() ? E_FAIL : look->SetOverlayPart(bitmap, resize, replaceClient);
  if (result != S_FALSE && index == GetActiveLookIndex()) InvalidateAll();
  return result;
}

ZRRESULT LControl::UpdateAllLookParts(const ConstRCPtr<LBitmap> &bitmap, ResizeType resize,
                                      bool replaceClient) {
  ZRRESULT result = S_OK;
  const int32_t active = GetActiveLookIndex();
  for (int32_t i = mLooks.GetCount() - 1; i >= 0; --i) {
    const RCPtr<LLook> &look = *mLooks.GetConstPtrAt(static_cast<uint32_t>(i));
    if (look.IsNull()) continue;
    result = look->SetOverlayPart(bitmap, resize, replaceClient);
    // A failure stops the walk with the looks at higher indexes already changed. Otherwise the
    // result is that of the last look visited, the non-null one with the lowest index, or S_OK
    // without looks.
    if (result < 0) return result;
    if (result != S_FALSE && i == active) InvalidateAll();
  }
  return result;
}

ZRRESULT LControl::SetLookTextPart(const RCPtr<LVisualPart> &part, int32_t index) {
  const RCPtr<LLook> &look = GetLook(index);
  // The look is checked first, so a call lacking both look and part gives E_FAIL.
  if (look.IsNull()) return E_FAIL;
  if (part.IsNull()) return E_INVALIDARG;
  look->SetTextPart(part);
  return S_OK;
}

}  // namespace ZR
