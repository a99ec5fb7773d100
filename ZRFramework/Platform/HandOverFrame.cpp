/*
 * Turns a text into one hand-over frame and rebuilds it from bytes arriving in pieces. The reader
 * fills the header first, derives the payload size from it, then judges the frame by its last
 * byte. Both sides apply the same cap, so a cut frame's end is found although its count is larger.
 */
#include "ZRFramework/Platform/HandOverFrame.h"

#include <algorithm>

namespace ZR::Platform {

namespace {

void PutUInt32(std::vector<uint8_t> &bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t GetUInt32(const uint8_t *bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

std::vector<uint8_t> EncodeHandOverFrame(std::string_view utf8) {
  const uint64_t whole = uint64_t{utf8.size()} + 1;
  size_t length = utf8.size();
  size_t body = static_cast<size_t>(whole);
  if (whole > kHandOverMaxPayload) {
    length = kHandOverMaxPayload - 1;
    // Never end inside a character: back up over continuation bytes to a lead byte and drop it.
    while (length > 0 && (static_cast<uint8_t>(utf8[length]) & 0xC0) == 0x80) --length;
    body = kHandOverMaxPayload;
  }
  std::vector<uint8_t> frame;
  frame.reserve(kHandOverHeaderSize + body);
  PutUInt32(frame, kHandOverMessageId);
  PutUInt32(frame, static_cast<uint32_t>(std::min<uint64_t>(whole, UINT32_MAX)));
  frame.insert(frame.end(), utf8.begin(), utf8.begin() + static_cast<std::ptrdiff_t>(length));
  // The zero fill supplies the terminating NUL and, after a cut, the padding.
  frame.resize(kHandOverHeaderSize + body, 0);
  return frame;
}

const std::string &LHandOverFrameReader::GetPayload() const {
  static const std::string empty;
  // A partly received text stays hidden behind the empty string.
  return mState == State::Complete || mState == State::Cut ? mPayload : empty;
}

size_t LHandOverFrameReader::Feed(const uint8_t *data, size_t size) {
  size_t taken = 0;
  if (mState != State::NeedMore) return taken;
  if (mHeaderFill < kHandOverHeaderSize) {
    const size_t part = std::min(size, kHandOverHeaderSize - mHeaderFill);
    std::copy(data, data + part, mHeader + mHeaderFill);
    mHeaderFill += part;
    taken += part;
    // The header may be split over several calls; mHeaderFill remembers the progress.
    if (mHeaderFill < kHandOverHeaderSize) return taken;
    mSentSize = GetUInt32(mHeader + 4);
    if (GetUInt32(mHeader) != kHandOverMessageId || mSentSize == 0) {
      mState = State::Refused;
      return taken;
    }
    // A longer text's frame carries as much as a frame may, whatever the count says.
    mPayloadSize = std::min(mSentSize, kHandOverMaxPayload);
    mPayload.reserve(mPayloadSize);
  }
  const size_t part = std::min(size - taken, mPayloadSize - mPayload.size());
  mPayload.append(reinterpret_cast<const char *>(data + taken), part);
  taken += part;
  if (mPayload.size() == mPayloadSize) {
    // A zero count was refused above, so there is a last byte here.
    if (mPayload.back() == '\0') {
      // A count of 70000 gives Cut with 65536 bytes held; a count of 65536 gives Complete.
      mState = mSentSize > mPayloadSize ? State::Cut : State::Complete;
    } else {
      mState = State::Refused;
      mPayload.clear();
    }
  }
  return taken;
}

}  // namespace ZR::Platform
