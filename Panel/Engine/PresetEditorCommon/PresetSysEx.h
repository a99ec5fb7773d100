#pragma once
// The System Exclusive messages the editor exchanges with the TRX88: the universal device
// inquiry and its reply (which carries the firmware version), and the project request and dump.
// A project travels as an 880-byte block (the 592 pad and fader values in a fixed layout),
// 7-bit packed into 1006 bytes.
//
// Framing of the controller's own messages: F0 47 00 53, a command byte, the number of data
// bytes that follow as two 7-bit bytes (high first), the data, F7. The project request and dump
// are built without F0 and F7 (the MIDI manager's SendSysEx adds them); the inquiry is built
// complete.
//
// Everything here is plain computation on bytes and values: no MIDI port, no lock, no engine.
// The recognisers take any bytes that arrive from outside and never read past them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/IArray.h"
#include "ZRFramework/Utilities/Storage/MidiMessage.h"

namespace ZR {

// Project slots are numbered 0 to 127: the slot travels as one data byte.
inline constexpr int32_t kPresetSlotCount = 128;
// The values of a project: ids first to first + 591 of the preset range (64 pads of 8
// parameters, 8 faders of 10).
inline constexpr int32_t kPresetValueCount = 592;
inline constexpr size_t kPresetPayloadSize = 880;
inline constexpr size_t kPackedPresetPayloadSize = 1006;
// 47 00 53, command, two length bytes, slot.
inline constexpr size_t kPresetMessageHeaderSize = 7;
// The dump as the editor builds it, before framing: the header and the packed bytes.
inline constexpr size_t kPresetDumpMessageSize =
    kPresetMessageHeaderSize + kPackedPresetPayloadSize;
// A dump on the wire: F0, the header, the packed bytes, F7.
inline constexpr size_t kPresetDumpSize = kPresetDumpMessageSize + 2;
// Where the slot byte and the packed bytes stand in a dump on the wire.
inline constexpr size_t kPresetDumpSlotOffset = 7;
inline constexpr size_t kPresetDumpDataOffset = 8;
inline constexpr size_t kDeviceInquirySize = 6;
inline constexpr size_t kDeviceInquiryReplySize = 35;

inline constexpr uint8_t kPresetRequestCommand = 0x13;
inline constexpr uint8_t kPresetDumpCommand = 0x14;

using PresetPayload = std::array<uint8_t, kPresetPayloadSize>;
using PackedPresetPayload = std::array<uint8_t, kPackedPresetPayloadSize>;

// The bytes of a message, as the recognisers take them.
inline std::span<const uint8_t> GetMessageBytes(const MidiMessage &message) {
  const int32_t count = message.GetCount();
  if (count <= 0) return {};
  return {reinterpret_cast<const uint8_t *>(message.GetConstData()), static_cast<size_t>(count)};
}

// The firmware version AB.CD as the inquiry reply carries it: four digit bytes.
struct FirmwareVersion {
  uint8_t digits[4] = {0, 0, 0, 0};

  // 1000 A + 100 B + 10 C + D: 1113 for 11.13.
  int32_t GetNumber() const {
    return 1000 * digits[0] + 100 * digits[1] + 10 * digits[2] + digits[3];
  }
  // 10 A + B + C / 10 + D / 100, for display.
  double GetVersion() const { return GetNumber() / 100.0; }
  // The editor works with firmware 11.13 and later; the comparison is exact.
  bool IsUsable() const { return GetNumber() >= 1113; }
};

// ---- Builders ----

// 47 00 53 13 00 01 slot. E_INVALIDARG, with the message emptied, for a slot outside 0 to 127.
ZRRESULT BuildPresetRequestMessage(int32_t slot, MidiMessage &message);
// 47 00 53 14 07 6F slot: 07 6F announces the 1007 data bytes of the slot byte and the packed
// project. E_INVALIDARG, with the message emptied, for a slot outside 0 to 127.
ZRRESULT BuildPresetDumpMessage(int32_t slot, MidiMessage &message);
// F0 7E 7F 06 01 F7, complete.
void BuildDeviceInquiryMessage(MidiMessage &message);

// ---- Recognisers ----

// A captured message is a project dump when it is exactly 1015 bytes long, starts F0 47 00 53
// and its byte 4 is 0x14. The length and slot bytes and the last byte are not examined, so a
// dump for any slot is taken.
bool IsPresetDumpMessage(std::span<const uint8_t> message);
// A device inquiry reply: exactly 35 bytes, F0 7E, any device id, 06 02 47 53 00 19, the four
// firmware digit bytes at offsets 9 to 12; the rest is not examined. version is written only
// when the message is a reply.
bool ParseDeviceInquiryReply(std::span<const uint8_t> message, FirmwareVersion &version);
bool ParseDeviceInquiryReply(std::span<const uint8_t> message);

// ---- The project block ----

// Where value index (0 to 591, counted from the preset range's first id) lies in the 880-byte
// block: pad p (indexes 8p to 8p + 7) at 12p, its parameters 4 and 5 three bytes each (red,
// green, blue); fader f (indexes 512 + 10f to 512 + 10f + 9) at 768 + 14f, its parameters 6
// and 7 three bytes each; every other parameter one byte.
struct PresetValuePlace {
  size_t offset = 0;
  size_t size = 0;  // 1, or 3 for a colour
};
// False for an index outside 0 to 591.
bool GetPresetValuePlace(int32_t index, PresetValuePlace &place);

// Writes the first 592 values into the block: a one-byte place takes a scalar value read as an
// unsigned byte, a colour place an array of exactly three scalar elements. 0; -1 (the block
// then undefined) when there are fewer than 592 values or one does not fit its place.
int32_t SerializePresetPayload(const IArray<ParamValue> &values, PresetPayload &payload);
// The 592 values of a block, from its fixed layout alone: values becomes 592 entries with ids
// firstParamId + index, each an unsigned 8-bit value or, at a colour place, an array of three.
void DeserializePresetPayload(const PresetPayload &payload, int32_t firstParamId,
                              IArray<ParamValue> &values);

// The 7-bit packing: raw bytes in groups of seven (the last of five); each group becomes a
// byte whose bit k is bit 7 of the group's byte k, followed by the group's bytes with bit 7
// cleared.
void PackPresetPayload(const PresetPayload &raw, PackedPresetPayload &packed);
// The reverse: each header bit puts bit 7 back onto its byte; the data bytes are taken as they
// are.
void UnpackPresetPayload(const PackedPresetPayload &packed, PresetPayload &raw);

// Packs the first 592 values into a dump message built by BuildPresetDumpMessage and sized to
// 1013 bytes, at indexes 7 to 1012. 0; -1 (message unchanged, the refusal logged) when the
// values are fewer than 592 or one does not fit its place; E_INVALIDARG when the message is not
// 1013 bytes long.
int32_t PackPresetParamValues(const IArray<ParamValue> &values, MidiMessage &message);
// The 592 values of a received dump, by the fixed layout (see DeserializePresetPayload).
// 0; E_INVALIDARG (values untouched) when the bytes are not a project dump.
int32_t DecodePresetDump(std::span<const uint8_t> message, int32_t firstParamId,
                         IArray<ParamValue> &values);

class LPresetEditorAppEngine;
// Writes the project of a received dump into the engine: the 592 values that DecodePresetDump
// gives, each through the engine's SetParamValue (which writes whether or not a device link is
// connected; a value the model refuses is passed over). 0; E_INVALIDARG, writing nothing, when
// the bytes are not a project dump.
int32_t UnpackPresetParamValues(LPresetEditorAppEngine &engine, int32_t firstParamId,
                                std::span<const uint8_t> message);

}  // namespace ZR
