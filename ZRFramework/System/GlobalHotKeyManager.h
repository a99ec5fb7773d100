#pragma once
// The hot keys that hold in every window: the application has one manager (scopes "GHK" and
// "GHK_WIN"), each root window one for its own "GHK" keys. A manager holds its map and the owner
// that receives the commands as notifications. Handling a key belongs to the control base, which
// builds the key parameter that the notification carries. No lock: user-interface thread only.
#include "ZRFramework/Notification/NotificationReceiver.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/System/HotKeyMap.h"

namespace ZR {

class LGlobalHotKeyManager : public virtual LRefCountedObject {
 public:
  // An empty map; owner receives the commands.
  explicit LGlobalHotKeyManager(const RCPtr<LNotificationReceiver> &owner) : mOwner(owner) {}

  HotKeyMap &GetHotKeyMap() { return mHotKeys; }
  const HotKeyMap &GetHotKeyMap() const { return mHotKeys; }
  const RCPtr<LNotificationReceiver> &GetOwner() const { return mOwner; }

 private:
  HotKeyMap mHotKeys;
  RCPtr<LNotificationReceiver> mOwner;
};

}  // namespace ZR
