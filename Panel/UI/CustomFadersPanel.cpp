/*
 * Paints each fader button in two colours of its fader and asks the device view for the fader's
 * editor when a button is checked. Initialize gathers the buttons and registers the handlers.
 * Colours are read from the engine at every draw, so a parameter change needs no more than an
 * invalidation. Painting numbers the faders by their place in mFaderButtons, while the editor
 * request numbers them by drawing order, so the two orders must agree for a button to open the
 * fader whose colours it shows.
 */
#include "Panel/UI/CustomFadersPanel.h"

#include "DeviceControl/GeneratedCode/Engine/Src/EngineNotificationNames.h"
#include "DeviceControl/GeneratedCode/Engine/Src/RootModuleEngine.h"
#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/MainControl.h"
#include "Panel/UI/PadGroups.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Renderer/Renderer.h"
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"

namespace ZR {

namespace {

constexpr const char *kFadersInitialize = "ZR::LCustomFadersPanel::Initialize";

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct FaderStripErrorLines {
  static constexpr int kFaderButton = 44;
  static constexpr int kRegistration = 49;
};

// The fader's parameters the strip paints with, by offset from the fader's first id.
constexpr int32_t kStripFaderColorOffset = 6;
constexpr int32_t kStripTipColorOffset = 7;
// The tip takes the upper part of a button: its height divided by this.
constexpr double kStripTipDivisor = 1.9;

// Half away from zero; values past the 32-bit range are held at its ends.
int32_t RoundStripCoordinate(double value) {
  // 2.5 becomes 3.0 and -2.5 becomes -3.0 before the cast, which drops any remaining fraction.
  const double rounded = value >= 0 ? value + 0.5 : value - 0.5;
  // Written as a negated comparison so that a NaN ends here too. Both limits are tested before the
  // cast because converting a double outside the integer's range is undefined.
  if (!(rounded > -2147483648.0)) return INT32_MIN;
  if (rounded >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(rounded);
}

// The colour of a fader's colour parameter; an unreadable one reads as black with full alpha.
ColorRGBA StripColour(LPresetEditorAppEngine *engine, int32_t id) {
  Variant value;
  if (engine != nullptr) engine->GetParamValue(ParamDescriptor(id), value);
  return ColorRGBA(VariantToColor(value));
}

}  // namespace

LCustomFadersPanel::LCustomFadersPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LCustomFadersPanel::~LCustomFadersPanel() = default;

void LCustomFadersPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                             const ConstNotificationRCPtr &notification) {
  // Notifications that arrive before the strip is created go straight to the base class.
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LCustomFadersPanel::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                    NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LCustomFadersPanel::Initialize() {
  LPanel::Initialize();
  mHandlerTable = new LNotificationHandler<LCustomFadersPanel>(this);
  ControlArray descendants;
  GetAllDescendants(descendants);
  // Emptied first, so that running the set-up again would not list the buttons twice.
  mFaderButtons.RemoveAll();
  for (int32_t i = 0; i < descendants.GetCount(); ++i) {
    RCPtr<LButton> button(dynamic_cast<LButton *>(descendants.GetConstData()[i].Get()));
    if (button.IsNull()) {
      ZR_RAISE_AT_LINE(Runtime, "Null Pointer : Child Control Not Found", kFadersInitialize,
                       FaderStripErrorLines::kFaderButton);
    }
    mFaderButtons.AddItem(button);
  }
  for (int32_t i = 0; i < mFaderButtons.GetCount(); ++i) {
    const RCPtr<LButton> &button = mFaderButtons.GetConstData()[i];
    mHandlerTable->AddHandler(&LCustomFadersPanel::OnFaderValueChanged,
                              NotificationDistributorRCPtr(button.Get()), kNidValueChange);
    button->SetIsRadio(true);
    button->SetAutoValueSet(true);
  }
  const ZRRESULT registered = mHandlerTable->AddHandler(
      &LCustomFadersPanel::OnParamModuleStateChange,
      NotificationDistributorRCPtr(GetApplicationNotificationCenter().Get()),
      kNidParamModuleStateChange);
  // Without this registration a changed colour would not cause a redraw and the strip would go on
  // showing the old one, so a refusal is raised instead of ignored.
  if (registered < 0) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(registered, kFadersInitialize,
                                   FaderStripErrorLines::kRegistration);
  }
  return 0;
}

// With the list empty, drawing and ClearSelection have nothing to go through, and SelectButton
// answers 0 for every index.
ZRRESULT LCustomFadersPanel::ReleaseInternalReferences() {
  mFaderButtons.RemoveAll();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

void LCustomFadersPanel::ClearSelection() {
  const RCPtr<LControl> self(this);
  for (int32_t i = 0; i < mFaderButtons.GetCount(); ++i) {
    // A counted copy, not a reference into the list, because unchecking notifies listeners while
    // the button is in use. OnFaderValueChanged ignores these notifications, as the value is then
    // below 0.5.
    const RCPtr<LButton> button = mFaderButtons.GetConstData()[i];
    if (!button.IsNull() && button->GetValue() >= 0.5) button->SetChecked(false);
  }
}

ZRRESULT LCustomFadersPanel::SelectButton(uint8_t index) {
  const int32_t count = mFaderButtons.GetCount();
  // With eight buttons, index 8 answers 8, while a valid index answers 1 or 0. The count therefore
  // has to be told apart from the checked state by the caller.
  if (index >= count) return count;
  const RCPtr<LControl> self(this);
  const RCPtr<LButton> button = mFaderButtons.GetConstData()[index];
  if (button.IsNull()) return 0;
  button->SetChecked(true);
  // Read back after the call instead of assumed, since listeners have had the chance to change the
  // button.
  return button->GetValue() >= 0.5 ? 1 : 0;
}

void LCustomFadersPanel::DrawCustomLayered(const RCPtr<LRenderer> &renderer) {
  if (renderer.IsNull()) return;
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  // Only the controller's faders: a longer button list has no colours of its own.
  const int32_t count = mFaderButtons.GetCount() < kFaderCount ? mFaderButtons.GetCount()
                                                               : kFaderCount;
  for (int32_t fader = 0; fader < count; ++fader) {
    // Fader 0 starts at id 512, so its body colour is id 518 and its tip colour id 519.
    const int32_t first = kFirstFaderOffset + kFaderParamCount * fader;
    const RectT<double> &rect = mFaderButtons.GetConstData()[fader]->GetRect();
    const int32_t x = RoundStripCoordinate(rect.x);
    const int32_t y = RoundStripCoordinate(rect.y);
    const int32_t width = RoundStripCoordinate(rect.width);
    const int32_t height = RoundStripCoordinate(rect.height);
    // The body is what remains after the rounded tip, so the two fills meet without a gap or
    // overlap. With y 10 and height 40 the tip is 21 high (40 / 1.9 = 21.05), and the body starts
    // at 31, is 19 high and ends at 50.
    const int32_t tip = RoundStripCoordinate(height / kStripTipDivisor);
    // Summed in doubles, so that a button at the ends of the range cannot overflow.
    const int32_t bodyY = RoundStripCoordinate(static_cast<double>(y) + tip);
    const int32_t bodyHeight = RoundStripCoordinate(static_cast<double>(height) - tip);
    renderer->FillRectangle({x, y, width, tip},
                            StripColour(engine.Get(), first + kStripTipColorOffset), true);
    renderer->FillRectangle({x, bodyY, width, bodyHeight},
                            StripColour(engine.Get(), first + kStripFaderColorOffset), true);
  }
}

// With two leading children that take no focus, a button at drawing position 4 stands for fader 2.
// Only direct children of the strip get a number. The count stops at the first focusable child, so
// a later child without focus still uses up a position and shifts the buttons behind it.
int32_t LCustomFadersPanel::FaderOfButton(const LControl &button) const {
  if (button.GetParent().Get() != this) return -1;
  const int32_t position = GetChildIndex(&button, kOrderDrawing);
  if (position < 0) return -1;
  int32_t unfocusable = 0;
  const int32_t children = GetChildCount();
  while (unfocusable < children &&
         GetChildList()
             .GetConstAt(static_cast<uint32_t>(unfocusable), kOrderDrawing)
             ->IsNotFocusable(false)) {
    ++unfocusable;
  }
  const int32_t fader = position - unfocusable;
  // A negative difference means that the control is itself one of the leading children without
  // focus.
  return fader >= 0 && fader < kFaderCount ? fader : -1;
}

NHRESULT LCustomFadersPanel::OnFaderValueChanged(const NotificationDistributorRCPtr &sender,
                                                 const ConstNotificationRCPtr &) {
  const LButton *button = dynamic_cast<const LButton *>(sender.Get());
  // When the selection moves, the button being unchecked reports a change as well; only the one
  // now checked may ask for an editor.
  if (button == nullptr || button->GetValue() < 0.5) return 0;
  const int32_t fader = FaderOfButton(*button);
  if (fader < 0) return 0;
  // A strip outside the main window has no device view to show an editor in.
  LMainControl *main = ::FindMainControl(*this);
  if (main == nullptr || main->GetDeviceView().IsNull()) return 0;
  // ShowEditor can come back to this strip to check or clear buttons, so the panel is held until
  // it returns.
  const RCPtr<LControl> self(this);
  main->GetDeviceView()->ShowEditor(kEditorFader, fader);
  return 0;
}

NHRESULT LCustomFadersPanel::OnParamModuleStateChange(const NotificationDistributorRCPtr &,
                                                      const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return 1;
  const LRefCountedObject *payload = notification->GetPayload().Get();
  const RCPtr<LControl> self(this);
  // A change arrives either as a single pair or as a list of many; a payload of another class is
  // ignored.
  if (const auto *pair = dynamic_cast<const ParamModuleStatePair *>(payload)) {
    OnParamChanged(pair->first.id);
  } else if (const auto *list = dynamic_cast<const ParamModuleStateList *>(payload)) {
    ParamValuesReader reader(*list);
    for (;;) {
      Variant value;
      Variant extra;
      int32_t id = -1;
      int32_t result = 0;
      if (!reader.Next(value, id, extra, result)) break;
      // An entry with a non-zero result is skipped, and the reading goes on with the next one.
      if (result == 0) OnParamChanged(id);
    }
  }
  return 1;
}

// Invalidates the whole strip without working out which button is concerned: id 511 does nothing,
// id 512 redraws all of it.
void LCustomFadersPanel::OnParamChanged(int32_t id) {
  // The global settings' ids count too: they follow the faders' ids.
  if (id >= kFirstFaderOffset) InvalidateAll();
}

}  // namespace ZR
