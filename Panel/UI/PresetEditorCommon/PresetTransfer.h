#pragma once
// What the get-project and send-project dialogs share: their set-up, the slot the user picked,
// the transfer tried a bounded number of times on the user-interface thread, and the one
// message box that tells the user how it ended.
#include <cstdint>
#include <functional>
#include <new>
#include <utility>

#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/UI/PresetEditorCommon/DescriptorNameChecks.h"
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

// The string-table ids of the texts that report a transfer's outcome.
struct SPresetTransferTextIds {
  // Whether the application's string table is checked for every id.
  constexpr bool AreListed() const;

  const wchar_t *successCaption;
  const wchar_t *successText;
  const wchar_t *failedCaption;
  const wchar_t *notConnectedText;      // -1
  const wchar_t *portNotAvailableText;  // -4
  const wchar_t *firmwareText;          // -2
  // Every other failure once the tries are used up: no reply, a MIDI error, an argument the
  // MIDI manager refused.
  const wchar_t *midiErrorText;
};

constexpr bool SPresetTransferTextIds::AreListed() const {
  for (const wchar_t *id : {successCaption, successText, failedCaption, notConnectedText,
                            portNotAvailableText, firmwareText, midiErrorText}) {
    if (!DescriptorNameChecks::ListsApplicationText(id)) return false;
  }
  return true;
}

// The row picked in the dialog's "presetSlot" -> "comboBox", which is the slot number (0 "Ram",
// 1 to 24 "Project 1" to "Project 24"); -1 when no row is selected or either child is missing.
int32_t ReadPresetSlot(const ZR::LControl &dialog);

// Runs transfer with the application's MIDI manager up to retryCount times while the busy
// indicator shows. A success (0 or more) and the failures that another try cannot mend (-1 no
// controller, -2 firmware too old, -4 ports not available) end the tries at once; after any
// other result the user-interface thread sleeps retryDelay milliseconds (also after the last
// try; a delay of 0 or less is no pause) and tries again. Then, the busy indicator gone, one
// message box (OK only) reports the last result with the texts of ids; a text that is missing
// from the string tables shows no box. Without a MIDI manager nothing is tried and the controller counts as not
// connected. The last result of transfer (-1 without a manager; 1, with no box, when
// retryCount is 0).
int32_t RunPresetTransfer(const ZR::LControl &dialog, const SPresetTransferTextIds &ids,
                          uint32_t retryCount, int32_t retryDelay,
                          const std::function<int32_t(ZR::LMidiManager &)> &transfer);

// Where a transfer dialog's set-up errors point: the dialog's Initialize and source file, and
// the lines its error texts carry (part of the texts, so they stay whatever code raises them).
struct SPresetDialogSetUp {
  const wchar_t *actionButtonName;
  const char *function;
  const char *file;
  int handlerTableLine;
  int actionButtonLine;
  int registerLine;
};

// The dialog's action button, the child of that name; raises "Runtime Error : Null Pointer :
// Cannot find child <name>" when it is missing or no button.
ZR::RCPtr<ZR::LButton> RequirePresetActionButton(const ZR::LControl &dialog,
                                                 const SPresetDialogSetUp &setUp);

// A press of the action button: the selected slot's transfer, then the close with 0 after a
// success when closeOnSuccess is set; nothing without a selected slot.
void TransferSelectedSlot(ZR::LDialog &dialog, bool closeOnSuccess,
                          const std::function<int32_t(int32_t slot)> &transfer);

// A transfer dialog's own set-up after its base's: its handler table (E_OUTOFMEMORY raised as a
// failed result), its action button, and the button's "NID_LEFT_CLICK", which runs
// TransferSelectedSlot with the dialog's closeOnSuccess as it is at the press (a refused
// registration raised as a failed result).
template <class T>
void SetUpPresetTransferDialog(T &dialog, ZR::RCPtr<ZR::LNotificationHandler<T>> &table,
                               ZR::RCPtr<ZR::LButton> &actionButton,
                               const SPresetDialogSetUp &setUp, const bool &closeOnSuccess,
                               std::function<int32_t(int32_t slot)> transfer) {
  table = new (std::nothrow) ZR::LNotificationHandler<T>(&dialog);
  if (table.IsNull()) {
    ZR::RaiseFailedResult(E_OUTOFMEMORY, setUp.function, setUp.file, setUp.handlerTableLine);
  }
  actionButton = RequirePresetActionButton(dialog, setUp);
  const ZRRESULT registered = table->AddHandler(
      [&dialog, &closeOnSuccess, transfer = std::move(transfer)] {
        TransferSelectedSlot(dialog, closeOnSuccess, transfer);
      },
      ZR::NotificationDistributorRCPtr(actionButton.Get()), ZR::kNidLeftClick);
  if (registered < 0) {
    ZR::RaiseFailedResult(registered, setUp.function, setUp.file, setUp.registerLine);
  }
}
