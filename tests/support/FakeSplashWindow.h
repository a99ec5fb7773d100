#pragma once
// A splash window for tests of the splash thread. Everything it is asked is recorded, as lines of
// text, in a log that the test shares with it (the window itself belongs to the splash thread and
// goes with it); the test waits on the log for the thread to get somewhere. Its creation can be
// made to fail, and its destruction to hang until the test lets it go.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ZRFramework/Platform/SplashWindow.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Testing {

class CSplashWindowLog {
 public:
  void Add(const std::string &line) {
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.push_back(line);
    mChanged.notify_all();
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLines;
  }
  // Waits (real time, bounded) until the log holds at least count lines.
  bool WaitForLines(size_t count, std::chrono::milliseconds limit = kWaitLimit) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, limit, [&] { return mLines.size() >= count; });
  }
  // Lets a Destroy that was told to hang go on.
  void ReleaseDestroy() {
    std::lock_guard<std::mutex> lock(mMutex);
    mDestroyReleased = true;
    mChanged.notify_all();
  }

  bool mCreateSucceeds = true;  // set before the thread starts
  bool mDestroyHangs = false;   // set before the thread starts

 private:
  friend class CFakeSplashWindow;
  void WaitForRelease() {
    std::unique_lock<std::mutex> lock(mMutex);
    mChanged.wait_for(lock, kWaitLimit, [&] { return mDestroyReleased; });
  }

  std::mutex mMutex;
  std::condition_variable mChanged;
  std::vector<std::string> mLines;  // guarded by mMutex
  bool mDestroyReleased = false;    // guarded by mMutex
};

class CFakeSplashWindow : public Platform::ISplashWindow {
 public:
  explicit CFakeSplashWindow(std::shared_ptr<CSplashWindowLog> log) : mLog(std::move(log)) {}
  ~CFakeSplashWindow() override { mLog->Add("gone"); }

  bool Create(const std::vector<uint32_t> &pixels, int32_t width, int32_t height,
              const std::string &, std::string &error) override {
    if (!mLog->mCreateSucceeds) {
      error = "refused";
      mLog->Add("create failed");
      return false;
    }
    mLog->Add("create " + std::to_string(width) + "x" + std::to_string(height) + " " +
              std::to_string(pixels.size()));
    return true;
  }
  bool HasProgressBar() override { return mHasBar; }
  void SetProgress(int32_t position) override {
    mHasBar = true;
    mLog->Add("progress " + std::to_string(position));
  }
  void SetBarColor(uint32_t colorRef) override {
    mLog->Add("color " + std::to_string(colorRef));
  }
  void Destroy() override {
    if (mLog->mDestroyHangs) mLog->WaitForRelease();
    mLog->Add("destroy");
  }

 private:
  std::shared_ptr<CSplashWindowLog> mLog;
  bool mHasBar = false;
};

}  // namespace ZR::Testing
