/*
 * Builds control identifiers from an owner's class and skin names plus a control name; an empty
 * control name gives null, and new identifiers go through the shared registry before being
 * returned.
 */
#include "ZRFramework/ControlBase/ControlIdentifier.h"

namespace ZR {

ConstRCPtr<LControlIdentifier> LControlIdentifier::Create(const String &ownerClassName,
                                                          const String &ownerSkinName,
                                                          const String &controlName) {
  if (controlName.IsEmpty()) return nullptr;
  const ConstRCPtr<LSkinIdentifier> ownerSkin = LSkinIdentifier::Create(ownerClassName, ownerSkinName);
  return Registry::GetInstance().Create(
      RCPtr<LControlIdentifier>(new LControlIdentifier(controlName, ownerSkin)));
}

}  // namespace ZR
