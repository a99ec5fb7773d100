#pragma once
// A root window for tests of the native window and the window-bound services: it records every
// call as one line of text ("button 2 1 0x8 (10,20)") and answers from fields the test sets. It
// keeps a dirty region as the control base's root window does, and can paint the region it is
// given in a colour through the renderer, so that a test on a real window reads the pixels back.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ZRFramework/Renderer/Renderer.h"
#include "ZRFramework/System/RootWindowInterface.h"
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR::Testing {

class LRecordingRootWindow : public IRootWindow {
 public:
  LRecordingRootWindow(const RCPtr<LRenderer> &renderer, IWindowOSServices *services)
      : mRenderer(renderer), mServices(services) {}

  // ---- What the test reads ----
  std::vector<std::string> mCalls;
  // The regions given to Paint, as "(l,t,r,b)" lists.
  std::vector<std::string> mPaints;
  std::vector<KeyCode> mKeys;
  std::vector<std::vector<std::string>> mDragData;
  SizeT<int32_t> mLastRelayout{-1, -1};

  // ---- What it answers ----
  bool mHasFocusControl = false;
  bool mSupportsEdit = false;
  bool mCanEdit = false;
  int32_t mEditResult = 0;
  std::vector<int32_t> mEdits;  // the codes PerformEdit was asked for
  // OnSizing keeps the client size inside these (0: no limit).
  SizeT<int32_t> mMinSize{0, 0};
  SizeT<int32_t> mMaxSize{0, 0};
  bool mTimedWork = false;  // HasTimedWork's answer
  bool mAcceptsFiles = false;
  ZRRESULT mDropResult = 1;
  // When set, Paint fills the region with it through the renderer.
  bool mPaintColor = false;
  ColorRGBA mColor{1.0F, 0.0F, 0.0F, 1.0F};
  // When set, Paint draws through it instead (the renderer and the region to paint).
  std::function<void(LRenderer &, const RectRegion &)> mPainter;
  // Run by the event of that name ("close", "move", ...) after recording it.
  std::function<void(const std::string &)> mOnCall;
  SizeT<int32_t> mClientSize{0, 0};  // for the repaint-all region; kept from relayouts

  // Adds an area to the dirty region and asks the window to repaint it, as controls do.
  void InvalidateRect(const RectT<int32_t> &area) {
    mDirty.AddRect(area.x, area.y, area.x + area.width, area.y + area.height);
    if (mServices != nullptr) mServices->InvalidateArea(area);
  }

  static std::string RegionText(const RectRegion &region) {
    std::string text;
    for (const RectRegion::Node *n = region.GetFirst(); n != nullptr; n = n->next) {
      text += "(" + std::to_string(n->left) + "," + std::to_string(n->top) + "," +
              std::to_string(n->right) + "," + std::to_string(n->bottom) + ")";
    }
    return text;
  }

  // ---- IRootWindow ----
  IWindowOSServices *GetWindowServices() override { return mServices; }
  void GetCachedDpi(uint32_t &dpiX, uint32_t &dpiY) override {
    dpiX = mDpiX;
    dpiY = mDpiY;
  }
  void SetCachedDpi(uint32_t dpiX, uint32_t dpiY) override {
    mDpiX = dpiX;
    mDpiY = dpiY;
  }
  void SetRepaintAllFlag(bool repaintAll) override {
    mRepaintAll = repaintAll;
    Record(std::string("repaint-all ") + (repaintAll ? "1" : "0"));
  }
  bool GetRepaintAllFlag() override { return mRepaintAll; }
  void TakeDirtyRegion(RectRegion &out) override {
    if (mRepaintAll) {
      mRepaintAll = false;
      mDirty.AddRect(0, 0, mClientSize.width, mClientSize.height);
    }
    out = std::move(mDirty);
    mDirty = RectRegion();
  }
  void Paint(const RectRegion &region) override {
    mPaints.push_back(RegionText(region));
    if (mRenderer.IsNull()) return;
    if (mPainter) {
      mPainter(*mRenderer, region);
      return;
    }
    if (!mPaintColor) return;
    for (const RectRegion::Node *n = region.GetFirst(); n != nullptr; n = n->next) {
      mRenderer->FillRectangle({n->left, n->top, n->right - n->left, n->bottom - n->top}, mColor,
                               false);
    }
  }
  void OnMouseButton(int32_t action, uint32_t button, uint32_t modifiers,
                     const PointT<int32_t> &point, int32_t pointerIndex) override {
    Record("button " + std::to_string(action) + " " + std::to_string(button) + " " +
           Hex(modifiers) + " " + Point(point) + Index(pointerIndex));
  }
  void OnMouseMove(const PointT<int32_t> &point, uint32_t modifiers,
                   int32_t pointerIndex) override {
    Record("move " + Point(point) + " " + Hex(modifiers) + Index(pointerIndex));
  }
  void OnMouseWheel(const PointT<int32_t> &point, uint32_t modifiers,
                    int32_t direction) override {
    Record("wheel " + std::to_string(direction) + " " + Point(point) + " " + Hex(modifiers));
  }
  void OnCaptureLost() override { Record("capture-lost"); }
  void ResetHover() override { Record("reset-hover"); }
  void RestoreFocus() override { Record("restore-focus"); }
  void DispatchKey(const KeyCode &key) override {
    mKeys.push_back(key);
    Record("key " + Hex(key.code) + " " + Hex(key.sides) + " " + std::to_string(key.repeat));
  }
  void RelayoutRootControl(const SizeT<int32_t> &clientSize) override {
    mLastRelayout = clientSize;
    mClientSize = clientSize;
    Record("relayout " + std::to_string(clientSize.width) + "x" +
           std::to_string(clientSize.height));
  }
  bool OnSizing(SizeT<int32_t> &clientSize) override {
    const SizeT<int32_t> before = clientSize;
    if (mMinSize.width > 0 && clientSize.width < mMinSize.width) clientSize.width = mMinSize.width;
    if (mMinSize.height > 0 && clientSize.height < mMinSize.height)
      clientSize.height = mMinSize.height;
    if (mMaxSize.width > 0 && clientSize.width > mMaxSize.width) clientSize.width = mMaxSize.width;
    if (mMaxSize.height > 0 && clientSize.height > mMaxSize.height)
      clientSize.height = mMaxSize.height;
    return !(before == clientSize);
  }
  void OnWindowRectChanged(const RectT<int32_t> &windowRect,
                           const RectT<int32_t> &monitorRect) override {
    Record("window-rect " + Rect(windowRect) + " " + Rect(monitorRect));
  }
  void OnDpiChanged(uint32_t dpiX, uint32_t dpiY) override {
    Record("dpi " + std::to_string(dpiX) + " " + std::to_string(dpiY));
  }
  void RefreshFromWindow() override { Record("refresh"); }
  void RequestClose() override { Record("close"); }
  void SetDragData(const StringArrayT<wchar_t, char> &files) override {
    std::vector<std::string> names;
    for (int32_t i = 0; i < files.GetCount(); ++i) names.push_back(ToUtf8(*files.GetConstPtrAt(i)));
    mDragData.push_back(names);
    Record("drag-data " + std::to_string(files.GetCount()));
  }
  void ClearDragData() override { Record("drag-clear"); }
  bool OnFileDragOver(const PointT<int32_t> &point) override {
    Record("drag-over " + Point(point));
    return mAcceptsFiles;
  }
  ZRRESULT OnFileDrop() override {
    Record("drop");
    return mDropResult;
  }
  bool HasFocusControl() override { return mHasFocusControl; }
  bool SupportsEditCommands() override { return mHasFocusControl && mSupportsEdit; }
  bool CanPerformEdit(int32_t editCode) override {
    (void)editCode;
    return mHasFocusControl && mCanEdit;
  }
  int32_t PerformEdit(int32_t editCode) override {
    mEdits.push_back(editCode);
    return mEditResult;
  }
  CursorHandle SetCursor(CursorHandle cursor) override {
    return mServices != nullptr ? mServices->SetCursor(cursor) : nullptr;
  }
  bool HasTimedWork() override { return mTimedWork; }

  // Calls of one kind (the text before the first space), in order.
  std::vector<std::string> CallsOf(const std::string &kind) const {
    std::vector<std::string> found;
    for (const std::string &call : mCalls) {
      if (call.compare(0, kind.size() + 1, kind + " ") == 0 || call == kind) found.push_back(call);
    }
    return found;
  }

 private:
  void Record(const std::string &call) {
    mCalls.push_back(call);
    if (mOnCall) mOnCall(call.substr(0, call.find(' ')));
  }
  static std::string Hex(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
  }
  static std::string Point(const PointT<int32_t> &p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  }
  static std::string Rect(const RectT<int32_t> &r) {
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
           "," + std::to_string(r.height) + ")";
  }
  static std::string Index(int32_t index) { return index == 0 ? "" : " #" + std::to_string(index); }

  RCPtr<LRenderer> mRenderer;
  IWindowOSServices *mServices;
  RectRegion mDirty;
  bool mRepaintAll = false;
  uint32_t mDpiX = 0;
  uint32_t mDpiY = 0;
};

}  // namespace ZR::Testing
