#pragma once
// The JACK backend, for machines where the ALSA sequencer is missing and a JACK server runs. The
// MIDI ports of the other JACK clients are listed with the naming rule of MidiPortNaming.h, the
// JACK client standing for the sequencer client. An input port of ours accepts the device's port
// only: any other connection to it is cut, and input is dropped while one exists. System
// Exclusive goes out in events of at most 256 bytes; what comes in is handed on as it arrives,
// for the receiver to join up to the 0xF7.
//
// Our own ports are named "in" and "out", the same in every run and after every reconnection; a
// second one of a kind open at the same time is "in-2" (the first free number).
//
// Without a running server (none is ever started for us) the backend lists no ports.
#include <memory>
#include <mutex>
#include <string>

#include "ZRFramework/Platform/Midi/MidiBackend.h"

namespace ZR {

class LJackMidiClient;

class LJackMidiBackend : public IMidiBackend {
 public:
  LJackMidiBackend();
  ~LJackMidiBackend() override;

  bool IsServerConnected() const;
  // The name the server gave our client; empty without a server.
  std::string GetClientName() const;

  const char *GetKindName() const override { return "jack"; }
  MMRESULT GetInputPorts(std::vector<MidiPortInfo> &ports) override;
  MMRESULT GetOutputPorts(std::vector<MidiPortInfo> &ports) override;
  MMRESULT OpenInput(const MidiPortInfo &port, IMidiInputReceiver &receiver,
                     std::unique_ptr<IMidiInputPort> &opened) override;
  MMRESULT OpenOutput(const MidiPortInfo &port,
                      std::unique_ptr<IMidiOutputPort> &opened) override;

 private:
  bool IsListed(const MidiPortInfo &port, MidiPortDirection direction);

  // Shared with the open ports, so that it outlives them; null without a server.
  std::shared_ptr<LJackMidiClient> mClient;
  std::mutex mNamingMutex;  // held while a port of ours picks its name and registers
};

}  // namespace ZR
