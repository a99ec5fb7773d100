#pragma once
// A receiver that registers itself with distributors and remembers them, so that it can
// unregister from all of them when its last outside holder lets it go.
//
// Each registration is a reference from a distributor's pool to the client, counted as one of
// the client's internal references: a registered client lives only while somebody else holds
// it. Register only once the client is held by a reference pointer (not from its constructor):
// registering takes and drops a temporary reference on the client.
#include <cstdint>

#include "ZRFramework/Notification/NotificationID.h"
#include "ZRFramework/Notification/NotificationReceiver.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Utilities/Storage/Array.h"

namespace ZR {

class LNotificationClient : public LNotificationReceiver {
 public:
  LNotificationClient() = default;
  LNotificationClient(const LNotificationClient &) = delete;
  LNotificationClient &operator=(const LNotificationClient &) = delete;

  // Registers with distributor for the interned text. Null when nothing reached the
  // distributor (a null distributor or a text that interns to null); otherwise the id, also
  // when the distributor refused.
  NotificationID RegisterNotification(const NotificationDistributorRCPtr &distributor,
                                      const wchar_t *text, uint32_t flags = 0);
  // Drops the registration for id: the distributor's result (0 removed, 1 none), S_FALSE at
  // once when the client holds no registration, E_INVALIDARG for a null distributor or id.
  ZRRESULT RemoveRegistration(const NotificationDistributorRCPtr &distributor, NotificationID id);
  // Drops every registration with every distributor; the number removed.
  int32_t UnregisterAll();

  int32_t GetRegistrationCount() const;
  // The distributors with at least one registration of this client, in order of first
  // registration.
  Array<LNotificationDistributor *> GetDistributors() const;

  // Receives nothing; classes that receive override it.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  // RemoveRegistration.
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // UnregisterAll, then the base test.
  ZRRESULT ReleaseInternalReferences() override;

 protected:
  ~LNotificationClient() override = default;

 private:
  // Held across the calls into a distributor, so the lock order is: client, then
  // distributor, then pool. Never taken by a distributor while it holds its own lock.
  mutable Mutex mClientLock;
  int32_t mRegistrationCount = 0;  // guarded by mClientLock; registrations over all distributors
  // guarded by mClientLock; plain pointers, valid because each distributor holds a reference on
  // itself for every registration
  Array<LNotificationDistributor *> mDistributors;
};

using NotificationClientRCPtr = RCPtr<LNotificationClient>;

}  // namespace ZR
