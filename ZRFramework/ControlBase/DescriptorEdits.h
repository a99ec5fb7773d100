#pragma once
// The edits of descriptor trees in this process. Every setter of control descriptors, skin
// descriptors and create-parameter tables, every change of a string table's entries, every
// hand-out of a list to change in place (MakeSubControlsPrivate) and every edit helper of the
// descriptor editors counts one. What is learnt of a tree (what a creation from a descriptor
// makes, which sub-controls have a name) is kept with the count it was learnt at, and learnt
// again once the count has moved on: whatever an edit changes, and in whichever of the
// descriptors that share a list or a table's entries, nothing kept from before it is used after
// it.
#include <cstdint>

namespace ZR {

uint64_t GetDescriptorEdits();
void CountDescriptorEdit();

}  // namespace ZR
