#pragma once
// An in-process MIDI backend for tests, in which the test plays the devices: it plugs in devices
// under a name, sends them input for the program (short messages, System Exclusive in chunks of
// any size or in 256-byte buffers), sees what the program sends them, and unplugs them again.
//
// Input is handed to the receivers on the thread that calls the device's Send operations;
// what the program sends reaches the device (and its receive handler) on the sending thread.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "ZRFramework/Platform/Midi/MidiBackend.h"

namespace ZR {

// One message the program sent to a device.
struct LoopbackMidiMessage {
  bool isShort = false;
  // For a short message: the packed word, reduced to the bytes its status byte implies.
  uint32_t shortMessage = 0;
  // The bytes sent (a short message's too).
  std::vector<uint8_t> bytes;
  // The device's writable port it was sent to.
  int port = 0;
};

struct LoopbackDeviceOptions {
  // Ports the program can open for input (the device sends on them) and for output.
  int readablePorts = 1;
  int writablePorts = 1;
  // kBuffers: System Exclusive input comes in 256-byte buffers as the multimedia API returns them.
  MidiSysExFraming framing = MidiSysExFraming::kStream;
};

class LLoopbackMidiBackend;
struct LoopbackInputState;

class LLoopbackMidiDevice {
 public:
  using Clock = std::function<uint64_t()>;
  using ReceiveHandler = std::function<void(const LoopbackMidiMessage &)>;

  LLoopbackMidiDevice(std::string name, int number, const LoopbackDeviceOptions &options,
                      Clock clock);
  LLoopbackMidiDevice(const LLoopbackMidiDevice &) = delete;
  LLoopbackMidiDevice &operator=(const LLoopbackMidiDevice &) = delete;

  const std::string &GetName() const { return mName; }
  int GetNumber() const { return mNumber; }
  const LoopbackDeviceOptions &GetOptions() const { return mOptions; }
  bool IsPlugged() const;

  // Input for the program on the device's readable port. Each returns the number of started
  // input ports that got it (0 while unplugged or when nobody listens).
  int SendShortMessage(uint32_t message, int port = 0);
  // A System Exclusive message (or any part of one): in pieces of chunkSize bytes (0: in one
  // piece); with kBuffers framing always in 256-byte buffers.
  int SendSysEx(std::span<const uint8_t> bytes, size_t chunkSize = 0, int port = 0);
  // One piece exactly as given, with the device's framing.
  int SendSysExData(std::span<const uint8_t> bytes, int port = 0);

  // What the program sent, oldest first; taking empties the list.
  std::vector<LoopbackMidiMessage> TakeReceived();
  // Waits until at least count messages are waiting to be taken; false when timeout passed.
  bool WaitForReceived(size_t count, std::chrono::milliseconds timeout);
  // Called on the sending thread for every message the program sends, after it is recorded.
  void SetReceiveHandler(ReceiveHandler handler);

  // Failures to play: the results of the next opens, starts and sends (MMSYSERR_NOERROR: none).
  void SetOpenResult(MMRESULT result);
  void SetStartResult(MMRESULT result);
  void SetSendResult(MMRESULT result);

  int GetOpenInputCount() const;
  int GetOpenOutputCount() const;

 private:
  friend class LLoopbackMidiBackend;
  friend class LLoopbackMidiInputPort;
  friend class LLoopbackMidiOutputPort;

  int Deliver(int port, const std::function<void(IMidiInputReceiver &, uint32_t)> &call);
  void SetPlugged(bool plugged);
  MMRESULT GetOpenResult() const;
  MMRESULT GetStartResult() const;
  void AddInput(const std::shared_ptr<LoopbackInputState> &input);
  void RemoveInput(const std::shared_ptr<LoopbackInputState> &input);
  void ChangeOutputCount(int delta);
  MMRESULT Receive(LoopbackMidiMessage message);
  uint64_t Now() const { return mClock(); }

  const std::string mName;
  const int mNumber;
  const LoopbackDeviceOptions mOptions;
  const Clock mClock;

  mutable std::mutex mMutex;  // guards every member below
  std::condition_variable mReceivedChanged;
  bool mPlugged = true;
  MMRESULT mOpenResult = MMSYSERR_NOERROR;
  MMRESULT mStartResult = MMSYSERR_NOERROR;
  MMRESULT mSendResult = MMSYSERR_NOERROR;
  std::vector<std::shared_ptr<LoopbackInputState>> mInputs;
  int mOpenOutputs = 0;
  std::vector<LoopbackMidiMessage> mReceived;
  ReceiveHandler mHandler;
};

class LLoopbackMidiBackend : public IMidiBackend {
 public:
  using Clock = LLoopbackMidiDevice::Clock;

  // clock: milliseconds for the input time stamps; a steady clock when empty.
  explicit LLoopbackMidiBackend(Clock clock = {});

  std::shared_ptr<LLoopbackMidiDevice> PlugDevice(const std::string &name,
                                                  const LoopbackDeviceOptions &options = {});
  // The device's ports leave the listings; ports open on it become invalid and get nothing.
  void UnplugDevice(const std::shared_ptr<LLoopbackMidiDevice> &device);

  const char *GetKindName() const override { return "loopback"; }
  MMRESULT GetInputPorts(std::vector<MidiPortInfo> &ports) override;
  MMRESULT GetOutputPorts(std::vector<MidiPortInfo> &ports) override;
  MMRESULT OpenInput(const MidiPortInfo &port, IMidiInputReceiver &receiver,
                     std::unique_ptr<IMidiInputPort> &opened) override;
  MMRESULT OpenOutput(const MidiPortInfo &port,
                      std::unique_ptr<IMidiOutputPort> &opened) override;

 private:
  std::vector<MidiPortInfo> ListPorts(MidiPortDirection direction);
  // The plugged device and its port index for a listed port, or null.
  std::shared_ptr<LLoopbackMidiDevice> FindPort(const MidiPortInfo &port,
                                                MidiPortDirection direction, int &index);

  Clock mClock;
  std::mutex mMutex;  // guards mDevices and mNextNumber
  std::vector<std::shared_ptr<LLoopbackMidiDevice>> mDevices;
  int mNextNumber = 1;
};

}  // namespace ZR
