/*
 * Pairs a visual part with its docking and defines the total order by which docked parts are
 * compared and kept in sorted lists. The part decides first and the docking breaks ties, field by
 * field through CompareDocking. FindInsertPosition relies on that order to place a part in a list
 * that is already sorted.
 */
#include "ZRFramework/ControlBase/DockedPart.h"

#include <utility>

namespace ZR {

namespace {

// One step of the docking order: 1 less, 0 greater, -1 equal (go on).
int CompareStep(int32_t a, int32_t b) {
  if (a == b) return -1;
  return a < b ? 1 : 0;
}

// The first differing field decides. A docking without a width sorts before one with a width, and
// the widths themselves are compared only when both have one; heights work the same way.
int CompareDocking(const DockingInfo &a, const DockingInfo &b) {
  for (const auto &[x, y] : {std::pair{a.dockedEdges, b.dockedEdges},
                             std::pair{a.offsetLeft, b.offsetLeft}, std::pair{a.offsetTop, b.offsetTop},
                             std::pair{a.offsetRight, b.offsetRight},
                             std::pair{a.offsetBottom, b.offsetBottom}}) {
    const int step = CompareStep(x, y);
    if (step >= 0) return step;
  }
  int step = CompareStep(a.hasWidth ? 1 : 0, b.hasWidth ? 1 : 0);
  if (step >= 0) return step;
  if (a.hasWidth) {
    step = CompareStep(a.width, b.width);
    if (step >= 0) return step;
  }
  step = CompareStep(a.hasHeight ? 1 : 0, b.hasHeight ? 1 : 0);
  if (step >= 0) return step;
  if (a.hasHeight) return CompareStep(a.height, b.height);
  return -1;
}

}  // namespace

ConstRCPtr<LDockedPart> LDockedPart::Create(const ConstRCPtr<LVisualPartDescriptor> &part,
                                            const DockingInfo &docking) {
  return Registry::GetInstance().Create(RCPtr<LDockedPart>(new LDockedPart(part, docking)));
}

int32_t LDockedPart::FindInsertPosition(const ConstRCPtrArray<LDockedPart, 1, 0> &parts,
                                        const LDockedPart *part) {
  const int32_t count = parts.GetCount();
  const auto notGreater = [&parts, part](int32_t index) {
    const LDockedPart *entry = parts.GetConstPtrAt(static_cast<uint32_t>(index))->Get();
    return entry->IsEqual(part) || entry->IsLess(part);
  };
  // The ends are tested first, which settles short lists and appending. The result is the place
  // after all entries equal to the part.
  if (count == 0 || !notGreater(0)) return 0;
  if (count == 1) return 1;
  if (notGreater(count - 1)) return count;
  if (count == 2) return 1;
  int32_t low = 1;
  int32_t high = count - 1;
  // Entries before low are not greater than the part, and the one at high is. With keys 1, 3, 5,
  // 7, 9 and a new 6, low and high go from 1, 4 to 3, 4 to 3, 3, so it goes in at 3.
  while (low != high) {
    const int32_t middle = (low + high) / 2;
    if (notGreater(middle)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

bool LDockedPart::DockingEquals(const DockingInfo &other) const {
  return CompareDocking(mDocking, other) == -1;
}

bool LDockedPart::DockingIsLess(const DockingInfo &other) const {
  return CompareDocking(mDocking, other) == 1;
}

bool LDockedPart::IsEqual(const LDockedPart *other) const {
  return other != nullptr && mPart == other->mPart && DockingEquals(other->mDocking);
}

bool LDockedPart::IsLess(const LDockedPart *other) const {
  if (other == nullptr) return false;
  const LVisualPartDescriptor *part = mPart.Get();
  const LVisualPartDescriptor *otherPart = other->mPart.Get();
  if (part == nullptr || otherPart == nullptr) {
    // A null part sorts before a real one; two null parts leave the decision to the docking.
    if (part != otherPart) return part == nullptr;
  } else if (part->IsLess(otherPart)) {
    return true;
  } else if (!part->IsEqualPtr(otherPart)) {
    return false;
  }
  return DockingIsLess(other->mDocking);
}

LDockedPart::String LDockedPart::DockingToString() const {
  String key = String::Format(L"%d:%d:%d:%d:%d", mDocking.dockedEdges, mDocking.offsetLeft,
                              mDocking.offsetTop, mDocking.offsetRight, mDocking.offsetBottom);
  // The letters keep a lone width apart from a lone height: edges 3, offsets 0, 4, 0, 0 and width
  // 20 give 3:0:4:0:0:W20.
  if (mDocking.hasWidth) key += String::Format(L":W%d", mDocking.width);
  if (mDocking.hasHeight) key += String::Format(L":H%d", mDocking.height);
  return key;
}

LDockedPart::String LDockedPart::ToString() const {
  return DockingToString() + String(L":") + (mPart.IsNull() ? String() : mPart->GetName());
}

}  // namespace ZR
