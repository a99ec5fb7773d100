#pragma once
// The identity of a sub-control slot: the skin that lists it and the control's name in that skin.
// Interned by its key text (the owner skin's text form, ":" and the control name), so slots
// compare by pointer.
#include "ZRFramework/ControlBase/InternedRegistry.h"
#include "ZRFramework/ControlBase/SkinIdentifier.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// The control name of the root entry of an application skin.
inline constexpr const wchar_t *kAppSkinRootControlName = L"-Root-";

class LControlIdentifier : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using Registry = InternedRegistryT<LControlIdentifier>;

  // The interned identifier of the control in the skin (owner class, owner skin); null for an
  // empty control name.
  static ConstRCPtr<LControlIdentifier> Create(const String &ownerClassName,
                                               const String &ownerSkinName,
                                               const String &controlName);

  const String &GetControlName() const { return mControlName; }
  // Never null.
  const ConstRCPtr<LSkinIdentifier> &GetOwnerSkin() const { return mOwnerSkin; }
  // The owner skin's class name (empty for an application skin) and skin name.
  const String &GetOwnerClassName() const { return mOwnerSkin->GetOwnerName(); }
  const String &GetOwnerSkinName() const { return mOwnerSkin->GetSkinName(); }

  String ToString() const override { return mKey; }
  ZRRESULT ReleaseInternalReferences() override { return Registry::RemoveFromRegistry(*this); }

  // What the registry needs: the key is the name and the order.
  const String &GetName() const { return mKey; }
  bool IsValueEqual(const LControlIdentifier *other) const {
    return other != nullptr && mKey == other->mKey;
  }
  bool IsLess(const LControlIdentifier *other) const {
    return other != nullptr && mKey < other->mKey;
  }
  static bool IsSameName(const String &a, const String &b) { return a == b; }

 private:
  friend class InternedRegistryT<LControlIdentifier>;

  LControlIdentifier(const String &controlName, const ConstRCPtr<LSkinIdentifier> &ownerSkin)
      : mControlName(controlName),
        mOwnerSkin(ownerSkin),
        mKey(ownerSkin->ToString() + String(L":") + controlName) {}
  void SetInternedName(const String &) {}

  String mControlName;
  ConstRCPtr<LSkinIdentifier> mOwnerSkin;
  String mKey;
};

// Orders identifiers by their key texts (code units), for maps keyed by identifier.
struct ControlIdentifierKeyLess {
  bool operator()(const ConstRCPtr<LControlIdentifier> &a,
                  const ConstRCPtr<LControlIdentifier> &b) const {
    return a->ToString() < b->ToString();
  }
};

}  // namespace ZR
