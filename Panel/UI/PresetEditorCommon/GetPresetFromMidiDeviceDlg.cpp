/*
 * Binds the shared preset-transfer code to fetching a preset: it supplies the text ids, the button
 * name, the error positions and the call that gets one slot from the MIDI manager. Initialize
 * hands the set-up over with a callback into GetPresetFromDevice, which leaves the attempts and
 * the report to RunPresetTransfer. The retry count and delay are read when a transfer starts, so
 * SetRetryParams has to be called before it.
 */
#include "Panel/UI/PresetEditorCommon/GetPresetFromMidiDeviceDlg.h"

#include "Panel/UI/PresetEditorCommon/PresetTransfer.h"

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct GetDialogErrorLines {
  static constexpr int kHandlerTable = 45;
  static constexpr int kActionButton = 49;
  static constexpr int kRegister = 50;
};

// The initializers are positional and of one type, so two swapped ids would still compile and show
// the wrong text.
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

// The shared code raises its errors with these values, so a missing button is reported under this
// dialog's function and file.
constexpr SPresetDialogSetUp kGetSetUp = {
    kGetButtonName,
    "LGetPresetFromMidiDeviceDlg::Initialize",
    __FILE__,
    GetDialogErrorLines::kHandlerTable,
    GetDialogErrorLines::kActionButton,
    GetDialogErrorLines::kRegister,
};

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
  // The callback holds a plain pointer to this dialog and must not be called once the dialog is
  // gone.
  SetUpPresetTransferDialog(*this, mHandlerTable, mActionButton, kGetSetUp, mCloseOnSuccess,
                            [this](int32_t slot) { return GetPresetFromDevice(slot); });
  return result;
}

void LGetPresetFromMidiDeviceDlg::SetRetryParams(uint32_t count, int32_t delayMilliseconds) {
  // A count of 0 keeps both earlier settings: SetRetryParams(0, 500) does not change the delay
  // either.
  if (count == 0) return;
  mRetryCount = count;
  mRetryDelay = delayMilliseconds;
}

int32_t LGetPresetFromMidiDeviceDlg::GetPresetFromDevice(int32_t slot) {
  // The lambda gets a reference, so it runs only when there is a MIDI manager; without one the
  // result is -1 and no attempt is made.
  return RunPresetTransfer(
      *this, kGetTexts, mRetryCount, mRetryDelay,
      [slot](ZR::LMidiManager &manager) { return manager.GetPresetFromMidiDevice(slot); });
}
