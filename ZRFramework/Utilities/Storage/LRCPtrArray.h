#pragma once
// A list of reference-counted objects that is itself a reference-counted, taggable object, so
// that the list can be shared through reference pointers (a list row's choices, a skin's
// sub-control descriptors). It is shared, never copied: it has no CreateCopy. Its text is its
// own (empty until set).
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/TaggableObject.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

template <class T, uint32_t GrowBy = 1, uint32_t ShrinkSlack = 0,
          IAllocator *(*GetAllocator)() = GetSystemAllocator>
class LRCPtrArray : public RCPtrArray<T, GrowBy, ShrinkSlack, GetAllocator>,
                    public virtual LTaggableObject {
 public:
  explicit LRCPtrArray(int32_t initialCount = 0, int32_t initialCapacity = 0)
      : RCPtrArray<T, GrowBy, ShrinkSlack, GetAllocator>(initialCount, initialCapacity) {}
  LRCPtrArray(const LRCPtrArray &) = delete;
  LRCPtrArray &operator=(const LRCPtrArray &) = delete;

  // A copy of the list's text.
  StringT<wchar_t, char> ToString() const override { return mText; }
  void SetText(const StringT<wchar_t, char> &text) { mText = text; }

 private:
  StringT<wchar_t, char> mText;  // released first on destruction, the elements next, the tag last
};

}  // namespace ZR
