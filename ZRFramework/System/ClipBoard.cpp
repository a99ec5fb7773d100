/*
 * Passes edit requests to the focused control and keeps a cached value in step with the system
 * clipboard. Initialize ties the four requests to handlers; a notification then runs through the
 * handler table to PerformEdit, which asks the active root window. GetText and SetText share the
 * cached value and the clipboard sequence number it belongs to: an unchanged number means that the
 * cache still holds. Loss of the clipboard empties the cache, except while SetText is writing.
 */
#include "ZRFramework/System/ClipBoard.h"

#include <exception>
#include <ostream>

#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/System/WindowAppServices.h"
#include "ZRFramework/System/WindowNotificationNames.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

RCPtr<LClipboard> LClipboard::Create() {
  RCPtr<LClipboard> clipboard(new LClipboard(nullptr));
  LClipboard *self = clipboard.Get();
  // The handler holds a plain pointer: a counted one would keep the service alive for as long as
  // the handler is installed, and the destructor that removes it would not run.
  clipboard->Clipboard().SetOwnershipLostHandler([self] { self->OnClipboardLost(); });
  return clipboard;
}

RCPtr<LClipboard> LClipboard::Create(Platform::ISystemClipboard &systemClipboard) {
  RCPtr<LClipboard> clipboard(new LClipboard(&systemClipboard));
  LClipboard *self = clipboard.Get();
  systemClipboard.SetOwnershipLostHandler([self] { self->OnClipboardLost(); });
  return clipboard;
}

// Takes back the handler, whose plain pointer would otherwise dangle. This uses the clipboard once
// more, so a clipboard of the caller's must still exist.
LClipboard::~LClipboard() { Clipboard().SetOwnershipLostHandler(nullptr); }

Platform::ISystemClipboard &LClipboard::Clipboard() const {
  return mClipboard != nullptr ? *mClipboard : Platform::GetSystemClipboard();
}

ZRRESULT LClipboard::Initialize() {
  mHandlerTable = RCPtr<LNotificationHandler<LClipboard>>(new LNotificationHandler<LClipboard>(this));
  struct Request {
    LNotificationHandler<LClipboard>::Method method;
    const wchar_t *name;
  };
  static const Request kRequests[] = {
      {&LClipboard::OnCut, kNidEditCutReq},
      {&LClipboard::OnCopy, kNidEditCopyReq},
      {&LClipboard::OnPaste, kNidEditPasteReq},
      {&LClipboard::OnDelete, kNidEditDeleteReq},
  };
  try {
    const NotificationCenterRCPtr center = GetApplicationNotificationCenter();
    // The number passed along with a failure starts at 41 and grows by one with each request, so
    // it tells which one failed: 41 for cut, 43 for paste.
    int32_t line = 41;
    for (const Request &request : kRequests) {
      const ZRRESULT result = mHandlerTable->AddHandler(request.method, center, request.name);
      if (Failed(result)) ZR_RAISE_FAILED_RESULT_AT_LINE(result, "ZR::LClipboard::Initialize", line);
      ++line;
    }
  } catch (const std::exception &error) {
    GetDebugOutput().GetStream() << error.what() << std::endl;
    return E_FAIL;
  }
  mInitialized = true;
  return S_OK;
}

void LClipboard::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                     const ConstNotificationRCPtr &notification) {
  // The table exists as soon as Initialize begins, so the flag is what holds requests back when
  // only some of the handlers could be added.
  if (!mInitialized || mHandlerTable.IsNull()) return;
  mHandlerTable->Dispatch(sender, notification);
}

ZRRESULT LClipboard::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                            NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return RemoveRegistration(distributor, id);
}

NHRESULT LClipboard::OnCut(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
  // The result of the edit is dropped: this and the other three handlers return 1 whether or not a
  // control took the request.
  PerformEdit(kEditCut);
  return 1;
}
NHRESULT LClipboard::OnCopy(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
  PerformEdit(kEditCopy);
  return 1;
}
NHRESULT LClipboard::OnPaste(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
  PerformEdit(kEditPaste);
  return 1;
}
NHRESULT LClipboard::OnDelete(const NotificationDistributorRCPtr &,
                              const ConstNotificationRCPtr &) {
  PerformEdit(kEditDelete);
  return 1;
}

namespace {

// The active root window when one of its controls has the focus.
RCPtr<IRootWindow> FocusedRootWindow() {
  IWindowAppServices *app = GetWindowAppServices();
  if (app == nullptr) return nullptr;
  RCPtr<IRootWindow> root = app->GetActiveRootWindow();
  if (root.IsNull() || !root->HasFocusControl()) return nullptr;
  return root;
}

}  // namespace

bool LClipboard::CanPerformEdit(int32_t editCode) {
  const RCPtr<IRootWindow> root = FocusedRootWindow();
  return !root.IsNull() && root->SupportsEditCommands() && root->CanPerformEdit(editCode);
}

int32_t LClipboard::PerformEdit(int32_t editCode) {
  const RCPtr<IRootWindow> root = FocusedRootWindow();
  if (root.IsNull() || !root->SupportsEditCommands() || !root->CanPerformEdit(editCode)) return 1;
  return root->PerformEdit(editCode);
}

RCPtr<LRefCountedObject> LClipboard::GetText() {
  Platform::ISystemClipboard &clipboard = Clipboard();
  const uint32_t sequence = clipboard.GetSequenceNumber();
  if (sequence == mSequenceNumber) return mValue;
  // The clipboard holds this program's own value, which only the cache has.
  if (clipboard.HasPrivateMark()) return mValue;
  if (!clipboard.HasText()) {
    // The stored sequence number is left as it was, so the next call looks at the clipboard again
    // instead of relying on this null.
    mValue = nullptr;
    return mValue;
  }
  RCPtr<LRefCountedObject> value;
  if (const std::optional<std::string> text = clipboard.ReadText()) {
    value = RCPtr<LRefCountedObject>(LStringableString::Create(FromUtf8(*text)).Get());
  }
  mValue = value;
  // The number read before the text: a change while reading shows at the next call.
  mSequenceNumber = sequence;
  return mValue;
}

ZRRESULT LClipboard::SetText(const RCPtr<LRefCountedObject> &value) {
  if (mBusy) return 1;
  mBusy = true;
  mValue = value;
  ZRRESULT result = S_OK;
  if (!value.IsNull()) {
    Platform::ISystemClipboard &clipboard = Clipboard();
    bool written = false;
    if (const auto *text = dynamic_cast<const LStringableString *>(value.Get())) {
      written = clipboard.WriteText(ToUtf8(*text));
    } else {
      written = clipboard.WritePrivateMark();
    }
    result = written ? S_OK : E_FAIL;
    // Read after the write, so that it counts the program's own change: if writing moves the
    // number from 7 to 8, GetText meets 8 and returns the very object set here instead of building
    // a new one from the text.
    mSequenceNumber = clipboard.GetSequenceNumber();
  }
  mBusy = false;
  return result;
}

void LClipboard::OnClipboardLost() {
  if (mBusy) return;
  mValue = nullptr;
}

}  // namespace ZR
