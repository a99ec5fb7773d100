#pragma once
// The notification: an interned id, an optional payload object, and the posted mark that a
// notification queue sets while the notification waits in it.
//
// Notifications are recycled while recycling is enabled (the application enables it for its
// lifetime): the last release of a notification drops its payload and puts it into a
// process-wide list, from which the next Create takes it again, last in, first out. A recycled
// notification never keeps a payload and is never marked posted.
#include <atomic>
#include <cstdint>
#include <utility>

#include "ZRFramework/Notification/NotificationID.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LNotification;
using ConstNotificationRCPtr = ConstRCPtr<LNotification>;
using NotificationRCPtr = RCPtr<LNotification>;

class LNotification : public virtual LRefCountedObject {
 public:
  // The text of an interned id, or the empty string for a null id or a pointer that was never
  // interned. Any thread.
  static StringT<wchar_t, char> GetName(NotificationID id);

  // A new notification of the interned text, not posted; null when the text is null or empty.
  // The payload is taken by value: a payload made for the call (a holder converted to the
  // payload's type) passes into the notification without a further reference.
  static ConstNotificationRCPtr CreateNew(const wchar_t *text,
                                          ConstRCPtr<LRefCountedObject> payload = nullptr);
  // What every poster uses: a recycled notification when recycling is on and one is waiting,
  // else a new one. Null when the text is null or empty, on either path: a recycled
  // notification is never handed out with the id it had before. Any thread.
  static ConstNotificationRCPtr Create(const wchar_t *text,
                                       ConstRCPtr<LRefCountedObject> payload = nullptr);

  // Turning recycling off destroys every recycled notification; later last releases destroy
  // notifications at once.
  static void SetRecyclingEnabled(bool enable);
  static bool IsRecyclingEnabled();
  // The number of notifications waiting to be reused.
  static int32_t GetRecycledCount();

  NotificationID GetID() const { return mID; }
  StringT<wchar_t, char> GetName() const { return GetName(mID); }
  const ConstRCPtr<LRefCountedObject> &GetPayload() const { return mPayload; }
  bool IsPosted() const { return mPosted.load(); }

  // The caller's last release recycles the notification (recycling on) before the count drops.
  int32_t Release() override;

  ~LNotification() override = default;

 private:
  friend class LNotificationQueue;

  LNotification(NotificationID id, ConstRCPtr<LRefCountedObject> payload)
      : mID(id), mPayload(std::move(payload)) {}

  // Marks the notification posted; false when it already was (another poster won).
  bool MarkPosted() const { return !mPosted.exchange(true); }
  // A release store, not a full fence: the next poster's exchange still sees everything the
  // delivery did before the mark went.
  void ClearPosted() const { mPosted.store(false, std::memory_order_release); }

  // Written only while one thread owns the notification (its creator before handing it on, or
  // Create taking it out of the recycled list); read by whoever receives it afterwards.
  NotificationID mID;
  ConstRCPtr<LRefCountedObject> mPayload;
  // Set by the posting thread, cleared by the draining thread.
  mutable std::atomic<bool> mPosted{false};
  // Set while Release puts the notification into the recycled list, so that a release nested
  // in that step does not recycle it twice. Touched only by the last holder.
  bool mRecyclingGuard = false;
};

}  // namespace ZR
