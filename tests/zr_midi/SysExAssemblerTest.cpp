/*
 * Feeds hand-made byte chunks to LSysExAssembler and compares the System Exclusive messages that
 * come out. Cut or Filled makes the chunks, and Feed appends them in order and takes a message
 * whenever Append reports one complete. The stream tests rely on 0xF0 and 0xF7 as the only
 * boundaries, while the parameterised buffer tests also let a buffer's length end a message. The
 * last test puts LMidiStreamParser in front, with Pipeline as its sink, so that real-time bytes
 * must be sorted out before assembly.
 */
#include "ZRFramework/Platform/Midi/SysExAssembler.h"

#include <gtest/gtest.h>

#include <random>

#include "ZRFramework/Platform/Midi/MidiBytes.h"
#include "ZRFramework/Platform/Midi/MidiStreamParser.h"
#include "tests/support/MidiTestReceiver.h"

namespace ZR {
namespace {

// A finished message is taken before the next chunk goes in, so each chunk yields one message at
// most. Bytes still waiting for their end add nothing to the result; the assembler is passed by
// reference so that the caller can look at its state afterwards.
std::vector<std::vector<uint8_t>> Feed(LSysExAssembler &assembler,
                                       const std::vector<std::vector<uint8_t>> &chunks,
                                       MidiSysExFraming framing) {
  std::vector<std::vector<uint8_t>> messages;
  for (const std::vector<uint8_t> &chunk : chunks) {
    if (assembler.Append(chunk.data(), chunk.size(), framing)) {
      messages.push_back(assembler.TakeMessage());
    }
  }
  return messages;
}

// The sizes must not add up to more than the message, since the iterators are not checked; a
// smaller sum leaves the tail out. Sizes {10, 100, 256, 234} cut 600 bytes at 10, 110 and 366.
std::vector<std::vector<uint8_t>> Cut(const std::vector<uint8_t> &message,
                                      std::vector<size_t> sizes) {
  std::vector<std::vector<uint8_t>> chunks;
  size_t at = 0;
  for (size_t size : sizes) {
    chunks.emplace_back(message.begin() + static_cast<ptrdiff_t>(at),
                        message.begin() + static_cast<ptrdiff_t>(at + size));
    at += size;
  }
  return chunks;
}

TEST(SysExAssembler, StreamMessageIsCompleteOnlyWithItsEndByte) {
  const std::vector<uint8_t> message = MakeSysEx(600);
  LSysExAssembler assembler;
  // A short chunk does not end a streamed message; only the 0xF7 does.
  const auto messages = Feed(assembler, Cut(message, {10, 100, 256, 234}),
                             MidiSysExFraming::kStream);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], message);
  // Taking the message must also clear the pending state.
  EXPECT_FALSE(assembler.IsPending());
}

TEST(SysExAssembler, StreamChunksWithoutAStartAreDropped) {
  LSysExAssembler assembler;
  // The 0xF7 in the second chunk has no message to end, so it must neither produce one nor spoil
  // the complete message that follows.
  const auto messages = Feed(assembler, {{0x01, 0x02}, {0x03, 0xF7}, {0xF0, 0x05, 0xF7}},
                             MidiSysExFraming::kStream);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], (std::vector<uint8_t>{0xF0, 0x05, 0xF7}));
}

TEST(SysExAssembler, ANewStartDropsThePendingMessage) {
  LSysExAssembler assembler;
  // The second 0xF0 comes before any 0xF7: the first three bytes are given up, and the last chunk
  // completes the message begun by the second.
  const auto messages = Feed(assembler, {{0xF0, 0x01, 0x02}, {0xF0, 0x03}, {0x04, 0xF7}},
                             MidiSysExFraming::kStream);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], (std::vector<uint8_t>{0xF0, 0x03, 0x04, 0xF7}));
}

TEST(SysExAssembler, AMessagePastTheLimitIsDroppedWithItsRest) {
  for (MidiSysExFraming framing : {MidiSysExFraming::kStream, MidiSysExFraming::kBuffers}) {
    // The first two quarters fill the limit of 512 exactly and the third goes past it. The fourth
    // carries the 0xF7 but must not yield a message, and the same assembler must then accept the
    // next 0xF0.
    LSysExAssembler assembler(512);
    const std::vector<uint8_t> tooLong = MakeSysEx(1024);
    const std::vector<uint8_t> next = MakeSysEx(20, 3);
    std::vector<std::vector<uint8_t>> chunks = Cut(tooLong, {256, 256, 256, 256});
    chunks.push_back(next);
    const auto messages = Feed(assembler, chunks, framing);
    ASSERT_EQ(messages.size(), 1u) << int(framing);
    EXPECT_EQ(messages[0], next);
  }
}

// The limit is inclusive: 256 + 256 = 512 bytes still fit, where one more chunk in the test above
// does not.
TEST(SysExAssembler, AMessageOfExactlyTheLimitIsKept) {
  LSysExAssembler assembler(512);
  const std::vector<uint8_t> message = MakeSysEx(512);
  const auto messages = Feed(assembler, Cut(message, {256, 256}), MidiSysExFraming::kStream);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], message);
}

// The multimedia API's 256-byte buffers: a buffer that comes back not full ends the message.
struct BufferCase {
  // Becomes part of the test's name, so it must be unique among the cases and hold only characters
  // that GoogleTest allows there.
  const char *name;
  std::vector<std::vector<uint8_t>> buffers;
  // One length for each message in order of completion; empty when no message may come out.
  std::vector<size_t> expectedLengths;
};

class SysExAssemblerBuffers : public ::testing::TestWithParam<BufferCase> {};

TEST_P(SysExAssemblerBuffers, JoinBuffersAsTheyComeBack) {
  LSysExAssembler assembler;
  std::vector<size_t> lengths;
  for (const auto &message : Feed(assembler, GetParam().buffers, MidiSysExFraming::kBuffers)) {
    lengths.push_back(message.size());
  }
  EXPECT_EQ(lengths, GetParam().expectedLengths);
}

// The length must be at least 1, because front() and back() need an element. The filler 0x11 is
// below 0x80, so it counts as data and cannot be taken for a start or an end.
std::vector<uint8_t> Filled(size_t length, uint8_t first, uint8_t last) {
  std::vector<uint8_t> bytes(length, 0x11);
  bytes.front() = first;
  bytes.back() = last;
  return bytes;
}

// The lengths are sums of the joined buffers: 256 + 256 + 88 = 600. A full buffer ends the message
// only if its last byte is 0xF7, whereas the 10-byte buffer ends one without it, giving 256 + 10 =
// 266.
INSTANTIATE_TEST_SUITE_P(
    Cases, SysExAssemblerBuffers,
    ::testing::Values(
        BufferCase{"OneShortBuffer", {Filled(100, 0xF0, 0xF7)}, {100}},
        BufferCase{"TwoFullAndAShortOne",
                   {Filled(256, 0xF0, 0x11), Filled(256, 0x11, 0x11), Filled(88, 0x11, 0xF7)},
                   {600}},
        BufferCase{"ExactlyOneFullBufferEndingInTheEnd", {Filled(256, 0xF0, 0xF7)}, {256}},
        BufferCase{"AFullBufferWithoutTheEndWaits", {Filled(256, 0xF0, 0x11)}, {}},
        BufferCase{"AShortBufferWithoutAStartIsDropped", {Filled(50, 0x11, 0x11)}, {}},
        BufferCase{"ATruncatedBufferEndsTheMessage",
                   {Filled(256, 0xF0, 0x11), Filled(10, 0x11, 0x11)},
                   {266}}),
    [](const ::testing::TestParamInfo<BufferCase> &info) { return info.param.name; });

// The whole input road of a streamed backend: a message cut into pieces, real-time bytes thrown
// in between, through the parser into the assembler.
class Pipeline : public LMidiStreamParser::ISink {
 public:
  void OnShortMessage(uint32_t message) override { shorts.push_back(message); }
  // Stream framing is needed here because the length of a run from the parser says nothing about
  // where the message ends.
  void OnSysExData(const uint8_t *bytes, size_t count) override {
    if (assembler.Append(bytes, count, MidiSysExFraming::kStream)) {
      messages.push_back(assembler.TakeMessage());
    }
  }
  LSysExAssembler assembler;
  std::vector<uint32_t> shorts;
  std::vector<std::vector<uint8_t>> messages;
};

TEST(SysExReassembly, FromPiecesOfAnySizeWithRealTimeBytesBetween) {
  const std::vector<uint8_t> message = MakeSysEx(1015);
  // The fixed seed gives the same random cuts on every run, so a failure can be repeated.
  std::mt19937 random(1015);
  const std::vector<std::vector<size_t>> cuts = [&] {
    std::vector<std::vector<size_t>> all;
    for (size_t fixed : {1u, 7u, 256u}) {
      std::vector<size_t> sizes;
      for (size_t at = 0; at < message.size(); at += fixed) {
        // The last piece takes what is left: with 256 the pieces are 256, 256, 256 and 247.
        sizes.push_back(std::min(fixed, message.size() - at));
      }
      all.push_back(sizes);
    }
    std::vector<size_t> sizes;
    for (size_t at = 0; at < message.size();) {
      // Sizes range from 1 to 300 before the cap; the added 1 rules out an empty piece, with which
      // the loop would not advance.
      const size_t size = std::min<size_t>(1 + random() % 300, message.size() - at);
      sizes.push_back(size);
      at += size;
    }
    all.push_back(sizes);
    return all;
  }();
  for (const std::vector<size_t> &sizes : cuts) {
    // Parser and sink are new for each way of cutting, so no half-read message or count carries
    // over.
    LMidiStreamParser parser;
    Pipeline pipeline;
    size_t realTime = 0;
    for (const std::vector<uint8_t> &piece : Cut(message, sizes)) {
      // A clock byte before each piece and an active-sensing byte inside it.
      std::vector<uint8_t> bytes{0xF8};
      bytes.insert(bytes.end(), piece.begin(), piece.end());
      // The 1 skips the clock byte already in front. A 7-byte piece gets the 0xFE at index 4,
      // after three of its bytes; a 1-byte piece gets it at index 1, just before its only byte.
      bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(1 + piece.size() / 2), 0xFE);
      realTime += 2;
      parser.Feed(bytes.data(), bytes.size(), pipeline);
    }
    ASSERT_EQ(pipeline.messages.size(), 1u) << sizes.size() << " pieces";
    EXPECT_EQ(pipeline.messages[0], message) << sizes.size() << " pieces";
    // Each real-time byte must arrive as its own short message, none lost or mixed into the data:
    // 1-byte pieces give 2 * 1015 = 2030.
    EXPECT_EQ(pipeline.shorts.size(), realTime);
  }
}

}  // namespace
}  // namespace ZR
