/*
 * Converts a window placement to and from its stored record of eleven 32-bit little-endian
 * numbers. Both functions work through the same fixed offsets, so a change to the order in one
 * must be made in the other. The struct keeps the frame as position and size while the record
 * keeps edges, so encoding adds and decoding subtracts. Only decoding checks values: an empty
 * frame can be encoded, but its record is refused when read.
 */
#include "ZRFramework/System/WindowPlacement.h"

#include <limits>

namespace ZR {

namespace {

// SW_HIDE to SW_FORCEMINIMIZE.
constexpr uint32_t kLastShowCommand = 11;

void PutUInt32(std::vector<uint8_t> &bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Reads four bytes without a bounds check; the caller must know that at + 3 is inside. Widening
// before the shift keeps a high byte of 0x80 or more out of an int's sign bit.
uint32_t GetUInt32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

int32_t GetInt32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<int32_t>(GetUInt32(bytes, at));
}

}  // namespace

std::vector<uint8_t> EncodeWindowPlacement(const SWindowPlacement &placement) {
  std::vector<uint8_t> bytes;
  bytes.reserve(kWindowPlacementSize);
  const RectT<int32_t> &normal = placement.normal;
  // For example, x = 100 and width = 800 store right = 900. The 64-bit sum avoids signed overflow.
  const int64_t right = int64_t{normal.x} + normal.width;
  const int64_t bottom = int64_t{normal.y} + normal.height;
  for (const uint32_t value :
       {static_cast<uint32_t>(kWindowPlacementSize), placement.flags, placement.showCommand,
        static_cast<uint32_t>(placement.minPosition.x),
        static_cast<uint32_t>(placement.minPosition.y),
        static_cast<uint32_t>(placement.maxPosition.x),
        static_cast<uint32_t>(placement.maxPosition.y), static_cast<uint32_t>(normal.x),
        static_cast<uint32_t>(normal.y), static_cast<uint32_t>(right),
        static_cast<uint32_t>(bottom)}) {
    PutUInt32(bytes, value);
  }
  return bytes;
}

std::optional<SWindowPlacement> DecodeWindowPlacement(std::span<const uint8_t> bytes) {
  // The size test comes first, because it makes every fixed offset below valid, up to byte 43.
  if (bytes.size() != kWindowPlacementSize || GetUInt32(bytes, 0) != kWindowPlacementSize) {
    return std::nullopt;
  }
  SWindowPlacement placement;
  placement.flags = GetUInt32(bytes, 4);
  placement.showCommand = GetUInt32(bytes, 8);
  placement.minPosition = {GetInt32(bytes, 12), GetInt32(bytes, 16)};
  placement.maxPosition = {GetInt32(bytes, 20), GetInt32(bytes, 24)};
  const int64_t left = GetInt32(bytes, 28);
  const int64_t top = GetInt32(bytes, 32);
  // In 64 bits, edges -2000000000 and 2000000000 give 4000000000, which the test below refuses
  // instead of seeing a wrapped number.
  const int64_t width = GetInt32(bytes, 36) - left;
  const int64_t height = GetInt32(bytes, 40) - top;
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  if (placement.showCommand > kLastShowCommand || width <= 0 || height <= 0 ||
      width > kLargest || height > kLargest) {
    return std::nullopt;
  }
  placement.normal = {static_cast<int32_t>(left), static_cast<int32_t>(top),
                      static_cast<int32_t>(width), static_cast<int32_t>(height)};
  return placement;
}

}  // namespace ZR
