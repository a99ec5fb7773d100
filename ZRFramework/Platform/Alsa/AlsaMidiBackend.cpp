#include "ZRFramework/Platform/Alsa/AlsaMidiBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "ZRFramework/Platform/Alsa/AlsaInputThread.h"
#include "ZRFramework/Platform/Alsa/AlsaMidiInputPort.h"
#include "ZRFramework/Platform/Alsa/AlsaMidiOutputPort.h"
#include "ZRFramework/Platform/Alsa/AlsaSequencer.h"
#include "ZRFramework/Platform/Alsa/AlsaSequencerHelpers.h"

namespace ZR {

namespace {

constexpr const char *kSequencerDevice = "/dev/snd/seq";

// Our ports keep one name each for the life of the process and from run to run, so that
// connection managers that match ports by name keep finding them after a reconnection. The
// sequencer tells ports apart by number, so two ports of ours may share a name.
constexpr const char *kOwnInputPortName = "Input";
constexpr const char *kOwnOutputPortName = "Output";

}  // namespace

bool CanOpenAlsaSequencer() {
  const int fd = ::open(kSequencerDevice, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  ::close(fd);
  return true;
}

LAlsaMidiBackend::LAlsaMidiBackend() : mSequencer(LAlsaSequencer::Open()) {}

LAlsaMidiBackend::~LAlsaMidiBackend() = default;

bool LAlsaMidiBackend::IsSequencerOpen() { return GetSequencer() != nullptr; }

std::shared_ptr<LAlsaSequencer> LAlsaMidiBackend::GetSequencer() {
  std::lock_guard<std::mutex> lock(mSequencerMutex);
  if (mSequencer && mSequencer->HasInputFailed()) {
    // Kept when no fresh one opens: its listings and output still work.
    if (std::shared_ptr<LAlsaSequencer> fresh = LAlsaSequencer::Open()) {
      mSequencer = std::move(fresh);
    }
  }
  return mSequencer;
}

MMRESULT LAlsaMidiBackend::GetInputPorts(std::vector<MidiPortInfo> &ports) {
  ports.clear();
  if (const std::shared_ptr<LAlsaSequencer> sequencer = GetSequencer()) {
    ports = sequencer->ListPorts(MidiPortDirection::kInput);
  }
  return MMSYSERR_NOERROR;
}

MMRESULT LAlsaMidiBackend::GetOutputPorts(std::vector<MidiPortInfo> &ports) {
  ports.clear();
  if (const std::shared_ptr<LAlsaSequencer> sequencer = GetSequencer()) {
    ports = sequencer->ListPorts(MidiPortDirection::kOutput);
  }
  return MMSYSERR_NOERROR;
}

MMRESULT LAlsaMidiBackend::OpenInput(const MidiPortInfo &port, IMidiInputReceiver &receiver,
                                     std::unique_ptr<IMidiInputPort> &opened) {
  opened.reset();
  const std::shared_ptr<LAlsaSequencer> sequencer = GetSequencer();
  snd_seq_addr_t device{};
  if (!sequencer || !ParseAlsaPortId(port.id, device) ||
      !sequencer->IsListed(port, MidiPortDirection::kInput)) {
    return MMSYSERR_BADDEVICEID;
  }
  // Writable by events addressed to it, but no other client may subscribe to it.
  const int localPort = sequencer->CreateLocalPort(
      kOwnInputPortName, SND_SEQ_PORT_CAP_WRITE);
  if (localPort < 0) {
    return MMSYSERR_NOMEM;
  }
  auto input = std::make_shared<AlsaInputState>(receiver, device);
  sequencer->AddInput(localPort, input);
  if (sequencer->ConnectFrom(localPort, device) < 0) {
    sequencer->RemoveInput(localPort);
    sequencer->DeleteLocalPort(localPort);
    return MMSYSERR_ALLOCATED;
  }
  opened = std::make_unique<LAlsaMidiInputPort>(sequencer, input, localPort, port.name);
  return MMSYSERR_NOERROR;
}

MMRESULT LAlsaMidiBackend::OpenOutput(const MidiPortInfo &port,
                                      std::unique_ptr<IMidiOutputPort> &opened) {
  opened.reset();
  const std::shared_ptr<LAlsaSequencer> sequencer = GetSequencer();
  snd_seq_addr_t device{};
  if (!sequencer || !ParseAlsaPortId(port.id, device) ||
      !sequencer->IsListed(port, MidiPortDirection::kOutput)) {
    return MMSYSERR_BADDEVICEID;
  }
  // Readable by our own subscription only.
  const int localPort = sequencer->CreateLocalPort(
      kOwnOutputPortName, SND_SEQ_PORT_CAP_READ);
  if (localPort < 0) {
    return MMSYSERR_NOMEM;
  }
  if (sequencer->ConnectTo(localPort, device) < 0) {
    sequencer->DeleteLocalPort(localPort);
    return MMSYSERR_ALLOCATED;
  }
  opened = std::make_unique<LAlsaMidiOutputPort>(sequencer, device, localPort, port.name);
  return MMSYSERR_NOERROR;
}

}  // namespace ZR
