/*
 * Opens one listed MIDI input and turns what the backend delivers into records for the owning
 * LMidiComm. Open hands this object to the backend as receiver, and Start needs the handle that
 * Open stored. A short message becomes a record at once, while System Exclusive data gathers in
 * mAssembler until a message is complete; both paths end in PostCapturedData.
 */
#include "ZRFramework/Midi/MidiCapturePort.h"

#include <vector>

#include "ZRFramework/Midi/MidiCaptureNotificationData.h"
#include "ZRFramework/Midi/MidiComm.h"
#include "ZRFramework/Platform/Midi/MidiBytes.h"

namespace ZR {

RCPtr<LMidiCapturePort> LMidiCapturePort::Create(const StringT<wchar_t, char> &name,
                                                 const RCPtr<LMidiComm> &owner) {
  if (name.IsEmpty() || owner.IsNull()) return nullptr;
  return RCPtr<LMidiCapturePort>(new LMidiCapturePort(name, owner));
}

LMidiCapturePort::LMidiCapturePort(const StringT<wchar_t, char> &name,
                                   const RCPtr<LMidiComm> &owner)
    : mOwner(owner), mName(name) {}

LMidiCapturePort::~LMidiCapturePort() { Close(); }

// Reopening closes the old handle first, so after any failure the port stays closed rather than on
// its former device.
MMRESULT LMidiCapturePort::Open() {
  Close();
  std::vector<MidiPortInfo> ports;
  // A listing that failed part-way still offers what it listed.
  mOwner->GetBackend().GetInputPorts(ports);
  MidiPortInfo chosen;
  if (!LMidiComm::ChooseListedPort(ports, mName, chosen)) return MMSYSERR_NODRIVER;
  // Set before OpenInput, which gets this object as receiver, because the message handlers copy
  // the name into each record.
  mDeviceName = StringT<wchar_t, char>(chosen.name.c_str());
  std::unique_ptr<IMidiInputPort> handle;
  const MMRESULT result = mOwner->GetBackend().OpenInput(chosen, *this, handle);
  if (result != MMSYSERR_NOERROR) return result;
  if (!handle) return MMSYSERR_ERROR;
  mHandle = std::move(handle);
  return MMSYSERR_NOERROR;
}

MMRESULT LMidiCapturePort::Start() {
  return mHandle ? mHandle->Start() : MMSYSERR_INVALHANDLE;
}

void LMidiCapturePort::Close() {
  if (!mHandle) return;
  mHandle->Stop();
  mHandle->Reset();
  // From here on the backend calls the receiver no more.
  mHandle->Close();
  mHandle.reset();
  // Comes after the handle's Close, when no callback can be appending any more. A half-received
  // message is dropped and cannot run into the next session's data.
  mAssembler.Reset();
}

bool LMidiCapturePort::IsMidiInDeviceValid() const { return mHandle && mHandle->IsValid(); }

ZRRESULT LMidiCapturePort::ReleaseInternalReferences() {
  mOwner->RemoveCapturePort(this);
  return LRefCountedObject::ReleaseInternalReferences();
}

void LMidiCapturePort::OnMidiShortMessage(uint32_t message, uint32_t timeMs) {
  // The status byte is lowest: 0x00643C90 unpacks to 0x90, 0x3C, 0x64. The length found from the
  // status decides how many of the three are stored.
  const uint8_t bytes[3] = {static_cast<uint8_t>(message & 0xFF),
                            static_cast<uint8_t>((message >> 8) & 0xFF),
                            static_cast<uint8_t>((message >> 16) & 0xFF)};
  // 0xF0 and 0xF7 are no short message; the backends never hand one over as such.
  const int length = MidiShortMessageLength(bytes[0]);
  if (length == 0) return;
  const RCPtr<LMidiCaptureNotificationData> record =
      LMidiCaptureNotificationData::Create(this, mDeviceName);
  record->SetTime(static_cast<double>(timeMs) / 1000.0);
  record->SetBytes(bytes, length);
  mOwner->PostCapturedData(record);
}

void LMidiCapturePort::OnMidiSysExData(const uint8_t *bytes, size_t count,
                                       MidiSysExFraming framing) {
  // While Append returns false nothing is posted, so a message arriving in several pieces yields
  // one record.
  if (bytes == nullptr || !mAssembler.Append(bytes, count, framing)) return;
  const std::vector<uint8_t> message = mAssembler.TakeMessage();
  const RCPtr<LMidiCaptureNotificationData> record =
      LMidiCaptureNotificationData::Create(this, mDeviceName);
  // Never more than the assembler's limit, far below the record's.
  record->SetBytes(message.data(), static_cast<int32_t>(message.size()));
  mOwner->PostCapturedData(record);
}

}  // namespace ZR
