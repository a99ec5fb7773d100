#include "ZRFramework/Platform/Alsa/AlsaMidiBackend.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "ZRFramework/Platform/Alsa/AlsaSequencerHelpers.h"
#include "ZRFramework/Platform/Midi/MidiBytes.h"
#include "ZRFramework/Platform/Midi/MidiPortNaming.h"
#include "ZRFramework/Platform/Midi/MidiReceiverGate.h"
#include "ZRFramework/Platform/Midi/MidiStreamParser.h"

namespace ZR {

namespace {

constexpr const char *kSequencerDevice = "/dev/snd/seq";
// Bound of a short message's send; long messages bring their own.
constexpr uint32_t kShortSendTimeoutMs = 10000;

uint64_t SteadyMilliseconds() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace

bool CanOpenAlsaSequencer() {
  const int fd = ::open(kSequencerDevice, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  ::close(fd);
  return true;
}

// One open input port as the input thread sees it.
struct AlsaInputState {
  AlsaInputState(IMidiInputReceiver &receiver, const snd_seq_addr_t &device)
      : gate(receiver), device(device) {}

  LMidiReceiverGate gate;
  const snd_seq_addr_t device;
  std::atomic<uint64_t> startMs{0};
  std::atomic<bool> resynchronise{false};
  LMidiStreamParser parser;  // used by the input thread only
};

// The sequencer client, shared by the backend and its open ports.
class LAlsaSequencer {
 public:
  // Null when the sequencer cannot be opened.
  static std::shared_ptr<LAlsaSequencer> Open();
  ~LAlsaSequencer();
  LAlsaSequencer(const LAlsaSequencer &) = delete;
  LAlsaSequencer &operator=(const LAlsaSequencer &) = delete;

  std::vector<MidiPortInfo> ListPorts(MidiPortDirection direction);
  bool IsListed(const MidiPortInfo &port, MidiPortDirection direction);

  int ClientId() const { return mClient; }
  // A local port of ours with the capabilities; negative on failure.
  int CreateLocalPort(const std::string &name, unsigned capability);
  void DeleteLocalPort(int port);
  int ConnectFrom(int localPort, const snd_seq_addr_t &device);
  int ConnectTo(int localPort, const snd_seq_addr_t &device);
  void DisconnectFrom(int localPort, const snd_seq_addr_t &device);
  void DisconnectTo(int localPort, const snd_seq_addr_t &device);
  bool IsSubscribed(const snd_seq_addr_t &sender, const snd_seq_addr_t &destination);

  void AddInput(int localPort, std::shared_ptr<AlsaInputState> input);
  void RemoveInput(int localPort);

  // Sends the events from the local port to its subscribers, draining after each one.
  MMRESULT Output(int localPort, std::span<snd_seq_event_t> events, uint32_t timeoutMs);
  MMRESULT OutputShort(int localPort, const uint8_t *bytes, size_t count);

 private:
  LAlsaSequencer(snd_seq_t *sequencer, int wakeFd);
  void InputLoop();
  void HandleEvent(const snd_seq_event_t &event, LAlsaEventDecoder &decoder,
                   std::vector<uint8_t> &bytes);
  bool WaitWritable(std::chrono::steady_clock::time_point deadline);

  snd_seq_t *mSequencer;
  int mClient;
  int mWakeFd;
  std::atomic<bool> mStopping{false};
  std::thread mInputThread;

  // Guards port creation and deletion, subscriptions, the output buffer and mEncoder. The input
  // thread never takes it: it uses only the sequencer's input side.
  std::mutex mControlMutex;
  LAlsaEventEncoder mEncoder;

  std::mutex mInputsMutex;  // guards mInputs
  std::map<int, std::shared_ptr<AlsaInputState>> mInputs;
};

std::shared_ptr<LAlsaSequencer> LAlsaSequencer::Open() {
  // Asking the library to open a missing device makes it print an error; a missing sequencer is
  // normal here (containers, build machines), so look first.
  if (!CanOpenAlsaSequencer()) {
    return nullptr;
  }
  snd_seq_t *sequencer = nullptr;
  if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
    return nullptr;
  }
  snd_seq_set_client_name(sequencer, kOwnMidiClientName);
  const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd < 0) {
    snd_seq_close(sequencer);
    return nullptr;
  }
  return std::shared_ptr<LAlsaSequencer>(new LAlsaSequencer(sequencer, wakeFd));
}

LAlsaSequencer::LAlsaSequencer(snd_seq_t *sequencer, int wakeFd)
    : mSequencer(sequencer), mClient(snd_seq_client_id(sequencer)), mWakeFd(wakeFd) {
  mInputThread = std::thread([this] { InputLoop(); });
}

LAlsaSequencer::~LAlsaSequencer() {
  mStopping.store(true);
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(mWakeFd, &one, sizeof one);
  mInputThread.join();
  ::close(mWakeFd);
  snd_seq_close(mSequencer);
}

std::vector<MidiPortInfo> LAlsaSequencer::ListPorts(MidiPortDirection direction) {
  std::vector<AlsaPortEntry> entries;
  snd_seq_client_info_t *client = nullptr;
  snd_seq_port_info_t *port = nullptr;
  snd_seq_client_info_alloca(&client);
  snd_seq_port_info_alloca(&port);
  snd_seq_client_info_set_client(client, -1);
  while (snd_seq_query_next_client(mSequencer, client) >= 0) {
    const int clientId = snd_seq_client_info_get_client(client);
    const char *name = snd_seq_client_info_get_name(client);
    snd_seq_port_info_set_client(port, clientId);
    snd_seq_port_info_set_port(port, -1);
    while (snd_seq_query_next_port(mSequencer, port) >= 0) {
      entries.push_back({clientId, name != nullptr ? name : "", snd_seq_port_info_get_port(port),
                         snd_seq_port_info_get_capability(port)});
    }
  }
  return ListAlsaMidiPorts(entries, mClient, direction);
}

bool LAlsaSequencer::IsListed(const MidiPortInfo &port, MidiPortDirection direction) {
  const std::vector<MidiPortInfo> ports = ListPorts(direction);
  return std::find(ports.begin(), ports.end(), port) != ports.end();
}

int LAlsaSequencer::CreateLocalPort(const std::string &name, unsigned capability) {
  std::lock_guard<std::mutex> lock(mControlMutex);
  return snd_seq_create_simple_port(
      mSequencer, name.c_str(), capability,
      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
}

void LAlsaSequencer::DeleteLocalPort(int port) {
  std::lock_guard<std::mutex> lock(mControlMutex);
  snd_seq_delete_simple_port(mSequencer, port);
}

int LAlsaSequencer::ConnectFrom(int localPort, const snd_seq_addr_t &device) {
  std::lock_guard<std::mutex> lock(mControlMutex);
  return snd_seq_connect_from(mSequencer, localPort, device.client, device.port);
}

int LAlsaSequencer::ConnectTo(int localPort, const snd_seq_addr_t &device) {
  std::lock_guard<std::mutex> lock(mControlMutex);
  return snd_seq_connect_to(mSequencer, localPort, device.client, device.port);
}

void LAlsaSequencer::DisconnectFrom(int localPort, const snd_seq_addr_t &device) {
  std::lock_guard<std::mutex> lock(mControlMutex);
  snd_seq_disconnect_from(mSequencer, localPort, device.client, device.port);
}

void LAlsaSequencer::DisconnectTo(int localPort, const snd_seq_addr_t &device) {
  std::lock_guard<std::mutex> lock(mControlMutex);
  snd_seq_disconnect_to(mSequencer, localPort, device.client, device.port);
}

bool LAlsaSequencer::IsSubscribed(const snd_seq_addr_t &sender,
                                  const snd_seq_addr_t &destination) {
  snd_seq_port_subscribe_t *subscription = nullptr;
  snd_seq_port_subscribe_alloca(&subscription);
  snd_seq_port_subscribe_set_sender(subscription, &sender);
  snd_seq_port_subscribe_set_dest(subscription, &destination);
  std::lock_guard<std::mutex> lock(mControlMutex);
  return snd_seq_get_port_subscription(mSequencer, subscription) == 0;
}

void LAlsaSequencer::AddInput(int localPort, std::shared_ptr<AlsaInputState> input) {
  std::lock_guard<std::mutex> lock(mInputsMutex);
  mInputs[localPort] = std::move(input);
}

void LAlsaSequencer::RemoveInput(int localPort) {
  std::lock_guard<std::mutex> lock(mInputsMutex);
  mInputs.erase(localPort);
}

void LAlsaSequencer::InputLoop() {
  const int count = snd_seq_poll_descriptors_count(mSequencer, POLLIN);
  std::vector<pollfd> descriptors(static_cast<size_t>(std::max(count, 0)) + 1);
  const int filled =
      count > 0 ? snd_seq_poll_descriptors(mSequencer, descriptors.data(), count, POLLIN) : 0;
  descriptors.resize(static_cast<size_t>(std::max(filled, 0)) + 1);
  descriptors.back() = {mWakeFd, POLLIN, 0};
  LAlsaEventDecoder decoder;
  std::vector<uint8_t> bytes;
  while (!mStopping.load()) {
    const int ready = ::poll(descriptors.data(), descriptors.size(), -1);
    if (ready < 0 && errno != EINTR) {
      break;
    }
    if (descriptors.back().revents != 0) {
      uint64_t value = 0;
      [[maybe_unused]] const ssize_t consumed = ::read(mWakeFd, &value, sizeof value);
    }
    for (;;) {
      snd_seq_event_t *event = nullptr;
      const int result = snd_seq_event_input(mSequencer, &event);
      if (result == -ENOSPC) {
        // The sequencer's input pool overflowed and events were lost: no message in progress
        // can be trusted any more.
        std::lock_guard<std::mutex> lock(mInputsMutex);
        for (auto &entry : mInputs) {
          entry.second->resynchronise.store(true);
        }
        continue;
      }
      if (result < 0 || event == nullptr) {
        break;
      }
      HandleEvent(*event, decoder, bytes);
    }
  }
}

void LAlsaSequencer::HandleEvent(const snd_seq_event_t &event, LAlsaEventDecoder &decoder,
                                 std::vector<uint8_t> &bytes) {
  std::shared_ptr<AlsaInputState> input;
  {
    std::lock_guard<std::mutex> lock(mInputsMutex);
    const auto found = mInputs.find(event.dest.port);
    if (found == mInputs.end()) {
      return;
    }
    input = found->second;
  }
  if (!IsFromConnectedDevice(event, input->device)) {
    return;
  }
  if (input->resynchronise.exchange(false)) {
    input->parser.Resynchronise();
  }
  if (!decoder.Decode(event, bytes)) {
    return;
  }
  CGatedStreamSink sink(input->gate,
                        static_cast<uint32_t>(SteadyMilliseconds() - input->startMs.load()));
  input->parser.Feed(bytes.data(), bytes.size(), sink);
}

bool LAlsaSequencer::WaitWritable(std::chrono::steady_clock::time_point deadline) {
  const int count = snd_seq_poll_descriptors_count(mSequencer, POLLOUT);
  std::vector<pollfd> descriptors(static_cast<size_t>(std::max(count, 1)));
  const int filled = snd_seq_poll_descriptors(mSequencer, descriptors.data(),
                                              static_cast<unsigned>(descriptors.size()), POLLOUT);
  if (filled <= 0) {
    return false;
  }
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    const int ready = ::poll(descriptors.data(), static_cast<nfds_t>(filled),
                             static_cast<int>(std::min<int64_t>(left.count(), 1000)));
    if (ready > 0) {
      return true;
    }
    if (ready < 0 && errno != EINTR) {
      return false;
    }
  }
}

MMRESULT LAlsaSequencer::Output(int localPort, std::span<snd_seq_event_t> events,
                                uint32_t timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::lock_guard<std::mutex> lock(mControlMutex);
  for (snd_seq_event_t &event : events) {
    snd_seq_ev_set_source(&event, localPort);
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    for (;;) {
      const int result = snd_seq_event_output(mSequencer, &event);
      if (result >= 0) {
        break;
      }
      if (result != -EAGAIN || !WaitWritable(deadline)) {
        snd_seq_drop_output(mSequencer);
        return result == -EAGAIN ? MIDIERR_STILLPLAYING : MMSYSERR_ERROR;
      }
    }
    for (;;) {
      const int result = snd_seq_drain_output(mSequencer);
      if (result == 0) {
        break;
      }
      if ((result > 0 || result == -EAGAIN) && WaitWritable(deadline)) {
        continue;
      }
      // Whatever is still buffered would otherwise go out with the next message.
      snd_seq_drop_output(mSequencer);
      return result > 0 || result == -EAGAIN ? MIDIERR_STILLPLAYING : MMSYSERR_ERROR;
    }
  }
  return MMSYSERR_NOERROR;
}

MMRESULT LAlsaSequencer::OutputShort(int localPort, const uint8_t *bytes, size_t count) {
  snd_seq_event_t event;
  {
    std::lock_guard<std::mutex> lock(mControlMutex);
    if (!mEncoder.Encode(bytes, count, event)) {
      return MMSYSERR_INVALPARAM;
    }
  }
  return Output(localPort, std::span<snd_seq_event_t>(&event, 1), kShortSendTimeoutMs);
}

// ---- ports -----------------------------------------------------------------------------------

namespace {

class LAlsaMidiInputPort : public LGatedMidiInputPort {
 public:
  LAlsaMidiInputPort(std::shared_ptr<LAlsaSequencer> sequencer,
                     std::shared_ptr<AlsaInputState> input, int localPort, std::string name)
      : LGatedMidiInputPort(input->gate, std::move(name)),
        mSequencer(std::move(sequencer)),
        mInput(std::move(input)),
        mLocalPort(localPort) {}
  ~LAlsaMidiInputPort() override { Close(); }

  MMRESULT Reset() override {
    const MMRESULT result = Stop();
    mInput->resynchronise.store(true);
    return result;
  }
  MidiSysExFraming GetSysExFraming() const override { return MidiSysExFraming::kStream; }

 private:
  MMRESULT OnStart() override {
    mInput->startMs.store(SteadyMilliseconds());
    return MMSYSERR_NOERROR;
  }
  void OnClose() override {
    mSequencer->RemoveInput(mLocalPort);
    mInput->gate.Detach();
    mSequencer->DisconnectFrom(mLocalPort, mInput->device);
    mSequencer->DeleteLocalPort(mLocalPort);
  }
  bool IsDeviceConnected() override {
    const snd_seq_addr_t local{static_cast<unsigned char>(mSequencer->ClientId()),
                               static_cast<unsigned char>(mLocalPort)};
    return mSequencer->IsSubscribed(mInput->device, local);
  }

  std::shared_ptr<LAlsaSequencer> mSequencer;
  std::shared_ptr<AlsaInputState> mInput;
  const int mLocalPort;
};

class LAlsaMidiOutputPort : public IMidiOutputPort {
 public:
  LAlsaMidiOutputPort(std::shared_ptr<LAlsaSequencer> sequencer, const snd_seq_addr_t &device,
                      int localPort, std::string name)
      : mSequencer(std::move(sequencer)),
        mDevice(device),
        mLocalPort(localPort),
        mName(std::move(name)) {}
  ~LAlsaMidiOutputPort() override { Close(); }

  MMRESULT SendShortMessage(uint32_t message) override {
    const uint8_t status = static_cast<uint8_t>(message & 0xFF);
    if (!IsMidiStatus(status) || MidiShortMessageLength(status) == 0) {
      return MMSYSERR_INVALPARAM;
    }
    std::lock_guard<std::mutex> lock(mSendMutex);
    if (mClosed) {
      return MMSYSERR_INVALHANDLE;
    }
    const std::vector<uint8_t> bytes = UnpackMidiShortMessage(message);
    return mSequencer->OutputShort(mLocalPort, bytes.data(), bytes.size());
  }
  MMRESULT SendLongMessage(const uint8_t *bytes, size_t count, uint32_t timeoutMs) override {
    if (bytes == nullptr || count == 0) {
      return MMSYSERR_INVALPARAM;
    }
    std::lock_guard<std::mutex> lock(mSendMutex);
    if (mClosed) {
      return MMSYSERR_INVALHANDLE;
    }
    std::vector<snd_seq_event_t> events = MakeAlsaSysExEvents(bytes, count);
    return mSequencer->Output(mLocalPort, events, timeoutMs);
  }
  void Close() override {
    std::lock_guard<std::mutex> lock(mSendMutex);
    if (mClosed) {
      return;
    }
    mClosed = true;
    mSequencer->DisconnectTo(mLocalPort, mDevice);
    mSequencer->DeleteLocalPort(mLocalPort);
  }
  bool IsValid() override {
    std::lock_guard<std::mutex> lock(mSendMutex);
    if (mClosed) {
      return false;
    }
    const snd_seq_addr_t local{static_cast<unsigned char>(mSequencer->ClientId()),
                               static_cast<unsigned char>(mLocalPort)};
    return mSequencer->IsSubscribed(local, mDevice);
  }
  const std::string &GetDeviceName() const override { return mName; }

 private:
  std::shared_ptr<LAlsaSequencer> mSequencer;
  const snd_seq_addr_t mDevice;
  const int mLocalPort;
  std::string mName;
  std::mutex mSendMutex;  // orders the sends of this port; guards mClosed
  bool mClosed = false;
};

std::atomic<int> gLocalPortNumber{0};

}  // namespace

// ---- backend ---------------------------------------------------------------------------------

LAlsaMidiBackend::LAlsaMidiBackend() : mSequencer(LAlsaSequencer::Open()) {}

LAlsaMidiBackend::~LAlsaMidiBackend() = default;

MMRESULT LAlsaMidiBackend::GetInputPorts(std::vector<MidiPortInfo> &ports) {
  ports.clear();
  if (mSequencer) {
    ports = mSequencer->ListPorts(MidiPortDirection::kInput);
  }
  return MMSYSERR_NOERROR;
}

MMRESULT LAlsaMidiBackend::GetOutputPorts(std::vector<MidiPortInfo> &ports) {
  ports.clear();
  if (mSequencer) {
    ports = mSequencer->ListPorts(MidiPortDirection::kOutput);
  }
  return MMSYSERR_NOERROR;
}

MMRESULT LAlsaMidiBackend::OpenInput(const MidiPortInfo &port, IMidiInputReceiver &receiver,
                                     std::unique_ptr<IMidiInputPort> &opened) {
  opened.reset();
  snd_seq_addr_t device{};
  if (!mSequencer || !ParseAlsaPortId(port.id, device) ||
      !mSequencer->IsListed(port, MidiPortDirection::kInput)) {
    return MMSYSERR_BADDEVICEID;
  }
  // Writable by events addressed to it, but no other client may subscribe to it.
  const int localPort = mSequencer->CreateLocalPort(
      "Input " + std::to_string(++gLocalPortNumber), SND_SEQ_PORT_CAP_WRITE);
  if (localPort < 0) {
    return MMSYSERR_NOMEM;
  }
  auto input = std::make_shared<AlsaInputState>(receiver, device);
  mSequencer->AddInput(localPort, input);
  if (mSequencer->ConnectFrom(localPort, device) < 0) {
    mSequencer->RemoveInput(localPort);
    mSequencer->DeleteLocalPort(localPort);
    return MMSYSERR_ALLOCATED;
  }
  opened = std::make_unique<LAlsaMidiInputPort>(mSequencer, input, localPort, port.name);
  return MMSYSERR_NOERROR;
}

MMRESULT LAlsaMidiBackend::OpenOutput(const MidiPortInfo &port,
                                      std::unique_ptr<IMidiOutputPort> &opened) {
  opened.reset();
  snd_seq_addr_t device{};
  if (!mSequencer || !ParseAlsaPortId(port.id, device) ||
      !mSequencer->IsListed(port, MidiPortDirection::kOutput)) {
    return MMSYSERR_BADDEVICEID;
  }
  // Readable by our own subscription only.
  const int localPort = mSequencer->CreateLocalPort(
      "Output " + std::to_string(++gLocalPortNumber), SND_SEQ_PORT_CAP_READ);
  if (localPort < 0) {
    return MMSYSERR_NOMEM;
  }
  if (mSequencer->ConnectTo(localPort, device) < 0) {
    mSequencer->DeleteLocalPort(localPort);
    return MMSYSERR_ALLOCATED;
  }
  opened = std::make_unique<LAlsaMidiOutputPort>(mSequencer, device, localPort, port.name);
  return MMSYSERR_NOERROR;
}

}  // namespace ZR
