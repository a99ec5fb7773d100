// The frame of a handed-over command line: what the sender writes and what the reader accepts,
// in whatever pieces the socket delivers it, and how a text too long for a frame arrives cut.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZRFramework/Platform/HandOverFrame.h"

namespace ZR::Platform {
namespace {

using State = LHandOverFrameReader::State;

// Builds a frame by hand, apart from EncodeHandOverFrame, and does not compare the count with the
// payload, so that cases can state a wrong id, a count of 0 or more bytes than follow.
std::vector<uint8_t> Frame(uint32_t id, uint32_t count, const std::string &payload) {
  std::vector<uint8_t> bytes;
  for (uint32_t value : {id, count}) {
    // Lowest byte first: 1125 is 0x465 and goes out as 65 04 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
  }
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

// Feeds the bytes as a socket might deliver them and stops once the reader has a verdict. The
// piece must be greater than 0, or the loop would not advance.
LHandOverFrameReader ReadInPieces(const std::vector<uint8_t> &bytes, size_t piece) {
  LHandOverFrameReader reader;
  for (size_t at = 0; at < bytes.size() && reader.GetState() == State::NeedMore; at += piece) {
    reader.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
  }
  return reader;
}

TEST(HandOverFrameTest, EncodesIdCountTextAndNulLittleEndian) {
  EXPECT_EQ(EncodeHandOverFrame("ab"),
            (std::vector<uint8_t>{0x65, 0x04, 0, 0, 3, 0, 0, 0, 'a', 'b', 0}));
  // The count includes the closing NUL, so even an empty text counts 1; a count of 0 is refused in
  // the cases below.
  EXPECT_EQ(EncodeHandOverFrame(""), (std::vector<uint8_t>{0x65, 0x04, 0, 0, 1, 0, 0, 0, 0}));
}

// The text is 4 bytes longer than the largest payload. Its "é" would start on the second to last
// byte and leave no room for the NUL, so both of its bytes are dropped and two NULs fill the
// payload. The count in the header still tells the full size, NUL included.
TEST(HandOverFrameTest, AnOverlongTextArrivesCutBeforeTheCharacterThatDoesNotFitAndSaysSo) {
  // "é" is two bytes; one of them would be the last byte allowed.
  const std::string text = std::string(kHandOverMaxPayload - 2, 'x') + "\xC3\xA9" + "tail";
  const std::vector<uint8_t> frame = EncodeHandOverFrame(text);
  ASSERT_EQ(frame.size(), kHandOverHeaderSize + kHandOverMaxPayload);
  LHandOverFrameReader reader = ReadInPieces(frame, frame.size());
  ASSERT_EQ(reader.GetState(), State::Cut);
  EXPECT_EQ(reader.GetPayload(), std::string(kHandOverMaxPayload - 2, 'x') + std::string(2, '\0'));
  EXPECT_EQ(reader.GetSentSize(), text.size() + 1);
}

TEST(HandOverFrameTest, ATextThatJustFitsArrivesWhole) {
  // The two sides of the limit: one byte below it the NUL still fits and the text is complete,
  // while a text of exactly the limit needs one byte more and arrives cut.
  for (const size_t length : {size_t{kHandOverMaxPayload - 1}, size_t{kHandOverMaxPayload}}) {
    const std::vector<uint8_t> frame = EncodeHandOverFrame(std::string(length, 'w'));
    const LHandOverFrameReader reader = ReadInPieces(frame, 4096);
    EXPECT_EQ(reader.GetState(), length < kHandOverMaxPayload ? State::Complete : State::Cut)
        << length << " bytes";
    EXPECT_EQ(reader.GetSentSize(), length + 1);
  }
}

// The payload is what the reader hands out at the end; it stays empty for a refused frame and for
// one still waiting for bytes, even if part of the text has come in.
struct FrameCase {
  const char *label;
  std::vector<uint8_t> bytes;
  State state;
  std::string payload;
};

// A cut frame's body: as much of a text as a frame carries, ending in a NUL (or not).
std::string CutBody(char last) { return std::string(kHandOverMaxPayload - 1, 'c') + last; }

class HandOverFrameReaderTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(HandOverFrameReaderTest, GivesTheSameVerdictForEveryPiecing) {
  const FrameCase &c = GetParam();
  // Pieces of 1 and 3 split the header's two numbers, 8 ends just behind the header, and the size
  // plus one delivers the frame in a single call.
  for (size_t piece : {size_t{1}, size_t{3}, size_t{8}, c.bytes.size() + 1}) {
    const LHandOverFrameReader reader = ReadInPieces(c.bytes, piece);
    EXPECT_EQ(reader.GetState(), c.state) << "pieces of " << piece;
    EXPECT_EQ(reader.GetPayload(), c.payload) << "pieces of " << piece;
  }
}

const std::string kLargest = std::string(kHandOverMaxPayload - 1, 'y') + '\0';

// A count above the limit means a cut text, however large it is, but the verdict waits for a full
// payload and its last byte must be NUL. The lone \xC3 in the first case shows that the reader
// does not check the encoding.
INSTANTIATE_TEST_SUITE_P(
    Frames, HandOverFrameReaderTest,
    ::testing::Values(
        FrameCase{"text", Frame(1125, 6, std::string("song\xC3\0", 6)), State::Complete,
                  std::string("song\xC3\0", 6)},
        FrameCase{"empty text", Frame(1125, 1, std::string(1, '\0')), State::Complete,
                  std::string(1, '\0')},
        FrameCase{"inner NULs are the receiver's business", Frame(1125, 3, std::string("a\0\0", 3)),
                  State::Complete, std::string("a\0\0", 3)},
        FrameCase{"largest", Frame(1125, kHandOverMaxPayload, kLargest), State::Complete, kLargest},
        FrameCase{"another id", Frame(1126, 2, std::string("a\0", 2)), State::Refused, ""},
        FrameCase{"no bytes counted", Frame(1125, 0, ""), State::Refused, ""},
        FrameCase{"cut", Frame(1125, kHandOverMaxPayload + 1, CutBody('\0')), State::Cut,
                  CutBody('\0')},
        FrameCase{"cut from a count far over the cap", Frame(1125, 0xFFFFFFFFu, CutBody('\0')),
                  State::Cut, CutBody('\0')},
        FrameCase{"cut without a NUL at the end", Frame(1125, kHandOverMaxPayload + 1, CutBody('z')),
                  State::Refused, ""},
        FrameCase{"cut and not all there", Frame(1125, kHandOverMaxPayload + 1, "z"),
                  State::NeedMore, ""},
        FrameCase{"no NUL at the end", Frame(1125, 2, "ab"), State::Refused, ""},
        FrameCase{"short header", std::vector<uint8_t>{0x65, 0x04, 0}, State::NeedMore, ""},
        FrameCase{"short text", Frame(1125, 10, "abc"), State::NeedMore, ""}),
    [](const auto &info) {
      // GoogleTest allows only letters, digits and underscores here, so "short text" becomes
      // "short_text". Labels must still differ after that.
      std::string name;
      for (const char *c = info.param.label; *c; ++c) name += std::isalnum(*c) ? *c : '_';
      return name;
    });

TEST(HandOverFrameTest, TakesNothingPastTheEndOfTheFrame) {
  std::vector<uint8_t> bytes = Frame(1125, 2, std::string("a\0", 2));
  bytes.insert(bytes.end(), {'m', 'o', 'r', 'e'});
  LHandOverFrameReader reader;
  // The frame has 8 + 2 bytes, so 10 of the 14 are taken. The return value tells where the frame
  // ends, and a finished reader takes 0 and keeps its payload.
  EXPECT_EQ(reader.Feed(bytes.data(), bytes.size()), bytes.size() - 4);
  EXPECT_EQ(reader.Feed(bytes.data(), bytes.size()), 0u);
  EXPECT_EQ(reader.GetPayload(), std::string("a\0", 2));
}

}  // namespace
}  // namespace ZR::Platform
