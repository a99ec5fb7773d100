#include "Panel/UI/CustomPadsPanel.h"

#include <cmath>

#include "DeviceControl/GeneratedCode/Engine/Src/EngineNotificationNames.h"
#include "DeviceControl/GeneratedCode/Engine/Src/RootModuleEngine.h"
#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/MainControl.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/LayoutDescriptor.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Renderer/Renderer.h"
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr const char *kPadsInitialize = "ZR::LCustomPadsPanel::Initialize";
// The lines the set-up errors carry; callers and logs compare the texts.
constexpr int kPadNotButtonLine = 52;
constexpr int kRegistrationFailedLine = 61;

// The arrow keys as virtual keys.
constexpr uint32_t kVirtualKeyLeft = 0x25;
constexpr uint32_t kVirtualKeyUp = 0x26;
constexpr uint32_t kVirtualKeyRight = 0x27;
constexpr uint32_t kVirtualKeyDown = 0x28;

constexpr uint32_t kLastCell = kPadsPerRow - 1;

// The pad number in a pad button's name ("pad" and 1 to 64): 0 to 63, or -1 for any other name.
int32_t PadOfButtonName(const String &name) {
  constexpr int32_t kPrefixLength = 3;
  const int32_t length = name.GetLength();
  if (length <= kPrefixLength || length > kPrefixLength + 2) return -1;
  int32_t number = 0;
  for (int32_t i = kPrefixLength; i < length; ++i) {
    const wchar_t c = name.GetData()[i];
    if (c < L'0' || c > L'9') return -1;
    number = number * 10 + (c - L'0');
  }
  return number >= 1 && number <= kPadCount ? number - 1 : -1;
}

// The control's tab stop, or -1 without a layout.
int32_t TabStopOf(const LControl &control) {
  return control.GetLayout().IsNull() ? -1 : control.GetLayout()->tabStop;
}

// Rounds half away from zero, as the pads' fill rectangles are placed.
int32_t RoundAway(double value) { return static_cast<int32_t>(std::round(value)); }

bool IsArrowKey(uint32_t virtualKey) {
  return virtualKey >= kVirtualKeyLeft && virtualKey <= kVirtualKeyDown;
}

}  // namespace

LCustomPadsPanel::LCustomPadsPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LCustomPadsPanel::~LCustomPadsPanel() = default;

bool LCustomPadsPanel::AcceptsDrop(const RCPtr<LControl> &) { return false; }

void LCustomPadsPanel::OnDragEnter(const RCPtr<LControl> &) {}

void LCustomPadsPanel::OnDragLeave(const RCPtr<LControl> &) {
  mDragKind = kPadPresetNone;
  mDragAnchor.Reset();
}

ZRRESULT LCustomPadsPanel::OnDrop(const RCPtr<LControl> &) { return E_FAIL; }

ZRRESULT LCustomPadsPanel::DropDrumGroup(uint8_t) { return E_NOTIMPL; }

ZRRESULT LCustomPadsPanel::DropChromaticKeyboardGroup(uint8_t) { return E_NOTIMPL; }

ZRRESULT LCustomPadsPanel::DropScaledKeyboardGroup(uint8_t) { return E_NOTIMPL; }

ZRRESULT LCustomPadsPanel::RebuildPadGroups() { return S_OK; }

ZRRESULT LCustomPadsPanel::RemoveGroupButtons() {
  for (int32_t i = 0; i < mGroupButtons.GetCount(); ++i) {
    RemoveChild(RCPtr<LControl>(mGroupButtons.GetConstData()[i].Get()));
  }
  mGroupButtons.RemoveAll();
  return S_OK;
}

ZRRESULT LCustomPadsPanel::ReleaseInternalReferences() {
  mDragAnchor.Reset();
  mGroupButtons.RemoveAll();
  mPadButtons.RemoveAll();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

void LCustomPadsPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                           const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LCustomPadsPanel::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                  NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LCustomPadsPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LCustomPadsPanel>(this);

  ControlArray descendants;
  GetAllDescendants(descendants);
  mPadButtons.RemoveAll();
  for (int32_t i = 0; i < descendants.GetCount(); ++i) {
    RCPtr<LButton> button(
        dynamic_cast<LButton *>(descendants.GetConstData()[i].Get()));
    if (button.IsNull()) {
      ZR_RAISE_AT_LINE(Runtime, "Null Pointer : Child Control Not Found", kPadsInitialize,
                       kPadNotButtonLine);
    }
    mPadButtons.AddItem(button);
  }
  for (int32_t i = 0; i < mPadButtons.GetCount(); ++i) {
    const RCPtr<LButton> &button = mPadButtons.GetConstData()[i];
    const NotificationDistributorRCPtr distributor(button.Get());
    mHandlerTable->AddHandler(&LCustomPadsPanel::OnPadValueChanged, distributor,
                              kNidValueChange);
    mHandlerTable->AddHandler(&LCustomPadsPanel::OnRightClick, distributor, kNidRightClick);
    mHandlerTable->AddHandler(&LCustomPadsPanel::OnPadFocusChange, distributor,
                              kNidHasFocusConditionChange);
    button->SetIsRadio(true);
    button->SetAutoValueSet(true);
  }

  const ZRRESULT registered = mHandlerTable->AddHandler(
      &LCustomPadsPanel::OnParamModuleStateChange,
      NotificationDistributorRCPtr(GetApplicationNotificationCenter().Get()),
      kNidParamModuleStateChange);
  if (registered < 0) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(registered, kPadsInitialize, kRegistrationFailedLine);
  }
  SetWrapFocusNavigation(true);
  for (auto &row : mCursor) {
    for (uint8_t &cell : row) cell = 0;
  }
  return S_OK;
}

// ---- Selection and colours ----

void LCustomPadsPanel::ClearSelection() {
  const RCPtr<LControl> self(this);
  for (int32_t i = 0; i < mPadButtons.GetCount(); ++i) {
    const RCPtr<LButton> button = mPadButtons.GetConstData()[i];
    if (button->GetValue() >= 0.5) button->SetChecked(false);
  }
  for (int32_t i = 0; i < mGroupButtons.GetCount(); ++i) {
    const RCPtr<LButton> button = mGroupButtons.GetConstData()[i];
    if (button->GetValue() >= 0.5) button->SetChecked(false);
  }
}

ZRRESULT LCustomPadsPanel::SelectButton(uint8_t index) {
  if (index >= mPadButtons.GetCount()) return mPadButtons.GetCount();
  const RCPtr<LButton> button = mPadButtons.GetConstData()[index];
  button->SetChecked(true);
  return S_OK;
}

void LCustomPadsPanel::SetShowOffColors(bool showOff) {
  mShowOffColors = showOff;
  InvalidateAll();
}

void LCustomPadsPanel::DrawCustomLayered(const RCPtr<LRenderer> &renderer) {
  if (renderer.IsNull()) return;
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  const double scale = GetScaleFactor();
  const uint32_t offset = mShowOffColors ? kPadParamOffColor : kPadParamOnColor;
  // Only the grid's own pads: a button list longer than the grid has no colours of its own.
  const int32_t count = mPadButtons.GetCount() < kPadCount ? mPadButtons.GetCount() : kPadCount;
  for (int32_t pad = 0; pad < count; ++pad) {
    Variant value;
    if (!engine.IsNull()) engine->GetParamValue(ParamDescriptor(PadParamId(pad, offset)), value);
    // An unreadable colour reads as black: the conversion always gives full alpha.
    const ColorRGBA fill(VariantToColor(value));
    const RectT<double> &rect = mPadButtons.GetConstData()[pad]->GetRect();
    const RectT<int32_t> inset{RoundAway(rect.x + scale), RoundAway(rect.y + scale),
                               RoundAway(rect.width - 2 * scale),
                               RoundAway(rect.height - 2 * scale)};
    renderer->FillRectangle(inset, fill, true);
  }
}

// ---- Handlers ----

NHRESULT LCustomPadsPanel::OnPadValueChanged(const NotificationDistributorRCPtr &sender,
                                             const ConstNotificationRCPtr &) {
  const RCPtr<LButton> button(dynamic_cast<LButton *>(sender.Get()));
  if (button.IsNull() || button->GetValue() < 0.5) return 0;
  const int32_t pad = PadOfButtonName(button->GetName());
  if (pad < 0) return 0;
  LMainControl *main = ::FindMainControl(*this);
  if (main == nullptr || main->GetDeviceView().IsNull()) return 0;
  const RCPtr<LControl> self(this);
  main->GetDeviceView()->ShowEditor(kEditorPad, pad);
  return 0;
}

NHRESULT LCustomPadsPanel::OnRightClick(const NotificationDistributorRCPtr &,
                                        const ConstNotificationRCPtr &) {
  const RCPtr<LMenuDescriptor> menu = GetContextMenu();
  if (menu.IsNull()) return 1;
  if (const RCPtr<LControl> existing = GetChild(L"contextMenu"); !existing.IsNull()) {
    existing->SetFocus(true);
  }
  CreateContextMenu(menu);
  return 1;
}

NHRESULT LCustomPadsPanel::OnPadFocusChange(const NotificationDistributorRCPtr &sender,
                                            const ConstNotificationRCPtr &) {
  const LControl *control = dynamic_cast<const LControl *>(sender.Get());
  if (control == nullptr || !control->HasFocus()) return 0;
  const int32_t tabStop = TabStopOf(*control);
  if (tabStop >= 0 && tabStop < kPadCount) {
    SetCurrentCell(static_cast<uint32_t>(tabStop % kPadsPerRow),
                   static_cast<uint32_t>(tabStop / kPadsPerRow));
  }
  return 0;
}

NHRESULT LCustomPadsPanel::OnParamModuleStateChange(const NotificationDistributorRCPtr &,
                                                    const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return 1;
  const LRefCountedObject *payload = notification->GetPayload().Get();
  const RCPtr<LControl> self(this);
  if (const auto *pair = dynamic_cast<const ParamModuleStatePair *>(payload)) {
    OnPadParamChanged(pair->first.id);
  } else if (const auto *list = dynamic_cast<const ParamModuleStateList *>(payload)) {
    const uint32_t count = list->GetArrayCount();
    for (uint32_t i = 0; i < count; ++i) {
      Variant value;
      Variant extra;
      int32_t id = -1;
      if (list->GetParamValue(i, value, id, extra) == 0) OnPadParamChanged(id);
    }
  }
  return 1;
}

void LCustomPadsPanel::OnPadParamChanged(int32_t id) {
  if (id < 0 || id >= kPadCount * kParamsPerPad) return;
  if ((id & 7) == kPadParamGroupByte) RebuildPadGroups();
  InvalidateAll();
}

// ---- Keyboard cursor ----

ZRRESULT LCustomPadsPanel::SetCurrentCell(uint32_t column, uint32_t row) {
  if (column > kLastCell || row > kLastCell) return E_FAIL;
  for (auto &cells : mCursor) {
    for (uint8_t &cell : cells) cell = 0;
  }
  mCursor[row][column] = 1;
  return S_OK;
}

ZRRESULT LCustomPadsPanel::GetCurrentCell(uint32_t &column, uint32_t &row) const {
  for (uint32_t r = 0; r <= kLastCell; ++r) {
    for (uint32_t c = 0; c <= kLastCell; ++c) {
      if (mCursor[r][c] == 1) {
        column = c;
        row = r;
        return S_OK;
      }
    }
  }
  return E_FAIL;
}

void LCustomPadsPanel::CurrentCell(uint32_t &column, uint32_t &row) const {
  if (GetCurrentCell(column, row) == S_OK) return;
  column = 0;
  row = 0;
  const RCPtr<LControl> focused = GetFocusedChild();
  if (focused.IsNull() || dynamic_cast<LButton *>(focused.Get()) == nullptr) return;
  const int32_t tabStop = TabStopOf(*focused);
  if (tabStop >= 0 && tabStop < kPadCount) {
    column = static_cast<uint32_t>(tabStop % kPadsPerRow);
    row = static_cast<uint32_t>(tabStop / kPadsPerRow);
  }
}

void LCustomPadsPanel::StepCell(uint32_t virtualKey, uint32_t &column, uint32_t &row) const {
  CurrentCell(column, row);
  switch (virtualKey) {
    case kVirtualKeyUp:
      row = row == kLastCell ? 0 : row + 1;
      break;
    case kVirtualKeyDown:
      row = row == 0 ? kLastCell : row - 1;
      break;
    case kVirtualKeyLeft:
      column = column == 0 ? kLastCell : column - 1;
      break;
    case kVirtualKeyRight:
      column = column == kLastCell ? 0 : column + 1;
      break;
    default:
      break;
  }
}

RCPtr<LButton> LCustomPadsPanel::GetButtonAtCell(uint32_t column, uint32_t row) const {
  const uint32_t pad = row * kPadsPerRow + column;
  if (pad >= static_cast<uint32_t>(mPadButtons.GetCount())) return nullptr;
  const RCPtr<LButton> &button = mPadButtons.GetConstData()[pad];
  if (button->IsEnabled(false)) return button;
  return FindGroupButtonForPad(pad);
}

RCPtr<LButton> LCustomPadsPanel::FindGroupButtonForPad(uint32_t pad) const {
  if (pad >= static_cast<uint32_t>(mPadButtons.GetCount())) return nullptr;
  if (mPadButtons.GetConstData()[pad]->IsEnabled(false)) return nullptr;
  struct SKindPrefix {
    const wchar_t *prefix;
    ZRRESULT (*makeList)(unsigned char, PadList &);
  };
  static constexpr SKindPrefix kKinds[] = {
      {L"ChromaticKeyboardGroupButton_", &MakeChromaticGroupPadList},
      {L"DrumGroupButton_", &MakeDrumGroupPadList},
      {L"ScaledKeyboardGroupButton_", &MakeScaledGroupPadList},
  };
  for (int32_t i = 0; i < mGroupButtons.GetCount(); ++i) {
    const RCPtr<LButton> &groupButton = mGroupButtons.GetConstData()[i];
    const int32_t anchor = TabStopOf(*groupButton);
    if (anchor < 0 || anchor >= kPadCount) continue;
    const String &name = groupButton->GetName();
    for (const SKindPrefix &kind : kKinds) {
      const String prefix(kind.prefix);
      if (name.GetLength() < prefix.GetLength() ||
          name.Mid(0, static_cast<uint32_t>(prefix.GetLength())) != prefix) {
        continue;
      }
      PadList pads;
      kind.makeList(static_cast<unsigned char>(anchor), pads);
      for (int32_t p = 0; p < pads.GetCount(); ++p) {
        if (pads.GetConstData()[p] == pad) return groupButton;
      }
      break;
    }
  }
  return nullptr;
}

ZRRESULT LCustomPadsPanel::HandleKey(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return S_OK;
  const KeyCode &code = key->GetKey();
  const bool isVirtualKey = (code.code & (kKeyCodePressed | kKeyCodeNoKey)) != 0;
  const uint32_t virtualKey = code.GetVirtualKey();
  if (!isVirtualKey || !IsArrowKey(virtualKey)) return S_OK;

  const RCPtr<LControl> self(this);
  uint32_t column = 0;
  uint32_t row = 0;
  CurrentCell(column, row);
  const RCPtr<LButton> from = GetButtonAtCell(column, row);
  StepCell(virtualKey, column, row);
  RCPtr<LButton> to = GetButtonAtCell(column, row);
  // Inside a group the cursor moves on until it leaves the group's button; a group that fills
  // a whole row or column can keep it there.
  const bool isGroupButton = !to.IsNull() && to != mPadButtons.GetConstData()[row * kPadsPerRow + column];
  if (isGroupButton && to == from) {
    for (int32_t round = 0; round < kPadsPerRow; ++round) {
      StepCell(virtualKey, column, row);
      SetCurrentCell(column, row);
      to = GetButtonAtCell(column, row);
      if (to != from) break;
    }
  }
  if (!to.IsNull()) to->SetFocus(true);
  SetCurrentCell(column, row);
  return S_OK;
}

}  // namespace ZR
