/*
 * Ties one sequencer port to state shared with the input thread. Starting stamps that state with
 * the time, resetting stops the port and then raises a flag in it, and closing unwinds what was
 * set up, in a fixed order.
 */
#include "ZRFramework/Platform/Alsa/AlsaMidiInputPort.h"

namespace ZR {

// The base is built first and reads input->gate, so input must not be null and is moved into
// mInput only afterwards.
LAlsaMidiInputPort::LAlsaMidiInputPort(std::shared_ptr<LAlsaSequencer> sequencer,
                                       std::shared_ptr<AlsaInputState> input, int localPort,
                                       std::string name)
    : LGatedMidiInputPort(input->gate, std::move(name)),
      mSequencer(std::move(sequencer)),
      mInput(std::move(input)),
      mLocalPort(localPort) {}

// Closing happens here because a virtual call from the base destructor would no longer reach this
// class's OnClose.
LAlsaMidiInputPort::~LAlsaMidiInputPort() { Close(); }

MMRESULT LAlsaMidiInputPort::Reset() {
  const MMRESULT result = Stop();
  mInput->resynchronise.store(true);
  return result;
}

MMRESULT LAlsaMidiInputPort::OnStart() {
  mInput->startMs.store(AlsaSteadyMilliseconds());
  return MMSYSERR_NOERROR;
}

void LAlsaMidiInputPort::OnClose() {
  // The thread's entry for this port goes first, then the gate is detached. Deletion is last
  // because the disconnect still names the local port.
  mSequencer->RemoveInput(mLocalPort);
  mInput->gate.Detach();
  mSequencer->DisconnectFrom(mLocalPort, mInput->device);
  mSequencer->DeleteLocalPort(mLocalPort);
}

bool LAlsaMidiInputPort::IsDeviceConnected() {
  // Without its input thread the port hears nothing, however it is connected.
  if (mInput->failed.load()) {
    return false;
  }
  const snd_seq_addr_t local{static_cast<unsigned char>(mSequencer->ClientId()),
                             static_cast<unsigned char>(mLocalPort)};
  return mSequencer->IsSubscribed(mInput->device, local);
}

}  // namespace ZR
