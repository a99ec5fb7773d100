#pragma once
// A sorted set of names: wide strings in ascending code-unit order, each once. Names are added and
// never removed; the string tables collect every string id ever used in one, and the
// create-parameter tables every parameter name. No lock: user-interface thread only.
#include <cstdint>

#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class CSortedNameList {
 public:
  using String = StringT<wchar_t, char>;

  // a <= b: at once when both share one character buffer, else code unit by code unit.
  static bool CompareByName(const String &a, const String &b);

  // The first position whose name sorts after name (the upper bound).
  int32_t FindPosition(const String &name) const;
  // Inserts the name at its place unless it is already there (exactly: names that differ only
  // in case are two names).
  void Add(const String &name);

  int32_t GetCount() const { return mNames.GetCount(); }
  // The names in order.
  const StringArrayT<wchar_t, char> &GetNames() const { return mNames; }

 private:
  StringArrayT<wchar_t, char> mNames;
};

}  // namespace ZR
