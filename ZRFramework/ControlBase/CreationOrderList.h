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

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"

namespace ZR {

template <class T>
class CreationOrderListT {
 public:
  // The kind's list, made on first use and destroyed at process exit with what it holds.
  static CreationOrderListT &GetInstance() {
    static CreationOrderListT list;
    return list;
  }

  int32_t GetCount() const { return mItems.GetCount(); }
  const RCPtr<T> &GetAt(int32_t index) const {
    if (index < 0 || index >= GetCount()) return NullRCPtr<T>;
    return *mItems.GetConstPtrAt(static_cast<uint32_t>(index));
  }
  // A copy of the list, whose references keep the objects alive while a caller walks them and
  // the walk itself makes or drops objects of the kind.
  RCPtrArray<T, 1, 0> Snapshot() const { return mItems; }

  // Appends an object under construction. Its count becomes 1, all of it internal: the maker's
  // first pointer to it is its first outside holder.
  void Append(T &instance) {
    mItems.AddItem(RCPtr<T>(&instance));
    instance.AdjustInternalRefCount(1);
  }

  // What a kind's ReleaseInternalReferences does: takes the object out of the list and reports
  // S_OK when only the caller's reference is left. Once the list is gone at process exit, a
  // release removes nothing.
  static ZRRESULT RemoveFromList(T &instance) {
    {
      const RCPtr<T> hold(&instance);
      if (sAlive) GetInstance().Remove(instance);
    }
    return instance.GetInternalRefCount() == 0 && instance.GetRefCount() == 1 ? S_OK : E_FAIL;
  }

  CreationOrderListT(const CreationOrderListT &) = delete;
  CreationOrderListT &operator=(const CreationOrderListT &) = delete;

 private:
  CreationOrderListT() { sAlive = true; }
  // As with the interning registries: each object is told that the list's reference is no
  // longer an internal one before it is dropped.
  ~CreationOrderListT() {
    sAlive = false;
    while (GetCount() > 0) {
      RCPtr<T> taken;
      mItems.RemoveItem(0, taken);
      taken->AdjustInternalRefCount(-1);
    }
  }

  void Remove(T &instance) {
    const int32_t index = mItems.IndexOf(&instance);
    if (index < 0) return;
    RCPtr<T> taken;
    mItems.RemoveItem(static_cast<uint32_t>(index), taken);
    instance.AdjustInternalRefCount(-1);
  }

  static inline constinit bool sAlive = false;
  RCPtrArray<T, 1, 0> mItems;
};

}  // namespace ZR
