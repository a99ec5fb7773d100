#pragma once
// The base through which any object can carry one attached object, its tag: list rows, menu
// entries and descriptors hang their owner's data on it. The tag is released with the object.
#include "ZRFramework/ObjectBase/RefCountedObject.h"

namespace ZR {

class LTaggableObject : public virtual LRefCountedObject {
 public:
  // Null when nothing is attached.
  const ConstRCPtr<LRefCountedObject> &GetTag() const { return mTag; }
  void SetTag(const ConstRCPtr<LRefCountedObject> &tag) { mTag = tag; }

 private:
  ConstRCPtr<LRefCountedObject> mTag;
};

}  // namespace ZR
