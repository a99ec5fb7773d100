#include "Panel/UI/PresetEditorCommon/GetPresetFromMidiDeviceDlg.h"

#include <new>

#include "Panel/UI/PresetEditorCommon/PresetTransfer.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ObjectBase/Exceptions.h"

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct GetDialogErrorLines {
  static constexpr int kHandlerTable = 45;
  static constexpr int kActionButton = 49;
  static constexpr int kRegister = 50;
};

constexpr SPresetTransferTextIds kGetTexts = {
    L"LABEL_GET_PRESET_SUCEESS_MSGBOX_CAPTION",
    L"LABEL_GET_PRESET_SUCEESS_MSGBOX_TEXT",
    L"LABEL_GET_PRESET_FAILED_MSGBOX_CAPTION",
    L"LABEL_GET_PRESET_FAILED_DEVICE_NOT_CONNECTED_ERROR_MSGBOX_TEXT",
    L"LABEL_GET_PRESET_FAILED_DEVICE_PORT_NOT_AVILABLE_ERROR_MSGBOX_TEXT",
    L"LABEL_GET_PRESET_FAILED_FW_COMPATIBILITY_ERROR_MSGBOX_TEXT",
    L"LABEL_GET_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT",
};

static_assert(kGetTexts.AreListed());

constexpr const wchar_t kGetButtonName[] = L"getButton";
static_assert(DescriptorNameChecks::ListsChild(DescriptorNames::kGetPresetDialogChildren,
                                               kGetButtonName, DescriptorNames::kButton));

constexpr const char kGetInitialize[] = "LGetPresetFromMidiDeviceDlg::Initialize";

}  // namespace

LGetPresetFromMidiDeviceDlg::LGetPresetFromMidiDeviceDlg(const ZR::RCPtr<ZR::LControl> &parent,
                                                         const String &name)
    : ZR::LDialog(parent, name) {}

LGetPresetFromMidiDeviceDlg::~LGetPresetFromMidiDeviceDlg() = default;

void LGetPresetFromMidiDeviceDlg::ReceiveNotification(
    const ZR::NotificationDistributorRCPtr &sender,
    const ZR::ConstNotificationRCPtr &notification) {
  if (IsCreated() && ZR::DispatchAtLevel(mHandlerTable, sender, notification)) return;
  ZR::LDialog::ReceiveNotification(sender, notification);
}

ZRRESULT LGetPresetFromMidiDeviceDlg::UnregisterNotification(
    const ZR::NotificationDistributorRCPtr &distributor, ZR::NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return ZR::LDialog::UnregisterNotification(distributor, id);
}

ZRRESULT LGetPresetFromMidiDeviceDlg::Initialize() {
  const ZRRESULT result = ZR::LDialog::Initialize();
  if (result < 0) return result;
  mHandlerTable = new (std::nothrow) ZR::LNotificationHandler<LGetPresetFromMidiDeviceDlg>(this);
  if (mHandlerTable.IsNull()) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(E_OUTOFMEMORY, kGetInitialize,
                                   GetDialogErrorLines::kHandlerTable);
  }
  mActionButton =
      ZR::RCPtr<ZR::LButton>(dynamic_cast<ZR::LButton *>(GetChild(kGetButtonName).Get()));
  if (mActionButton.IsNull()) {
    ZR_RAISE_AT_LINE(Runtime, "Null Pointer : Cannot find child getButton", kGetInitialize,
                     GetDialogErrorLines::kActionButton);
  }
  const ZRRESULT registered = mHandlerTable->AddHandler(
      &LGetPresetFromMidiDeviceDlg::OnGetClicked,
      ZR::NotificationDistributorRCPtr(mActionButton.Get()), ZR::kNidLeftClick);
  if (registered < 0) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(registered, kGetInitialize, GetDialogErrorLines::kRegister);
  }
  return result;
}

void LGetPresetFromMidiDeviceDlg::SetRetryParams(uint32_t count, int32_t delayMilliseconds) {
  if (count == 0) return;
  mRetryCount = count;
  mRetryDelay = delayMilliseconds;
}

ZR::NHRESULT LGetPresetFromMidiDeviceDlg::OnGetClicked(const ZR::NotificationDistributorRCPtr &,
                                                       const ZR::ConstNotificationRCPtr &) {
  const ZR::RCPtr<ZR::LControl> self(this);
  const int32_t slot = ReadPresetSlot(*this);
  // Without a slot there is nothing to ask the controller for.
  if (slot < 0) return 1;
  if (GetPresetFromDevice(slot) >= 0 && mCloseOnSuccess) EndDialog(0);
  return 1;
}

int32_t LGetPresetFromMidiDeviceDlg::GetPresetFromDevice(int32_t slot) {
  return RunPresetTransfer(
      *this, kGetTexts, mRetryCount, mRetryDelay,
      [slot](ZR::LMidiManager &manager) { return manager.GetPresetFromMidiDevice(slot); });
}
