#pragma once
// One open MIDI input device. The port owns the backend's input port and receives what the
// device sends on the backend's input thread: every short message, and every System Exclusive
// message once it has been joined whole from its chunks, becomes a pooled capture record that the
// comm object's thread pool delivers to the receivers.
//
// Joining follows the chunking the backend reports: with stream chunks a message is complete
// only with its 0xF7; with 256-byte buffers a buffer that comes back not full completes it too.
// A chunk beginning with 0xF0 while a message is pending drops the pending one; a message that
// grows past 64 KiB is dropped with the rest of it.
//
// Ports are made by the comm object's OpenCapturePort and closed by releasing the last
// reference: the comm object's list of open ports does not keep a port alive.
#include <cstdint>
#include <memory>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Platform/Midi/MidiBackend.h"
#include "ZRFramework/Platform/Midi/SysExAssembler.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LMidiComm;

class LMidiCapturePort : public virtual LRefCountedObject, private IMidiInputReceiver {
 public:
  // Empty for an empty name or no owner. The port starts closed.
  static RCPtr<LMidiCapturePort> Create(const StringT<wchar_t, char> &name,
                                        const RCPtr<LMidiComm> &owner);

  // Closes the port, then opens the device the name stands for: the k-th device (k from a
  // " (k)" ending, else the first) whose listed name, ignoring ASCII case, ends with the name's
  // base. MMSYSERR_NODRIVER when there is none, else the backend's result. Input is not
  // started.
  MMRESULT Open();
  MMRESULT Start();
  void Close();

  // The name the port was created for, possibly ending in " (k)".
  const StringT<wchar_t, char> &GetName() const { return mName; }
  // The listed name of the device opened; empty until the first open.
  const StringT<wchar_t, char> &GetDeviceName() const { return mDeviceName; }
  // The backend's port, or null while closed.
  IMidiInputPort *GetHandle() const { return mHandle.get(); }
  // Open, and the device still there and connected.
  bool IsMidiInDeviceValid() const;

  // Takes the port out of its owner's list when only that list's reference is left.
  ZRRESULT ReleaseInternalReferences() override;

 private:
  LMidiCapturePort(const StringT<wchar_t, char> &name, const RCPtr<LMidiComm> &owner);
  ~LMidiCapturePort() override;

  void OnMidiShortMessage(uint32_t message, uint32_t timeMs) override;
  void OnMidiSysExData(const uint8_t *bytes, size_t count, MidiSysExFraming framing) override;

  // The port lives no longer than its owner, whose backend its handle belongs to.
  const RCPtr<LMidiComm> mOwner;
  const StringT<wchar_t, char> mName;
  // Written by Open and Close, which the owner calls under its port lock (and the destructor);
  // read by the input thread only while the port is open.
  StringT<wchar_t, char> mDeviceName;
  std::unique_ptr<IMidiInputPort> mHandle;
  // The System Exclusive message being joined. Used by the input thread while the port is open,
  // by Close once the backend has stopped calling.
  LSysExAssembler mAssembler;
};

}  // namespace ZR
