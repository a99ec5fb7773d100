#pragma once
// The native window of a root window for headless tests: geometry, DPI, pointer, buttons,
// activity and focus are whatever the test sets; invalidations, the title, cursors, client areas
// asked for, modal ends, focus requests and caret calls are recorded. Asking for a client area
// moves and sizes the window at once, as a window manager that grants every request would.
// Its modal loop runs what the test scripts (one step, then idle passes until EndModal).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ZRFramework/System/WindowOSServices.h"

namespace ZR::Testing {

class CFakeWindowServices : public IWindowOSServices {
 public:
  // ---- What it answers ----
  PointT<int32_t> mScreenOrigin{100, 50};  // the client area's top left on the screen
  SizeT<int32_t> mClientSize{900, 600};
  uint32_t mDpiX = 96;
  uint32_t mDpiY = 96;
  PointT<int32_t> mCursor{0, 0};  // client coordinates
  uint32_t mButtons = 0;
  bool mActive = true;
  bool mHasFocus = true;
  bool mModal = false;
  NativeWindowHandle mHandle = nullptr;
  NativeWindowHandle mParent = nullptr;
  CursorHandle mCurrentCursor = nullptr;

  // ---- What it records ----
  std::vector<RectT<int32_t>> mInvalidatedAreas;
  int32_t mInvalidateAllCount = 0;
  std::wstring mTitle;
  int32_t mTitleCount = 0;
  std::vector<CursorHandle> mCursors;
  std::vector<RectT<int32_t>> mClientAreas;
  std::vector<int32_t> mEndModalResults;
  int32_t mSetFocusCount = 0;
  std::vector<bool> mCarets;
  int32_t mRedrawCount = 0;  // repaints asked for at once

  ZRRESULT SetTitle(const StringT<wchar_t, char> &title) override {
    mTitle.assign(title.GetData(), static_cast<size_t>(title.GetLength()));
    ++mTitleCount;
    return S_OK;
  }
  ZRRESULT InvalidateAll() override {
    ++mInvalidateAllCount;
    return S_OK;
  }
  ZRRESULT InvalidateArea(const RectT<int32_t> &area) override {
    mInvalidatedAreas.push_back(area);
    return S_OK;
  }
  ZRRESULT GetClientArea(RectT<int32_t> &area) override {
    area = {0, 0, mClientSize.width, mClientSize.height};
    return S_OK;
  }
  PointT<int32_t> &ScreenToClientPoint(PointT<int32_t> &out, const PointT<int32_t> &point) override {
    out = {point.x - mScreenOrigin.x, point.y - mScreenOrigin.y};
    return out;
  }
  PointT<int32_t> &ClientToScreenPoint(PointT<int32_t> &out, const PointT<int32_t> &point) override {
    out = {point.x + mScreenOrigin.x, point.y + mScreenOrigin.y};
    return out;
  }
  ZRRESULT SetClientArea(const RectT<int32_t> &screenArea) override {
    mClientAreas.push_back(screenArea);
    mScreenOrigin = {screenArea.x, screenArea.y};
    mClientSize = {screenArea.width, screenArea.height};
    return S_OK;
  }
  bool Show(int32_t) override { return true; }
  ZRRESULT Redraw() override {
    ++mRedrawCount;
    return S_OK;
  }
  ZRRESULT BringToTop() override { return S_OK; }
  ZRRESULT SetTopMost(bool) override { return S_OK; }
  ZRRESULT EndModal(int32_t result) override {
    mEndModalResults.push_back(result);
    return S_OK;
  }
  // The modal loop: the scripted step (what the user does once the window runs modally), then
  // the application's idle pass until EndModal is called, at most mModalPassLimit passes. It
  // returns the first result given to EndModal, or kModalLoopNotEnded when the passes ran out.
  // Without a step and an idle pass it returns -1 at once, as when the application quits.
  static constexpr int32_t kModalLoopNotEnded = -2;
  std::function<void()> mModalStep;
  std::function<void()> mIdlePass;
  int32_t mModalPassLimit = 1000;
  int32_t mModalLoopCount = 0;
  int32_t RunModalLoop() override {
    ++mModalLoopCount;
    if (!mModalStep && !mIdlePass) return -1;
    const size_t ends = mEndModalResults.size();
    const bool wasModal = mModal;
    mModal = true;
    if (mModalStep) mModalStep();
    for (int32_t pass = 0; pass < mModalPassLimit && mEndModalResults.size() == ends; ++pass) {
      if (mIdlePass) mIdlePass();
    }
    mModal = wasModal;
    return mEndModalResults.size() == ends ? kModalLoopNotEnded : mEndModalResults[ends];
  }
  bool IsModal() override { return mModal; }
  bool IsActive() override { return mActive; }
  bool HasFocus() override { return mHasFocus; }
  ZRRESULT SetFocus() override {
    ++mSetFocusCount;
    return S_OK;
  }
  CursorHandle SetCursor(CursorHandle cursor) override {
    mCursors.push_back(cursor);
    const CursorHandle previous = mCurrentCursor;
    mCurrentCursor = cursor;
    return previous;
  }
  PointT<int32_t> &GetCursorPosition(PointT<int32_t> &out) override {
    out = mCursor;
    return out;
  }
  uint32_t GetMouseButtons() override { return mButtons; }
  NativeWindowHandle GetNativeHandle() override { return mHandle; }
  NativeWindowHandle GetNativeParent() override { return mParent; }
  void SetCaret(bool visible, int32_t) override { mCarets.push_back(visible); }
  ZRRESULT GetDpi(uint32_t &dpiX, uint32_t &dpiY) override {
    dpiX = mDpiX;
    dpiY = mDpiY;
    return S_OK;
  }
};

}  // namespace ZR::Testing
