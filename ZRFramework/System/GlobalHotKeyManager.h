#pragma once
// The hot keys that hold in every window: the application has one manager (scopes "GHK" and
// "GHK_WIN"), each root window one for its own "GHK" keys. A manager holds its map, the owner
// that receives the commands as notifications, and the maker of the key parameter that such a
// notification carries (the control base's key parameter, which this layer cannot name). No
// lock: user-interface thread only.
#include <functional>

#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationDistributor.h"
#include "ZRFramework/Notification/NotificationReceiver.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/System/HotKeyMap.h"
#include "ZRFramework/System/KeyCode.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// Makes the key parameter of a key: the code word, side bits and repeat value, contained, with
// no path of controls.
using KeyParamMaker = std::function<ConstRCPtr<LRefCountedObject>(const KeyCode &)>;

class LGlobalHotKeyManager : public virtual LRefCountedObject {
 public:
  // An empty map; owner receives the commands with the parameters makeKeyParam makes.
  LGlobalHotKeyManager(const RCPtr<LNotificationReceiver> &owner, KeyParamMaker makeKeyParam)
      : mOwner(owner), mMakeKeyParam(std::move(makeKeyParam)) {}

  HotKeyMap &GetHotKeyMap() { return mHotKeys; }
  const HotKeyMap &GetHotKeyMap() const { return mHotKeys; }
  const RCPtr<LNotificationReceiver> &GetOwner() const { return mOwner; }
  const KeyParamMaker &GetKeyParamMaker() const { return mMakeKeyParam; }

  // 1 when no command is bound to the key (the key was not handled). Otherwise the command's
  // notification, with the key's parameter, goes at once (not posted) to the owner, and 0.
  ZRRESULT HandleKey(const KeyCode &key) {
    const StringT<wchar_t, char> command = mHotKeys.FindCommand(key);
    if (command.IsEmpty()) return 1;
    const ConstRCPtr<LRefCountedObject> parameter =
        mMakeKeyParam ? mMakeKeyParam(key) : ConstRCPtr<LRefCountedObject>();
    const ConstNotificationRCPtr notification = LNotification::Create(command.GetData(), parameter);
    if (!mOwner.IsNull() && !notification.IsNull()) {
      mOwner->ReceiveNotification(NotificationDistributorRCPtr(), notification);
    }
    return 0;
  }

 private:
  HotKeyMap mHotKeys;
  RCPtr<LNotificationReceiver> mOwner;
  KeyParamMaker mMakeKeyParam;
};

}  // namespace ZR
