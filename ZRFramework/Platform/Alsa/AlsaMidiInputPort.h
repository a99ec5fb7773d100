#pragma once
// An input port of the ALSA backend: a local port of ours that the device is connected to. It is
// valid while that subscription stands and the input thread still runs.
#include <memory>
#include <string>

#include "ZRFramework/Platform/Alsa/AlsaInputThread.h"
#include "ZRFramework/Platform/Alsa/AlsaSequencer.h"
#include "ZRFramework/Platform/Midi/MidiReceiverGate.h"

namespace ZR {

class LAlsaMidiInputPort : public LGatedMidiInputPort {
 public:
  LAlsaMidiInputPort(std::shared_ptr<LAlsaSequencer> sequencer,
                     std::shared_ptr<AlsaInputState> input, int localPort, std::string name);
  ~LAlsaMidiInputPort() override;

  MMRESULT Reset() override;
  MidiSysExFraming GetSysExFraming() const override { return MidiSysExFraming::kStream; }

 private:
  MMRESULT OnStart() override;
  void OnClose() override;
  bool IsDeviceConnected() override;

  std::shared_ptr<LAlsaSequencer> mSequencer;
  std::shared_ptr<AlsaInputState> mInput;
  const int mLocalPort;
};

}  // namespace ZR
