/*
 * Turns parameter values into the TRX88's raw blocks, packs those into 7-bit bytes and wraps them
 * as messages, with the reverse steps beside them; the functions share no mutable state. Values
 * are placed by SetProjectValue or MakeSettingsBlock, Pack7 makes them fit for System Exclusive,
 * and the dump builders add the header and the closing byte. Unpack7 undoes the packing, and
 * CheckPacking tells beforehand whether bytes are an exact packing. Wrong sizes and project ids
 * raise exceptions, while text that cannot be parsed gives nullopt.
 */
#include "tests/support/trx88_emulator/Trx88Wire.h"

#include <algorithm>
#include <stdexcept>

namespace ZR::Trx88Wire {

namespace {

constexpr size_t kGroup = 7;
constexpr int kPadParams = 8;
constexpr int kFaderParams = 10;
constexpr int kFirstFaderId = kPadCount * kPadParams;
// A pad's eight parameters take 12 bytes because two are three-byte colours: 6 + 2 x 3. A fader's
// ten take 8 + 2 x 3 = 14. Both sizes must agree with IsColourParam, since ProjectOffsetOf
// combines them with the sizes it derives from there.
constexpr size_t kPadBytes = 12;
constexpr size_t kFaderBytes = 14;
constexpr size_t kFirstFaderOffset = kPadCount * kPadBytes;

// Identity of the device in the inquiry reply (offsets 5 to 8).
constexpr uint8_t kFamily[] = {kManufacturer, kModel, 0x00, 0x19};

// Settings block offsets.
constexpr size_t kVelocityMarkOffset = 0;
constexpr size_t kVelocityCurveOffset = 4;
// From here to the end the fields leave no gap: 23 to 30 and 31 to 38 hold eight bytes each, 39 to
// 54 sixteen, and 55 is the last byte of the block.
constexpr size_t kModeOffset = 20;
constexpr size_t kSyncSourceOffset = 21;
constexpr size_t kSyncDestinationOffset = 22;
constexpr size_t kCvSourceOffset = 23;
constexpr size_t kCvChannelOffset = 31;
constexpr size_t kDrumNoteOffset = 39;
constexpr size_t kLedOffset = 55;

// Index into SettingsValues of parameter id.
constexpr size_t SettingsIndex(int id) { return static_cast<size_t>(id - kFirstSettingsId); }

// Writes the low byte first whatever the host's byte order: 150000 (0x249F0) becomes F0 49 02 00.
// offset may be at most 52, so that four bytes fit.
void PutLittleEndian32(SettingsBytes &block, size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) {
    block[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

// A small deterministic mixer for the patterns: the same inputs give the same value everywhere.
uint32_t Mix(uint32_t seed, uint32_t id, uint32_t element) {
  // Unsigned 32-bit arithmetic wraps by definition, which makes the result the same on every
  // platform. Adding 1 keeps id 0 and element 0 from multiplying to nothing. The shifts below
  // bring high bits down into the low ones, which matter most for the remainder taken in Pick.
  uint32_t x = seed * 0x9E3779B1u ^ (id + 1) * 0x85EBCA77u ^ (element + 1) * 0xC2B2AE3Du;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  x *= 0x297A2D39u;
  x ^= x >> 15;
  return x;
}

// A value in [low, high] picked by the mixer.
uint8_t Pick(uint32_t seed, int id, uint32_t element, int low, int high) {
  // Both ends count, so 0 to 255 gives a span of 256. high must not be below low: a span of 0
  // would divide by zero.
  const uint32_t span = static_cast<uint32_t>(high - low + 1);
  return static_cast<uint8_t>(
      low + static_cast<int>(Mix(seed, static_cast<uint32_t>(id), element) % span));
}

// Settings ids, from 592 on, are refused too, because they have no place in a project block.
void CheckId(int id) {
  if (id < 0 || id >= kProjectValueCount) {
    throw std::out_of_range("not a project parameter id: " + std::to_string(id));
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

}  // namespace

// ---- 7-bit packing ---------------------------------------------------------------------------

std::optional<size_t> UnpackedSize(size_t packedSize) {
  // Every group adds one header byte to at most seven data bytes; a lone header is no group.
  const size_t groups = (packedSize + kGroup) / (kGroup + 1);
  // The group count is right only for a size that packing can produce, so the result is packed
  // again as a test. 1006 gives 126 groups and 880 raw bytes, which pack to 1006. 9 gives 2 groups
  // and 7 raw bytes, which pack to 8, so 9 is refused.
  const size_t raw = packedSize - groups;
  if (PackedSize(raw) != packedSize) {
    return std::nullopt;
  }
  return raw;
}

void Pack7(std::span<const uint8_t> raw, std::span<uint8_t> packed) {
  if (packed.size() != PackedSize(raw.size())) {
    throw std::invalid_argument("Pack7: the packed buffer has the wrong size");
  }
  size_t out = 0;
  for (size_t start = 0; start < raw.size(); start += kGroup) {
    const size_t count = std::min(kGroup, raw.size() - start);
    // The header is complete only after its group has been read, so its place at out stays free
    // until then. Raw FF 01 80 sets bits 0 and 2 and comes out as 05 7F 01 00.
    uint8_t header = 0;
    for (size_t k = 0; k < count; ++k) {
      header |= static_cast<uint8_t>((raw[start + k] >> 7) << k);
      packed[out + 1 + k] = raw[start + k] & 0x7F;
    }
    packed[out] = header;
    out += count + 1;
  }
}

void Unpack7(std::span<const uint8_t> packed, std::span<uint8_t> raw) {
  const std::optional<size_t> size = UnpackedSize(packed.size());
  if (!size || raw.size() != *size) {
    throw std::invalid_argument("Unpack7: the raw buffer has the wrong size");
  }
  size_t out = 0;
  for (size_t start = 0; start < packed.size(); start += kGroup + 1) {
    const uint8_t header = packed[start];
    // The last group may be short: of 1006 bytes, the six from 1000 on are a header and five data
    // bytes. The size check above has ruled out a lone header, so count is at least 1.
    const size_t count = std::min(kGroup, packed.size() - start - 1);
    for (size_t k = 0; k < count; ++k) {
      // Bit 7 of the header is never looked at, as k stops at 6. Call CheckPacking first where
      // inexact input has to be refused.
      raw[out++] = static_cast<uint8_t>(packed[start + 1 + k] | (((header >> k) & 1) << 7));
    }
  }
}

std::string CheckPacking(std::span<const uint8_t> packed) {
  if (!UnpackedSize(packed.size())) {
    return "no raw size packs to " + std::to_string(packed.size()) + " bytes";
  }
  // No bytes are the valid packing of no bytes, and size() - 1 further down would wrap around.
  if (packed.empty()) {
    return {};
  }
  for (size_t i = 0; i < packed.size(); ++i) {
    if (packed[i] >= 0x80) {
      return "packed byte " + std::to_string(i) + " is 0x" + ToHex(packed.subspan(i, 1)) +
             ", not a data byte";
    }
  }
  // Only the last group can have header bits without a byte. For 1006 bytes it starts at 1000 and
  // has five data bytes, so bits 5 and 6 (0x60) must be clear. A full group of seven gives a mask
  // of 0. Bit 7 was already refused by the loop above.
  const size_t lastStart = (packed.size() - 1) / (kGroup + 1) * (kGroup + 1);
  const size_t lastCount = packed.size() - lastStart - 1;
  const uint8_t unused = static_cast<uint8_t>(0x7F & ~((1u << lastCount) - 1));
  if ((packed[lastStart] & unused) != 0) {
    return "the last group's header (packed byte " + std::to_string(lastStart) +
           ") has bits set for bytes the group does not have";
  }
  return {};
}

PackedProject PackProject(const ProjectBytes &raw) {
  PackedProject packed{};
  Pack7(raw, packed);
  return packed;
}

ProjectBytes UnpackProject(const PackedProject &packed) {
  ProjectBytes raw{};
  Unpack7(packed, raw);
  return raw;
}

PackedSettings PackSettings(const SettingsBytes &raw) {
  PackedSettings packed{};
  Pack7(raw, packed);
  return packed;
}

SettingsBytes UnpackSettings(const PackedSettings &packed) {
  SettingsBytes raw{};
  Unpack7(packed, raw);
  return raw;
}

// The fixed-size arrays depend on these sums: 880 + 126 headers and 56 + 8 headers. With a
// mismatch Pack7 would throw at run time.
static_assert(PackedSize(kProjectSize) == kPackedProjectSize);
static_assert(PackedSize(kSettingsSize) == kPackedSettingsSize);

// ---- firmware version ------------------------------------------------------------------------

bool FirmwareVersion::IsUsable() const {
  // Read as one decimal number, versions compare in order: 11.13 gives 1113 and passes, 11.12
  // gives 1112 and does not.
  const int value = 1000 * digits[0] + 100 * digits[1] + 10 * digits[2] + digits[3];
  return value >= 1113;
}

std::string FirmwareVersion::ToString() const {
  // The dotted form has one character for each byte, so a single byte above 9 switches to the
  // comma form: 1, 1, 12, 0 becomes "1,1,12,0". Parse reads both forms.
  if (std::all_of(digits.begin(), digits.end(), [](uint8_t d) { return d <= 9; })) {
    std::string text;
    text += static_cast<char>('0' + digits[0]);
    text += static_cast<char>('0' + digits[1]);
    text += '.';
    text += static_cast<char>('0' + digits[2]);
    text += static_cast<char>('0' + digits[3]);
    return text;
  }
  return std::to_string(digits[0]) + "," + std::to_string(digits[1]) + "," +
         std::to_string(digits[2]) + "," + std::to_string(digits[3]);
}

std::optional<FirmwareVersion> FirmwareVersion::Parse(std::string_view text) {
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  FirmwareVersion version;
  // The length is tested first, which keeps the indexing in range. Text that fails here falls
  // through to the comma form.
  if (text.size() == 5 && text[2] == '.' && isDigit(text[0]) && isDigit(text[1]) &&
      isDigit(text[3]) && isDigit(text[4])) {
    version.digits = {static_cast<uint8_t>(text[0] - '0'), static_cast<uint8_t>(text[1] - '0'),
                      static_cast<uint8_t>(text[3] - '0'), static_cast<uint8_t>(text[4] - '0')};
    return version;
  }
  // The comma form: exactly four numbers.
  size_t position = 0;
  for (size_t index = 0; index < 4; ++index) {
    const size_t comma = text.find(',', position);
    const bool last = index == 3;
    // The first three numbers need a comma after them and the fourth must have none. "1,1,1"
    // therefore fails at its third number and "1,1,1,3,0" at its fourth.
    if (last != (comma == std::string_view::npos)) {
      return std::nullopt;
    }
    const std::string_view part =
        text.substr(position, last ? std::string_view::npos : comma - position);
    // At most three digits keep value at 999 or below, so the sum cannot overflow. Leading zeros
    // pass: "007" is 7. A trailing comma leaves an empty part, which is refused.
    if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), isDigit)) {
      return std::nullopt;
    }
    int value = 0;
    for (char c : part) {
      value = value * 10 + (c - '0');
    }
    // A System Exclusive data byte has seven bits, so 127 is the most the inquiry reply can carry.
    if (value > 0x7F) {
      return std::nullopt;
    }
    version.digits[index] = static_cast<uint8_t>(value);
    // After the fourth number comma is npos and this wraps to 0, but the loop ends before position
    // is used again.
    position = comma + 1;
  }
  return version;
}

// ---- messages --------------------------------------------------------------------------------

Message BuildDeviceInquiry() { return {kSysExStart, 0x7E, kAllDevices, 0x06, 0x01, kSysExEnd}; }

Message BuildInquiryReply(uint8_t deviceId, const FirmwareVersion &firmware) {
  Message reply{kSysExStart, 0x7E, deviceId, 0x06, 0x02};
  reply.insert(reply.end(), std::begin(kFamily), std::end(kFamily));
  reply.insert(reply.end(), firmware.digits.begin(), firmware.digits.end());
  // 13 bytes are in place; growing to 34 adds the 21 zeros and leaves the last of the 35 places
  // for the closing byte.
  reply.resize(kInquiryReplySize - 1, 0x00);
  reply.push_back(kSysExEnd);
  return reply;
}

// The 0x00 0x01 before the slot is the length field, counting the slot byte alone. slot must be 0
// to 127 to be a valid data byte.
Message BuildProjectRequest(uint8_t slot) {
  return {kSysExStart, kManufacturer, 0x00, kModel,   kProjectRequestCommand,
          0x00,        0x01,          slot, kSysExEnd};
}

Message BuildProjectDump(uint8_t slot, const ProjectBytes &project) {
  // The length field counts the slot byte and the packed bytes: 1007 = 7 x 128 + 111.
  Message dump{kSysExStart, kManufacturer, 0x00, kModel, kProjectDumpCommand, 0x07, 0x6F, slot};
  const PackedProject packed = PackProject(project);
  dump.insert(dump.end(), packed.begin(), packed.end());
  dump.push_back(kSysExEnd);
  return dump;
}

Message BuildSettingsRequest() {
  return {kSysExStart, kManufacturer, 0x00, kModel, kSettingsRequestCommand, 0x00, 0x00, kSysExEnd};
}

Message BuildSettingsDump(const SettingsBytes &settings) {
  // The length 0x00 0x40 is 64, the packed bytes alone, because a settings dump names no slot.
  Message dump{kSysExStart, kManufacturer, 0x00, kModel, kSettingsDumpCommand, 0x00, 0x40};
  const PackedSettings packed = PackSettings(settings);
  dump.insert(dump.end(), packed.begin(), packed.end());
  dump.push_back(kSysExEnd);
  return dump;
}

// ---- the project block's layout --------------------------------------------------------------

bool IsColourParam(int id) {
  CheckId(id);
  if (id < kFirstFaderId) {
    const int offset = id % kPadParams;
    return offset == 4 || offset == 5;
  }
  // Faders count from 512 in steps of ten: id 528 is 16 past the start, so offset 6 of fader 1, a
  // colour.
  const int offset = (id - kFirstFaderId) % kFaderParams;
  return offset == 6 || offset == 7;
}

size_t ProjectValueSize(int id) { return IsColourParam(id) ? 3 : 1; }

size_t ProjectOffsetOf(int id) {
  CheckId(id);
  size_t base = 0;
  int first = 0;
  if (id < kFirstFaderId) {
    base = static_cast<size_t>(id / kPadParams) * kPadBytes;
    // The division drops the remainder, which takes id back to the first parameter of its pad: 14
    // gives 8.
    first = id / kPadParams * kPadParams;
  } else {
    base =
        kFirstFaderOffset + static_cast<size_t>((id - kFirstFaderId) / kFaderParams) * kFaderBytes;
    first = kFirstFaderId + (id - kFirstFaderId) / kFaderParams * kFaderParams;
  }
  // Adds the sizes of the parameters that come before id in the same pad or fader. Id 14 starts
  // from 12 and passes four single bytes and two colours, giving 22. Id 520 starts from 768 and
  // passes six single bytes and two colours, giving 780.
  for (int before = first; before < id; ++before) {
    base += ProjectValueSize(before);
  }
  return base;
}

std::vector<uint8_t> GetProjectValue(const ProjectBytes &project, int id) {
  // A bad id throws here, before any iterator into the block is formed.
  const size_t offset = ProjectOffsetOf(id);
  return {project.begin() + static_cast<std::ptrdiff_t>(offset),
          project.begin() + static_cast<std::ptrdiff_t>(offset + ProjectValueSize(id))};
}

void SetProjectValue(ProjectBytes &project, int id, std::span<const uint8_t> value) {
  // A bad id throws std::out_of_range from ProjectValueSize before sizes are compared. The
  // comparison keeps the copy from running into the next parameter.
  if (value.size() != ProjectValueSize(id)) {
    throw std::invalid_argument("parameter " + std::to_string(id) + " takes " +
                                std::to_string(ProjectValueSize(id)) + " bytes");
  }
  std::copy(value.begin(), value.end(),
            project.begin() + static_cast<std::ptrdiff_t>(ProjectOffsetOf(id)));
}

// ---- block contents --------------------------------------------------------------------------

ProjectBytes MakeDefaultProject() {
  ProjectBytes project{};
  for (int pad = 0; pad < kPadCount; ++pad) {
    const int id = pad * kPadParams;
    // The note number rises by one per pad from 36 and is split into a place within the octave and
    // an octave. Pad 5 gives 41, stored as 5 and 3; pad 63 gives 99, stored as 3 and 8.
    const uint8_t note = static_cast<uint8_t>((36 + pad) % 12);
    const uint8_t octave = static_cast<uint8_t>((36 + pad) / 12);
    // Rows follow the parameter order, so the colours must stay in rows 4 and 5. Every row has
    // room for three bytes, and the span below passes on only as many as the parameter takes.
    const uint8_t values[][3] = {{note}, {1}, {1}, {octave}, {255, 0, 0}, {0, 255, 0}, {7}, {0}};
    for (int k = 0; k < kPadParams; ++k) {
      SetProjectValue(project, id + k,
                      std::span<const uint8_t>(values[k], ProjectValueSize(id + k)));
    }
  }
  for (int fader = 0; fader < kFaderCount; ++fader) {
    const int id = kFirstFaderId + fader * kFaderParams;
    // Ten rows in parameter order again, here with the colours in rows 6 and 7.
    const uint8_t values[][3] = {{0}, {0},         {0},           {0}, {1},
                                 {0}, {0, 0, 255}, {0, 255, 255}, {7}, {0}};
    for (int k = 0; k < kFaderParams; ++k) {
      SetProjectValue(project, id + k,
                      std::span<const uint8_t>(values[k], ProjectValueSize(id + k)));
    }
  }
  return project;
}

ProjectBytes MakePatternProject(uint32_t seed) {
  ProjectBytes project{};
  for (int pad = 0; pad < kPadCount; ++pad) {
    const int id = pad * kPadParams;
    // Pads form groups of four: kind 1 to 3 with the group's number, or no group (kind 0).
    const int group = pad / 4;
    // The group number shifts the kind, so all four kinds occur for any seed. With seed 3, pads 8
    // to 11 are group 2 and get kind (2 + 3) % 4 = 1, which makes the byte 0x20 | 2 = 0x22.
    const int kind = static_cast<int>((static_cast<uint32_t>(group) + seed) % 4);
    const uint8_t groupByte = static_cast<uint8_t>(kind == 0 ? 0 : (kind << 5) | (group & 0x1F));
    // Each parameter mixes in its own id and each colour component its own element number, so
    // neighbours are drawn separately. The limits are inclusive.
    const uint8_t values[][3] = {{Pick(seed, id, 0, 0, 11)},
                                 {Pick(seed, id + 1, 0, 0, 1)},
                                 {Pick(seed, id + 2, 0, 1, 16)},
                                 {Pick(seed, id + 3, 0, 0, 10)},
                                 {Pick(seed, id + 4, 0, 0, 255), Pick(seed, id + 4, 1, 0, 255),
                                  Pick(seed, id + 4, 2, 0, 255)},
                                 {Pick(seed, id + 5, 0, 0, 255), Pick(seed, id + 5, 1, 0, 255),
                                  Pick(seed, id + 5, 2, 0, 255)},
                                 {Pick(seed, id + 6, 0, 0, 7)},
                                 {groupByte}};
    for (int k = 0; k < kPadParams; ++k) {
      SetProjectValue(project, id + k,
                      std::span<const uint8_t>(values[k], ProjectValueSize(id + k)));
    }
  }
  for (int fader = 0; fader < kFaderCount; ++fader) {
    const int id = kFirstFaderId + fader * kFaderParams;
    const uint8_t values[][3] = {{Pick(seed, id, 0, 1, 2)},
                                 {Pick(seed, id + 1, 0, 0, 127)},
                                 {Pick(seed, id + 2, 0, 0, 127)},
                                 {Pick(seed, id + 3, 0, 0, 12)},
                                 {Pick(seed, id + 4, 0, 1, 16)},
                                 {Pick(seed, id + 5, 0, 0, 10)},
                                 {Pick(seed, id + 6, 0, 0, 255), Pick(seed, id + 6, 1, 0, 255),
                                  Pick(seed, id + 6, 2, 0, 255)},
                                 {Pick(seed, id + 7, 0, 0, 255), Pick(seed, id + 7, 1, 0, 255),
                                  Pick(seed, id + 7, 2, 0, 255)},
                                 {Pick(seed, id + 8, 0, 0, 7)},
                                 {Pick(seed, id + 9, 0, 0, 1)}};
    for (int k = 0; k < kFaderParams; ++k) {
      SetProjectValue(project, id + k,
                      std::span<const uint8_t>(values[k], ProjectValueSize(id + k)));
    }
  }
  return project;
}

SettingsValues DefaultSettingsValues() {
  // Starts from zeros; ids 592 to 595 are not set below and keep 0.
  SettingsValues values{};
  values[SettingsIndex(596)] = 3;  // LED brightness 100 %
  values[SettingsIndex(597)] = 1;  // the "Default" velocity curve
  for (int k = 0; k < 8; ++k) {
    // Gives 0 for even k and 3 for odd k, so the eight sources alternate. The channels below come
    // in pairs, 0 0 1 1 2 2 3 3, still counted from 0.
    values[SettingsIndex(598 + k)] = static_cast<uint8_t>((k & 1) * 3);
    values[SettingsIndex(622 + k)] = static_cast<uint8_t>(k / 2);
  }
  for (int n = 0; n < 16; ++n) {
    values[SettingsIndex(606 + n)] = static_cast<uint8_t>(36 + n);
  }
  return values;
}

SettingsValues PatternSettingsValues(uint32_t seed) {
  // The range of each of the six settings 592..597, then CV sources, drum notes, CV channels.
  static constexpr int kHighest[] = {1, 2, 1, 1, 3, 2};
  SettingsValues values{};
  for (int id = 592; id <= 597; ++id) {
    // kHighest is in id order. The limit of 2 for 597 matches the three curves that
    // MakeSettingsBlock has constants for.
    values[SettingsIndex(id)] = Pick(seed, id, 0, 0, kHighest[id - 592]);
  }
  for (int k = 0; k < 8; ++k) {
    values[SettingsIndex(598 + k)] = Pick(seed, 598 + k, 0, 0, 44);
    values[SettingsIndex(622 + k)] = Pick(seed, 622 + k, 0, 0, 15);
  }
  for (int n = 0; n < 16; ++n) {
    values[SettingsIndex(606 + n)] = Pick(seed, 606 + n, 0, 0, 127);
  }
  return values;
}

SettingsBytes MakeSettingsBlock(const SettingsValues &values) {
  SettingsBytes block{};
  static constexpr uint32_t kCurveConstants[] = {80, 35, 10};
  const uint8_t curve = values[SettingsIndex(597)];
  // The test also keeps the index inside kCurveConstants. The default curve 1 writes 5 at offset 0
  // and 35 at offset 4.
  if (curve <= 2) {
    PutLittleEndian32(block, kVelocityMarkOffset, 5);
    PutLittleEndian32(block, kVelocityCurveOffset, kCurveConstants[curve]);
  }
  PutLittleEndian32(block, 8, 150000);
  PutLittleEndian32(block, 12, 52500);
  PutLittleEndian32(block, 16, 60001);
  block[kModeOffset] = values[SettingsIndex(592)];
  block[kSyncSourceOffset] = values[SettingsIndex(593)];
  // Two on/off settings share this byte, 595 in bit 0 and 594 in bit 1. With 594 on and 595 off it
  // is 2. Comparing with 0 makes every nonzero value count as on and keeps it to its own bit.
  block[kSyncDestinationOffset] =
      static_cast<uint8_t>((values[SettingsIndex(595)] != 0 ? 1 : 0) | (values[SettingsIndex(594)] != 0 ? 2 : 0));
  for (size_t i = 0; i < 8; ++i) {
    block[kCvSourceOffset + i] = values[SettingsIndex(598) + i];
    block[kCvChannelOffset + i] = static_cast<uint8_t>(values[SettingsIndex(622) + i] + 1);
  }
  for (size_t i = 0; i < 16; ++i) {
    block[kDrumNoteOffset + i] = values[SettingsIndex(606) + i];
  }
  block[kLedOffset] = values[SettingsIndex(596)];
  return block;
}

SettingsBytes MakeDefaultSettings() { return MakeSettingsBlock(DefaultSettingsValues()); }

// ---- text ------------------------------------------------------------------------------------

std::string ToHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

std::optional<std::vector<uint8_t>> FromHex(std::string_view text) {
  // Empty text, or blanks alone, gives an empty vector rather than nullopt.
  std::vector<uint8_t> bytes;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    // A single character left over cannot be a whole byte; leaving here also keeps text[i + 1] in
    // range.
    if (i + 1 >= text.size()) {
      return std::nullopt;
    }
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    // A blank may stand between bytes but not inside one: "4 7" fails here because the blank is
    // not a digit.
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    i += 2;
  }
  return bytes;
}

}  // namespace ZR::Trx88Wire
