#pragma once
// The TRX88's side of its System Exclusive protocol, written for the controller emulator: the
// message layouts, the 7-bit packing of the 880-byte project block and of the 56-byte global
// settings block, the layout of the project block, and ready-made block contents (the device's
// factory defaults and deterministic patterns of valid values).
//
// This is deliberately a second implementation, independent of the editor's own protocol code,
// so that tests of one against the other mean something. Standard C++ only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZR::Trx88Wire {

inline constexpr uint8_t kSysExStart = 0xF0;
inline constexpr uint8_t kSysExEnd = 0xF7;
inline constexpr uint8_t kClock = 0xF8;
inline constexpr uint8_t kManufacturer = 0x47;
inline constexpr uint8_t kModel = 0x53;
inline constexpr uint8_t kProjectRequestCommand = 0x13;
inline constexpr uint8_t kProjectDumpCommand = 0x14;
inline constexpr uint8_t kSettingsRequestCommand = 0x17;
inline constexpr uint8_t kSettingsDumpCommand = 0x18;
// The device id meaning "every device" in a universal message.
inline constexpr uint8_t kAllDevices = 0x7F;

inline constexpr int kSlotCount = 128;

inline constexpr size_t kProjectSize = 880;
inline constexpr size_t kPackedProjectSize = 1006;
inline constexpr size_t kSettingsSize = 56;
inline constexpr size_t kPackedSettingsSize = 64;

inline constexpr size_t kInquirySize = 6;
inline constexpr size_t kInquiryReplySize = 35;
inline constexpr size_t kProjectRequestSize = 9;
inline constexpr size_t kProjectDumpSize = 1015;
inline constexpr size_t kSettingsRequestSize = 8;
inline constexpr size_t kSettingsDumpSize = 72;
// Where the packed bytes start in a dump.
inline constexpr size_t kProjectDumpDataOffset = 8;
inline constexpr size_t kSettingsDumpDataOffset = 7;

// Parameters 0..591 (64 pads of 8, 8 faders of 10) travel in a project; 592..629 are the
// global settings.
inline constexpr int kPadCount = 64;
inline constexpr int kFaderCount = 8;
inline constexpr int kProjectValueCount = 592;
inline constexpr int kFirstSettingsId = 592;
inline constexpr int kSettingsValueCount = 38;

using Message = std::vector<uint8_t>;
using ProjectBytes = std::array<uint8_t, kProjectSize>;
using PackedProject = std::array<uint8_t, kPackedProjectSize>;
using SettingsBytes = std::array<uint8_t, kSettingsSize>;
using PackedSettings = std::array<uint8_t, kPackedSettingsSize>;
// The global-settings parameters 592..629 in id order.
using SettingsValues = std::array<uint8_t, kSettingsValueCount>;

// ---- 7-bit packing ---------------------------------------------------------------------------

// Raw bytes go in groups of seven (the last group may be shorter); each group becomes a header
// byte whose bit k is bit 7 of the group's byte k, followed by the group's bytes with bit 7
// cleared.
constexpr size_t PackedSize(size_t rawSize) { return rawSize + (rawSize + 6) / 7; }
// The raw size whose packing is packedSize bytes long; nullopt when no raw size packs to it.
std::optional<size_t> UnpackedSize(size_t packedSize);
// packed must hold PackedSize(raw.size()) bytes.
void Pack7(std::span<const uint8_t> raw, std::span<uint8_t> packed);
// raw must hold *UnpackedSize(packed.size()) bytes. The header's bits put bit 7 back; the data
// bytes are taken as they are.
void Unpack7(std::span<const uint8_t> packed, std::span<uint8_t> raw);
// Empty when packed is exactly what packing some raw bytes gives; otherwise why not (a byte of
// 0x80 or more, or a header bit set for a byte the last group does not have).
std::string CheckPacking(std::span<const uint8_t> packed);

PackedProject PackProject(const ProjectBytes &raw);
ProjectBytes UnpackProject(const PackedProject &packed);
PackedSettings PackSettings(const SettingsBytes &raw);
SettingsBytes UnpackSettings(const PackedSettings &packed);

// ---- firmware version ------------------------------------------------------------------------

// The four digit bytes A, B, C, D of version AB.CD as the inquiry reply carries them.
struct FirmwareVersion {
  std::array<uint8_t, 4> digits{1, 1, 1, 3};

  // The editor works with 11.13 and later.
  bool IsUsable() const;
  // "11.13" for digits 1, 1, 1, 3 when all four are single digits; otherwise "A,B,C,D".
  std::string ToString() const;
  // "AB.CD" (five characters, four decimal digits) or "A,B,C,D" with each byte 0..127.
  static std::optional<FirmwareVersion> Parse(std::string_view text);

  bool operator==(const FirmwareVersion &) const = default;
};

// ---- messages --------------------------------------------------------------------------------

// F0 7E 7F 06 01 F7.
Message BuildDeviceInquiry();
// F0 7E id 06 02 47 53 00 19 A B C D, 21 zero bytes, F7: 35 bytes.
Message BuildInquiryReply(uint8_t deviceId, const FirmwareVersion &firmware);
// F0 47 00 53 13 00 01 slot F7.
Message BuildProjectRequest(uint8_t slot);
// F0 47 00 53 14 07 6F slot, the 1006 packed bytes, F7.
Message BuildProjectDump(uint8_t slot, const ProjectBytes &project);
// F0 47 00 53 17 00 00 F7.
Message BuildSettingsRequest();
// F0 47 00 53 18 00 40, the 64 packed bytes, F7.
Message BuildSettingsDump(const SettingsBytes &settings);

// ---- the project block's layout --------------------------------------------------------------

// Pad p's parameters are ids 8p..8p+7 at raw offset 12p; fader f's are 512+10f..512+10f+9 at
// 768+14f. The colour parameters (pad offsets 4 and 5, fader offsets 6 and 7) take three bytes,
// red, green, blue; every other parameter one.
bool IsColourParam(int id);
// For ids 0..591; std::out_of_range for any other.
size_t ProjectOffsetOf(int id);
size_t ProjectValueSize(int id);
std::vector<uint8_t> GetProjectValue(const ProjectBytes &project, int id);
// value must have the parameter's size (std::invalid_argument otherwise).
void SetProjectValue(ProjectBytes &project, int id, std::span<const uint8_t> value);

// ---- block contents --------------------------------------------------------------------------

// The factory contents: every pad and fader parameter at its default.
ProjectBytes MakeDefaultProject();
// Valid values that differ from parameter to parameter (colours cover the whole byte range, so
// the high bits travel too); the same seed always gives the same bytes.
ProjectBytes MakePatternProject(uint32_t seed);

SettingsValues DefaultSettingsValues();
// Valid values for every global setting; the same seed gives the same values.
SettingsValues PatternSettingsValues(uint32_t seed);
// The 56-byte block for the values: constants at 8, 12 and 16, the velocity curve as the pair
// at 0 and 4 (left zero for a curve outside 0..2), CV channels stored counted from 1.
SettingsBytes MakeSettingsBlock(const SettingsValues &values);
SettingsBytes MakeDefaultSettings();

// ---- text ------------------------------------------------------------------------------------

// Upper-case hex digits, two per byte, nothing between.
std::string ToHex(std::span<const uint8_t> bytes);
// Whole hex bytes, blanks between them optional; nullopt for anything else.
std::optional<std::vector<uint8_t>> FromHex(std::string_view text);

}  // namespace ZR::Trx88Wire
