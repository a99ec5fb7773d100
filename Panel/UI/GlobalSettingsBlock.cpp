/*
 * Turns the 38 setting values into the 56-byte record and the System Exclusive dump that carries
 * it, and back again. Going out, MakeGlobalSettingsBlock fills a record from the values and
 * BuildGlobalSettingsDump packs and frames it. Coming in, ParseGlobalSettingsDump checks the frame
 * and unpacks, and GetGlobalSettingsWrites turns the record into a list of parameter writes. The
 * functions share no state beyond the constants here, so each direction can be used without the
 * other.
 */
#include "Panel/UI/GlobalSettingsBlock.h"

#include <algorithm>

namespace ZR {

namespace {

// The offsets tile the record without gaps: the eight channels from 31 end where the drum notes
// start at 39, and the sixteen notes end at the LED byte, 55. Moving one changes what travels in
// both directions, since building and reading use the same constants.
constexpr size_t kCurveMarkOffset = 0;
constexpr size_t kCurveOffset = 4;
constexpr size_t kConstant1Offset = 8;
constexpr size_t kConstant2Offset = 12;
constexpr size_t kConstant3Offset = 16;
constexpr size_t kModeOffset = 20;
constexpr size_t kSyncSourceOffset = 21;
constexpr size_t kSyncDestinationsOffset = 22;
constexpr size_t kCVSourceOffset = 23;
constexpr size_t kCVChannelOffset = 31;
constexpr size_t kDrumNoteOffset = 39;
constexpr size_t kLedOffset = 55;

constexpr uint32_t kCurveMark = 5;
// The controller's constants for the curves "Low", "Default" and "High", by curve value.
constexpr uint32_t kCurveConstants[] = {80, 35, 10};
constexpr uint8_t kDefaultCurve = 1;

constexpr uint8_t kSyncToMidiBit = 0x01;
constexpr uint8_t kSyncToUsbBit = 0x02;

constexpr int32_t kCVOutputCount = 8;
constexpr int32_t kDrumNoteCount = 16;
constexpr int32_t kChannelCount = 16;


constexpr uint8_t kFrame[kGlobalSettingsDumpDataOffset] = {0xF0, 0x47, 0x00, 0x53,
                                                           0x18, 0x00, 0x40};
constexpr uint8_t kRequest[kGlobalSettingsRequestSize] = {0xF0, 0x47, 0x00, 0x53,
                                                          0x17, 0x00, 0x00, 0xF7};

// The id must lie in 592 to 629, because nothing here checks it; 597, for example, reads index 5.
uint8_t ValueOf(const GlobalSettingsValues &values, int32_t id) {
  return values[static_cast<size_t>(id - kFirstGlobalSettingsParamID)];
}

// Lowest byte first, whatever the byte order of the machine: 150000 is 0x000249F0 and is stored as
// F0 49 02 00.
void PutWord(GlobalSettingsBlock &block, size_t offset, uint32_t word) {
  for (size_t i = 0; i < 4; ++i) block.bytes[offset + i] = static_cast<uint8_t>(word >> (8 * i));
}

uint32_t GetWord(const GlobalSettingsBlock &block, size_t offset) {
  uint32_t word = 0;
  for (size_t i = 0; i < 4; ++i) word |= static_cast<uint32_t>(block.bytes[offset + i]) << (8 * i);
  return word;
}

void AddWrite(IArray<ParamValue> &writes, int32_t id, uint8_t value) {
  writes.AddItem(ParamValue(ParamDescriptor(id), Variant::FromByte(value)));
}

// The message stores signed characters, so 0xF0 goes in as -16 with its bits unchanged.
void AppendMessage(MidiMessage &message, std::span<const uint8_t> bytes) {
  for (uint8_t byte : bytes) message.AddItem(static_cast<signed char>(byte));
}

}  // namespace

PackedGlobalSettings PackGlobalSettingsBlock(const GlobalSettingsBlock &block) {
  PackedGlobalSettings packed{};
  for (size_t k = 0; k < kGlobalSettingsBlockSize; ++k) {
    const size_t group = k / 7;
    const size_t member = k % 7;
    // The 1 skips the group's header byte. The last block byte, k = 55, is member 6 of group 7:
    // its low seven bits go to packed byte 63 and its bit 7 to bit 6 of the header at 56.
    packed[8 * group + member + 1] = block.bytes[k] & 0x7F;
    if ((block.bytes[k] & 0x80) != 0) packed[8 * group] |= static_cast<uint8_t>(1u << member);
  }
  return packed;
}

GlobalSettingsBlock UnpackGlobalSettingsBlock(
    std::span<const uint8_t, kPackedGlobalSettingsSize> packed) {
  GlobalSettingsBlock block;
  for (size_t k = 0; k < kGlobalSettingsBlockSize; ++k) {
    const size_t group = k / 7;
    const size_t member = k % 7;
    const bool high = ((packed[8 * group] >> member) & 1) != 0;
    block.bytes[k] = static_cast<uint8_t>(packed[8 * group + member + 1] | (high ? 0x80 : 0));
  }
  return block;
}

void BuildGlobalSettingsRequest(MidiMessage &message) {
  message.RemoveAll();
  AppendMessage(message, kRequest);
}

void BuildGlobalSettingsDump(const GlobalSettingsBlock &block, MidiMessage &message) {
  message.RemoveAll();
  AppendMessage(message, kFrame);
  AppendMessage(message, PackGlobalSettingsBlock(block));
  const uint8_t end[] = {0xF7};
  AppendMessage(message, end);
}

bool IsGlobalSettingsDump(std::span<const uint8_t> message) {
  // The length is checked first, since the comparisons below read the first seven bytes and the
  // last one without a check of their own.
  if (message.size() != kGlobalSettingsDumpSize) return false;
  if (!std::equal(std::begin(kFrame), std::end(kFrame), message.begin())) return false;
  if (message.back() != 0xF7) return false;
  const auto packed = message.subspan(kGlobalSettingsDumpDataOffset, kPackedGlobalSettingsSize);
  return std::all_of(packed.begin(), packed.end(), [](uint8_t b) { return b < 0x80; });
}

bool ParseGlobalSettingsDump(std::span<const uint8_t> message, GlobalSettingsBlock &block) {
  if (!IsGlobalSettingsDump(message)) return false;
  block = UnpackGlobalSettingsBlock(
      message.subspan<kGlobalSettingsDumpDataOffset, kPackedGlobalSettingsSize>());
  return true;
}

GlobalSettingsBlock MakeGlobalSettingsBlock(const GlobalSettingsValues &values) {
  GlobalSettingsBlock block;
  block.bytes[kLedOffset] = ValueOf(values, GlobalSettingsID::kLed);
  block.bytes[kModeOffset] = ValueOf(values, GlobalSettingsID::kMode);
  block.bytes[kSyncSourceOffset] = ValueOf(values, GlobalSettingsID::kSyncSource);
  block.bytes[kSyncDestinationsOffset] =
      static_cast<uint8_t>((ValueOf(values, GlobalSettingsID::kSyncToMidi) != 0 ? kSyncToMidiBit : 0) |
                           (ValueOf(values, GlobalSettingsID::kSyncToUsb) != 0 ? kSyncToUsbBit : 0));
  // These three words are the same in every record built here, and a received record's copies are
  // not read back.
  PutWord(block, kConstant1Offset, 150000);
  PutWord(block, kConstant2Offset, 52500);
  PutWord(block, kConstant3Offset, 60001);
  uint8_t curve = ValueOf(values, GlobalSettingsID::kCurve);
  // Guards the table lookup below: a curve of 3 or more would index past its three entries.
  if (curve >= std::size(kCurveConstants)) curve = kDefaultCurve;
  PutWord(block, kCurveMarkOffset, kCurveMark);
  PutWord(block, kCurveOffset, kCurveConstants[curve]);
  for (int32_t i = 0; i < kCVOutputCount; ++i) {
    const uint8_t channel = ValueOf(values, GlobalSettingsID::kFirstCVChannel + i);
    // Values count channels from 0 and the record from 1, so 15 is sent as 16, while 16 is out of
    // range and is sent as 1.
    block.bytes[kCVChannelOffset + static_cast<size_t>(i)] =
        static_cast<uint8_t>(channel < kChannelCount ? channel + 1 : 1);
    block.bytes[kCVSourceOffset + static_cast<size_t>(i)] = ValueOf(values, GlobalSettingsID::kFirstCVSource + i);
  }
  for (int32_t i = 0; i < kDrumNoteCount; ++i) {
    block.bytes[kDrumNoteOffset + static_cast<size_t>(i)] = ValueOf(values, GlobalSettingsID::kFirstDrumNote + i);
  }
  return block;
}

void GetGlobalSettingsWrites(const GlobalSettingsBlock &block, IArray<ParamValue> &writes) {
  writes.RemoveAll();
  const uint8_t destinations = block.bytes[kSyncDestinationsOffset];
  AddWrite(writes, GlobalSettingsID::kLed, block.bytes[kLedOffset]);
  AddWrite(writes, GlobalSettingsID::kMode, block.bytes[kModeOffset]);
  AddWrite(writes, GlobalSettingsID::kSyncSource, block.bytes[kSyncSourceOffset]);
  AddWrite(writes, GlobalSettingsID::kSyncToMidi, (destinations & kSyncToMidiBit) != 0 ? 1 : 0);
  AddWrite(writes, GlobalSettingsID::kSyncToUsb, (destinations & kSyncToUsbBit) != 0 ? 1 : 0);
  // Stays at the default unless both words match: mark 5 with constant 10 gives curve 2, while the
  // same constant under another mark still gives 1.
  uint8_t curve = kDefaultCurve;
  if (GetWord(block, kCurveMarkOffset) == kCurveMark) {
    const uint32_t constant = GetWord(block, kCurveOffset);
    for (size_t c = 0; c < std::size(kCurveConstants); ++c) {
      if (kCurveConstants[c] == constant) curve = static_cast<uint8_t>(c);
    }
  }
  AddWrite(writes, GlobalSettingsID::kCurve, curve);
  for (int32_t i = 0; i < kCVOutputCount; ++i) {
    const uint8_t channel = block.bytes[kCVChannelOffset + static_cast<size_t>(i)];
    // Checked before the subtraction, as a byte of 0 would otherwise wrap to 255. A byte of 16 is
    // written as value 15.
    if (channel >= 1 && channel <= kChannelCount) {
      AddWrite(writes, GlobalSettingsID::kFirstCVChannel + i, static_cast<uint8_t>(channel - 1));
    }
    AddWrite(writes, GlobalSettingsID::kFirstCVSource + i, block.bytes[kCVSourceOffset + static_cast<size_t>(i)]);
  }
  for (int32_t i = 0; i < kDrumNoteCount; ++i) {
    AddWrite(writes, GlobalSettingsID::kFirstDrumNote + i, block.bytes[kDrumNoteOffset + static_cast<size_t>(i)]);
  }
}

}  // namespace ZR
