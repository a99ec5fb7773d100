// The root window's structure: installing the root control, the dirty region and the paint pass
// with its layered controls, the window geometry (sizing, moving, DPI), the layout queue and the
// idle step with the timed work that keeps the window's timer running, closing and modal loops.
#include "ZRFramework/ControlBase/RootWindow.h"

#include <algorithm>
#include <vector>

#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/DialogInterface.h"
#include "ZRFramework/Notification/NotificationNames.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// The control of the tree that holds the focus, found down the branch that contains it; null
// when none does.
RCPtr<LControl> FindFocusHolder(const RCPtr<LControl> &root) {
  // The counted pointer keeps the current control alive during the walk, which ends at the holder
  // or at the null that a branch without a focused child gives.
  RCPtr<LControl> control = root;
  while (!control.IsNull() && !control->HasFocus()) control = control->GetFocusedChild();
  return control;
}

}  // namespace

RCPtr<LRootWindow> LRootWindow::Create(const RCPtr<LRenderer> &renderer,
                                       IWindowOSServices *services) {
  RCPtr<LRootWindow> window(new LRootWindow(renderer, services));
  // The queue delivers through the window itself; that binding is one of the window's own
  // references.
  if (window->SetDistributor(NotificationDistributorRCPtr(window.Get())) == S_OK) {
    // Counted only when the binding succeeded; otherwise the internal count would include a
    // reference that nothing holds.
    window->AdjustInternalRefCount(+1);
  }
  return window;
}

RCPtr<IRootWindow> CreateControlBaseRootWindow(const RCPtr<LRenderer> &renderer,
                                               IWindowOSServices *services) {
  // The temporary from Create lives until the end of this full expression, so the window stays
  // referenced until the interface pointer has taken its own reference.
  return RCPtr<IRootWindow>(LRootWindow::Create(renderer, services).Get());
}

LRootWindow::LRootWindow(const RCPtr<LRenderer> &renderer, IWindowOSServices *services)
    : mRenderer(renderer), mServices(services), mKeyQueue(&mKeyQueueLock) {
  mHotKeys = new LGlobalHotKeyManager(RCPtr<LNotificationReceiver>(GetPostingReceiver().Get()),
                                      &MakeKeyParam);
}

LRootWindow::~LRootWindow() = default;

ZRRESULT LRootWindow::ReleaseInternalReferences() {
  // The services pointer is cleared before the root control is removed, so whatever the closing
  // controls ask of this window finds no native window and does nothing there. The queue is
  // detached only after the tree is gone, and the base class judges the remaining count last.
  UnregisterAllClients();
  mServices = nullptr;
  CreateRootControl(String());
  DetachFromOwner();
  return LRefCountedObject::ReleaseInternalReferences();
}

void LRootWindow::TakeInternalSelfReference() {
  // The flag makes the pair idempotent: two calls in a row still take one reference, and giving
  // back without having taken one changes nothing.
  if (mHoldsSelfReference) return;
  mHoldsSelfReference = true;
  AdjustInternalRefCount(+1);
}

void LRootWindow::GiveBackInternalSelfReference() {
  if (!mHoldsSelfReference) return;
  mHoldsSelfReference = false;
  AdjustInternalRefCount(-1);
}

// ==== The root control ====

ZRRESULT LRootWindow::SetRootControl(const RCPtr<LControl> &control) {
  // Closing the old tree and giving back the internal reference may drop the last other reference
  // to this window; this one keeps it alive until the method returns.
  const RCPtr<LRootWindow> self(this);
  // The input pointers are forgotten before the old tree closes, so that no event raised while
  // closing is sent to one of its controls. The old hover control gets no OnMouseLeave here.
  mFocusControl = nullptr;
  mLastFocusControl = nullptr;
  mHoverControl = nullptr;
  mCaptureControl = nullptr;
  mFileDropTarget = nullptr;
  mToolTipControl = nullptr;
  if (!mRootControl.IsNull()) {
    const RCPtr<LControl> old = mRootControl;
    // Emptied before the close, because an entry left here would be laid out by a later
    // ProcessLayoutQueue although its tree is gone.
    mLayoutQueue.RemoveAll();
    GiveBackInternalSelfReference();
    old->Close();
    mHotKeys->GetHotKeyMap().RemoveAll();
  }
  if (control.IsNull()) {
    mRootControl = nullptr;
    return S_OK;
  }
  mRootControl = control;
  if (!control->GetStringTable().IsNull()) {
    mHotKeys->GetHotKeyMap().LoadFromStringTable(control->GetStringTable().Get(), L"GHK");
  }
  if (control->GetRootWindowSlot().IsNull()) control->SetRootWindow(self);
  // The root control fills the window's client area. Both axes are set before it is laid out
  // again: a layout between them would size the window to the half-changed control.
  AnchoredPosition positions[2];
  SizePlacement sizes[2];
  bool placed = true;
  // If reading the placement of either axis fails, placed stays false for the rest of the loop and
  // the control keeps its own placements on both axes.
  for (int32_t axis = 0; axis < 2; ++axis) {
    placed = placed && Succeeded(control->GetPositionPlacement(axis, positions[axis], sizes[axis]));
    positions[axis].anchor = 0.0f;
    positions[axis].placement = {kPositionClient, String(), 0.0f, 0.0};
    sizes[axis] = {kSizeClient, String(), 1.0f, 0.0};
  }
  if (placed) control->SetPlacements(positions[0], sizes[0], positions[1], sizes[1]);
  // A control of the tree may have taken the focus while the tree was built (the pad editor does
  // at the start). The window takes it as its focus control: otherwise the control would show
  // the focus while the window, without a focus control, dropped every key, and asking the root
  // for the focus again would change nothing, since the holder answers that it has it.
  mFocusControl = FindFocusHolder(control);
  // A window without the native focus only asks for it here. One that already has it hands the
  // focus to the root, but only when no control of the tree holds it yet.
  if (mServices != nullptr) {
    if (!mServices->HasFocus()) {
      mServices->SetFocus();
    } else if (mFocusControl.IsNull()) {
      control->SetFocus(true);
    }
  }
  // The window holds one reference to itself while a root control is installed; the next
  // SetRootControl gives it back before it closes that control.
  TakeInternalSelfReference();
  // The size is refreshed first because the arguments of the next call are read before
  // InvalidateRect does its own refresh.
  GetClientScreenRect();
  InvalidateRect(0, 0, mClientSize.width, mClientSize.height);
  return S_OK;
}

ZRRESULT LRootWindow::CreateRootControl(const String &name) {
  if (name.IsEmpty()) return SetRootControl(nullptr);
  return SetRootControl(LControl::CreateRootFromFactory(name, RCPtr<LRootWindow>(this)));
}

RCPtr<LRootWindow> LRootWindow::GetOwnerRootWindow() const {
  // Compares the native parent's handle with that of each known root window, starting from the end
  // of the list. The result is null without a parent, without a match, or when the matching window
  // is another implementation of IRootWindow.
  if (mServices == nullptr) return nullptr;
  const NativeWindowHandle parent = mServices->GetNativeParent();
  IControlBaseServices *services = GetControlBaseServices();
  if (services == nullptr || parent == nullptr) return nullptr;
  const std::vector<RCPtr<IRootWindow>> windows = services->GetRootWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    IWindowOSServices *native = it->IsNull() ? nullptr : (*it)->GetWindowServices();
    if (native != nullptr && native->GetNativeHandle() == parent) {
      return RCPtr<LRootWindow>(dynamic_cast<LRootWindow *>(it->Get()));
    }
  }
  return nullptr;
}

// ==== Painting ====

void LRootWindow::InvalidateRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  GetClientScreenRect();
  // The edges are computed in 64 bits, since x + width may exceed the 32-bit range. The rectangle
  // is then cut to the client area: x = -10 with width 50 gives left 0 and right 40, so 40 columns
  // are invalidated. A rectangle that ends up empty adds nothing and causes no repaint.
  const int64_t right = std::min<int64_t>(int64_t{x} + width, mClientSize.width);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + height, mClientSize.height);
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t top = std::max<int64_t>(y, 0);
  if (right <= left || bottom <= top) return;
  {
    // The lock covers only the region itself and is released before the native window is called.
    MutexLock lock(mDirtyLock);
    mDirtyRegion.AddRect(static_cast<int32_t>(left), static_cast<int32_t>(top),
                         static_cast<int32_t>(right), static_cast<int32_t>(bottom));
  }
  if (mServices != nullptr) {
    mServices->InvalidateArea({static_cast<int32_t>(left), static_cast<int32_t>(top),
                               static_cast<int32_t>(right - left),
                               static_cast<int32_t>(bottom - top)});
  }
}

void LRootWindow::TakeDirtyRegion(RectRegion &out) {
  // A pending repaint-all is turned into an ordinary rectangle over the whole client area. This
  // comes before the lock below, because InvalidateRect takes mDirtyLock itself.
  if (mRepaintAll) {
    GetClientScreenRect();
    InvalidateRect(0, 0, mClientSize.width, mClientSize.height);
    mRepaintAll = false;
  }
  MutexLock lock(mDirtyLock);
  // Copying and clearing happen under one lock, so a rectangle added from another thread lands
  // either in this result or in the next one and is not lost between the two.
  out.Clear();
  out.AddRegion(mDirtyRegion);
  mDirtyRegion.Clear();
}

void LRootWindow::GetDirtyRegion(RectRegion &out) {
  MutexLock lock(mDirtyLock);
  out.Clear();
  out.AddRegion(mDirtyRegion);
}

void LRootWindow::Paint(const RectRegion &region) {
  if (mRootControl.IsNull() || region.IsEmpty() || mRenderer.IsNull() ||
      !mRenderer->HasCurrentContext()) {
    return;
  }
  if (!mRenderer->GetCurrentContext().GetSavedStates().empty()) {
    // A paint is under way on this context: paint again later instead of drawing nested.
    if (mServices != nullptr) mServices->InvalidateAll();
    return;
  }
  const RCPtr<LRootWindow> self(this);
  // The clip is the part of the root control's rectangle inside the region's bounds: a root of 800
  // by 600 at 0, 0 and bounds from 100, 50 to 300, 900 give 100, 50 with size 200 by 550. Without
  // bounds the whole root rectangle is used.
  RectT<double> rect = mRootControl->GetRect();
  EdgeRect bounds;
  if (region.GetBounds(bounds)) {
    const double left = std::max(rect.x, static_cast<double>(bounds.left));
    const double top = std::max(rect.y, static_cast<double>(bounds.top));
    const double right = std::min(rect.x + rect.width, static_cast<double>(bounds.right));
    const double bottom = std::min(rect.y + rect.height, static_cast<double>(bounds.bottom));
    rect = {left, top, right - left, bottom - top};
  }
  GetClientScreenRect();
  mRenderer->PushClip({0, 0, static_cast<double>(mClientSize.width),
                       static_cast<double>(mClientSize.height)},
                      rect, nullptr, false);
  DrawControls(mRootControl, region, false);
  mRenderer->PopState();
}

void LRootWindow::DrawControls(const RCPtr<LControl> &control, const RectRegion &region,
                               bool layerPass) {
  // Draw paints the clipped subtree and puts the unclipped controls it meets into collected. Each
  // of those is drawn below by the same method with layerPass set, so an unclipped control nested
  // in another one is painted after its own host's content.
  LControl::ControlArray collected;
  control->Draw(mRenderer, region, collected, layerPass);
  const int32_t count = collected.GetCount();
  if (count == 0) return;
  // Unclipped controls are painted above the clipped content, lower z orders first; equal z
  // orders keep the order of collection.
  std::vector<std::pair<int32_t, int32_t>> order;
  for (int32_t i = 0; i < count; ++i) {
    const RCPtr<LControl> &item = *collected.GetConstPtrAt(static_cast<uint32_t>(i));
    // A control without a layout counts as z order 0. Collected z orders 2, 0, 2, -1 are painted
    // as indices 3, 1, 0, 2.
    order.emplace_back(i, item->GetLayout().IsNull() ? 0 : item->GetLayout()->zOrder);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto &a, const auto &b) { return a.second < b.second; });
  for (const auto &[index, zOrder] : order) {
    const RCPtr<LControl> &item = *collected.GetConstPtrAt(static_cast<uint32_t>(index));
    const RCPtr<LControl> &parent = item->GetParent();
    // The origin below comes from the parent, so a control that has none cannot be placed and is
    // skipped.
    if (parent.IsNull()) continue;
    const PointT<double> parentPosition = parent->GetRootPosition();
    const RectT<double> inset = parent->GetClientInsets(-1);
    // Position and inset are rounded separately and the scroll offset is subtracted as it is: 10.4
    // and 2.4 with a scroll of 5 give 10 + 2 - 5 = 7, while rounding the sum would give 8.
    const PointT<double> origin{
        RoundHalfAway(parentPosition.x) + RoundHalfAway(inset.x) - parent->GetScrollOffset().x,
        RoundHalfAway(parentPosition.y) + RoundHalfAway(inset.y) - parent->GetScrollOffset().y};
    mRenderer->GetCurrentContext().GetState().alpha = item->GetOpacity();
    mRenderer->PushClip({origin.x, origin.y, 0, 0}, item->GetRect(), nullptr, false);
    DrawControls(item, region, true);
    mRenderer->PopState();
  }
}

// ==== Geometry ====

RectT<int32_t> LRootWindow::GetClientScreenRect() {
  // Also updates the cached origin and size that the other methods read. Without a native window
  // the last known values are returned, at first 0, 0 with 1024 by 768.
  if (mServices != nullptr) {
    RectT<int32_t> area;
    mServices->GetClientArea(area);
    PointT<int32_t> origin;
    mServices->ClientToScreenPoint(origin, {0, 0});
    mClientOrigin = origin;
    mClientSize = {area.width, area.height};
  }
  return {mClientOrigin.x, mClientOrigin.y, mClientSize.width, mClientSize.height};
}

void LRootWindow::RefreshFromWindow() {
  GetClientScreenRect();
  InvalidateRect(0, 0, mClientSize.width, mClientSize.height);
}

void LRootWindow::SetWindowRect(const RectT<int32_t> &rect) {
  if (mServices == nullptr) return;
  // Stops a request for the rectangle the window already has, so that it causes neither a native
  // move nor a repaint.
  if (GetClientScreenRect() == rect) return;
  mServices->SetClientArea(rect);
  if (!mRootControl.IsNull()) {
    mRootControl->Invalidate({0, 0, mRootControl->GetRect().width, mRootControl->GetRect().height},
                             mRootControl->IsClipped());
  }
}

void LRootWindow::OnWindowRectChanged(const RectT<int32_t> &windowRect) {
  // The old rectangle is copied before the field changes, and the field changes before the
  // services are told, so a listener that calls GetWindowRect already sees the new one.
  const RectT<int32_t> old = mWindowRect;
  mWindowRect = windowRect;
  if (IControlBaseServices *services = GetControlBaseServices()) {
    services->OnRootWindowMoved(this, old, windowRect);
  }
}

bool LRootWindow::OnSizing(SizeT<int32_t> &clientSize) {
  // Runs the proposed client size through the root control's layout and its size limits, and
  // writes back the size the window should take. The result is true when that differs from the
  // proposal. Without a root control or layout only the minimum of 1 by 1 applies.
  int32_t width = clientSize.width;
  int32_t height = clientSize.height;
  if (!mRootControl.IsNull() && !mRootControl->GetLayout().IsNull()) {
    PointT<int32_t> origin{0, 0};
    if (mServices != nullptr) mServices->ClientToScreenPoint(origin, {0, 0});
    IControlBaseServices *services = GetControlBaseServices();
    const RectT<int32_t> screen =
        services != nullptr ? services->GetVirtualScreenRect() : RectT<int32_t>{0, 0, width, height};
    const PointT<int32_t> pointer = services != nullptr ? services->GetCursorPos() : PointT<int32_t>{};
    RectT<double> placed;
    // The layout works in client coordinates, so the screen's corner is given relative to the
    // client origin: a client area at 300, 200 puts it at -300, -200.
    ComputeControlPlacement(mRootControl->GetLayout().Get(), nullptr,
                            {static_cast<double>(-origin.x), static_cast<double>(-origin.y),
                             static_cast<double>(screen.width), static_cast<double>(screen.height)},
                            {static_cast<double>(width), static_cast<double>(height)},
                            {static_cast<double>(pointer.x), static_cast<double>(pointer.y)},
                            GetScaleFactor(), placed);
    placed.ToIntRect();
    PointT<double> position{placed.x, placed.y};
    SizeT<double> size{placed.width, placed.height};
    // Both limits adjust position and size in place; the maximum therefore works on a size that
    // has already been through the minimum.
    mRootControl->ComputeMinimumSize(position, size);
    mRootControl->ComputeMaximumSize(position, size);
    RectT<double> limited{position.x, position.y, size.width, size.height};
    limited.ToIntRect();
    width = RoundToInt32(limited.width);
    height = RoundToInt32(limited.height);
  }
  // A proposed 500 by 0 without a root control becomes 500 by 1, and the method returns true.
  width = std::max(width, 1);
  height = std::max(height, 1);
  const bool changed = width != clientSize.width || height != clientSize.height;
  clientSize = {width, height};
  return changed;
}

void LRootWindow::RelayoutRootControl(const SizeT<int32_t> &clientSize) {
  if (mRootControl.IsNull()) return;
  // The local reference keeps the control alive if its layout replaces the window's root control.
  const RCPtr<LControl> root = mRootControl;
  root->Relayout(clientSize.width, clientSize.height);
}

void LRootWindow::OnDpiChanged(uint32_t dpiX, uint32_t dpiY) {
  if (dpiX == mDpiX && dpiY == mDpiY) return;
  // Read before the new DPI is stored, because GetScaleFactor computes from those fields. Going
  // from 96 to 144 on both axes tells the root control 1.0 and 1.5.
  const float oldScale = GetScaleFactor();
  mDpiX = dpiX;
  mDpiY = dpiY;
  const float newScale = GetScaleFactor();
  if (!mRootControl.IsNull()) {
    const RCPtr<LControl> root = mRootControl;
    root->OnScaleChanged(oldScale, newScale);
  }
}

float LRootWindow::GetScaleFactor() {
  uint32_t dpiX = mDpiX;
  uint32_t dpiY = mDpiY;
  // A DPI of 0 means not known yet: the native window is asked and a good answer is cached. The
  // fallback of 96 is not cached, so the next call asks again. 120 on both axes gives 240 / 192 =
  // 1.25.
  if (dpiX == 0 || dpiY == 0) {
    if (mServices == nullptr) return 1.0f;
    if (mServices->GetDpi(dpiX, dpiY) == S_OK && dpiX != 0 && dpiY != 0) {
      mDpiX = dpiX;
      mDpiY = dpiY;
    } else {
      dpiX = 96;
      dpiY = 96;
    }
  }
  return (static_cast<float>(dpiX) + static_cast<float>(dpiY)) / 192.0f;
}

// ==== Deferred layout and the idle step ====

int32_t LRootWindow::QueueLayout(const RCPtr<LControl> &control) {
  if (control.IsNull()) return E_INVALIDARG;
  // Only the last entry is compared: requests A, A leave one entry, while A, B, A leave three. The
  // null error above is a negative value and cannot be mistaken for a count.
  const int32_t count = mLayoutQueue.GetCount();
  if (count > 0 && mLayoutQueue.GetConstPtrAt(static_cast<uint32_t>(count - 1))->Get() ==
                       control.Get()) {
    ++mDroppedLayoutRequests;
    return count;
  }
  mLayoutQueue.AddItem(control);
  return mLayoutQueue.GetCount();
}

int32_t LRootWindow::ProcessLayoutQueue(int32_t limit) {
  const RCPtr<LRootWindow> self(this);
  int32_t done = 0;
  while (done < limit && mLayoutQueue.GetCount() > 0) {
    RCPtr<LControl> control;
    // The entry is removed before the control is laid out, so the control may queue itself or
    // others again meanwhile. Such entries are handled in this same call as long as the limit
    // allows.
    mLayoutQueue.RemoveItem(0, control);
    control->UpdateLayout();
    ++done;
  }
  return done;
}

void LRootWindow::QueueKey(const RCPtr<LKeyParam> &key) {
  if (!key.IsNull()) mKeyQueue.Enqueue(ConstRCPtr<LKeyParam>(key.Get()));
}

bool LRootWindow::ProcessKeyQueue(bool sendIdle) {
  const RCPtr<LRootWindow> self(this);
  RCPtr<LKeyParam> key;
  while (mKeyQueue.TryDequeue(key)) {
    HideToolTip();
    // The focus control is read again for each key, since handling one key may move the focus for
    // the next. Keys that find no focus control are dropped.
    if (!mFocusControl.IsNull()) {
      const RCPtr<LControl> focus = mFocusControl;
      focus->OnKeyEvent(key);
    }
  }
  // Notifications come after the keys and layouts after both, so layouts requested by either kind
  // of handler are done in the same pass.
  const bool notificationsLeft = ProcessNotifications(sendIdle);
  const int32_t laidOut = ProcessLayoutQueue(INT32_MAX);
  // The modal loop is ended last, after the pass's other work, and the flag is cleared first so
  // that one request ends one loop. Without a native window the request stays pending.
  if (mEndModal && mServices != nullptr) {
    mEndModal = false;
    mServices->EndModal(mModalResult);
  }
  return laidOut > 0 || notificationsLeft;
}

bool LRootWindow::HasTimedWork() {
  const ClientPoolRCPtr pool = GetClientPool(InternNotificationID(kNidIdle));
  // Without a pool nobody has registered for the idle notification. Null entries in the pool are
  // passed over in the loop.
  if (pool.IsNull()) return false;
  const int32_t count = pool->GetRegistrationCount();
  for (int32_t i = 0; i < count; ++i) {
    const NotificationClientRCPtr client = pool->GetClientAt(i);
    if (client.IsNull()) continue;
    const LControl *control = dynamic_cast<const LControl *>(client.Get());
    // A client of another kind may have anything to do at every pass.
    if (control == nullptr || control->HasTimedIdleWork()) return true;
  }
  return false;
}

// ==== Closing ====

void LRootWindow::RequestClose() {
  // A dialog is told to cancel itself and is kept alive while it does, as ending it may remove it
  // from the window. For another root control only the request is recorded; ProcessKeyQueue ends
  // the loop.
  if (IDialog *dialog = dynamic_cast<IDialog *>(mRootControl.Get())) {
    const RCPtr<LControl> keep = mRootControl;
    dialog->EndDialog(IDCANCEL);
    return;
  }
  if (mServices != nullptr) {
    mModalResult = 0;
    mEndModal = true;
  }
}

ZRRESULT LRootWindow::EndModal(int32_t result) {
  if (mServices == nullptr) return E_FAIL;
  // Only recorded here and carried out by the next ProcessKeyQueue; a second call before then
  // replaces the result.
  mModalResult = result;
  mEndModal = true;
  return S_OK;
}

}  // namespace ZR
