#pragma once
// The frame in which a second start of the program hands its command line to the running one
// over the single-instance socket: the message id (1125), the byte count of what follows, then
// the UTF-8 text and its terminating NUL. Both numbers are 32-bit little-endian. The reader is
// the receiving side's only look at the peer's bytes: it takes them in any pieces, stops at the
// end of the frame and refuses any frame that is not exactly that shape.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZR::Platform {

inline constexpr uint32_t kHandOverMessageId = 1125;
// The most bytes a frame may carry after its header (text and NUL).
inline constexpr uint32_t kHandOverMaxPayload = 64 * 1024;
inline constexpr size_t kHandOverHeaderSize = 8;

// The frame of a text. A text too long for a frame is cut to the longest whole UTF-8 start
// that fits (a command line that long is not one a user typed).
std::vector<uint8_t> EncodeHandOverFrame(std::string_view utf8);

class LHandOverFrameReader {
 public:
  enum class State {
    NeedMore,  // the frame is not complete yet
    Complete,  // GetPayload holds the frame's bytes
    Refused,   // not a hand-over frame: another id, an empty or oversized count, no NUL at the end
  };

  // Takes bytes until the frame is complete or refused; returns how many it took (bytes after
  // the frame are left to the caller, who has no use for them). Once the state is not NeedMore
  // nothing more is taken.
  size_t Feed(const uint8_t *data, size_t size);

  State GetState() const { return mState; }
  // The text with its NUL, as the frame carried it (it may hold other NULs and bytes that are not
  // UTF-8: the receiver of the command line reads it leniently). Empty unless Complete.
  const std::string &GetPayload() const;

 private:
  State mState = State::NeedMore;
  uint8_t mHeader[kHandOverHeaderSize] = {};
  size_t mHeaderFill = 0;
  uint32_t mPayloadSize = 0;
  std::string mPayload;
};

}  // namespace ZR::Platform
