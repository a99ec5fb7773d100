/*
 * Creates, finds, renames and compares lists of docked parts that are shared through a registry.
 * The factories first build a fresh list, whose constructor puts the parts in order, and let the
 * registry decide whether that object or one already registered is returned. The comparisons rely
 * on this order, as they go position by position. Lookups and name listings also draw on the skin
 * component source.
 */
#include "ZRFramework/ControlBase/NonClientList.h"

#include <algorithm>
#include <vector>

#include "ZRFramework/ControlBase/RegisteredNames.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"

namespace ZR {

LNonClientList::LNonClientList(const String &name, const DockedParts &parts) : mName(name) {
  for (int32_t i = 0; i < parts.GetCount(); ++i) {
    const ConstRCPtr<LDockedPart> &part = *parts.GetConstPtrAt(static_cast<uint32_t>(i));
    if (part.IsNull()) continue;
    // Inserting each part at its sorted position makes lists given the same parts in different
    // orders compare equal.
    mParts.InsertItem(static_cast<uint32_t>(LDockedPart::FindInsertPosition(mParts, part.Get())),
                      part);
  }
}

ConstRCPtr<LNonClientList> LNonClientList::Create(const DockedParts &parts) {
  return Registry::GetInstance().Create(RCPtr<LNonClientList>(new LNonClientList(String(), parts)));
}

ConstRCPtr<LNonClientList> LNonClientList::CreateNamed(const String &name,
                                                       const DockedParts &parts) {
  if (IsAnonymousDescriptorName(name)) return nullptr;
  const RCPtr<LNonClientList> fresh(new LNonClientList(name, parts));
  if (name.IsEmpty()) {
    // An empty name never reaches the registry. Null entries are already gone from the fresh list,
    // so an array of nulls alone also yields the shared empty list.
    const ConstRCPtr<LNonClientList> &empty = EmptyNonClientList();
    return empty->IsEqual(fresh.Get()) ? empty : ConstRCPtr<LNonClientList>();
  }
  return Registry::GetInstance().CreateNamed(fresh);
}

ConstRCPtr<LNonClientList> LNonClientList::FindByName(const String &name, bool load) {
  ConstRCPtr<LNonClientList> found = Registry::GetInstance().FindByName(name);
  // The storage is asked only after a registry miss; without a source the result stays null.
  if (found.IsNull() && load) {
    if (ISkinComponentSource *source = GetSkinComponentSource()) {
      source->LoadNonClientList(found, name);
    }
  }
  return found;
}

int32_t LNonClientList::GetAll(StringArrayT<wchar_t, char> &names, bool includeAnonymous) {
  return ListRegisteredNames<LNonClientList>(names, includeAnonymous,
                                             &ISkinComponentSource::ListNonClientListFiles);
}

ZRRESULT LNonClientList::Rename(const String &oldName, const String &newName) {
  // Takes the same file lister as GetAll, so names known only to the storage count as taken too.
  return RenameRegistered<LNonClientList>(oldName, newName, &ISkinComponentSource::ListNonClientListFiles);
}

int32_t LNonClientList::FindInRegistry(const LNonClientList *key) {
  return Registry::GetInstance().FindInRegistry(key);
}

bool LNonClientList::PartsEqual(const LNonClientList *other) const {
  if (other == nullptr || mParts.GetCount() != other->mParts.GetCount()) return false;
  for (int32_t i = 0; i < mParts.GetCount(); ++i) {
    if (!(*mParts.GetConstPtrAt(static_cast<uint32_t>(i)) ==
          *other->mParts.GetConstPtrAt(static_cast<uint32_t>(i)))) {
      return false;
    }
  }
  return true;
}

bool LNonClientList::IsEqual(const LNonClientList *other) const {
  // PartsEqual goes first because it rejects a null other before its name is read.
  return PartsEqual(other) && mName.Compare(other->mName, false) == 0;
}

bool LNonClientList::IsLess(const LNonClientList *other) const {
  if (other == nullptr) return false;
  const auto count = static_cast<uint32_t>(mParts.GetCount());
  const auto otherCount = static_cast<uint32_t>(other->mParts.GetCount());
  if (count != otherCount) return count < otherCount;
  for (uint32_t i = 0; i < count; ++i) {
    const LDockedPart *mine = mParts.GetConstPtrAt(i)->Get();
    const LDockedPart *theirs = other->mParts.GetConstPtrAt(i)->Get();
    if (mine->IsLess(theirs)) return true;
    // Neither less nor the same object means greater, so the first differing position decides.
    // Names count only when all parts match.
    if (mine != theirs) return false;
  }
  return mName.Compare(other->mName, false) < 0;
}

LNonClientList::String LNonClientList::ToString() const {
  std::vector<String> keys;
  for (int32_t i = 0; i < mParts.GetCount(); ++i) {
    keys.push_back((*mParts.GetConstPtrAt(static_cast<uint32_t>(i)))->ToString());
  }
  // The stored order is that of the docked parts, not of their texts: keys "b" and "a" give "ab".
  std::stable_sort(keys.begin(), keys.end());
  String key;
  for (const String &part : keys) key += part;
  return key;
}

const ConstRCPtr<LNonClientList> &EmptyNonClientList() {
  // Calls the constructor directly, past the registry, and keeps one object for the whole run so
  // that it can be compared by identity.
  static const ConstRCPtr<LNonClientList> kEmpty(new LNonClientList(LNonClientList::String(), LNonClientList::DockedParts()));
  return kEmpty;
}

}  // namespace ZR
