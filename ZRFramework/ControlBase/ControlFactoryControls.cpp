// The control factory's side of the control base: creating children and root controls from
// descriptors, re-applying a skin's descriptor to a live root control, and the first rectangle
// of a root window.
#include <algorithm>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlBaseInternals.h"
#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/RootWindow.h"

namespace ZR {

namespace {

using detail::AsRootWindow;
using detail::Clamp52;

}  // namespace

// Hands the work to the create function resolved from the descriptor and returns the caller's own
// out reference. Clearing out first means that a null descriptor or an unresolved create function
// leaves a null control, not a stale one. This variant passes the parent and no root window; the
// two root variants below do the opposite.
RCPtr<LControl> &LControlFactory::CreateControl(RCPtr<LControl> &out,
                                                const RCPtr<LControlDescriptor> &descriptor,
                                                const RCPtr<LControl> &parent) const {
  out = nullptr;
  if (descriptor.IsNull()) return out;
  const ControlCreateFunction create = ResolveCreateFunction(descriptor);
  if (create != nullptr) create(out, parent, descriptor, nullptr);
  return out;
}

RCPtr<LControl> &LControlFactory::CreateControlWithRootWindow(
    RCPtr<LControl> &out, const RCPtr<LControlDescriptor> &descriptor,
    const RCPtr<LRootWindow> &rootWindow) const {
  out = nullptr;
  if (descriptor.IsNull()) return out;
  const ControlCreateFunction create = ResolveCreateFunction(descriptor);
  if (create == nullptr) return out;
  create(out, nullptr, descriptor, rootWindow);
  // Sets the window on the finished control, so the link does not depend on what the create
  // function did with its rootWindow argument. The create function may also leave out null, hence
  // the check.
  if (!out.IsNull()) out->SetRootWindow(rootWindow);
  return out;
}

// Finds the descriptor by name in the given skin, then creates a control without a parent. The
// visible flag is written into the descriptor's layout before create runs, so the create function
// receives the descriptor with the flag already set.
RCPtr<LControl> &LControlFactory::CreateRootControl(RCPtr<LControl> &out, const String &name,
                                                    const RCPtr<LRootWindow> &rootWindow,
                                                    const RCPtr<LAppSkin> &appSkin) const {
  out = nullptr;
  const RCPtr<LControlDescriptor> descriptor = FindDescriptor(name, appSkin);
  if (descriptor.IsNull()) return out;
  // A window shows its root control, whatever the descriptor says.
  if (!descriptor->GetLayout().IsNull()) descriptor->GetLayout()->visible = true;
  const ControlCreateFunction create = ResolveCreateFunction(descriptor);
  if (create == nullptr) return out;
  create(out, nullptr, descriptor, rootWindow);
  if (!out.IsNull()) out->SetRootWindow(rootWindow);
  return out;
}

ZRRESULT LControlFactory::ReapplyDescriptor(const RCPtr<LControl> &control) const {
  if (control.IsNull()) return E_FAIL;
  const RCPtr<LControlDescriptor> descriptor = FindDescriptor(control->GetName(), nullptr);
  if (descriptor.IsNull()) return E_FAIL;
  return control->ApplyDescriptor(descriptor);
}

// A null result has three possible causes that the caller cannot tell apart: no control, no child
// of that name, or a child without a string table.
RCPtr<LStringTable> &LControlFactory::GetChildStringTable(RCPtr<LStringTable> &out,
                                                          const RCPtr<LControl> &control,
                                                          const String &childName) const {
  out = nullptr;
  if (control.IsNull()) return out;
  const RCPtr<LControl> &child = control->GetChild(childName);
  if (!child.IsNull()) out = child->GetStringTable();
  return out;
}

// Places a new window relative to the active root window, or to the main one when no active one is
// found. With neither, it returns E_FAIL and leaves out untouched.
ZRRESULT ComputeRootWindowRect(const LLayoutDescriptor &layout, RectT<int32_t> &out) {
  IControlBaseServices *services = GetControlBaseServices();
  if (services == nullptr) return E_FAIL;
  LRootWindow *reference = AsRootWindow(services->GetActiveRootWindow());
  if (reference == nullptr) reference = AsRootWindow(services->GetMainRootWindow());
  if (reference == nullptr) return E_FAIL;
  const RectT<int32_t> client = reference->GetClientScreenRect();
  PointT<int32_t> origin{client.x, client.y};
  IWindowOSServices *native = reference->GetWindowServices();
  if (native != nullptr) native->ClientToScreenPoint(origin, {0, 0});
  const RectT<int32_t> screen = services->GetVirtualScreenRect();
  const PointT<int32_t> pointer = services->GetCursorPos();
  RectT<double> placed;
  // The placement is computed in the reference window's client coordinates, so screen values are
  // shifted by the client origin. With the origin at (100, 50), a pointer at (400, 300) is passed
  // as (300, 250).
  ComputeControlPlacement(&layout, nullptr,
                          {Clamp52(-origin.x), Clamp52(-origin.y), Clamp52(screen.width),
                           Clamp52(screen.height)},
                          {Clamp52(client.width), Clamp52(client.height)},
                          {Clamp52(pointer.x - origin.x), Clamp52(pointer.y - origin.y)},
                          reference->GetScaleFactor(), placed);
  out = placed.ToLongRect();
  // Converts the corner from client back to screen coordinates; width and height stay as placed.
  PointT<int32_t> topLeft{out.x, out.y};
  if (native != nullptr) native->ClientToScreenPoint(topLeft, {out.x, out.y});
  out.x = topLeft.x;
  out.y = topLeft.y;
  return S_OK;
}

}  // namespace ZR
