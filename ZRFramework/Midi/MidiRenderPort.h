#pragma once
// One open MIDI output device: the backend's output port, and the done event with which a send
// waits for the previous System Exclusive message on the port to have gone out.
//
// Ports are made by the comm object's OpenRenderPort and closed by releasing the last reference.
#include <cstdint>
#include <memory>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Platform/Midi/MidiBackend.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Threads/TrafficLight.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LMidiComm;

class LMidiRenderPort : public virtual LRefCountedObject {
 public:
  // Empty for an empty name or no owner. The port starts closed.
  static RCPtr<LMidiRenderPort> Create(const StringT<wchar_t, char> &name,
                                       const RCPtr<LMidiComm> &owner);

  // Closes the port, then opens the device the name stands for, chosen as the capture port
  // chooses it. MMSYSERR_NODRIVER when there is none, else the backend's result.
  MMRESULT Open();
  void Close();

  const StringT<wchar_t, char> &GetName() const { return mName; }
  const StringT<wchar_t, char> &GetDeviceName() const { return mDeviceName; }
  bool IsOpen();
  bool IsMidiOutDeviceValid();

  // Sends on the backend's port; MMSYSERR_INVALHANDLE while closed. Sends and reopening are
  // done one after the other.
  MMRESULT SendShortMessage(uint32_t message);
  MMRESULT SendLongMessage(const uint8_t *bytes, size_t count, uint32_t timeoutMs);

  // The done event: set while no System Exclusive message is on its way.
  bool WaitDone(uint32_t milliseconds);
  void ResetDone() { mDone.Reset(); }
  void SetDone() { mDone.Set(); }

  // Takes the port out of its owner's list when only that list's reference is left.
  ZRRESULT ReleaseInternalReferences() override;

 private:
  LMidiRenderPort(const StringT<wchar_t, char> &name, const RCPtr<LMidiComm> &owner);
  ~LMidiRenderPort() override;

  const RCPtr<LMidiComm> mOwner;
  const StringT<wchar_t, char> mName;
  // Held while the handle is used or replaced: a probe on the status thread may reopen the port
  // while the user-interface thread sends on it.
  Mutex mHandleLock;
  StringT<wchar_t, char> mDeviceName;       // written under mHandleLock and the owner's port lock
  std::unique_ptr<IMidiOutputPort> mHandle;  // guarded by mHandleLock
  TrafficLight mDone;
};

}  // namespace ZR
