#pragma once
// The root window of one top-level window as the layers below the control base see it: the
// native window feeds it input and paint requests, the window services reach its focused
// control, and control descriptors resolve fonts against its DPI. The control base's root window
// implements it; it is made by the application's root-window factory (IWindowAppServices).
//
// Points are client coordinates of the window in whole device pixels; modifier flags are those
// of input events (Ctrl 0x1, Shift 0x8, Alt 0x40 for pointer events); buttons 1 left, 2 middle,
// 4 right. Every operation runs on the user-interface thread, except that the dirty region may
// be added to from any thread (the root window locks it).
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Renderer/RectRegion.h"
#include "ZRFramework/System/KeyCode.h"
#include "ZRFramework/System/WindowOSServices.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Graphics/SizeT.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"

namespace ZR {

// Pointer button actions.
inline constexpr int32_t kMouseActionPress = 0;
inline constexpr int32_t kMouseActionRelease = 1;
inline constexpr int32_t kMouseActionDoubleClick = 2;

// Wheel directions: vertical towards the user (down), away from the user (up), horizontal left,
// horizontal right.
inline constexpr int32_t kWheelDown = 0;
inline constexpr int32_t kWheelUp = 1;
inline constexpr int32_t kWheelLeft = 2;
inline constexpr int32_t kWheelRight = 3;

// Edit requests as the focused control receives them.
inline constexpr int32_t kEditDelete = 0;
inline constexpr int32_t kEditCut = 1;
inline constexpr int32_t kEditCopy = 2;
inline constexpr int32_t kEditPaste = 3;

class IRootWindow : public virtual LRefCountedObject {
 public:
  // The native window's services; null when the root window has no native window.
  virtual IWindowOSServices *GetWindowServices() = 0;
  // The DPI cached from the native window; both 0 until known.
  virtual void GetCachedDpi(uint32_t &dpiX, uint32_t &dpiY) = 0;
  virtual void SetCachedDpi(uint32_t dpiX, uint32_t dpiY) = 0;

  // ---- Painting ----
  // Set after a resize and after a move from partly outside the screen: the next
  // TakeDirtyRegion covers the whole client area.
  virtual void SetRepaintAllFlag(bool repaintAll) = 0;
  virtual bool GetRepaintAllFlag() = 0;
  // Moves the dirty region (the whole client area first, when the repaint-all flag is set,
  // which it clears) into out, which it replaces, and empties it.
  virtual void TakeDirtyRegion(RectRegion &out) = 0;
  // Draws the controls inside the region, between the caller's RenderStart and RenderFinish.
  virtual void Paint(const RectRegion &region) = 0;

  // ---- Input ----
  // action kMouseAction...; pointerIndex 0 for the mouse.
  virtual void OnMouseButton(int32_t action, uint32_t button, uint32_t modifiers,
                             const PointT<int32_t> &point, int32_t pointerIndex) = 0;
  virtual void OnMouseMove(const PointT<int32_t> &point, uint32_t modifiers,
                           int32_t pointerIndex) = 0;
  // direction kWheel...; called once for each wheel notch collected.
  virtual void OnMouseWheel(const PointT<int32_t> &point, uint32_t modifiers,
                            int32_t direction) = 0;
  // The window lost the pointer capture, and follows the pointer no longer (it left the window,
  // was released outside it, or the window's grab broke): the capturing control releases it and
  // no control stays under the pointer.
  virtual void OnCaptureLost() = 0;
  // The window lost the keyboard focus: no control stays under the pointer.
  virtual void ResetHover() = 0;
  // The window got the keyboard focus, or its frame was clicked: the focus returns to the
  // control that should have it.
  virtual void RestoreFocus() = 0;
  // A key press, key release or typed character; the root window makes the key parameter the
  // focused control gets (the code word, side bits and repeat value, contained, no path).
  virtual void DispatchKey(const KeyCode &key) = 0;

  // ---- Geometry ----
  // The window was sized, restored or maximised: the root control lays itself out anew.
  virtual void RelayoutRootControl(const SizeT<int32_t> &clientSize) = 0;
  // Fits a proposed client size to the root control's limits in place; true when it changed.
  virtual bool OnSizing(SizeT<int32_t> &clientSize) = 0;
  // The window's frame and the monitor it belongs to, in screen coordinates.
  virtual void OnWindowRectChanged(const RectT<int32_t> &windowRect,
                                   const RectT<int32_t> &monitorRect) = 0;
  virtual void OnDpiChanged(uint32_t dpiX, uint32_t dpiY) = 0;
  // Re-reads the window's position and size and repaints everything.
  virtual void RefreshFromWindow() = 0;
  // The window's close command (a window other than the main window).
  virtual void RequestClose() = 0;

  // ---- Files dragged from other programs ----
  // A drag with at least one file entered the window; the names are kept.
  virtual void SetDragData(const StringArrayT<wchar_t, char> &files) = 0;
  // The drag left: the names and the target are forgotten.
  virtual void ClearDragData() = 0;
  // Whether the control under the point takes files.
  virtual bool OnFileDragOver(const PointT<int32_t> &point) = 0;
  // Hands the kept names to that control: 0 when it took them.
  virtual ZRRESULT OnFileDrop() = 0;

  // ---- Focus, editing, cursor ----
  // Whether a control of this window has the keyboard focus.
  virtual bool HasFocusControl() = 0;
  // The edit operations of the control that edits for the focused one (kEdit... codes): false,
  // false and 1 (not handled) when no control has the focus or none edits for it.
  virtual bool SupportsEditCommands() = 0;
  virtual bool CanPerformEdit(int32_t editCode) = 0;
  virtual int32_t PerformEdit(int32_t editCode) = 0;
  // Sets the window's cursor through the window services (null: the application's arrow) and
  // returns the previous one; null without window services.
  virtual CursorHandle SetCursor(CursorHandle cursor) = 0;

  // ---- Timed work ----
  // Whether a control of the window has work that must go on at intervals while nothing happens
  // (an animation, a delay, auto repeat, a blinking caret): only then does the native window run
  // its timer.
  virtual bool HasTimedWork() = 0;
};

}  // namespace ZR
