#pragma once
// What the global-settings tests share: a record of the wake-ups of the user-interface thread
// that a test can wait for, the MIDI manager on a loopback backend with the controller emulator
// plugged in, and a clock that records the pauses it is asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <thread>
#include <vector>

#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "ZRFramework/Midi/MidiComm.h"
#include "ZRFramework/Platform/Midi/LoopbackMidiBackend.h"
#include "ZRFramework/Threads/Clock.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RecordingClock.h"
#include "tests/support/trx88_emulator/Trx88LoopbackEmulator.h"
#include "tests/support/WaitLimits.h"

namespace trx88_ui_settings_test {

using Bytes = std::vector<uint8_t>;

// Counts wake-ups from any thread; a test waits, bounded, for the count it expects.
class CWakeRecorder {
 public:
  void Wake() {
    std::lock_guard<std::mutex> lock(mMutex);
    ++mCount;
    mChanged.notify_all();
  }
  int Count() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCount;
  }
  bool WaitFor(int count, std::chrono::milliseconds limit = ZR::Testing::kWaitLimit) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, limit, [&] { return mCount >= count; });
  }

 private:
  std::mutex mMutex;
  std::condition_variable mChanged;
  int mCount = 0;
};

// The manager's firmware checks and sends, recorded; either may be given a scripted answer in
// place of the real one.
class LRecordingMidiManager : public ZR::LMidiManager {
 public:
  static ZR::RCPtr<LRecordingMidiManager> Make() {
    ZR::RCPtr<LRecordingMidiManager> manager(new LRecordingMidiManager());
    manager->Initialize();
    return manager;
  }
  int32_t IsDeviceFirmwareVersionUseable(bool &usable) override {
    ++mFirmwareChecks;
    if (mFirmwareAnswer) {
      usable = false;
      return *mFirmwareAnswer;
    }
    return LMidiManager::IsDeviceFirmwareVersionUseable(usable);
  }
  int32_t SendMidiMessage(const ZR::MidiMessage &message) override {
    const auto *first = reinterpret_cast<const uint8_t *>(message.GetConstData());
    mSent.emplace_back(first, first + message.GetCount());
    if (mSendAnswer) return *mSendAnswer;
    return LMidiManager::SendMidiMessage(message);
  }

  int mFirmwareChecks = 0;
  std::vector<Bytes> mSent;
  std::optional<int32_t> mFirmwareAnswer;
  std::optional<int32_t> mSendAnswer;

 private:
  LRecordingMidiManager() = default;
  ~LRecordingMidiManager() override = default;
};

// A loopback backend for the process's comm object with the controller emulator plugged in, and
// the MIDI manager on it. The manager is let go before the emulator, and the comm object with
// it, so that the next test's manager gets a comm object on its own backend.
class CEmulatedController {
 public:
  CEmulatedController()
      : mBackend(std::make_shared<ZR::LLoopbackMidiBackend>()),
        mTrx88(std::make_unique<ZR::LTrx88LoopbackEmulator>(mBackend)) {}
  ~CEmulatedController() { Release(); }
  CEmulatedController(const CEmulatedController &) = delete;
  CEmulatedController &operator=(const CEmulatedController &) = delete;

  const ZR::RCPtr<LRecordingMidiManager> &CreateManager() {
    ZR::SetMidiCommBackend(mBackend);
    mManager = LRecordingMidiManager::Make();
    return mManager;
  }
  void Release() {
    if (!mManager.IsNull()) {
      ZR::RCPtr<ZR::LMidiCommInterface> comm = mManager->GetMidiComm();
      mManager->Stop();
      mManager->ClosePorts();
      mManager.Reset();
      // A delivery still under way holds the comm object for a moment.
      const auto deadline = ZR::Testing::WaitDeadline();
      while (!comm.IsNull() && comm->GetRefCount() - comm->GetInternalRefCount() > 1 &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
      }
      EXPECT_LE(comm->GetRefCount() - comm->GetInternalRefCount(), 1)
          << "something still holds the comm object";
    }
    mManager.Reset();
    mTrx88.reset();
    ZR::SetMidiCommBackend(nullptr);
  }

  // Lets the manager go and starts again with a new backend and a new emulator, plugged in.
  void Renew() {
    Release();
    mBackend = std::make_shared<ZR::LLoopbackMidiBackend>();
    mTrx88 = std::make_unique<ZR::LTrx88LoopbackEmulator>(mBackend);
  }

  ZR::LTrx88Emulator &Emulator() { return mTrx88->Emulator(); }
  ZR::LTrx88LoopbackEmulator &Device() { return *mTrx88; }
  const ZR::RCPtr<LRecordingMidiManager> &Manager() const { return mManager; }

 private:
  std::shared_ptr<ZR::LLoopbackMidiBackend> mBackend;
  std::unique_ptr<ZR::LTrx88LoopbackEmulator> mTrx88;
  ZR::RCPtr<LRecordingMidiManager> mManager;
};

// The manual clock of the control tests with every pause recorded, so that a test sees the
// pauses between tries without waiting for them.
using CRecordingClock = ZR::Testing::CRecordingClock;

}  // namespace trx88_ui_settings_test
