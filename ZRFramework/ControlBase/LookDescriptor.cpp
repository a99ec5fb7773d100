/*
 * Creates and orders the interned base looks and works out what a look-list entry shows. A base
 * look is first built as a candidate and handed to the registry, so callers must go on with the
 * pointer that comes back. Comparison goes through the components in a fixed order and leaves the
 * name as the last tie-break. An entry stores overrides beside its base, and its getters choose
 * between the two at each call. Changes to overrides go through CountDescriptorEdit.
 */
#include "ZRFramework/ControlBase/LookDescriptor.h"

#include "ZRFramework/ControlBase/DescriptorEdits.h"
#include "ZRFramework/ControlBase/RegisteredNames.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"

namespace ZR {

namespace {

// One step of the look order over a component: 1 less, 0 not less, -1 equal (go on).
template <class T>
int CompareComponent(const T *mine, const T *theirs) {
  // Two absent components are equal; an absent one sorts before a present one, so mine null
  // against theirs set gives 1.
  if (mine == nullptr || theirs == nullptr) {
    if (mine == theirs) return -1;
    return mine == nullptr ? 1 : 0;
  }
  // Equality is tested first because IsLess alone cannot tell "equal" from "greater", and only
  // equal may pass on to the next component.
  if (mine->IsEqual(theirs)) return -1;
  return mine->IsLess(theirs) ? 1 : 0;
}

// When only theirs is null, the answer comes from IsEqual, so a component's IsEqual has to accept
// null.
template <class T>
bool ComponentsEqual(const T *mine, const T *theirs) {
  return mine == nullptr ? theirs == nullptr : mine->IsEqual(theirs);
}

}  // namespace

// ---- Base looks ----

RCPtr<LLookDescriptorBase> LLookDescriptorBase::Create(
    const ConstRCPtr<LDockedPart> &clientPart, const ConstRCPtr<LNonClientList> &nonClientList,
    const ConstRCPtr<LLookTextDescriptor> &text) {
  if (clientPart.IsNull()) return nullptr;
  // The empty name makes the candidate anonymous; it is dropped when the registry already holds a
  // look with these components.
  return Registry::GetInstance().Create(
      RCPtr<LLookDescriptorBase>(new LLookDescriptorBase(String(), clientPart, nonClientList, text)));
}

RCPtr<LLookDescriptorBase> LLookDescriptorBase::CreateNamed(
    const String &name, const ConstRCPtr<LDockedPart> &clientPart,
    const ConstRCPtr<LNonClientList> &nonClientList, const ConstRCPtr<LLookTextDescriptor> &text) {
  if (clientPart.IsNull()) return nullptr;
  return Registry::GetInstance().CreateNamed(
      RCPtr<LLookDescriptorBase>(new LLookDescriptorBase(name, clientPart, nonClientList, text)));
}

RCPtr<LLookDescriptorBase> LLookDescriptorBase::FindByName(const String &name, bool load) {
  RCPtr<LLookDescriptorBase> found = Registry::GetInstance().FindByName(name);
  if (found.IsNull() && load) {
    // LoadLook hands its result back through found, which stays null when no source is set.
    if (ISkinComponentSource *source = GetSkinComponentSource()) source->LoadLook(found, name);
  }
  return found;
}

int32_t LLookDescriptorBase::GetAll(StringArrayT<wchar_t, char> &names, bool includeAnonymous) {
  return ListRegisteredNames<LLookDescriptorBase>(names, includeAnonymous,
                                                  &ISkinComponentSource::ListLookFiles);
}

ZRRESULT LLookDescriptorBase::Rename(const String &oldName, const String &newName) {
  return RenameRegistered<LLookDescriptorBase>(oldName, newName, &ISkinComponentSource::ListLookFiles);
}

int32_t LLookDescriptorBase::FindInRegistry(const LLookDescriptorBase *key) {
  return Registry::GetInstance().FindInRegistry(key);
}

bool LLookDescriptorBase::HasEqualValues(const LLookDescriptorBase *other) const {
  if (other == nullptr) return false;
  return ComponentsEqual(mClientPart.Get(), other->mClientPart.Get()) &&
         ComponentsEqual(mNonClientList.Get(), other->mNonClientList.Get()) &&
         ComponentsEqual(mText.Get(), other->mText.Get());
}

// The first component that differs decides. With equal client parts, a look without a list against
// one with a list gives step 1, hence true, and the texts are not looked at.
bool LLookDescriptorBase::IsLess(const LLookDescriptorBase *other) const {
  if (other == nullptr) return false;
  int step = CompareComponent(mClientPart.Get(), other->mClientPart.Get());
  if (step >= 0) return step == 1;
  step = CompareComponent(mNonClientList.Get(), other->mNonClientList.Get());
  if (step >= 0) return step == 1;
  step = CompareComponent(mText.Get(), other->mText.Get());
  if (step >= 0) return step == 1;
  return mName < other->mName;
}

bool LLookDescriptorBase::IsLessOrEqual(const LLookDescriptorBase *other) const {
  if (other == nullptr) return false;
  // HasEqualValues ignores names, so they are compared here: with equal values, "b" against "a" is
  // neither equal nor less and gives false.
  return (HasEqualValues(other) && mName == other->mName) || IsLess(other);
}

LLookDescriptorBase::String LLookDescriptorBase::ToString() const {
  String key = mClientPart.IsNull() ? String() : mClientPart->ToString();
  // An absent component leaves no placeholder: without a list, the text's key follows the client
  // part's directly.
  if (!mNonClientList.IsNull()) key += String(L":") + mNonClientList->GetName();
  if (!mText.IsNull()) key += String(L":") + mText->ToString();
  return key;
}

// ---- Look-list entries ----

RCPtr<LLookDescriptor> LLookDescriptor::CreateCopy(bool shallow) const {
  if (!XmlPendingLook().IsNull() || mBase.IsNull()) return nullptr;
  RCPtr<LLookDescriptor> copy(new LLookDescriptor(mBase));
  // A full copy counts as a descriptor edit through CopyOverridesFrom; a shallow one does not.
  if (!shallow) copy->CopyOverridesFrom(this);
  return copy;
}

// A null part removes the override, and GetClientPart falls back to the base.
void LLookDescriptor::SetClientPartOverride(const ConstRCPtr<LDockedPart> &part) {
  mClientPart = part;
  CountDescriptorEdit();
}

void LLookDescriptor::SetNonClientListOverride(const ConstRCPtr<LNonClientList> &list) {
  mNonClientList = list;
  CountDescriptorEdit();
}

void LLookDescriptor::SetTextOverride(const ConstRCPtr<LLookTextDescriptor> &text) {
  mText = text;
  CountDescriptorEdit();
}

void LLookDescriptor::CopyOverridesFrom(const LLookDescriptor *other) {
  // Counted before the null branch, which returns early, so clearing counts as well.
  CountDescriptorEdit();
  if (other == nullptr) {
    mClientPart = nullptr;
    mNonClientList = nullptr;
    mText = nullptr;
    return;
  }
  // The raw fields are copied, not the resolved getters, so an unset override stays unset and a
  // "none" marker stays a marker.
  mClientPart = other->mClientPart;
  mNonClientList = other->mNonClientList;
  mText = other->mText;
}

// There is no marker for "none" here: an override can replace the base's client part but not take
// it away.
ConstRCPtr<LDockedPart> LLookDescriptor::GetClientPart() const {
  if (!mClientPart.IsNull()) return mClientPart;
  return mBase.IsNull() ? ConstRCPtr<LDockedPart>() : mBase->GetClientPart();
}

ConstRCPtr<LNonClientList> LLookDescriptor::GetNonClientList() const {
  // The marker is itself a non-null list, so this test must come before the next one, which would
  // return it as a real list.
  if (mNonClientList == EmptyNonClientList()) return nullptr;
  if (!mNonClientList.IsNull()) return mNonClientList;
  return mBase.IsNull() ? ConstRCPtr<LNonClientList>() : mBase->GetNonClientList();
}

ConstRCPtr<LLookTextDescriptor> LLookDescriptor::GetText() const {
  // Tested first for the same reason as in GetNonClientList.
  if (mText == EmptyTextDescriptor()) return nullptr;
  if (!mText.IsNull()) return mText;
  return mBase.IsNull() ? ConstRCPtr<LLookTextDescriptor>() : mBase->GetText();
}

// Overrides do not enter the key, so entries on one base give the same string however they differ.
LLookDescriptor::String LLookDescriptor::ToString() const {
  return mBase.IsNull() ? String() : mBase->ToString();
}

RCPtr<LLookDescriptor> &XmlPendingLook() {
  // One shared slot, returned by reference so that it can be set and cleared in place; until it is
  // null again, CreateCopy returns null.
  static RCPtr<LLookDescriptor> pending;
  return pending;
}

}  // namespace ZR
