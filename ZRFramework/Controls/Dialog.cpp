/*
 * Runs a dialog as the root control of its own window and turns clicks on its named buttons into
 * result codes. Initialize hooks up the buttons that exist, and a click travels from
 * ReceiveNotification through the handler table to OnStandardButtonClick and on to EndDialog.
 * EndDialog stores the code, asks the clients through NotifyClosing and, unless one cancels, ends
 * the modal loop that RunModal is waiting in. RunModal therefore returns only after that loop has
 * ended, and it reports failure for a dialog that is not its window's root control.
 */
#include "ZRFramework/Controls/Dialog.h"

#include <algorithm>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/ControlsServices.h"

namespace ZR {

namespace {

struct StandardButton {
  const wchar_t *name;
  int32_t result;
  bool takesFocusFirst;
};

// Both Initialize and OnStandardButtonClick read this table, so an entry added here is wired and
// answered without further code. Names are compared whole, and several names may share a result,
// as the first two do.
constexpr StandardButton kStandardButtons[] = {
    {L"buttonOK", 1, true},     {L"buttonClose", 1, true}, {L"buttonCancel", 2, false},
    {L"buttonAbort", 3, false}, {L"buttonRetry", 4, false}, {L"buttonIgnore", 5, false},
    {L"buttonYes", 6, false},   {L"buttonNo", 7, false},
};

}  // namespace

LDialog::LDialog(const RCPtr<LControl> &parent, const String &name) : LScrollView(parent, name) {}

LDialog::~LDialog() = default;

RCPtr<LDialog> LDialog::CreateDialog(const String &descriptorName) {
  IControlsServices *services = GetControlsServices();
  if (services == nullptr) return nullptr;
  const RCPtr<LRootWindow> window =
      services->CreateRootWindowByName(descriptorName, false, true, false, false);
  if (window.IsNull()) return nullptr;
  return RCPtr<LDialog>(dynamic_cast<LDialog *>(window->GetRootControl().Get()));
}

void LDialog::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                  const ConstNotificationRCPtr &notification) {
  // This level answers first. A missing handler or an answer of NH_FORWARD_TO_BASE falls through
  // to the scroll view, while another answer ends the delivery here.
  if (!mHandlerTable.IsNull() && IsCreated()) {
    const std::optional<NHRESULT> handled = mHandlerTable->Dispatch(sender, notification);
    if (handled.has_value() && *handled != NH_FORWARD_TO_BASE) return;
  }
  LScrollView::ReceiveNotification(sender, notification);
}

ZRRESULT LDialog::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                         NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LScrollView::UnregisterNotification(distributor, id);
}

ZRRESULT LDialog::Initialize() {
  const ZRRESULT result = LScrollView::Initialize();
  mHandlerTable = new LNotificationHandler<LDialog>(this);
  for (const StandardButton &button : kStandardButtons) {
    const RCPtr<LControl> &child = GetChild(button.name);
    // A dialog may have just some of the standard buttons; absent ones are skipped and get no
    // handler.
    if (child.IsNull()) continue;
    mHandlerTable->AddHandler(&LDialog::OnStandardButtonClick,
                              NotificationDistributorRCPtr(child.Get()), kNidLeftClick);
  }
  return result;
}

NHRESULT LDialog::OnStandardButtonClick(const NotificationDistributorRCPtr &sender,
                                        const ConstNotificationRCPtr &) {
  const RCPtr<LControl> button(dynamic_cast<LControl *>(sender.Get()));
  if (button.IsNull()) return 1;
  // Keeps the dialog alive through the focus change and the close, since either can run client
  // code that drops other references.
  const RCPtr<LControl> self(this);
  for (const StandardButton &standard : kStandardButtons) {
    if (!(button->GetName() == String(standard.name))) continue;
    // An entry that refuses to give up the focus (an invalid text) keeps the dialog open.
    if (standard.takesFocusFirst && button->SetFocus(true) < 0) return 1;
    EndDialog(standard.result);
    return 1;
  }
  return 1;
}

RCPtr<LCancelArgs> LDialog::NotifyClosing() {
  const RCPtr<LCancelArgs> args(new LCancelArgs());
  // The clients get the same object that is returned, so a cancel flag set during this delivery is
  // visible to EndDialog afterwards.
  Distribute(LNotification::Create(kNidDialogClosing, ConstRCPtr<LRefCountedObject>(args.Get())));
  return args;
}

bool LDialog::EndDialog(int32_t result) {
  const RCPtr<LControl> self(this);
  // Stored before the clients are asked, so a client can read the pending code through
  // GetDialogResult while it decides.
  mDialogResult = result;
  // A refusal leaves before EndModal, so the modal loop goes on and neither the closed
  // notification nor OnDialogClosed happens.
  if (NotifyClosing()->cancel) return false;
  if (LRootWindow *window = GetRootWindowSlot().Get()) window->EndModal(result);
  Distribute(LNotification::Create(kNidDialogClosed));
  OnDialogClosed();
  return true;
}

int32_t LDialog::RunModal() {
  const RCPtr<LRootWindow> window = GetRootWindowSlot();
  if (window.IsNull() || window->GetRootControl().Get() != this ||
      window->GetWindowServices() == nullptr) {
    return E_FAIL;
  }
  const RCPtr<LControl> self(this);
  // A window without an owner runs where it is.
  const RCPtr<LRootWindow> owner = window->GetOwnerRootWindow();
  if (!owner.IsNull()) {
    const RectT<int32_t> area = owner->GetClientScreenRect();
    const RectT<int32_t> dialog = window->GetClientScreenRect();
    // Moves the dialog right or down to the owner's near edges first. With an owner at x 100,
    // width 400, and a dialog at x 450, width 200, x stays 450 here; the far edge check then finds
    // 650 beyond 500 and sets x to 300.
    int32_t x = std::max(dialog.x, area.x);
    int32_t y = std::max(dialog.y, area.y);
    // The far edges last: a dialog larger than its owner lines up with its right and bottom.
    if (x + dialog.width > area.x + area.width) x = area.x + area.width - dialog.width;
    if (y + dialog.height > area.y + area.height) y = area.y + area.height - dialog.height;
    window->SetWindowRect({x, y, dialog.width, dialog.height});
    owner->SetModalChild(window);
  }
  const int32_t result = window->GetWindowServices()->RunModalLoop();
  // Undoes the SetModalChild made before the loop, so the owner does not keep a finished dialog as
  // its modal child.
  if (!owner.IsNull()) owner->SetModalChild(nullptr);
  return result;
}

}  // namespace ZR
