/*
 * Fixed inputs with known results pin down the byte handling that short messages and long
 * transfers rest on. One status byte decides a message's length, and unpacking keeps just that
 * many bytes, so the expected values of the length test and the unpacking test have to agree.
 * Chunks are checked both by their sizes and by joining them again.
 */
#include "ZRFramework/Platform/Midi/MidiBytes.h"

#include <gtest/gtest.h>

#include <numeric>

namespace ZR {
namespace {

TEST(MidiShortMessageLength, FollowsTheStatusByte) {
  struct Case {
    uint8_t status;
    int length;
  };
  // A byte below 0x80 counts as a message of one byte. 0xF0 and 0xF7 give 0, because System
  // Exclusive has no length its status could tell.
  const Case cases[] = {
      {0x00, 1}, {0x7F, 1}, {0x80, 3}, {0x90, 3}, {0xA5, 3}, {0xBF, 3}, {0xC0, 2}, {0xCF, 2},
      {0xD3, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 0}, {0xF1, 2}, {0xF2, 3}, {0xF3, 2}, {0xF4, 2},
      {0xF5, 2}, {0xF6, 1}, {0xF7, 0}, {0xF8, 1}, {0xFA, 1}, {0xFE, 1}, {0xFF, 1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(MidiShortMessageLength(c.status), c.length) << std::hex << int(c.status);
  }
}

TEST(PackMidiShortMessage, PutsTheFirstByteLowest) {
  const uint8_t noteOn[] = {0x90, 0x3C, 0x7F};
  EXPECT_EQ(PackMidiShortMessage(noteOn, 3), 0x7F3C90u);
  const uint8_t programChange[] = {0xC1, 0x05};
  EXPECT_EQ(PackMidiShortMessage(programChange, 2), 0x05C1u);
}

TEST(UnpackMidiShortMessage, KeepsOnlyTheBytesTheStatusImplies) {
  EXPECT_EQ(UnpackMidiShortMessage(0x7F3C90), (std::vector<uint8_t>{0x90, 0x3C, 0x7F}));
  // 0xC1 implies two bytes, so the 0x7F in the third place is dropped.
  EXPECT_EQ(UnpackMidiShortMessage(0x7F05C1), (std::vector<uint8_t>{0xC1, 0x05}));
  EXPECT_EQ(UnpackMidiShortMessage(0x7F05F8), (std::vector<uint8_t>{0xF8}));
  EXPECT_EQ(UnpackMidiShortMessage(0x0010F2), (std::vector<uint8_t>{0xF2, 0x10, 0x00}));
  EXPECT_TRUE(UnpackMidiShortMessage(0xF0).empty());
}

TEST(SplitMidiChunks, CutsIntoPiecesOfAtMostTheLimitInOrder) {
  struct Case {
    size_t length;
    size_t maxChunk;
    std::vector<size_t> sizes;
  };
  // 1015 bytes by 256 make three full chunks and one of 247. A limit of 0 cuts as a limit of 1
  // does.
  const Case cases[] = {
      {0, 256, {}},
      {1, 256, {1}},
      {256, 256, {256}},
      {257, 256, {256, 1}},
      {1015, 256, {256, 256, 256, 247}},
      {3, 0, {1, 1, 1}},
  };
  for (const Case &c : cases) {
    std::vector<uint8_t> bytes(c.length);
    std::iota(bytes.begin(), bytes.end(), 0);
    std::vector<size_t> sizes;
    std::vector<uint8_t> joined;
    for (std::span<const uint8_t> chunk : SplitMidiChunks(bytes, c.maxChunk)) {
      sizes.push_back(chunk.size());
      joined.insert(joined.end(), chunk.begin(), chunk.end());
    }
    EXPECT_EQ(sizes, c.sizes) << c.length << " by " << c.maxChunk;
    EXPECT_EQ(joined, bytes) << c.length << " by " << c.maxChunk;
  }
}

}  // namespace
}  // namespace ZR
