#pragma once
// The frame in which a second start of the program hands its command line to the running one
// over the single-instance socket: the message id (1125), the byte count of the text and its
// terminating NUL, then the text and its NUL. Both numbers are 32-bit little-endian. A frame
// carries at most kHandOverMaxPayload bytes after its header: a longer text is cut, and its frame
// still counts the whole text, so that the receiver knows it did not get all of it. The reader is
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

// The frame of a text. When the text and its NUL do not fit in kHandOverMaxPayload bytes (a
// command line that long is not one a user typed), the count is still the whole text's, and the
// frame carries the text's longest start of whole UTF-8 characters that leaves room for a NUL,
// with NULs after it up to exactly kHandOverMaxPayload bytes.
std::vector<uint8_t> EncodeHandOverFrame(std::string_view utf8);

class LHandOverFrameReader {
 public:
  enum class State {
    NeedMore,  // the frame is not complete yet
    Complete,  // GetPayload holds the frame's bytes: the whole text
    Cut,       // GetPayload holds the frame's bytes, the start of a longer text (GetSentSize)
    Refused,   // not a hand-over frame: another id, no bytes counted, no NUL at the end
  };

  // Takes bytes until the frame is complete, cut or refused; returns how many it took (bytes
  // after the frame are left to the caller, who has no use for them). Once the state is not
  // NeedMore nothing more is taken.
  size_t Feed(const uint8_t *data, size_t size);

  State GetState() const { return mState; }
  // The text with its NUL, as the frame carried it (it may hold other NULs and bytes that are not
  // UTF-8: the receiver of the command line reads it leniently). Empty unless Complete or Cut.
  const std::string &GetPayload() const;
  // The size of the sender's whole text with its NUL, as the header counted it: larger than the
  // payload when the text was cut. 0 until the header is read.
  uint32_t GetSentSize() const { return mSentSize; }

 private:
  State mState = State::NeedMore;
  uint8_t mHeader[kHandOverHeaderSize] = {};
  size_t mHeaderFill = 0;
  uint32_t mSentSize = 0;
  uint32_t mPayloadSize = 0;
  std::string mPayload;
};

}  // namespace ZR::Platform
