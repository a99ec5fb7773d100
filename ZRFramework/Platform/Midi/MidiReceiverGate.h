#pragma once
// The door between a backend's delivering thread and an input port's receiver. Input passes only
// while the port is started and its receiver attached; once Detach (or SetStarted(false))
// returns, no call reaches the receiver any more, except that a receiver which closes or stops
// its own port from inside a call finishes that call.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "ZRFramework/Platform/Midi/MidiBackend.h"
#include "ZRFramework/Platform/Midi/MidiStreamParser.h"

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

// Hands what a backend's stream parser finds through the gate to the receiver, time-stamped
// with the moment it arrived.
class CGatedStreamSink : public LMidiStreamParser::ISink {
 public:
  CGatedStreamSink(LMidiReceiverGate &gate, uint32_t timeMs) : mGate(gate), mTimeMs(timeMs) {}
  void OnShortMessage(uint32_t message) override {
    mGate.Deliver([&](IMidiInputReceiver &receiver) {
      receiver.OnMidiShortMessage(message, mTimeMs);
    });
  }
  void OnSysExData(const uint8_t *bytes, size_t count) override {
    mGate.Deliver([&](IMidiInputReceiver &receiver) {
      receiver.OnMidiSysExData(bytes, count, MidiSysExFraming::kStream);
    });
  }

 private:
  LMidiReceiverGate &mGate;
  uint32_t mTimeMs;
};

// What every backend's input port does alike: a closed port refuses everything, starting records
// where the time stamps count from and then opens the gate, stopping closes the gate.
class LGatedMidiInputPort : public IMidiInputPort {
 public:
  MMRESULT Start() override {
    if (mClosed) {
      return MMSYSERR_INVALHANDLE;
    }
    const MMRESULT result = OnStart();
    if (result != MMSYSERR_NOERROR) {
      return result;
    }
    mGate.SetStarted(true);
    return MMSYSERR_NOERROR;
  }
  MMRESULT Stop() override {
    if (mClosed) {
      return MMSYSERR_INVALHANDLE;
    }
    mGate.SetStarted(false);
    return MMSYSERR_NOERROR;
  }
  MMRESULT Reset() override { return Stop(); }
  void Close() override {
    if (mClosed) {
      return;
    }
    mClosed = true;
    OnClose();
  }
  bool IsValid() override { return !mClosed && IsDeviceConnected(); }
  const std::string &GetDeviceName() const override { return mName; }

 protected:
  // The gate lives in the input state that the derived port holds for its whole life.
  LGatedMidiInputPort(LMidiReceiverGate &gate, std::string name)
      : mGate(gate), mName(std::move(name)) {}

  // Records where the time stamps count from; a failure leaves the port stopped.
  virtual MMRESULT OnStart() = 0;
  // Takes the port off the device and detaches the gate, in the order the backend needs.
  // Derived ports call Close from their destructors, since this is virtual.
  virtual void OnClose() = 0;
  virtual bool IsDeviceConnected() = 0;

 private:
  LMidiReceiverGate &mGate;
  std::string mName;
  bool mClosed = false;
};

}  // namespace ZR
