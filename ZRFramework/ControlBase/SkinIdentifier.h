#pragma once
// The identity of a skin: the pair (owner name, skin name). The owner is the control class whose
// skin it is, or nothing for an application skin. Identifiers are interned by their text form,
// so the skin model compares them by pointer.
#include "ZRFramework/ControlBase/InternedRegistry.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// How a text form spells the missing owner of an application skin.
inline constexpr const wchar_t *kAppSkinOwnerText = L"-App-";

class LSkinIdentifier : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using Registry = InternedRegistryT<LSkinIdentifier>;

  // The interned identifier of the pair. The text form alone decides identity, so (empty, S) and
  // ("-App-", S) are one identifier, and so are ("A:B", "C") and ("A", "B:C").
  static ConstRCPtr<LSkinIdentifier> Create(const String &ownerName, const String &skinName);

  // The control class name; empty for an application skin, whether its identifier was asked for
  // with an empty owner or with "-App-".
  const String &GetOwnerName() const { return mOwnerName; }
  const String &GetSkinName() const { return mSkinName; }
  // The owner name, or "-App-" for an empty one, then ":" and the skin name.
  String ToString() const override { return mKey; }
  // The other is not null and has the same text form.
  bool IsEqual(const LSkinIdentifier *other) const {
    return other != nullptr && mKey == other->mKey;
  }
  ZRRESULT ReleaseInternalReferences() override { return Registry::RemoveFromRegistry(*this); }

  // What the registry needs: an identifier is named by its text form and sorts by it, code unit
  // by code unit.
  const String &GetName() const { return mKey; }
  bool IsValueEqual(const LSkinIdentifier *other) const { return IsEqual(other); }
  bool IsLess(const LSkinIdentifier *other) const { return other != nullptr && mKey < other->mKey; }
  static bool IsSameName(const String &a, const String &b) { return a == b; }

 private:
  friend class InternedRegistryT<LSkinIdentifier>;

  LSkinIdentifier(const String &ownerName, const String &skinName);
  // The registry names anonymous instances after their key; an identifier is its key already.
  void SetInternedName(const String &) {}

  String mOwnerName;
  String mSkinName;
  String mKey;
};

}  // namespace ZR
