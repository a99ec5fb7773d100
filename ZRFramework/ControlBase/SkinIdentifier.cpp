/*
 * Builds the text key of an owner and skin name pair and hands the new identifier to the registry,
 * whose answer is what callers get.
 */
#include "ZRFramework/ControlBase/SkinIdentifier.h"

namespace ZR {

// mKey reads mOwnerName, which is declared and so initialised before it: an empty owner and
// "-App-" both give "-App-:S" for skin "S".
LSkinIdentifier::LSkinIdentifier(const String &ownerName, const String &skinName)
    : mOwnerName(ownerName == String(kAppSkinOwnerText) ? String() : ownerName),
      mSkinName(skinName),
      mKey((mOwnerName.IsEmpty() ? String(kAppSkinOwnerText) : mOwnerName) + String(L":") +
           skinName) {}

ConstRCPtr<LSkinIdentifier> LSkinIdentifier::Create(const String &ownerName,
                                                     const String &skinName) {
  return Registry::GetInstance().Create(RCPtr<LSkinIdentifier>(new LSkinIdentifier(ownerName, skinName)));
}

}  // namespace ZR
