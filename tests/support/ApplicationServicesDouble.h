#pragma once
// A double of the application services for tests: message boxes are recorded and answered from a
// queue (IDOK when it is empty); the settings store and names are whatever the test sets. A box
// runs a modal loop, in which the program's other windows go on: a test queues what happens there
// while a box is open, and each box recorded runs the next queued action before it answers.
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "ZRFramework/System/ApplicationServices.h"

namespace ZR::Testing {

class CApplicationServicesDouble : public IApplicationServices {
 public:
  struct MessageBoxCall {
    StringT<wchar_t, char> text;
    StringT<wchar_t, char> caption;
    uint32_t type;
  };

  int32_t ShowMessageBox(const StringT<wchar_t, char> &text, const StringT<wchar_t, char> &caption,
                         uint32_t type) override {
    mMessageBoxes.push_back({text, caption, type});
    if (!mWhileOpen.empty()) {
      // Taken off first: the action may show a box of its own.
      const std::function<void()> action = std::move(mWhileOpen.front());
      mWhileOpen.pop_front();
      if (action) action();
    }
    if (mAnswers.empty()) return IDOK;
    const int32_t answer = mAnswers.front();
    mAnswers.pop_front();
    return answer;
  }
  void *GetActiveWindowHandle() override { return nullptr; }
  IIniFileManager *GetIniFileManager() override { return mIniFileManager; }
  IniFileInfo *GetSettingsFile(int32_t kind) override {
    return kind >= 0 && kind < 2 ? mSettingsFiles[kind] : nullptr;
  }
  StringT<wchar_t, char> GetProductName() override { return mProductName; }
  StringT<wchar_t, char> GetSettingsVersion() override { return mSettingsVersion; }

  void QueueMessageBoxAnswer(int32_t answer) { mAnswers.push_back(answer); }
  void QueueWhileMessageBoxOpen(std::function<void()> action) { mWhileOpen.push_back(std::move(action)); }
  const std::vector<MessageBoxCall> &GetMessageBoxes() const { return mMessageBoxes; }

  IIniFileManager *mIniFileManager = nullptr;
  IniFileInfo *mSettingsFiles[2] = {nullptr, nullptr};
  StringT<wchar_t, char> mProductName = L"TRX88 Editor";
  StringT<wchar_t, char> mSettingsVersion = L"1_0_0";

 private:
  std::deque<int32_t> mAnswers;
  std::deque<std::function<void()>> mWhileOpen;
  std::vector<MessageBoxCall> mMessageBoxes;
};

// The base of the doubles of the interfaces that later libraries derive from the application
// services: the platform part is forwarded to the plain double in mApplication, where a test
// queues answers and sets names; the derived double adds the rest of its interface.
template <class Services>
class TApplicationServicesDoubleBase : public Services {
 public:
  int32_t ShowMessageBox(const StringT<wchar_t, char> &text, const StringT<wchar_t, char> &caption,
                         uint32_t type) override {
    return mApplication.ShowMessageBox(text, caption, type);
  }
  void *GetActiveWindowHandle() override { return mApplication.GetActiveWindowHandle(); }
  IIniFileManager *GetIniFileManager() override { return mApplication.GetIniFileManager(); }
  IniFileInfo *GetSettingsFile(int32_t kind) override { return mApplication.GetSettingsFile(kind); }
  StringT<wchar_t, char> GetProductName() override { return mApplication.GetProductName(); }
  StringT<wchar_t, char> GetSettingsVersion() override { return mApplication.GetSettingsVersion(); }

  CApplicationServicesDouble mApplication;
};

}  // namespace ZR::Testing
