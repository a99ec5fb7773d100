#pragma once
// A window backend for headless tests of the native window. Its state is plain fields the test
// sets (sizes, positions, the active window, the pointer, the DPI); what the window asks of it is
// recorded. It is also the scripted event source of the window's modal loop: each pass of the
// loop runs the next step of mScript (which usually sends events through mSink), and a step that
// returns false stands for the application's quit request.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ZRFramework/Platform/ModalWindows.h"
#include "ZRFramework/Platform/WindowBackend.h"

namespace ZR::Testing {

class CFakeWindowBackend : public Platform::IWindowBackend {
 public:
  // ---- The system's side, set by the test ----
  Platform::IWindowEventSink *mSink = nullptr;
  bool mCreateSucceeds = true;
  SizeT<int32_t> mClientSize{400, 300};
  PointT<int32_t> mClientOrigin{110, 220};
  RectT<int32_t> mFrame{100, 200, 420, 330};
  RectT<int32_t> mMonitor{0, 0, 1600, 1200};
  Platform::SWindowState mState;
  void *mActiveWindow = nullptr;  // the process's active window
  void *mPendingFocusWindow = nullptr;  // the window the focus was handed to, not yet heard of
  bool mFocus = false;
  // Asked as the window's modal loop ends: the window that takes the focus back from it, by
  // what the display and the toolkit would say; none when not set.
  std::function<void *()> mFindFocusHeir;
  uint32_t mFocusHeirTime = 0;  // the display's time the heir was found at
  std::map<void *, bool> mInsensitive;  // windows made insensitive
  PointT<int32_t> mPointer{0, 0};
  uint32_t mPointerButtons = 0;
  uint32_t mDoubleClickTime = 400;
  int32_t mDoubleClickDistance = 5;
  uint32_t mDpi = 96;
  void *mParent = nullptr;
  // The native handle of this fake: its own address.
  void *Handle() { return this; }

  // ---- What the window asked, read by the test ----
  Platform::SWindowCreateRequest mRequest;
  bool mExists = false;
  int mDestroyCount = 0;
  std::string mTitle;
  std::vector<std::string> mInvalidations;  // "all" or "(x,y,w,h)"
  std::vector<SizeT<int32_t>> mSizeRequests;
  std::vector<int32_t> mShowCommands;
  int mProcessUpdatesCount = 0;
  int mGrabFocusCount = 0;
  void *mCursor = nullptr;
  int mCursorCalls = 0;
  bool mKeepAbove = false;
  bool mModalHint = false;
  bool mFileDropEnabled = false;
  uint32_t mTimerPeriod = 0;  // 0 while the timer is stopped
  int mTimerStarts = 0;
  std::vector<void *> mPresented;
  std::vector<uint32_t> mPresentedTimes;  // the display's time of each PresentWindow
  int mPresentedOnceGone = 0;  // windows presented by this one after its own window went
  std::vector<std::function<void()>> mDeferred;

  // ---- The script of the modal loop ----
  std::deque<std::function<bool()>> mScript;
  // Runs when the loop waits with nothing scripted (the window's timer, say); without it the
  // wait ends as a quit request, so that a test never hangs.
  std::function<bool()> mWhenNothingWaits;
  int mIterations = 0;

  // Runs the deferred calls posted so far.
  void RunDeferred() {
    std::vector<std::function<void()>> calls;
    calls.swap(mDeferred);
    for (const std::function<void()> &call : calls) call();
  }

  // ---- IWindowBackend ----
  bool Create(const Platform::SWindowCreateRequest &request,
              Platform::IWindowEventSink *sink) override {
    mRequest = request;
    if (!mCreateSucceeds) return false;
    mSink = sink;
    mParent = request.parent;
    mExists = true;
    return true;
  }
  void Destroy() override {
    if (!mExists) return;
    mExists = false;
    ++mDestroyCount;
    mTimerPeriod = 0;
  }
  bool Exists() const override { return mExists; }
  void SetTitle(const std::string &title) override { mTitle = title; }
  void Invalidate(const RectT<int32_t> *area) override {
    if (area == nullptr) {
      mInvalidations.push_back("all");
    } else {
      mInvalidations.push_back("(" + std::to_string(area->x) + "," + std::to_string(area->y) +
                               "," + std::to_string(area->width) + "," +
                               std::to_string(area->height) + ")");
    }
  }
  void ProcessUpdates() override { ++mProcessUpdatesCount; }
  SizeT<int32_t> GetClientSize() override { return mExists ? mClientSize : SizeT<int32_t>{0, 0}; }
  PointT<int32_t> GetClientOrigin() override { return mClientOrigin; }
  RectT<int32_t> GetFrameRect() override { return mFrame; }
  RectT<int32_t> GetMonitorRect() override { return mMonitor; }
  void SetClientRect(const RectT<int32_t> &screenRect) override {
    mFrame = {screenRect.x - (mClientOrigin.x - mFrame.x), screenRect.y - (mClientOrigin.y - mFrame.y),
              screenRect.width + (mFrame.width - mClientSize.width),
              screenRect.height + (mFrame.height - mClientSize.height)};
    mClientOrigin = {screenRect.x, screenRect.y};
    mClientSize = {screenRect.width, screenRect.height};
  }
  void RequestClientSize(const SizeT<int32_t> &size) override { mSizeRequests.push_back(size); }
  bool Show(int32_t showCommand) override {
    mShowCommands.push_back(showCommand);
    const bool was = mState.visible;
    mState.visible = showCommand != Platform::SW_HIDE;
    return was;
  }
  Platform::SWindowState GetState() override { return mState; }
  void Present() override { mPresented.push_back(this); }
  void PresentOnRequest() override { mPresented.push_back(this); }
  void SetKeepAbove(bool above) override { mKeepAbove = above; }
  void *GetActiveNativeWindow() override { return mActiveWindow; }
  void *GetPendingFocusWindow() override { return mPendingFocusWindow; }
  bool HasFocus() override { return mFocus; }
  Platform::SFocusHeir FindFocusHeir() override {
    return {mFindFocusHeir ? mFindFocusHeir() : nullptr, mFocusHeirTime};
  }
  void GrabFocus() override { ++mGrabFocusCount; }
  bool IsSensitive(void *nativeWindow) override {
    return !mInsensitive[nativeWindow != nullptr ? nativeWindow : this];
  }
  void SetSensitive(void *nativeWindow, bool sensitive) override {
    mInsensitive[nativeWindow != nullptr ? nativeWindow : this] = !sensitive;
  }
  void PresentWindow(void *nativeWindow, uint32_t time) override {
    mPresented.push_back(nativeWindow);
    mPresentedTimes.push_back(time);
    if (!mExists) ++mPresentedOnceGone;
  }
  void SetModalHint(bool modal) override { mModalHint = modal; }
  // Every fake shows: the innermost window whose modal loop runs.
  void *GetInnermostModalWindow() override {
    const std::vector<void *> &modal = Platform::GetModalWindows();
    return modal.empty() ? nullptr : modal.back();
  }
  void SetCursor(void *cursor) override {
    mCursor = cursor;
    ++mCursorCalls;
  }
  // Nothing waits for a display, nor in one.
  void ShowRequestsNow() override {}
  void DeliverWaitingCloseRequests() override {}
  PointT<int32_t> GetPointer(uint32_t &buttons) override {
    buttons = mPointerButtons;
    return mPointer;
  }
  uint32_t GetDoubleClickTime() override { return mDoubleClickTime; }
  int32_t GetDoubleClickDistance() override { return mDoubleClickDistance; }
  void GetDpi(uint32_t &dpiX, uint32_t &dpiY) override { dpiX = dpiY = mDpi; }
  void *GetNativeHandle() override { return mExists ? this : nullptr; }
  void *GetNativeParent() override { return mExists ? mParent : nullptr; }
  void EnableFileDrop() override { mFileDropEnabled = true; }
  void StartTimer(uint32_t milliseconds) override {
    mTimerPeriod = milliseconds;
    ++mTimerStarts;
  }
  void StopTimer() override { mTimerPeriod = 0; }
  bool RunEventIteration() override {
    ++mIterations;
    if (mScript.empty()) return mWhenNothingWaits ? mWhenNothingWaits() : false;
    const std::function<bool()> step = mScript.front();
    mScript.pop_front();
    return step();
  }
  bool HasPendingEvents() override { return !mScript.empty(); }
  void PostDeferred(std::function<void()> function) override {
    mDeferred.push_back(std::move(function));
  }
  std::optional<Platform::SX11Drawable> GetX11Drawable(bool) override { return std::nullopt; }
};

}  // namespace ZR::Testing
