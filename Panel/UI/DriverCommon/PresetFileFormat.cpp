#include "Panel/UI/DriverCommon/PresetFileFormat.h"

#include <limits>
#include <string>
#include <utility>

#include "ZRFramework/ObjectBase/Variant.h"
#include "ZRFramework/ObjectBase/VariantSerialization.h"
#include "ZRFramework/Utilities/Storage/Array.h"

namespace ZR {

namespace {

// The device pairs by device index.
constexpr PresetFileDeviceIds kDeviceIds[] = {{0, 0}};

void AppendWord(std::vector<uint8_t> &bytes, uint32_t word) {
  uint8_t buffer[4];
  WriteValueRecordWord(buffer, word);
  bytes.insert(bytes.end(), buffer, buffer + 4);
}

// Whether the value record at data (of at least the header's 12 bytes) holds an array: code 16
// in today's numbering, 10 in the older one that the value reader still takes.
bool IsArrayRecord(const uint8_t *data) {
  const uint32_t format = ReadValueRecordWord(data + 4);
  const uint32_t code = ReadValueRecordWord(data + 8);
  return (format == kValueRecordFormat && code == static_cast<uint32_t>(VariantType::Array)) ||
         (format == kValueRecordOldFormat && code == 10);
}

// Whether size bytes at data are exactly a run of well-formed element records at the given
// nesting level (the elements of a top-level value are at level 1). Each element's length must
// stay inside what its parent leaves; arrays are checked to their bottom, which may be at most
// kMaxValueDepth levels down. Elements that are not arrays are checked by the value reader.
bool CheckElements(const uint8_t *data, uint64_t size, int32_t level) {
  uint64_t offset = 0;
  while (offset < size) {
    if (level > kMaxValueDepth) return false;
    const uint64_t remaining = size - offset;
    if (remaining < kValueRecordHeaderSize) return false;
    const uint8_t *record = data + offset;
    const uint32_t length = ReadValueRecordWord(record);
    if (length < kValueRecordHeaderSize || length > remaining) return false;
    if (IsArrayRecord(record)) {
      if (!CheckElements(record + kValueRecordHeaderSize, length - kValueRecordHeaderSize,
                         level + 1)) {
        return false;
      }
    } else {
      Variant element;
      if (Variant::FromBytes(element, record, length) != S_OK) return false;
    }
    offset += length;
  }
  return true;
}

// Reads one value record of at most available bytes into value, checking what nests inside it.
bool ReadValue(const uint8_t *data, size_t available, Variant &value) {
  if (Variant::FromBytes(value, data, available) != S_OK) return false;
  if (value.GetType() != VariantType::Array) return true;
  uint32_t size = 0;
  const auto *elements = static_cast<const uint8_t *>(value.GetConstData(size));
  return CheckElements(elements, elements == nullptr ? 0 : size, 1);
}

}  // namespace

PresetFileDeviceIds GetPresetFileDeviceIds(int32_t deviceIndex) {
  if (deviceIndex < 0 || static_cast<size_t>(deviceIndex) >= std::size(kDeviceIds)) return {0, 0};
  return kDeviceIds[deviceIndex];
}

bool IsInParamRanges(int32_t id, const IArray<ParamRange> &ranges) {
  const ParamRange *range = ranges.GetConstData();
  for (int32_t i = 0; i < ranges.GetCount(); ++i, ++range) {
    const int64_t first = range->first;
    if (id >= first && id < first + range->count) return true;
  }
  return false;
}

bool WritePresetFile(const IArray<ParamValue> &values, const PresetFileDeviceIds &deviceIds,
                     std::vector<uint8_t> &bytes) {
  constexpr uint64_t kRecordOverhead = kPresetFileRecordHeaderSize + kValueRecordHeaderSize;
  const ParamValue *entries = values.GetConstData();
  const auto count = static_cast<size_t>(values.GetCount() > 0 ? values.GetCount() : 0);

  uint64_t total = kPresetFileHeaderSize;
  for (size_t i = 0; i < count; ++i) {
    uint32_t size = 0;
    entries[i].value.GetConstData(size);
    if (size + kRecordOverhead > std::numeric_limits<uint32_t>::max()) return false;
    total += size + kRecordOverhead;
  }

  bytes.reserve(bytes.size() + static_cast<size_t>(total));
  AppendWord(bytes, kPresetFileVersion);
  AppendWord(bytes, deviceIds.a);
  AppendWord(bytes, deviceIds.b);
  for (size_t i = 0; i < count; ++i) {
    const Variant &value = entries[i].value;
    uint32_t size = 0;
    const auto *data = static_cast<const uint8_t *>(value.GetConstData(size));
    VariantType type = value.GetType();
    // Blocks owned elsewhere are stored as plain bytes: the reader takes nothing else back.
    if (type == VariantType::ExternalBytes || type == VariantType::ExternalConstBytes) {
      type = VariantType::Bytes;
    }
    AppendWord(bytes, static_cast<uint32_t>(kRecordOverhead + size));
    AppendWord(bytes, 0);
    AppendWord(bytes, static_cast<uint32_t>(entries[i].id));
    AppendWord(bytes, static_cast<uint32_t>(kValueRecordHeaderSize + size));
    AppendWord(bytes, kValueRecordFormat);
    AppendWord(bytes, static_cast<uint32_t>(type));
    if (size != 0 && data != nullptr) bytes.insert(bytes.end(), data, data + size);
  }
  return true;
}

int32_t ReadPresetFile(std::span<const uint8_t> bytes, const PresetFileDeviceIds &expected,
                       const IArray<ParamRange> &ranges, IArray<ParamValue> &accepted,
                       std::string *reason) {
  accepted.SetCount(0);
  const auto refuse = [reason](int32_t result, std::string why) {
    if (reason != nullptr) *reason = std::move(why);
    return result;
  };
  if (bytes.size() < kPresetFileHeaderSize) {
    return refuse(kPresetFileCorrupt, std::to_string(bytes.size()) +
                                          " bytes, shorter than the header of " +
                                          std::to_string(kPresetFileHeaderSize));
  }
  const uint8_t *data = bytes.data();
  const uint32_t version = ReadValueRecordWord(data);
  const uint32_t deviceA = ReadValueRecordWord(data + 4);
  const uint32_t deviceB = ReadValueRecordWord(data + 8);
  if (deviceA != expected.a || deviceB != expected.b) {
    return refuse(kPresetFileWrongDevice,
                  "device ids " + std::to_string(deviceA) + ", " + std::to_string(deviceB) +
                      " at offset 4 where " + std::to_string(expected.a) + ", " +
                      std::to_string(expected.b) + " are expected");
  }
  if (version != kPresetFileVersion) {
    return refuse(version > kPresetFileVersion ? kPresetFileNewer : kPresetFileOlder,
                  "format version " + std::to_string(version) + " at offset 0 where " +
                      std::to_string(kPresetFileVersion) + " is expected");
  }

  // Everything is read into a list of its own first: the caller's list gets the values only
  // once the whole file has proved sound.
  Array<ParamValue> values;
  size_t offset = kPresetFileHeaderSize;
  constexpr size_t kMinimumRecord = kPresetFileRecordHeaderSize + 4;
  while (offset < bytes.size()) {
    const std::string at = "the record at offset " + std::to_string(offset);
    const size_t remaining = bytes.size() - offset;
    if (remaining < 4) {
      return refuse(kPresetFileCorrupt,
                    at + " is cut short: " + std::to_string(remaining) + " bytes remain");
    }
    const uint8_t *record = data + offset;
    const uint32_t length = ReadValueRecordWord(record);
    if (length < kMinimumRecord) {
      return refuse(kPresetFileCorrupt, at + " has the length " + std::to_string(length) +
                                            ", below " + std::to_string(kMinimumRecord));
    }
    if (length > remaining) {
      return refuse(kPresetFileCorrupt, at + " has the length " + std::to_string(length) +
                                            " where " + std::to_string(remaining) +
                                            " bytes remain");
    }
    const uint32_t reserved = ReadValueRecordWord(record + 4);
    if (reserved != 0) {
      return refuse(kPresetFileCorrupt,
                    at + " has the reserved word " + std::to_string(reserved) + ", not 0");
    }
    const auto id = static_cast<int32_t>(ReadValueRecordWord(record + 8));
    // Every record is checked, also those the caller does not want.
    ParamValue value(id);
    if (!ReadValue(record + kPresetFileRecordHeaderSize, length - kPresetFileRecordHeaderSize,
                   value.value)) {
      return refuse(kPresetFileCorrupt,
                    at + " (parameter " + std::to_string(id) + ") holds no well-formed value");
    }
    if (IsInParamRanges(id, ranges)) values.AddItem(value);
    offset += length;
  }
  accepted.AppendItems(values);
  return kPresetFileLoaded;
}

}  // namespace ZR
