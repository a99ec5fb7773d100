#pragma once
// Where a control sits among its siblings and how large it is: its orders (layout, tab and
// drawing order), its flags, and for each axis a position, a size and size limits, each given
// against a reference (the parent, its client area, the control itself, a named sibling or child,
// the width or height of a named sibling) with a relative and an absolute offset. The layout
// computation of the control base evaluates it.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Graphics/SizeT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// Reference kinds of positions.
inline constexpr int32_t kPositionParent = 0;
inline constexpr int32_t kPositionClient = 1;
inline constexpr int32_t kPositionSibling = 2;
// Reference kinds of sizes.
inline constexpr int32_t kSizeParent = 0;
inline constexpr int32_t kSizeClient = 1;
inline constexpr int32_t kSizeSelf = 2;
inline constexpr int32_t kSizeSibling = 3;
inline constexpr int32_t kSizeSiblingWidth = 4;
inline constexpr int32_t kSizeSiblingHeight = 5;
// Reference kinds of size limits.
inline constexpr uint8_t kLimitNone = 0;
inline constexpr uint8_t kLimitSet = 1;

// One placement: against what (kind and name), a fraction of the reference's extent and pixels.
template <class Kind>
struct LayoutPlacementT {
  Kind kind{};
  StringT<wchar_t, char> name;
  float relativeOffset = 0.0f;
  double absoluteOffset = 0.0;

  bool operator==(const LayoutPlacementT &other) const {
    return kind == other.kind && name == other.name && relativeOffset == other.relativeOffset &&
           absoluteOffset == other.absoluteOffset;
  }
};
using PositionPlacement = LayoutPlacementT<int32_t>;
using SizePlacement = LayoutPlacementT<int32_t>;
using LimitPlacement = LayoutPlacementT<uint8_t>;

// The position placement of one axis together with that axis's anchor and docked flag: what the
// layout code reads and writes as one position.
struct AnchoredPosition {
  float anchor = 0.0f;
  PositionPlacement placement;
  bool docked = false;

  bool operator==(const AnchoredPosition &other) const {
    return anchor == other.anchor && placement == other.placement && docked == other.docked;
  }
};

class LLayoutDescriptor : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;

  // Orders 0; clipped, visible, enabled and DPI-scaled; not docked; positions at the client
  // area's origin; sizes of the control itself, 16 x 40; no limits.
  LLayoutDescriptor();

  // A new descriptor with every field of this one; returns out.
  RCPtr<LLayoutDescriptor> &CopyToNew(RCPtr<LLayoutDescriptor> &out) const;
  // Every field but the DPI-scaled flag, names exactly and floats exactly. other must not be
  // null.
  bool IsEqual(const LLayoutDescriptor &other) const;

  // The reference texts of the descriptor files. Positions: "parent", "client", else a sibling's
  // name. Sizes: "parent", "client", "self", "~WID~" or "~HGT~" and a sibling's name, else a
  // sibling's name (a leading "~POS~" removed). Limits: "self" for none, "children" (named
  // "Children"), else a control's name.
  static void ParsePositionReference(const String &text, PositionPlacement &placement);
  static void ParseSizeReference(const String &text, SizePlacement &placement);
  static void ParseLimitReference(const String &text, LimitPlacement &placement);
  static String FormatPositionReference(const PositionPlacement &placement);
  static String FormatSizeReference(const SizePlacement &placement);
  static String FormatLimitReference(const LimitPlacement &placement);

  // The fields of axis 0 (x) or 1 (y); any other axis is taken as y.
  float &Anchor(int32_t axis) { return axis == 0 ? anchorX : anchorY; }
  float GetAnchor(int32_t axis) const { return axis == 0 ? anchorX : anchorY; }
  bool &Docked(int32_t axis) { return axis == 0 ? dockedX : dockedY; }
  bool IsDocked(int32_t axis) const { return axis == 0 ? dockedX : dockedY; }
  PositionPlacement &Position(int32_t axis) { return axis == 0 ? positionX : positionY; }
  const PositionPlacement &Position(int32_t axis) const { return axis == 0 ? positionX : positionY; }
  SizePlacement &Size(int32_t axis) { return axis == 0 ? sizeX : sizeY; }
  const SizePlacement &Size(int32_t axis) const { return axis == 0 ? sizeX : sizeY; }
  LimitPlacement &MinSize(int32_t axis) { return axis == 0 ? minSizeX : minSizeY; }
  const LimitPlacement &MinSize(int32_t axis) const { return axis == 0 ? minSizeX : minSizeY; }
  LimitPlacement &MaxSize(int32_t axis) { return axis == 0 ? maxSizeX : maxSizeY; }
  const LimitPlacement &MaxSize(int32_t axis) const { return axis == 0 ? maxSizeX : maxSizeY; }

  // The position (with anchor and docked flag) and the size placement of axis 0 or 1; 0, or
  // E_INVALIDARG for another axis, which changes nothing.
  ZRRESULT GetPlacement(int32_t axis, AnchoredPosition &position, SizePlacement &size) const;
  ZRRESULT SetPlacement(int32_t axis, const AnchoredPosition &position, const SizePlacement &size);
  // Copies the minimum-size and maximum-size records of axis 0 or 1: 0, or E_INVALIDARG for
  // another axis, which leaves both untouched.
  ZRRESULT GetSizeLimits(int32_t axis, LimitPlacement &minimum, LimitPlacement &maximum) const;

  // The name of the sibling a position or far-edge reference names: the name without the
  // prefix of a size reference ("~WID~", "~HGT~", "~POS~") it may carry.
  static String ReferencedSiblingName(const String &name);

  int32_t layoutOrder = 0;
  int32_t tabStop = 0;
  int32_t zOrder = 0;
  bool clip = true;
  bool visible = true;
  bool enabled = true;
  bool dpiScaled = true;
  bool dockedX = false;
  bool dockedY = false;
  float anchorX = 0.0f;
  PositionPlacement positionX;
  float anchorY = 0.0f;
  PositionPlacement positionY;
  SizePlacement sizeX;
  SizePlacement sizeY;
  LimitPlacement minSizeX;
  LimitPlacement minSizeY;
  LimitPlacement maxSizeX;
  LimitPlacement maxSizeY;
};

// A double rounded half away from zero, as a double.
double RoundHalfAway(double value);

// The siblings a placement may name, as the parent holds them.
class ILayoutSiblings {
 public:
  using String = StringT<wchar_t, char>;

  // The origin and extent on the axis of the sibling a position or far-edge reference names (the
  // name as the layout holds it), as the placement reads them; false, leaving both, when there
  // is none.
  virtual bool GetSiblingOnAxis(const String &name, int32_t axis, double &origin, double &extent) const = 0;
  // The width and height of the sibling of exactly that name; false when there is none.
  virtual bool GetSiblingSize(const String &name, SizeT<double> &size) const = 0;

 protected:
  ~ILayoutSiblings() = default;
};

// What one control is placed against: its parent's rectangle in the coordinates of the parent's
// client area (the origin at minus the client insets) and its client size, the parent's scroll
// offset and its children; or, for a root control, the reference rectangle, the client size and
// the point standing in for a parent (no siblings).
struct LayoutFrame {
  RectT<double> parentRect;
  SizeT<double> clientSize;
  PointT<double> scroll;
  PointT<double> referencePoint;
  const ILayoutSiblings *siblings = nullptr;
};

// The rectangle the layout gives a control against the frame, its absolute offsets scaled, before
// its size limits: what the layout pass of the controls computes, and what a skin's weighing lays
// out without making a control.
RectT<double> PlaceLayout(const LLayoutDescriptor &layout, const LayoutFrame &frame, double scale);

// Whether the window of a root control with this layout gets a sizing frame: not when all four
// size limits are set; otherwise when both minimum sizes are zero or the minimum and maximum
// differ on an axis.
bool IsRootWindowResizable(const LLayoutDescriptor &layout);

}  // namespace ZR
