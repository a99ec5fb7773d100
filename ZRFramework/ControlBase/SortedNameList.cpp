/*
 * Keeps names in an ordered set and copies them into an array only when they are asked for after a
 * new name came in.
 */
#include "ZRFramework/ControlBase/SortedNameList.h"

namespace ZR {

bool CSortedNameList::CompareByName(const String &a, const String &b) {
  if (a.GetData() == b.GetData()) return true;
  return !(b < a);
}

void CSortedNameList::Add(const String &name) {
  // A name already held leaves the array current.
  if (mSet.insert(name).second) mArrayIsCurrent = false;
}

const StringArrayT<wchar_t, char> &CSortedNameList::GetNames() const {
  if (!mArrayIsCurrent) {
    mNames.RemoveAll();
    for (const String &name : mSet) mNames.AddItem(name);
    mArrayIsCurrent = true;
  }
  return mNames;
}

}  // namespace ZR
