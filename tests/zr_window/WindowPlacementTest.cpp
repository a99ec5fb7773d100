// The stored placement record: what the decoder takes back and what it ignores.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ZRFramework/System/WindowPlacement.h"

namespace ZR {
namespace {

// Writes each field as four bytes, lowest byte first, whatever the byte order of the machine: 44
// becomes 2C 00 00 00. Eleven fields therefore make 44 bytes, the number the first field of a
// sound record states.
std::vector<uint8_t> Record(std::vector<uint32_t> fields) {
  std::vector<uint8_t> bytes;
  for (uint32_t value : fields) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
  }
  return bytes;
}

// All bits set, which reads as -1 in a signed field. The encoder puts it in the four fields after
// the show state.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// The placement holds a corner and a size, the record holds edges: right is -1920 + 1206 = -714
// and bottom is 40 + 764 = 804.
TEST(WindowPlacementTest, ARecordDecodesToWhatWasEncoded) {
  SWindowPlacement placement;
  placement.showCommand = 2;
  placement.normal = {-1920, 40, 1206, 764};
  const std::vector<uint8_t> bytes = EncodeWindowPlacement(placement);
  EXPECT_EQ(bytes, Record({44, 0, 2, kNone, kNone, kNone, kNone, static_cast<uint32_t>(-1920), 40,
                           static_cast<uint32_t>(-714), 804}));
  EXPECT_EQ(DecodeWindowPlacement(bytes), placement);
}

// Each refused record breaks one rule. The show state ends at 11, so 12 fails, and the edges
// 0x80000000 and 0x7FFFFFFF lie 4294967295 apart, more than a signed 32-bit width holds.
TEST(WindowPlacementTest, ARecordThatIsNotAWholeSoundPlacementIsIgnored) {
  const struct {
    const char *label;
    std::vector<uint8_t> bytes;
    bool taken;
  } cases[] = {
      {"sound", Record({44, 0, 1, kNone, kNone, kNone, kNone, 0, 0, 1206, 764}), true},
      {"any SW_ state", Record({44, 0, 11, 0, 0, 0, 0, 0, 0, 1, 1}), true},
      {"empty", {}, false},
      {"partial", Record({44, 0, 1, kNone, kNone, kNone, kNone, 0, 0, 1206}), false},
      {"longer", Record({44, 0, 1, kNone, kNone, kNone, kNone, 0, 0, 1206, 764, 0}), false},
      {"its length says otherwise", Record({40, 0, 1, kNone, kNone, kNone, kNone, 0, 0, 9, 9}),
       false},
      {"no width", Record({44, 0, 1, kNone, kNone, kNone, kNone, 10, 0, 10, 764}), false},
      {"no height", Record({44, 0, 1, kNone, kNone, kNone, kNone, 0, 5, 1206, 5}), false},
      {"inverted", Record({44, 0, 1, kNone, kNone, kNone, kNone, 100, 100, 0, 0}), false},
      {"too wide for a width",
       Record({44, 0, 1, kNone, kNone, kNone, kNone, 0x80000000u, 0, 0x7FFFFFFFu, 10}), false},
      {"unknown show state", Record({44, 0, 12, kNone, kNone, kNone, kNone, 0, 0, 9, 9}), false},
  };
  for (const auto &c : cases) {
    // The label names the failing row, since the loop shares one expectation.
    EXPECT_EQ(DecodeWindowPlacement(c.bytes).has_value(), c.taken) << c.label;
  }
}

}  // namespace
}  // namespace ZR
