#pragma once
// The content of one skin: its identity (class name, skin name), the look list a control of the
// skin draws with (one look per control state) and the descriptors of its sub-controls. Every
// skin descriptor is kept in a process-wide list in creation order, so that skins can be found by
// identity and listed by class. Copies of a skin share its sub-control list until either of them
// changes it.
#include <cstdint>
#include <map>
#include <vector>

#include "ZRFramework/ControlBase/ControlIdentifier.h"
#include "ZRFramework/ControlBase/CreationOrderList.h"
#include "ZRFramework/ControlBase/DescriptorEdits.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/SkinIdentifier.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/LRCPtrArray.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LControlDescriptor;

// The sub-control list of a skin, which copies of the skin share until one of them changes it,
// with the index of its entries by name: made once for the list (not for each skin that holds
// it) until the next edit.
class LControlDescriptorList : public LRCPtrArray<LControlDescriptor, 1, 0> {
 public:
  using String = StringT<wchar_t, char>;
  using LRCPtrArray::LRCPtrArray;

  // The indexes of the entries (not null) whose control name is exactly name, in list order;
  // null when there is none. A control skin may list thousands of sub-controls, and a control
  // asks for its children made on demand by name: they are found through an ordered index of
  // the names (not hashed: the names come from skin files), in about log2 of the names'
  // comparisons.
  const std::vector<int32_t> *FindNamed(const String &name) const;
  // The name comparisons of those indexes on this thread, for the tests.
  static uint64_t GetNameComparisons();

 private:
  struct NameLess {
    bool operator()(const String &a, const String &b) const;
  };
  // The index and the edit count it was made at.
  mutable std::map<String, std::vector<int32_t>, NameLess> mByName;
  mutable uint64_t mIndexedAt = 0;
};
using ControlDescriptorList = LControlDescriptorList;

class LSkinDescriptor : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using List = CreationOrderListT<LSkinDescriptor>;
  using LRefCountedObject::CreateCopy;

  // The skin (class name, skin name), serving the sub-control slot owner (null for the skins of
  // the descriptor's "controls" section); no look list, no sub-controls. It joins the list of
  // skin descriptors.
  LSkinDescriptor(const String &skinName, const String &className,
                  const ConstRCPtr<LControlIdentifier> &ownerControl);
  ~LSkinDescriptor() override;
  // A new skin; its owner slot is (owner class, owner skin, owner control) when the owner skin
  // name is not empty.
  static RCPtr<LSkinDescriptor> Create(const String &skinName, const String &className,
                                       const String &ownerClassName, const String &ownerSkinName,
                                       const String &ownerControlName);
  // A new skin of the same class and owner slot under the new skin name (this one's for an empty
  // name): a new look list of copies of this one's entries (without their overrides when
  // shallowLooks is set), and this one's sub-control list, shared until either skin changes it.
  RCPtr<LSkinDescriptor> CreateCopy(const String &newSkinName, bool shallowLooks) const;

  // The first skin descriptor in creation order with exactly that identifier object; null.
  static RCPtr<LSkinDescriptor> FindByIdentifier(const ConstRCPtr<LSkinIdentifier> &identifier);
  // Fills names with the skin names registered for the class (exactly), sorted, each once;
  // returns the count.
  static int32_t CollectSkinNames(const String &className, StringArrayT<wchar_t, char> &names);

  const ConstRCPtr<LSkinIdentifier> &GetSkinIdentifier() const { return mSkinIdentifier; }
  // Renames the skin by giving it another identity; null is ignored.
  void SetSkinIdentifier(const ConstRCPtr<LSkinIdentifier> &identifier);
  const String &GetClassName() const { return mSkinIdentifier->GetOwnerName(); }
  const String &GetSkinName() const { return mSkinIdentifier->GetSkinName(); }
  // The slot this copy of the skin serves; null for the skins of the "controls" section.
  const ConstRCPtr<LControlIdentifier> &GetControlIdentifier() const { return mOwnerControl; }
  // E_INVALIDARG for null, else 0.
  ZRRESULT SetControlIdentifier(const ConstRCPtr<LControlIdentifier> &identifier);

  // One entry per control state (entries may be null); null until set.
  const RCPtr<LookList> &GetLookList() const { return mLookList; }
  // The look list to change in place (its entries set, inserted or removed, or changed
  // themselves), which counts a descriptor edit; null until set. A list another holder shares
  // (the XML reader hands one list to the skins that name it) is made this skin's own first,
  // with copies of its entries.
  LookList *EditLookList();
  void SetLookList(const RCPtr<LookList> &looks) {
    mLookList = looks;
    CountDescriptorEdit();
  }
  // Takes over the three overrides of the entry at the same index of the other list, for every
  // entry of this skin's list (none where the other list is shorter). E_INVALIDARG for null.
  ZRRESULT CopyLookOverrides(const ConstRCPtr<LookList> &other);

  const ControlDescriptorList &GetSubControls() const;
  // The list object itself, which copies of the skin share until one of them changes it.
  const RCPtr<ControlDescriptorList> &GetSubControlList() const { return mSubControls; }
  // The sub-control list, made private to this skin first when another holder shares it; the
  // way to every change of it. keepEntries false empties it.
  ControlDescriptorList &MakeSubControlsPrivate(bool keepEntries);
  // Shares another list as this skin's sub-controls (a null list makes them empty).
  void ShareSubControls(const RCPtr<ControlDescriptorList> &list);
  // Empties the sub-controls and adds the array's entries in order. Returns 0.
  ZRRESULT SetSubControls(const RCPtrArray<LControlDescriptor, 1, 0> &subControls);
  // The index of the last sub-control whose control name is exactly name (a sub-control without
  // identifier is named ""); -1.
  int32_t FindSubControl(const String &name) const;
  // The indexes of the sub-controls (not null) whose control name is exactly name, in list order;
  // null when there is none: through the index of the list (LControlDescriptorList::FindNamed).
  const std::vector<int32_t> *FindSubControlsNamed(const String &name) const {
    return mSubControls->FindNamed(name);
  }
  // The name comparisons of those indexes on this thread, for the tests.
  static uint64_t GetNameComparisons() { return LControlDescriptorList::GetNameComparisons(); }
  // The largest layout order, tab stop and z-order of the sub-controls: 0 without sub-controls,
  // and a tab stop below 0 gives 0. Returns 0.
  ZRRESULT GetMaxOrders(int32_t &layoutOrder, int32_t &tabStop, int32_t &zOrder) const;

  // Set by the descriptor storage when the skin was loaded from a control file of its own.
  bool IsStoredExternally() const { return mStoredExternally; }
  void SetStoredExternally(bool external) { mStoredExternally = external; }
  StringArrayT<wchar_t, char> &GetStringList() { return mStringList; }

  ZRRESULT ReleaseInternalReferences() override { return List::RemoveFromList(*this); }

 private:
  ConstRCPtr<LSkinIdentifier> mSkinIdentifier;
  ConstRCPtr<LControlIdentifier> mOwnerControl;
  RCPtr<LookList> mLookList;
  RCPtr<ControlDescriptorList> mSubControls;
  bool mStoredExternally = false;
  StringArrayT<wchar_t, char> mStringList;

};

}  // namespace ZR
