// The root window's input side: which control gets a pointer event and in which coordinates,
// hover and tool tips, the capture, presses, releases and double clicks, the wheel, keys and the
// window's focus, the cursor and the caret, and files dragged in from other programs.
#include <vector>

#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/RootWindow.h"

namespace ZR {

namespace {

bool IsButton(uint32_t button) {
  // Matches exactly one of the three buttons; a combined mask or another button gives false, and
  // OnMouseButton then does not notify a control.
  return button == kButtonLeft || button == kButtonMiddle || button == kButtonRight;
}

}  // namespace

PointT<int32_t> LRootWindow::RelativeTo(const LControl &control, const PointT<int32_t> &point) {
  const PointT<double> position = control.GetRootPosition();
  // With the control at 10.6 a point at 50 becomes 50 - 11 = 39.
  return {point.x - RoundToInt32(position.x), point.y - RoundToInt32(position.y)};
}

bool LRootWindow::IsActiveWindow() { return mServices != nullptr && mServices->IsActive(); }

void LRootWindow::HideToolTip() {
  if (mToolTipControl.IsNull()) return;
  // The tool tip's owner stays in mToolTipControl. While the pointer remains over the same owner,
  // SetHoverControl sees no change and does not show the tip again.
  const RCPtr<LControl> control = mToolTipControl;
  control->CreateToolTip(false);
}

uint32_t LRootWindow::GetHeldButtons(int32_t pointerIndex) const {
  if (pointerIndex < 0 || pointerIndex >= kPointerCount) return 0;
  return mHeldButtons[pointerIndex];
}

// ==== Pointer events ====

void LRootWindow::OnMouseButton(int32_t action, uint32_t button, uint32_t modifiers,
                                const PointT<int32_t> &point, int32_t pointerIndex) {
  // Also guarantees that mServices is not null for the calls below.
  if (!IsActiveWindow()) return;
  const RCPtr<LRootWindow> self(this);
  PointT<int32_t> cursor;
  mServices->GetCursorPosition(cursor);
  // When the event's point is not where the native window reports the cursor, a move is handled
  // first, so that hover and target match the point of the button event.
  if (!(cursor == point)) OnMouseMove(point, modifiers, pointerIndex);
  HideToolTip();
  const bool recorded = pointerIndex >= 0 && pointerIndex < kPointerCount;

  if (action == kMouseActionRelease) {
    // The held mask is cleared even when no control has the capture; the release itself is
    // delivered only to a capture control.
    if (recorded) mHeldButtons[pointerIndex] &= ~button;
    if (mCaptureControl.IsNull()) return;
    const RCPtr<LControl> capture = mCaptureControl;
    const PointT<int32_t> local = RelativeTo(*capture, point);
    const uint32_t held = GetMouseButtons();
    if (!IsButton(button)) return;
    // The second press of a double click left this button's bit set in mDoubleClickBits. The
    // release that ends it reports a double click and clears the bit, so the next plain click
    // starts afresh.
    const bool doubleClick = (mDoubleClickBits & button) != 0;
    mDoubleClickBits &= ~button;
    capture->OnMouseUp(
        LMouseButtonParam::Create(button, local, modifiers, doubleClick, held, pointerIndex));
    return;
  }
  if (action == kMouseActionPress && recorded) mHeldButtons[pointerIndex] |= button;
  RCPtr<LControl> target;
  PointT<int32_t> local;
  // A capture control gets the press wherever the pointer is, in its own coordinates. Without one
  // the hit test chooses the target and updates the hover on the way.
  if (!mCaptureControl.IsNull()) {
    target = mCaptureControl;
    local = RelativeTo(*target, point);
  } else {
    target = HitTest(point, local, true);
  }
  if (target.IsNull()) return;
  const bool doubleClick = action == kMouseActionDoubleClick;
  const RCPtr<LMouseButtonParam> param = LMouseButtonParam::Create(
      button, local, modifiers, doubleClick, GetMouseButtons(), pointerIndex);
  if (!IsButton(button)) return;
  if (doubleClick) {
    mDoubleClickBits |= button;
  } else {
    mDoubleClickBits &= ~button;
  }
  target->OnMouseDown(param);
}

void LRootWindow::OnMouseMove(const PointT<int32_t> &point, uint32_t modifiers,
                              int32_t pointerIndex) {
  if (!IsActiveWindow()) return;
  const RCPtr<LRootWindow> self(this);
  PointT<int32_t> local;
  // The hit test runs even during a capture because it also updates the hover; the event itself
  // then goes to the capture control, with the point made relative to it.
  const RCPtr<LControl> hit = HitTest(point, local, true);
  RCPtr<LControl> target = hit;
  if (!mCaptureControl.IsNull()) {
    target = mCaptureControl;
    local = RelativeTo(*target, point);
  }
  if (target.IsNull()) return;
  target->OnMouseMove(LPointWithModifiersParam::Create(local, modifiers, pointerIndex));
}

void LRootWindow::OnMouseWheel(const PointT<int32_t> &point, uint32_t modifiers,
                               int32_t direction) {
  if (!IsActiveWindow()) return;
  const RCPtr<LRootWindow> self(this);
  HideToolTip();
  RCPtr<LControl> target = mCaptureControl;
  if (target.IsNull()) {
    PointT<int32_t> local;
    target = HitTest(point, local, true);
  }
  if (target.IsNull()) return;
  // The wheel parameter carries the point in window coordinates, unlike the button and move
  // parameters, which use the target's own. The same parameter can therefore be passed on to the
  // focus control below.
  const RCPtr<LMouseWheelParam> param = LMouseWheelParam::Create(point, modifiers, direction);
  const bool vertical = direction == kWheelDown || direction == kWheelUp;
  const ZRRESULT result =
      vertical ? target->DispatchMouseWheel(param) : target->DispatchMouseHWheel(param);
  // Only S_FALSE from the target passes the wheel on to the focus control; another result, an
  // error included, ends the handling here.
  if (result != S_FALSE || mFocusControl.IsNull()) return;
  const RCPtr<LControl> focus = mFocusControl;
  if (vertical) {
    focus->DispatchMouseWheel(param);
  } else {
    focus->DispatchMouseHWheel(param);
  }
}

void LRootWindow::OnCaptureLost() {
  const RCPtr<LRootWindow> self(this);
  if (!mCaptureControl.IsNull()) {
    const RCPtr<LControl> capture = mCaptureControl;
    capture->ReleaseCapture();
  }
  // The native window lets the pointer go as the pointer leaves it: no control is under the
  // pointer any more. A window that keeps the keyboard focus gets no move to end the hover, and
  // a control would stay drawn as hovered until the pointer came back.
  SetHoverControl(nullptr);
}

RCPtr<LControl> LRootWindow::HitTest(const PointT<int32_t> &point, PointT<int32_t> &localPoint,
                                     bool setHover) {
  localPoint = {0, 0};
  if (mRootControl.IsNull()) return nullptr;
  const RCPtr<LControl> root = mRootControl;
  const PointT<int32_t> relative{point.x - RoundToInt32(root->GetRect().x),
                                 point.y - RoundToInt32(root->GetRect().y)};
  // Starts at the lowest value, so that no layer order can be below it at the first comparison.
  int32_t bestLayerOrder = INT32_MIN;
  const RCPtr<LControl> hit = root->HitTest(relative, true, localPoint, bestLayerOrder);
  if (setHover) SetHoverControl(hit);
  return hit;
}

ZRRESULT LRootWindow::SetHoverControl(const RCPtr<LControl> &control) {
  RCPtr<LControl> hover = control;
  // During a capture only the capture control can be hovered; over another control the hover
  // becomes null.
  if (!mCaptureControl.IsNull() && hover.Get() != mCaptureControl.Get()) hover = nullptr;
  // An unchanged hover control ends here, so repeated moves over it cause no further enter, leave
  // or tool tip calls.
  if (hover.Get() == mHoverControl.Get()) return S_OK;
  const RCPtr<LRootWindow> self(this);
  RCPtr<LControl> tipOwner;
  // The capture control shows no tip, and an owner with empty text counts as no owner, which hides
  // the previous tip.
  if (!hover.IsNull() && hover.Get() != mCaptureControl.Get()) {
    tipOwner = hover->GetToolTipOwner();
    if (!tipOwner.IsNull() && tipOwner->GetToolTipText().IsEmpty()) tipOwner = nullptr;
  }
  if (tipOwner.Get() != mToolTipControl.Get()) {
    const RCPtr<LControl> old = mToolTipControl;
    // The field is changed before the old tip is hidden and the new one shown, so code reached
    // from either call sees the new owner.
    mToolTipControl = tipOwner;
    if (!old.IsNull()) old->CreateToolTip(false);
    if (!tipOwner.IsNull()) tipOwner->CreateToolTip(true);
  }
  const RCPtr<LControl> old = mHoverControl;
  // Changed before the notifications, so a nested call for the same control returns at once. The
  // old control is told of the leave before the new one is told of the enter.
  mHoverControl = hover;
  // A control that left every tree is simply forgotten.
  if (!old.IsNull() && (!old->GetParent().IsNull() || !old->GetRootWindowSlot().IsNull())) {
    old->OnMouseLeave();
  }
  if (!hover.IsNull()) hover->OnMouseEnter();
  return S_OK;
}

void LRootWindow::ResetHover() {
  const RCPtr<LRootWindow> self(this);
  SetHoverControl(nullptr);
  // Only a tree that holds the focus is touched: the root is asked to take the focus and then told
  // to lose it.
  if (!mRootControl.IsNull() && mRootControl->HasOrContainsFocus()) {
    const RCPtr<LControl> root = mRootControl;
    root->SetFocus(true);
    root->LoseFocus();
  }
}

ZRRESULT LRootWindow::SetCapture(const RCPtr<LControl> &control) {
  if (control.IsNull()) return E_INVALIDARG;
  // The old holder releases first, before the new one is stored: if its release reaches the
  // window's ReleaseCapture, that clears mCaptureControl and would otherwise wipe out the new
  // holder.
  if (!mCaptureControl.IsNull() && mCaptureControl.Get() != control.Get()) {
    const RCPtr<LControl> old = mCaptureControl;
    old->ReleaseCapture();
  }
  mCaptureControl = control;
  return S_OK;
}

ZRRESULT LRootWindow::ReleaseCapture() {
  mCaptureControl = nullptr;
  return S_OK;
}

uint32_t LRootWindow::GetMouseButtons() {
  if (mServices == nullptr) return 0;
  // An active window answers from its own native services, an inactive one from the application's;
  // without either the result is 0.
  if (mServices->IsActive()) return mServices->GetMouseButtons();
  IControlBaseServices *services = GetControlBaseServices();
  return services == nullptr ? 0 : services->GetMouseButtons();
}

PointT<int32_t> LRootWindow::GetCursorPos() {
  PointT<int32_t> point{0, 0};
  if (mServices == nullptr) return point;
  if (mServices->IsActive()) return mServices->GetCursorPosition(point);
  IControlBaseServices *services = GetControlBaseServices();
  if (services == nullptr) return point;
  // The application's cursor position is in screen coordinates and is converted, so both paths
  // return a client point.
  return mServices->ScreenToClientPoint(point, services->GetCursorPos());
}

uint32_t LRootWindow::GetModifierState() {
  IControlBaseServices *services = GetControlBaseServices();
  if (services == nullptr) return 0;
  uint32_t modifiers = 0;
  const struct {
    uint32_t key;
    uint32_t bit;
  } kKeys[] = {{kVirtualKeyControl, kPointerCtrl},
               {kVirtualKeyShift, kPointerShift},
               {kVirtualKeyMenu, kPointerAlt}};
  // Ctrl and Shift held together give kPointerCtrl | kPointerShift. The toggled state is fetched
  // because the call returns both, but it does not count.
  for (const auto &key : kKeys) {
    bool down = false;
    bool toggled = false;
    services->GetKeyState(key.key, down, toggled);
    if (down) modifiers |= key.bit;
  }
  return modifiers;
}

// ==== Keys and the focus ====

void LRootWindow::DispatchKey(const KeyCode &key) {
  DispatchKeyParam(RCPtr<LKeyParam>(new LKeyParam(key, true)));
}

void LRootWindow::DispatchKeyParam(const RCPtr<LKeyParam> &key) {
  const RCPtr<LRootWindow> self(this);
  // Hides the tool tip even when there is no focus control to take the key. The key is handled at
  // once here, whereas QueueKey leaves it for the next idle step.
  HideToolTip();
  if (mFocusControl.IsNull() || key.IsNull()) return;
  const RCPtr<LControl> focus = mFocusControl;
  focus->OnKeyEvent(key);
}

void LRootWindow::ClearFocus() {
  // Remembered so that RestoreFocus can return to the same control when the window gets the
  // keyboard back.
  mLastFocusControl = mFocusControl;
  mFocusControl = nullptr;
}

void LRootWindow::RestoreFocus() {
  const RCPtr<LRootWindow> self(this);
  // Losing the keyboard focus cleared the focus, so a control that holds it now took it while
  // the window was inactive: the press that activates the window comes before the system's
  // focus-in, and what it opened (a drop-down's list, a menu) holds the focus. It keeps it;
  // asking the root again would move the focus off the list, which closes it.
  if (!mFocusControl.IsNull() && mFocusControl->GetRootWindowSlot().Get() == this &&
      mFocusControl->IsFocusableItself()) {
    return;
  }
  // The remembered control is used only while it still belongs to this window; one that has been
  // moved or removed since is passed over and the root chooses.
  if (mFocusControl.IsNull() && !mLastFocusControl.IsNull() &&
      mLastFocusControl->GetRootWindowSlot().Get() == this) {
    const RCPtr<LControl> last = mLastFocusControl;
    last->SetFocus(true);
    return;
  }
  if (!mRootControl.IsNull()) {
    const RCPtr<LControl> root = mRootControl;
    root->SetFocus(true);
  }
}

void LRootWindow::FocusNextRootWindow(const RCPtr<LKeyParam> &key) {
  if (mServices == nullptr || !mServices->IsActive() || mServices->IsModal()) return;
  const RCPtr<LRootWindow> self(this);
  const bool backward = !key.IsNull() && (key->GetKey().code & kKeyCodeShift) != 0;
  IControlBaseServices *services = GetControlBaseServices();
  const std::vector<RCPtr<IRootWindow>> windows =
      services == nullptr ? std::vector<RCPtr<IRootWindow>>() : services->GetRootWindows();
  // With no other window to go to, the focus goes round within this one: the root drops it and
  // takes it again, with the direction as argument.
  if (windows.size() < 2) {
    if (mRootControl.IsNull()) return;
    const RCPtr<LControl> root = mRootControl;
    root->LoseFocus();
    root->SetFocus(!backward);
    return;
  }
  const int32_t count = static_cast<int32_t>(windows.size());
  int32_t index = 0;
  for (int32_t i = 0; i < count; ++i) {
    // The cast makes both sides pointers to the same base, as this class has several.
    if (windows[static_cast<size_t>(i)].Get() == static_cast<IRootWindow *>(this)) index = i;
  }
  // Wraps at both ends: of three windows, going back from index 0 leads to 2 and going forward
  // from index 2 leads to 0.
  const int32_t next = backward ? (index == 0 ? count - 1 : index - 1) : (index + 1) % count;
  IWindowOSServices *native = windows[static_cast<size_t>(next)]->GetWindowServices();
  if (native != nullptr && !native->IsActive()) native->SetFocus();
}

void LRootWindow::UpdateCaret(bool show, const RCPtr<LControl> &control, const RectT<int32_t> &) {
  if (mServices == nullptr) return;
  if (!show) {
    mServices->SetCaret(false, 0);
  } else if (!control.IsNull() && control->HasFocus()) {
    mServices->SetCaret(true, 0);
  }
}

CursorHandle LRootWindow::SetCursor(CursorHandle cursor) {
  if (mServices == nullptr) return nullptr;
  // A null cursor stands for the application's arrow; it stays null when there are no application
  // services to ask.
  if (cursor == nullptr) {
    if (IWindowAppServices *services = GetWindowAppServices()) {
      cursor = services->GetAppCursor(L"UI_CURSOR_ARROW");
    }
  }
  return mServices->SetCursor(cursor);
}

// ==== Files dragged in ====

void LRootWindow::SetDragData(const StringArrayT<wchar_t, char> &files) {
  // One list serves the whole drag: the same object is offered to CanAcceptFiles and later to
  // OnFilesDropped.
  mDraggedFiles = new LFileList(files);
}

void LRootWindow::ClearDragData() {
  mDraggedFiles = nullptr;
  mFileDropTarget = nullptr;
  mDropAccepted = false;
}

bool LRootWindow::OnFileDragOver(const PointT<int32_t> &point) {
  PointT<int32_t> local;
  const RCPtr<LControl> hit = HitTest(point, local, false);
  // The answer is kept while the pointer stays over the same control, so CanAcceptFiles is asked
  // once per control entered. The hit test leaves the hover alone.
  if (hit.Get() == mFileDropTarget.Get()) return mDropAccepted;
  mFileDropTarget = hit;
  mDropAccepted = !hit.IsNull() && hit->CanAcceptFiles(mDraggedFiles);
  return mDropAccepted;
}

ZRRESULT LRootWindow::OnFileDrop() {
  if (mFileDropTarget.IsNull()) return S_FALSE;
  // The target is the control found by the last OnFileDragOver; the drop does no hit test of its
  // own.
  const RCPtr<LControl> target = mFileDropTarget;
  return target->OnFilesDropped(mDraggedFiles);
}

// ==== The focused control's edit commands ====

bool LRootWindow::SupportsEditCommands() {
  if (mFocusControl.IsNull()) return false;
  const RCPtr<LControl> target = mFocusControl->GetEditTarget();
  return !target.IsNull() && target->SupportsEditCommands();
}

bool LRootWindow::CanPerformEdit(int32_t editCode) {
  // This check also ensures that the focus control and its edit target are not null before they
  // are used below.
  if (!SupportsEditCommands()) return false;
  return mFocusControl->GetEditTarget()->CanPerformEdit(editCode);
}

int32_t LRootWindow::PerformEdit(int32_t editCode) {
  // Without an edit target that supports the commands the result is 1 and nothing is carried out.
  if (!SupportsEditCommands()) return 1;
  const RCPtr<LControl> target = mFocusControl->GetEditTarget();
  return target->PerformEdit(editCode);
}

}  // namespace ZR
