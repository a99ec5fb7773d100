#pragma once
// Turns a collection of strings into a list of taggable string objects, the item data that list
// controls take.
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/TaggableObject.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/Utilities/Storage/IArray.h"
#include "ZRFramework/Utilities/Storage/LRCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// A new array holding, in iteration order, one stringable object per string.
inline RCPtr<LRCPtrArray<LTaggableObject, 1, 0>> MakeTaggableStringArray(
    const IConstIterable<StringT<wchar_t, char>> &strings) {
  RCPtr<LRCPtrArray<LTaggableObject, 1, 0>> array(new LRCPtrArray<LTaggableObject, 1, 0>());
  const StringT<wchar_t, char> *position = strings.ConstBegin().position;
  for (int32_t i = 0, count = strings.GetCount(); i < count; ++i) {
    array->AddItem(
        RCPtr<LTaggableObject>(LStringableString::Create(strings.GetConstAtPosition(position))));
    position = strings.Advance(position, +1);
  }
  return array;
}

}  // namespace ZR
