#pragma once
// A reference-counted holder of one value, the usual payload of a notification: the creator
// writes the value through the value pointer once, before handing the holder on, and receivers
// read it the same way.
#include "ZRFramework/ObjectBase/RefCountedObject.h"

namespace ZR {

template <class T>
class LHolder : public virtual LRefCountedObject {
 public:
  // A new holder whose value is value-initialised (0, false, the enumeration's zero).
  static RCPtr<LHolder> Create() { return RCPtr<LHolder>(new LHolder()); }

  T *GetValuePtr() { return mValue; }
  const T *GetValuePtr() const { return mValue; }

  LHolder(const LHolder &) = delete;
  LHolder &operator=(const LHolder &) = delete;

 protected:
  LHolder() = default;

 private:
  // The value lives in the holder's own block: a payload is one allocation, not two.
  T mStorage{};
  T *const mValue = &mStorage;  // never null
};

}  // namespace ZR
