#pragma once
// The one walk over the sub-control lists of descriptor trees, depth first in list order, that
// every reader of a whole tree uses. The copies of one control skin share its sub-control list,
// so one list lies on many paths of a tree: their number can double with each level of skins
// that hold two children of the next skin, while the lists only add up. A walk that looks at
// each list once takes time growing with the lists; what it learnt of a list (a count, a first
// match) is kept for the list, and is the answer wherever the list is met again, in this tree or
// in the next one walked. A reader that needs every path (a menu item per path) walks the paths
// instead, and must bound the walk itself.
//
// The walk keeps its own stack, so that a tree nested as deep as a skin may be does not use up
// the thread's.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZRFramework/ControlBase/SkinDescriptor.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"

namespace ZR {

class LControlDescriptor;

// The sub-control list of the descriptor's skin; null without a skin.
const ControlDescriptorList *SubControlListOf(const LControlDescriptor &descriptor);

// The trees a walk keeps while it lives.
class CHeldTrees {
 public:
  CHeldTrees();
  ~CHeldTrees();
  CHeldTrees(const CHeldTrees &) = delete;
  CHeldTrees &operator=(const CHeldTrees &) = delete;

  void Hold(const LControlDescriptor &top);

 private:
  std::vector<ConstRCPtr<LControlDescriptor>> mTrees;
};

// What the walk does once a visitor has seen an entry, or what was found below one.
enum class SubControlStep {
  kBelow,  // walks the list of the entry's skin next (after an entry only)
  kPast,   // goes on with the next entry
  kStop,   // ends the walk: every list still open is left with what it has so far
};

// Result: what the walk learns of one list; an empty struct when a visitor learns nothing.
// A visitor has:
//   Result Open(): what a list counts as while the walk is inside it, for a list met again below
//     itself (a tree that holds itself); asked by a walk that looks at each list once.
//   Result Start(const Result &list, const RCPtr<LControlDescriptor> &entry): the value the list
//     of the entry's skin starts from, when the walk goes below that entry of the list.
//   SubControlStep Visit(Result &list, const RCPtr<LControlDescriptor> &entry): an entry of the
//     list being walked, null entries too.
//   SubControlStep Add(Result &list, const Result &below): what was learnt of the list below
//     the entry that the walk went below: walked now, or known already.
template <class Result>
class SubControlWalkT {
 public:
  enum class Lists {
    kEachOnce,  // a list is walked the first time it is met and known from then on
    kEachPath,  // a list is walked wherever it is met; nothing is remembered
  };

  explicit SubControlWalkT(Lists lists = Lists::kEachOnce) : mLists(lists) {}
  SubControlWalkT(const SubControlWalkT &) = delete;
  SubControlWalkT &operator=(const SubControlWalkT &) = delete;

  // Walks the list of the top's skin, from start; returns what it learnt of it (start for a top
  // without a skin or sub-controls). A walk that looks at each list once keeps the top: it
  // remembers lists by their address, and a tree let go meanwhile could leave a new list where
  // one it knows was. The trees must not change while the walk lives.
  template <class Visitor>
  Result Below(const LControlDescriptor &top, Visitor &visitor, Result start = Result()) {
    const ControlDescriptorList *list = SubControlListOf(top);
    // Nothing to learn and nothing to remember: the most common top, a control without children.
    if (list == nullptr || list->GetCount() == 0) return start;
    if (mLists == Lists::kEachOnce) {
      mTrees.Hold(top);
      const auto [known, first] = mKnown.emplace(list, visitor.Open());
      if (!first) {
        visitor.Add(start, known->second);
        return start;
      }
    }
    std::vector<Frame> open;
    open.push_back({list, 0, std::move(start)});
    bool stopping = false;
    while (true) {
      Frame &frame = open.back();
      if (stopping || frame.next >= frame.list->GetCount()) {
        Frame done = std::move(frame);
        open.pop_back();
        if (mLists == Lists::kEachOnce) mKnown[done.list] = done.result;
        if (open.empty()) return std::move(done.result);
        if (visitor.Add(open.back().result, done.result) == SubControlStep::kStop) stopping = true;
        continue;
      }
      const RCPtr<LControlDescriptor> &entry =
          *frame.list->GetConstPtrAt(static_cast<uint32_t>(frame.next++));
      const SubControlStep step = visitor.Visit(frame.result, entry);
      if (step == SubControlStep::kStop) stopping = true;
      if (step != SubControlStep::kBelow || entry.IsNull()) continue;
      const ControlDescriptorList *below = SubControlListOf(*entry);
      if (below == nullptr) continue;
      if (mLists == Lists::kEachOnce) {
        const auto [known, first] = mKnown.emplace(below, visitor.Open());
        if (!first) {
          if (visitor.Add(frame.result, known->second) == SubControlStep::kStop) stopping = true;
          continue;
        }
      }
      Result belowStart = visitor.Start(frame.result, entry);
      open.push_back({below, 0, std::move(belowStart)});
    }
  }

 private:
  struct Frame {
    const ControlDescriptorList *list;
    int32_t next;
    Result result;
  };

  Lists mLists;
  // Every list met, with what was learnt of it (while the walk is inside it: what Open gave).
  std::unordered_map<const ControlDescriptorList *, Result> mKnown;
  // The trees walked, which keep those lists where they are.
  CHeldTrees mTrees;
};

// What a walk learns of a list when its visitor only looks at the entries.
struct NothingLearnt {};

// The parts of a visitor that only looks at the entries, for a SubControlWalkT<NothingLearnt>.
struct SubControlEntryVisitor {
  static NothingLearnt Open() { return {}; }
  static NothingLearnt Start(const NothingLearnt &, const RCPtr<LControlDescriptor> &) {
    return {};
  }
  static SubControlStep Add(NothingLearnt &, const NothingLearnt &) {
    return SubControlStep::kPast;
  }
};

}  // namespace ZR
