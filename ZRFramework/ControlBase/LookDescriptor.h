#pragma once
// Look descriptors. LLookDescriptorBase is the interned description of what a control shows in
// one state: a client part that fills the control minus its insets, an optional list of docked
// non-client parts and an optional label text. LLookDescriptor is an entry of a skin's look list:
// a base look and three optional overrides of its components.
#include <cstdint>

#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/InternedRegistry.h"
#include "ZRFramework/ControlBase/LookTextDescriptor.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/ObjectBase/TaggableObject.h"
#include "ZRFramework/Utilities/Storage/LRCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LLookDescriptorBase : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using Registry = InternedRegistryT<LLookDescriptorBase>;

  // The registered look with these components, named or not, else a new anonymous one; null
  // without a client part.
  static RCPtr<LLookDescriptorBase> Create(const ConstRCPtr<LDockedPart> &clientPart,
                                           const ConstRCPtr<LNonClientList> &nonClientList,
                                           const ConstRCPtr<LLookTextDescriptor> &text);
  // The look of that name with these components: the registered one, an anonymous one with the
  // same components that takes the name, or a new one. Null for an empty name, a name beginning
  // with "*", no client part, and a name registered with other components.
  static RCPtr<LLookDescriptorBase> CreateNamed(const String &name,
                                                const ConstRCPtr<LDockedPart> &clientPart,
                                                const ConstRCPtr<LNonClientList> &nonClientList,
                                                const ConstRCPtr<LLookTextDescriptor> &text);
  // The registered look of exactly that name; when there is none and load is set, what the skin
  // storage loads under it; else null.
  static RCPtr<LLookDescriptorBase> FindByName(const String &name, bool load);
  // The registered names (the anonymous ones only when asked) and the look names the skin
  // storage offers, each once, sorted. Returns the count.
  static int32_t GetAll(StringArrayT<wchar_t, char> &names, bool includeAnonymous);
  // Gives the registered look of the old name the new name in place: 0; E_INVALIDARG for an empty
  // new name, one beginning with "*" or one already listed by GetAll; E_FAIL when no look has the
  // old name.
  static ZRRESULT Rename(const String &oldName, const String &newName);
  static int32_t FindInRegistry(const LLookDescriptorBase *key);

  const String &GetName() const { return mName; }
  const ConstRCPtr<LDockedPart> &GetClientPart() const { return mClientPart; }
  const ConstRCPtr<LNonClientList> &GetNonClientList() const { return mNonClientList; }
  const ConstRCPtr<LLookTextDescriptor> &GetText() const { return mText; }

  // The three components each absent in both or equal; the names do not count. False for null.
  bool HasEqualValues(const LLookDescriptorBase *other) const;
  // Client part, non-client list and text in turn (an absent one first), then the names by code
  // units. False for null.
  bool IsLess(const LLookDescriptorBase *other) const;
  // Equal values with equal names, or less.
  bool IsLessOrEqual(const LLookDescriptorBase *other) const;
  // The client part's key, then ":" and the list's name, then ":" and the text's key.
  String ToString() const override;
  ZRRESULT ReleaseInternalReferences() override { return Registry::RemoveFromRegistry(*this); }

  bool IsValueEqual(const LLookDescriptorBase *other) const { return HasEqualValues(other); }
  static bool IsSameName(const String &a, const String &b) { return a == b; }

 private:
  friend class InternedRegistryT<LLookDescriptorBase>;

  LLookDescriptorBase(const String &name, const ConstRCPtr<LDockedPart> &clientPart,
                      const ConstRCPtr<LNonClientList> &nonClientList,
                      const ConstRCPtr<LLookTextDescriptor> &text)
      : mName(name), mClientPart(clientPart), mNonClientList(nonClientList), mText(text) {}
  void SetInternedName(const String &name) { mName = name; }

  String mName;
  ConstRCPtr<LDockedPart> mClientPart;
  ConstRCPtr<LNonClientList> mNonClientList;
  ConstRCPtr<LLookTextDescriptor> mText;
};

class LLookDescriptor : public LTaggableObject, public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using LRefCountedObject::CreateCopy;

  explicit LLookDescriptor(const ConstRCPtr<LLookDescriptorBase> &base) : mBase(base) {}

  // A new entry on the same base look: without overrides when shallow, else sharing this one's.
  // Null while the XML skin reader holds a pending look, and for an entry without base.
  RCPtr<LLookDescriptor> CreateCopy(bool shallow) const;

  const ConstRCPtr<LLookDescriptorBase> &GetBase() const { return mBase; }
  const ConstRCPtr<LDockedPart> &GetClientPartOverride() const { return mClientPart; }
  const ConstRCPtr<LNonClientList> &GetNonClientListOverride() const { return mNonClientList; }
  const ConstRCPtr<LLookTextDescriptor> &GetTextOverride() const { return mText; }
  // Each setter counts a descriptor edit: an entry is part of the skins that list it, and its
  // non-client parts weigh in what a creation from them makes.
  void SetClientPartOverride(const ConstRCPtr<LDockedPart> &part);
  void SetNonClientListOverride(const ConstRCPtr<LNonClientList> &list);
  void SetTextOverride(const ConstRCPtr<LLookTextDescriptor> &text);
  // The three overrides of another entry (shared); a null other clears them.
  void CopyOverridesFrom(const LLookDescriptor *other);

  // What the look shows: the override where set, else the base's. The markers EmptyNonClientList
  // and EmptyTextDescriptor as overrides mean none.
  ConstRCPtr<LDockedPart> GetClientPart() const;
  ConstRCPtr<LNonClientList> GetNonClientList() const;
  ConstRCPtr<LLookTextDescriptor> GetText() const;

  // The base look's key.
  String ToString() const override;

 private:
  ConstRCPtr<LLookDescriptorBase> mBase;
  ConstRCPtr<LDockedPart> mClientPart;
  ConstRCPtr<LNonClientList> mNonClientList;
  ConstRCPtr<LLookTextDescriptor> mText;
};

using LookList = LRCPtrArray<LLookDescriptor, 1, 0>;

// The look the XML skin reader is building while it reads look lists; only that reader sets it,
// and copies of look entries are refused while it is set. Empty with the JSON descriptor.
RCPtr<LLookDescriptor> &XmlPendingLook();

}  // namespace ZR
