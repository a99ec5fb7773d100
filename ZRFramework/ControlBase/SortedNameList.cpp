#include "ZRFramework/ControlBase/SortedNameList.h"

namespace ZR {

bool CSortedNameList::CompareByName(const String &a, const String &b) {
  if (a.GetData() == b.GetData()) return true;
  return !(b < a);
}

int32_t CSortedNameList::FindPosition(const String &name) const {
  // The same search as the descriptor registries', with "at or before" as the order.
  const int32_t count = mNames.GetCount();
  const auto at = [this](int32_t index) -> const String & {
    return *mNames.GetConstPtrAt(static_cast<uint32_t>(index));
  };
  if (count == 0 || !CompareByName(at(0), name)) return 0;
  if (count == 1) return 1;
  if (CompareByName(at(count - 1), name)) return count;
  if (count == 2) return 1;
  int32_t low = 1;
  int32_t high = count - 1;
  while (low != high) {
    const int32_t middle = (low + high) / 2;
    if (CompareByName(at(middle), name)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

void CSortedNameList::Add(const String &name) {
  const int32_t position = FindPosition(name);
  if (position >= 1 && *mNames.GetConstPtrAt(static_cast<uint32_t>(position - 1)) == name) return;
  mNames.InsertItem(static_cast<uint32_t>(position), name);
}

}  // namespace ZR
