#pragma once
// The binary form of project files ("*.TRX88") and global-settings files
// ("*.TRX88GlobalSettings"): one little-endian format for both, which differ only in the
// parameter ids they hold.
//
//   offset 0   uint32  format version, 2
//   offset 4   uint32  device id A, 0
//   offset 8   uint32  device id B, 0
//   offset 12  records to the end of the file, each:
//     +0   uint32  record length L, this word included (24 + n for a value of n data bytes)
//     +4   uint32  reserved, 0
//     +8   int32   parameter id
//     +12  the value as one value record (VariantSerialization.h): 12 + n, format 1, type, data
//
// An unsigned 8-bit value makes a 25-byte record, a colour (an array of three unsigned 8-bit
// elements) a 63-byte one.
//
// Reading takes a whole file's bytes and checks all of them before it hands out a single value,
// so that a damaged file changes nothing: the header, every record's length against the bytes
// that remain, every value and, inside array values, every nested record's length against its
// parent and the nesting depth. Nothing here touches the disk or the engine.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "ZRFramework/Utilities/Storage/IArray.h"

namespace ZR {

inline constexpr uint32_t kPresetFileVersion = 2;
inline constexpr size_t kPresetFileHeaderSize = 12;
// Length, reserved word and id in front of each value.
inline constexpr size_t kPresetFileRecordHeaderSize = 12;
// The largest file a load reads. A project file is about 20 KB; anything near this bound is
// not one of ours, and reading it whole must not exhaust memory.
inline constexpr size_t kMaxPresetFileSize = size_t{16} << 20;

// Load results. The dialogs treat 0 and above as success.
inline constexpr int32_t kPresetFileLoaded = 0;
inline constexpr int32_t kPresetFileOlder = -1;
inline constexpr int32_t kPresetFileNewer = -2;
inline constexpr int32_t kPresetFileCorrupt = -3;
inline constexpr int32_t kPresetFileWrongDevice = -4;
// No file produces it; the message for it exists all the same.
inline constexpr int32_t kPresetFileTranslationFailure = -5;

// The device id pair a file must carry.
struct PresetFileDeviceIds {
  uint32_t a = 0;
  uint32_t b = 0;
};
// The pair expected for a device index. This program knows one device, index 0 with (0, 0);
// any other index also gives (0, 0).
PresetFileDeviceIds GetPresetFileDeviceIds(int32_t deviceIndex);

// Whether first <= id < first + count for one of the ranges.
bool IsInParamRanges(int32_t id, const IArray<ParamRange> &ranges);

// Appends a whole file: the header (version 2 and the device ids), then one record per value in
// the order given. False, with bytes unchanged, when a value is too large for a record.
bool WritePresetFile(const IArray<ParamValue> &values, const PresetFileDeviceIds &deviceIds,
                     std::vector<uint8_t> &bytes);

// Reads a whole file's bytes. On 0 (loaded), accepted holds the records whose ids lie in the
// ranges, in file order (id and value, extra empty); on any other result it is empty:
//   -4 the device ids differ from expected (checked first), -2 a version above 2, -1 below 2,
//   -3 anything malformed: a file shorter than its header, a record cut short, a length word
//   below 16 or past the end, a reserved word other than 0, or a value that is not one
//   well-formed value record (nested records included, at most kMaxValueDepth levels deep).
// A file that ends right after its header is sound and accepts nothing (the manager refuses to
// load a file that gives it nothing). On a result other than 0, reason (when given) says what
// is wrong and at which offset.
int32_t ReadPresetFile(std::span<const uint8_t> bytes, const PresetFileDeviceIds &expected,
                       const IArray<ParamRange> &ranges, IArray<ParamValue> &accepted,
                       std::string *reason = nullptr);

}  // namespace ZR
