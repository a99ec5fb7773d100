#pragma once
// Clients that record what reaches them, for the notification tests.
#include <functional>
#include <string>
#include <vector>

#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/Notification/NotificationDistributor.h"

namespace ZR::notify_test {

inline std::string NameOf(const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return "<null>";
  return std::string(notification->GetName().ToNarrow().GetData());
}

// Appends "<client name>" (or "<client name>:<notification name>" when asked) to a shared log
// for every notification it receives, then runs its hook, if any. Hooks capture other
// clients by plain pointer, so that no cycle of references forms.
class LRecordingClient : public LNotificationClient {
 public:
  using Hook = std::function<void(LRecordingClient &self, const NotificationDistributorRCPtr &,
                                  const ConstNotificationRCPtr &)>;

  static RCPtr<LRecordingClient> Create(std::string name, std::vector<std::string> *log,
                                        bool logNotificationName = false) {
    return RCPtr<LRecordingClient>(new LRecordingClient(std::move(name), log, logNotificationName));
  }

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override {
    if (mLog != nullptr) {
      mLog->push_back(mLogNotificationName ? mName + ":" + NameOf(notification) : mName);
    }
    if (mHook) mHook(*this, sender, notification);
  }

  void SetHook(Hook hook) { mHook = std::move(hook); }
  void SetDestroyedFlag(bool *destroyed) { mDestroyed = destroyed; }
  const std::string &GetName() const { return mName; }

 protected:
  ~LRecordingClient() override {
    if (mDestroyed != nullptr) *mDestroyed = true;
  }

 private:
  LRecordingClient(std::string name, std::vector<std::string> *log, bool logNotificationName)
      : mName(std::move(name)), mLog(log), mLogNotificationName(logNotificationName) {}

  std::string mName;
  std::vector<std::string> *mLog;
  bool mLogNotificationName;
  Hook mHook;
  bool *mDestroyed = nullptr;
};

using RecordingClientRCPtr = RCPtr<LRecordingClient>;

// A distributor the tests can create (the class's destructor is protected).
class LTestDistributor : public LNotificationDistributor {
 public:
  static NotificationDistributorRCPtr Create(bool *destroyed = nullptr) {
    auto *distributor = new LTestDistributor();
    distributor->mDestroyed = destroyed;
    return NotificationDistributorRCPtr(distributor);
  }

 protected:
  ~LTestDistributor() override {
    if (mDestroyed != nullptr) *mDestroyed = true;
  }

 private:
  bool *mDestroyed = nullptr;
};

// Starts and ends each test with no manager, and with recycling as the application runs
// (enabled) unless a test says otherwise.
class NotificationSystemFixture {
 public:
  NotificationSystemFixture() {
    LNotificationCenterManager::ReleaseInstance();
    LNotification::SetRecyclingEnabled(true);
  }
  ~NotificationSystemFixture() {
    LNotificationCenterManager::ReleaseInstance();
    LNotification::SetRecyclingEnabled(false);
  }
};

}  // namespace ZR::notify_test
