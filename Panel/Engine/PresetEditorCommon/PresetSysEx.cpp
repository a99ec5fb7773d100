/*
 * Translates between the engine's project values and the System Exclusive messages that carry
 * them. To send, a builder makes the header, then PackPresetParamValues lays the values out as raw
 * bytes, recodes them to 7-bit bytes and copies them in behind it. To receive, a dump is
 * recognised, unpacked, turned into values and written into the engine. Both directions take each
 * value's position from GetPresetValuePlace. Built project messages carry no F0 or F7, while the
 * recognisers expect F0 in front.
 */
#include "Panel/Engine/PresetEditorCommon/PresetSysEx.h"

#include <cstring>
#include <ostream>

#include "Panel/Engine/PresetEditorCommon/PresetEditorAppEngine.h"
#include "ZRFramework/ObjectBase/VariantSerialization.h"
#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/Utilities/Storage/Array.h"

namespace ZR {

namespace {

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;
constexpr uint8_t kManufacturer = 0x47;
constexpr uint8_t kModel = 0x53;

// Pads and faders as the block lays them out.
constexpr int32_t kPadValues = 8;
constexpr int32_t kFaderValues = 10;
constexpr int32_t kFirstFaderIndex = 64 * kPadValues;  // 512
constexpr size_t kPadBytes = 12;
constexpr size_t kFaderBytes = 14;
constexpr size_t kFirstFaderOffset = 64 * kPadBytes;  // 768
// Offsets of a pad's and a fader's parameters within their bytes; the colours take three.
constexpr uint8_t kPadOffsets[kPadValues] = {0, 1, 2, 3, 4, 7, 10, 11};
constexpr uint8_t kFaderOffsets[kFaderValues] = {0, 1, 2, 3, 4, 5, 6, 9, 12, 13};
// These tests take a parameter's position in the list, not its byte offset: pad parameters 4 and 5
// start at bytes 4 and 7 and fill three bytes each, which is why the next one sits at 10.
constexpr bool IsPadColour(int32_t parameter) { return parameter == 4 || parameter == 5; }
constexpr bool IsFaderColour(int32_t parameter) { return parameter == 6 || parameter == 7; }

constexpr size_t kColourSize = 3;

ZRRESULT BuildPresetMessage(int32_t slot, uint8_t command, uint8_t lengthHigh, uint8_t lengthLow,
                            MidiMessage &message) {
  // Emptied first, so a refused slot leaves no usable message behind: PackPresetParamValues turns
  // an empty one away by its count.
  message.SetCount(0);
  // A slot of 128 or more would put a byte with bit 7 set inside the message.
  if (slot < 0 || slot >= kPresetSlotCount) return E_INVALIDARG;
  const uint8_t bytes[kPresetMessageHeaderSize] = {
      kManufacturer, 0x00, kModel, command, lengthHigh, lengthLow, static_cast<uint8_t>(slot)};
  message.SetCount(static_cast<int32_t>(kPresetMessageHeaderSize));
  std::memcpy(message.GetData(), bytes, sizeof bytes);
  return S_OK;
}

bool IsScalar(const Variant &value) { return detail::ScalarSize(value.GetType()) != 0; }

// The three bytes of a colour value: an array of exactly three scalar elements.
bool ReadColour(const Variant &value, uint8_t *out) {
  if (value.GetType() != VariantType::Array) return false;
  Variant element;
  size_t count = 0;
  for (ValueRecordWalker walker(value); walker.AtRecord(); walker.Next()) {
    // Tested before the write, so a fourth element cannot run past the three bytes of the colour's
    // place.
    if (count == kColourSize) return false;
    if (walker.Decode(element) != 0 || !IsScalar(element)) return false;
    out[count++] = element.GetUInt8();
  }
  return count == kColourSize;
}

void LogRefusal(const char *why, int32_t index) {
  std::ostream &out = GetDebugOutput().GetStream();
  out << "PackPresetParamValues: nothing sent: " << why;
  if (index >= 0) out << " (value " << index << ")";
  out << std::endl;
}

}  // namespace

// ---- Builders ----

ZRRESULT BuildPresetRequestMessage(int32_t slot, MidiMessage &message) {
  return BuildPresetMessage(slot, kPresetRequestCommand, 0x00, 0x01, message);
}

// The length counts the slot byte and 1006 packed ones: 880 raw bytes give 125 groups of 8 and a
// last one of 6. Only the header is built here; the message has to be brought to
// kPresetDumpMessageSize before PackPresetParamValues accepts it.
ZRRESULT BuildPresetDumpMessage(int32_t slot, MidiMessage &message) {
  // 1007 data bytes: 7 x 128 + 111.
  return BuildPresetMessage(slot, kPresetDumpCommand, 0x07, 0x6F, message);
}

void BuildDeviceInquiryMessage(MidiMessage &message) {
  const uint8_t bytes[kDeviceInquirySize] = {kSysExStart, 0x7E, 0x7F, 0x06, 0x01, kSysExEnd};
  message.SetCount(static_cast<int32_t>(kDeviceInquirySize));
  std::memcpy(message.GetData(), bytes, sizeof bytes);
}

// ---- Recognisers ----

bool IsPresetDumpMessage(std::span<const uint8_t> message) {
  // The size is compared first, which keeps the indexed reads in range. The slot plays no part in
  // the match.
  return message.size() == kPresetDumpSize && message[0] == kSysExStart &&
         message[1] == kManufacturer && message[2] == 0x00 && message[3] == kModel &&
         message[4] == kPresetDumpCommand;
}

bool ParseDeviceInquiryReply(std::span<const uint8_t> message, FirmwareVersion &version) {
  // Offset 2 is the device id, which any controller may set.
  static constexpr struct {
    size_t offset;
    uint8_t value;
  } kFixed[] = {{0, kSysExStart},   {1, 0x7E},   {3, 0x06}, {4, 0x02},
                {5, kManufacturer}, {6, kModel}, {7, 0x00}, {8, 0x19}};
  if (message.size() != kDeviceInquiryReplySize) return false;
  for (const auto &fixed : kFixed) {
    if (message[fixed.offset] != fixed.value) return false;
  }
  // Reached only when every fixed byte matched, so a refused reply leaves version as it was.
  for (size_t i = 0; i < 4; ++i) version.digits[i] = message[9 + i];
  return true;
}

bool ParseDeviceInquiryReply(std::span<const uint8_t> message) {
  FirmwareVersion version;
  return ParseDeviceInquiryReply(message, version);
}

// ---- The project block ----

bool GetPresetValuePlace(int32_t index, PresetValuePlace &place) {
  // An index out of range leaves place untouched. Index 13 is parameter 5 of pad 1: offset 12 + 7
  // = 19, three bytes. Index 528 is 16 past the pads, so parameter 6 of fader 1: offset 768 + 14 +
  // 6 = 788, again three bytes.
  if (index < 0 || index >= kPresetValueCount) return false;
  if (index < kFirstFaderIndex) {
    const int32_t parameter = index % kPadValues;
    place.offset = kPadBytes * static_cast<size_t>(index / kPadValues) + kPadOffsets[parameter];
    place.size = IsPadColour(parameter) ? kColourSize : 1;
  } else {
    const int32_t fader = (index - kFirstFaderIndex) / kFaderValues;
    const int32_t parameter = (index - kFirstFaderIndex) % kFaderValues;
    place.offset =
        kFirstFaderOffset + kFaderBytes * static_cast<size_t>(fader) + kFaderOffsets[parameter];
    place.size = IsFaderColour(parameter) ? kColourSize : 1;
  }
  return true;
}

namespace {

// SerializePresetPayload with the index of the value that did not fit (-1 for too few values).
int32_t Serialize(const IArray<ParamValue> &values, PresetPayload &payload, int32_t &badIndex) {
  badIndex = -1;
  if (values.GetCount() < kPresetValueCount) return -1;
  const ParamValue *entries = values.GetConstData();
  payload.fill(0);
  for (int32_t i = 0; i < kPresetValueCount; ++i) {
    PresetValuePlace place;
    GetPresetValuePlace(i, place);
    const Variant &value = entries[i].value;
    // ReadColour writes its bytes while it checks them, whereas a single byte is stored only after
    // the test; after -1 the payload is therefore partly filled and not for use.
    const bool fits = place.size == 1 ? IsScalar(value) : ReadColour(value, &payload[place.offset]);
    if (!fits) {
      badIndex = i;
      return -1;
    }
    if (place.size == 1) payload[place.offset] = value.GetUInt8();
  }
  return 0;
}

}  // namespace

int32_t SerializePresetPayload(const IArray<ParamValue> &values, PresetPayload &payload) {
  int32_t badIndex;
  return Serialize(values, payload, badIndex);
}

void DeserializePresetPayload(const PresetPayload &payload, int32_t firstParamId,
                              IArray<ParamValue> &values) {
  values.SetCount(kPresetValueCount);
  ParamValue *entries = values.GetData();
  for (int32_t i = 0; i < kPresetValueCount; ++i) {
    PresetValuePlace place;
    GetPresetValuePlace(i, place);
    ParamValue &entry = entries[i];
    // Added as unsigned numbers because signed overflow would be undefined.
    entry.id = static_cast<int32_t>(static_cast<uint32_t>(firstParamId) + static_cast<uint32_t>(i));
    entry.extra.DetachValue();
    if (place.size == 1) {
      entry.value = Variant::FromByte(payload[place.offset]);
    } else {
      const Variant colour[kColourSize] = {Variant::FromByte(payload[place.offset]),
                                           Variant::FromByte(payload[place.offset + 1]),
                                           Variant::FromByte(payload[place.offset + 2])};
      entry.value.SetArray(colour, kColourSize);
    }
  }
}

// Each group of up to seven raw bytes becomes one byte of top bits followed by the low seven bits
// of each, since data inside a System Exclusive message must stay below 0x80. With raw[2] = 0x85,
// bit 2 of packed[0] is set (0x04) and packed[3] holds 0x05.
void PackPresetPayload(const PresetPayload &raw, PackedPresetPayload &packed) {
  // The top bits are OR-ed in one by one, so the bytes that collect them must start at zero.
  packed.fill(0);
  for (size_t i = 0; i < kPresetPayloadSize; ++i) {
    const size_t group = i / 7;
    const size_t k = i % 7;
    packed[8 * group] |= static_cast<uint8_t>((raw[i] >> 7) << k);
    packed[8 * group + 1 + k] = raw[i] & 0x7F;
  }
}

void UnpackPresetPayload(const PackedPresetPayload &packed, PresetPayload &raw) {
  for (size_t i = 0; i < kPresetPayloadSize; ++i) {
    const size_t group = i / 7;
    const size_t k = i % 7;
    // Bit k of the group's first byte goes back to bit 7: packed[0] = 0x04 and packed[3] = 0x05
    // give raw[2] = 0x85 again.
    const uint8_t high = static_cast<uint8_t>(((packed[8 * group] >> k) & 1) << 7);
    raw[i] = packed[8 * group + 1 + k] | high;
  }
}

int32_t PackPresetParamValues(const IArray<ParamValue> &values, MidiMessage &message) {
  if (message.GetCount() != static_cast<int32_t>(kPresetDumpMessageSize)) return E_INVALIDARG;
  PresetPayload raw;
  int32_t badIndex;
  // All values are checked before the message is touched, so a refusal leaves it unchanged.
  if (Serialize(values, raw, badIndex) != 0) {
    LogRefusal(badIndex < 0 ? "fewer than 592 values" : "a value does not fit its place", badIndex);
    return -1;
  }
  PackedPresetPayload packed;
  PackPresetPayload(raw, packed);
  std::memcpy(message.GetData() + kPresetMessageHeaderSize, packed.data(), packed.size());
  return 0;
}

int32_t DecodePresetDump(std::span<const uint8_t> message, int32_t firstParamId,
                         IArray<ParamValue> &values) {
  if (!IsPresetDumpMessage(message)) return E_INVALIDARG;
  PackedPresetPayload packed;
  std::memcpy(packed.data(), message.data() + kPresetDumpDataOffset, packed.size());
  PresetPayload raw;
  UnpackPresetPayload(packed, raw);
  DeserializePresetPayload(raw, firstParamId, values);
  return 0;
}

int32_t UnpackPresetParamValues(LPresetEditorAppEngine &engine, int32_t firstParamId,
                                std::span<const uint8_t> message) {
  // The whole dump is decoded into a list before the first write, so a message that is not a dump
  // leaves the engine untouched.
  Array<ParamValue> values;
  const int32_t result = DecodePresetDump(message, firstParamId, values);
  if (result != 0) return result;
  const ParamValue *entries = values.GetConstData();
  for (int32_t i = 0; i < values.GetCount(); ++i) {
    engine.SetParamValue(ParamDescriptor(entries[i].id), entries[i].value);
  }
  return 0;
}

}  // namespace ZR
