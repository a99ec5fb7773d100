#pragma once
// The ALSA sequencer backend: one sequencer client of ours; the readable and writable ports of
// the other clients, named as MidiPortNaming.h says. An input port is a local port of ours that
// the device is connected to; it does not let other clients subscribe to it, and one input
// thread hands on only the events whose source is that device. An output port is a local port
// connected to the device; System Exclusive leaves it in chunks of at most 256 bytes, each
// drained before the next.
//
// Where the sequencer cannot be opened (no /dev/snd/seq in containers and build machines), the
// backend lists no ports and opens none; nothing is reported as an error.
//
// When the input thread of the sequencer has stopped after a failure, the next open starts on a
// fresh sequencer; ports opened before keep the old one until they are closed.
#include <memory>
#include <mutex>

#include "ZRFramework/Platform/Midi/MidiBackend.h"

namespace ZR {

// Whether the sequencer device exists and may be opened by this user.
bool CanOpenAlsaSequencer();

class LAlsaSequencer;

class LAlsaMidiBackend : public IMidiBackend {
 public:
  LAlsaMidiBackend();
  ~LAlsaMidiBackend() override;

  bool IsSequencerOpen();

  const char *GetKindName() const override { return "alsa"; }
  MMRESULT GetInputPorts(std::vector<MidiPortInfo> &ports) override;
  MMRESULT GetOutputPorts(std::vector<MidiPortInfo> &ports) override;
  MMRESULT OpenInput(const MidiPortInfo &port, IMidiInputReceiver &receiver,
                     std::unique_ptr<IMidiInputPort> &opened) override;
  MMRESULT OpenOutput(const MidiPortInfo &port,
                      std::unique_ptr<IMidiOutputPort> &opened) override;

 private:
  // The sequencer to list and open on: a fresh one in place of one whose input has failed.
  std::shared_ptr<LAlsaSequencer> GetSequencer();

  std::mutex mSequencerMutex;  // guards mSequencer
  // Shared with the open ports, so that it outlives them; null without a sequencer.
  std::shared_ptr<LAlsaSequencer> mSequencer;
};

}  // namespace ZR
