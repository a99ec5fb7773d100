#pragma once
// Copy on write for the lists that skins share (look lists, sub-control lists). A skin copy
// shares its source's list until one of them changes it; a change goes through MakeListPrivate,
// so that no change made through one holder is seen by another.
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/LRCPtrArray.h"

namespace ZR {

// Makes list private to its holder and returns it: a new list when there is none, a new list
// with the same entries when another holder shares it. keepEntries false empties it (a shared
// list is then replaced by an empty one and never touched).
template <class List>
List &MakeListPrivate(RCPtr<List> &list, bool keepEntries) {
  if (list.IsNull()) {
    list = new List();
  } else if (list->GetRefCount() > 1) {
    RCPtr<List> own(new List());
    if (keepEntries) own->AddItems(*list);
    list = own;
  } else if (!keepEntries) {
    list->RemoveAll();
  }
  return *list;
}

}  // namespace ZR
