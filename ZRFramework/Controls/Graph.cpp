/*
 * Keeps the attached point controls in a list, in order of arrival, and draws one line between
 * each neighbouring pair. A point added without a descriptor is dressed from the template, which
 * comes from the template child at Initialize or from an AddChild call that passes only a
 * descriptor. The list shrinks through OnChildRemoved and is emptied in ReleaseInternalReferences.
 * Drawing reads positions straight from the points, so a moved point needs a redraw but no update
 * here.
 */
#include "ZRFramework/Controls/Graph.h"

#include <algorithm>
#include <optional>

#include "ZRFramework/ControlBase/LayoutDescriptor.h"

namespace ZR {

namespace {

const wchar_t kPointTemplateName[] = L"pointTemplate";

// Beyond this a float no longer holds every whole pixel.
constexpr double kCoordinateLimit = 8388608.0;

// Limits the value before narrowing it, so a position of 1e12 is drawn at 8388608.
float ToDrawingCoordinate(double value) {
  return static_cast<float>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

}  // namespace

LGraph::LGraph(const RCPtr<LControl> &parent, const String &name) : LControl(parent, name) {}

LGraph::~LGraph() { mHandlerTable = nullptr; }

void LGraph::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                 const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LControl::ReceiveNotification(sender, notification);
}

ZRRESULT LGraph::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                        NotificationID id) {
  // The table exists only once Initialize has run, so an earlier call goes straight to the base.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LControl::UnregisterNotification(distributor, id);
}

ZRRESULT LGraph::ReleaseInternalReferences() {
  mPoints.RemoveAll();
  mPointTemplate = nullptr;
  return LControl::ReleaseInternalReferences();
}

ZRRESULT LGraph::Initialize() {
  const ZRRESULT result = LControl::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LGraph>(this);
  const RCPtr<LControl> pointTemplate = GetChild(kPointTemplateName);
  if (!pointTemplate.IsNull()) {
    // The descriptor is taken before Close, because the graph keeps it after the child is gone.
    mPointTemplate = pointTemplate->GetDescriptor();
    pointTemplate->Close();
  }
  return result;
}

ZRRESULT LGraph::AddChild(const RCPtr<LControl> &child,
                          const RCPtr<LControlDescriptor> &descriptor) {
  if (child.IsNull()) {
    if (descriptor.IsNull() || !(descriptor->GetControlName() == String(kPointTemplateName))) {
      return E_FAIL;
    }
    mPointTemplate = descriptor;
    return S_OK;
  }
  RCPtr<LControlDescriptor> applied = descriptor;
  if (applied.IsNull()) {
    // Nothing to give the point its looks.
    if (mPointTemplate.IsNull()) return E_FAIL;
    applied = mPointTemplate->CreateSubControlDescriptor(String());
    // The point keeps where it is: its own layout wins over the template's.
    const RCPtr<LLayoutDescriptor> &own = child->GetLayout();
    const RCPtr<LLayoutDescriptor> &shared = applied->GetLayout();
    // The layout is copied, so that the new descriptor does not share the layout object of the
    // point.
    if (!own.IsNull() && (shared.IsNull() || !own->IsEqual(*shared))) {
      RCPtr<LLayoutDescriptor> layout;
      own->CopyToNew(layout);
      applied->SetLayout(layout);
    }
  }
  const ZRRESULT result = LControl::AddChild(child, applied);
  // A child that the base accepted but did not place under this graph is not joined.
  if (result < 0 || child->GetParent().Get() != this) return result;
  // A control added again keeps its first place in the line and is not listed twice.
  for (int32_t i = 0; i < mPoints.GetCount(); ++i) {
    if (mPoints.GetConstPtrAt(static_cast<uint32_t>(i))->Get() == child.Get()) return result;
  }
  mPoints.AddItem(child);
  return result;
}

void LGraph::OnChildRemoved(const RCPtr<LControl> &child, int32_t index) {
  // Runs backwards so that a removal does not shift entries still to be checked.
  for (int32_t i = mPoints.GetCount() - 1; i >= 0; --i) {
    if (mPoints.GetConstPtrAt(static_cast<uint32_t>(i))->Get() != child.Get()) continue;
    mPoints.RemoveItems(static_cast<uint32_t>(i), 1);
    InvalidateAll();
  }
  LControl::OnChildRemoved(child, index);
}

void LGraph::InvalidateChildArea(const RCPtr<LControl> &child) {
  Distribute(LNotification::Create(kNidGraphPointMoved, ConstRCPtr<LRefCountedObject>(child.Get())));
  // The lines of a point reach its neighbours, outside the area of the child, so redrawing that
  // area alone would leave old lines behind.
  Invalidate({0, 0, GetRect().width, GetRect().height}, IsClipped());
}

void LGraph::DrawCustom(const RCPtr<LRenderer> &renderer) {
  if (mPoints.GetCount() < 2) return;
  const RectT<double> client = GetClientInsets(-1);
  double anchorX = 0.0;
  double anchorY = 0.0;
  // Without a template layout the lines meet the top left corners. With anchorX 0.5 and an
  // absolute width of 10 the offset is 5, so a point at x 20 with client.x 2 is met at 27.
  if (!mPointTemplate.IsNull() && !mPointTemplate->GetLayout().IsNull()) {
    const LLayoutDescriptor &layout = *mPointTemplate->GetLayout();
    anchorX = layout.anchorX * layout.sizeX.absoluteOffset;
    anchorY = layout.anchorY * layout.sizeY.absoluteOffset;
  }
  const auto positionOf = [&](const LControl &point) {
    return PointT<float>{ToDrawingCoordinate(point.GetRect().x + client.x + anchorX),
                         ToDrawingCoordinate(point.GetRect().y + client.y + anchorY)};
  };
  PointT<float> previous = positionOf(**mPoints.GetConstPtrAt(0));
  for (int32_t i = 1; i < mPoints.GetCount(); ++i) {
    const PointT<float> next = positionOf(**mPoints.GetConstPtrAt(static_cast<uint32_t>(i)));
    renderer->DrawLine(previous, next, mLineColor, mLineWidth);
    previous = next;
  }
}

}  // namespace ZR
