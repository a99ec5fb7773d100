#include "ZRFramework/Controls/StatusBar.h"

#include <optional>

#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"

namespace ZR {

LStatusBar::~LStatusBar() {
  mStatusBarHandlers = nullptr;
  mLabel = nullptr;
}

// ==== Creation and notifications ====

ZRRESULT LStatusBar::ApplyCreateParams() {
  const ZRRESULT result = LControl::ApplyCreateParams();
  SetNotFocusable(true);
  return result;
}

ZRRESULT LStatusBar::Initialize() {
  const ZRRESULT result = LControl::Initialize();
  if (result < 0) return result;
  mStatusBarHandlers = new LNotificationHandler<LStatusBar>(this);
  // Posted only: of the texts queued before an idle pass only the last is shown, since the ones
  // before it would be overwritten at once.
  const NotificationDistributorRCPtr self(static_cast<LNotificationDistributor *>(this));
  if (Failed(mStatusBarHandlers->AddHandler(&LStatusBar::OnSetStatusText, self, kNidSetStatusText,
                                            kNotificationPostedOnly))) {
    ZR_RAISE_FAILED_RESULT(E_FAIL, "ZR::LStatusBar::Initialize");
  }
  // The queue delivers through the bar itself: that reference is one of the bar's own.
  if (!mQueueBound && SetDistributor(self) == S_OK) {
    mQueueBound = true;
    AdjustInternalRefCount(+1);
  }
  // Posting a text wakes the idle pass, which then shows it: the bar needs no timer.
  BeginIdleProcessing(IdleTiming::kOnWake);
  mLabel = RCPtr<LLabel>(dynamic_cast<LLabel *>(GetChild(L"label1").Get()));
  mDefaultText = String();
  if (!mLabel.IsNull() && !mLabel->GetStringTable().IsNull()) {
    String text;
    if (mLabel->GetStringTable()->GetString(L"LABEL", text)) mDefaultText = text;
  }
  return result;
}

void LStatusBar::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                     const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mStatusBarHandlers, sender, notification)) return;
  LControl::ReceiveNotification(sender, notification);
}

ZRRESULT LStatusBar::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                            NotificationID id) {
  if (!mStatusBarHandlers.IsNull()) mStatusBarHandlers->RemoveHandler(distributor, id);
  return LControl::UnregisterNotification(distributor, id);
}

ZRRESULT LStatusBar::ReleaseInternalReferences() {
  DiscardAll();
  NotificationDistributorRCPtr bound = TakeDistributor();
  if (mQueueBound) {
    // Lowered before the reference goes, so that dropping it never looks like the last outside
    // release.
    mQueueBound = false;
    AdjustInternalRefCount(-1);
  }
  bound = nullptr;
  DropPostingReceiver();
  return LControl::ReleaseInternalReferences();
}

// ==== Texts ====

void LStatusBar::OnIdle() { ProcessNotifications(false); }

NHRESULT LStatusBar::OnSetStatusText(const NotificationDistributorRCPtr &,
                                     const ConstNotificationRCPtr &notification) {
  const LStringableString *text =
      dynamic_cast<const LStringableString *>(notification->GetPayload().Get());
  if (text != nullptr) ShowText(*text);
  return 1;
}

void LStatusBar::ShowText(const String &text) {
  if (!mLabel.IsNull()) mLabel->SetText(text);
}

ZRRESULT LStatusBar::SetStatusText(const String &text) {
  // An older queued text shown later would overwrite this one.
  ProcessNotifications(false);
  ShowText(text);
  LRootWindow *rootWindow = FindRootWindow();
  if (rootWindow == nullptr) return S_OK;
  // The whole client area, as the native window reports it now.
  const RectT<int32_t> client = rootWindow->GetClientScreenRect();
  rootWindow->InvalidateRect(0, 0, client.width, client.height);
  if (IWindowOSServices *native = rootWindow->GetWindowServices()) native->Redraw();
  return S_OK;
}

ZRRESULT LStatusBar::PostStatusText(const String &text) {
  const ConstNotificationRCPtr notification =
      LNotification::Create(kNidSetStatusText, LStringableString::CreateTaggable(text));
  const int32_t result = PostNotification(notification);
  return result < 0 ? result : S_OK;
}

}  // namespace ZR
