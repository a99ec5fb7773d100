/*
 * Keeps lists of names in code-unit order and decides whether a new name may be used.
 * ContainsNameExactly scans linearly and so works on an unsorted list, while InsertNameSorted
 * needs one that SortNames or earlier sorted inserts have put in order.
 */
#include "ZRFramework/ControlBase/RegisteredNames.h"

#include <algorithm>

namespace ZR {

bool ContainsNameExactly(const StringArrayT<wchar_t, char> &names,
                         const StringT<wchar_t, char> &name) {
  for (int32_t i = 0; i < names.GetCount(); ++i) {
    if (*names.GetConstPtrAt(static_cast<uint32_t>(i)) == name) return true;
  }
  return false;
}

void SortNames(StringArrayT<wchar_t, char> &names) {
  if (names.GetCount() < 2) return;
  StringT<wchar_t, char> *first = names.GetPtrAt(0);
  std::sort(first, first + names.GetCount());
}

void InsertNameSorted(StringArrayT<wchar_t, char> &names, const StringT<wchar_t, char> &name) {
  // After every entry that is not greater; an equal one just before means the name is there.
  int32_t low = 0;
  int32_t high = names.GetCount();
  // Halves the range until low is the insertion point: in a, c, e the name c ends with low = 2,
  // and the entry at 1 shows the duplicate.
  while (low < high) {
    const int32_t middle = (low + high) / 2;
    if (name < *names.GetConstPtrAt(static_cast<uint32_t>(middle))) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  if (low > 0 && *names.GetConstPtrAt(static_cast<uint32_t>(low - 1)) == name) return;
  names.InsertItem(static_cast<uint32_t>(low), name);
}

ZRRESULT CheckNewName(const StringT<wchar_t, char> &name,
                      const StringArrayT<wchar_t, char> &takenNames) {
  if (name.IsEmpty() || IsAnonymousDescriptorName(name)) return E_INVALIDARG;
  return ContainsNameExactly(takenNames, name) ? E_INVALIDARG : S_OK;
}

}  // namespace ZR
