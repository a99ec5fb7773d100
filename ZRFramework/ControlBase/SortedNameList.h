#pragma once
// A sorted set of names: wide strings in ascending code-unit order, each once. Names are added and
// never removed; the string tables collect every string id ever used in one, and the
// create-parameter tables every parameter name. No lock: user-interface thread only.
#include <cstdint>
#include <set>

#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class CSortedNameList {
 public:
  using String = StringT<wchar_t, char>;

  // a <= b: at once when both share one character buffer, else code unit by code unit.
  static bool CompareByName(const String &a, const String &b);

  // Inserts the name at its place unless it is already there (exactly: names that differ only
  // in case are two names). Logarithmic in the names held, whatever the order they come in: a
  // skin tree may bring hundreds of thousands of ids.
  void Add(const String &name);
  int32_t GetCount() const { return static_cast<int32_t>(mSet.size()); }
  // The names in order, made anew after names were added.
  const StringArrayT<wchar_t, char> &GetNames() const;

 private:
  std::set<String> mSet;
  // The names of mSet as an array, while mArrayIsCurrent.
  mutable StringArrayT<wchar_t, char> mNames;
  mutable bool mArrayIsCurrent = true;
};

}  // namespace ZR
