#pragma once
// A reference-counted holder of one value, the usual payload of a notification: the creator
// writes the value through the value pointer once, before handing the holder on, and receivers
// read it the same way.
#include <memory>

#include "ZRFramework/ObjectBase/RefCountedObject.h"

namespace ZR {

template <class T>
class LHolder : public virtual LRefCountedObject {
 public:
  // A new holder whose value is value-initialised (0, false, the enumeration's zero).
  static RCPtr<LHolder> Create() { return RCPtr<LHolder>(new LHolder()); }

  T *GetValuePtr() { return mValue.get(); }
  const T *GetValuePtr() const { return mValue.get(); }

 protected:
  LHolder() : mValue(std::make_unique<T>()) {}

 private:
  const std::unique_ptr<T> mValue;  // never null
};

}  // namespace ZR
