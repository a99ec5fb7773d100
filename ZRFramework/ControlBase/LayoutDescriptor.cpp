/*
 * Turns a control's layout, held per axis as a position, a size and an anchor against some
 * reference, into a rectangle of whole pixels, and converts those references from and to text. The
 * Parse functions reduce a text to a kind and a name, the Format functions rebuild it, and
 * PlaceLayout branches on the kind and asks the frame's siblings about names. On an axis the
 * anchor point must come first, because the extent may be the distance from it to a far edge; only
 * then can the anchor shift the start. Size limits do not affect the rectangle.
 */
#include "ZRFramework/ControlBase/LayoutDescriptor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

const wchar_t *const kParentText = L"parent";
const wchar_t *const kClientText = L"client";
const wchar_t *const kSelfText = L"self";
const wchar_t *const kChildrenText = L"children";
const wchar_t *const kChildrenName = L"Children";
const wchar_t *const kWidthPrefix = L"~WID~";
const wchar_t *const kHeightPrefix = L"~HGT~";
const wchar_t *const kPositionPrefix = L"~POS~";

// The name after a prefix, when the text begins with it.
bool TakePrefix(const String &text, const wchar_t *prefix, String &name) {
  // Compared in place: layouts read sibling names at every pass.
  const std::wstring_view start(prefix);
  // A text shorter than the prefix fails the test. On failure name keeps its value, so the chain
  // of attempts in ParseSizeReference can share one placement.name.
  if (!std::wstring_view(text.GetData(), static_cast<size_t>(text.GetLength())).starts_with(start)) return false;
  name = text.MidToEnd(static_cast<int32_t>(start.size()));
  return true;
}

// Axis 0 reads x and any other axis y, as the descriptor's accessors do, so one loop body in
// PlaceLayout serves both axes.
double AxisOfPoint(const PointT<double> &point, int32_t axis) { return axis == 0 ? point.x : point.y; }
double AxisOfRect(const RectT<double> &rect, int32_t axis) { return axis == 0 ? rect.x : rect.y; }
double ExtentOfRect(const RectT<double> &rect, int32_t axis) { return axis == 0 ? rect.width : rect.height; }
double ExtentOfSize(const SizeT<double> &size, int32_t axis) { return axis == 0 ? size.width : size.height; }

}  // namespace

// Half is added in the direction of the sign and the integer cast drops the fraction: 2.5 becomes
// 3.0 and then 3, -2.5 becomes -3.0 and then -3.
double RoundHalfAway(double value) {
  if (std::isnan(value)) return 0.0;
  const double rounded = value >= 0 ? value + 0.5 : value - 0.5;
  // This is 2 to the 63rd. Casting a double beyond the int64_t range is undefined, so larger
  // magnitudes, infinities included, stop here; NaN would pass both comparisons and is therefore
  // handled first.
  constexpr double kLimit = 9.2233720368547758e18;
  if (rounded >= kLimit) return kLimit;
  if (rounded <= -kLimit) return -kLimit;
  return static_cast<double>(static_cast<int64_t>(rounded));
}

RectT<double> PlaceLayout(const LLayoutDescriptor &layout, const LayoutFrame &frame, double scale) {
  const ILayoutSiblings *siblings = frame.siblings;
  double position[2] = {0, 0};
  double extent[2] = {0, 0};
  for (int32_t axis = 0; axis < 2; ++axis) {
    const PositionPlacement &where = layout.Position(axis);
    const SizePlacement &size = layout.Size(axis);
    const double anchor = layout.GetAnchor(axis);
    const double parentOrigin = AxisOfRect(frame.parentRect, axis);
    const double parentExtent = ExtentOfRect(frame.parentRect, axis);
    const double clientAxis = ExtentOfSize(frame.clientSize, axis);

    // The anchor point.
    double p = 0.0;
    const double relativePosition = where.relativeOffset;
    if (where.kind == kPositionParent) {
      // Only the relative part is rounded here. With a parent extent of 101, a fraction of 0.5, an
      // offset of 10 at scale 1.5 and an origin of -4, p is 51 + 15 - 4 = 62. The client branch
      // adds no origin, because client coordinates start at 0.
      p = RoundHalfAway(relativePosition * parentExtent) + where.absoluteOffset * scale + parentOrigin;
    } else if (where.kind == kPositionClient) {
      p = RoundHalfAway(relativePosition * clientAxis) + where.absoluteOffset * scale;
    } else {
      double origin = 0.0;
      double siblingExtent = 0.0;
      if (siblings != nullptr) {
        // The result can be ignored: an unknown name leaves origin and extent at 0, so the scaled
        // offset then counts from 0.
        siblings->GetSiblingOnAxis(where.name, axis, origin, siblingExtent);
      } else {
        // The extent stays 0 here, so the relative offset adds nothing and p is the reference
        // point plus the scaled offset.
        origin = AxisOfPoint(frame.referencePoint, axis);
      }
      p = RoundHalfAway(relativePosition * siblingExtent) + where.absoluteOffset * scale + origin;
    }

    // The extent: fixed, a share of a sibling's, or up to a far edge.
    double w = 0.0;
    const double relativeSize = size.relativeOffset;
    if (size.kind == kSizeSelf) {
      // A size of the control itself ignores its relative offset.
      w = std::max(size.absoluteOffset * scale, 0.0);
    } else if (size.kind == kSizeSiblingWidth || size.kind == kSizeSiblingHeight) {
      w = size.absoluteOffset * scale;
      SizeT<double> sibling;
      if (siblings != nullptr && siblings->GetSiblingSize(size.name, sibling)) {
        // The kind, not the axis, picks the dimension, so a height can follow a sibling's width.
        // For a width of 200, a fraction of 1, an offset of -8 and scale 1.5, w is -12 + 200 =
        // 188.
        w += relativeSize * (size.kind == kSizeSiblingWidth ? sibling.width : sibling.height);
      }
      w = std::max(w, 0.0);
    } else if (size.kind == kSizeParent || size.kind == kSizeClient || size.kind == kSizeSibling) {
      double origin = 0.0;
      double farExtent = 0.0;
      if (size.kind == kSizeParent) {
        origin = parentOrigin;
        farExtent = parentExtent;
      } else if (size.kind == kSizeClient) {
        farExtent = clientAxis;
      } else if (siblings != nullptr) {
        siblings->GetSiblingOnAxis(size.name, axis, origin, farExtent);
      } else {
        origin = AxisOfPoint(frame.referencePoint, axis);
      }
      // The far edge is built like an anchor point, so edges given by the same reference and
      // offsets meet exactly.
      const double far = RoundHalfAway(relativeSize * farExtent) + origin + size.absoluteOffset * scale;
      const double d = far - p;
      const float a = static_cast<float>(anchor);
      // The control spans from p - a * w to p + (1 - a) * w. A far edge after p must be its end,
      // so w = d / (1 - a): with p 100, far 300 and a 0.5, w is 400 and the control runs from -100
      // to 300. At an anchor of 1 the end is fixed at p, and w stays 0.
      if (d > 0 && a >= 0.0f && a < 1.0f) {
        w = d * static_cast<double>(1.0f / (1.0f - a));
      } else if (d < 0 && a > 0.0f && a <= 1.0f) {
        // A far edge before p must be the start, so w = -d / a: with p 300, far 100 and a 1, w is
        // 200 and the start is 100. At an anchor of 0 the extent stays 0.
        w = d * static_cast<double>(1.0f / -a);
      }
    }
    p -= anchor * w;
    // Added after the extent is known, so scrolling moves a docked control without resizing it.
    if (layout.IsDocked(axis)) p += AxisOfPoint(frame.scroll, axis);
    position[axis] = p;
    extent[axis] = w;
  }
  // Edges are rounded, not sizes, so neighbours that share an edge leave no gap. A start of 10.4
  // and an extent of 20.3 give the edges 10 and 31, a width of 21, where rounding the extent alone
  // would give 20.
  const double left = RoundHalfAway(position[0]);
  const double top = RoundHalfAway(position[1]);
  const double right = RoundHalfAway(position[0] + extent[0]);
  const double bottom = RoundHalfAway(position[1] + extent[1]);
  return {left, top, right - left, bottom - top};
}

bool IsRootWindowResizable(const LLayoutDescriptor &layout) {
  const bool allLimitsSet = layout.minSizeX.kind == kLimitSet && layout.maxSizeX.kind == kLimitSet &&
                            layout.minSizeY.kind == kLimitSet && layout.maxSizeY.kind == kLimitSet;
  if (allLimitsSet) return false;
  const auto isZero = [](const LimitPlacement &limit) {
    // The kind is not looked at, so a default limit, which has no reference, counts as zero too.
    return limit.relativeOffset == 0.0f && limit.absoluteOffset == 0.0;
  };
  const auto differ = [](const LimitPlacement &minimum, const LimitPlacement &maximum) {
    return minimum.kind != maximum.kind || minimum.relativeOffset != maximum.relativeOffset ||
           minimum.absoluteOffset != maximum.absoluteOffset;
  };
  // A default layout passes by its zero minimums. With the width limits both set to 300 and no
  // height limits, no test holds and the window is not resizable.
  return (isZero(layout.minSizeX) && isZero(layout.minSizeY)) || differ(layout.minSizeX, layout.maxSizeX) ||
         differ(layout.minSizeY, layout.maxSizeY);
}

LLayoutDescriptor::LLayoutDescriptor() {
  // A zero kind means the parent for positions and sizes, so both need setting here; for limits
  // zero already means none.
  positionX.kind = kPositionClient;
  positionY.kind = kPositionClient;
  sizeX.kind = kSizeSelf;
  sizeX.absoluteOffset = 16.0;
  sizeY.kind = kSizeSelf;
  sizeY.absoluteOffset = 40.0;
}

RCPtr<LLayoutDescriptor> &LLayoutDescriptor::CopyToNew(RCPtr<LLayoutDescriptor> &out) const {
  // Fields are copied one by one, so a new field must be added here, and to IsEqual if it is to
  // count there.
  RCPtr<LLayoutDescriptor> copy(new LLayoutDescriptor());
  copy->layoutOrder = layoutOrder;
  copy->tabStop = tabStop;
  copy->zOrder = zOrder;
  copy->clip = clip;
  copy->visible = visible;
  copy->enabled = enabled;
  copy->dpiScaled = dpiScaled;
  copy->dockedX = dockedX;
  copy->dockedY = dockedY;
  copy->anchorX = anchorX;
  copy->positionX = positionX;
  copy->anchorY = anchorY;
  copy->positionY = positionY;
  copy->sizeX = sizeX;
  copy->sizeY = sizeY;
  copy->minSizeX = minSizeX;
  copy->minSizeY = minSizeY;
  copy->maxSizeX = maxSizeX;
  copy->maxSizeY = maxSizeY;
  // Assigned last, so out may be the pointer that holds this very descriptor: its fields have been
  // read by then.
  out = copy;
  return out;
}

bool LLayoutDescriptor::IsEqual(const LLayoutDescriptor &other) const {
  // Placements compare their names whatever their kind, which is why the Parse functions clear a
  // name the kind does not use.
  return layoutOrder == other.layoutOrder && tabStop == other.tabStop &&
         zOrder == other.zOrder && clip == other.clip && visible == other.visible &&
         enabled == other.enabled && dockedX == other.dockedX && dockedY == other.dockedY &&
         anchorX == other.anchorX && positionX == other.positionX && anchorY == other.anchorY &&
         positionY == other.positionY && sizeX == other.sizeX && sizeY == other.sizeY &&
         minSizeX == other.minSizeX && minSizeY == other.minSizeY && maxSizeX == other.maxSizeX &&
         maxSizeY == other.maxSizeY;
}

void LLayoutDescriptor::ParsePositionReference(const String &text, PositionPlacement &placement) {
  // Cleared before text is read, so text must not be placement.name itself. The offsets are left
  // alone.
  placement.name = String();
  if (text == String(kParentText)) {
    placement.kind = kPositionParent;
  } else if (text == String(kClientText)) {
    placement.kind = kPositionClient;
  } else {
    placement.kind = kPositionSibling;
    // Kept whole, prefix included; ReferencedSiblingName can strip it later.
    placement.name = text;
  }
}

void LLayoutDescriptor::ParseSizeReference(const String &text, SizePlacement &placement) {
  placement.name = String();
  // The reserved words are tested before the prefixes, and a text that fits neither is taken as a
  // sibling's name.
  if (text == String(kParentText)) {
    placement.kind = kSizeParent;
  } else if (text == String(kClientText)) {
    placement.kind = kSizeClient;
  } else if (text == String(kSelfText)) {
    placement.kind = kSizeSelf;
  } else if (TakePrefix(text, kWidthPrefix, placement.name)) {
    placement.kind = kSizeSiblingWidth;
  } else if (TakePrefix(text, kHeightPrefix, placement.name)) {
    placement.kind = kSizeSiblingHeight;
  } else {
    placement.kind = kSizeSibling;
    // The prefix leaves no trace in the kind, so "~POS~List" is stored as "List" and formatted as
    // "List".
    if (!TakePrefix(text, kPositionPrefix, placement.name)) placement.name = text;
  }
}

void LLayoutDescriptor::ParseLimitReference(const String &text, LimitPlacement &placement) {
  placement.name = String();
  if (text == String(kSelfText)) {
    placement.kind = kLimitNone;
  } else {
    placement.kind = kLimitSet;
    // The reserved word is lower case and the stored name is not; FormatLimitReference maps it
    // back.
    placement.name = text == String(kChildrenText) ? String(kChildrenName) : text;
  }
}

String LLayoutDescriptor::FormatPositionReference(const PositionPlacement &placement) {
  switch (placement.kind) {
    case kPositionParent:
      return kParentText;
    case kPositionClient:
      return kClientText;
    default:
      return placement.name;
  }
}

String LLayoutDescriptor::FormatSizeReference(const SizePlacement &placement) {
  switch (placement.kind) {
    case kSizeParent:
      return kParentText;
    case kSizeClient:
      return kClientText;
    case kSizeSelf:
      return kSelfText;
    case kSizeSiblingWidth:
      return String(kWidthPrefix) + placement.name;
    case kSizeSiblingHeight:
      return String(kHeightPrefix) + placement.name;
    default:
      return placement.name;
  }
}

String LLayoutDescriptor::FormatLimitReference(const LimitPlacement &placement) {
  if (placement.kind == kLimitNone) return kSelfText;
  return placement.name == String(kChildrenName) ? String(kChildrenText) : placement.name;
}

String LLayoutDescriptor::ReferencedSiblingName(const String &name) {
  // One prefix at most is removed, and a name without any comes back unchanged.
  for (const wchar_t *prefix : {kWidthPrefix, kHeightPrefix, kPositionPrefix}) {
    String rest;
    if (TakePrefix(name, prefix, rest)) return rest;
  }
  return name;
}

ZRRESULT LLayoutDescriptor::GetPlacement(int32_t axis, AnchoredPosition &position,
                                         SizePlacement &size) const {
  // Checked first because the accessors would take a wrong axis for y.
  if (axis != 0 && axis != 1) return E_INVALIDARG;
  position.anchor = GetAnchor(axis);
  position.placement = Position(axis);
  position.docked = IsDocked(axis);
  size = Size(axis);
  return S_OK;
}

ZRRESULT LLayoutDescriptor::GetSizeLimits(int32_t axis, LimitPlacement &minimum,
                                          LimitPlacement &maximum) const {
  if (axis != 0 && axis != 1) return E_INVALIDARG;
  minimum = MinSize(axis);
  maximum = MaxSize(axis);
  return S_OK;
}

ZRRESULT LLayoutDescriptor::SetPlacement(int32_t axis, const AnchoredPosition &position,
                                         const SizePlacement &size) {
  if (axis != 0 && axis != 1) return E_INVALIDARG;
  // The anchor is stored unchecked. One outside 0 to 1 makes PlaceLayout give a far-edge size an
  // extent of 0.
  Anchor(axis) = position.anchor;
  Position(axis) = position.placement;
  Docked(axis) = position.docked;
  Size(axis) = size;
  return S_OK;
}

}  // namespace ZR
