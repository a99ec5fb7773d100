#pragma once
// An output port of the ALSA backend: a local port of ours connected to the device. System
// Exclusive leaves it in events of at most 256 bytes, each drained before the next.
#include <alsa/asoundlib.h>

#include <memory>
#include <mutex>
#include <string>

#include "ZRFramework/Platform/Alsa/AlsaSequencer.h"
#include "ZRFramework/Platform/Midi/MidiBackend.h"

namespace ZR {

class LAlsaMidiOutputPort : public IMidiOutputPort {
 public:
  LAlsaMidiOutputPort(std::shared_ptr<LAlsaSequencer> sequencer, const snd_seq_addr_t &device,
                      int localPort, std::string name);
  ~LAlsaMidiOutputPort() override;

  MMRESULT SendShortMessage(uint32_t message) override;
  MMRESULT SendLongMessage(const uint8_t *bytes, size_t count, uint32_t timeoutMs) override;
  void Close() override;
  bool IsValid() override;
  const std::string &GetDeviceName() const override { return mName; }

 private:
  std::shared_ptr<LAlsaSequencer> mSequencer;
  const snd_seq_addr_t mDevice;
  const int mLocalPort;
  std::string mName;
  std::mutex mSendMutex;  // orders the sends of this port; guards mClosed
  bool mClosed = false;
};

}  // namespace ZR
