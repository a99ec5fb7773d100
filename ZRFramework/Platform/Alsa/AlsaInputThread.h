#pragma once
// The ALSA backend's one input thread: it waits on the sequencer's input descriptors, takes every
// event that has arrived and hands the bytes of those from an open input port's device through
// that port's gate to its receiver.
//
// A wait interrupted by a signal is simply repeated. Any other failure of the wait ends the
// thread for good: it is logged, every input is marked failed (so that its port reports itself
// invalid, the device status check sees the device gone, and the next open starts on a fresh
// sequencer).
#include <alsa/asoundlib.h>
#include <poll.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "ZRFramework/Platform/Alsa/AlsaSequencerHelpers.h"
#include "ZRFramework/Platform/Midi/MidiReceiverGate.h"
#include "ZRFramework/Platform/Midi/MidiStreamParser.h"

namespace ZR {

// One open input port as the input thread sees it.
struct AlsaInputState {
  AlsaInputState(IMidiInputReceiver &receiver, const snd_seq_addr_t &device)
      : gate(receiver), device(device) {}

  LMidiReceiverGate gate;
  const snd_seq_addr_t device;
  std::atomic<uint64_t> startMs{0};
  std::atomic<bool> resynchronise{false};
  // Set when the input thread has stopped for good: nothing arrives on this input any more.
  std::atomic<bool> failed{false};
  LMidiStreamParser parser;  // used by the input thread only
};

// The input side of a sequencer: the sequencer's own, or a test's.
class IAlsaInputSource {
 public:
  // The descriptors that become readable when input arrives.
  virtual std::vector<pollfd> GetInputDescriptors() = 0;
  // poll(2) on the descriptors without a time limit: the number ready, or -1 with errno set.
  virtual int Poll(std::span<pollfd> descriptors) = 0;
  // The next event that has arrived (snd_seq_event_input): 0 or more with event set, -EAGAIN
  // when none is waiting, -ENOSPC when events were lost, another negative errno on failure.
  virtual int ReadEvent(snd_seq_event_t *&event) = 0;

 protected:
  ~IAlsaInputSource() = default;
};

// A steady clock in milliseconds, for the time stamps of input.
uint64_t AlsaSteadyMilliseconds();

class LAlsaInputThread {
 public:
  // Null when the thread's wake-up descriptor cannot be made. The source must outlive the
  // thread object.
  static std::unique_ptr<LAlsaInputThread> Start(IAlsaInputSource &source);
  // Wakes the thread and waits for it to end.
  ~LAlsaInputThread();
  LAlsaInputThread(const LAlsaInputThread &) = delete;
  LAlsaInputThread &operator=(const LAlsaInputThread &) = delete;

  // Events addressed to the local port go to the input from now on, until RemoveInput. An input
  // added after the thread has failed is marked failed at once.
  void AddInput(int localPort, std::shared_ptr<AlsaInputState> input);
  void RemoveInput(int localPort);
  // Whether the thread has stopped for good after a failure; every input it held is marked
  // failed by then.
  bool HasFailed() const { return mFailed.load(); }

 private:
  LAlsaInputThread(IAlsaInputSource &source, int wakeFd);
  void Run();
  void ReadEvents(LAlsaEventDecoder &decoder, std::vector<uint8_t> &bytes);
  void HandleEvent(const snd_seq_event_t &event, LAlsaEventDecoder &decoder,
                   std::vector<uint8_t> &bytes);
  void Fail(int error);

  IAlsaInputSource &mSource;
  const int mWakeFd;
  std::atomic<bool> mStopping{false};

  std::mutex mInputsMutex;  // guards mInputs and the moment mFailed is set
  std::map<int, std::shared_ptr<AlsaInputState>> mInputs;
  std::atomic<bool> mFailed{false};

  std::thread mThread;  // last: started once everything it uses is in place
};

}  // namespace ZR
