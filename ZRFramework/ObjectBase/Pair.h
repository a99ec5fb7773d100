#pragma once
// Pairs: the plain value Pair<A,B>, an element of value arrays, and the reference-counted,
// taggable LPair built on it, whose text is made from its key by a function chosen at compile
// time (the entries of hashed lists, the parameter changes that notifications carry).
#include <utility>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/TaggableObject.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

template <class A, class B>
struct Pair {
  Pair() = default;
  Pair(const A &firstValue, const B &secondValue) : first(firstValue), second(secondValue) {}

  A first{};
  B second{};
};

// The text of a value, for the text functions of pairs; a wide string is its own text.
template <class T>
StringT<wchar_t, char> ToString(const T &value);

template <>
inline StringT<wchar_t, char> ToString<StringT<wchar_t, char>>(
    const StringT<wchar_t, char> &value) {
  return value;
}

// K is the key (first), V the value (second); ToString gives ToStringFn(key).
template <class K, class V, StringT<wchar_t, char> (*ToStringFn)(const K &), class Base>
class LPair : public Pair<K, V>, public virtual Base {
 public:
  LPair() = default;
  LPair(const K &key, const V &value) : Pair<K, V>(key, value) {}

  StringT<wchar_t, char> ToString() const override { return ToStringFn(this->first); }
};

}  // namespace ZR
