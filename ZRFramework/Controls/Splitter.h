#pragma once
// Splitters: thin bars between siblings that the user drags to give one neighbour more room and
// another less. A splitter resizes nothing by itself: it is placed right after one sibling (its
// position on the drag axis refers to that sibling by name), and dragging it changes that
// sibling's size; the siblings laid out after it follow through their own placements. While it
// is dragged it keeps the resized sibling and every sibling placed against it between their
// smallest and largest extents, and after every re-layout it pulls itself back into that range.
//
// LSplitterV is a vertical bar dragged left and right, LSplitterH a horizontal bar dragged up
// and down. Looks by index: 0 normal, 1 hover (or dragged with the pointer outside), 2 dragged
// with the pointer over it, 3 to 5 the same with the focus, 6 disabled.
//
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/Control.h"

namespace ZR {

class LSplitterBase : public LControl {
 public:
  // vertical: the bar stands upright and moves along x.
  LSplitterBase(const RCPtr<LControl> &parent, const String &name, bool vertical);

  // Limits from the neighbours, the splitter placed absolutely where it stands.
  void BeginDrag() override;
  // The resized sibling follows the splitter.
  void OnDragMoved(const RCPtr<LPointWithModifiersParam> &param) override;
  // The splitter refers to its sibling again, right after it.
  void EndDrag() override;
  // The splitter's own position stays between the limits.
  void GetDragLimits(RectT<double> &limits) override;
  // Starts the drag along the axis, ends the hold on the resized sibling, picks the look.
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  // Takes the resize cursor of the axis.
  ZRRESULT Initialize() override;
  // After the base's re-layout, moves the splitter back into its limits by resizing the sibling
  // it is placed after.
  ZRRESULT Relayout(int32_t width, int32_t height) override;
  ZRRESULT ReleaseInternalReferences() override;

  bool IsVertical() const { return mVertical; }
  // The least and greatest position of the splitter on its axis, computed when a drag begins.
  double GetLowerLimit() const { return mLowerLimit; }
  double GetUpperLimit() const { return mUpperLimit; }
  // The sibling resized by the drag under way; null otherwise.
  const RCPtr<LControl> &GetAttachedControl() const { return mAttached; }

 protected:
  ~LSplitterBase() override;

 private:
  // 0 (x) for a vertical splitter, 1 (y) for a horizontal one.
  int32_t Axis() const { return mVertical ? 0 : 1; }
  // The sibling the splitter's position refers to; null when it refers to none.
  RCPtr<LControl> FindAttachedSibling() const;
  // Limits of the attached sibling (at position p, with its size offset) and of the siblings laid
  // out after the splitter that depend on it. fresh: a dependent sibling counts only while its
  // limits hold it, with the extent its placements give now.
  void ComputeLimits(const RCPtr<LControl> &attached, double attachedSize, double p, bool fresh,
                     double &lower, double &upper) const;

  bool mVertical;
  double mLowerLimit = 0.0;
  double mUpperLimit = 4503599627370496.0;
  double mSavedPositionOffset = 0.0;
  float mSavedPositionRelativeOffset = 0.0f;
  RCPtr<LControl> mAttached;
  double mAttachedSize = 0.0;
};

class LSplitterH : public LSplitterBase {
 public:
  LSplitterH(const RCPtr<LControl> &parent, const String &name)
      : LSplitterBase(parent, name, false) {}

 protected:
  ~LSplitterH() override = default;
};

class LSplitterV : public LSplitterBase {
 public:
  LSplitterV(const RCPtr<LControl> &parent, const String &name)
      : LSplitterBase(parent, name, true) {}

 protected:
  ~LSplitterV() override = default;
};

}  // namespace ZR
