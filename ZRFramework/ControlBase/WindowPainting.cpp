#include "ZRFramework/ControlBase/WindowPainting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/LayoutDescriptor.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "ZRFramework/ControlBase/SkinDescriptor.h"
#include "ZRFramework/ControlBase/SkinTreeBudget.h"
#include "ZRFramework/ControlBase/VisualPartDescriptor.h"
#include "ZRFramework/Utilities/Graphics/PixelBuffer.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr uint64_t kPaintCap = std::numeric_limits<uint64_t>::max() / 4;
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
// The extent a placement is given where it does not read it.
constexpr int64_t kUnknownExtent = int64_t{1} << 30;

uint64_t AddPaint(uint64_t a, uint64_t b) { return b > kPaintCap - std::min(a, kPaintCap) ? kPaintCap : a + b; }

uint64_t MultiplyPaint(uint64_t count, uint64_t area) {
  if (count == 0 || area == 0) return 0;
  return count > kPaintCap / area ? kPaintCap : count * area;
}

// One side of where a control lies or may paint, in the window's coordinates: where it starts
// and how long it is, each when known. A side whose start is known and whose length is not
// reaches from its start as far as what holds it lets it; a side whose start is not known is
// only as long as what holds it.
struct SPaintSide {
  double start = 0.0;
  double length = kUnbounded;
  bool startKnown = false;
  bool lengthKnown = false;

  bool Known() const { return startKnown && lengthKnown; }
  double End() const { return lengthKnown ? start + length : kUnbounded; }
};

SPaintSide KnownSide(double start, double length) { return {start, std::max(0.0, length), true, true}; }

struct SPaintRect {
  SPaintSide side[2];
};

SPaintSide MeetSides(const SPaintSide &a, const SPaintSide &b) {
  if (a.startKnown && b.startKnown) {
    const double start = std::max(a.start, b.start);
    const double end = std::min(a.End(), b.End());
    if (end == kUnbounded) return {start, kUnbounded, true, false};
    return KnownSide(start, end - start);
  }
  const double length = std::min(a.length, b.length);
  return {0.0, std::max(0.0, length), false, length != kUnbounded};
}

SPaintRect MeetRects(const SPaintRect &a, const SPaintRect &b) {
  return {{MeetSides(a.side[0], b.side[0]), MeetSides(a.side[1], b.side[1])}};
}

uint64_t AreaOf(const SPaintRect &rect) {
  const double area = rect.side[0].length * rect.side[1].length;
  if (!(area > 0.0)) return 0;
  return area >= static_cast<double>(kPaintCap) ? kPaintCap : static_cast<uint64_t>(area);
}

// Whether drawing the part puts anything on the screen: an image (shown or, when it cannot be
// loaded, not), a recoloured or masked copy, a gradient, or a colour that is not transparent.
bool PartShows(const LVisualPartDescriptor &part) {
  if (!part.GetImage().file.IsEmpty() || part.IsFromBitmap()) return true;
  const LColorizer *colorizer = part.GetColorizer().Get();
  if (colorizer == nullptr) return false;
  if (colorizer->GetType() != LColorizer::kSolid || !part.GetMask().file.IsEmpty()) return true;
  return colorizer->GetColor().alpha * part.GetAlphaModulation() > 0.0f;
}

const LVisualPartDescriptor *ShownPart(const ConstRCPtr<LDockedPart> &docked) {
  if (docked.IsNull() || docked->GetPart().IsNull()) return nullptr;
  return PartShows(*docked->GetPart()) ? docked->GetPart().Get() : nullptr;
}

// One side of a non-client part within its look's extent, as the look places it: docked to the
// start, the end, both, or centred.
void PlaceNonClientSide(bool dockedStart, bool dockedEnd, int64_t offsetStart, int64_t offsetEnd, int64_t size,
                        int64_t extent, int64_t &start, int64_t &end) {
  if (dockedEnd) {
    end = extent + offsetEnd;
    start = dockedStart ? offsetStart : end - size;
  } else if (dockedStart) {
    start = offsetStart;
    end = start + size;
  } else {
    start = (extent - size) / 2;
    end = start + size;
  }
}

int64_t LimitInset(int64_t value, int64_t limit) { return std::clamp<int64_t>(value, 0, std::max<int64_t>(limit, 0)); }

// The client area of a look of that size, as its client part's insets give it (the whole of it
// without a look).
RectT<int64_t> LookClientRect(const LLookDescriptor *look, int64_t width, int64_t height) {
  const ConstRCPtr<LDockedPart> client = look == nullptr ? nullptr : look->GetClientPart();
  const DockingInfo inset = client.IsNull() ? DockingInfo() : client->GetDocking();
  const int64_t left = LimitInset(inset.offsetLeft, width);
  const int64_t top = LimitInset(inset.offsetTop, height);
  return {left, top, LimitInset(inset.offsetRight + width - left, width - left),
          LimitInset(inset.offsetBottom + height - top, height - top)};
}

int64_t ExtentOf(const SPaintSide &side) { return side.lengthKnown ? RoundToInt32(side.length) : kUnknownExtent; }

// The area the parts of the look cover within what the control shows, the control lying at
// rect: each part where the look places it, or as long as the part is where the control's start
// is not known, or over all that is shown where its length is not known either.
uint64_t LookPaint(const LLookDescriptor &look, const SPaintRect &rect, const SPaintRect &shown) {
  const int64_t extent[2] = {ExtentOf(rect.side[0]), ExtentOf(rect.side[1])};
  uint64_t painted = 0;
  const auto cover = [&](const LVisualPartDescriptor &part, const int64_t start[2], const int64_t end[2]) {
    SPaintRect target;
    for (int32_t axis = 0; axis < 2; ++axis) {
      const SPaintSide &side = rect.side[axis];
      if (!side.lengthKnown) continue;
      int64_t from = start[axis];
      int64_t to = std::max(from, end[axis]);
      // A part drawn at its own size is centred in its place.
      const int32_t own = axis == 0 ? part.GetWidth() : part.GetHeight();
      if (part.GetResize() == kResizeCenter && own > 0 && own < to - from) {
        from += (to - from - own) / 2;
        to = from + own;
      }
      target.side[axis] = side.startKnown ? KnownSide(side.start + static_cast<double>(from), static_cast<double>(to - from))
                                          : SPaintSide{0.0, static_cast<double>(to - from), false, true};
    }
    painted = AddPaint(painted, AreaOf(MeetRects(target, shown)));
  };
  if (const LVisualPartDescriptor *part = ShownPart(look.GetClientPart())) {
    const RectT<int64_t> client = LookClientRect(&look, extent[0], extent[1]);
    const int64_t start[2] = {client.x, client.y};
    const int64_t end[2] = {client.x + client.width, client.y + client.height};
    cover(*part, start, end);
  }
  const ConstRCPtr<LNonClientList> list = look.GetNonClientList();
  const int32_t count = list.IsNull() ? 0 : list->GetParts().GetCount();
  for (int32_t i = 0; i < count; ++i) {
    const ConstRCPtr<LDockedPart> &docked = *list->GetParts().GetConstPtrAt(static_cast<uint32_t>(i));
    const LVisualPartDescriptor *part = ShownPart(docked);
    if (part == nullptr) continue;
    const DockingInfo &docking = docked->GetDocking();
    const int64_t size[2] = {docking.hasWidth ? docking.width : part->GetWidth(),
                             docking.hasHeight ? docking.height : part->GetHeight()};
    int64_t start[2] = {0, 0};
    int64_t end[2] = {0, 0};
    PlaceNonClientSide((docking.dockedEdges & kDockLeft) != 0, (docking.dockedEdges & kDockRight) != 0,
                       docking.offsetLeft, docking.offsetRight, size[0], extent[0], start[0], end[0]);
    PlaceNonClientSide((docking.dockedEdges & kDockTop) != 0, (docking.dockedEdges & kDockBottom) != 0,
                       docking.offsetTop, docking.offsetBottom, size[1], extent[1], start[1], end[1]);
    cover(*part, start, end);
  }
  return painted;
}

bool HasTextLook(const LControlDescriptor &descriptor) {
  const RCPtr<LSkinDescriptor> &skin = descriptor.GetSkin();
  if (skin.IsNull() || skin->GetLookList().IsNull()) return false;
  const LookList &looks = *skin->GetLookList();
  for (int32_t i = 0; i < looks.GetCount(); ++i) {
    const RCPtr<LLookDescriptor> &look = *looks.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!look.IsNull() && !look->GetText().IsNull()) return true;
  }
  return false;
}

// Whether a side of the control follows what only its made and measured control knows: a
// minimum or maximum naming its children or a child, or the text its label grows to.
bool SideFollowsContent(const LControlDescriptor &descriptor, const LLayoutDescriptor &layout, int32_t axis) {
  const RCPtr<LSkinDescriptor> &skin = descriptor.GetSkin();
  const bool children = !skin.IsNull() && skin->GetSubControls().GetCount() > 0;
  if ((layout.MinSize(axis).kind != kLimitNone || layout.MaxSize(axis).kind != kLimitNone) && children) return true;
  if (layout.MinSize(axis).kind != kLimitNone) return false;
  const RCPtr<LFontDescriptor> &font = descriptor.GetFontDescriptor();
  const int32_t overflow = font.IsNull() ? LFontDescriptor::kOverflowClip
                                         : (axis == 0 ? font->GetXOverflow() : font->GetYOverflow());
  const bool grows = axis == 0 ? overflow == LFontDescriptor::kOverflowExpand
                               : overflow != LFontDescriptor::kOverflowClip && overflow >= 0;
  return grows && HasTextLook(descriptor);
}

// The minimum and maximum sizes of a side that give pixels, as the layout pass applies them.
void ApplyFixedLimits(const LLayoutDescriptor &layout, int32_t axis, double &position, double &extent) {
  const double anchor = layout.GetAnchor(axis);
  const LimitPlacement &minimum = layout.MinSize(axis);
  if (minimum.kind == kLimitNone && minimum.absoluteOffset > extent) {
    position -= RoundHalfAway(anchor * (minimum.absoluteOffset - extent));
    extent = minimum.absoluteOffset;
  }
  const LimitPlacement &maximum = layout.MaxSize(axis);
  if (maximum.kind == kLimitNone && maximum.absoluteOffset != 0 && extent > maximum.absoluteOffset) {
    position += RoundHalfAway(anchor * (extent - maximum.absoluteOffset));
    extent = maximum.absoluteOffset;
  }
}

const LLayoutDescriptor &LayoutOf(const LControlDescriptor &descriptor) {
  static const LLayoutDescriptor kDefault;
  return descriptor.GetLayout().IsNull() ? kDefault : *descriptor.GetLayout();
}

// What is known of one side of a control: where it starts and how long it is.
struct SSideKnown {
  bool start = false;
  bool length = false;
};

bool ReadsSibling(const LLayoutDescriptor &layout) {
  for (int32_t axis = 0; axis < 2; ++axis) {
    if (layout.Position(axis).kind == kPositionSibling) return true;
    const int32_t size = layout.Size(axis).kind;
    if (size == kSizeSibling || size == kSizeSiblingWidth || size == kSizeSiblingHeight) return true;
  }
  return false;
}

// The work one window's weighing may do: four times what the heaviest window a load takes walks
// when it is made, for the children it makes on demand; and the work the windows of one load may
// do together, four times what their creations walk at the bound of their weight. Past it, a
// branch is weighed by its parts.
constexpr uint64_t kWindowPaintWork = 4 * (uint64_t{kMaxCreationWeight} + 1);
constexpr uint64_t kLoadPaintWork = 4 * (uint64_t{kMaxSkinTreeWindowsWeight} + 1);
// The places a window's weighing remembers what was painted at, of branches and of looks alike:
// 64 K of each, a few megabytes.
constexpr size_t kRememberedPlaces = size_t{1} << 16;

// Whether a creation from the descriptor is refused before it makes a control: it would make
// more controls, or controls weighing more, than one window may hold (LControl::CreationScope).
bool IsNeverMade(const LControlDescriptor &descriptor) {
  const LControlDescriptor::CreationCost &cost = descriptor.GetCreationCost();
  return cost.controls > kMaxControlsFromOneDescriptor || cost.weight > kMaxCreationWeight;
}

uint64_t PartsShown(const LControlDescriptor &descriptor) {
  const RCPtr<LSkinDescriptor> &skin = descriptor.GetSkin();
  if (skin.IsNull() || skin->GetLookList().IsNull()) return 0;
  const LookList &looks = *skin->GetLookList();
  uint64_t most = 0;
  for (int32_t i = 0; i < looks.GetCount(); ++i) {
    const RCPtr<LLookDescriptor> &look = *looks.GetConstPtrAt(static_cast<uint32_t>(i));
    if (look.IsNull()) continue;
    uint64_t parts = ShownPart(look->GetClientPart()) != nullptr ? 1 : 0;
    const ConstRCPtr<LNonClientList> list = look->GetNonClientList();
    for (int32_t j = 0; !list.IsNull() && j < list->GetParts().GetCount(); ++j) {
      if (ShownPart(*list->GetParts().GetConstPtrAt(static_cast<uint32_t>(j))) != nullptr) ++parts;
    }
    most = std::max(most, parts);
  }
  return most;
}

}  // namespace

// What the weighings of one load may still spend, and what one window's weighing learns of its
// tree on the way: the tree does not change while it is weighed, and nothing learnt of it is
// kept past it (a document that fails lets its descriptors go).
class CPaintWeighing {
 public:
  using String = StringT<wchar_t, char>;

  // What the walks read of one sub-control list, learnt once for the list: the entries a control
  // makes (the first of each name: the list takes no other), and, when a placement there names a
  // sibling, the names the list holds.
  struct SListFacts {
    std::vector<bool> made;
    bool readsSiblings = false;
    std::set<String> names;

    explicit SListFacts(const ControlDescriptorList &list) {
      std::set<String> seen;
      made.resize(static_cast<size_t>(list.GetCount()), false);
      for (int32_t i = 0; i < list.GetCount(); ++i) {
        const RCPtr<LControlDescriptor> &entry = *list.GetConstPtrAt(static_cast<uint32_t>(i));
        if (entry.IsNull()) continue;
        made[static_cast<size_t>(i)] = seen.insert(entry->GetControlName()).second;
        readsSiblings = readsSiblings || ReadsSibling(LayoutOf(*entry));
      }
      if (readsSiblings) names = std::move(seen);
    }
  };

  // What a branch may show at once: its controls, as many as a window holds at most, and the
  // most parts one of their looks shows; those of unclipped controls and of the controls below
  // them apart, as they draw over the whole window.
  struct SBranchCount {
    uint64_t controls = 0;
    uint64_t parts = 0;
    uint64_t unclippedControls = 0;
    uint64_t unclippedParts = 0;

    void Add(const SBranchCount &below, bool clipped) {
      if (clipped) {
        controls = CapControls(controls + below.controls);
        parts = std::max(parts, below.parts);
      } else {
        unclippedControls = CapControls(unclippedControls + below.controls);
        unclippedParts = std::max(unclippedParts, below.parts);
      }
      unclippedControls = CapControls(unclippedControls + below.unclippedControls);
      unclippedParts = std::max(unclippedParts, below.unclippedParts);
    }
    static uint64_t CapControls(uint64_t count) { return std::min<uint64_t>(count, kMaxControlsFromOneDescriptor + 1); }
  };

  explicit CPaintWeighing(uint64_t loadWork) : mLoadLeft(loadWork) {}

  // A window's weighing takes what one window may do, from what the load has left.
  void StartWindow() { mStarted = mWorkLeft = std::min(kWindowPaintWork, mLoadLeft); }
  void EndWindow() {
    mLoadLeft -= mStarted - mWorkLeft;
    mCounts.clear();
    mLists.clear();
    mBranches.Clear();
    mLooks.Clear();
  }
  // Takes that much work; false, taking the rest, when there is not as much left.
  bool Spend(uint64_t units) {
    if (mWorkLeft < units) {
      mWorkLeft = 0;
      return false;
    }
    mWorkLeft -= units;
    return true;
  }

  // What was found painted at a place, for as many places as a weighing remembers.
  template <class Place>
  class CRemembered {
   public:
    const uint64_t *Recall(const Place &place) const {
      const auto found = mPainted.find(place);
      return found == mPainted.end() ? nullptr : &found->second;
    }
    void Remember(const Place &place, uint64_t painted) {
      if (mPainted.size() < kRememberedPlaces) mPainted.emplace(place, painted);
    }
    void Clear() { mPainted.clear(); }

   private:
    std::map<Place, uint64_t> mPainted;
  };

  // Where a branch lay, in a window of a size: what it paints there is the same every time. The
  // copies of a control skin share their sub-controls, and a tree that places them alike on each
  // level has more paths than any walk may take, but few places.
  struct SPlacedBranch {
    const LControlDescriptor *descriptor;
    std::array<uint64_t, 14> where;
    auto operator<=>(const SPlacedBranch &) const = default;
  };
  CRemembered<SPlacedBranch> &Branches() { return mBranches; }

  // Where the parts of a list of looks lie against what shows of them: the control's lengths and
  // what shows of it, from the control's start. What the looks cover there is the same wherever
  // the control lies, and the controls of a window share few lists of looks.
  struct SLooksPlace {
    const LookList *looks;
    std::array<uint64_t, 8> where;
    auto operator<=>(const SLooksPlace &) const = default;
  };
  CRemembered<SLooksPlace> &Looks() { return mLooks; }

  const SListFacts &FactsOf(const ControlDescriptorList &list) {
    const auto known = mLists.find(&list);
    if (known != mLists.end()) return known->second;
    return mLists.emplace(&list, SListFacts(list)).first->second;
  }

  SBranchCount CountBranch(const LControlDescriptor &descriptor, size_t depth) {
    const auto known = mCounts.find(&descriptor);
    if (known != mCounts.end()) return known->second;
    // A tree that holds itself, or deeper than a load takes, shows more than any bound takes.
    if (depth > kMaxSkinNestingDepth || !mCounting.insert(&descriptor).second) {
      return {kMaxControlsFromOneDescriptor + 1, kPaintCap, kMaxControlsFromOneDescriptor + 1, kPaintCap};
    }
    SBranchCount count{1, PartsShown(descriptor), 0, 0};
    if (const RCPtr<LSkinDescriptor> &skin = descriptor.GetSkin(); !skin.IsNull()) {
      const ControlDescriptorList &list = skin->GetSubControls();
      for (int32_t i = 0; i < list.GetCount(); ++i) {
        const RCPtr<LControlDescriptor> &entry = *list.GetConstPtrAt(static_cast<uint32_t>(i));
        if (entry.IsNull() || (entry->IsMadeOnDemand() && IsNeverMade(*entry))) continue;
        count.Add(CountBranch(*entry, depth + 1), LayoutOf(*entry).clip);
      }
    }
    mCounting.erase(&descriptor);
    mCounts.emplace(&descriptor, count);
    return count;
  }

 private:
  uint64_t mLoadLeft;
  uint64_t mStarted = 0;
  uint64_t mWorkLeft = 0;
  std::map<const LControlDescriptor *, SBranchCount> mCounts;
  std::map<const ControlDescriptorList *, SListFacts> mLists;
  CRemembered<SPlacedBranch> mBranches;
  CRemembered<SLooksPlace> mLooks;
  std::set<const LControlDescriptor *> mCounting;
};

namespace {

// The children of one control as the placements of their siblings name them: where each one
// placed so far lies in the parent's client area, and what of that is known.
class CPlacedSiblings final : public ILayoutSiblings {
 public:
  struct SPlaced {
    RectT<double> rect;
    SSideKnown known[2];
  };

  explicit CPlacedSiblings(const CPaintWeighing::SListFacts &facts) : mFacts(facts) {}

  bool GetSiblingOnAxis(const String &name, int32_t axis, double &origin, double &extent) const override {
    const auto found = mPlaced.find(LLayoutDescriptor::ReferencedSiblingName(name));
    if (found == mPlaced.end()) return false;
    origin = axis == 0 ? found->second.rect.x : found->second.rect.y;
    extent = axis == 0 ? found->second.rect.width : found->second.rect.height;
    return true;
  }
  bool GetSiblingSize(const String &name, SizeT<double> &size) const override {
    const auto found = mPlaced.find(name);
    if (found == mPlaced.end()) return false;
    size = {found->second.rect.width, found->second.rect.height};
    return true;
  }

  // What the layout's side reads of the parent (whose client area is known as `parent` is) and of
  // its siblings gives of the control's side, before its limits: a sibling placed later, or one
  // whose side read is not known, leaves what reads it unknown; a name no entry has reads nothing,
  // which is known.
  SSideKnown KnownOfSide(const LLayoutDescriptor &layout, int32_t axis, const SSideKnown &parent) const {
    const PositionPlacement &where = layout.Position(axis);
    const SizePlacement &size = layout.Size(axis);
    bool position = parent.start;
    if (where.kind == kPositionParent || where.kind == kPositionClient) {
      position = position && (where.relativeOffset == 0.0f || parent.length);
    } else {
      position = position && Reads(LLayoutDescriptor::ReferencedSiblingName(where.name), axis, true,
                                   where.relativeOffset != 0.0f);
    }
    bool length = true;
    if (size.kind == kSizeSiblingWidth || size.kind == kSizeSiblingHeight) {
      length = Reads(size.name, size.kind == kSizeSiblingWidth ? 0 : 1, false, size.relativeOffset != 0.0f);
    } else if (size.kind == kSizeParent || size.kind == kSizeClient) {
      // Up to a far edge: as known as the start it reaches from, and the edge.
      length = position && (size.relativeOffset == 0.0f || parent.length);
    } else if (size.kind == kSizeSibling) {
      length = position && Reads(LLayoutDescriptor::ReferencedSiblingName(size.name), axis, true,
                                 size.relativeOffset != 0.0f);
    }
    // The anchor moves the start by a share of the length.
    return {position && (layout.GetAnchor(axis) == 0.0f || length), length};
  }
  void Place(const String &name, const SPlaced &placed) {
    if (mFacts.readsSiblings) mPlaced.emplace(name, placed);
  }

 private:
  bool Reads(const String &name, int32_t siblingAxis, bool start, bool length) const {
    const auto found = mPlaced.find(name);
    if (found == mPlaced.end()) return mFacts.names.count(name) == 0;
    const SSideKnown &known = found->second.known[siblingAxis];
    return (!start || known.start) && (!length || known.length);
  }

  const CPaintWeighing::SListFacts &mFacts;
  std::map<String, SPlaced> mPlaced;
};

class CWindowPaintWalk {
 public:
  CWindowPaintWalk(CPaintWeighing &weighing, const SizeT<int32_t> &size, uint64_t stopPast)
      : mWeighing(weighing),
        mWindow{{KnownSide(0.0, static_cast<double>(size.width)), KnownSide(0.0, static_cast<double>(size.height))}},
        mStopPast(stopPast) {}

  uint64_t Weigh(const LControlDescriptor &window) {
    // A window refused when it is made paints nothing.
    if (IsNeverMade(window)) return 0;
    mWeighing.StartWindow();
    Visit(window, mWindow, mWindow, 1);
    mWeighing.EndWindow();
    return mPainted;
  }

 private:
  void Add(uint64_t area) { mPainted = AddPaint(mPainted, area); }

  // A branch not laid out control by control: each of its controls, as many as a window holds,
  // shows as many parts as the most one of them shows, each over all that the branch shows, or
  // over the window for an unclipped control and those below it.
  void AddBound(const LControlDescriptor &descriptor, const SPaintRect &shown, size_t depth) {
    const CPaintWeighing::SBranchCount count = mWeighing.CountBranch(descriptor, depth);
    Add(AddPaint(MultiplyPaint(MultiplyPaint(count.controls, count.parts), AreaOf(shown)),
                 MultiplyPaint(MultiplyPaint(count.unclippedControls, count.unclippedParts), AreaOf(mWindow))));
  }

  CPaintWeighing::SPlacedBranch PlacedBranch(const LControlDescriptor &descriptor, const SPaintRect &rect,
                                             const SPaintRect &clip) const {
    CPaintWeighing::SPlacedBranch branch{&descriptor, {}};
    size_t next = 0;
    branch.where[next++] = std::bit_cast<uint64_t>(mWindow.side[0].length);
    for (const SPaintRect *area : {&rect, &clip}) {
      for (const SPaintSide &side : area->side) {
        branch.where[next++] = std::bit_cast<uint64_t>(side.start);
        branch.where[next++] = std::bit_cast<uint64_t>(side.length);
        branch.where[next++] = (side.startKnown ? 1u : 0u) | (side.lengthKnown ? 2u : 0u);
      }
    }
    branch.where[next] = std::bit_cast<uint64_t>(mWindow.side[1].length);
    return branch;
  }

  void Visit(const LControlDescriptor &descriptor, const SPaintRect &rect, const SPaintRect &clip, size_t depth) {
    if (mPainted > mStopPast) return;
    const RCPtr<LSkinDescriptor> &skin = descriptor.GetSkin();
    const int32_t childCount = skin.IsNull() ? 0 : skin->GetSubControls().GetCount();
    if (childCount == 0) {
      VisitPlaced(descriptor, rect, clip, depth);
      return;
    }
    const CPaintWeighing::SPlacedBranch branch = PlacedBranch(descriptor, rect, clip);
    if (const uint64_t *painted = mWeighing.Branches().Recall(branch)) {
      Add(*painted);
      return;
    }
    const uint64_t before = mPainted;
    VisitPlaced(descriptor, rect, clip, depth);
    // A walk stopped past the bound has not weighed the whole branch.
    if (mPainted <= mStopPast) mWeighing.Branches().Remember(branch, mPainted - before);
  }

  // What the heaviest of the looks covers, the control lying at rect.
  uint64_t LooksPaint(const LookList &looks, const SPaintRect &rect, const SPaintRect &shown) {
    CPaintWeighing::SLooksPlace place{&looks, {}};
    size_t next = 0;
    for (int32_t axis = 0; axis < 2; ++axis) {
      const SPaintSide &side = rect.side[axis];
      const SPaintSide &seen = shown.side[axis];
      // Sides are whole pixels, so that the difference of two starts is exact.
      const double from = side.startKnown && seen.startKnown ? seen.start - side.start : seen.start;
      place.where[next++] = std::bit_cast<uint64_t>(side.length);
      place.where[next++] = std::bit_cast<uint64_t>(from);
      place.where[next++] = std::bit_cast<uint64_t>(seen.length);
      place.where[next++] = (side.startKnown ? 1u : 0u) | (side.lengthKnown ? 2u : 0u) | (seen.startKnown ? 4u : 0u) |
                            (seen.lengthKnown ? 8u : 0u);
    }
    if (const uint64_t *painted = mWeighing.Looks().Recall(place)) return *painted;
    uint64_t most = 0;
    for (int32_t i = 0; i < looks.GetCount(); ++i) {
      const RCPtr<LLookDescriptor> &look = *looks.GetConstPtrAt(static_cast<uint32_t>(i));
      if (!look.IsNull()) most = std::max(most, LookPaint(*look, rect, shown));
    }
    mWeighing.Looks().Remember(place, most);
    return most;
  }

  void VisitPlaced(const LControlDescriptor &descriptor, const SPaintRect &rect, const SPaintRect &clip,
                   size_t depth) {
    const SPaintRect shown = MeetRects(rect, clip);
    const RCPtr<LSkinDescriptor> &skin = descriptor.GetSkin();
    const LookList *looks = skin.IsNull() || skin->GetLookList().IsNull() ? nullptr : skin->GetLookList().Get();
    const int32_t lookCount = looks == nullptr ? 0 : looks->GetCount();
    const int32_t childCount = skin.IsNull() ? 0 : skin->GetSubControls().GetCount();
    if (depth > kMaxSkinNestingDepth ||
        !mWeighing.Spend(1 + static_cast<uint64_t>(lookCount) + static_cast<uint64_t>(childCount))) {
      AddBound(descriptor, shown, depth);
      return;
    }
    if (lookCount > 0) Add(LooksPaint(*looks, rect, shown));
    if (childCount == 0) return;

    // The children lie in the client area of the look the control shows when it is made.
    const RCPtr<LLookDescriptor> first = lookCount > 0 ? *looks->GetConstPtrAt(0) : RCPtr<LLookDescriptor>();
    const int64_t extent[2] = {ExtentOf(rect.side[0]), ExtentOf(rect.side[1])};
    const RectT<int64_t> insets = LookClientRect(first.Get(), extent[0], extent[1]);
    const double insetStart[2] = {static_cast<double>(insets.x), static_cast<double>(insets.y)};
    const double insetLength[2] = {static_cast<double>(insets.width), static_cast<double>(insets.height)};
    SPaintRect client;
    for (int32_t axis = 0; axis < 2; ++axis) {
      const SPaintSide &side = rect.side[axis];
      client.side[axis] = {side.start + insetStart[axis], side.lengthKnown ? insetLength[axis] : kUnbounded,
                           side.startKnown, side.lengthKnown};
    }
    const SPaintRect clientClip = MeetRects(shown, client);

    const ControlDescriptorList &list = skin->GetSubControls();
    const CPaintWeighing::SListFacts &facts = mWeighing.FactsOf(list);
    CPlacedSiblings siblings(facts);
    LayoutFrame frame;
    frame.parentRect = {-insetStart[0], -insetStart[1], static_cast<double>(extent[0]),
                        static_cast<double>(extent[1])};
    frame.clientSize = {insetLength[0], insetLength[1]};
    frame.siblings = &siblings;
    for (int32_t i = 0; i < childCount && mPainted <= mStopPast; ++i) {
      const RCPtr<LControlDescriptor> &entry = *list.GetConstPtrAt(static_cast<uint32_t>(i));
      // A child made on demand that would be refused when it is made paints nothing.
      if (!facts.made[static_cast<size_t>(i)] || (entry->IsMadeOnDemand() && IsNeverMade(*entry))) continue;
      const LLayoutDescriptor &layout = LayoutOf(*entry);
      const RectT<double> placed = PlaceLayout(layout, frame, 1.0);
      double position[2] = {placed.x, placed.y};
      double length[2] = {placed.width, placed.height};
      SSideKnown known[2];
      for (int32_t axis = 0; axis < 2; ++axis) {
        const SPaintSide &parent = client.side[axis];
        known[axis] = siblings.KnownOfSide(layout, axis, {parent.startKnown, parent.lengthKnown});
        if (SideFollowsContent(*entry, layout, axis)) {
          // Grown or cut from its end, it keeps its start.
          known[axis] = {known[axis].start && layout.GetAnchor(axis) == 0.0f, false};
        } else if (known[axis].length) {
          ApplyFixedLimits(layout, axis, position[axis], length[axis]);
        }
      }
      RectT<double> snapped{position[0], position[1], length[0], length[1]};
      snapped.ToIntRect();
      const double local[2][2] = {{snapped.x, snapped.width}, {snapped.y, snapped.height}};
      SPaintRect childRect;
      for (int32_t axis = 0; axis < 2; ++axis) {
        const SSideKnown &side = known[axis];
        childRect.side[axis] = {client.side[axis].start + local[axis][0], side.length ? local[axis][1] : kUnbounded,
                                side.start, side.length};
        if (side.length) childRect.side[axis].length = std::max(0.0, local[axis][1]);
      }
      const bool dockedBoth = layout.IsDocked(0) && layout.IsDocked(1);
      const SPaintRect &childClip = !layout.clip ? mWindow : dockedBoth ? shown : clientClip;
      siblings.Place(entry->GetControlName(), {snapped, {known[0], known[1]}});
      Visit(*entry, childRect, childClip, depth + 1);
    }
  }

  CPaintWeighing &mWeighing;
  SPaintRect mWindow;
  uint64_t mStopPast;
  uint64_t mPainted = 0;
};

uint64_t WindowArea(const SizeT<int32_t> &size) {
  return static_cast<uint64_t>(std::max(size.width, 0)) * static_cast<uint64_t>(std::max(size.height, 0));
}

bool WeighedPastTheBound(CPaintWeighing &weighing, const LControlDescriptor &window, const SizeT<int32_t> &size) {
  const uint64_t bound = kMaxWindowPaintedAreas * WindowArea(size);
  return CWindowPaintWalk(weighing, size, bound).Weigh(window) > bound;
}

}  // namespace

SWindowExtent LargestWindowSize(const LControlDescriptor &window) {
  const LLayoutDescriptor &layout = LayoutOf(window);
  LayoutFrame frame;
  frame.parentRect = {0, 0, static_cast<double>(kLargestWindowSide), static_cast<double>(kLargestWindowSide)};
  frame.clientSize = {static_cast<double>(kLargestWindowSide), static_cast<double>(kLargestWindowSide)};
  const RectT<double> placed = PlaceLayout(layout, frame, 1.0);
  const bool resizable = IsRootWindowResizable(layout);
  SWindowExtent extent;
  int32_t sides[2] = {0, 0};
  for (int32_t axis = 0; axis < 2; ++axis) {
    double length = axis == 0 ? placed.width : placed.height;
    double position = 0.0;
    const LimitPlacement &maximum = layout.MaxSize(axis);
    if (resizable) {
      length = maximum.kind == kLimitNone && maximum.absoluteOffset > 0 ? maximum.absoluteOffset : kLargestWindowSide;
    } else if (SideFollowsContent(window, layout, axis)) {
      length = kLargestWindowSide;
      extent.exact = false;
    } else {
      ApplyFixedLimits(layout, axis, position, length);
    }
    sides[axis] = static_cast<int32_t>(std::clamp(std::floor(length), 0.0, static_cast<double>(kLargestWindowSide)));
  }
  extent.size = {sides[0], sides[1]};
  return extent;
}

bool PaintsPastTheBound(const LControlDescriptor &window, const SizeT<int32_t> &size) {
  CPaintWeighing weighing(kWindowPaintWork);
  return WeighedPastTheBound(weighing, window, size);
}

std::string DescribePaintingPastTheBound(const LControlDescriptor &window, const SizeT<int32_t> &size) {
  return "the top-level control " + ToUtf8(window.GetControlName()) + " paints more than " +
         std::to_string(kMaxWindowPaintedAreas) + " times the area of its window of " + std::to_string(size.width) +
         " x " + std::to_string(size.height) + " pixels";
}

void RefuseWindowPaintingPastTheBound(const LControlDescriptor &window, const std::string &documentName) {
  const SizeT<int32_t> size = LargestWindowSize(window).size;
  if (PaintsPastTheBound(window, size)) {
    throw CSkinTreeRefusedError(DescribePaintingPastTheBound(window, size) + ": " + documentName);
  }
}

void CSkinTreeBudget::CheckWindowPainting(const LControlDescriptor &window, const std::string &documentName) {
  // Windows that weigh more together than a load may are refused for that (WeighWindows): what
  // they paint is not weighed, and the work of those weighed stays within what their weight
  // walks.
  mWindowsWeight += std::min(window.GetCreationCost().weight, kMaxCreationWeight + 1);
  if (mWindowsWeight > kMaxSkinTreeWindowsWeight) return;
  if (mPaintWeighing == nullptr) mPaintWeighing = std::make_shared<CPaintWeighing>(kLoadPaintWork);
  const SizeT<int32_t> size = LargestWindowSize(window).size;
  if (WeighedPastTheBound(*mPaintWeighing, window, size)) {
    throw CSkinTreeRefusedError(DescribePaintingPastTheBound(window, size) + ": " + documentName);
  }
}

}  // namespace ZR
