/*
 * Sends the editor's project to the controller slot picked in a modal dialog. Initialize wires the
 * send button through SetUpPresetTransferDialog; a press then comes back with the slot to
 * SendPresetToDevice, which hands RunPresetTransfer the texts, the retry settings and the one call
 * to the MIDI manager. The handler table made in Initialize carries the clicks, so no press starts
 * a transfer before that.
 */
#include "Panel/UI/PresetEditorCommon/SendPresetToMidiDeviceDlg.h"

#include "Panel/UI/PresetEditorCommon/PresetTransfer.h"

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct SendDialogErrorLines {
  static constexpr int kHandlerTable = 44;
  static constexpr int kActionButton = 48;
  static constexpr int kRegister = 49;
};

constexpr SPresetTransferTextIds kSendTexts = {
    L"LABEL_SEND_PRESET_SUCEESS_MSGBOX_CAPTION",
    L"LABEL_SEND_PRESET_SUCEESS_MSGBOX_TEXT",
    L"LABEL_SEND_PRESET_FAILED_MSGBOX_CAPTION",
    L"LABEL_SEND_PRESET_FAILED_DEVICE_NOT_CONNECTED_ERROR_MSGBOX_TEXT",
    L"LABEL_SEND_PRESET_FAILED_DEVICE_PORT_NOT_AVILABLE_ERROR_MSGBOX_TEXT",
    L"LABEL_SEND_PRESET_FAILED_FW_COMPATIBILITY_ERROR_MSGBOX_TEXT",
    L"LABEL_SEND_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT",
};

// An id that is not listed stops the build here; at run time it would only mean that no box
// appears.
static_assert(kSendTexts.AreListed());

constexpr const wchar_t kSendButtonName[] = L"send";
static_assert(DescriptorNameChecks::ListsChild(DescriptorNames::kSendPresetDialogChildren,
                                               kSendButtonName, DescriptorNames::kButton));

constexpr SPresetDialogSetUp kSendSetUp = {
    kSendButtonName,
    "LSendPresetToMidiDeviceDlg::Initialize",
    __FILE__,
    SendDialogErrorLines::kHandlerTable,
    SendDialogErrorLines::kActionButton,
    SendDialogErrorLines::kRegister,
};

}  // namespace

LSendPresetToMidiDeviceDlg::LSendPresetToMidiDeviceDlg(const ZR::RCPtr<ZR::LControl> &parent,
                                                       const String &name)
    : ZR::LDialog(parent, name) {}

LSendPresetToMidiDeviceDlg::~LSendPresetToMidiDeviceDlg() = default;

void LSendPresetToMidiDeviceDlg::ReceiveNotification(
    const ZR::NotificationDistributorRCPtr &sender,
    const ZR::ConstNotificationRCPtr &notification) {
  if (IsCreated() && ZR::DispatchAtLevel(mHandlerTable, sender, notification)) return;
  ZR::LDialog::ReceiveNotification(sender, notification);
}

ZRRESULT LSendPresetToMidiDeviceDlg::UnregisterNotification(
    const ZR::NotificationDistributorRCPtr &distributor, ZR::NotificationID id) {
  // The table is null until Initialize has passed the base's set-up; a call before that goes to
  // the base alone.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return ZR::LDialog::UnregisterNotification(distributor, id);
}

ZRRESULT LSendPresetToMidiDeviceDlg::Initialize() {
  const ZRRESULT result = ZR::LDialog::Initialize();
  if (result < 0) return result;
  // The handler keeps this and a reference to mCloseOnSuccess, not its value, so a later change of
  // the flag counts at the next press.
  SetUpPresetTransferDialog(*this, mHandlerTable, mActionButton, kSendSetUp, mCloseOnSuccess,
                            [this](int32_t slot) { return SendPresetToDevice(slot); });
  return result;
}

void LSendPresetToMidiDeviceDlg::SetRetryParams(uint32_t count, int32_t delayMilliseconds) {
  // A count of 0 would make RunPresetTransfer try nothing and return 1 without a box, so the delay
  // is dropped with it too.
  if (count == 0) return;
  mRetryCount = count;
  mRetryDelay = delayMilliseconds;
}

int32_t LSendPresetToMidiDeviceDlg::SendPresetToDevice(int32_t slot) {
  // With a count of 3 and a delay of 500, three results of -3 cost 1500 ms of sleep before the
  // box, as the last try is followed by a pause too; a -1 ends the tries at once.
  return RunPresetTransfer(
      *this, kSendTexts, mRetryCount, mRetryDelay,
      [slot](ZR::LMidiManager &manager) { return manager.SendPresetToMidiDevice(slot); });
}
