/*
 * Sends MIDI to one device from a local port, handing packed short messages and long byte runs to
 * the shared sequencer. The sends, Close and IsValid hold mSendMutex until they return, so Close
 * waits for a send in progress, and a later send finds mClosed set and never uses the deleted
 * port.
 */
#include "ZRFramework/Platform/Alsa/AlsaMidiOutputPort.h"

#include <vector>

#include "ZRFramework/Platform/Alsa/AlsaSequencerHelpers.h"
#include "ZRFramework/Platform/Midi/MidiBytes.h"

namespace ZR {

LAlsaMidiOutputPort::LAlsaMidiOutputPort(std::shared_ptr<LAlsaSequencer> sequencer,
                                         const snd_seq_addr_t &device, int localPort,
                                         std::string name)
    : mSequencer(std::move(sequencer)),
      mDevice(device),
      mLocalPort(localPort),
      mName(std::move(name)) {}

LAlsaMidiOutputPort::~LAlsaMidiOutputPort() { Close(); }

MMRESULT LAlsaMidiOutputPort::SendShortMessage(uint32_t message) {
  // The status is the lowest byte: 0x00643C90 gives 0x90. A bad status is refused before the lock,
  // so it gives MMSYSERR_INVALPARAM even on a closed port.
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

MMRESULT LAlsaMidiOutputPort::SendLongMessage(const uint8_t *bytes, size_t count,
                                              uint32_t timeoutMs) {
  if (bytes == nullptr || count == 0) {
    return MMSYSERR_INVALPARAM;
  }
  std::lock_guard<std::mutex> lock(mSendMutex);
  if (mClosed) {
    return MMSYSERR_INVALHANDLE;
  }
  // The events point into the caller's bytes. Output drains or drops them before it returns, so
  // the buffer need only last for this call.
  std::vector<snd_seq_event_t> events = MakeAlsaSysExEvents(bytes, count);
  return mSequencer->Output(mLocalPort, events, timeoutMs);
}

void LAlsaMidiOutputPort::Close() {
  std::lock_guard<std::mutex> lock(mSendMutex);
  if (mClosed) {
    return;
  }
  // Set first and never cleared, so the destructor's Close after an explicit one does not delete
  // the port number again, which may by then belong to a newer port.
  mClosed = true;
  mSequencer->DisconnectTo(mLocalPort, mDevice);
  mSequencer->DeleteLocalPort(mLocalPort);
}

bool LAlsaMidiOutputPort::IsValid() {
  std::lock_guard<std::mutex> lock(mSendMutex);
  if (mClosed) {
    return false;
  }
  // Here our port is the sender and the device the destination, the reverse of an input port's
  // check.
  const snd_seq_addr_t local{static_cast<unsigned char>(mSequencer->ClientId()),
                             static_cast<unsigned char>(mLocalPort)};
  return mSequencer->IsSubscribed(local, mDevice);
}

}  // namespace ZR
