#pragma once
// An array of strings: an Array whose elements share their character buffers with the strings
// they were copied from, with a search by text.
#include <cstdint>
#include <vector>

#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

template <class C, class O>
class StringArrayT : public Array<StringT<C, O>> {
 public:
  using String = StringT<C, O>;

  StringArrayT() = default;
  // Each string copied, sharing its buffer.
  explicit StringArrayT(const std::vector<String> &strings) {
    for (const String &text : strings) this->AddItem(text);
  }
  explicit StringArrayT(const IConstIterable<String> &other) : Array<String>(other) {}

  // The index of the first element at or after start that equals text, or -1. Case-insensitive
  // matching folds ASCII letters only. (A member template, so that the narrow array can be
  // instantiated as a whole.)
  template <class D = C>
  requires detail::WideCharacter<D> int32_t Find(const String &text, bool caseSensitive,
                                                 uint32_t start)
  const {
    const int32_t count = this->GetCount();
    if (count <= 0 || start >= static_cast<uint32_t>(count)) return -1;
    for (uint32_t i = start; i < static_cast<uint32_t>(count); ++i) {
      const String &item = *this->GetConstPtrAt(i);
      // The same characters (a shared buffer) match at once.
      if (item.GetData() == text.GetData()) return static_cast<int32_t>(i);
      if (caseSensitive ? item == text : item.Compare(text, false) == 0) {
        return static_cast<int32_t>(i);
      }
    }
    return -1;
  }
};

}  // namespace ZR
