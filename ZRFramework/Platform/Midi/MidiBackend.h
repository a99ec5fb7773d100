#pragma once
// The MIDI backend: what the MIDI transport asks of the operating system's MIDI layer. It lists
// the ports of the MIDI devices under their names, opens an input port with a receiver of what
// the device sends, and opens an output port on which short and System Exclusive messages go out.
// Three backends exist on Linux (ALSA sequencer, JACK, an in-process loopback for tests) and one
// that has no ports at all; the transport picks one (ZRFramework/Midi/MidiBackendSelection.h).
//
// Results are the multimedia API's MMSYSERR_* numbers (MidiResultCodes.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZRFramework/Platform/Midi/MidiResultCodes.h"

namespace ZR {

// Input: a port the device sends on and this program reads from (a capture port).
// Output: a port the device receives on and this program writes to (a render port).
enum class MidiPortDirection { kInput, kOutput };

// One listed port.
struct MidiPortInfo {
  // The name under which the port is listed (see MakeMidiPortName).
  std::string name;
  // The backend's own identity of the port; opaque to callers, only handed back to open it.
  std::string id;

  bool operator==(const MidiPortInfo &) const = default;
};

// How the System Exclusive data handed to a receiver is cut into chunks.
enum class MidiSysExFraming {
  // Chunks of any size as they arrived; a message ends only with its last byte 0xF7.
  kStream,
  // Buffers of kMidiSysExBufferSize bytes, as the multimedia API hands back its input buffers: a
  // buffer that comes back not full also ends the message.
  kBuffers,
};
inline constexpr size_t kMidiSysExBufferSize = 256;

// Receives what an open input port captures, on a thread of the backend (for the loopback
// backend: on the thread that plays the device). Calls for one port never overlap and come in
// the order the data arrived. A receiver may close its own port from inside a call.
class IMidiInputReceiver {
 public:
  // A short message packed as the multimedia API's input word: status byte in bits 0-7, first
  // data byte in bits 8-15, second in bits 16-23; timeMs counts milliseconds since Start and
  // wraps at 32 bits.
  virtual void OnMidiShortMessage(uint32_t message, uint32_t timeMs) = 0;
  // A piece of System Exclusive data. A message's first piece starts with 0xF0; real-time bytes
  // (0xF8-0xFF) that arrived in the middle of a message come as short messages instead.
  virtual void OnMidiSysExData(const uint8_t *bytes, size_t count, MidiSysExFraming framing) = 0;

 protected:
  ~IMidiInputReceiver() = default;
};

// An open input port. Destroying it closes it.
class IMidiInputPort {
 public:
  virtual ~IMidiInputPort() = default;
  // Starts handing input to the receiver; the time stamps count from here. Input that arrives
  // before Start or after Stop is dropped.
  virtual MMRESULT Start() = 0;
  virtual MMRESULT Stop() = 0;
  // Stops and forgets a message that was arriving.
  virtual MMRESULT Reset() = 0;
  // Disconnects from the device. When Close returns, the receiver is not called again (unless
  // Close was called from inside a receiver call, which then finishes normally).
  virtual void Close() = 0;
  // Whether the device is still there and still connected to this port.
  virtual bool IsValid() = 0;
  // The name under which the device's port was listed when it was opened.
  virtual const std::string &GetDeviceName() const = 0;
  virtual MidiSysExFraming GetSysExFraming() const = 0;
};

// An open output port. Destroying it closes it. Sends on one port may come from several threads;
// they are done one after the other.
class IMidiOutputPort {
 public:
  virtual ~IMidiOutputPort() = default;
  // Sends the short message packed as in OnMidiShortMessage; only the bytes its status byte
  // implies (MidiShortMessageLength) are sent. A status below 0x80, 0xF0 or 0xF7 is refused with
  // MMSYSERR_INVALPARAM.
  virtual MMRESULT SendShortMessage(uint32_t message) = 0;
  // Sends the bytes as they are (System Exclusive, or its continuation) and returns when they
  // have been handed to the device's port, at most timeoutMs later (then MIDIERR_STILLPLAYING).
  // The bytes are copied: the caller may reuse them whatever the result.
  virtual MMRESULT SendLongMessage(const uint8_t *bytes, size_t count, uint32_t timeoutMs) = 0;
  virtual void Close() = 0;
  virtual bool IsValid() = 0;
  virtual const std::string &GetDeviceName() const = 0;
};

class IMidiBackend {
 public:
  virtual ~IMidiBackend() = default;
  // "alsa", "jack", "loopback" or "none".
  virtual const char *GetKindName() const = 0;
  // The ports as they are now, in a stable order (by device, then by the device's own order).
  // ports is replaced; on failure it holds what was listed before the failure.
  virtual MMRESULT GetInputPorts(std::vector<MidiPortInfo> &ports) = 0;
  virtual MMRESULT GetOutputPorts(std::vector<MidiPortInfo> &ports) = 0;
  // Opens a port taken from a listing. When the port is no longer listed under that name,
  // MMSYSERR_BADDEVICEID. The receiver must outlive the port (or its Close).
  virtual MMRESULT OpenInput(const MidiPortInfo &port, IMidiInputReceiver &receiver,
                             std::unique_ptr<IMidiInputPort> &opened) = 0;
  virtual MMRESULT OpenOutput(const MidiPortInfo &port,
                              std::unique_ptr<IMidiOutputPort> &opened) = 0;
};

// The names of a listing, in its order.
std::vector<std::string> GetMidiPortNames(const std::vector<MidiPortInfo> &ports);

}  // namespace ZR
