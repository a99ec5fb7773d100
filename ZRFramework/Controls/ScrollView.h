#pragma once
// The scrolled container: it shows part of a larger area (its client extent) through the scroll
// offset of the control base. Two optional child scroll bars, "hBar" and "vBar", move the offset
// and follow it; the scroll view shows a bar only while the extent does not fit its client area,
// and an optional "corner" child fills the square where the bars meet (its width is the vertical
// bar's thickness, its height the horizontal bar's). The extent is set by derived classes or, in
// automatic mode, follows the children.
//
// The vertical offset can move in whole items (the list boxes): a derived class sets
// verticalItemScroll and verticalItemHeight, then calls UpdateScrollBarRanges.
//
// User-interface thread only. The bars' notifications arrive synchronously inside the calls that
// cause them; three guards keep that re-entry from looping.
#include <cstdint>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LScrollbar;

// Sent by a scroll view when its client extent changed; no parameter.
inline constexpr const wchar_t kNidClientExtentChange[] = L"NID_CLIENT_EXTENT_CHANGE";

class LScrollView : public LControl {
 public:
  LScrollView(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  ZRRESULT ReleaseInternalReferences() override;
  void UpdateClientRect() override;
  void RefreshClientRect() override;
  void UpdateLayerRegion(const PointT<double> &oldOffset, const PointT<double> &newOffset) override;
  void InvalidateChildArea(const RCPtr<LControl> &child) override;
  // The children's extent where the base takes the current size.
  double GetMaximumExtent(int32_t axis) override;
  void SetScrollOffset(const PointT<double> &offset) override;
  RectT<double> GetScrollLimits(const RCPtr<LControl> &forControl) const override;
  // The base client rectangle less the thickness of each shown bar.
  RectT<double> GetClientRect() const override;
  void OnChildRemoved(const RCPtr<LControl> &child, int32_t index) override;
  ZRRESULT ApplyDescriptor(const RCPtr<LControlDescriptor> &descriptor) override;
  // 0 when a bar scrolled, 1 (the parent's turn) when no bar is shown.
  ZRRESULT OnMouseWheel(const RCPtr<LMouseWheelParam> &param) override;
  ZRRESULT OnMouseHWheel(const RCPtr<LMouseWheelParam> &param) override;
  ZRRESULT Initialize() override;
  ZRRESULT ApplyCreateParams() override;
  RectT<double> GetViewRect() const override;

  // Lays the bars out again for the extent and size.
  virtual void UpdateScrollBars();
  // Showing or hiding a bar changed the client rectangle.
  virtual void OnClientRectChanged() {}
  // A bar went from shown to hidden or back: axis 1 the vertical bar, 0 the horizontal one.
  virtual void OnScrollBarVisibilityChanged(int32_t /*axis*/) {}

  // 1 when the extent is unchanged; else stores it, updates the bars, sends
  // "NID_CLIENT_EXTENT_CHANGE" and returns 0.
  int32_t SetClientExtent(double x, double y);
  const PointT<double> &GetClientExtent() const { return mClientExtent; }
  // Mode: 0 off, 1 x follows the children, 2 y, 3 both; the margins are added to the children's
  // extent. Returns 0.
  int32_t SetAutoClientExtent(int32_t mode, int32_t marginX, int32_t marginY);
  int32_t GetAutoClientExtentMode() const { return mAutoClientExtentMode; }
  // Applies the children's extent on the automatic axes; 1 in mode 0.
  int32_t UpdateAutoClientExtent();
  // The largest right and bottom edge of the children not docked on that axis, as integers.
  SizeT<int32_t> GetChildrenExtent() const;
  using LControl::GetChildrenExtent;
  // The corner's size, else the vertical bar's width and the horizontal bar's height.
  SizeT<double> GetScrollBarSizes() const;

  int32_t LayoutScrollBars();
  // Axis 0 the horizontal bar, 1 the vertical one.
  void ShowScrollBar(int32_t axis, bool show);
  void UpdateScrollBarRanges();
  ZRRESULT SetUpScrollBars();

  const RCPtr<LScrollbar> &GetHorizontalBar() const { return mHorizontalBar; }
  const RCPtr<LScrollbar> &GetVerticalBar() const { return mVerticalBar; }
  const RCPtr<LControl> &GetCorner() const { return mCorner; }
  // A bar exists, is visible by its layout and has an area.
  bool IsScrollBarShown(int32_t axis) const;

 protected:
  ~LScrollView() override;

  NHRESULT OnScrollBarValueChange(const NotificationDistributorRCPtr &sender,
                                  const ConstNotificationRCPtr &notification);

  // The vertical offset moves in whole items of verticalItemHeight pixels. Item mode runs only
  // while the height is above 0: a list that sets the flag before it knows its row height
  // scrolls in pixels until then.
  int32_t verticalItemScroll = 0;
  int32_t verticalItemHeight = 0;

 private:
  bool IsItemMode() const { return verticalItemScroll != 0 && verticalItemHeight > 0; }
  // The thicknesses of the bars in pixels: vertical, horizontal.
  double VerticalThickness() const;
  double HorizontalThickness() const;
  // A bar's range, steps and thumb for the client size and extent on its axis.
  void UpdatePixelRange(LScrollbar &bar, int32_t axis, double size, double extent);
  void UpdateItemRange(LScrollbar &bar, double size);
  // Moves a bar to the offset without its notification coming back here.
  void FollowOffset(const RCPtr<LScrollbar> &bar, double offset, double range);

  RCPtr<LNotificationHandler<LScrollView>> mHandlerTable;
  bool mUpdatingBars = false;
  bool mScrolling = false;
  bool mClientRectGuard = false;
  RCPtr<LScrollbar> mHorizontalBar;
  RCPtr<LScrollbar> mVerticalBar;
  RCPtr<LControl> mCorner;
  PointT<double> mClientExtent{0, 0};
  double mVerticalBarWidth = 0;     // descriptor units
  double mHorizontalBarHeight = 0;  // descriptor units
  int32_t mAutoClientExtentMode = 0;
  PointT<int32_t> mAutoClientExtentMargin{0, 0};
  bool mApplyingDescriptor = false;
};

}  // namespace ZR
