#pragma once
// A polyline through point controls: the graph joins its points, in the order they were
// attached, with straight lines drawn over its looks and children. The points are the controls
// the owner attaches with AddChild (control, descriptor or none); attached without a
// descriptor, a point takes the graph's point template (the descriptor's "pointTemplate"
// child, which never stays a child) with the point's own layout. A line meets each point at the
// template's anchor (anchor times size on each axis).
//
// Whenever a child asks for a redraw of its area (it moved or changed), the graph sends
// "NID_GRAPH_POINT_MOVED" with that child and redraws itself whole, lines included.
//
// User-interface thread only.
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"

namespace ZR {

// Sent by a graph when a child asked for its area to be redrawn; the parameter is the child.
inline constexpr const wchar_t kNidGraphPointMoved[] = L"NID_GRAPH_POINT_MOVED";

class LGraph : public LControl {
 public:
  using PointArray = RCPtrArray<LControl, 1, 0>;

  LGraph(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  ZRRESULT ReleaseInternalReferences() override;
  // Tells the clients which child it was, then redraws the whole graph.
  void InvalidateChildArea(const RCPtr<LControl> &child) override;
  // The lines between consecutive points; nothing with fewer than two.
  void DrawCustom(const RCPtr<LRenderer> &renderer) override;
  // Takes the "pointTemplate" child's descriptor as the point template and closes the child.
  ZRRESULT Initialize() override;
  // With a control: attaches it as the next point (with the descriptor, or with one made from
  // the point template; E_FAIL when there is neither). Without a control: a descriptor named
  // "pointTemplate" becomes the template (0); any other name E_FAIL.
  ZRRESULT AddChild(const RCPtr<LControl> &child,
                    const RCPtr<LControlDescriptor> &descriptor) override;
  // A point that leaves the graph is no longer joined.
  void OnChildRemoved(const RCPtr<LControl> &child, int32_t index) override;

  const PointArray &GetPoints() const { return mPoints; }
  const RCPtr<LControlDescriptor> &GetPointTemplate() const { return mPointTemplate; }
  const ColorRGBA &GetLineColor() const { return mLineColor; }
  float GetLineWidth() const { return mLineWidth; }

 protected:
  ~LGraph() override;

 private:
  RCPtr<LNotificationHandler<LGraph>> mHandlerTable;
  RCPtr<LControlDescriptor> mPointTemplate;
  PointArray mPoints;
  ColorRGBA mLineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float mLineWidth = 1.0f;
};

}  // namespace ZR
