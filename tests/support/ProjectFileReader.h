#pragma once
// A reader of the project file's layout of its own, field by field, written apart from the
// editor's project-file code so that tests of one against the other mean something: a 12-byte
// head (version and two device words), then records of little-endian words (length, reserved,
// id, value length, value format, value type) followed by the value, an array's elements each
// {13, 1, 3, byte}. Layout faults are reported as test failures where they are found.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/trx88_emulator/Trx88Wire.h"

namespace ZR::Testing {

struct SProjectFileRecord {
  uint32_t length = 0;
  uint32_t reserved = 0;
  int32_t id = 0;
  uint32_t valueLength = 0;
  uint32_t valueFormat = 0;
  uint32_t valueType = 0;
  std::vector<uint8_t> data;  // for an array, the elements' bytes
};

struct SParsedProjectFile {
  uint32_t version = 0, deviceA = 0, deviceB = 0;
  std::vector<SProjectFileRecord> records;
};

inline uint32_t ProjectFileWordAt(const std::vector<uint8_t> &bytes, size_t offset) {
  return uint32_t{bytes.at(offset)} | uint32_t{bytes.at(offset + 1)} << 8 |
         uint32_t{bytes.at(offset + 2)} << 16 | uint32_t{bytes.at(offset + 3)} << 24;
}

inline std::vector<uint8_t> ReadProjectFileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// Reads every record; a field past the end throws std::out_of_range.
inline SParsedProjectFile ParseProjectFile(const std::vector<uint8_t> &file) {
  SParsedProjectFile parsed;
  parsed.version = ProjectFileWordAt(file, 0);
  parsed.deviceA = ProjectFileWordAt(file, 4);
  parsed.deviceB = ProjectFileWordAt(file, 8);
  size_t offset = 12;
  while (offset < file.size()) {
    SProjectFileRecord r;
    r.length = ProjectFileWordAt(file, offset);
    r.reserved = ProjectFileWordAt(file, offset + 4);
    r.id = static_cast<int32_t>(ProjectFileWordAt(file, offset + 8));
    r.valueLength = ProjectFileWordAt(file, offset + 12);
    r.valueFormat = ProjectFileWordAt(file, offset + 16);
    r.valueType = ProjectFileWordAt(file, offset + 20);
    const size_t dataEnd = offset + 12 + r.valueLength;
    if (r.valueType == 16) {
      for (size_t e = offset + 24; e < dataEnd; e += 13) {
        EXPECT_EQ(ProjectFileWordAt(file, e), 13u) << "element length of id " << r.id;
        EXPECT_EQ(ProjectFileWordAt(file, e + 4), 1u) << "element format of id " << r.id;
        EXPECT_EQ(ProjectFileWordAt(file, e + 8), 3u) << "element type of id " << r.id;
        r.data.push_back(file.at(e + 12));
      }
    } else {
      r.data.assign(file.begin() + static_cast<std::ptrdiff_t>(offset + 24),
                    file.begin() + static_cast<std::ptrdiff_t>(dataEnd));
    }
    if (r.length == 0) {
      ADD_FAILURE() << "a record of length 0 at " << offset;
      break;
    }
    parsed.records.push_back(r);
    offset += r.length;
  }
  EXPECT_EQ(offset, file.size()) << "the last record does not end with the file";
  return parsed;
}

// The controller's 880 project bytes that a saved project of ids 0 to 591, in id order, holds;
// nothing (with a test failure saying why) when the file holds anything else.
inline std::optional<Trx88Wire::ProjectBytes> ProjectBytesOfFile(const std::vector<uint8_t> &file) {
  if (file.size() < 12) {
    ADD_FAILURE() << "a project file of " << file.size() << " bytes";
    return std::nullopt;
  }
  const SParsedProjectFile parsed = ParseProjectFile(file);
  if (parsed.records.size() != static_cast<size_t>(Trx88Wire::kProjectValueCount)) {
    ADD_FAILURE() << "the file holds " << parsed.records.size() << " records";
    return std::nullopt;
  }
  Trx88Wire::ProjectBytes project{};
  for (int32_t id = 0; id < Trx88Wire::kProjectValueCount; ++id) {
    const SProjectFileRecord &r = parsed.records[static_cast<size_t>(id)];
    if (r.id != id || r.data.size() != Trx88Wire::ProjectValueSize(id)) {
      ADD_FAILURE() << "record " << id << " holds id " << r.id << " with " << r.data.size()
                    << " bytes";
      return std::nullopt;
    }
    Trx88Wire::SetProjectValue(project, id, r.data);
  }
  return project;
}

}  // namespace ZR::Testing
