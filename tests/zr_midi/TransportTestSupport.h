/*
 * Turns what a MIDI comm object delivers into plain values that a test can compare later, on its
 * own thread. LoopbackComm ties a comm object to its backend and clock, and its Register attaches
 * an LRecordingReceiver for one notification name. The receiver copies each delivery into a
 * Received entry under a mutex; the test registers first, then causes the traffic, waits with
 * WaitForCount or WaitUntil, and collects the entries with Take.
 */
#pragma once
// Helpers for the tests of the MIDI transport: a receiver that records the notifications the
// comm object delivers and lets a test wait for them (bounded), a filter, and a comm object on a
// loopback backend whose devices the test plays.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ZRFramework/Midi/MidiCaptureNotificationData.h"
#include "ZRFramework/Midi/MidiComm.h"
#include "ZRFramework/Midi/MidiConnectionStatusChangedNotificationData.h"
#include "ZRFramework/Midi/MidiDeviceStatusChecker.h"
#include "ZRFramework/Midi/MidiFilter.h"
#include "ZRFramework/Midi/MidiNotificationNames.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/Platform/Midi/LoopbackMidiBackend.h"
#include "tests/support/WaitLimits.h"

namespace ZR::midi_test {

inline constexpr std::chrono::milliseconds kWait = Testing::kWaitLimit;

// Returns a copy of the characters, so the result does not depend on the lifetime of the narrow
// string made here.
inline std::string Narrow(const StringT<wchar_t, char> &text) {
  return std::string(text.ToNarrow().GetData());
}
// A notification name as Received holds it.
inline std::string Narrow(const wchar_t *name) { return Narrow(StringT<wchar_t, char>(name)); }

// Copies the data as unsigned bytes, so that a status byte such as 0xF0 compares as 240 and not as
// -16.
inline std::vector<uint8_t> BytesOf(const LMidiCaptureNotificationData &data) {
  const auto *bytes = reinterpret_cast<const uint8_t *>(data.GetData());
  return std::vector<uint8_t>(bytes, bytes + data.GetCount());
}

// What one delivered notification carried.
struct Received {
  // Fields that the payload does not supply keep their defaults.
  std::string name;                  // the notification's name
  std::vector<uint8_t> bytes;        // captured data
  double time = 0.0;                 // captured data
  std::string portName;              // captured data and connection changes
  uintptr_t source = 0;              // captured data: the port; connection changes: the port
  // Stays -1 for other payloads, because 0 is a real value here: the connection is gone.
  int32_t connected = -1;            // connection changes
  int32_t status = -1;               // device changes
  std::thread::id thread;            // where it was delivered
  // Holds no reference; meant for comparing identity, not for calling into the sender after
  // delivery.
  LNotificationDistributor *sender = nullptr;
};

// Records every notification it receives; a hook runs after each on the delivering thread.
class LRecordingReceiver : public LNotificationClient {
 public:
  using Hook = std::function<void(LRecordingReceiver &self)>;

  // With the constructor private, this is the only way to get a receiver, so each one starts out
  // owned by an RCPtr.
  static RCPtr<LRecordingReceiver> Create(std::string label = {}) {
    return RCPtr<LRecordingReceiver>(new LRecordingReceiver(std::move(label)));
  }

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override {
    // The entry is filled before the lock is taken, so waiting threads are held up only while it
    // is appended.
    Received entry;
    entry.name = Narrow(notification->GetName());
    entry.thread = std::this_thread::get_id();
    entry.sender = sender.GetRaw();
    const LRefCountedObject *payload = notification->GetPayload().Get();
    // A cast from a null payload gives null, so a notification without a payload, or with one of
    // another type, is still recorded with its name, thread and sender.
    if (const auto *data = dynamic_cast<const LMidiCaptureNotificationData *>(payload)) {
      entry.bytes = BytesOf(*data);
      entry.time = data->GetTime();
      entry.portName = Narrow(data->GetPortName());
      entry.source = data->GetSource();
    } else if (const auto *change =
                   dynamic_cast<const LMidiConnectionStatusChangedNotificationData *>(payload)) {
      entry.portName = Narrow(change->GetPortName());
      entry.source = change->GetPort();
      entry.connected = change->GetConnected();
    } else if (const auto *device =
                   dynamic_cast<const LMidiDeviceConnectionStatusChangedNotification *>(
                       payload)) {
      entry.portName = Narrow(device->GetDeviceName());
      entry.status = device->GetStatus();
    }
    Hook hook;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mReceived.push_back(std::move(entry));
      // The hook is copied under the lock but called after its release. It can therefore call
      // Take, GetCount or SetHook on this receiver, which would deadlock on the non-recursive
      // mutex otherwise, and it stays alive if it is replaced meanwhile.
      hook = mHook;
    }
    // Waiters are woken before the hook runs, so a wait that succeeds does not mean that the hook
    // has finished.
    mChanged.notify_all();
    if (hook) hook(*this);
  }

  // An empty hook turns the call off. A delivery that has already copied the old hook still runs
  // it, as this does not wait for deliveries under way.
  void SetHook(Hook hook) {
    std::lock_guard<std::mutex> lock(mMutex);
    mHook = std::move(hook);
  }
  const std::string &GetLabel() const { return mLabel; }

  // Counts the entries since the last Take, and more than count will do. Returns at once if they
  // are already there, and false if the limit passes first.
  bool WaitForCount(size_t count, std::chrono::milliseconds limit = kWait) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, limit, [&] { return mReceived.size() >= count; });
  }
  // Waits until what was received satisfies ready.
  bool WaitUntil(const std::function<bool(const std::vector<Received> &)> &ready,
                 std::chrono::milliseconds limit = kWait) {
    // The predicate runs with the mutex held, so it must judge only the vector it is given;
    // calling this receiver's locking methods from it would deadlock.
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, limit, [&] { return ready(mReceived); });
  }
  // Leaves the record empty, so later waits count from zero: after two entries are taken,
  // WaitForCount(1) needs a new one.
  std::vector<Received> Take() {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<Received> taken;
    taken.swap(mReceived);
    return taken;
  }
  size_t GetCount() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceived.size();
  }

 private:
  explicit LRecordingReceiver(std::string label) : mLabel(std::move(label)) {}

  const std::string mLabel;
  std::mutex mMutex;  // guards mReceived and mHook
  std::condition_variable mChanged;
  std::vector<Received> mReceived;
  Hook mHook;
};

using RecordingReceiverRCPtr = RCPtr<LRecordingReceiver>;

// Accepts the messages whose first byte is one of a set; counts its copies.
class LFirstByteFilter : public LIMidiFilter {
 public:
  static RCPtr<LFirstByteFilter> Create(std::vector<uint8_t> accepted) {
    return RCPtr<LFirstByteFilter>(new LFirstByteFilter(std::move(accepted)));
  }

  bool AcceptMidiData(const signed char *bytes, int32_t count) override {
    // Refuses an empty message before its first byte is read.
    if (count <= 0) return false;
    // Without the cast 0xF0 would be read as -16 and never equal the 240 in the set. An empty set
    // accepts nothing.
    const auto first = static_cast<uint8_t>(bytes[0]);
    for (uint8_t byte : mAccepted) {
      if (byte == first) return true;
    }
    return false;
  }
  // The copy gets its own vector with the same bytes, so neither filter depends on the other's
  // lifetime.
  RCPtr<LRefCountedObject, LRefCountedObject *> CreateCopy() const override {
    return RCPtr<LRefCountedObject>(new LFirstByteFilter(mAccepted));
  }
  const std::vector<uint8_t> &GetAccepted() const { return mAccepted; }

 private:
  explicit LFirstByteFilter(std::vector<uint8_t> accepted) : mAccepted(std::move(accepted)) {}

  const std::vector<uint8_t> mAccepted;
};

// A comm object on a loopback backend with a clock the test sets.
class LoopbackComm {
 public:
  // The clock lambda keeps this object's address. The atomic member rules out copying and moving,
  // which would leave the lambda reading the old object.
  LoopbackComm()
      : mBackend(std::make_shared<LLoopbackMidiBackend>([this] { return mNowMs.load(); })),
        mComm(LMidiComm::Create(mBackend)) {}

  LLoopbackMidiBackend &Backend() { return *mBackend; }
  // Whoever keeps this pointer can outlive the LoopbackComm, but the backend's clock must not be
  // read after that, since it reads mNowMs.
  const std::shared_ptr<LLoopbackMidiBackend> &SharedBackend() { return mBackend; }
  const RCPtr<LMidiComm> &Comm() { return mComm; }
  // Time stands still between calls, so a test can predict exact time values.
  void SetNow(uint64_t ms) { mNowMs.store(ms); }

  RCPtr<LRecordingReceiver> Register(const wchar_t *notification = kNidMidiDataCaptured,
                                     std::string label = {}) {
    RCPtr<LRecordingReceiver> receiver = LRecordingReceiver::Create(std::move(label));
    receiver->RegisterNotification(NotificationDistributorRCPtr(mComm.Get()), notification);
    return receiver;
  }

  // A result other than the expected one is recorded as a failure without ending the test, so the
  // caller may go on with a null port. Tests of a refused opening pass the code they expect.
  RCPtr<LRefCountedObject> OpenCapture(const wchar_t *name, ZRRESULT expected = S_OK) {
    RCPtr<LRefCountedObject> port;
    const ZRRESULT result = mComm->OpenCapturePort(name, port, false);
    if (result != expected) ADD_FAILURE() << "OpenCapturePort gave " << result;
    return port;
  }
  RCPtr<LRefCountedObject> OpenRender(const wchar_t *name, ZRRESULT expected = S_OK) {
    RCPtr<LRefCountedObject> port;
    const ZRRESULT result = mComm->OpenRenderPort(name, port, false);
    if (result != expected) ADD_FAILURE() << "OpenRenderPort gave " << result;
    return port;
  }

 private:
  // Declared first so that the clock has a value before the backend is built and still has one
  // while the comm object and backend are destroyed, in that order.
  std::atomic<uint64_t> mNowMs{1000};
  std::shared_ptr<LLoopbackMidiBackend> mBackend;
  RCPtr<LMidiComm> mComm;
};

}  // namespace ZR::midi_test
