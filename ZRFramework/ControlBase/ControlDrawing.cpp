// How a control draws: the drawing pass with its clipping and opacity, the looks, the custom
// hooks, the label texts and the children in their stages; the collection of unclipped controls
// for the root window's second pass; invalidation up to the root window; the scroll offset, the
// clip flag, the client-rectangle bookkeeping, fonts that follow inherited settings, the colour
// under a point and the truncation test.
#include <algorithm>
#include <cmath>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/RootWindow.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// The result is not clamped: for rectangles that do not meet, the width or height comes out
// negative, which callers catch with HasArea. Spans 0 to 10 and 20 to 30 give left 20, right 10
// and width -10.
RectT<double> Intersect(const RectT<double> &a, const RectT<double> &b) {
  const double left = std::max(a.x, b.x);
  const double top = std::max(a.y, b.y);
  const double right = std::min(a.x + a.width, b.x + b.width);
  const double bottom = std::min(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

bool HasArea(const RectT<double> &rect) {
  return rect.width > kMinimumExtent && rect.height > kMinimumExtent;
}

// Counts 0, 1 or 2 docked axes; a control without a layout counts as docked on none.
// DrawChildStages picks the stage of a child by this number.
int32_t DockedAxes(const LControl &control) {
  const RCPtr<LLayoutDescriptor> &layout = control.GetLayout();
  if (layout.IsNull()) return 0;
  return (layout->dockedX ? 1 : 0) + (layout->dockedY ? 1 : 0);
}

RenderState &CurrentState(const RCPtr<LRenderer> &renderer) {
  return renderer->GetCurrentContext().GetState();
}

// Runs draw once for each rectangle of the region that meets the current clip, with the clip
// narrowed to it.
template <class Draw>
void ForEachDirtyPiece(const RCPtr<LRenderer> &renderer, const RectRegion &region,
                       const RectT<double> &whole, Draw draw) {
  // Region nodes are edges in the renderer's outer coordinates, while clips are relative to the
  // current origin, so the origin is subtracted from the position but not from the extent. A node
  // from 110 to 150 with the origin at 100 becomes a piece at 10, 40 wide.
  for (const RectRegion::Node *node = region.GetFirst(); node != nullptr; node = node->next) {
    const RenderState &state = CurrentState(renderer);
    const RectT<double> piece{static_cast<double>(node->left) - state.origin.x,
                              static_cast<double>(node->top) - state.origin.y,
                              static_cast<double>(node->right) - node->left,
                              static_cast<double>(node->bottom) - node->top};
    const RectT<double> clipped = Intersect(piece, state.clipRect);
    if (!HasArea(clipped)) continue;
    ClipRequest request;
    request.flavor = 1;
    request.area = whole;
    request.clip = clipped;
    request.relative = true;
    // The guard lives for one turn of the loop, so a piece is clipped against the control's state
    // and not against the piece before it.
    const CAutoClip clip(renderer, request);
    draw();
  }
}

}  // namespace

// A control without a layout counts as clipped, so a false result guarantees that mLayout is set.
bool LControl::IsClipped() const { return mLayout.IsNull() || mLayout->clip; }

ZRRESULT LControl::Draw(const RCPtr<LRenderer> &renderer, const RectRegion &region,
                        ControlArray &unclipped, bool pass) {
  // The pass has to fit the control: false draws clipped controls in place, true draws unclipped
  // ones later. A mismatch is refused before anything is drawn or collected.
  if (pass == IsClipped()) return E_INVALIDARG;
  if (!IsShown(false)) return S_OK;
  RectT<double> visible = mRect;
  // An unclipped control keeps its full rectangle here, since the clip that happens to be current
  // must not cut it.
  if (!pass) visible = Intersect(visible, CurrentState(renderer).clipRect);
  if (!HasArea(visible)) {
    // A control without visible area can still have unclipped descendants that show outside it, so
    // they are handed on before the early return.
    if (mUnclippedDescendants > 0) CollectUnclippedDescendants(unclipped, true, false);
    return S_OK;
  }
  ClipRequest own;
  own.flavor = 1;
  own.area = RoundRect(mRect);
  own.clip = visible;
  own.relative = true;
  const CAutoClip ownClip(renderer, own);
  // Opacity multiplies into the state opened by ownClip, so it reaches the looks, the custom hooks
  // and the clipped children drawn below: 0.5 inside 0.5 gives 0.25.
  CurrentState(renderer).alpha *= mOpacity;

  const RectT<double> whole{0, 0, mRect.width, mRect.height};
  // This test needs the origin that ownClip has set, because the rectangle is in the control's own
  // coordinates. It therefore has to follow the clip.
  if (!region.IntersectsRect(whole, CurrentState(renderer).origin)) {
    if (mUnclippedDescendants > 0) CollectUnclippedDescendants(unclipped, true, false);
    return S_OK;
  }

  const int32_t lookCount = mLooks.GetCount();
  // Runs the body for looks whose weight is above zero; the negated comparison also drops a NaN
  // weight. The request is left at its defaults because the guard is there to scope the alpha
  // change: with weights 0.25 and 0.75, the second look draws at 0.75 and not at their product.
  const auto eachWeightedLook = [&](bool presentOnly, const auto &body) {
    for (int32_t i = 0; i < lookCount; ++i) {
      const RCPtr<LLook> &look = *mLooks.GetConstPtrAt(static_cast<uint32_t>(i));
      const float weight = GetLookWeight(i);
      if (!(weight > 0.0f) || (presentOnly && look.IsNull())) continue;
      ClipRequest state;
      const CAutoClip saved(renderer, state);
      CurrentState(renderer).alpha *= weight;
      body(i, look);
    }
  };
  // The order from here on is the stacking order, back to front: the client parts of the looks,
  // then their non-client parts, the layered custom hook, labels with children, and last
  // DrawCustom on top.
  eachWeightedLook(true, [&](int32_t, const RCPtr<LLook> &look) {
    look->DrawClientPart(renderer, region);
  });
  eachWeightedLook(true, [&](int32_t, const RCPtr<LLook> &look) {
    look->DrawNonClientParts(renderer, region);
  });
  ForEachDirtyPiece(renderer, region, whole, [&]() { DrawCustomLayered(renderer); });
  // Null looks take part here, unlike in the two passes above, because the children have to be
  // drawn even where a look is missing. During a blend the children are drawn once per weighted
  // look, with that look's client insets and at its weight.
  eachWeightedLook(false, [&](int32_t index, const RCPtr<LLook> &look) {
    if (!look.IsNull()) {
      look->DrawLabelText(renderer, region, mTextScrolls ? mScrollOffset : PointT<double>{});
    }
    if (mChildren.GetCount() > 0) DrawChildStages(renderer, region, unclipped, index);
  });
  ForEachDirtyPiece(renderer, region, whole, [&]() { DrawCustom(renderer); });

  // Unclipped children were left out of the stages and are queued for the later pass. Their own
  // descendants are not gathered here; they follow when the child itself is drawn.
  for (int32_t i = 0; i < mChildren.GetCount(); ++i) {
    const RCPtr<LControl> &child = mChildren.GetAt(static_cast<uint32_t>(i), kOrderDrawing);
    if (child->IsShown(false) && !child->IsClipped()) unclipped.AddItem(child);
  }
  return S_OK;
}

void LControl::DrawChildStages(const RCPtr<LRenderer> &renderer, const RectRegion &region,
                               ControlArray &unclipped, int32_t lookIndex) {
  // Relies on the drawing order keeping clipped children sorted by docked axes, with unclipped
  // ones after them. One index runs through the list: axes 0, 0, 1, 2 give the runs 0 to 2, 2 to 3
  // and 3 to 4. A child out of order would end its run early and be passed over.
  const int32_t count = mChildren.GetCount();
  int32_t next = 0;
  // Stages 1 and 2: children docked on no axis, then on one, clipped to the client area.
  const ClipRequest clientClip = GetChildClip(false, true, lookIndex);
  for (int32_t docked = 0; docked < 2 && next < count; ++docked) {
    const auto matches = [&](int32_t index) {
      const LControl &child = *mChildren.GetAt(static_cast<uint32_t>(index), kOrderDrawing);
      return child.IsClipped() && DockedAxes(child) == docked;
    };
    int32_t end = next;
    while (end < count && matches(end)) ++end;
    if (end == next) continue;
    const RectT<double> &currentClip = CurrentState(renderer).clipRect;
    // When the client area is empty or out of sight, the children of this run are not drawn, but
    // their unclipped descendants may still be visible and are collected.
    if (HasArea(clientClip.clip) && HasArea(Intersect(clientClip.clip, currentClip))) {
      const CAutoClip clip(renderer, clientClip);
      for (int32_t i = next; i < end; ++i) {
        mChildren.GetAt(static_cast<uint32_t>(i), kOrderDrawing)
            ->Draw(renderer, region, unclipped, false);
      }
    } else {
      for (int32_t i = next; i < end; ++i) {
        const RCPtr<LControl> &child = mChildren.GetAt(static_cast<uint32_t>(i), kOrderDrawing);
        if (child->mUnclippedDescendants > 0) {
          child->CollectUnclippedDescendants(unclipped, true, false);
        }
      }
    }
    next = end;
  }
  // Stage 3: children docked on both axes stay in view, drawn without the client clip.
  int32_t end = next;
  while (end < count) {
    const LControl &child = *mChildren.GetAt(static_cast<uint32_t>(end), kOrderDrawing);
    if (!child.IsClipped() || DockedAxes(child) != 2) break;
    ++end;
  }
  if (end > next) {
    const CAutoClip clip(renderer, GetChildClip(false, false, lookIndex));
    for (int32_t i = next; i < end; ++i) {
      mChildren.GetAt(static_cast<uint32_t>(i), kOrderDrawing)
          ->Draw(renderer, region, unclipped, false);
    }
  }
}

// The first parameter is unused. With client set, the request both clips to the client area and
// moves the origin; without it, it only moves the origin.
ClipRequest LControl::GetChildClip(bool, bool client, int32_t lookIndex) const {
  const RectT<double> insets = RoundRect(GetClientInsets(lookIndex));
  ClipRequest request;
  if (client) {
    request.flavor = 1;
    // With insets at x 5, width 100 and a scroll offset of 20, the clip spans 5 to 105, while the
    // area starts at -15 and is 120 wide. Both end at 105, and child coordinate 20 lands on the
    // left edge of the clip.
    request.clip = insets;
    // The origin is the client point shown at the top left; the area reaches over the whole
    // client rectangle, so that it does not narrow the clip.
    request.area = {insets.x - mScrollOffset.x, insets.y - mScrollOffset.y,
                    std::max(0.0, insets.width + mScrollOffset.x),
                    std::max(0.0, insets.height + mScrollOffset.y)};
    request.relative = true;
  } else {
    request.flavor = 2;
    request.offset = {insets.x - mScrollOffset.x, insets.y - mScrollOffset.y};
  }
  return request;
}

// Walks the tree in drawing order and adds a control before its descendants. Draw passes
// includeSelf as false because it asks on behalf of a control it is already handling; the
// recursion passes true. The result is the number of controls added by this call.
int32_t LControl::CollectUnclippedDescendants(ControlArray &list, bool visibleOnly,
                                              bool includeSelf) {
  int32_t added = 0;
  const bool shown = IsShown(false);
  if (includeSelf && !IsClipped() && (!visibleOnly || shown)) {
    list.AddItem(RCPtr<LControl>(this));
    ++added;
  }
  // With visibleOnly, a hidden control hides its whole subtree, so the walk stops here.
  if (visibleOnly && !shown) return added;
  // The counter prunes branches without unclipped controls, so a count that is too low would make
  // such controls vanish from the second pass.
  if (mUnclippedDescendants <= 0) return added;
  for (int32_t i = 0; i < mChildren.GetCount(); ++i) {
    added += mChildren.GetAt(static_cast<uint32_t>(i), kOrderDrawing)
                 ->CollectUnclippedDescendants(list, visibleOnly, true);
  }
  return added;
}

// ==== Invalidation ====

void LControl::InvalidateAll() { Invalidate({0, 0, mRect.width, mRect.height}, IsClipped()); }

// Grows the rectangle by one unit on each side, so {0, 0, 10, 10} becomes {-1, -1, 12, 12}. It
// then travels up in two forms: root coordinates, which stay fixed, and local ones, which are
// converted at each parent.
ZRRESULT LControl::Invalidate(const RectT<double> &rect, bool clip) {
  const RectT<double> widened{rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2};
  const PointT<double> origin = GetRootOrigin();
  const RectT<double> root{widened.x + origin.x, widened.y + origin.y, widened.width,
                           widened.height};
  return InvalidateLayerRect(root, clip, widened);
}

ZRRESULT LControl::InvalidateLayerRect(const RectT<double> &rootRect, bool clip,
                                       const RectT<double> &localRect) {
  if (!IsShown(false)) return S_FALSE;
  RectT<double> local = localRect;
  bool passOn = false;
  // Narrowing goes on upward only while the controls on the way are clipped. The first unclipped
  // one leaves passOn false, and no ancestor narrows the rectangle after that.
  if (clip && IsClipped()) {
    RectT<double> outline{0, 0, mRect.width, mRect.height};
    if (!mParent.IsNull()) {
      // Expresses the parent's full rectangle in this control's coordinates. A control at x 30
      // with a parent scroll of 10 and a client inset of 5 sits at 25 in the parent, so the
      // parent's left edge is at -25 here.
      const RectT<double> client = mParent->GetClientInsets(-1);
      outline = {-(mRect.x - mParent->mScrollOffset.x + client.x),
                 -(mRect.y - mParent->mScrollOffset.y + client.y), mParent->mRect.width,
                 mParent->mRect.height};
    } else if (!mRootWindow.IsNull()) {
      const SizeT<int32_t> size = mRootWindow->GetClientSize();
      outline = {-mRect.x, -mRect.y, static_cast<double>(size.width),
                 static_cast<double>(size.height)};
    }
    local = Intersect(local, outline);
    if (!HasArea(local)) return S_FALSE;
    passOn = true;
  }
  if (!mParent.IsNull()) {
    const RectT<double> client = mParent->GetClientInsets(-1);
    const RectT<double> moved{local.x + mRect.x - mParent->mScrollOffset.x + client.x,
                              local.y + mRect.y - mParent->mScrollOffset.y + client.y,
                              local.width, local.height};
    return mParent->InvalidateLayerRect(rootRect, passOn, moved);
  }
  if (mRootWindow.IsNull()) return S_OK;
  RectT<double> area = rootRect;
  // If the chain was clipped to the top, the area shrinks to what survived the narrowing;
  // otherwise the full root rectangle is invalidated.
  if (passOn) area = Intersect(area, {local.x + mRect.x, local.y + mRect.y, local.width, local.height});
  const RectT<int32_t> pixels = area.ToLongRect();
  mRootWindow->InvalidateRect(pixels.x, pixels.y, pixels.width, pixels.height);
  return S_OK;
}

// Reaches the areas that unclipped controls cover outside this control, which invalidating its own
// rectangle would miss. The control itself is included when it is unclipped.
void LControl::InvalidateUnclippedDescendants() {
  if (mUnclippedDescendants <= 0) {
    if (!IsClipped()) Invalidate({0, 0, mRect.width, mRect.height}, false);
    return;
  }
  ControlArray list;
  CollectUnclippedDescendants(list, true, true);
  for (int32_t i = list.GetCount() - 1; i >= 0; --i) {
    const RCPtr<LControl> &control = *list.GetConstPtrAt(static_cast<uint32_t>(i));
    control->Invalidate({0, 0, control->mRect.width, control->mRect.height},
                        control->IsClipped());
  }
  list.RemoveAll();
}

// ==== Scrolling and clipping ====

void LControl::SetScrollOffset(const PointT<double> &offset) {
  mScrolling = true;
  const PointT<double> rounded{RoundHalfAway(offset.x), RoundHalfAway(offset.y)};
  // Offsets are compared after rounding, so a move from 10 to 10.3 changes nothing and sends no
  // notification. The scrolling flag must be cleared on this exit too.
  if (rounded.x == mScrollOffset.x && rounded.y == mScrollOffset.y) {
    mScrolling = false;
    return;
  }
  // Holds a reference to the control until the end, since the notification below runs handlers
  // that may release it.
  const RCPtr<LControl> self(this);
  // Has to run before the offset changes, while the unclipped descendants still report the places
  // they are about to leave.
  InvalidateUnclippedDescendants();
  const PointT<double> old = mScrollOffset;
  mScrollOffset = rounded;
  for (int32_t i = 0; i < mChildren.GetCount(); ++i) {
    mChildren.GetAt(static_cast<uint32_t>(i), kOrderInsertion)->OnParentScrolled(old, rounded);
  }
  InvalidateAll();
  UpdateLayerRegion(old, rounded);
  Distribute(LNotification::Create(kNidScrollOffsetChange));
  // The content has moved under a pointer that may be standing still, so the hit test is repeated
  // when the pointer is inside this control. A cursor at x 120 with an offset of -100 gives local
  // x 20.
  if (LRootWindow *rootWindow = FindRootWindow()) {
    const PointT<int32_t> cursor = rootWindow->GetCursorPos();
    const PointT<double> offsetToControl = GetRootToControlOffset();
    const PointT<int32_t> local{RoundToInt32(cursor.x + offsetToControl.x),
                                RoundToInt32(cursor.y + offsetToControl.y)};
    if (local.x >= 0 && local.x < mRect.width && local.y >= 0 && local.y < mRect.height) {
      PointT<int32_t> hitPoint;
      rootWindow->HitTest(cursor, hitPoint, true);
    }
  }
  mScrolling = false;
}

RectT<double> LControl::GetScrollLimits(const RCPtr<LControl> &) const {
  return {0, 0, 4503599627370496.0, 4503599627370496.0};
}

// Returns the flag now in force, which can differ from the request: without a layout there is
// nowhere to store it, and the control stays clipped.
bool LControl::SetClipToParent(bool clip) {
  if (mLayout.IsNull()) return true;
  // Leaving early on an unchanged flag keeps the ancestor counter from being moved twice for one
  // change.
  if (clip == mLayout->clip) return clip;
  const RCPtr<LControl> parent = mParent;
  if (clip) {
    // Invalidates without clipping in both directions, because the part beyond the parent is what
    // disappears or appears.
    Invalidate({0, 0, mRect.width, mRect.height}, false);
    mLayout->clip = true;
    if (!parent.IsNull()) {
      // The drawing order depends on the clip flag, so the collection is told of the change along
      // with the counter.
      parent->mChildren.IncrementChangeCount();
      parent->DecrementAncestorCounter();
    }
  } else {
    mLayout->clip = false;
    if (!parent.IsNull()) {
      parent->mChildren.IncrementChangeCount();
      parent->IncrementAncestorCounter();
    }
    Invalidate({0, 0, mRect.width, mRect.height}, false);
  }
  return clip;
}

// Fills the cache and marks it valid; RefreshClientRect only marks it stale and computes nothing.
void LControl::UpdateClientRect() {
  mCachedClientRect = GetClientInsets(-1);
  mClientRectValid = true;
}

void LControl::RefreshClientRect() { mClientRectValid = false; }

ZRRESULT LControl::UpdateFont() {
  // Rebuilds the font description from the current font, leaving out the parts that are inherited,
  // so that SetFontFromDescription can supply them anew.
  const bool inherits = mFamilyInherited || mSizeRelative || mStyleInherited;
  if (inherits && !mFont.IsNull()) {
    const String face = mFamilyInherited ? String() : mFont->GetFaceName();
    float size = mFont->GetSize();
    if (mSizeRelative) {
      size = mSizeIsRelative ? mRelativeSizeFactor : 0.0f;
    } else if (LRootWindow *rootWindow = FindRootWindow()) {
      // An absolute size carries the window's scale, which the description leaves out; a
      // relative factor does not.
      const float scale = IsDpiScaled(true) ? rootWindow->GetScaleFactor() : 1.0f;
      // Takes the scale back out so that it is not applied twice: a size of 18 at scale 1.5 is
      // described as 12. A scale of zero is skipped to avoid the division.
      if (scale != 0.0f) size /= scale;
    }
    const int32_t style = mStyleInherited ? -1 : mFont->GetStyle();
    // The children are visited below when this returns S_FALSE, when nothing is inherited or when
    // there is no font; any other result ends the update here.
    if (SetFontFromDescription(face, size, style, mSizeIsRelative) != S_FALSE) return S_OK;
  }
  for (int32_t i = 0; i < mChildren.GetCount(); ++i) {
    mChildren.GetAt(static_cast<uint32_t>(i), kOrderInsertion)->UpdateFont();
  }
  return S_OK;
}

uint32_t LControl::GetColorAtPoint(int32_t lookIndex, const PointT<int32_t> &point) const {
  const RCPtr<LLook> &look = GetLook(lookIndex);
  if (look.IsNull()) return 0x00FFFFFF;
  return look->GetColorAtPoint(point);
}

// Compares the width of the label's first line with the room the active look leaves for text: 120
// used against 100 available is truncated. Without an active look, or with one that has no text,
// the answer is false.
bool LControl::IsTextTruncated() const {
  const int32_t active = GetActiveLookIndex();
  if (active < 0) return false;
  const RCPtr<LLook> &look = GetLook(active);
  if (look.IsNull() || !look->HasText()) return false;
  const float width = static_cast<float>(std::clamp(mRect.width, -8388608.0, 8388608.0));
  const float height = static_cast<float>(std::clamp(mRect.height, -8388608.0, 8388608.0));
  const float available = look->GetTextRect(width, height).width;
  const RCPtr<LFontText> &label = look->GetLabel();
  float used = 0.0f;
  if (!label.IsNull()) {
    used = label->GetLineCount() > 0 ? label->GetLineRect(0).width : 0.0f;
  } else if (!mText.IsEmpty()) {
    // Text without a laid-out label cannot be measured, and it is reported as truncated.
    return true;
  }
  return used > available;
}

}  // namespace ZR
