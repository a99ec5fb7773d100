#include "ZRFramework/ControlBase/SkinDescriptor.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/LayoutDescriptor.h"
#include "ZRFramework/ControlBase/PrivateList.h"
#include "ZRFramework/ControlBase/RegisteredNames.h"

namespace ZR {

namespace {

thread_local uint64_t tSubControlNameComparisons = 0;

}  // namespace

LSkinDescriptor::LSkinDescriptor(const String &skinName, const String &className,
                                 const ConstRCPtr<LControlIdentifier> &ownerControl)
    : mSkinIdentifier(LSkinIdentifier::Create(className, skinName)),
      mOwnerControl(ownerControl),
      mSubControls(new ControlDescriptorList()) {
  List::GetInstance().Append(*this);
}

// Releases the string list, the sub-controls, the look list, the owner slot and the identity.
// A skin's sub-controls hold skins that hold sub-controls: released one inside the other, a deep
// tree would take a level of the stack for each of its levels. So the outermost release takes
// over the sub-control lists of the skins released while it runs, and lets go of them one after
// another.
LSkinDescriptor::~LSkinDescriptor() {
  static thread_local std::vector<RCPtr<ControlDescriptorList>> *tPendingLists = nullptr;
  if (mSubControls.IsNull()) return;
  if (tPendingLists != nullptr) {
    tPendingLists->push_back(std::move(mSubControls));
    return;
  }
  std::vector<RCPtr<ControlDescriptorList>> pending;
  tPendingLists = &pending;
  pending.push_back(std::move(mSubControls));
  while (!pending.empty()) {
    // Releasing the list may add the lists of the skins below it.
    const RCPtr<ControlDescriptorList> list = std::move(pending.back());
    pending.pop_back();
  }
  tPendingLists = nullptr;
}

RCPtr<LSkinDescriptor> LSkinDescriptor::Create(const String &skinName, const String &className,
                                               const String &ownerClassName,
                                               const String &ownerSkinName,
                                               const String &ownerControlName) {
  const ConstRCPtr<LControlIdentifier> owner =
      ownerSkinName.IsEmpty()
          ? ConstRCPtr<LControlIdentifier>()
          : LControlIdentifier::Create(ownerClassName, ownerSkinName, ownerControlName);
  return RCPtr<LSkinDescriptor>(new LSkinDescriptor(skinName, className, owner));
}

RCPtr<LSkinDescriptor> LSkinDescriptor::CreateCopy(const String &newSkinName,
                                                   bool shallowLooks) const {
  const String skinName = newSkinName.IsEmpty() ? GetSkinName() : newSkinName;
  RCPtr<LSkinDescriptor> copy(new LSkinDescriptor(skinName, GetClassName(), mOwnerControl));
  RCPtr<LookList> looks(new LookList());
  if (!mLookList.IsNull()) {
    // Sized once: grown entry by entry, a long list would be moved to a new block again and again.
    looks->SetCount(mLookList->GetCount());
    for (int32_t i = 0; i < mLookList->GetCount(); ++i) {
      const RCPtr<LLookDescriptor> &entry = *mLookList->GetConstPtrAt(static_cast<uint32_t>(i));
      if (!entry.IsNull()) *looks->GetPtrAt(static_cast<uint32_t>(i)) = entry->CreateCopy(shallowLooks);
    }
  }
  copy->mLookList = looks;
  copy->mSubControls = mSubControls;
  return copy;
}

RCPtr<LSkinDescriptor> LSkinDescriptor::FindByIdentifier(
    const ConstRCPtr<LSkinIdentifier> &identifier) {
  const List &list = List::GetInstance();
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    if (list.GetAt(i)->mSkinIdentifier == identifier) return list.GetAt(i);
  }
  return nullptr;
}

int32_t LSkinDescriptor::CollectSkinNames(const String &className,
                                          StringArrayT<wchar_t, char> &names) {
  names.RemoveAll();
  const List &list = List::GetInstance();
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const LSkinDescriptor &skin = *list.GetAt(i);
    if (!(skin.GetClassName() == className)) continue;
    InsertNameSorted(names, skin.GetSkinName());
  }
  return names.GetCount();
}

void LSkinDescriptor::SetSkinIdentifier(const ConstRCPtr<LSkinIdentifier> &identifier) {
  if (!identifier.IsNull()) mSkinIdentifier = identifier;
}

ZRRESULT LSkinDescriptor::SetControlIdentifier(const ConstRCPtr<LControlIdentifier> &identifier) {
  if (identifier.IsNull()) return E_INVALIDARG;
  // Not an edit of what a creation makes or of the names of the sub-controls: every copy of a
  // descriptor made while controls are made (list items, menus, thumbs) sets it.
  mOwnerControl = identifier;
  return S_OK;
}

LookList *LSkinDescriptor::EditLookList() {
  CountDescriptorEdit();
  if (mLookList.IsNull()) return nullptr;
  if (mLookList->GetRefCount() > 1) {
    RCPtr<LookList> own(new LookList());
    own->SetCount(mLookList->GetCount());
    for (int32_t i = 0; i < mLookList->GetCount(); ++i) {
      const RCPtr<LLookDescriptor> &entry = *mLookList->GetConstPtrAt(static_cast<uint32_t>(i));
      if (!entry.IsNull()) *own->GetPtrAt(static_cast<uint32_t>(i)) = entry->CreateCopy(false);
    }
    mLookList = own;
  }
  return mLookList.Get();
}

ZRRESULT LSkinDescriptor::CopyLookOverrides(const ConstRCPtr<LookList> &other) {
  if (other.IsNull()) return E_INVALIDARG;
  CountDescriptorEdit();
  if (mLookList.IsNull()) return S_OK;
  // Every entry takes the other list's overrides: the control editor carries all the user's
  // overrides over to the skin it switches to.
  for (int32_t i = 0; i < mLookList->GetCount(); ++i) {
    const RCPtr<LLookDescriptor> &entry = *mLookList->GetConstPtrAt(static_cast<uint32_t>(i));
    if (entry.IsNull()) continue;
    const LLookDescriptor *source =
        i < other->GetCount() ? other->GetConstPtrAt(static_cast<uint32_t>(i))->Get() : nullptr;
    entry->CopyOverridesFrom(source);
  }
  return S_OK;
}

const ControlDescriptorList &LSkinDescriptor::GetSubControls() const { return *mSubControls; }

ControlDescriptorList &LSkinDescriptor::MakeSubControlsPrivate(bool keepEntries) {
  CountDescriptorEdit();
  return MakeListPrivate(mSubControls, keepEntries);
}

void LSkinDescriptor::ShareSubControls(const RCPtr<ControlDescriptorList> &list) {
  CountDescriptorEdit();
  mSubControls = list.IsNull() ? RCPtr<ControlDescriptorList>(new ControlDescriptorList()) : list;
}

ZRRESULT LSkinDescriptor::SetSubControls(const RCPtrArray<LControlDescriptor, 1, 0> &subControls) {
  // The array may be this very list, or share entries with it: read it before emptying.
  const RCPtrArray<LControlDescriptor, 1, 0> entries(subControls);
  ControlDescriptorList &list = MakeSubControlsPrivate(false);
  list.AddItems(entries);
  CountDescriptorEdit();
  return S_OK;
}

int32_t LSkinDescriptor::FindSubControl(const String &name) const {
  for (int32_t i = mSubControls->GetCount() - 1; i >= 0; --i) {
    const RCPtr<LControlDescriptor> &sub = *mSubControls->GetConstPtrAt(static_cast<uint32_t>(i));
    if (!sub.IsNull() && sub->GetControlName() == name) return i;
  }
  return -1;
}

ZRRESULT LSkinDescriptor::GetMaxOrders(int32_t &layoutOrder, int32_t &tabStop,
                                       int32_t &zOrder) const {
  layoutOrder = INT32_MIN;
  tabStop = INT32_MIN;
  zOrder = INT32_MIN;
  for (int32_t i = mSubControls->GetCount() - 1; i >= 0; --i) {
    const RCPtr<LControlDescriptor> &sub = *mSubControls->GetConstPtrAt(static_cast<uint32_t>(i));
    if (sub.IsNull() || sub->GetLayout().IsNull()) continue;
    const LLayoutDescriptor &layout = *sub->GetLayout();
    layoutOrder = std::max(layoutOrder, layout.layoutOrder);
    tabStop = std::max(tabStop, layout.tabStop);
    zOrder = std::max(zOrder, layout.zOrder);
  }
  if (layoutOrder == INT32_MIN) layoutOrder = 0;
  if (zOrder == INT32_MIN) zOrder = 0;
  if (tabStop < 0) tabStop = 0;
  return S_OK;
}

// ---- The sub-control lists ----

bool LControlDescriptorList::NameLess::operator()(const String &a, const String &b) const {
  ++tSubControlNameComparisons;
  return a < b;
}

uint64_t LControlDescriptorList::GetNameComparisons() { return tSubControlNameComparisons; }

const std::vector<int32_t> *LControlDescriptorList::FindNamed(const String &name) const {
  const uint64_t edits = GetDescriptorEdits();
  if (mIndexedAt != edits) {
    mByName.clear();
    for (int32_t i = 0; i < GetCount(); ++i) {
      const RCPtr<LControlDescriptor> &sub = *GetConstPtrAt(static_cast<uint32_t>(i));
      if (!sub.IsNull()) mByName[sub->GetControlName()].push_back(i);
    }
    mIndexedAt = edits;
  }
  const auto found = mByName.find(name);
  return found == mByName.end() ? nullptr : &found->second;
}

}  // namespace ZR
