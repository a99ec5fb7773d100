/*
 * Simulates MIDI devices in memory, so that ports can be listed, opened, fed and unplugged without
 * hardware. The backend keeps the plugged devices and resolves a port's id and name to one of
 * them; opening gives a port object that shares ownership of its device. Input travels from the
 * device's Send methods through Deliver and each port's gate to the receiver. Output travels from
 * the port through Receive into a log, a waiting thread and an optional handler. Device and
 * backend each guard their state with their own mutex, and receivers and handlers are called with
 * the device's mutex released.
 */
#include "ZRFramework/Platform/Midi/LoopbackMidiBackend.h"

#include <algorithm>
#include <atomic>
#include <charconv>

#include "ZRFramework/Platform/Midi/MidiBytes.h"
#include "ZRFramework/Platform/Midi/MidiPortNaming.h"
#include "ZRFramework/Platform/Midi/MidiReceiverGate.h"

namespace ZR {

// What the device needs to reach one open input. The port and the device's list share it, so a
// delivery that has already copied the pointer can finish with a live gate even when the port is
// closed and destroyed meanwhile.
struct LoopbackInputState {
  LoopbackInputState(IMidiInputReceiver &receiver, int port) : gate(receiver), port(port) {}

  LMidiReceiverGate gate;
  const int port;
  // Atomic because OnStart stores it without the device's mutex while a delivery on another thread
  // may be reading it.
  std::atomic<uint64_t> startMs{0};
};

namespace {

// Uses the steady clock so that a change of the system time cannot disturb message times; only
// differences between readings matter.
uint64_t SteadyMilliseconds() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

std::string PortId(int deviceNumber, int index) {
  return std::to_string(deviceNumber) + ":" + std::to_string(index);
}

// Reads back what PortId wrote: "3:1" gives device 3 and index 1. The outputs may be changed even
// when the answer is false.
bool ParsePortId(const std::string &id, int &deviceNumber, int &index) {
  const size_t colon = id.find(':');
  if (colon == std::string::npos) {
    return false;
  }
  const char *begin = id.data();
  const char *end = id.data() + id.size();
  const auto first = std::from_chars(begin, begin + colon, deviceNumber);
  const auto second = std::from_chars(begin + colon + 1, end, index);
  // Each number must fill its side of the colon, so "3:" and "3:1x" are refused. A minus sign does
  // parse, which is why FindPort checks for a negative index itself.
  return first.ec == std::errc() && first.ptr == begin + colon && second.ec == std::errc() &&
         second.ptr == end;
}

}  // namespace

// An input port on a loopback device. The base class is given the gate inside the shared state,
// and the overrides below supply the device's part of starting, closing and the connection check.
class LLoopbackMidiInputPort : public LGatedMidiInputPort {
 public:
  LLoopbackMidiInputPort(std::shared_ptr<LLoopbackMidiDevice> device,
                         std::shared_ptr<LoopbackInputState> input, std::string name)
      : LGatedMidiInputPort(input->gate, std::move(name)),
        mDevice(std::move(device)),
        mInput(std::move(input)) {}
  // Closing has to happen in this destructor: once the base destructor runs, OnClose no longer
  // dispatches to this class and mDevice and mInput are gone.
  ~LLoopbackMidiInputPort() override { Close(); }

  MidiSysExFraming GetSysExFraming() const override { return mDevice->GetOptions().framing; }

 private:
  MMRESULT OnStart() override {
    const MMRESULT result = mDevice->GetStartResult();
    if (result == MMSYSERR_NOERROR) {
      // Sets the zero point of the message times, only when the start succeeds. Started at 5000
      // ms, a message delivered at 5120 ms carries 120.
      mInput->startMs.store(mDevice->Now());
    }
    return result;
  }
  void OnClose() override {
    // Leaving the list first keeps new deliveries from finding this input; detaching the gate then
    // deals with those that copied the pointer earlier.
    mDevice->RemoveInput(mInput);
    mInput->gate.Detach();
  }
  bool IsDeviceConnected() override { return mDevice->IsPlugged(); }

  std::shared_ptr<LLoopbackMidiDevice> mDevice;
  std::shared_ptr<LoopbackInputState> mInput;
};

// An output port on a loopback device. It counts as open on the device from construction until its
// first Close.
class LLoopbackMidiOutputPort : public IMidiOutputPort {
 public:
  LLoopbackMidiOutputPort(std::shared_ptr<LLoopbackMidiDevice> device, int port, std::string name)
      : mDevice(std::move(device)), mPort(port), mName(std::move(name)) {
    mDevice->ChangeOutputCount(1);
  }
  ~LLoopbackMidiOutputPort() override { Close(); }

  MMRESULT SendShortMessage(uint32_t message) override {
    // The status is the low byte of the packed message. A status whose short length is 0 cannot be
    // sent this way and is refused before the device sees it.
    const uint8_t status = static_cast<uint8_t>(message & 0xFF);
    if (!IsMidiStatus(status) || MidiShortMessageLength(status) == 0) {
      return MMSYSERR_INVALPARAM;
    }
    LoopbackMidiMessage sent;
    sent.isShort = true;
    sent.bytes = UnpackMidiShortMessage(message);
    // Packed again from the unpacked bytes, so that both forms in the log describe the same
    // message.
    sent.shortMessage = PackMidiShortMessage(sent.bytes.data(), sent.bytes.size());
    return Send(std::move(sent));
  }
  MMRESULT SendLongMessage(const uint8_t *bytes, size_t count, uint32_t) override {
    if (count == 0 || bytes == nullptr) {
      return MMSYSERR_INVALPARAM;
    }
    LoopbackMidiMessage sent;
    sent.bytes.assign(bytes, bytes + count);
    return Send(std::move(sent));
  }
  void Close() override {
    // Close may be called by the owner and again by the destructor; the flag makes the device's
    // count drop only once.
    if (!mClosed) {
      mClosed = true;
      mDevice->ChangeOutputCount(-1);
    }
  }
  bool IsValid() override { return !mClosed && mDevice->IsPlugged(); }
  const std::string &GetDeviceName() const override { return mName; }

 private:
  MMRESULT Send(LoopbackMidiMessage sent) {
    // Checked before the device is asked, so a closed port answers MMSYSERR_INVALHANDLE even when
    // the device is unplugged as well.
    if (mClosed) {
      return MMSYSERR_INVALHANDLE;
    }
    sent.port = mPort;
    return mDevice->Receive(std::move(sent));
  }

  std::shared_ptr<LLoopbackMidiDevice> mDevice;
  const int mPort;
  std::string mName;
  bool mClosed = false;
};

// ---- device ----------------------------------------------------------------------------------

LLoopbackMidiDevice::LLoopbackMidiDevice(std::string name, int number,
                                         const LoopbackDeviceOptions &options, Clock clock)
    : mName(std::move(name)), mNumber(number), mOptions(options), mClock(std::move(clock)) {}

bool LLoopbackMidiDevice::IsPlugged() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mPlugged;
}

void LLoopbackMidiDevice::SetPlugged(bool plugged) {
  std::lock_guard<std::mutex> lock(mMutex);
  mPlugged = plugged;
}

// Calls every open input on the given port and returns how many gates let the call through; 0 when
// unplugged. The matching inputs are copied under the lock and called after it is released, so a
// receiver can use the device, for instance to send a reply, without blocking on mMutex.
int LLoopbackMidiDevice::Deliver(int port,
                                 const std::function<void(IMidiInputReceiver &, uint32_t)> &call) {
  std::vector<std::shared_ptr<LoopbackInputState>> inputs;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mPlugged) {
      return 0;
    }
    for (const auto &input : mInputs) {
      if (input->port == port) {
        inputs.push_back(input);
      }
    }
  }
  int reached = 0;
  for (const auto &input : inputs) {
    const bool delivered = input->gate.Deliver([&](IMidiInputReceiver &receiver) {
      // The difference is taken in 64 bits and cut to 32, so the time wraps to 0 after 2^32 ms,
      // about 49.7 days.
      call(receiver, static_cast<uint32_t>(Now() - input->startMs.load()));
    });
    reached += delivered ? 1 : 0;
  }
  return reached;
}

int LLoopbackMidiDevice::SendShortMessage(uint32_t message, int port) {
  return Deliver(port, [message](IMidiInputReceiver &receiver, uint32_t timeMs) {
    receiver.OnMidiShortMessage(message, timeMs);
  });
}

int LLoopbackMidiDevice::SendSysEx(std::span<const uint8_t> bytes, size_t chunkSize, int port) {
  // Buffer framing fixes the chunk size whatever the caller asked for. Otherwise 0 means one
  // piece: 300 bytes are then sent with a chunk size of 300.
  if (mOptions.framing == MidiSysExFraming::kBuffers) {
    chunkSize = kMidiSysExBufferSize;
  } else if (chunkSize == 0) {
    chunkSize = bytes.size();
  }
  int reached = 0;
  for (std::span<const uint8_t> chunk : SplitMidiChunks(bytes, chunkSize)) {
    // The maximum rather than the sum, since the chunks go to the same inputs: three chunks
    // reaching two inputs give 2, not 6.
    reached = std::max(reached, SendSysExData(chunk, port));
  }
  return reached;
}

int LLoopbackMidiDevice::SendSysExData(std::span<const uint8_t> bytes, int port) {
  const MidiSysExFraming framing = mOptions.framing;
  // The lambda holds only a view of the bytes, which is enough because Deliver makes its calls
  // before it returns.
  return Deliver(port, [bytes, framing](IMidiInputReceiver &receiver, uint32_t) {
    receiver.OnMidiSysExData(bytes.data(), bytes.size(), framing);
  });
}

std::vector<LoopbackMidiMessage> LLoopbackMidiDevice::TakeReceived() {
  std::lock_guard<std::mutex> lock(mMutex);
  std::vector<LoopbackMidiMessage> taken;
  // Swapping empties the log in the same locked step, so no message is lost or handed out twice.
  taken.swap(mReceived);
  return taken;
}

bool LLoopbackMidiDevice::WaitForReceived(size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mMutex);
  // Returns at once when enough messages are already logged, and false on timeout. Messages
  // removed by TakeReceived no longer count.
  return mReceivedChanged.wait_for(lock, timeout, [&] { return mReceived.size() >= count; });
}

void LLoopbackMidiDevice::SetReceiveHandler(ReceiveHandler handler) {
  std::lock_guard<std::mutex> lock(mMutex);
  mHandler = std::move(handler);
}

void LLoopbackMidiDevice::SetOpenResult(MMRESULT result) {
  std::lock_guard<std::mutex> lock(mMutex);
  mOpenResult = result;
}

void LLoopbackMidiDevice::SetStartResult(MMRESULT result) {
  std::lock_guard<std::mutex> lock(mMutex);
  mStartResult = result;
}

void LLoopbackMidiDevice::SetSendResult(MMRESULT result) {
  std::lock_guard<std::mutex> lock(mMutex);
  mSendResult = result;
}

MMRESULT LLoopbackMidiDevice::GetOpenResult() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mOpenResult;
}

MMRESULT LLoopbackMidiDevice::GetStartResult() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mStartResult;
}

int LLoopbackMidiDevice::GetOpenInputCount() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return static_cast<int>(mInputs.size());
}

int LLoopbackMidiDevice::GetOpenOutputCount() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mOpenOutputs;
}

void LLoopbackMidiDevice::AddInput(const std::shared_ptr<LoopbackInputState> &input) {
  std::lock_guard<std::mutex> lock(mMutex);
  mInputs.push_back(input);
}

void LLoopbackMidiDevice::RemoveInput(const std::shared_ptr<LoopbackInputState> &input) {
  std::lock_guard<std::mutex> lock(mMutex);
  std::erase(mInputs, input);
}

void LLoopbackMidiDevice::ChangeOutputCount(int delta) {
  std::lock_guard<std::mutex> lock(mMutex);
  mOpenOutputs += delta;
}

// Takes a message from an output port. Being unplugged is tested before the result set by
// SetSendResult, and either failure leaves the log and the handler untouched.
MMRESULT LLoopbackMidiDevice::Receive(LoopbackMidiMessage message) {
  ReceiveHandler handler;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mPlugged) {
      return MMSYSERR_NODRIVER;
    }
    if (mSendResult != MMSYSERR_NOERROR) {
      return mSendResult;
    }
    mReceived.push_back(message);
    // Copied so that it can run without the lock: it may call back into the device, and
    // SetReceiveHandler may replace mHandler meanwhile.
    handler = mHandler;
  }
  mReceivedChanged.notify_all();
  if (handler) {
    handler(message);
  }
  return MMSYSERR_NOERROR;
}

// ---- backend ---------------------------------------------------------------------------------

LLoopbackMidiBackend::LLoopbackMidiBackend(Clock clock)
    : mClock(clock ? std::move(clock) : Clock(SteadyMilliseconds)) {}

std::shared_ptr<LLoopbackMidiDevice> LLoopbackMidiBackend::PlugDevice(
    const std::string &name, const LoopbackDeviceOptions &options) {
  std::lock_guard<std::mutex> lock(mMutex);
  // Each plugging takes the next number, so a device plugged again under the same name gets new
  // port ids and those listed earlier do not resolve to it.
  auto device = std::make_shared<LLoopbackMidiDevice>(name, mNextNumber++, options, mClock);
  mDevices.push_back(device);
  return device;
}

void LLoopbackMidiBackend::UnplugDevice(const std::shared_ptr<LLoopbackMidiDevice> &device) {
  if (!device) {
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mMutex);
    std::erase(mDevices, device);
  }
  // Done after the backend's lock is released, so the two mutexes are not nested here. Ports still
  // open keep the device object alive and see it as unplugged.
  device->SetPlugged(false);
}

std::vector<MidiPortInfo> LLoopbackMidiBackend::ListPorts(MidiPortDirection direction) {
  std::vector<MidiPortCandidate> candidates;
  std::lock_guard<std::mutex> lock(mMutex);
  for (const auto &device : mDevices) {
    const LoopbackDeviceOptions &options = device->GetOptions();
    const int count =
        direction == MidiPortDirection::kInput ? options.readablePorts : options.writablePorts;
    for (int i = 0; i < count; ++i) {
      // Device number 3 with two ports in this direction yields the ids "3:0" and "3:1".
      candidates.push_back({std::to_string(device->GetNumber()), device->GetName(),
                            PortId(device->GetNumber(), i)});
    }
  }
  return NameMidiPorts(candidates, direction);
}

MMRESULT LLoopbackMidiBackend::GetInputPorts(std::vector<MidiPortInfo> &ports) {
  ports = ListPorts(MidiPortDirection::kInput);
  return MMSYSERR_NOERROR;
}

MMRESULT LLoopbackMidiBackend::GetOutputPorts(std::vector<MidiPortInfo> &ports) {
  ports = ListPorts(MidiPortDirection::kOutput);
  return MMSYSERR_NOERROR;
}

// Finds the device for a listed port and sets index to the port on it; null when the port does not
// exist. The index is meaningful only when a device is returned.
std::shared_ptr<LLoopbackMidiDevice> LLoopbackMidiBackend::FindPort(const MidiPortInfo &port,
                                                                    MidiPortDirection direction,
                                                                    int &index) {
  int number = 0;
  if (!ParsePortId(port.id, number, index) || index < 0) {
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(mMutex);
  for (const auto &device : mDevices) {
    if (device->GetNumber() != number) {
      continue;
    }
    const LoopbackDeviceOptions &options = device->GetOptions();
    const int count =
        direction == MidiPortDirection::kInput ? options.readablePorts : options.writablePorts;
    // The name is built anew and compared, so an id with a name that does not belong to it is
    // refused.
    if (index < count && MakeMidiPortName(device->GetName(), index, direction) == port.name) {
      return device;
    }
    // No other device has this number, so the search ends here.
    return nullptr;
  }
  return nullptr;
}

MMRESULT LLoopbackMidiBackend::OpenInput(const MidiPortInfo &port, IMidiInputReceiver &receiver,
                                         std::unique_ptr<IMidiInputPort> &opened) {
  // Cleared first, so the caller holds no port after any of the failures below.
  opened.reset();
  int index = 0;
  std::shared_ptr<LLoopbackMidiDevice> device = FindPort(port, MidiPortDirection::kInput, index);
  if (!device) {
    return MMSYSERR_BADDEVICEID;
  }
  const MMRESULT result = device->GetOpenResult();
  if (result != MMSYSERR_NOERROR) {
    return result;
  }
  auto input = std::make_shared<LoopbackInputState>(receiver, index);
  // Registered on opening rather than on starting, so GetOpenInputCount includes ports that were
  // never started. The port's OnClose takes it out again.
  device->AddInput(input);
  opened = std::make_unique<LLoopbackMidiInputPort>(device, input, port.name);
  return MMSYSERR_NOERROR;
}

MMRESULT LLoopbackMidiBackend::OpenOutput(const MidiPortInfo &port,
                                          std::unique_ptr<IMidiOutputPort> &opened) {
  opened.reset();
  int index = 0;
  std::shared_ptr<LLoopbackMidiDevice> device = FindPort(port, MidiPortDirection::kOutput, index);
  if (!device) {
    return MMSYSERR_BADDEVICEID;
  }
  // Inputs and outputs share the one result set by SetOpenResult.
  const MMRESULT result = device->GetOpenResult();
  if (result != MMSYSERR_NOERROR) {
    return result;
  }
  opened = std::make_unique<LLoopbackMidiOutputPort>(device, index, port.name);
  return MMSYSERR_NOERROR;
}

}  // namespace ZR
