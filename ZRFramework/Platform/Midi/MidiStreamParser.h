#pragma once
// Turns a stream of MIDI bytes, fed in pieces as they arrive (sequencer events, JACK events),
// into the short messages and System Exclusive chunks that a receiver gets. Real-time bytes are
// passed on at once, also from the middle of a System Exclusive message or of a short message;
// running status is understood; a data byte that belongs to nothing is dropped.
//
// System Exclusive data is passed on at the end of every piece fed (and whenever kMaxChunk bytes
// have gathered), so a receiver sees the chunks the way they arrived; a status byte other than a
// real-time byte ends the message without its 0xF7, which the receiver then never completes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZR {

class LMidiStreamParser {
 public:
  static constexpr size_t kMaxChunk = 4096;

  class ISink {
   public:
    virtual void OnShortMessage(uint32_t message) = 0;
    virtual void OnSysExData(const uint8_t *bytes, size_t count) = 0;

   protected:
    ~ISink() = default;
  };

  void Feed(const uint8_t *bytes, size_t count, ISink &sink);
  // Call after input was lost: forgets the message in progress and running status, and drops
  // data bytes until the next status byte, so that the rest of a broken message is not taken
  // for a new one.
  void Resynchronise();

 private:
  void FlushSysEx(ISink &sink);
  void BeginMessage(uint8_t status, ISink &sink);

  bool mInSysEx = false;
  std::vector<uint8_t> mSysEx;
  uint8_t mRunningStatus = 0;  // channel status for running status; 0 when none
  uint8_t mStatus = 0;         // status of the short message being gathered; 0 when none
  uint8_t mData[2] = {0, 0};
  int mDataCount = 0;
  int mDataNeeded = 0;
};

}  // namespace ZR
