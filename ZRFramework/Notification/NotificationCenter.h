#pragma once
// A named distributor with its own queue in front of itself: clients register with the centre,
// any thread posts to it, and the UI thread's idle pass drains it (LNotificationCenterManager).
//
// The queue's binding to the centre itself is one of the centre's internal references. When
// the last outside holder lets the centre go, every client is asked to unregister and every
// queued notification is discarded, undelivered, before the centre is destroyed.
#include "ZRFramework/Notification/NotificationDistributor.h"
#include "ZRFramework/Notification/NotificationQueue.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LNotificationCenter : public LNotificationDistributor, public LNotificationQueue {
 public:
  // A new centre of that name (sharing the name's characters), its queue bound to itself.
  static RCPtr<LNotificationCenter> Create(const StringT<wchar_t, char> &name);

  const StringT<wchar_t, char> &GetName() const { return mName; }

  // Unregisters every client, discards the queue, unbinds it and drops its posting receiver,
  // then the base test.
  ZRRESULT ReleaseInternalReferences() override;

 protected:
  explicit LNotificationCenter(const StringT<wchar_t, char> &name) : mName(name) {}
  ~LNotificationCenter() override = default;

 private:
  const StringT<wchar_t, char> mName;
};

using NotificationCenterRCPtr = RCPtr<LNotificationCenter>;

}  // namespace ZR
