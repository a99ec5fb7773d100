#pragma once
// The process-wide registry of notification centres: finds or creates a centre by name
// (compared case-sensitively) and drains every centre's queue from the UI thread's idle pass.
//
// Centres are handed out by value: a pointer into the registry's list would dangle when a
// later centre makes the list grow.
#include <cstdint>

#include "ZRFramework/Notification/NotificationCenter.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LNotificationCenterManager;
using NotificationCenterManagerRCPtr = RCPtr<LNotificationCenterManager>;

class LNotificationCenterManager : public virtual LRefCountedObject {
 public:
  // The one manager, created on the first call after start-up or after ReleaseInstance.
  static NotificationCenterManagerRCPtr GetInstance();
  // Lets the one manager go (at shut-down): with nobody else holding it, it is destroyed and
  // releases every centre, whose clients are unregistered and whose queues are discarded.
  static void ReleaseInstance();

  // The first centre, in order of creation, of that name; null when none.
  NotificationCenterRCPtr FindNotificationCenter(const StringT<wchar_t, char> &name) const;
  // The centre of that name, created on first use; null (creating nothing) for an empty name.
  NotificationCenterRCPtr GetNotificationCenter(const StringT<wchar_t, char> &name);
  // Drains every centre, from the last created to the first, each followed by "NID_IDLE" when
  // asked. True when any centre has notifications queued afterwards. The UI thread only.
  bool ProcessAllQueues(bool deliverIdle);
  // True when any centre has notifications queued. Any thread.
  bool HasQueuedNotifications() const;

  int32_t GetCenterCount() const;

  LNotificationCenterManager() = default;
  LNotificationCenterManager(const LNotificationCenterManager &) = delete;
  LNotificationCenterManager &operator=(const LNotificationCenterManager &) = delete;

 protected:
  ~LNotificationCenterManager() override = default;

 private:
  NotificationCenterRCPtr FindLocked(const StringT<wchar_t, char> &name) const;

  mutable Mutex mLock;
  RCPtrArray<LNotificationCenter, 1, 0> mCenters;  // guarded by mLock; in order of creation
};

// The centre named "application", created on first use. Needs no application object: the
// engine, the MIDI transport and the controls post to it from start-up on.
NotificationCenterRCPtr GetApplicationNotificationCenter();

}  // namespace ZR
