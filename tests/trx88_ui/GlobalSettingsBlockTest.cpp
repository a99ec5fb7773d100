// The global settings on the wire: the block, its packing and the two messages against the
// controller emulator's own wire helpers (a second implementation), what a received block
// writes, and which captured messages count as a dump.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Panel/UI/GlobalSettingsBlock.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "tests/support/trx88_emulator/Trx88Wire.h"
#include "tests/trx88_ui/GlobalSettingsTestSupport.h"

namespace trx88_ui_settings_test {
namespace {

using namespace ZR;
namespace Wire = Trx88Wire;

// Copies the message out as plain bytes so that it can be compared whole with an expected list.
// GetCount is taken as a number of bytes, which is why the data is viewed through a uint8_t
// pointer before the end is computed.
Bytes BytesOfMessage(const MidiMessage &message) {
  const auto *first = reinterpret_cast<const uint8_t *>(message.GetConstData());
  return Bytes(first, first + message.GetCount());
}

// The writes a block makes, as (id, value) pairs in order.
std::vector<std::pair<int32_t, int>> WritesOf(const GlobalSettingsBlock &block) {
  Array<ParamValue> writes;
  GetGlobalSettingsWrites(block, writes);
  std::vector<std::pair<int32_t, int>> pairs;
  for (int32_t i = 0; i < writes.GetCount(); ++i) {
    const ParamValue &write = writes.GetConstData()[i];
    // EXPECT and not ASSERT: a fatal assertion returns without a value, so it does not compile in
    // a function that returns something.
    EXPECT_EQ(write.value.GetType(), VariantType::UInt8) << write.id;
    pairs.emplace_back(write.id, write.value.GetUInt8());
  }
  return pairs;
}

// Random values inside every parameter's range.
GlobalSettingsValues RandomValidValues(std::mt19937 &generator) {
  // Both ends of the range are included, so pick(44) can give 44. The distribution draws an int
  // because the standard does not define it for uint8_t. The generator is the caller's, so each
  // call moves it on and the rounds differ.
  auto pick = [&](int high) {
    return static_cast<uint8_t>(std::uniform_int_distribution<int>(0, high)(generator));
  };
  GlobalSettingsValues values{};
  // The highest values for ids 592 to 597, in id order. The loops below go on in id order: 598 to
  // 605 the CV sources, 606 to 621 the drum notes, 622 to 629 the CV channels.
  const int highest[] = {1, 2, 1, 1, 3, 2};
  for (int i = 0; i < 6; ++i) values[static_cast<size_t>(i)] = pick(highest[i]);
  for (int i = 0; i < 8; ++i) values[static_cast<size_t>(6 + i)] = pick(44);
  for (int i = 0; i < 16; ++i) values[static_cast<size_t>(14 + i)] = pick(127);
  for (int i = 0; i < 8; ++i) values[static_cast<size_t>(30 + i)] = pick(15);
  return values;
}

Bytes ExactDump(const GlobalSettingsBlock &block) {
  MidiMessage dump;
  BuildGlobalSettingsDump(block, dump);
  return BytesOfMessage(dump);
}

TEST(GlobalSettingsBlockTest, TheExampleSettingsMakeTheKnownBytes) {
  // The array is indexed by parameter id minus 592, so id 597 is at index 5. The subtractions
  // below keep the ids readable.
  GlobalSettingsValues values{};
  values[597 - 592] = 1;  // "Default"
  values[592 - 592] = 1;
  values[593 - 592] = 2;
  values[595 - 592] = 1;  // sync to MIDI on
  values[594 - 592] = 0;  // sync to USB off
  values[596 - 592] = 3;
  for (int i = 0; i < 8; ++i) {
    values[static_cast<size_t>(598 - 592 + i)] = static_cast<uint8_t>(i);
    values[static_cast<size_t>(622 - 592 + i)] = static_cast<uint8_t>(i);
  }
  for (int i = 0; i < 16; ++i) values[static_cast<size_t>(606 - 592 + i)] = static_cast<uint8_t>(36 + i);

  // Offset 4 holds 0x23, which is 35, the constant for curve 1. Offsets 20 and 21 hold the values
  // of 592 and 593, and offset 22 is 1 with sync to MIDI on and sync to USB off. The sources
  // follow from offset 23.
  Bytes expected = {0x05, 0x00, 0x00, 0x00, 0x23, 0x00, 0x00, 0x00, 0xF0, 0x49, 0x02, 0x00,
                    0x14, 0xCD, 0x00, 0x00, 0x61, 0xEA, 0x00, 0x00, 0x01, 0x02, 0x01};
  for (int i = 0; i < 8; ++i) expected.push_back(static_cast<uint8_t>(i));
  // Channels start at offset 31 and are counted from one on the wire: value 0 travels as 1 and
  // value 7 as 8.
  for (int i = 0; i < 8; ++i) expected.push_back(static_cast<uint8_t>(i + 1));
  for (int i = 0; i < 16; ++i) expected.push_back(static_cast<uint8_t>(0x24 + i));
  // The value of 596 closes the block at offset 55, which makes 56 bytes, or eight groups of seven
  // for the packing.
  expected.push_back(0x03);
  const GlobalSettingsBlock block = MakeGlobalSettingsBlock(values);
  EXPECT_EQ(Bytes(block.bytes.begin(), block.bytes.end()), expected);

  MidiMessage request;
  BuildGlobalSettingsRequest(request);
  EXPECT_EQ(BytesOfMessage(request), (Bytes{0xF0, 0x47, 0x00, 0x53, 0x17, 0x00, 0x00, 0xF7}));
  const Bytes dump = ExactDump(block);
  // Fatal, because the range below reads seven bytes from the start of the dump.
  ASSERT_EQ(dump.size(), kGlobalSettingsDumpSize);
  // The header ends in the length 0x0040, which is 64: the 56 block bytes plus one header byte for
  // each of their eight groups. With seven bytes before and F7 after, the dump has 72.
  EXPECT_EQ(Bytes(dump.begin(), dump.begin() + 7),
            (Bytes{0xF0, 0x47, 0x00, 0x53, 0x18, 0x00, 0x40}));
  EXPECT_EQ(dump.back(), 0xF7);
}

TEST(GlobalSettingsBlockTest, RandomValidValuesTravelAsTheEmulatorsWireHelpersHaveThem) {
  // A fixed seed, so that a failing round comes back on the next run with the same standard
  // library.
  std::mt19937 generator(20261214);
  for (int round = 0; round < 300; ++round) {
    // Half from our own generator, half from the emulator's patterns.
    const GlobalSettingsValues values =
        round % 2 == 0 ? RandomValidValues(generator)
                       : GlobalSettingsValues(Wire::PatternSettingsValues(static_cast<uint32_t>(round)));
    const Wire::SettingsValues wireValues(values);
    const GlobalSettingsBlock block = MakeGlobalSettingsBlock(values);
    ASSERT_EQ(block.bytes, Wire::MakeSettingsBlock(wireValues)) << "round " << round;
    ASSERT_EQ(PackGlobalSettingsBlock(block), Wire::PackSettings(block.bytes)) << "round " << round;
    const Bytes dump = ExactDump(block);
    ASSERT_EQ(dump, Wire::BuildSettingsDump(block.bytes)) << "round " << round;

    // The emulator's dump, received, writes back exactly the values.
    GlobalSettingsBlock received;
    ASSERT_TRUE(ParseGlobalSettingsDump(Wire::BuildSettingsDump(block.bytes), received));
    ASSERT_EQ(received, block);
    const auto writes = WritesOf(received);
    // The loop below checks just the writes that are there, so the count is what catches a missing
    // one. Valid channels all give a write, hence one for each id from 592 to 629.
    ASSERT_EQ(writes.size(), 38u);
    for (const auto &[id, value] : writes) {
      ASSERT_EQ(value, values[static_cast<size_t>(id - 592)]) << "round " << round << " id " << id;
    }
  }
}

TEST(GlobalSettingsBlockTest, PackingPutsEachTopBitIntoItsGroupsHeader) {
  GlobalSettingsBlock low;
  // The bytes run from 1 to 56, all different, so a member that lands in the wrong place shows.
  for (size_t i = 0; i < low.bytes.size(); ++i) low.bytes[i] = static_cast<uint8_t>(i + 1);
  const PackedGlobalSettings packed = PackGlobalSettingsBlock(low);
  // Below 0x80 everywhere: the block with a zero before every seven bytes.
  for (size_t group = 0; group < 8; ++group) {
    EXPECT_EQ(packed[8 * group], 0) << group;
    for (size_t m = 0; m < 7; ++m) EXPECT_EQ(packed[8 * group + m + 1], low.bytes[7 * group + m]);
  }

  GlobalSettingsBlock high;
  // Byte 0 is member 0 of group 0: its top bit becomes bit 0 of the header at index 0, and 0x7F
  // remains at index 1. Byte 55 is 7 * 7 + 6, so its top bit becomes bit 6, 0x40, of the header at
  // 8 * 7 = 56, and its low bits, all zero, go to index 63.
  high.bytes[0] = 0xFF;
  high.bytes[55] = 0x80;
  const PackedGlobalSettings packedHigh = PackGlobalSettingsBlock(high);
  EXPECT_EQ(packedHigh[0], 0x01);
  EXPECT_EQ(packedHigh[1], 0x7F);
  EXPECT_EQ(packedHigh[56], 0x40);  // byte 55 is member 6 of group 7
  EXPECT_EQ(packedHigh[63], 0x00);
  EXPECT_EQ(UnpackGlobalSettingsBlock(packedHigh), high);
}

TEST(GlobalSettingsBlockTest, AReceivedBlockWritesItsValuesInOrder) {
  GlobalSettingsBlock block = MakeGlobalSettingsBlock(GlobalSettingsValues(Wire::DefaultSettingsValues()));
  const auto writes = WritesOf(block);
  std::vector<int32_t> ids;
  for (const auto &write : writes) ids.push_back(write.first);
  // The order is not that of the ids or of the block: 596 comes first though its byte is last, 595
  // comes before 594, and each CV output's channel comes before its source.
  std::vector<int32_t> expected = {596, 592, 593, 595, 594, 597};
  for (int i = 0; i < 8; ++i) {
    expected.push_back(622 + i);
    expected.push_back(598 + i);
  }
  for (int i = 0; i < 16; ++i) expected.push_back(606 + i);
  EXPECT_EQ(ids, expected);
}

// Under the mark 5, constant 80 reads as curve 0 and 10 as curve 2; another constant or another
// mark gives curve 1. Channel bytes 1 to 16 read as 0 to 15, and the other bytes tried give no
// write.
TEST(GlobalSettingsBlockTest, TheVelocityCurveAndTheCVChannelsAreReadByTheirRules) {
  struct Case {
    const char *name;
    uint8_t markByte;   // offset 0
    uint8_t curveByte;  // offset 4
    uint8_t channelByte;
    int curve;
    int channel;  // -1: no write for the channel
  };
  const Case cases[] = {
      {"Low", 5, 80, 1, 0, 0},
      {"Default", 5, 35, 16, 1, 15},
      {"High", 5, 10, 8, 2, 7},
      {"another mark", 7, 80, 2, 1, 1},
      {"another constant", 5, 81, 3, 1, 2},
      {"channel byte 0", 5, 10, 0, 2, -1},
      {"channel byte 17", 5, 10, 17, 2, -1},
      {"channel byte 0xFF", 5, 10, 0xFF, 2, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    GlobalSettingsBlock block;
    block.bytes[0] = c.markByte;
    block.bytes[4] = c.curveByte;
    // Channel bytes start at offset 31, so this is the output at index 5, whose parameter is 622 +
    // 5 = 627.
    block.bytes[31 + 5] = c.channelByte;
    // No uint8_t value equals -1, so it still stands after the loop when the parameter got no
    // write.
    int curve = -1;
    int channel = -1;
    for (const auto &[id, value] : WritesOf(block)) {
      if (id == 597) curve = value;
      if (id == 627) channel = value;
    }
    EXPECT_EQ(curve, c.curve);
    EXPECT_EQ(channel, c.channel);
  }
  // A word at offset 0 of 5 + 256 is not the mark.
  GlobalSettingsBlock block;
  // The bytes 5, 1 make 261, low byte first. A reader that looked at byte 0 alone would see the
  // mark and turn constant 10 into curve 2 instead of the expected 1.
  block.bytes[0] = 5;
  block.bytes[1] = 1;
  block.bytes[4] = 10;
  for (const auto &[id, value] : WritesOf(block)) {
    if (id == 597) {
      EXPECT_EQ(value, 1);
    }
  }
}

TEST(GlobalSettingsBlockTest, ValuesWithoutMeaningOnTheControllerAreSentAsDefaults) {
  struct Case {
    uint8_t curve;
    uint8_t channel;
    uint8_t curveConstant;
    uint8_t channelByte;
  };
  // Two rows at the ends of the valid ranges, then two beyond them: curves 3 and 255 go out as 35,
  // the constant of curve 1, and channels 16 and 255 as byte 1, the first channel.
  const Case cases[] = {{0, 0, 80, 1}, {2, 15, 10, 16}, {3, 16, 35, 1}, {255, 255, 35, 1}};
  for (const Case &c : cases) {
    GlobalSettingsValues values{};
    values[597 - 592] = c.curve;
    // Id 629 is the last CV output's channel, so its byte is at 31 + 7 = 38.
    values[629 - 592] = c.channel;
    const GlobalSettingsBlock block = MakeGlobalSettingsBlock(values);
    // The mark must be there for replaced curves too, since a receiver reads the constant only
    // under it. The cast makes the message print a number, not a character.
    EXPECT_EQ(block.bytes[0], 5) << int(c.curve);
    EXPECT_EQ(block.bytes[4], c.curveConstant) << int(c.curve);
    EXPECT_EQ(block.bytes[38], c.channelByte) << int(c.channel);
  }
}

TEST(GlobalSettingsBlockTest, OnlyTheDumpsExactFrameIsTakenForADump) {
  const Bytes dump = Wire::BuildSettingsDump(Wire::MakeDefaultSettings());
  struct Case {
    const char *name;
    Bytes bytes;
    bool taken;
  };
  // Works on a fresh copy, so each case built with it differs from the accepted dump in one byte.
  auto changed = [&](size_t index, uint8_t value) {
    Bytes bytes = dump;
    bytes[index] = value;
    return bytes;
  };
  // Drops the last data byte together with F7 and puts F7 back: 72 - 2 + 1 = 71 bytes, still
  // properly framed, so only the length can give it away.
  Bytes shorter(dump.begin(), dump.end() - 2);
  shorter.push_back(0xF7);
  Bytes longer = dump;
  // Inserted before the closing F7, so the frame's ends stay right here too.
  longer.insert(longer.end() - 1, 0x00);
  const Case cases[] = {
      {"the dump", dump, true},
      {"71 bytes", shorter, false},
      {"73 bytes", longer, false},
      {"no F0", changed(0, 0xF8), false},
      {"another maker", changed(1, 0x41), false},
      {"another model", changed(3, 0x54), false},
      {"a project dump's command", changed(4, 0x14), false},
      {"the request's command", changed(4, 0x17), false},
      {"another length", changed(6, 0x41), false},
      {"a data byte with its top bit", changed(30, 0x80), false},
      {"a header byte with its top bit", changed(7, 0x81), false},
      {"no F7 at the end", changed(71, 0x00), false},
      {"empty", Bytes{}, false},
  };
  for (const Case &c : cases) {
    GlobalSettingsBlock block;
    // A filler that differs from the 5 a real block starts with, so a refused message that still
    // wrote its first byte is noticed.
    block.bytes.fill(0xAA);
    // The check and the parser are asked about the same bytes and must agree.
    EXPECT_EQ(IsGlobalSettingsDump(c.bytes), c.taken) << c.name;
    EXPECT_EQ(ParseGlobalSettingsDump(c.bytes, block), c.taken) << c.name;
    if (!c.taken) {
      EXPECT_EQ(block.bytes[0], 0xAA) << c.name << ": the block was written";
    }
  }
}

}  // namespace
}  // namespace trx88_ui_settings_test
