#pragma once
// The name lists that the descriptor editors offer for the kinds they can name (visual parts,
// looks, non-client lists): the names of the registered instances together with the names that
// the skin storage offers, and the test a new name must pass.
#include <cstdint>

#include "ZRFramework/ControlBase/InternedRegistry.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// Whether names holds the name exactly.
bool ContainsNameExactly(const StringArrayT<wchar_t, char> &names, const StringT<wchar_t, char> &name);
// Sorts by code units.
void SortNames(StringArrayT<wchar_t, char> &names);
// Inserts the name into names, which are sorted by code units, unless it is there already.
void InsertNameSorted(StringArrayT<wchar_t, char> &names, const StringT<wchar_t, char> &name);

// Empties names, adds the registered names in registry order (the anonymous ones only when
// asked), then each name offered by the installed skin storage (listed by the source operation)
// that is not there yet, and sorts them. Returns the count.
template <class T>
int32_t ListRegisteredNames(StringArrayT<wchar_t, char> &names, bool includeAnonymous,
                            void (ISkinComponentSource::*listOffered)(StringArrayT<wchar_t, char> &)) {
  names.RemoveAll();
  const InternedRegistryT<T> &registry = InternedRegistryT<T>::GetInstance();
  for (int32_t i = 0; i < registry.GetCount(); ++i) {
    const StringT<wchar_t, char> &name = registry.GetAt(i)->GetName();
    if (includeAnonymous || !IsAnonymousDescriptorName(name)) names.AddItem(name);
  }
  if (ISkinComponentSource *source = GetSkinComponentSource()) {
    StringArrayT<wchar_t, char> offered;
    (source->*listOffered)(offered);
    for (int32_t i = 0; i < offered.GetCount(); ++i) {
      const StringT<wchar_t, char> &name = *offered.GetConstPtrAt(static_cast<uint32_t>(i));
      if (!ContainsNameExactly(names, name)) names.AddItem(name);
    }
  }
  SortNames(names);
  return names.GetCount();
}

// E_INVALIDARG for a name that cannot be given: empty, beginning with "*", or among the given
// names (the registered and offered names without the anonymous ones); else 0.
ZRRESULT CheckNewName(const StringT<wchar_t, char> &name, const StringArrayT<wchar_t, char> &takenNames);

// Renames the registered instance of the kind named oldName: the result of CheckNewName against
// the registered and offered names (the anonymous ones left out) when the new name is refused,
// E_FAIL when no instance has the old name, else 0.
template <class T>
ZRRESULT RenameRegistered(const StringT<wchar_t, char> &oldName,
                          const StringT<wchar_t, char> &newName,
                          void (ISkinComponentSource::*listOffered)(
                              StringArrayT<wchar_t, char> &)) {
  StringArrayT<wchar_t, char> taken;
  ListRegisteredNames<T>(taken, false, listOffered);
  const ZRRESULT allowed = CheckNewName(newName, taken);
  if (allowed != S_OK) return allowed;
  return InternedRegistryT<T>::GetInstance().Rename(oldName, newName);
}

}  // namespace ZR
