#pragma once
// Joins the System Exclusive chunks of an input port into whole messages.
//
// A message starts with a chunk whose first byte is 0xF0 and is complete with the chunk whose
// last byte is 0xF7; with kBuffers framing a buffer that came back not full completes it too
// (and, as the multimedia API's buffers go, a message that spans several buffers need not start
// with 0xF0). A chunk starting with 0xF0 while a message is pending drops the pending one and
// starts anew. A message that would grow past the limit is dropped together with the rest of it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ZRFramework/Platform/Midi/MidiBackend.h"

namespace ZR {

class LSysExAssembler {
 public:
  static constexpr size_t kDefaultLimit = 64 * 1024;

  explicit LSysExAssembler(size_t limit = kDefaultLimit) : mLimit(limit) {}

  // Takes one chunk. True when it completed a message, which TakeMessage then hands out.
  bool Append(const uint8_t *bytes, size_t count, MidiSysExFraming framing);
  std::vector<uint8_t> TakeMessage();
  bool IsPending() const { return mPending; }
  // Forgets a pending message.
  void Reset();

 private:
  size_t mLimit;
  bool mPending = false;
  // Set after a message was dropped for its size, until the chunk that would have ended it.
  bool mDiscarding = false;
  std::vector<uint8_t> mMessage;
};

}  // namespace ZR
