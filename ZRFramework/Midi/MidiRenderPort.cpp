/*
 * Holds one output device for the comm object and passes messages to the backend's handle. Open
 * looks the name up in a fresh port list each time, so a reopened port can follow a device whose
 * place in the list has moved. Opening, closing and sending share one lock; the done event is
 * waited on outside it.
 */
#include "ZRFramework/Midi/MidiRenderPort.h"

#include <vector>

#include "ZRFramework/Midi/MidiComm.h"

namespace ZR {

RCPtr<LMidiRenderPort> LMidiRenderPort::Create(const StringT<wchar_t, char> &name,
                                               const RCPtr<LMidiComm> &owner) {
  if (name.IsEmpty() || owner.IsNull()) return nullptr;
  return RCPtr<LMidiRenderPort>(new LMidiRenderPort(name, owner));
}

LMidiRenderPort::LMidiRenderPort(const StringT<wchar_t, char> &name,
                                 const RCPtr<LMidiComm> &owner)
    : mOwner(owner), mName(name) {
  // Nothing is on its way yet, so the first wait must succeed at once.
  mDone.Set();
}

LMidiRenderPort::~LMidiRenderPort() { Close(); }

MMRESULT LMidiRenderPort::Open() {
  MutexLock lock(mHandleLock);
  // The old handle goes first, so any failure below leaves the port closed.
  if (mHandle) {
    mHandle->Close();
    mHandle.reset();
  }
  std::vector<MidiPortInfo> ports;
  // A listing that failed part-way still offers what it listed.
  mOwner->GetBackend().GetOutputPorts(ports);
  MidiPortInfo chosen;
  if (!LMidiComm::ChooseListedPort(ports, mName, chosen)) return MMSYSERR_NODRIVER;
  mDeviceName = StringT<wchar_t, char>(chosen.name.c_str());
  std::unique_ptr<IMidiOutputPort> handle;
  const MMRESULT result = mOwner->GetBackend().OpenOutput(chosen, handle);
  if (result != MMSYSERR_NOERROR) return result;
  // Success without a handle is turned into an error, so success here means mHandle is set.
  if (!handle) return MMSYSERR_ERROR;
  mHandle = std::move(handle);
  return MMSYSERR_NOERROR;
}

void LMidiRenderPort::Close() {
  MutexLock lock(mHandleLock);
  if (!mHandle) return;
  mHandle->Close();
  mHandle.reset();
}

bool LMidiRenderPort::IsOpen() {
  MutexLock lock(mHandleLock);
  return mHandle != nullptr;
}

bool LMidiRenderPort::IsMidiOutDeviceValid() {
  MutexLock lock(mHandleLock);
  return mHandle && mHandle->IsValid();
}

MMRESULT LMidiRenderPort::SendShortMessage(uint32_t message) {
  MutexLock lock(mHandleLock);
  return mHandle ? mHandle->SendShortMessage(message) : MMSYSERR_INVALHANDLE;
}

MMRESULT LMidiRenderPort::SendLongMessage(const uint8_t *bytes, size_t count,
                                          uint32_t timeoutMs) {
  // Held for the whole backend call, so a Close or Open on another thread waits until the send
  // returns.
  MutexLock lock(mHandleLock);
  return mHandle ? mHandle->SendLongMessage(bytes, count, timeoutMs) : MMSYSERR_INVALHANDLE;
}

bool LMidiRenderPort::WaitDone(uint32_t milliseconds) {
  return mDone.Wait(milliseconds) == WAIT_OBJECT_0;
}

ZRRESULT LMidiRenderPort::ReleaseInternalReferences() {
  mOwner->RemoveRenderPort(this);
  return LRefCountedObject::ReleaseInternalReferences();
}

}  // namespace ZR
