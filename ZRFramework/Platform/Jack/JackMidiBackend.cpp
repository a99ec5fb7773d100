#include "ZRFramework/Platform/Jack/JackMidiBackend.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

#include "ZRFramework/Platform/Jack/JackMidiClient.h"
#include "ZRFramework/Platform/Midi/MidiBytes.h"
#include "ZRFramework/Platform/Midi/MidiPortNaming.h"
#include "ZRFramework/Platform/Midi/MidiReceiverGate.h"
#include "ZRFramework/Platform/Midi/MidiStreamParser.h"

namespace ZR {

namespace {

// Bound of a short message's send; long messages bring their own.
constexpr uint32_t kShortSendTimeoutMs = 10000;

// A new connection carries data for certain from the second process cycle after it on.
constexpr int kCyclesUntilConnected = 2;
constexpr uint32_t kConnectWaitMs = 1000;

// Our ports are "in" and "out" in every run and after every reconnection, so that saved
// connections and port listings keep finding them. Only while a port of that name is still
// registered (a second device port open at once, or one a callback has not let go of yet) does
// the next one take the first free "in-2", "in-3", ...
constexpr int kMaxOwnPortsOfAKind = 32;

std::string OwnPortName(const char *base, int number) {
  return number == 1 ? std::string(base) : std::string(base) + "-" + std::to_string(number);
}

// Registers a port of ours under the first free name of its kind; null when none could be.
template <class Registration>
std::shared_ptr<LJackMidiClient::Port> RegisterOwnPort(LJackMidiClient &client,
                                                       std::mutex &naming, const char *base,
                                                       Registration registration) {
  // One choice at a time, so that two ports opened at once never pick the same free name.
  std::lock_guard<std::mutex> lock(naming);
  for (int number = 1; number <= kMaxOwnPortsOfAKind; ++number) {
    const std::string name = OwnPortName(base, number);
    // Asked first: the server refuses a taken name, and libjack reports that as an error.
    if (client.PortExists(client.GetName() + ":" + name)) {
      continue;
    }
    if (std::shared_ptr<LJackMidiClient::Port> own = registration(name)) {
      return own;
    }
  }
  return nullptr;
}

std::vector<MidiPortInfo> NamePorts(const std::vector<JackPortEntry> &entries,
                                    MidiPortDirection direction) {
  std::vector<MidiPortCandidate> candidates;
  candidates.reserve(entries.size());
  for (const JackPortEntry &entry : entries) {
    candidates.push_back({entry.clientName, entry.clientName, entry.fullName});
  }
  return NameMidiPorts(candidates, direction);
}

// One open input port as the client's thread sees it.
struct JackInputState {
  explicit JackInputState(IMidiInputReceiver &receiver) : gate(receiver) {}

  LMidiReceiverGate gate;
  std::atomic<uint64_t> startUs{0};
  std::atomic<bool> resynchronise{false};
  LMidiStreamParser parser;  // used by the client's thread only
};

class LJackMidiInputPort : public LGatedMidiInputPort {
 public:
  LJackMidiInputPort(std::shared_ptr<LJackMidiClient> client,
                     std::shared_ptr<LJackMidiClient::Port> port,
                     std::shared_ptr<JackInputState> input, std::string device, std::string name)
      : LGatedMidiInputPort(input->gate, std::move(name)),
        mClient(std::move(client)),
        mPort(std::move(port)),
        mInput(std::move(input)),
        mDevice(std::move(device)) {}
  ~LJackMidiInputPort() override { Close(); }

  MMRESULT Reset() override {
    const MMRESULT result = Stop();
    mInput->resynchronise.store(true);
    return result;
  }
  MidiSysExFraming GetSysExFraming() const override { return MidiSysExFraming::kStream; }

 private:
  MMRESULT OnStart() override {
    mInput->startUs.store(mClient->Now());
    return MMSYSERR_NOERROR;
  }
  void OnClose() override {
    mInput->gate.Detach();
    mClient->Unregister(mPort);
  }
  bool IsDeviceConnected() override {
    return mClient->PortExists(mDevice) && mClient->IsConnectedTo(*mPort, mDevice);
  }

  std::shared_ptr<LJackMidiClient> mClient;
  std::shared_ptr<LJackMidiClient::Port> mPort;
  std::shared_ptr<JackInputState> mInput;
  std::string mDevice;
};

class LJackMidiOutputPort : public IMidiOutputPort {
 public:
  LJackMidiOutputPort(std::shared_ptr<LJackMidiClient> client,
                      std::shared_ptr<LJackMidiClient::Port> port, std::string device,
                      std::string name)
      : mClient(std::move(client)),
        mPort(std::move(port)),
        mDevice(std::move(device)),
        mName(std::move(name)) {}
  ~LJackMidiOutputPort() override { Close(); }

  MMRESULT SendShortMessage(uint32_t message) override {
    const uint8_t status = static_cast<uint8_t>(message & 0xFF);
    if (!IsMidiStatus(status) || MidiShortMessageLength(status) == 0) {
      return MMSYSERR_INVALPARAM;
    }
    if (mClosed.load()) {
      return MMSYSERR_INVALHANDLE;
    }
    const std::vector<uint8_t> bytes = UnpackMidiShortMessage(message);
    return mClient->Send(*mPort, bytes.data(), bytes.size(), bytes.size(), false,
                         kShortSendTimeoutMs);
  }
  MMRESULT SendLongMessage(const uint8_t *bytes, size_t count, uint32_t timeoutMs) override {
    if (bytes == nullptr || count == 0) {
      return MMSYSERR_INVALPARAM;
    }
    if (mClosed.load()) {
      return MMSYSERR_INVALHANDLE;
    }
    return mClient->Send(*mPort, bytes, count, kMidiSysExBufferSize, true, timeoutMs);
  }
  void Close() override {
    if (!mClosed.exchange(true)) {
      mClient->Unregister(mPort);
    }
  }
  bool IsValid() override {
    return !mClosed.load() && mClient->PortExists(mDevice) &&
           mClient->IsConnectedTo(*mPort, mDevice);
  }
  const std::string &GetDeviceName() const override { return mName; }

 private:
  std::shared_ptr<LJackMidiClient> mClient;
  std::shared_ptr<LJackMidiClient::Port> mPort;
  std::string mDevice;
  std::string mName;
  std::atomic<bool> mClosed{false};
};

}  // namespace

LJackMidiBackend::LJackMidiBackend()
    : mClient(LJackMidiClient::Open(kOwnMidiClientName, false, nullptr)) {}

LJackMidiBackend::~LJackMidiBackend() = default;

bool LJackMidiBackend::IsServerConnected() const {
  return mClient != nullptr && !mClient->IsServerGone();
}

std::string LJackMidiBackend::GetClientName() const {
  return mClient ? mClient->GetName() : std::string();
}

MMRESULT LJackMidiBackend::GetInputPorts(std::vector<MidiPortInfo> &ports) {
  ports.clear();
  if (mClient) {
    ports = NamePorts(mClient->ListForeignMidiPorts(true), MidiPortDirection::kInput);
  }
  return MMSYSERR_NOERROR;
}

MMRESULT LJackMidiBackend::GetOutputPorts(std::vector<MidiPortInfo> &ports) {
  ports.clear();
  if (mClient) {
    ports = NamePorts(mClient->ListForeignMidiPorts(false), MidiPortDirection::kOutput);
  }
  return MMSYSERR_NOERROR;
}

bool LJackMidiBackend::IsListed(const MidiPortInfo &port, MidiPortDirection direction) {
  const std::vector<MidiPortInfo> ports = NamePorts(
      mClient->ListForeignMidiPorts(direction == MidiPortDirection::kInput), direction);
  return std::find(ports.begin(), ports.end(), port) != ports.end();
}

MMRESULT LJackMidiBackend::OpenInput(const MidiPortInfo &port, IMidiInputReceiver &receiver,
                                     std::unique_ptr<IMidiInputPort> &opened) {
  opened.reset();
  if (!IsServerConnected() || !IsListed(port, MidiPortDirection::kInput)) {
    return MMSYSERR_BADDEVICEID;
  }
  auto input = std::make_shared<JackInputState>(receiver);
  auto handler = [input](const uint8_t *bytes, size_t count, uint64_t timeUs, bool afterLoss) {
    if (input->resynchronise.exchange(false) || afterLoss) {
      input->parser.Resynchronise();
    }
    const uint64_t start = input->startUs.load();
    const uint64_t elapsedUs = timeUs > start ? timeUs - start : 0;
    CGatedStreamSink sink(input->gate, static_cast<uint32_t>(elapsedUs / 1000));
    input->parser.Feed(bytes, count, sink);
  };
  std::shared_ptr<LJackMidiClient::Port> own =
      RegisterOwnPort(*mClient, mNamingMutex, "in", [&](const std::string &name) {
        return mClient->RegisterInput(name, handler, port.id);
      });
  if (!own) {
    return MMSYSERR_NOMEM;
  }
  if (mClient->Connect(port.id, own->GetFullName()) != 0) {
    mClient->Unregister(own);
    return MMSYSERR_ALLOCATED;
  }
  // Input flows from here on: once the server's graph has taken the connection up, not only
  // once the client's thread has seen it.
  mClient->WaitForCycles(kCyclesUntilConnected, kConnectWaitMs);
  mClient->EnforceConnections(*own);
  opened = std::make_unique<LJackMidiInputPort>(mClient, own, input, port.id, port.name);
  return MMSYSERR_NOERROR;
}

MMRESULT LJackMidiBackend::OpenOutput(const MidiPortInfo &port,
                                      std::unique_ptr<IMidiOutputPort> &opened) {
  opened.reset();
  if (!IsServerConnected() || !IsListed(port, MidiPortDirection::kOutput)) {
    return MMSYSERR_BADDEVICEID;
  }
  std::shared_ptr<LJackMidiClient::Port> own =
      RegisterOwnPort(*mClient, mNamingMutex, "out",
                      [&](const std::string &name) { return mClient->RegisterOutput(name); });
  if (!own) {
    return MMSYSERR_NOMEM;
  }
  if (mClient->Connect(own->GetFullName(), port.id) != 0) {
    mClient->Unregister(own);
    return MMSYSERR_ALLOCATED;
  }
  // What is sent from here on reaches the device.
  mClient->WaitForCycles(kCyclesUntilConnected, kConnectWaitMs);
  opened = std::make_unique<LJackMidiOutputPort>(mClient, own, port.id, port.name);
  return MMSYSERR_NOERROR;
}

}  // namespace ZR
