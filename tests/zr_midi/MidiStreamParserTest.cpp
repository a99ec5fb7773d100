/*
 * Feeds raw MIDI bytes to the stream parser and checks what reaches its sink: short messages
 * packed into one integer, and System Exclusive data as chunks of bytes. Each table case passes
 * its pieces to a single parser, so a status or a half-finished message has to survive from one
 * Feed to the next. The sink's calls are compared in order, as text. Two further tests cover the
 * limit on chunk size and the recovery after lost input.
 */
#include "ZRFramework/Platform/Midi/MidiStreamParser.h"

#include "ZRFramework/Platform/Midi/MidiBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZR {
namespace {

// Writes what the parser hands on as text: "S:90 3C 7F" for a short message, "X:F0 01" for a
// System Exclusive chunk.
class Recorder : public LMidiStreamParser::ISink {
 public:
  void OnShortMessage(uint32_t message) override {
    std::string text = "S:";
    const std::vector<uint8_t> bytes = UnpackMidiShortMessage(message);
    for (size_t i = 0; i < bytes.size(); ++i) {
      text += (i > 0 ? " " : "") + Hex(bytes[i]);
    }
    events.push_back(text);
  }
  // One entry per call, so the expected texts fix where the chunks are cut as well as which bytes
  // they hold.
  void OnSysExData(const uint8_t *bytes, size_t count) override {
    std::string text = "X:";
    for (size_t i = 0; i < count; ++i) {
      text += (i > 0 ? " " : "") + Hex(bytes[i]);
    }
    events.push_back(text);
  }
  // The upper four bits come first: 0x3C gives digits 3 and 12, "3C".
  static std::string Hex(uint32_t byte) {
    const char *digits = "0123456789ABCDEF";
    return {digits[(byte >> 4) & 0xF], digits[byte & 0xF]};
  }
  std::vector<std::string> events;
};

struct ParseCase {
  // Becomes part of the test's name in GoogleTest, so it has to be unique and free of spaces and
  // punctuation.
  const char *name;
  // Each inner vector is one call of Feed.
  std::vector<std::vector<uint8_t>> pieces;
  std::vector<std::string> expected;
};

class MidiStreamParserCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MidiStreamParserCases, HandsOnMessagesAndChunks) {
  const ParseCase &c = GetParam();
  LMidiStreamParser parser;
  Recorder recorder;
  for (const std::vector<uint8_t> &piece : c.pieces) {
    parser.Feed(piece.data(), piece.size(), recorder);
  }
  EXPECT_EQ(recorder.events, c.expected);
}

// System Exclusive bytes are held until the piece, the message or the chunk ends, which is why F8
// and FE come out ahead of the data around them. In StatusEndsSysExWithoutItsEnd the final 05
// begins another note under running status, but its second data byte is missing, so nothing is
// handed on for it.
INSTANTIATE_TEST_SUITE_P(
    Streams, MidiStreamParserCases,
    ::testing::Values(
        ParseCase{"ShortMessagesOfEachLength",
                  {{0x90, 0x3C, 0x64, 0xC1, 0x05, 0xF8, 0xF2, 0x10, 0x00, 0xF6}},
                  {"S:90 3C 64", "S:C1 05", "S:F8", "S:F2 10 00", "S:F6"}},
        ParseCase{"RunningStatus",
                  {{0x90, 0x3C, 0x64, 0x3E, 0x64}, {0x40, 0x00}},
                  {"S:90 3C 64", "S:90 3E 64", "S:90 40 00"}},
        ParseCase{"MessageSplitAcrossPieces", {{0xB0}, {0x07}, {0x7F}}, {"S:B0 07 7F"}},
        ParseCase{"SystemCommonClearsRunningStatus",
                  {{0x90, 0x3C, 0x64, 0xF3, 0x01, 0x3C, 0x64}},
                  {"S:90 3C 64", "S:F3 01"}},
        ParseCase{"DataWithoutStatusIsDropped", {{0x12, 0x34, 0xC0, 0x02}}, {"S:C0 02"}},
        ParseCase{"SysExInOnePiece",
                  {{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}},
                  {"X:F0 7E 7F 06 01 F7"}},
        ParseCase{"SysExChunksFollowThePieces",
                  {{0xF0, 0x01}, {0x02, 0x03}, {0x04, 0xF7}},
                  {"X:F0 01", "X:02 03", "X:04 F7"}},
        ParseCase{"RealTimeInsideSysExComesOutAtOnce",
                  {{0xF0, 0x01, 0xF8, 0x02, 0xFE, 0xF7}},
                  {"S:F8", "S:FE", "X:F0 01 02 F7"}},
        ParseCase{"RealTimeInsideShortMessage", {{0x90, 0x3C, 0xF8, 0x64}}, {"S:F8", "S:90 3C 64"}},
        ParseCase{"StatusEndsSysExWithoutItsEnd",
                  {{0xF0, 0x01, 0x02, 0x90, 0x3C, 0x64, 0x05}},
                  {"X:F0 01 02", "S:90 3C 64"}},
        ParseCase{"NewSysExStartEndsThePrevious",
                  {{0xF0, 0x01, 0xF0, 0x02, 0xF7}},
                  {"X:F0 01", "X:F0 02 F7"}},
        ParseCase{"StrayEndIsDropped", {{0xF7, 0x90, 0x01, 0x02}}, {"S:90 01 02"}}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return info.param.name; });

TEST(MidiStreamParser, LongSysExIsHandedOnInBoundedChunks) {
  // Two full chunks and a rest of ten, the closing F7 included. The filler 0x11 is below 0x80 and
  // so cannot end the message early.
  std::vector<uint8_t> message(LMidiStreamParser::kMaxChunk * 2 + 10, 0x11);
  message.front() = 0xF0;
  message.back() = 0xF7;
  LMidiStreamParser parser;
  // Keeps the joined bytes beside the sizes, so that a byte lost or repeated where two chunks meet
  // is noticed.
  struct Sizes : LMidiStreamParser::ISink {
    void OnShortMessage(uint32_t) override {}
    void OnSysExData(const uint8_t *bytes, size_t count) override {
      sizes.push_back(count);
      joined.insert(joined.end(), bytes, bytes + count);
    }
    std::vector<size_t> sizes;
    std::vector<uint8_t> joined;
  } sink;
  parser.Feed(message.data(), message.size(), sink);
  EXPECT_EQ(sink.sizes, (std::vector<size_t>{LMidiStreamParser::kMaxChunk,
                                             LMidiStreamParser::kMaxChunk, 10}));
  EXPECT_EQ(sink.joined, message);
}

TEST(MidiStreamParser, AfterLostInputTheRestOfABrokenMessageIsNotTakenForANewOne) {
  LMidiStreamParser parser;
  Recorder recorder;
  const uint8_t before[] = {0xF0, 0x01, 0x02};
  parser.Feed(before, sizeof before, recorder);
  // The chunk handed on at the end of the first piece stands, and no closing F7 is made up for it.
  parser.Resynchronise();
  // The tail of the broken System Exclusive message, then a running-status continuation of a
  // note that was lost, then a fresh message.
  const uint8_t after[] = {0x03, 0x04, 0xF7, 0x3C, 0x64, 0x80, 0x3C, 0x00};
  parser.Feed(after, sizeof after, recorder);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"X:F0 01 02", "S:80 3C 00"}));
}

}  // namespace
}  // namespace ZR
