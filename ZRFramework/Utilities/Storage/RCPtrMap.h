#pragma once
// A map from a reference-counted key object, by identity, to a reference pointer of another
// type, built on HashedList. An entry is a pair object holding the key object and the value;
// its integer key is the address of the key object's LRefCountedObject part, so two distinct
// objects are always two keys, however alike they look. A null key object has key 0.
//
// No lock: the owner uses a map on one thread.
#include <cstdint>

#include "ZRFramework/ObjectBase/Pair.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/TaggableObject.h"
#include "ZRFramework/Utilities/Storage/HashedList.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// The text of a map pair: the key object's own text, or the empty string for a null key.
template <class K>
StringT<wchar_t, char> KeyObjectToString(const ConstRCPtr<K> &key) {
  return key.IsNull() ? StringT<wchar_t, char>() : key->ToString();
}

// The counted part of a pair's first member, the identity of the key object.
template <class PairT>
const LRefCountedObject *GetFirstRCPtr(const PairT &pair) {
  return pair.first.IsNull() ? nullptr : detail::CountedBase(pair.first.Get());
}

struct RCPtrHalfMapHelper {
  // The integer key of an entry: the address that GetFirst gives for its pair, 0 for none.
  template <class PairT, const LRefCountedObject *(*GetFirst)(const PairT &)>
  static uintptr_t GetKey(const RCPtr<PairT> &entry) {
    return entry.IsNull() ? 0 : reinterpret_cast<uintptr_t>(GetFirst(*entry));
  }
  // Bits bits of the address from bit 4 on: heap blocks are 16-byte aligned, so the lowest
  // bits differ little between objects.
  template <uint32_t Bits>
  static uint32_t GetHandleBits(const uintptr_t &key) {
    return static_cast<uint32_t>(key >> 4) & ((uint32_t{1} << Bits) - 1);
  }
};

// A hashed list of reference pointers to pairs, keyed by the address of each pair's first
// object.
template <class PairT, const LRefCountedObject *(*GetFirst)(const PairT &), uint32_t Bits>
class RCPtrHalfMap
    : public HashedList<RCPtr<PairT>, uintptr_t, &RCPtrHalfMapHelper::GetKey<PairT, GetFirst>,
                        Bits, &RCPtrHalfMapHelper::GetHandleBits<Bits>> {
 public:
  // The stored pair of the key address, or the pair type's null pointer.
  virtual const RCPtr<PairT> &FindPair(uintptr_t handle) {
    const RCPtr<PairT> *found = this->Find(handle, nullptr);
    return found != nullptr ? *found : NullRCPtr<PairT>;
  }
  // True when the key address was present and its pair removed.
  virtual bool RemovePair(uintptr_t handle) { return this->Remove(handle); }
};

template <class K, class V, uint32_t Bits>
class RCPtrMap : public RCPtrHalfMap<LPair<ConstRCPtr<K>, RCPtr<V>, &KeyObjectToString<K>,
                                           LTaggableObject>,
                                     &GetFirstRCPtr<LPair<ConstRCPtr<K>, RCPtr<V>,
                                                          &KeyObjectToString<K>, LTaggableObject>>,
                                     Bits> {
 public:
  using PairType = LPair<ConstRCPtr<K>, RCPtr<V>, &KeyObjectToString<K>, LTaggableObject>;

  // The value stored for key, or the null pointer of V. The key is held while it is looked up.
  virtual const RCPtr<V> &GetValue(const ConstRCPtr<K> &key) {
    const ConstRCPtr<K> held(key);
    const RCPtr<PairType> &pair = this->FindPair(HandleOf(held));
    return pair.IsNull() ? NullRCPtr<V> : pair->second;
  }

  // Stores a new pair (key, value): true for a new key, false when it replaced the pair of an
  // existing key (which is then released).
  virtual bool SetValue(const ConstRCPtr<K> &key, const RCPtr<V> &value) {
    return this->Add(RCPtr<PairType>(new PairType(key, value)));
  }

 private:
  static uintptr_t HandleOf(const ConstRCPtr<K> &key) {
    return key.IsNull() ? 0 : reinterpret_cast<uintptr_t>(detail::CountedBase(key.Get()));
  }
};

}  // namespace ZR
