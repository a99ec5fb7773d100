#pragma once
// The controller's global settings on the wire. The 38 values of ids 592 to 629 travel as one
// fixed 56-byte record, packed 7 bits to a byte into 64 bytes inside a System Exclusive dump:
//
//   offset  size  content
//    0      4     5 (little-endian) whenever a velocity curve is sent
//    4      4     the velocity curve's constant: 80 "Low", 35 "Default", 10 "High"      597
//    8      4     150000                                                               -
//   12      4     52500                                                                -
//   16      4     60001                                                                -
//   20      1     current mode                                                         592
//   21      1     sync source                                                          593
//   22      1     sync destinations: bit 0 to MIDI (595), bit 1 to USB (594)
//   23 + i  1     CV source of CV output i                                             598 + i
//   31 + i  1     MIDI channel of CV output i, counted from 1 (the value from 0)      622 + i
//   39 + i  1     drum note i                                                          606 + i
//   55      1     LED brightness                                                       596
//
// Request: F0 47 00 53 17 00 00 F7. Dump: F0 47 00 53 18 00 40, the 64 packed bytes, F7.
//
// Only plain computation on bytes and values: no port, no engine, no lock. Recognition takes any
// bytes that arrive from outside and never reads past them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "ZRFramework/Utilities/Storage/IArray.h"
#include "ZRFramework/Utilities/Storage/MidiMessage.h"

namespace ZR {

inline constexpr int32_t kFirstGlobalSettingsParamID = 592;
inline constexpr int32_t kGlobalSettingsValueCount = 38;

// The ids of the values, as the table above places them.
namespace GlobalSettingsID {
inline constexpr int32_t kMode = 592;
inline constexpr int32_t kSyncSource = 593;
inline constexpr int32_t kSyncToUsb = 594;
inline constexpr int32_t kSyncToMidi = 595;
inline constexpr int32_t kLed = 596;
inline constexpr int32_t kCurve = 597;
inline constexpr int32_t kFirstCVSource = 598;
inline constexpr int32_t kFirstDrumNote = 606;
inline constexpr int32_t kFirstCVChannel = 622;
inline constexpr int32_t kLast = 629;
}  // namespace GlobalSettingsID

inline constexpr size_t kGlobalSettingsBlockSize = 56;
inline constexpr size_t kPackedGlobalSettingsSize = 64;
inline constexpr size_t kGlobalSettingsRequestSize = 8;
inline constexpr size_t kGlobalSettingsDumpSize = 72;
// Where the packed bytes begin in a dump.
inline constexpr size_t kGlobalSettingsDumpDataOffset = 7;

// The 56-byte record, byte for byte as it travels before packing.
struct GlobalSettingsBlock {
  std::array<uint8_t, kGlobalSettingsBlockSize> bytes{};

  bool operator==(const GlobalSettingsBlock &) const = default;
};

using PackedGlobalSettings = std::array<uint8_t, kPackedGlobalSettingsSize>;
// The values of ids 592 to 629, in id order, as unsigned bytes.
using GlobalSettingsValues = std::array<uint8_t, kGlobalSettingsValueCount>;

// Eight groups of eight bytes: group g carries block bytes 7g to 7g + 6 with bit 7 cleared
// after a header byte whose bit m is bit 7 of the group's byte m.
PackedGlobalSettings PackGlobalSettingsBlock(const GlobalSettingsBlock &block);
// The reverse; the data bytes are taken as they are (a bit 7 set on one stays set).
GlobalSettingsBlock UnpackGlobalSettingsBlock(std::span<const uint8_t, kPackedGlobalSettingsSize> packed);

// The complete messages, F0 to F7, ready for the MIDI manager's SendMidiMessage.
void BuildGlobalSettingsRequest(MidiMessage &message);
void BuildGlobalSettingsDump(const GlobalSettingsBlock &block, MidiMessage &message);

// A captured message is a settings dump only in exactly the frame the controller sends: 72
// bytes, F0 47 00 53 18 00 40, 64 bytes below 0x80, F7. Anything else of that length (another
// command, a corrupted byte, a message cut and joined with another) is not taken for one.
bool IsGlobalSettingsDump(std::span<const uint8_t> message);
// Recognises and unpacks; block is written only when the message is a dump.
bool ParseGlobalSettingsDump(std::span<const uint8_t> message, GlobalSettingsBlock &block);

// The block that sends the values. A velocity curve outside 0 to 2 and a CV channel outside 0
// to 15 have no meaning on the controller: they travel as the "Default" curve and as channel 1,
// while the values themselves stay as they are.
GlobalSettingsBlock MakeGlobalSettingsBlock(const GlobalSettingsValues &values);

// The writes that apply a received block, in the order they are made: 596, 592, 593, 595,
// 594, 597, then for each CV output its channel (622 + i) and its source (598 + i), then the
// 16 drum notes; every value an unsigned 8-bit Variant. The velocity curve reads as "Default"
// unless offset 0 holds 5 and offset 4 one of the three constants. A CV channel byte outside 1
// to 16 names no channel, so that channel is left out (its value stays as it is).
void GetGlobalSettingsWrites(const GlobalSettingsBlock &block, IArray<ParamValue> &writes);

}  // namespace ZR
