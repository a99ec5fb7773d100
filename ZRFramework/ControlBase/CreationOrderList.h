#pragma once
// The process-wide list of every live object of a kind, in the order the objects were made
// (skin descriptors, control descriptors). The list's reference to an object is an internal one,
// so an object leaves the list when its last holder outside the list lets go, and is destroyed.
//
// A kind T derives virtually from LRefCountedObject, registers itself with Append in its
// constructor and overrides ReleaseInternalReferences with
//   return CreationOrderListT<T>::RemoveFromList(*this);
//
// No lock: the user-interface thread alone makes and releases these objects.
#include <cstdint>

#include "ZRFramework/ControlBase/InternedRegistry.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"

namespace ZR {

template <class T>
class CreationOrderListT : public InternalRefArrayT<T, CreationOrderListT<T>> {
  using Base = InternalRefArrayT<T, CreationOrderListT<T>>;
  friend Base;

 public:
  using Base::GetAt;
  using Base::GetCount;
  using Base::GetInstance;

  // A copy of the list, whose references keep the objects alive while a caller walks them and
  // the walk itself makes or drops objects of the kind.
  RCPtrArray<T, 1, 0> Snapshot() const {
    RCPtrArray<T, 1, 0> copy(this->GetCount());
    uint32_t index = 0;
    this->mItems.ForEach([&copy, &index](const RCPtr<T> &object) { *copy.GetPtrAt(index++) = object; });
    return copy;
  }

  // Appends an object under construction. Its count becomes 1, all of it internal: the maker's
  // first pointer to it is its first outside holder.
  void Append(T &instance) {
    this->mItems.Insert(this->GetCount(), RCPtr<T>(&instance));
    instance.AdjustInternalRefCount(1);
  }

  // What a kind's ReleaseInternalReferences does: takes the object out of the list and reports
  // S_OK when only the caller's reference is left. Once the list is gone at process exit, a
  // release removes nothing.
  static ZRRESULT RemoveFromList(T &instance) { return Base::RemoveInstance(instance); }

 private:
  CreationOrderListT() = default;
  ~CreationOrderListT() = default;
};

}  // namespace ZR
