#pragma once
// A double of the window services of the application for tests. The platform part answers as
// the application services double does (reach it through mApplication); root windows are made
// as LRecordingRootWindow unless the test gives another factory, and kept in a list whose first
// entry is the main root window; everything else the native window and the services ask is
// recorded or answered from fields.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ZRFramework/System/ClipBoard.h"
#include "ZRFramework/System/WindowAppServices.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/ApplicationServicesDouble.h"
#include "tests/support/RecordingRootWindow.h"

namespace ZR::Testing {

// Services is IWindowAppServices or an interface derived from it; the doubles of those derive
// from this one.
template <class Services = IWindowAppServices>
class TWindowAppServicesDouble : public TApplicationServicesDoubleBase<Services> {
 public:
  // ---- Root windows ----
  std::function<RCPtr<IRootWindow>(const RCPtr<LRenderer> &, IWindowOSServices *)> mFactory;
  std::vector<RCPtr<IRootWindow>> mRootWindows;
  RCPtr<IRootWindow> mActiveRootWindow;  // null: the main one
  std::vector<IRootWindow *> mRemoved;
  // The recording root windows the default factory made, in order.
  std::vector<RCPtr<LRecordingRootWindow>> mMade;

  // ---- Idle ----
  // OnIdle answers from the front of the queue (false when it is empty).
  std::deque<bool> mIdleAnswers;
  std::vector<bool> mIdlePasses;  // the first-pass flag of each OnIdle
  std::function<void()> mOnIdle;
  int mWakeCount = 0;

  // ---- The rest ----
  RectT<int32_t> mVirtualScreen{0, 0, 1600, 1200};
  RendererType mRendererType = kRendererTypeGDI;
  std::vector<std::pair<uint32_t, intptr_t>> mPowerEvents;
  std::vector<std::wstring> mCommandLines;
  std::map<std::wstring, CursorHandle> mCursors;
  std::vector<std::string> mStatus;  // "set <text> now|queued", "reset now|queued"
  RCPtr<LClipboard> mClipboard;
  StringT<wchar_t, char> mMainWindowClassName = L"TestMainWindowClass";
  struct ProfileWrite {
    std::wstring section;
    std::wstring entry;
    std::vector<uint8_t> bytes;
  };
  std::vector<ProfileWrite> mProfileWrites;
  RCPtr<LMeasurementRenderer> mMeasurementRenderer;

  // ---- IRendererServices ----
  RCPtr<LMeasurementRenderer> GetMeasurementRenderer() override { return mMeasurementRenderer; }

  // ---- IWindowAppServices ----
  RCPtr<IRootWindow> CreateRootWindow(const RCPtr<LRenderer> &renderer,
                                      IWindowOSServices *services) override {
    if (mFactory) return mFactory(renderer, services);
    RCPtr<LRecordingRootWindow> root(new LRecordingRootWindow(renderer, services));
    mMade.push_back(root);
    return RCPtr<IRootWindow>(root.Get());
  }
  void AddRootWindow(const RCPtr<IRootWindow> &rootWindow) override {
    for (const RCPtr<IRootWindow> &listed : mRootWindows) {
      if (listed.Get() == rootWindow.Get()) return;
    }
    mRootWindows.push_back(rootWindow);
  }
  void RemoveRootWindow(IRootWindow *rootWindow) override {
    mRemoved.push_back(rootWindow);
    for (auto it = mRootWindows.begin(); it != mRootWindows.end(); ++it) {
      if (it->Get() == rootWindow) {
        mRootWindows.erase(it);
        break;
      }
    }
  }
  RCPtr<IRootWindow> GetActiveRootWindow() override {
    return !mActiveRootWindow.IsNull() ? mActiveRootWindow : GetMainRootWindow();
  }
  RCPtr<IRootWindow> GetMainRootWindow() override {
    return mRootWindows.empty() ? RCPtr<IRootWindow>() : mRootWindows.front();
  }
  bool OnIdle(bool firstPass) override {
    mIdlePasses.push_back(firstPass);
    if (mOnIdle) mOnIdle();
    if (mIdleAnswers.empty()) return false;
    const bool answer = mIdleAnswers.front();
    mIdleAnswers.pop_front();
    return answer;
  }
  void WakeIdle() override { ++mWakeCount; }
  RectT<int32_t> GetVirtualScreenRect() override { return mVirtualScreen; }
  RendererType GetRendererType() override { return mRendererType; }
  int32_t OnPowerBroadcast(uint32_t event, intptr_t data) override {
    mPowerEvents.emplace_back(event, data);
    return 1;
  }
  int32_t ProcessSecondInstanceCommandLine(const StringT<wchar_t, char> &commandLine) override {
    mCommandLines.emplace_back(commandLine.GetData(), static_cast<size_t>(commandLine.GetLength()));
    return 0;
  }
  CursorHandle GetAppCursor(const StringT<wchar_t, char> &name) override {
    const auto found = mCursors.find(std::wstring(name.GetData()));
    return found == mCursors.end() ? nullptr : found->second;
  }
  void SetStatusText(const StringT<wchar_t, char> &text, bool immediately) override {
    mStatus.push_back("set " + ToUtf8(text) + (immediately ? " now" : " queued"));
  }
  void ResetStatusText(bool immediately) override {
    mStatus.push_back(std::string("reset") + (immediately ? " now" : " queued"));
  }
  RCPtr<LClipboard> GetClipboard() override { return mClipboard; }
  StringT<wchar_t, char> GetMainWindowClassName() override { return mMainWindowClassName; }
  bool WriteProfileBinary(const StringT<wchar_t, char> &section,
                          const StringT<wchar_t, char> &entry,
                          const std::vector<uint8_t> &bytes) override {
    mProfileWrites.push_back({section.GetData(), entry.GetData(), bytes});
    return true;
  }
};

using CWindowAppServicesDouble = TWindowAppServicesDouble<>;

}  // namespace ZR::Testing
