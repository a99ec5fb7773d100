#pragma once
// The door between a backend's delivering thread and an input port's receiver. Input passes only
// while the port is started and its receiver attached; once Detach (or SetStarted(false))
// returns, no call reaches the receiver any more, except that a receiver which closes or stops
// its own port from inside a call finishes that call.
#include <atomic>
#include <mutex>
#include <thread>

#include "ZRFramework/Platform/Midi/MidiBackend.h"

namespace ZR {

class LMidiReceiverGate {
 public:
  explicit LMidiReceiverGate(IMidiInputReceiver &receiver) : mReceiver(&receiver) {}

  // Runs call(receiver) when the port is started and the receiver attached; returns whether it
  // ran.
  template <class Call>
  bool Deliver(Call &&call) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mReceiver == nullptr || !mStarted) {
      return false;
    }
    mDeliveringThread.store(std::this_thread::get_id());
    call(*mReceiver);
    mDeliveringThread.store(std::thread::id());
    return true;
  }

  void SetStarted(bool started) {
    Change([&] { mStarted = started; });
  }
  void Detach() {
    Change([&] { mReceiver = nullptr; });
  }
  bool IsStarted() {
    bool started = false;
    Change([&] { started = mStarted; });
    return started;
  }

 private:
  template <class F>
  void Change(F &&change) {
    if (mDeliveringThread.load() == std::this_thread::get_id()) {
      // Called from inside a receiver call: this thread already holds the lock.
      change();
      return;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    change();
  }

  std::mutex mMutex;  // held while a receiver call runs; guards mReceiver and mStarted
  IMidiInputReceiver *mReceiver;
  bool mStarted = false;
  std::atomic<std::thread::id> mDeliveringThread{};
};

}  // namespace ZR
