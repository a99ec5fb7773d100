/*
 * Pins down the byte formats of the device's messages and memory blocks, mostly against literal
 * values. Raw blocks are packed seven bytes at a time into eight 7-bit bytes, the first of which
 * collects the high bits, and are then framed as System Exclusive messages with a length. Other
 * tests cover firmware versions, the mapping of parameter ids to offsets, and the default and
 * pattern contents used as test data. The tests share no state, and random input comes from fixed
 * seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "tests/support/trx88_emulator/Trx88Wire.h"

namespace ZR::Trx88Wire {
namespace {

// The distribution draws int because the standard does not allow uint8_t as its result type; the
// range 0 to 255 makes the cast lossless.
std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<uint8_t> bytes(count);
  for (uint8_t &b : bytes) {
    b = static_cast<uint8_t>(byte(generator));
  }
  return bytes;
}

// ---- packing ---------------------------------------------------------------------------------

TEST(Trx88PackingTest, AllOnesGiveFullHeadersAndAShortLastHeader) {
  // The 880 raw bytes make 125 groups of seven and a rest of five. Packed, that is 125 * 8 + 1 + 5
  // = 1006 bytes. The last header at index 1000 covers only five bytes, so its highest possible
  // value is 0x1F instead of 0x7F.
  ProjectBytes raw;
  raw.fill(0xFF);
  const PackedProject packed = PackProject(raw);
  for (size_t group = 0; group < 125; ++group) {
    for (size_t k = 0; k < 8; ++k) {
      ASSERT_EQ(packed[8 * group + k], 0x7F) << "group " << group << " byte " << k;
    }
  }
  EXPECT_EQ(packed[1000], 0x1F);
  for (size_t i = 1001; i < 1006; ++i) {
    EXPECT_EQ(packed[i], 0x7F) << i;
  }
  EXPECT_EQ(PackProject(ProjectBytes{}), PackedProject{});
}

TEST(Trx88PackingTest, EveryRawByteLandsInItsGroupWithItsHighBitInTheHeader) {
  for (size_t i = 0; i < kProjectSize; ++i) {
    ProjectBytes raw{};
    // 0x81 has just its top and bottom bits set, so the two halves of the packing can be told
    // apart. Raw byte 10 is number 3 of group 1: the header at index 8 becomes 0x08 and the data
    // byte at index 12 becomes 0x01.
    raw[i] = 0x81;
    const PackedProject packed = PackProject(raw);
    PackedProject expected{};
    expected[8 * (i / 7)] = static_cast<uint8_t>(1u << (i % 7));
    expected[8 * (i / 7) + 1 + i % 7] = 0x01;
    ASSERT_EQ(packed, expected) << "raw byte " << i;
    ASSERT_EQ(UnpackProject(packed), raw) << "raw byte " << i;
  }
}

TEST(Trx88PackingTest, PackingThenUnpackingGivesTheBytesBack) {
  for (uint32_t seed : {1u, 2u, 3u, 99u}) {
    const std::vector<uint8_t> bytes = RandomBytes(kProjectSize, seed);
    ProjectBytes project;
    std::copy(bytes.begin(), bytes.end(), project.begin());
    EXPECT_EQ(UnpackProject(PackProject(project)), project) << seed;
    EXPECT_EQ(CheckPacking(PackProject(project)), "") << seed;

    SettingsBytes settings;
    // The settings block is shorter than a project and reuses the start of the same random bytes.
    std::copy_n(bytes.begin(), kSettingsSize, settings.begin());
    EXPECT_EQ(UnpackSettings(PackSettings(settings)), settings) << seed;
  }
}

TEST(Trx88PackingTest, SettingsBelow0x80PackAsTheBlockWithAZeroBeforeEverySevenBytes) {
  SettingsBytes block;
  for (size_t i = 0; i < kSettingsSize; ++i) {
    // The values 1 to 56 are all different, so a byte that lands in the wrong place is noticed,
    // and all below 0x80, so the headers stay zero.
    block[i] = static_cast<uint8_t>(i + 1);
  }
  const PackedSettings packed = PackSettings(block);
  for (size_t group = 0; group < 8; ++group) {
    EXPECT_EQ(packed[8 * group], 0) << group;
    for (size_t k = 0; k < 7; ++k) {
      EXPECT_EQ(packed[8 * group + 1 + k], block[7 * group + k]);
    }
  }

  SettingsBytes high{};
  high[0] = 0xFF;
  const PackedSettings packedHigh = PackSettings(high);
  EXPECT_EQ(packedHigh[0], 0x01);
  EXPECT_EQ(packedHigh[1], 0x7F);
  EXPECT_EQ(UnpackSettings(packedHigh), high);
}

TEST(Trx88PackingTest, UnpackedSizeKnowsWhichLengthsAPackingCanHave) {
  // Each full eight packed bytes hold seven raw ones, and a rest of r bytes holds r - 1. A rest of
  // one would be a header without data, so 1 and 9 have no raw size. For 1007 the sum is 125 * 7 +
  // 6 = 881.
  const struct {
    size_t packed;
    std::optional<size_t> raw;
  } cases[] = {{0, 0},  {1, std::nullopt}, {2, 1},      {8, 7},      {9, std::nullopt},
               {10, 8}, {64, 56},          {1005, 879}, {1006, 880}, {1007, 881}};
  for (const auto &c : cases) {
    EXPECT_EQ(UnpackedSize(c.packed), c.raw) << c.packed;
  }
}

TEST(Trx88PackingTest, CheckPackingFindsWhatPackingNeverMakes) {
  ProjectBytes raw;
  const std::vector<uint8_t> bytes = RandomBytes(kProjectSize, 5);
  std::copy(bytes.begin(), bytes.end(), raw.begin());
  const PackedProject good = PackProject(raw);
  ASSERT_EQ(CheckPacking(good), "");

  // Two rules are tried by setting a single bit in a good packing: bit 7 is clear in every packed
  // byte, and a header has no bits for bytes that do not follow it. The last header, at 1000, has
  // five data bytes and so may use bits 0 to 4. The header at 992 belongs to a full group and may
  // use bit 6 as well.
  const struct {
    const char *name;
    size_t index;
    uint8_t orMask;
    bool bad;
  } cases[] = {
      {"a data byte with bit 7", 500, 0x80, true},
      {"a header with bit 7", 8, 0x80, true},
      {"the last header's bit for a sixth byte", 1000, 0x20, true},
      {"the last header's bit for a seventh byte", 1000, 0x40, true},
      {"the last header's bit for its fifth byte", 1000, 0x10, false},
      {"a full group's header bit 6", 992, 0x40, false},
  };
  for (const auto &c : cases) {
    PackedProject changed = good;
    changed[c.index] |= c.orMask;
    EXPECT_EQ(!CheckPacking(changed).empty(), c.bad) << c.name;
  }
  // 1005 bytes end in a header with four data bytes, which is a possible length: 875 + 4 = 879 raw
  // bytes. The check therefore judges a packing by its own length and does not insist on a
  // project's size.
  const std::vector<uint8_t> tooShort(good.begin(), good.end() - 1);
  EXPECT_NE(CheckPacking(std::vector<uint8_t>(9, 0)), "") << "no raw size packs to 9 bytes";
  EXPECT_EQ(CheckPacking(tooShort), "") << "1005 bytes are a packing of 879";
}

// ---- messages --------------------------------------------------------------------------------

TEST(Trx88MessagesTest, InquiryAndItsReplyHaveTheirFixedLayout) {
  EXPECT_EQ(BuildDeviceInquiry(), (Message{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));

  FirmwareVersion firmware;
  firmware.digits = {1, 1, 1, 2};
  const Message reply = BuildInquiryReply(0x10, firmware);
  ASSERT_EQ(reply.size(), 35u);
  const Message head(reply.begin(), reply.begin() + 13);
  EXPECT_EQ(head, (Message{0xF0, 0x7E, 0x10, 0x06, 0x02, 0x47, 0x53, 0x00, 0x19, 1, 1, 1, 2}));
  // After the 13 bytes checked above come 21 zero bytes and the closing 0xF7, which makes 35.
  for (size_t i = 13; i < 34; ++i) {
    EXPECT_EQ(reply[i], 0x00) << i;
  }
  EXPECT_EQ(reply[34], 0xF7);
}

TEST(Trx88MessagesTest, ProjectRequestAndDumpAreFramedWithTheSlot) {
  EXPECT_EQ(BuildProjectRequest(3),
            (Message{0xF0, 0x47, 0x00, 0x53, 0x13, 0x00, 0x01, 0x03, 0xF7}));

  const ProjectBytes project = MakePatternProject(4);
  const Message dump = BuildProjectDump(127, project);
  ASSERT_EQ(dump.size(), 1015u);
  // The length is split into two 7-bit halves, high half first: 0x07 * 128 + 0x6F = 1007, which
  // counts the slot byte and the 1006 packed bytes. With five bytes before the length, the two
  // length bytes and the closing 0xF7, the message has 1015 bytes. Slot 127 is the highest number
  // that fits a MIDI data byte.
  EXPECT_EQ(Message(dump.begin(), dump.begin() + 8),
            (Message{0xF0, 0x47, 0x00, 0x53, 0x14, 0x07, 0x6F, 0x7F}));
  EXPECT_EQ(dump.back(), 0xF7);
  PackedProject packed;
  std::copy(dump.begin() + 8, dump.end() - 1, packed.begin());
  EXPECT_EQ(UnpackProject(packed), project);
}

TEST(Trx88MessagesTest, SettingsRequestAndDumpAreFramedWithTheirLength) {
  EXPECT_EQ(BuildSettingsRequest(), (Message{0xF0, 0x47, 0x00, 0x53, 0x17, 0x00, 0x00, 0xF7}));
  const SettingsBytes settings = MakeDefaultSettings();
  const Message dump = BuildSettingsDump(settings);
  ASSERT_EQ(dump.size(), 72u);
  // Settings have no slot byte, so the length 0x40 counts just the 64 packed bytes, and the
  // message has 5 + 2 + 64 + 1 = 72.
  EXPECT_EQ(Message(dump.begin(), dump.begin() + 7),
            (Message{0xF0, 0x47, 0x00, 0x53, 0x18, 0x00, 0x40}));
  EXPECT_EQ(dump.back(), 0xF7);
  PackedSettings packed;
  std::copy(dump.begin() + 7, dump.end() - 1, packed.begin());
  EXPECT_EQ(UnpackSettings(packed), settings);
}

// ---- firmware version ------------------------------------------------------------------------

TEST(Trx88FirmwareTest, ParsesBothFormsAndRefusesEverythingElse) {
  // The dotted form is exactly two digits, a dot and two digits, and each character becomes one
  // number. The comma form is exactly four numbers from 0 to 127, the range of a MIDI data byte,
  // and can express versions such as 127,0,10,99 that the dotted form cannot.
  const struct {
    const char *text;
    std::optional<std::array<uint8_t, 4>> digits;
  } cases[] = {
      {"11.13", std::array<uint8_t, 4>{1, 1, 1, 3}},
      {"11.12", std::array<uint8_t, 4>{1, 1, 1, 2}},
      {"09.99", std::array<uint8_t, 4>{0, 9, 9, 9}},
      {"1,1,2,0", std::array<uint8_t, 4>{1, 1, 2, 0}},
      {"127,0,10,99", std::array<uint8_t, 4>{127, 0, 10, 99}},
      {"", std::nullopt},
      {"11.1", std::nullopt},
      {"111.3", std::nullopt},
      {"1.113", std::nullopt},
      {"a1.13", std::nullopt},
      {"11,13", std::nullopt},
      {"1,1,1", std::nullopt},
      {"1,1,1,1,1", std::nullopt},
      {"1,1,1,1,", std::nullopt},
      {"1,,1,1", std::nullopt},
      {"128,0,0,0", std::nullopt},
      {"-1,0,0,0", std::nullopt},
  };
  for (const auto &c : cases) {
    const std::optional<FirmwareVersion> parsed = FirmwareVersion::Parse(c.text);
    // Stops the test on a mismatch, so c.digits is known to hold a value wherever it is
    // dereferenced below.
    ASSERT_EQ(parsed.has_value(), c.digits.has_value()) << c.text;
    if (parsed) {
      EXPECT_EQ(parsed->digits, *c.digits) << c.text;
    }
  }
  EXPECT_EQ(FirmwareVersion::Parse("11.13")->ToString(), "11.13");
  // 12 does not fit into a single digit, so this version has to be written in the comma form.
  EXPECT_EQ(FirmwareVersion::Parse("1,12,1,3")->ToString(), "1,12,1,3");
}

TEST(Trx88FirmwareTest, UsableFrom11Point13On) {
  // The numbers are compared from the left, and the first difference decides: 1,1,2,0 is usable
  // although its last number is below 3, while 1,0,9,9 is not.
  const struct {
    std::array<uint8_t, 4> digits;
    bool usable;
  } cases[] = {{{1, 1, 1, 3}, true}, {{1, 1, 1, 2}, false}, {{1, 1, 2, 0}, true},
               {{2, 0, 0, 0}, true}, {{0, 9, 9, 9}, false}, {{1, 0, 9, 9}, false}};
  for (const auto &c : cases) {
    FirmwareVersion version;
    version.digits = c.digits;
    EXPECT_EQ(version.IsUsable(), c.usable) << version.ToString();
  }
}

// ---- layout and contents ---------------------------------------------------------------------

TEST(Trx88LayoutTest, PadsAndFadersSitAtTheirOffsetsWithThreeByteColours) {
  // A pad has eight parameters in 12 bytes, as its parameters 4 and 5 are colours of three bytes
  // each. A fader has ten in 14 bytes, with colours at 6 and 7. Id 12 is parameter 4 of pad 1 and
  // so sits at 12 + 4 = 16. The 64 pads end at byte 768, where id 512 starts the faders.
  const struct {
    int id;
    size_t offset;
    size_t size;
  } cases[] = {{0, 0, 1},     {3, 3, 1},     {4, 4, 3},     {5, 7, 3},     {6, 10, 1},
               {7, 11, 1},    {8, 12, 1},    {12, 16, 3},   {511, 767, 1}, {512, 768, 1},
               {517, 773, 1}, {518, 774, 3}, {519, 777, 3}, {520, 780, 1}, {521, 781, 1},
               {522, 782, 1}, {591, 879, 1}};
  for (const auto &c : cases) {
    EXPECT_EQ(ProjectOffsetOf(c.id), c.offset) << c.id;
    EXPECT_EQ(ProjectValueSize(c.id), c.size) << c.id;
  }
  // Walks the ids in order and expects each value to start where the one before ended, which rules
  // out gaps and overlaps. The total is 64 * 12 + 8 * 14 = 880 bytes, and two colours for each of
  // the 72 pads and faders make 144.
  size_t next = 0;
  int colours = 0;
  for (int id = 0; id < kProjectValueCount; ++id) {
    ASSERT_EQ(ProjectOffsetOf(id), next) << id;
    next += ProjectValueSize(id);
    colours += IsColourParam(id) ? 1 : 0;
  }
  EXPECT_EQ(next, kProjectSize);
  EXPECT_EQ(colours, 144);
  EXPECT_THROW(ProjectOffsetOf(-1), std::out_of_range);
  EXPECT_THROW(ProjectOffsetOf(592), std::out_of_range);

  ProjectBytes project{};
  const uint8_t colour[] = {1, 2, 3};
  SetProjectValue(project, 518, colour);
  EXPECT_EQ(GetProjectValue(project, 518), (std::vector<uint8_t>{1, 2, 3}));
  // Id 517 holds one byte, so the three bytes of a colour must be refused instead of running into
  // its neighbours.
  EXPECT_THROW(SetProjectValue(project, 517, colour), std::invalid_argument);
}

using Values = std::vector<std::vector<uint8_t>>;

Values PadValues(const ProjectBytes &project, int pad) {
  Values values;
  for (int k = 0; k < 8; ++k) {
    values.push_back(GetProjectValue(project, 8 * pad + k));
  }
  return values;
}

// Fader ids follow the 512 pad ids, ten to a fader.
Values FaderValues(const ProjectBytes &project, int fader) {
  Values values;
  for (int k = 0; k < 10; ++k) {
    values.push_back(GetProjectValue(project, 512 + 10 * fader + k));
  }
  return values;
}

TEST(Trx88ContentsTest, DefaultProjectHoldsTheFactoryValues) {
  const ProjectBytes project = MakeDefaultProject();
  EXPECT_EQ(PadValues(project, 0),
            (Values{{0}, {1}, {1}, {3}, {255, 0, 0}, {0, 255, 0}, {7}, {0}}));
  // The samples sit where the octave changes: the note is the pad number modulo 12 and the octave
  // is 3 plus the pad number divided by 12. Pad 63 gives note 3 and octave 3 + 5 = 8.
  const struct {
    int pad;
    uint8_t note;
    uint8_t octave;
  } pads[] = {{11, 11, 3}, {12, 0, 4}, {63, 3, 8}};
  for (const auto &c : pads) {
    EXPECT_EQ(PadValues(project, c.pad)[0], std::vector<uint8_t>{c.note}) << c.pad;
    EXPECT_EQ(PadValues(project, c.pad)[3], std::vector<uint8_t>{c.octave}) << c.pad;
  }
  const Values fader{{0}, {0}, {0}, {0}, {1}, {0}, {0, 0, 255}, {0, 255, 255}, {7}, {0}};
  EXPECT_EQ(FaderValues(project, 0), fader);
  EXPECT_EQ(FaderValues(project, 7), fader);
}

TEST(Trx88ContentsTest, PatternProjectHasValidValuesThatDependOnTheSeed) {
  // Lowest and highest valid value of each pad and fader parameter (colour bytes: any).
  const std::pair<int, int> padRanges[] = {{0, 11},  {0, 1},   {1, 16}, {0, 10},
                                           {0, 255}, {0, 255}, {0, 7},  {0, 127}};
  const std::pair<int, int> faderRanges[] = {{0, 2},  {0, 127}, {0, 127}, {0, 12}, {1, 16},
                                             {0, 10}, {0, 255}, {0, 255}, {0, 7},  {0, 1}};
  for (uint32_t seed : {0u, 1u, 2u, 3u}) {
    const ProjectBytes project = MakePatternProject(seed);
    EXPECT_EQ(project, MakePatternProject(seed)) << "the same seed gives the same bytes";
    EXPECT_NE(project, MakePatternProject(seed + 1));
    bool highBits = false;
    for (int id = 0; id < kProjectValueCount; ++id) {
      // Reduces the id to a parameter number within its pad or fader. Id 517 is parameter 5 of the
      // first fader, with the range 0 to 10.
      const auto [low, high] = id < 512 ? padRanges[id % 8] : faderRanges[(id - 512) % 10];
      for (uint8_t byte : GetProjectValue(project, id)) {
        ASSERT_GE(byte, low) << "seed " << seed << " id " << id;
        ASSERT_LE(byte, high) << "seed " << seed << " id " << id;
        highBits = highBits || byte >= 0x80;
      }
      if (id < 512 && id % 8 == 7) {
        // The last pad parameter carries a kind in the bits from bit 5 up and a number below them.
        // A value of 5 would be a number without a kind and fails; 37 (0x25) has kind 1 and
        // passes; 0 is allowed as it is.
        const uint8_t group = GetProjectValue(project, id)[0];
        EXPECT_TRUE(group == 0 || (group >> 5) != 0) << "a group number needs a kind: " << id;
      }
    }
    EXPECT_TRUE(highBits) << "colours with bit 7 set exercise the packing's headers";
  }
}

TEST(Trx88ContentsTest, SettingsBlockIsBuiltFieldByField) {
  // The array is indexed by parameter id minus 592, the first id after the project's. The ids are
  // not in the order of the bytes in the block: the curve, 597, fills the first eight bytes, while
  // the mode, 592, comes at byte 20.
  SettingsValues values{};
  values[597 - 592] = 1;  // velocity curve "Default"
  values[592 - 592] = 1;  // mode
  values[593 - 592] = 2;  // sync source
  values[595 - 592] = 1;  // sync to MIDI on
  values[594 - 592] = 0;  // sync to USB off
  for (int i = 0; i < 8; ++i) {
    // Both runs of eight receive 0 to 7, yet the block shows one as 00 to 07 and the other as 01
    // to 08, so one of them is stored one higher than its value.
    values[598 - 592 + i] = static_cast<uint8_t>(i);
    values[622 - 592 + i] = static_cast<uint8_t>(i);
  }
  for (int i = 0; i < 16; ++i) {
    values[606 - 592 + i] = static_cast<uint8_t>(36 + i);
  }
  values[596 - 592] = 3;
  // After the curve's two fields come 12 bytes that no value here sets. The next three bytes are
  // the mode, the sync source and one byte shared by both sync switches, which is 1 with MIDI on
  // and USB off. The drum notes 36 to 51 appear as 24 to 33 in hex.
  EXPECT_EQ(ToHex(MakeSettingsBlock(values)),
            "05000000"
            "23000000"
            "F0490200"
            "14CD0000"
            "61EA0000"
            "010201"
            "0001020304050607"
            "0102030405060708"
            "2425262728292A2B2C2D2E2F30313233"
            "03");

  values[597 - 592] = 3;
  const SettingsBytes outside = MakeSettingsBlock(values);
  EXPECT_EQ(ToHex(std::span<const uint8_t>(outside).first(8)), "0000000000000000")
      << "a curve outside 0..2 leaves its two fields clear";
}

TEST(Trx88ContentsTest, DefaultSettingsHoldTheFactoryValues) {
  const SettingsBytes block = MakeDefaultSettings();
  EXPECT_EQ(ToHex(std::span<const uint8_t>(block).first(8)), "0500000023000000");
  EXPECT_EQ(block[20], 0);
  EXPECT_EQ(block[21], 0);
  EXPECT_EQ(block[22], 0);
  EXPECT_EQ(ToHex(std::span<const uint8_t>(block).subspan(23, 8)), "0003000300030003");
  EXPECT_EQ(ToHex(std::span<const uint8_t>(block).subspan(31, 8)), "0101020203030404");
  // Only the ends of the sixteen drum notes are checked: 36 at byte 39 and 51 at byte 54.
  EXPECT_EQ(block[39], 36);
  EXPECT_EQ(block[54], 51);
  EXPECT_EQ(block[55], 3);
}

TEST(Trx88ContentsTest, PatternSettingsStayInTheirRanges) {
  for (uint32_t seed : {0u, 7u, 8u}) {
    const SettingsValues values = PatternSettingsValues(seed);
    // Upper limits for the ids 592 to 597, in id order; the last is the curve, whose valid values
    // end at 2.
    const int highest[] = {1, 2, 1, 1, 3, 2};
    for (int i = 0; i < 6; ++i) {
      EXPECT_LE(values[static_cast<size_t>(i)], highest[i]) << 592 + i;
    }
    for (int i = 0; i < 8; ++i) {
      // The start indexes 6, 14 and 30 are the ids 598, 606 and 622 minus 592.
      EXPECT_LE(values[6 + static_cast<size_t>(i)], 44) << "CV source " << i;
      EXPECT_LE(values[30 + static_cast<size_t>(i)], 15) << "CV channel " << i;
    }
    for (int i = 0; i < 16; ++i) {
      EXPECT_LE(values[14 + static_cast<size_t>(i)], 127) << "drum note " << i;
    }
  }
  EXPECT_NE(PatternSettingsValues(7), PatternSettingsValues(8));
}

TEST(Trx88HexTest, WritesUpperCaseAndReadsWholeBytesOnly) {
  const uint8_t bytes[] = {0x00, 0xAB, 0x7F};
  EXPECT_EQ(ToHex(bytes), "00AB7F");
  // Lower case is accepted, and a space may separate bytes but not the two digits of one byte, as
  // the "0 0" case below shows. An odd number of digits or a character that is not hex gives no
  // result at all, not a partial one.
  EXPECT_EQ(FromHex("00ab 7F"), (std::vector<uint8_t>{0x00, 0xAB, 0x7F}));
  EXPECT_EQ(FromHex(""), std::vector<uint8_t>{});
  EXPECT_EQ(FromHex("0"), std::nullopt);
  EXPECT_EQ(FromHex("0G"), std::nullopt);
  EXPECT_EQ(FromHex("0 0"), std::nullopt);
}

}  // namespace
}  // namespace ZR::Trx88Wire
