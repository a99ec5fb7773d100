/*
 * Carries a preset transfer from the selected slot to the message box that reports it, in
 * whichever direction the caller's callback works. TransferSelectedSlot reads the slot and calls
 * the callback; RunPresetTransfer makes the attempts, picks the texts by result code and shows the
 * box before it returns. A result of 0 or more is a success and a negative one a failure, and the
 * dialog closes only on a success. RequirePresetActionButton raises its error with the calling
 * dialog's position.
 */
#include "Panel/UI/PresetEditorCommon/PresetTransfer.h"

#include <string>
#include <utility>

#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/PresetEditorCommon/ApplicationText.h"
#include "Panel/UI/PresetEditorCommon/DescriptorNameChecks.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/System/AutoBusyIndicator.h"
#include "ZRFramework/Threads/Clock.h"

using String = ZR::StringT<wchar_t, char>;

namespace {

constexpr const wchar_t kPresetSlotName[] = L"presetSlot";
constexpr const wchar_t kSlotListName[] = L"comboBox";
static_assert(DescriptorNameChecks::ListsChild(DescriptorNames::kGetPresetDialogChildren,
                                               kPresetSlotName, DescriptorNames::kPresetSlotClass));
static_assert(DescriptorNameChecks::ListsChild(DescriptorNames::kSendPresetDialogChildren,
                                               kPresetSlotName, DescriptorNames::kPresetSlotClass));
static_assert(DescriptorNameChecks::ListsChild(DescriptorNames::kPresetSlotChildren, kSlotListName,
                                               DescriptorNames::kComboBox));

}  // namespace

int32_t ReadPresetSlot(const ZR::LControl &dialog) {
  const ZR::RCPtr<ZR::LControl> &slotPanel = dialog.GetChild(kPresetSlotName);
  if (slotPanel.IsNull()) return -1;
  const auto *combo = dynamic_cast<const ZR::LComboBox *>(slotPanel->GetChild(kSlotListName).Get());
  if (combo == nullptr) return -1;
  // The list index serves as the slot number without any mapping, so the order of the entries
  // matters.
  return combo->GetSelectedIndex();
}

namespace {

// The caption and text ids that report a final result.
std::pair<const wchar_t *, const wchar_t *> OutcomeTextIds(int32_t result,
                                                           const SPresetTransferTextIds &ids) {
  if (result >= 0) return {ids.successCaption, ids.successText};
  switch (result) {
    case -1:
      return {ids.failedCaption, ids.notConnectedText};
    case -2:
      return {ids.failedCaption, ids.firmwareText};
    case -4:
      return {ids.failedCaption, ids.portNotAvailableText};
    // Codes without a text of their own, -3 among them, are reported as a MIDI error. They are
    // also the ones RunPresetTransfer tries again.
    default:
      return {ids.failedCaption, ids.midiErrorText};
  }
}

}  // namespace

int32_t RunPresetTransfer(const ZR::LControl &dialog, const SPresetTransferTextIds &ids,
                          uint32_t retryCount, int32_t retryDelay,
                          const std::function<int32_t(ZR::LMidiManager &)> &transfer) {
  const ZR::RCPtr<ZR::LMidiManager> manager = ZR::GetMidiManager();
  // With a manager, a count of 0 answers 1 and shows no box. Without a manager the count does not
  // matter: the result stays -1 and the user gets the not-connected text.
  if (retryCount == 0 && !manager.IsNull()) return 1;
  // A negative delay would be a pause of weeks.
  const uint32_t delay = retryDelay > 0 ? static_cast<uint32_t>(retryDelay) : 0;
  int32_t result = -1;
  if (!manager.IsNull()) {
    // The box that tells the outcome waits for the user, not the other way round: it comes
    // with the normal cursor.
    const ZR::CAutoBusyIndicator busy(" ");
    for (uint32_t tries = 0; tries < retryCount; ++tries) {
      result = transfer(*manager);
      // Not connected, firmware too old and ports taken by another program stay so however
      // often we ask; only a missing reply or a MIDI error may go away.
      if (result >= 0 || result == -1 || result == -2 || result == -4) break;
      // The pause blocks the calling thread and follows each attempt that may be repeated, the
      // last one included: three MIDI errors with a delay of 200 take 600 milliseconds of waiting.
      if (delay > 0) ZR::Sleep(delay);
    }
  }
  const auto [captionId, textId] = OutcomeTextIds(result, ids);
  const String text = LookUpApplicationText(dialog, textId);
  ZR::IApplicationServices *services = ZR::GetApplicationServices();
  // A missing text or service drops only the box; the caller still gets the result. A missing
  // caption does not stop the box.
  if (!text.IsEmpty() && services != nullptr) {
    services->ShowMessageBox(text, LookUpApplicationText(dialog, captionId), MB_OK);
  }
  return result;
}

ZR::RCPtr<ZR::LButton> RequirePresetActionButton(const ZR::LControl &dialog,
                                                 const SPresetDialogSetUp &setUp) {
  ZR::RCPtr<ZR::LButton> button(
      dynamic_cast<ZR::LButton *>(dialog.GetChild(setUp.actionButtonName).Get()));
  // A child of another class fails the cast and is treated like a missing one.
  if (button.IsNull()) {
    ZR::RaiseError(ZR::ErrorKind::Runtime,
                   "Null Pointer : Cannot find child " +
                       std::string(String(setUp.actionButtonName).ToNarrow().GetData()),
                   setUp.function, setUp.file, setUp.actionButtonLine);
  }
  return button;
}

void TransferSelectedSlot(ZR::LDialog &dialog, bool closeOnSuccess,
                          const std::function<int32_t(int32_t slot)> &transfer) {
  // The transfer may show a message box and run other code meanwhile; this reference keeps the
  // dialog alive until EndDialog has been called.
  const ZR::RCPtr<ZR::LControl> self(&dialog);
  const int32_t slot = ReadPresetSlot(dialog);
  // Without a slot there is nothing to ask the controller for.
  if (slot < 0) return;
  // The transfer comes first in the condition, so it runs whatever closeOnSuccess says. The 1 that
  // RunPresetTransfer answers for a count of 0 closes the dialog too.
  if (transfer(slot) >= 0 && closeOnSuccess) dialog.EndDialog(0);
}
