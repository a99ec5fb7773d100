#pragma once
// The one-line status strip at the foot of the main window. Its text is shown by the label child
// "label1", whose "LABEL" entry is the text the bar starts with. A text arrives in one of two
// ways: SetStatusText shows it at once and repaints the window before returning, for callers on
// the user-interface thread that are about to keep that thread busy; PostStatusText, callable
// from any thread, queues it in the bar's own notification queue and the bar shows it in the
// next idle pass.
//
// A bar without "label1" (or whose "label1" is no label) drops every text.
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Notification/NotificationQueue.h"

namespace ZR {

// Carries a queued text (an LStringableString) through the bar's own queue to the bar.
inline constexpr const wchar_t kNidSetStatusText[] = L"NID_SET_STATUS_TEXT";

class LStatusBar : public LControl, public LNotificationQueue {
 public:
  LStatusBar(const RCPtr<LControl> &parent, const String &name) : LControl(parent, name) {}

  // The bar's handler table first, then the control's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Shows the queued texts, oldest first.
  void OnIdle() override;
  // Binds the bar's queue to the bar itself, finds "label1" and keeps its "LABEL" entry as the
  // default text. Raises "Failed Result" when "NID_SET_STATUS_TEXT" cannot be registered.
  ZRRESULT Initialize() override;
  // The bar never takes the focus.
  ZRRESULT ApplyCreateParams() override;
  ZRRESULT PostInitialize() override { return S_OK; }
  // Drops the queued texts and the queue's reference on the bar, then the control's cycles.
  ZRRESULT ReleaseInternalReferences() override;

  // Shows the text now and repaints the window before returning; a text still queued is shown
  // first, so that it cannot overwrite this one later. User-interface thread. 0.
  ZRRESULT SetStatusText(const String &text);
  // Queues the text for the next idle pass, which shows the last text queued before it. Any
  // thread. 0, or the queue's refusal (E_FAIL once the bar has been let go).
  ZRRESULT PostStatusText(const String &text);
  // The text the bar started with, whatever was shown since. User-interface thread.
  String GetStatusText() const { return mDefaultText; }

 protected:
  ~LStatusBar() override;

  // "NID_SET_STATUS_TEXT": the text becomes the label's. 1.
  NHRESULT OnSetStatusText(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);

 private:
  // Sets the label's text when there is a label.
  void ShowText(const String &text);

  RCPtr<LNotificationHandler<LStatusBar>> mStatusBarHandlers;
  RCPtr<LLabel> mLabel;
  String mDefaultText;
  // Whether the queue holds the bar as its distributor, a reference counted as the bar's own.
  bool mQueueBound = false;
};

}  // namespace ZR
