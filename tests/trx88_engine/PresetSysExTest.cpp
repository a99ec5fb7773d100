// The project System Exclusive protocol, checked against the controller emulator's own wire
// helpers (a second, independent implementation) and the byte examples of the protocol.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Panel/Engine/PresetEditorCommon/PresetSysEx.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "tests/support/trx88_emulator/Trx88Wire.h"

namespace {

namespace Wire = ZR::Trx88Wire;
using Bytes = std::vector<uint8_t>;
using ZR::Array;
using ZR::MidiMessage;
using ZR::ParamValue;
using ZR::Variant;
using ZR::VariantType;

// Gives the message exactly as built. Requests and dumps are built without the start and end
// bytes, but the device inquiry already has them, so Framed must not be used on that one.
Bytes BytesOf(const MidiMessage &message) {
  const auto bytes = ZR::GetMessageBytes(message);
  return Bytes(bytes.begin(), bytes.end());
}

// A message as SendSysEx frames it.
Bytes Framed(const MidiMessage &message) {
  // The start byte moves everything along by one: the slot is byte 6 of the message and byte 7 on
  // the wire. A dump of 1013 bytes becomes 1015.
  Bytes bytes{0xF0};
  const Bytes inner = BytesOf(message);
  bytes.insert(bytes.end(), inner.begin(), inner.end());
  bytes.push_back(0xF7);
  return bytes;
}

// A colour is an array of exactly three byte values in the order red, green, blue, the same order
// in which the block holds them.
Variant Colour(uint8_t r, uint8_t g, uint8_t b) {
  const Variant elements[] = {Variant::FromByte(r), Variant::FromByte(g), Variant::FromByte(b)};
  Variant colour;
  colour.SetArray(elements, 3);
  return colour;
}

// The engine's form of a project block: 592 values in id order, bytes and colours.
Array<ParamValue> ValuesOf(const Wire::ProjectBytes &project) {
  Array<ParamValue> values;
  for (int id = 0; id < Wire::kProjectValueCount; ++id) {
    const Bytes bytes = Wire::GetProjectValue(project, id);
    ParamValue value(id);
    // The size decides the shape: three bytes become a colour, and otherwise the single byte
    // becomes a byte value.
    value.value =
        bytes.size() == 3 ? Colour(bytes[0], bytes[1], bytes[2]) : Variant::FromByte(bytes[0]);
    values.AddItem(value);
  }
  return values;
}

// The bytes of a value as the block holds them; empty for a value of another shape.
Bytes BlockBytesOf(const Variant &value) {
  if (value.GetType() == VariantType::UInt8) return {value.GetUInt8()};
  Bytes bytes;
  if (value.GetType() != VariantType::Array) return bytes;
  Variant element;
  for (uint32_t i = 0; i < value.GetArrayCount(); ++i) {
    value.GetArrayElement(i, element);
    // One element of another type empties the whole result, so a malformed colour cannot match by
    // its first bytes.
    if (element.GetType() != VariantType::UInt8) return {};
    bytes.push_back(element.GetUInt8());
  }
  return bytes;
}

// The builder makes just the 7-byte header, but packing wants a message that already has its full
// size of 1013 bytes, which is 7 + 1006.
MidiMessage DumpMessageFor(int32_t slot) {
  MidiMessage message;
  // An expectation, because a fatal assertion can be used only in a function that returns void.
  EXPECT_EQ(ZR::BuildPresetDumpMessage(slot, message), S_OK);
  message.SetCount(static_cast<int32_t>(ZR::kPresetDumpMessageSize));
  return message;
}

// ---- Builders ----

TEST(PresetSysExTest, BuildersMakeTheControllersMessagesForEverySlot) {
  for (int32_t slot : {0, 3, 5, 64, 127}) {
    SCOPED_TRACE(slot);
    MidiMessage request;
    ASSERT_EQ(ZR::BuildPresetRequestMessage(slot, request), S_OK);
    // After the command 0x13 comes the length in two bytes of seven bits, here 1 for the slot byte
    // that follows.
    EXPECT_EQ(BytesOf(request),
              (Bytes{0x47, 0x00, 0x53, 0x13, 0x00, 0x01, static_cast<uint8_t>(slot)}));
    EXPECT_EQ(Framed(request), Wire::BuildProjectRequest(static_cast<uint8_t>(slot)));

    MidiMessage dump;
    ASSERT_EQ(ZR::BuildPresetDumpMessage(slot, dump), S_OK);
    // The length is 0x07 and 0x6F in seven-bit halves: 7 * 128 + 111 = 1007, which is one slot
    // byte and 1006 packed bytes.
    EXPECT_EQ(BytesOf(dump),
              (Bytes{0x47, 0x00, 0x53, 0x14, 0x07, 0x6F, static_cast<uint8_t>(slot)}));
  }
  MidiMessage inquiry;
  ZR::BuildDeviceInquiryMessage(inquiry);
  // This message carries its own F0 and F7, unlike the two above, so it is compared without
  // framing.
  EXPECT_EQ(BytesOf(inquiry), (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
  EXPECT_EQ(BytesOf(inquiry), Wire::BuildDeviceInquiry());
}

TEST(PresetSysExTest, SlotsOutsideTheControllersRangeAreRefused) {
  // Next to the limits -1 and 128 are values that would look valid if cut to a byte first: 256
  // would become slot 0. The range has to be checked on the full integer.
  for (int32_t slot : {-1, 128, 200, 255, 256, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(slot);
    MidiMessage request;
    // The message is filled with a valid request first, so the count of 0 below shows that a
    // refusal empties it. A caller who misses the error then has no old request to send.
    ZR::BuildPresetRequestMessage(3, request);
    EXPECT_EQ(ZR::BuildPresetRequestMessage(slot, request), E_INVALIDARG);
    EXPECT_EQ(request.GetCount(), 0);
    MidiMessage dump;
    EXPECT_EQ(ZR::BuildPresetDumpMessage(slot, dump), E_INVALIDARG);
    EXPECT_EQ(dump.GetCount(), 0);
  }
}

// ---- Recognisers ----

TEST(PresetSysExTest, OnlyWholeProjectDumpsAreRecognised) {
  const Bytes dump = Wire::BuildProjectDump(9, Wire::MakePatternProject(4));
  // One start byte, 7 of header, 1006 of packed values and one end byte.
  ASSERT_EQ(dump.size(), 1015u);
  EXPECT_TRUE(ZR::IsPresetDumpMessage(dump));
  // Length and slot bytes and the closing byte are not examined.
  Bytes otherSlot = dump;
  // Offsets 5 and 6 are the length and 7 is the slot. With a length of 0 the dump still counts,
  // because the recogniser goes by the real size of the message.
  otherSlot[5] = 0x00;
  otherSlot[6] = 0x00;
  otherSlot[7] = 0x7F;
  otherSlot.back() = 0x00;
  EXPECT_TRUE(ZR::IsPresetDumpMessage(otherSlot));

  // The dump with one byte changed.
  const auto with = [&dump](size_t offset, uint8_t value) {
    Bytes bytes = dump;
    bytes[offset] = value;
    return bytes;
  };
  Bytes longer = dump;
  longer.push_back(0xF7);
  // Each row departs from a valid dump in one way, apart from the request and the empty message,
  // so a check that is dropped makes its own row fail. On the wire the fixed bytes are at offsets
  // 0 to 4.
  const struct {
    const char *name;
    Bytes bytes;
  } notDumps[] = {
      {"short", Bytes(dump.begin(), dump.end() - 1)},
      {"long", longer},
      {"request command", with(4, 0x13)},
      {"settings dump", with(4, 0x18)},
      {"no start byte", with(0, 0x00)},
      {"other maker", with(1, 0x41)},
      {"byte 2", with(2, 0x01)},
      {"other model", with(3, 0x52)},
      {"request", Wire::BuildProjectRequest(9)},
      {"empty", Bytes()},
  };
  for (const auto &c : notDumps) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ZR::IsPresetDumpMessage(c.bytes));
  }
}

TEST(PresetSysExTest, InquiryRepliesCarryTheFirmwareVersion) {
  // The four digits read as one decimal number, so 1, 1, 1, 3 is 1113. The rows 1112 and 1113 mark
  // the lowest usable version, and 1099 shows that the number as a whole is compared and not digit
  // by digit.
  const struct {
    std::array<uint8_t, 4> digits;
    int32_t number;
    bool usable;
  } cases[] = {
      {{1, 1, 1, 3}, 1113, true}, {{1, 1, 1, 2}, 1112, false}, {{1, 1, 2, 0}, 1120, true},
      {{1, 2, 0, 0}, 1200, true}, {{0, 9, 9, 9}, 999, false},  {{1, 0, 9, 9}, 1099, false},
      {{2, 0, 0, 0}, 2000, true}, {{0, 0, 0, 0}, 0, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.number);
    const Wire::FirmwareVersion firmware{c.digits};
    // The device id in a reply may differ between controllers and must not affect whether the
    // reply is accepted.
    for (uint8_t deviceId : {0x00, 0x10, 0x7F}) {
      ZR::FirmwareVersion version;
      ASSERT_TRUE(
          ZR::ParseDeviceInquiryReply(Wire::BuildInquiryReply(deviceId, firmware), version));
      EXPECT_EQ(version.GetNumber(), c.number);
      EXPECT_EQ(version.IsUsable(), c.usable);
      // The emulator has its own version of the rule, and the two must agree for every row.
      EXPECT_EQ(version.IsUsable(), firmware.IsUsable());
    }
  }
  ZR::FirmwareVersion version;
  ZR::ParseDeviceInquiryReply(Wire::BuildInquiryReply(0, Wire::FirmwareVersion{{1, 1, 1, 3}}),
                              version);
  // The number is divided by 100: 1113 becomes 11.13. The comparison allows for the rounding of a
  // double.
  EXPECT_DOUBLE_EQ(version.GetVersion(), 11.13);
}

TEST(PresetSysExTest, MalformedInquiryRepliesAreNotReplies) {
  const Bytes reply = Wire::BuildInquiryReply(0x7F, Wire::FirmwareVersion{{1, 1, 1, 3}});
  ASSERT_EQ(reply.size(), 35u);
  // Every fixed byte matters; offset 2 (the device id) and 13 to 34 do not.
  for (size_t offset : {0u, 1u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(offset);
    Bytes changed = reply;
    // Flipping the lowest bit always gives a different byte, whatever the fixed value is.
    changed[offset] ^= 0x01;
    EXPECT_FALSE(ZR::ParseDeviceInquiryReply(changed));
  }
  Bytes settingsReply = reply;
  settingsReply[8] = 0x18;
  EXPECT_FALSE(ZR::ParseDeviceInquiryReply(settingsReply));
  // Offset 34 is the closing byte, so a reply with another byte in its place still counts as long
  // as it is 35 bytes long.
  for (size_t offset : {2u, 13u, 20u, 33u, 34u}) {
    SCOPED_TRACE(offset);
    Bytes changed = reply;
    changed[offset] = 0x55;
    EXPECT_TRUE(ZR::ParseDeviceInquiryReply(changed));
  }
  Bytes shorter(reply.begin(), reply.end() - 1);
  Bytes longer = reply;
  longer.push_back(0xF7);
  EXPECT_FALSE(ZR::ParseDeviceInquiryReply(shorter));
  EXPECT_FALSE(ZR::ParseDeviceInquiryReply(longer));
  EXPECT_FALSE(ZR::ParseDeviceInquiryReply(Bytes()));

  // A message that is no reply leaves the caller's version as it was.
  ZR::FirmwareVersion version;
  // A marker value, so that a parser which clears or partly fills the version before it refuses
  // the message would be noticed.
  version.digits[0] = 9;
  EXPECT_FALSE(ZR::ParseDeviceInquiryReply(shorter, version));
  EXPECT_EQ(version.digits[0], 9);
}

// ---- The project block ----

TEST(PresetSysExTest, ValuePlacesFollowThePadAndFaderLayout) {
  // Adds up the sizes of the 592 places. Together they must fill the block exactly: 448 single
  // bytes and 144 colours of three make 448 + 432 = 880.
  size_t covered = 0;
  for (int32_t index = 0; index < ZR::kPresetValueCount; ++index) {
    SCOPED_TRACE(index);
    ZR::PresetValuePlace place;
    ASSERT_TRUE(ZR::GetPresetValuePlace(index, place));
    EXPECT_EQ(place.offset, Wire::ProjectOffsetOf(index));
    EXPECT_EQ(place.size, Wire::ProjectValueSize(index));
    covered += place.size;
  }
  EXPECT_EQ(covered, ZR::kPresetPayloadSize);
  ZR::PresetValuePlace place;
  // The indices just outside either end are refused, so 591 is the last valid one.
  EXPECT_FALSE(ZR::GetPresetValuePlace(-1, place));
  EXPECT_FALSE(ZR::GetPresetValuePlace(592, place));
}

TEST(PresetSysExTest, PackingMatchesTheEmulatorAndTheExamples) {
  for (uint32_t seed : {0u, 1u, 7u, 1234u}) {
    SCOPED_TRACE(seed);
    const Wire::ProjectBytes project = Wire::MakePatternProject(seed);
    ZR::PresetPayload raw;
    std::copy(project.begin(), project.end(), raw.begin());
    ZR::PackedPresetPayload packed;
    ZR::PackPresetPayload(raw, packed);
    const Wire::PackedProject expected = Wire::PackProject(project);
    // Compares with the emulator's packing, which shares no code with the one under test.
    EXPECT_TRUE(std::equal(packed.begin(), packed.end(), expected.begin()));
    EXPECT_EQ(Wire::CheckPacking(packed), "");
  }

  ZR::PresetPayload raw;
  ZR::PackedPresetPayload packed;
  raw.fill(0xFF);
  ZR::PackPresetPayload(raw, packed);
  // Seven raw bytes become eight: one byte that collects their high bits, then their low seven
  // bits. 880 raw bytes are 125 full groups and five over, so 1000 packed bytes and 6 more make
  // 1006. With raw bytes of 0xFF a full group is 0x7F throughout.
  for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(packed[i], 0x7F) << i;
  EXPECT_EQ(packed[1000], 0x1F);  // the last group has five bytes
  for (size_t i = 1001; i < 1006; ++i) EXPECT_EQ(packed[i], 0x7F) << i;

  // The packed block still holds the ones from before, so a byte that packing failed to write
  // would show here.
  raw.fill(0x00);
  ZR::PackPresetPayload(raw, packed);
  EXPECT_TRUE(std::all_of(packed.begin(), packed.end(), [](uint8_t b) { return b == 0; }));

  // The last raw byte lands in packed byte 1005, its high bit in bit 4 of byte 1000.
  raw[879] = 0x81;
  ZR::PackPresetPayload(raw, packed);
  // 879 is 125 * 7 + 4, so the byte is fifth in the last group. Its low seven bits go to 1000 + 1
  // + 4 = 1005, and its high bit to bit 4 of the group's first byte, which is 0x10.
  EXPECT_EQ(packed[1005], 0x01);
  EXPECT_EQ(packed[1000], 0x10);
}

TEST(PresetSysExTest, UnpackingGivesBackAnyBlock) {
  // The fixed seed gives the same 20 blocks on each run, so a failure can be repeated.
  std::mt19937 random(17);
  for (int round = 0; round < 20; ++round) {
    ZR::PresetPayload raw;
    for (uint8_t &b : raw) b = static_cast<uint8_t>(random());
    ZR::PackedPresetPayload packed;
    ZR::PackPresetPayload(raw, packed);
    ZR::PresetPayload back;
    ZR::UnpackPresetPayload(packed, back);
    ASSERT_EQ(back, raw) << round;

    // A mistake made alike in packing and unpacking would cancel out in the round trip above, so
    // the emulator unpacks the same bytes as well.
    Wire::PackedProject wirePacked;
    std::copy(packed.begin(), packed.end(), wirePacked.begin());
    const Wire::ProjectBytes wireRaw = Wire::UnpackProject(wirePacked);
    ASSERT_TRUE(std::equal(raw.begin(), raw.end(), wireRaw.begin())) << round;
  }
}

TEST(PresetSysExTest, PackedValuesAreTheEmulatorsDump) {
  for (int32_t slot : {0, 5, 127}) {
    SCOPED_TRACE(slot);
    // The seed depends on the slot, so the three dumps differ in their values as well as in the
    // slot byte.
    const Wire::ProjectBytes project = Wire::MakePatternProject(static_cast<uint32_t>(slot) + 3);
    MidiMessage message = DumpMessageFor(slot);
    // Packing fills in the values after the header and leaves the header as built, so the slot
    // must already be in the message.
    ASSERT_EQ(ZR::PackPresetParamValues(ValuesOf(project), message), 0);
    EXPECT_EQ(Framed(message), Wire::BuildProjectDump(static_cast<uint8_t>(slot), project));
  }
  // The factory defaults travel as the emulator's default project does.
  MidiMessage message = DumpMessageFor(1);
  ASSERT_EQ(ZR::PackPresetParamValues(ValuesOf(Wire::MakeDefaultProject()), message), 0);
  EXPECT_EQ(Framed(message), Wire::BuildProjectDump(1, Wire::MakeDefaultProject()));
}

TEST(PresetSysExTest, ScalarsOfAnyWidthAreSentAsTheirLowByte) {
  Array<ParamValue> values = ValuesOf(Wire::MakeDefaultProject());
  // Only the low byte travels: 0x1234 is sent as 0x34, and true in the next line as 1.
  values.GetData()[0].value = Variant(int32_t{0x1234});
  values.GetData()[1].value = Variant(true);
  const Variant wide[] = {Variant(uint16_t{0x1FF}), Variant(int8_t{-1}), Variant(uint32_t{2})};
  // Index 4 is the first colour. Four single bytes come before it, so its elements land at offsets
  // 4 to 6: 0x1FF as 0xFF, -1 as 0xFF and 2 as 0x02.
  values.GetData()[4].value.SetArray(wide, 3);
  ZR::PresetPayload payload;
  ASSERT_EQ(ZR::SerializePresetPayload(values, payload), 0);
  EXPECT_EQ(payload[0], 0x34);
  EXPECT_EQ(payload[1], 0x01);
  EXPECT_EQ(payload[4], 0xFF);
  EXPECT_EQ(payload[5], 0xFF);
  EXPECT_EQ(payload[6], 0x02);
}

TEST(PresetSysExTest, PackingRefusesValuesThatDoNotFitTheLayout) {
  const Array<ParamValue> good = ValuesOf(Wire::MakePatternProject(2));
  Variant nested;
  nested.SetArray(&good.GetConstData()[4].value, 1);
  Variant text;
  text.SetText("7");
  const Variant twoElements[] = {Variant::FromByte(1), Variant::FromByte(2)};
  Variant pair;
  pair.SetArray(twoElements, 2);
  const Variant fourElements[] = {Variant::FromByte(1), Variant::FromByte(2), Variant::FromByte(3),
                                  Variant::FromByte(4)};
  Variant four;
  four.SetArray(fourElements, 4);
  const Variant withText[] = {Variant::FromByte(1), text, Variant::FromByte(3)};
  Variant colourWithText;
  colourWithText.SetArray(withText, 3);

  const struct {
    const char *name;
    int32_t index;  // -1: drop the last value instead
    Variant value;
  } cases[] = {
      {"fewer than 592 values", -1, Variant()},
      {"empty byte value", 0, Variant()},
      {"colour at a byte place", 3, Colour(1, 2, 3)},
      {"colour at a fader byte place", 591, Colour(1, 2, 3)},
      {"text at a byte place", 6, text},
      {"byte at a pad colour place", 4, Variant::FromByte(9)},
      {"byte at a fader colour place", 518, Variant::FromByte(9)},
      {"colour of two", 5, pair},
      {"colour of four", 519, four},
      {"colour holding a colour", 4, nested},
      {"colour holding text", 528, colourWithText},
      {"empty colour", 12, Variant()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Array<ParamValue> values = good;
    if (c.index < 0) {
      // 591 values are one too few, and the missing one is refused rather than sent as a zero.
      values.SetCount(ZR::kPresetValueCount - 1);
    } else {
      values.GetData()[c.index].value = c.value;
    }
    // The message is a complete dump header at full size, so a refusal can come from the values
    // alone.
    MidiMessage message = DumpMessageFor(2);
    const Bytes before = BytesOf(message);
    EXPECT_EQ(ZR::PackPresetParamValues(values, message), -1);
    // A refusal leaves the message byte for byte as it was, so no half-packed project can end up
    // in it.
    EXPECT_EQ(BytesOf(message), before);
  }

  // More than 592 values: the first 592 travel.
  Array<ParamValue> more = good;
  // The added value has id 592, the first of the global settings, which have no place in a project
  // dump.
  more.AddItem(ParamValue(592));
  MidiMessage message = DumpMessageFor(2);
  EXPECT_EQ(ZR::PackPresetParamValues(more, message), 0);
  EXPECT_EQ(Framed(message), Wire::BuildProjectDump(2, Wire::MakePatternProject(2)));

  // The message must be the dump's header sized to 1013 bytes.
  MidiMessage header;
  ZR::BuildPresetDumpMessage(2, header);
  // A message of the wrong size gives E_INVALIDARG and values that do not fit give -1, so a caller
  // can tell the two apart. The 7-byte header is not enlarged to make room.
  EXPECT_EQ(ZR::PackPresetParamValues(good, header), E_INVALIDARG);
  EXPECT_EQ(header.GetCount(), 7);
}

TEST(PresetSysExTest, ReceivedDumpsGiveWellFormedValuesWhateverTheyHold) {
  Wire::ProjectBytes allOnes;
  // A block of 0xFF sets the high bit of each value, which has to come back through the packed
  // form.
  allOnes.fill(0xFF);
  const struct {
    const char *name;
    Wire::ProjectBytes project;
  } cases[] = {
      {"defaults", Wire::MakeDefaultProject()},
      {"pattern", Wire::MakePatternProject(11)},
      {"all ones", allOnes},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Array<ParamValue> values;
    // The second argument is the id given to the first value, so with 100 the values get ids 100
    // to 691.
    ASSERT_EQ(ZR::DecodePresetDump(Wire::BuildProjectDump(3, c.project), 100, values), 0);
    // Stops the test if the count is wrong, since the loop below reads 592 values without checking
    // again.
    ASSERT_EQ(values.GetCount(), ZR::kPresetValueCount);
    for (int32_t i = 0; i < ZR::kPresetValueCount; ++i) {
      const ParamValue &value = values.GetConstData()[i];
      ASSERT_EQ(value.id, 100 + i);
      EXPECT_EQ(value.extra.GetType(), VariantType::Empty);
      ASSERT_EQ(BlockBytesOf(value.value), Wire::GetProjectValue(c.project, i)) << i;
    }
  }

  Array<ParamValue> untouched = ValuesOf(Wire::MakeDefaultProject());
  Bytes notADump = Wire::BuildProjectDump(3, Wire::MakeDefaultProject());
  // One byte short at 1014, so the dump is refused before its values are decoded.
  notADump.pop_back();
  EXPECT_EQ(ZR::DecodePresetDump(notADump, 0, untouched), E_INVALIDARG);
  // The caller's array keeps both its count and its content after a refused dump.
  EXPECT_EQ(untouched.GetCount(), ZR::kPresetValueCount);
  EXPECT_EQ(BlockBytesOf(untouched.GetConstData()[4].value), (Bytes{255, 0, 0}));
}

TEST(PresetSysExTest, ValuesSurviveTheTripThroughADump) {
  const Array<ParamValue> sent = ValuesOf(Wire::MakePatternProject(99));
  MidiMessage message = DumpMessageFor(7);
  ASSERT_EQ(ZR::PackPresetParamValues(sent, message), 0);
  const Bytes wire = Framed(message);
  // The packed part begins after the start byte and the 7-byte header, at offset 8, and its 1006
  // bytes end just before the closing byte at 1014.
  EXPECT_EQ(Wire::CheckPacking(std::span<const uint8_t>(wire).subspan(8, 1006)), "");
  Array<ParamValue> received;
  ASSERT_EQ(ZR::DecodePresetDump(wire, 0, received), 0);
  for (int32_t i = 0; i < ZR::kPresetValueCount; ++i) {
    // Compares the values themselves and not their bytes, so a single byte must come back as a
    // byte and a colour as an array of three.
    ASSERT_TRUE(received.GetConstData()[i].value.IsEqual(sent.GetConstData()[i].value)) << i;
  }
}

}  // namespace
