#pragma once
// The root window joins one native top-level window, reached only through its window services,
// to one tree of controls. It owns the root control, the region of the window that still has to
// be painted, the queue of controls waiting for a deferred layout, the window's input state
// (focus, hover, capture, tool tip, held buttons, a file drag) and the window's own notification
// queue, which is worked off once per idle pass of the application together with the layout
// queue.
//
// As a distributor it delivers to the clients registered with the window by name (controls
// register for "NID_IDLE" here); as a queue it holds notifications posted to the window (the
// commands of the window's hot keys) until its idle step.
//
// Everything runs on the user-interface thread, except that the dirty region may be added to from
// any thread (it has its own lock).
#include <cstdint>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlParams.h"
#include "ZRFramework/Notification/NotificationDistributor.h"
#include "ZRFramework/Notification/NotificationQueue.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Renderer/RectRegion.h"
#include "ZRFramework/Renderer/Renderer.h"
#include "ZRFramework/System/GlobalHotKeyManager.h"
#include "ZRFramework/System/RootWindowInterface.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Utilities/Storage/RCPtrQueue.h"

namespace ZR {

class LRootWindow : public LNotificationDistributor, public LNotificationQueue, public IRootWindow {
 public:
  using String = StringT<wchar_t, char>;

  // The held-button masks are kept for this many pointers.
  static constexpr int32_t kPointerCount = 10;

  // A root window for the native window's renderer and services, its queue delivering through
  // itself. The native window calls it when it is created.
  static RCPtr<LRootWindow> Create(const RCPtr<LRenderer> &renderer, IWindowOSServices *services);

  // ---- Root control ----

  // Installs the control (null removes the present one, which is closed). Returns 0.
  ZRRESULT SetRootControl(const RCPtr<LControl> &control);
  // The control of that top-level descriptor made by the factory for this window; an empty name
  // installs null.
  ZRRESULT CreateRootControl(const String &name);
  const RCPtr<LControl> &GetRootControl() const { return mRootControl; }
  // Unregisters every client, forgets the native window, removes the root control and detaches
  // the queue; then the base test.
  ZRRESULT ReleaseInternalReferences() override;
  void SetModalChild(const RCPtr<LRootWindow> &child) { mModalChild = child; }
  const RCPtr<LRootWindow> &GetModalChild() const { return mModalChild; }
  // The root window whose native window owns this one; null.
  RCPtr<LRootWindow> GetOwnerRootWindow() const;

  // ---- Painting ----

  // Adds the rectangle (client coordinates), clipped to the client area, to the dirty region and
  // asks the native window to repaint it.
  void InvalidateRect(int32_t x, int32_t y, int32_t width, int32_t height);
  void TakeDirtyRegion(RectRegion &out) override;
  void Paint(const RectRegion &region) override;
  // Draws a control's subtree, then the unclipped controls collected on the way, in z order.
  void DrawControls(const RCPtr<LControl> &control, const RectRegion &region, bool layerPass);
  void SetRepaintAllFlag(bool repaintAll) override { mRepaintAll = repaintAll; }
  bool GetRepaintAllFlag() override { return mRepaintAll; }
  // A copy of the dirty region as it stands.
  void GetDirtyRegion(RectRegion &out);

  // ---- Geometry ----

  // Refreshes the client origin and size from the native window: x, y on the screen; size.
  RectT<int32_t> GetClientScreenRect();
  void RefreshFromWindow() override;
  // Moves the native window so that its client area covers the rectangle (screen coordinates),
  // unless it already does.
  void SetWindowRect(const RectT<int32_t> &rect);
  void OnWindowRectChanged(const RectT<int32_t> &windowRect);
  // The native window also reports its monitor, which no root window needs.
  void OnWindowRectChanged(const RectT<int32_t> &windowRect, const RectT<int32_t> &) override {
    OnWindowRectChanged(windowRect);
  }
  const RectT<int32_t> &GetWindowRect() const { return mWindowRect; }
  bool OnSizing(SizeT<int32_t> &clientSize) override;
  void RelayoutRootControl(const SizeT<int32_t> &clientSize) override;
  void OnDpiChanged(uint32_t dpiX, uint32_t dpiY) override;
  // (x DPI + y DPI) / 192; 1 without a native window.
  float GetScaleFactor();
  void GetCachedDpi(uint32_t &dpiX, uint32_t &dpiY) override {
    dpiX = mDpiX;
    dpiY = mDpiY;
  }
  void SetCachedDpi(uint32_t dpiX, uint32_t dpiY) override {
    mDpiX = dpiX;
    mDpiY = dpiY;
  }
  SizeT<int32_t> GetClientSize() const { return mClientSize; }

  // ---- Deferred layout and the idle step ----

  // The count after appending (unchanged when the control already is the last entry);
  // E_INVALIDARG for null.
  int32_t QueueLayout(const RCPtr<LControl> &control);
  int32_t ProcessLayoutQueue(int32_t limit);
  const LControl::ControlArray &GetLayoutQueue() const { return mLayoutQueue; }
  // The window's share of the application's idle pass: key queue, notification queue ("NID_IDLE"
  // when asked), layout queue, a pending end of the modal loop. True when it wants more.
  bool ProcessKeyQueue(bool sendIdle);
  // Queues a key event for the next idle step.
  void QueueKey(const RCPtr<LKeyParam> &key);
  // True while a control registered for "NID_IDLE" here has timed idle work
  // (LControl::HasTimedIdleWork), or a client that is not a control is registered.
  bool HasTimedWork() override;

  // ---- Closing and modal loops ----

  void RequestClose() override;
  ZRRESULT EndModal(int32_t result);
  bool IsEndModalPending() const { return mEndModal; }
  int32_t GetModalResult() const { return mModalResult; }

  // ---- Pointer input ----

  void OnMouseButton(int32_t action, uint32_t button, uint32_t modifiers,
                     const PointT<int32_t> &point, int32_t pointerIndex) override;
  void OnMouseMove(const PointT<int32_t> &point, uint32_t modifiers,
                   int32_t pointerIndex) override;
  void OnMouseWheel(const PointT<int32_t> &point, uint32_t modifiers, int32_t direction) override;
  void OnCaptureLost() override;
  // The control under a window point and the point in its coordinates; with setHover it also
  // becomes the hover control.
  virtual RCPtr<LControl> HitTest(const PointT<int32_t> &point, PointT<int32_t> &localPoint,
                                  bool setHover);
  ZRRESULT SetHoverControl(const RCPtr<LControl> &control);
  void ResetHover() override;
  ZRRESULT SetCapture(const RCPtr<LControl> &control);
  ZRRESULT ReleaseCapture();
  uint32_t GetMouseButtons();
  PointT<int32_t> GetCursorPos();
  uint32_t GetModifierState();
  // The buttons held by the pointer (index 0 .. 9).
  uint32_t GetHeldButtons(int32_t pointerIndex) const;

  // ---- Keyboard and focus ----

  void DispatchKey(const KeyCode &key) override;
  void DispatchKeyParam(const RCPtr<LKeyParam> &key);
  void SetFocusControl(const RCPtr<LControl> &control) { mFocusControl = control; }
  void ClearFocus();
  void RestoreFocus() override;
  void FocusNextRootWindow(const RCPtr<LKeyParam> &key);
  void UpdateCaret(bool show, const RCPtr<LControl> &control, const RectT<int32_t> &rect);
  CursorHandle SetCursor(CursorHandle cursor) override;
  const RCPtr<LGlobalHotKeyManager> &GetHotKeyManager() const { return mHotKeys; }

  // ---- Files dragged in ----

  void SetDragData(const StringArrayT<wchar_t, char> &files) override;
  void ClearDragData() override;
  bool OnFileDragOver(const PointT<int32_t> &point) override;
  ZRRESULT OnFileDrop() override;

  // ---- The rest of the window's interface ----

  IWindowOSServices *GetWindowServices() override { return mServices; }
  bool HasFocusControl() override { return !mFocusControl.IsNull(); }
  bool SupportsEditCommands() override;
  bool CanPerformEdit(int32_t editCode) override;
  int32_t PerformEdit(int32_t editCode) override;

  const RCPtr<LRenderer> &GetRenderer() const { return mRenderer; }
  const RCPtr<LControl> &GetFocusControl() const { return mFocusControl; }
  const RCPtr<LControl> &GetLastFocusControl() const { return mLastFocusControl; }
  const RCPtr<LControl> &GetHoverControl() const { return mHoverControl; }
  const RCPtr<LControl> &GetCaptureControl() const { return mCaptureControl; }
  const RCPtr<LControl> &GetToolTipControl() const { return mToolTipControl; }
  const RCPtr<LControl> &GetFileDropTarget() const { return mFileDropTarget; }

 protected:
  LRootWindow(const RCPtr<LRenderer> &renderer, IWindowOSServices *services);
  ~LRootWindow() override;

 private:
  // The point made relative to the control (its root position, rounded).
  static PointT<int32_t> RelativeTo(const LControl &control, const PointT<int32_t> &point);
  bool IsActiveWindow();
  void HideToolTip();
  // The key's owner for a command posted by the window's hot keys.
  void TakeInternalSelfReference();
  void GiveBackInternalSelfReference();

  RCPtr<LRenderer> mRenderer;
  IWindowOSServices *mServices;  // not counted; null once detached
  PointT<int32_t> mClientOrigin{0, 0};
  SizeT<int32_t> mClientSize{1024, 768};
  RCPtr<LControl> mRootControl;
  RectRegion mDirtyRegion;  // guarded by mDirtyLock
  Mutex mDirtyLock;
  bool mRepaintAll = false;
  uint32_t mDoubleClickBits = 0;
  RCPtr<LGlobalHotKeyManager> mHotKeys;
  RCPtr<LControl> mFocusControl;
  RCPtr<LControl> mLastFocusControl;
  RCPtr<LControl> mHoverControl;
  RCPtr<LControl> mFileDropTarget;
  RCPtr<LControl> mToolTipControl;
  RCPtr<LControl> mCaptureControl;
  bool mEndModal = false;
  int32_t mModalResult = 0;
  Mutex mKeyQueueLock;
  RCPtrQueue<LKeyParam, 256, Mutex> mKeyQueue;  // guarded by mKeyQueueLock
  uint32_t mHeldButtons[kPointerCount] = {};
  RCPtr<LFileList> mDraggedFiles;
  bool mDropAccepted = false;
  RCPtr<LRootWindow> mModalChild;
  RectT<int32_t> mWindowRect;
  uint32_t mDpiX = 0;
  uint32_t mDpiY = 0;
  LControl::ControlArray mLayoutQueue;
  int32_t mDroppedLayoutRequests = 0;
  bool mHoldsSelfReference = false;
};

// The root window of a new native window, for the application's root-window factory.
RCPtr<IRootWindow> CreateControlBaseRootWindow(const RCPtr<LRenderer> &renderer,
                                               IWindowOSServices *services);

}  // namespace ZR
