// Placing controls: the placement of one control from its layout, the minimum and maximum sizes
// with the extent of children and text, applying a rectangle and what it sets off (the later
// siblings, the children, the parent, the window), deferred layouts, scrolling and DPI changes,
// the placement accessors, desired and maximum extents, collapse and expand, and the geometry
// accessors that drawing and input rely on.
#include <algorithm>
#include <cmath>
#include <optional>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlBaseInternals.h"
#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Renderer/RendererServices.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;
using detail::AsRootWindow;
using detail::Clamp52;
using detail::kLargestCoordinate;

// A layout pass turns a control's layout into a rectangle, adjusts it to the minimum and then the
// maximum, snaps it to whole units and hands it to SetBounds. SetBounds stores it and spreads the
// change to looks, children, later siblings and the parent or window, and its S_FALSE for an
// unchanged rectangle is the signal that ends sibling updates and collapse or expand steps. A flag
// on each control stops children from asking for a new layout while they are being placed. Layouts
// store offsets without the scale factor, and the accessors and passes apply it.
constexpr double kSizeChangeTolerance = 2.220446049250313e-15;
// Within this range a float holds every whole number exactly, so a whole size survives the
// conversion in ClampFloat.
constexpr float kLargestFloatCoordinate = 8388608.0f;  // 2^23

float ClampFloat(double value) {
  return static_cast<float>(std::clamp(value, -static_cast<double>(kLargestFloatCoordinate),
                                       static_cast<double>(kLargestFloatCoordinate)));
}

// Throughout these helpers axis 0 means x and width, and any other value means y and height.
double AxisOf(const PointT<double> &point, int32_t axis) { return axis == 0 ? point.x : point.y; }
double AxisOf(const RectT<double> &rect, int32_t axis) { return axis == 0 ? rect.x : rect.y; }
double ExtentOf(const SizeT<double> &size, int32_t axis) {
  return axis == 0 ? size.width : size.height;
}
// The reference forms let the loops over both axes write the coordinate they work on.
double &AxisRef(PointT<double> &point, int32_t axis) { return axis == 0 ? point.x : point.y; }
double &ExtentRef(SizeT<double> &size, int32_t axis) {
  return axis == 0 ? size.width : size.height;
}

// The parent's children, as placements name them: a sibling's origin and extent on the axis (its
// position less the parent's scroll when it is docked on the axis).
class CChildSiblings final : public ILayoutSiblings {
 public:
  explicit CChildSiblings(const LControl &parent) : mParent(parent) {}

  // The name goes through ReferencedSiblingName before the lookup, and an unknown sibling gives
  // false with the outputs untouched.
  bool GetSiblingOnAxis(const String &name, int32_t axis, double &origin, double &extent) const override {
    const RCPtr<LControl> &sibling = mParent.GetChild(LLayoutDescriptor::ReferencedSiblingName(name));
    if (sibling.IsNull()) return false;
    origin = sibling->GetPositionOn(axis);
    extent = sibling->GetExtent(axis);
    if (!sibling->GetLayout().IsNull() && sibling->GetLayout()->IsDocked(axis)) {
      // A docked sibling at 150 in a parent scrolled by 50 is reported at 100.
      origin -= AxisOf(mParent.GetScrollOffset(), axis);
    }
    return true;
  }
  bool GetSiblingSize(const String &name, SizeT<double> &size) const override {
    // Here the name is looked up as given, without the translation used for a sibling on an axis.
    const RCPtr<LControl> &sibling = mParent.GetChild(name);
    if (sibling.IsNull()) return false;
    size = sibling->GetSize();
    return true;
  }

 private:
  // Not owned: the parent must outlive this object, which ComputeControlPlacement keeps only for
  // one placement.
  const LControl &mParent;
};

PointT<double> WindowClientOrigin(LRootWindow &rootWindow) {
  IWindowOSServices *services = rootWindow.GetWindowServices();
  if (services == nullptr) {
    const RectT<int32_t> client = rootWindow.GetClientScreenRect();
    return {static_cast<double>(client.x), static_cast<double>(client.y)};
  }
  // The screen position of the client area's own zero point. Without window services the corner of
  // the client rectangle stands in for it above.
  PointT<int32_t> origin;
  services->ClientToScreenPoint(origin, {0, 0});
  return {static_cast<double>(origin.x), static_cast<double>(origin.y)};
}

}  // namespace

RectT<double> RoundRect(const RectT<double> &rect) {
  // Width and height are rounded by themselves, not from the edges: x 10.4 with width 20.4 gives
  // 10 and 20, although the right edge at 30.8 would round to 31.
  return {RoundHalfAway(rect.x), RoundHalfAway(rect.y), RoundHalfAway(rect.width),
          RoundHalfAway(rect.height)};
}

// ==== Placement of one control ====

ZRRESULT ComputeControlPlacement(const LLayoutDescriptor *layout, const LControl *parent,
                                 const RectT<double> &referenceRect,
                                 const SizeT<double> &clientSize,
                                 const PointT<double> &referencePoint, double scale,
                                 RectT<double> &out) {
  // Every caller has a layout; one without is refused, whatever the reference.
  if (layout == nullptr) return E_INVALIDARG;
  // The caller's rectangle and client size hold for a control without a parent. With a parent, the
  // block below replaces them.
  LayoutFrame frame{referenceRect, clientSize, {}, referencePoint, nullptr};
  std::optional<CChildSiblings> siblings;
  if (parent != nullptr) {
    const RectT<double> client = parent->GetClientInsets(-1);
    // Placement works in the parent's client coordinates, so the parent's outer corner is negative
    // there: insets of 4 and 20 in a parent of 200 by 100 give {-4, -20, 200, 100}.
    frame.parentRect = {-client.x, -client.y, parent->GetRect().width, parent->GetRect().height};
    frame.clientSize = {client.width, client.height};
    frame.scroll = parent->GetScrollOffset();
    // The frame only points at the siblings object. The optional outside this block keeps it alive
    // until PlaceLayout has returned.
    frame.siblings = &siblings.emplace(*parent);
  }
  out = PlaceLayout(*layout, frame, scale);
  return S_OK;
}

// ==== Minimum and maximum sizes ====

double LControl::GetChildrenExtent(int32_t first, int32_t last, int32_t axis) const {
  // The range is inclusive and an invalid one measures 0. That also covers a control without
  // children, whose last index is -1.
  if (first < 0 || last < 0 || first > last) return 0.0;
  const ControlArray &children = mChildren.GetChildren();
  if (last >= children.GetCount()) return 0.0;
  const RectT<double> client = GetClientInsets(-1);
  const double scroll = AxisOf(mScrollOffset, axis);
  double extent = 0.0;
  for (int32_t i = last; i >= first; --i) {
    const LControl &child = **children.GetConstPtrAt(static_cast<uint32_t>(i));
    // Unclipped children do not count towards a range, but a range of a single child measures that
    // child even when it is unclipped.
    if (!child.IsClipped() && first != last) continue;
    // For an undocked child at 10 with extent 50, no scroll and an inset of 4, the far edge lies
    // at 4 + 10 + 50 = 64.
    double lead = child.GetPositionOn(axis) - scroll + AxisOf(client, axis);
    if (!child.mLayout.IsNull() && child.mLayout->IsDocked(axis)) lead -= scroll;
    extent = std::max(extent, lead + child.GetExtent(axis));
  }
  if (extent <= kMinimumExtent) return 0.0;
  const RCPtr<LLook> &look = GetLook(-1);
  if (!look.IsNull()) {
    const SizeT<int32_t> lookSize = look->GetSize();
    const RectT<int32_t> &lookClient = look->GetClientRect();
    // Adds the look's frame on the far side: a look 100 wide with its client area at 4 and 90 wide
    // adds 6, which turns 64 into 70.
    extent += axis == 0 ? lookSize.width - lookClient.x - lookClient.width
                        : lookSize.height - lookClient.y - lookClient.height;
  }
  return extent;
}

double LControl::ContentExtent(const LimitPlacement &limit, int32_t axis) const {
  // The name "Children" stands for all children together, so a child of that name cannot be
  // measured alone. An unknown name gives 0, which the callers take as no limit.
  if (limit.name == String(L"Children")) {
    return GetChildrenExtent(0, mChildren.GetCount() - 1, axis);
  }
  const RCPtr<LControl> &child = GetChild(limit.name);
  if (child.IsNull()) return 0.0;
  const int32_t index = GetChildIndex(child.Get(), kOrderInsertion);
  return GetChildrenExtent(index, index, axis);
}

ZRRESULT LControl::ComputeMinimumSize(PointT<double> &position, SizeT<double> &size) {
  // Returns 1 when the size was raised, 0 when it was left alone and E_FAIL when the anchor makes
  // the limit unreachable. Position and size are changed in place, and width is settled before
  // height because the height of text depends on it.
  if (mLayout.IsNull()) return 0;
  const double scale = GetScaleFactor();
  ZRRESULT result = 0;
  for (int32_t axis = 0; axis < 2; ++axis) {
    const LimitPlacement &minimum = mLayout->MinSize(axis);
    const double anchor = mLayout->GetAnchor(axis);
    const double current = ExtentOf(size, axis);
    const double p = AxisOf(position, axis);
    ZRRESULT axisResult = 0;
    if (minimum.kind == kLimitNone) {
      double m = minimum.absoluteOffset * scale;
      const RCPtr<LLook> &look = GetLook(-1);
      const RCPtr<LFontText> label = look.IsNull() ? nullptr : look->GetLabel();
      if (mOverflow[axis] != LFontDescriptor::kOverflowClip && !label.IsNull()) {
        if (axis == 0 && mOverflow[0] == LFontDescriptor::kOverflowExpand) {
          // Wrapping is turned off first so that the text is measured at its full width.
          if (label->IsWrapping()) label->SetWrap(false);
          const RectT<float> textRect = look->GetTextRect(ClampFloat(size.width), ClampFloat(size.height));
          const double needed = std::ceil(static_cast<double>(label->GetTextWidth()) - textRect.width);
          const float relative = look->GetTextRelativeExtent().width;
          // A text area that does not grow with the control cannot be widened by it.
          if (needed > 0 && relative > 0.0f) {
            // The text area gets only its relative share of growth: 30 missing units at a share of
            // 0.5 need 60 more of the control.
            const double candidate = current + std::trunc(std::ceil(needed / relative));
            m = std::max(m, candidate);
            const LimitPlacement &maximum = mLayout->MaxSize(0);
            if (maximum.kind == kLimitNone && maximum.absoluteOffset > 0 &&
                m > maximum.absoluteOffset) {
              m = maximum.absoluteOffset;
              // At the maximum width the text wraps instead of widening the control further, and
              // the pass for the height then measures the wrapped lines.
              label->SetWrap(true);
            }
          }
        } else if (axis == 1) {
          // The width may have been raised by the first axis, so the text height is taken for the
          // final text width.
          const RectT<float> textRect = look->GetTextRect(ClampFloat(size.width), ClampFloat(size.height));
          const double needed = std::ceil(
              static_cast<double>(label->GetTextHeight(static_cast<int32_t>(textRect.width))) -
              textRect.height);
          const float relative = look->GetTextRelativeExtent().height;
          if (needed > 0 && relative > 0.0f) {
            m = std::max(m, current + std::trunc(std::ceil(needed / relative)));
          }
        }
      }
      if (m > current) {
        ExtentRef(size, axis) = m;
        // The anchor point stays where it is: position 100, extent 50 and anchor 0.5 raised to 70
        // give position 90. Anchor 0 holds the near edge and anchor 1 the far edge.
        AxisRef(position, axis) = p - RoundHalfAway(anchor * (m - current));
        axisResult = 1;
      }
    } else if (mChildren.GetCount() > 0) {
      const double e = ContentExtent(minimum, axis);
      if (e > 0 && e != current) {
        // n is where a box of the content's extent would start at the same anchor, and t is the
        // line the control must reach. Position 100, extent 50, anchor 0.5, content 80 and
        // relative offset 1 give n = 85 and t = 165.
        const double n = p + anchor * current - anchor * e;
        const double t = n + minimum.relativeOffset * e + minimum.absoluteOffset * scale;
        if (t < p) {
          // The near edge must move out to t. With p 100, t 90, anchor 0.5 and extent 50 the
          // extent grows by 20 and the position becomes 90. Anchor 0 pins this edge and would
          // divide by zero, hence the failure.
          if (anchor > 0 && anchor <= 1) {
            AxisRef(position, axis) = t;
            ExtentRef(size, axis) = current + RoundHalfAway((p - t) / anchor);
            axisResult = 1;
          } else {
            axisResult = E_FAIL;
          }
        } else if (t > p + current) {
          if (anchor >= 0 && anchor < 1) {
            // Moves the far edge out to t and the near edge by the anchor's share: for t 165, a
            // far edge at 150 and anchor 0.5, g is 15, giving position 85 and extent 80. Anchor 1
            // pins the far edge and is refused.
            const double g = RoundHalfAway(anchor * (t - (p + current)) / (1 - anchor));
            AxisRef(position, axis) = p - g;
            ExtentRef(size, axis) = RoundHalfAway(t) - (p - g);
            axisResult = 1;
          } else {
            axisResult = E_FAIL;
          }
        }
      }
    }
    // The second axis replaces the first one's result only when it changed something or failed.
    if (axis == 0 || axisResult != 0) result = axisResult;
  }
  return result;
}

ZRRESULT LControl::ComputeMaximumSize(PointT<double> &position, SizeT<double> &size) {
  if (mLayout.IsNull()) return 0;
  const double scale = GetScaleFactor();
  ZRRESULT result = 0;
  for (int32_t axis = 0; axis < 2; ++axis) {
    const LimitPlacement &maximum = mLayout->MaxSize(axis);
    const double anchor = mLayout->GetAnchor(axis);
    const double current = ExtentOf(size, axis);
    const double p = AxisOf(position, axis);
    if (maximum.kind == kLimitNone) {
      const double m = maximum.absoluteOffset * scale;
      // A maximum of 0 means no limit, not an empty control.
      if (m != 0 && current > m) {
        ExtentRef(size, axis) = m;
        // Shrinks about the anchor: position 100 and extent 80 cut to 50 at anchor 0.5 give
        // position 115.
        AxisRef(position, axis) = p + RoundHalfAway(anchor * (current - m));
        result = 1;
      }
    } else if (mChildren.GetCount() > 0) {
      const double e = ContentExtent(maximum, axis);
      if (e > 0 && e != current) {
        const double n = p + anchor * current - anchor * e;
        const double t = n + maximum.relativeOffset * e + maximum.absoluteOffset * scale;
        // The limit acts only when its line falls inside the control. At anchor 0, with position
        // 100, extent 80, content 50 and relative offset 1, the line is at 150 and the extent
        // becomes 50.
        if (p < t && t < p + current) {
          const double newPosition = p - RoundHalfAway(anchor * (t - (p + current)));
          AxisRef(position, axis) = newPosition;
          ExtentRef(size, axis) = RoundHalfAway(t) - newPosition;
          result = 1;
        }
      }
    }
  }
  return result;
}

// ==== The layout pass ====

ZRRESULT LControl::UpdateLayout() {
  if (mLayout.IsNull()) return E_FAIL;
  RectT<double> rect;
  const double scale = GetScaleFactor();
  if (!mParent.IsNull()) {
    // The rectangle and client size stay empty because the placement takes both from the parent.
    ComputeControlPlacement(mLayout.Get(), mParent.Get(), {}, {}, {}, scale, rect);
  } else {
    // A created control with neither parent nor window is detached and has nothing to be placed
    // in. Before creation, the active window and then the main window serve as the reference.
    if (mCreated && mRootWindow.IsNull()) return E_FAIL;
    IControlBaseServices *services = GetControlBaseServices();
    LRootWindow *rootWindow = mRootWindow.Get();
    if (rootWindow == nullptr && services != nullptr) {
      rootWindow = AsRootWindow(services->GetActiveRootWindow());
      if (rootWindow == nullptr) rootWindow = AsRootWindow(services->GetMainRootWindow());
    }
    if (rootWindow == nullptr) return E_FAIL;
    const PointT<double> origin = WindowClientOrigin(*rootWindow);
    const RectT<int32_t> client = rootWindow->GetClientScreenRect();
    // Without services the client area stands in for the screen, and the pointer is taken as the
    // zero point.
    RectT<int32_t> screen{0, 0, client.width, client.height};
    PointT<int32_t> pointer{0, 0};
    if (services != nullptr) {
      screen = services->GetVirtualScreenRect();
      pointer = services->GetCursorPos();
    }
    const RectT<double> reference{Clamp52(-origin.x), Clamp52(-origin.y),
                                  Clamp52(screen.width), Clamp52(screen.height)};
    const SizeT<double> clientSize{Clamp52(client.width), Clamp52(client.height)};
    // The pointer in client coordinates: pointer x 450 with the client origin at 300 gives 150.
    const PointT<double> point{Clamp52(pointer.x - origin.x), Clamp52(pointer.y - origin.y)};
    ComputeControlPlacement(mLayout.Get(), nullptr, reference, clientSize, point, scale, rect);
  }
  PointT<double> position{rect.x, rect.y};
  SizeT<double> size{rect.width, rect.height};
  ComputeMinimumSize(position, size);
  // The maximum is applied last and so wins a conflict: with plain offsets, a minimum of 200 and a
  // maximum of 150 end at 150.
  ComputeMaximumSize(position, size);
  RectT<double> snapped{position.x, position.y, size.width, size.height};
  // Snapped before SetBounds compares, so that fractions that vanish in rounding do not count as a
  // change.
  snapped.ToIntRect();
  return SetBounds({snapped.x, snapped.y}, {snapped.width, snapped.height});
}

ZRRESULT LControl::SetBounds(const PointT<double> &position, const SizeT<double> &size) {
  // The test is exact. Callers rely on S_FALSE to mean that nothing moved, so it must come before
  // any side effect.
  if (position.x == mRect.x && position.y == mRect.y && size.width == mRect.width &&
      size.height == mRect.height) {
    return S_FALSE;
  }
  UpdateClientRect();
  // Tells a resize from a mere move, since only a resize makes the children be laid out again.
  const bool sizeChanged = std::fabs(size.width - mRect.width) >= kSizeChangeTolerance ||
                           std::fabs(size.height - mRect.height) >= kSizeChangeTolerance;
  // Marks the old area while mRect still holds it. The same calls at the end mark the new one, and
  // both are needed for a move to redraw fully.
  Invalidate({0, 0, mRect.width, mRect.height}, IsClipped());
  if (mUnclippedDescendants > 0) InvalidateUnclippedDescendants();

  mRect = {position.x, position.y, size.width, size.height};
  const float scale = GetScaleFactor();
  const int32_t width = RoundToInt32(size.width);
  const int32_t height = RoundToInt32(size.height);
  // The looks take the new size before the children are placed, because GetClientInsets reads the
  // client area from the look.
  for (int32_t i = 0; i < mLooks.GetCount(); ++i) {
    const RCPtr<LLook> &look = *mLooks.GetConstPtrAt(static_cast<uint32_t>(i));
    if (look.IsNull()) continue;
    look->SetScale(scale);
    look->SetSize(width, height);
  }

  // While the flag is set, RequestLayout from a child does not lay out this control, and the
  // nested UpdateLayout below cannot start another round over the children.
  if (sizeChanged && !mRelayingChildren) {
    mRelayingChildren = true;
    for (int32_t i = 0; i < mChildren.GetCount(); ++i) {
      mChildren.GetAt(static_cast<uint32_t>(i), kOrderInsertion)->Relayout(width, height);
    }
    // The limits of such a control follow its content, which the children's new places may have
    // changed.
    if (mContentDependent) UpdateLayout();
    mRelayingChildren = false;
  }

  if (!mParent.IsNull()) {
    const RCPtr<LControl> parent = mParent;
    const int32_t index = parent->GetChildIndex(this, kOrderInsertion);
    for (int32_t i = index + 1; index >= 0 && i < parent->mChildren.GetCount(); ++i) {
      const RCPtr<LControl> sibling = parent->mChildren.GetAt(static_cast<uint32_t>(i), kOrderInsertion);
      // Stops at the first sibling that does not report S_FALSE. One that changed has already run
      // this same loop for the siblings after it, so going on would repeat the work.
      if (sibling->UpdateLayout() != S_FALSE) break;
    }
    parent->RequestLayout(RCPtr<LControl>(this));
  } else if (!mRootWindow.IsNull() && mRootWindow->GetRootControl().Get() == this) {
    // A root control sizes its window, and the current client origin is passed along so that the
    // window is resized without being moved.
    const PointT<double> origin = WindowClientOrigin(*mRootWindow);
    mRootWindow->SetWindowRect({RoundToInt32(origin.x), RoundToInt32(origin.y),
                                RoundToInt32(mRect.width), RoundToInt32(mRect.height)});
  }

  // A control without area gives the focus to its parent, so that input does not stay with
  // something that cannot be seen.
  if ((mRect.width <= 0 || mRect.height <= 0) && !mParent.IsNull() && HasOrContainsFocus()) {
    mParent->SetFocus(true);
  }

  Invalidate({0, 0, mRect.width, mRect.height}, IsClipped());
  if (mUnclippedDescendants > 0) InvalidateUnclippedDescendants();
  RefreshClientRect();
  return S_OK;
}

ZRRESULT LControl::RequestLayout(const RCPtr<LControl> &child) {
  // Only a control whose size depends on its content reacts with a layout, queued when there is a
  // root window and run at once otherwise. The child's area is redrawn in either case.
  if (mContentDependent && !mRelayingChildren) {
    if (LRootWindow *rootWindow = FindRootWindow()) {
      rootWindow->QueueLayout(RCPtr<LControl>(this));
    } else {
      UpdateLayout();
    }
  }
  InvalidateChildArea(child);
  return S_OK;
}

ZRRESULT LControl::Relayout(int32_t width, int32_t height) {
  // A control that does not depend on its parent's size keeps its place, so the pass stops here
  // for it and its children.
  if (!mParentDependent) return S_OK;
  const int32_t oldWidth = RoundToInt32(mRect.width);
  const int32_t oldHeight = RoundToInt32(mRect.height);
  UpdateLayout();
  if (mParent.IsNull() && !mRootWindow.IsNull()) {
    const int32_t newWidth = RoundToInt32(mRect.width);
    const int32_t newHeight = RoundToInt32(mRect.height);
    // A window dragged to 500 by 400 around a root control that stays 300 by 200 is set back to
    // 300 by 200.
    if (newWidth == oldWidth && newHeight == oldHeight &&
        (newWidth != width || newHeight != height)) {
      // A root control whose layout fixes its size keeps its window at that size.
      const PointT<double> origin = WindowClientOrigin(*mRootWindow);
      mRootWindow->SetWindowRect(
          {RoundToInt32(origin.x), RoundToInt32(origin.y), newWidth, newHeight});
    }
  }
  return S_OK;
}

ZRRESULT LControl::OnParentScrolled(const PointT<double> &, const PointT<double> &) {
  // A docked position has the parent's scroll in it and must be computed anew, while the other
  // children keep their stored position as the parent scrolls.
  if (!mLayout.IsNull() && (mLayout->dockedX || mLayout->dockedY)) UpdateLayout();
  return S_OK;
}

ZRRESULT LControl::OnScaleChanged(float oldScale, float newScale) {
  // The font follows the ratio of the scales: size 12 going from 1.0 to 1.5 becomes 18. An old
  // scale of zero would divide by zero, so the font is then left alone.
  if (!mFont.IsNull() && oldScale != 0.0f) {
    mFont = LFont::GetFont(mFont->GetFaceName(), mFont->GetSize() * (newScale / oldScale),
                           mFont->GetStyle());
    for (int32_t i = mLooks.GetCount() - 1; i >= 0; --i) {
      const RCPtr<LLook> &look = *mLooks.GetConstPtrAt(static_cast<uint32_t>(i));
      if (!look.IsNull()) look->SetFont(mFont);
    }
  }
  if (LRootWindow *rootWindow = FindRootWindow()) {
    rootWindow->QueueLayout(RCPtr<LControl>(this));
  } else {
    UpdateLayout();
  }
  // The flag keeps the children's changes from requesting layouts of this control. Its former
  // value is put back because this call may arrive while a relay is already running.
  const bool wasRelaying = mRelayingChildren;
  mRelayingChildren = true;
  for (int32_t i = 0; i < mChildren.GetCount(); ++i) {
    mChildren.GetAt(static_cast<uint32_t>(i), kOrderInsertion)->OnScaleChanged(oldScale, newScale);
  }
  mRelayingChildren = wasRelaying;
  return S_OK;
}

// ==== Placement accessors ====

ZRRESULT LControl::GetPositionPlacement(int32_t axis, AnchoredPosition &position,
                                        SizePlacement &size) const {
  if (mLayout.IsNull()) return E_FAIL;
  if (Failed(mLayout->GetPlacement(axis, position, size))) return E_INVALIDARG;
  const float scale = GetScaleFactor();
  // Stored offsets carry no scale: 10 in the layout at a scale of 1.5 is handed out as 15, and
  // SetPositionPlacement divides it back.
  position.placement.absoluteOffset *= scale;
  size.absoluteOffset *= scale;
  return S_OK;
}

ZRRESULT LControl::GetSizeLimitPlacements(int32_t axis, LimitPlacement &minimum,
                                          LimitPlacement &maximum) const {
  if (axis != 0 && axis != 1) return E_INVALIDARG;
  if (mLayout.IsNull()) return E_FAIL;
  // Unlike GetPositionPlacement, this hands out the offsets as stored, without the scale.
  minimum = mLayout->MinSize(axis);
  maximum = mLayout->MaxSize(axis);
  return S_OK;
}

ZRRESULT LControl::SetPositionPlacement(int32_t axis, const AnchoredPosition &position,
                                        const SizePlacement &size) {
  if (axis != 0 && axis != 1) return E_INVALIDARG;
  if (mLayout.IsNull()) return E_FAIL;
  const float scale = GetScaleFactor();
  AnchoredPosition storedPosition = position;
  SizePlacement storedSize = size;
  if (scale != 1.0f) {
    storedPosition.placement.absoluteOffset /= scale;
    storedSize.absoluteOffset /= scale;
  }
  // Must be compared before SetPlacement overwrites the old docking. A changed docking counts as a
  // change to the parent's child list.
  if (storedPosition.docked != mLayout->IsDocked(axis) && !mParent.IsNull()) {
    mParent->mChildren.IncrementChangeCount();
  }
  mLayout->SetPlacement(axis, storedPosition, storedSize);
  UpdateLayout();
  AnchoredPosition readPosition;
  SizePlacement readSize;
  GetPositionPlacement(axis, readPosition, readSize);
  const bool samePosition =
      readPosition.anchor == storedPosition.anchor &&
      readPosition.placement.kind == storedPosition.placement.kind &&
      readPosition.placement.relativeOffset == storedPosition.placement.relativeOffset &&
      readPosition.placement.absoluteOffset == storedPosition.placement.absoluteOffset &&
      readPosition.docked == storedPosition.docked;
  const bool sameSize = readSize.kind == storedSize.kind &&
                        readSize.relativeOffset == storedSize.relativeOffset &&
                        readSize.absoluteOffset == storedSize.absoluteOffset &&
                        (storedSize.kind != kSizeSibling || readSize.name == storedSize.name);
  return samePosition && sameSize ? S_OK : S_FALSE;
}

ZRRESULT LControl::SetSizeLimitPlacements(int32_t axis, const LimitPlacement &minimum,
                                          const LimitPlacement &maximum) {
  if (axis != 0 && axis != 1) return E_INVALIDARG;
  if (mLayout.IsNull()) return E_FAIL;
  const float scale = GetScaleFactor();
  LimitPlacement storedMinimum = minimum;
  LimitPlacement storedMaximum = maximum;
  // Callers give scaled offsets here: 150 at a scale of 1.5 is stored as 100.
  if (scale != 1.0f) {
    storedMinimum.absoluteOffset /= scale;
    storedMaximum.absoluteOffset /= scale;
  }
  mLayout->MinSize(axis) = storedMinimum;
  mLayout->MaxSize(axis) = storedMaximum;
  UpdateLayout();
  LimitPlacement readMinimum;
  LimitPlacement readMaximum;
  GetSizeLimitPlacements(axis, readMinimum, readMaximum);
  const auto same = [](const LimitPlacement &a, const LimitPlacement &b) {
    // Without a content reference the name has no meaning and is left out of the comparison.
    return a.kind == b.kind && (a.kind == kLimitNone || a.name == b.name) &&
           a.relativeOffset == b.relativeOffset && a.absoluteOffset == b.absoluteOffset;
  };
  return same(readMinimum, storedMinimum) && same(readMaximum, storedMaximum) ? S_OK : S_FALSE;
}

// ==== Extents ====

double LControl::GetDesiredExtent(int32_t axis) {
  if (mLayout.IsNull()) return 0.0;
  // Any axis other than 0 is taken as the vertical one.
  axis = axis == 0 ? 0 : 1;
  const RCPtr<LFontDescriptor> font = GetEffectiveFontDescriptor();
  const int32_t overflow = axis == 0 ? font->GetXOverflow() : font->GetYOverflow();
  const SizePlacement &size = mLayout->Size(axis);
  // Content sized means that the minimum names content, the size refers to a sibling or has a
  // relative part, or the text overflow is set to something other than clipping. Other controls
  // answer below without a layout pass.
  const bool contentSized = mLayout->MinSize(axis).kind != kLimitNone ||
                            size.kind == kSizeSibling || size.relativeOffset != 0.0f ||
                            (overflow != LFontDescriptor::kOverflowClip &&
                             overflow != LFontDescriptor::kOverflowNotSet);
  if (!contentSized) return mLayout->MinSize(axis).absoluteOffset;
  AnchoredPosition position;
  SizePlacement placedSize;
  GetPositionPlacement(axis, position, placedSize);
  SizePlacement self;
  // The control is laid out for a moment with a plain size of its own, so that its minimum and
  // text decide the extent. These are real layout passes that can move siblings, so this is not a
  // read without effects.
  self.kind = kSizeSelf;
  SetPositionPlacement(axis, position, self);
  const double extent = GetExtent(axis);
  // Puts the former placement back. The offsets were read with the scale and are divided by it
  // again on storing.
  SetPositionPlacement(axis, position, placedSize);
  return extent;
}

SizeT<double> LControl::GetDesiredSize() { return {GetDesiredExtent(0), GetDesiredExtent(1)}; }

double LControl::GetMaximumExtent(int32_t axis) {
  if (mLayout.IsNull()) return 0.0;
  const LimitPlacement &maximum = mLayout->MaxSize(axis);
  // A maximum tied to content has no fixed number, so the current extent is given. A result of 0
  // with a plain maximum means no limit.
  return maximum.kind == kLimitNone ? maximum.absoluteOffset : GetExtent(axis);
}

SizeT<double> LControl::GetMaximumSize() { return {GetMaximumExtent(0), GetMaximumExtent(1)}; }

RCPtr<LFontDescriptor> LControl::GetEffectiveFontDescriptor() const {
  String face;
  float size = 0.0f;
  // -1 marks a style that is not set. The control's own font and overflow are the starting values,
  // which a look may replace field by field.
  int32_t style = -1;
  if (!mFont.IsNull()) {
    face = mFont->GetFaceName();
    size = mFont->GetSize();
    style = mFont->GetStyle();
  }
  int32_t overflow[2] = {mOverflow[0], mOverflow[1]};
  // Searches from the last look down. The first one that has weight and a text descriptor decides,
  // and those below it are not consulted.
  for (int32_t i = mLooks.GetCount() - 1; i >= 0; --i) {
    const RCPtr<LLook> &look = *mLooks.GetConstPtrAt(static_cast<uint32_t>(i));
    if (look.IsNull() || GetLookWeight(i) == 0.0f || look->GetDescriptor().IsNull()) continue;
    const ConstRCPtr<LLookTextDescriptor> text = look->GetDescriptor()->GetText();
    if (text.IsNull()) continue;
    const ConstRCPtr<LFontDescriptor> &textFont = text->GetFont();
    if (!textFont.IsNull()) {
      if (!textFont->GetFaceName().IsEmpty()) face = textFont->GetFaceName();
      if (textFont->GetStyle() != -1) style = textFont->GetStyle();
      if (textFont->GetSize() != 0.0f) {
        // A relative size multiplies the control's own: 1.5 on a size of 12 gives 18.
        size = textFont->IsSizeRelative() ? size * textFont->GetSize() : textFont->GetSize();
      }
      if (textFont->GetXOverflow() != LFontDescriptor::kOverflowNotSet) {
        overflow[0] = textFont->GetXOverflow();
      }
      if (textFont->GetYOverflow() != LFontDescriptor::kOverflowNotSet) {
        overflow[1] = textFont->GetYOverflow();
      }
    }
    // Ends the search even when the text descriptor names no font, in which case the starting
    // values stand.
    break;
  }
  RCPtr<LFontDescriptor> result = LFontDescriptor::Create();
  result->SetFaceName(face);
  result->SetSize(size);
  result->SetStyle(style);
  result->SetXOverflow(overflow[0]);
  result->SetYOverflow(overflow[1]);
  return result;
}

ZRRESULT LControl::BeginCollapse(int32_t axis) {
  if (axis != 0 && axis != 1) return E_FAIL;
  if (mCollapsing[axis]) return S_FALSE;
  // Only a plain size can be stepped in time, and a minimum tied to content is refused.
  if (mLayout.IsNull() || mLayout->Size(axis).kind != kSizeSelf ||
      mLayout->MinSize(axis).kind != kLimitNone) {
    return E_FAIL;
  }
  // Starts from the extent now on screen, without the scale: 150 at a scale of 1.5 gives 100. The
  // stored size may differ where a limit holds the control, and the first steps would then show
  // nothing.
  mLayout->Size(axis).absoluteOffset = std::trunc(GetExtent(axis) / GetScaleFactor());
  mCollapsing[axis] = true;
  // The expansion that was running stops, and so does its idle request.
  if (mExpanding[axis]) {
    mExpanding[axis] = false;
    EndIdleProcessing();
  }
  // The clock starts now, so that the first idle step does not count time from an earlier run.
  mResizeTime[axis] = GetApplicationTime();
  BeginIdleProcessing();
  return S_OK;
}

ZRRESULT LControl::BeginExpand(int32_t axis) {
  if (axis != 0 && axis != 1) return E_FAIL;
  if (mExpanding[axis]) return S_FALSE;
  // Expansion needs a plain maximum other than zero. Zero means no limit, and the growth would
  // then have nothing to stop it.
  if (mLayout.IsNull() || mLayout->Size(axis).kind != kSizeSelf ||
      mLayout->MaxSize(axis).kind != kLimitNone || mLayout->MaxSize(axis).absoluteOffset == 0) {
    return E_FAIL;
  }
  mLayout->Size(axis).absoluteOffset = std::trunc(GetExtent(axis) / GetScaleFactor());
  mExpanding[axis] = true;
  // At most one direction runs on an axis, so the collapse in progress gives up its flag and its
  // idle request.
  if (mCollapsing[axis]) {
    mCollapsing[axis] = false;
    EndIdleProcessing();
  }
  mResizeTime[axis] = GetApplicationTime();
  BeginIdleProcessing();
  return S_OK;
}

// ==== Geometry accessors ====

RectT<double> LControl::GetClientInsets(int32_t lookIndex) const {
  const RCPtr<LLook> &look = GetLook(lookIndex);
  if (look.IsNull()) return {0, 0, mRect.width, mRect.height};
  // x and y are the insets of the client area from the control's corner, while width and height
  // are its size. Without a look the whole control is client area.
  return RectT<double>::FromLong(look->GetClientRect());
}

RectT<double> LControl::GetClientRect() const {
  const RectT<double> client = GetClientInsets(-1);
  return {0, 0, client.width, client.height};
}

RectT<double> LControl::GetViewRect() const {
  const RectT<double> client = GetClientInsets(-1);
  // The part of the content now in view, in content coordinates: the scroll offset is its corner.
  return {mScrollOffset.x, mScrollOffset.y, client.width, client.height};
}

RectT<int32_t> LControl::GetVisibleClientRect() const { return GetViewRect().ToLongRect(); }

PointT<double> LControl::GetRootOrigin() const {
  if (mParent.IsNull()) return {mRect.x, mRect.y};
  const PointT<double> parentOrigin = mParent->GetRootOrigin();
  const RectT<double> client = mParent->GetClientInsets(-1);
  // A child at 50 in a parent whose origin is 100, with an inset of 4 and a scroll of 20, lies at
  // 100 + 4 - 20 + 50 = 134.
  return {parentOrigin.x + client.x - mParent->mScrollOffset.x + mRect.x,
          parentOrigin.y + client.y - mParent->mScrollOffset.y + mRect.y};
}

PointT<double> LControl::GetRootPosition() const {
  PointT<double> position{mRect.x, mRect.y};
  // Adds up the same terms as GetRootOrigin, but climbs the parents in a loop instead of
  // recursing.
  for (const LControl *control = mParent.Get(); control != nullptr;
       control = control->mParent.Get()) {
    const RectT<double> client = control->GetClientInsets(-1);
    position.x += control->mRect.x + client.x - control->mScrollOffset.x;
    position.y += control->mRect.y + client.y - control->mScrollOffset.y;
  }
  return position;
}

PointT<double> LControl::GetRootToControlOffset() const {
  const PointT<double> position = GetRootPosition();
  // Added to a point in root coordinates, this gives the point in the control's own.
  return {-position.x, -position.y};
}

bool LControl::IsShown(bool inherit) const {
  for (const LControl *control = this; control != nullptr; control = control->mParent.Get()) {
    const bool visible = control->mLayout.IsNull() || control->mLayout->visible;
    // Written as "not greater than zero" so that an extent that is not a number also counts as
    // hidden. With inherit, one hidden or empty ancestor hides the control.
    if (!visible || !(control->mRect.width > 0) || !(control->mRect.height > 0)) return false;
    if (!inherit) break;
  }
  return true;
}

float LControl::GetScaleFactor() const {
  // A control that opts out of scaling, itself or through an ancestor, is laid out at 1, and so is
  // one without a root window.
  if (!IsDpiScaled(true)) return 1.0f;
  LRootWindow *rootWindow = FindRootWindow();
  return rootWindow == nullptr ? 1.0f : rootWindow->GetScaleFactor();
}

bool LControl::IsDpiScaled(bool inherit) const {
  for (const LControl *control = this; control != nullptr; control = control->mParent.Get()) {
    // The descriptor's layout takes precedence over the control's own when there is a descriptor.
    // A control without a layout does not object and leaves the answer to its parents.
    const RCPtr<LLayoutDescriptor> layout =
        control->mDescriptor.IsNull() ? control->mLayout : control->mDescriptor->GetLayout();
    if (!layout.IsNull() && !layout->dpiScaled) return false;
    if (!inherit) break;
  }
  return true;
}

}  // namespace ZR
