/*
 * Derives a short message's length from its status byte, converts between bytes and packed words,
 * and cuts long data into chunks; unpacking follows the length rule, while packing goes by the
 * caller's count.
 */
#include "ZRFramework/Platform/Midi/MidiBytes.h"

#include <algorithm>

namespace ZR {

int MidiShortMessageLength(uint8_t status) {
  if (status < 0x80) {
    return 1;
  }
  if (status < 0xC0) {
    return 3;
  }
  if (status < 0xE0) {
    return 2;
  }
  if (status < 0xF0) {
    return 3;
  }
  switch (status) {
    case kMidiSysExStart:
    case kMidiSysExEnd:
      return 0;
    case 0xF2:
      return 3;
    case 0xF1:
    case 0xF3:
    case 0xF4:
    case 0xF5:
      return 2;
    default:
      return 1;
  }
}

uint32_t PackMidiShortMessage(const uint8_t *bytes, size_t count) {
  uint32_t message = 0;
  // Bytes past the third are ignored: 0x90, 0x3C, 0x40 pack to 0x00403C90.
  for (size_t i = 0; i < count && i < 3; ++i) {
    message |= static_cast<uint32_t>(bytes[i]) << (8 * i);
  }
  return message;
}

std::vector<uint8_t> UnpackMidiShortMessage(uint32_t message) {
  const int length = MidiShortMessageLength(static_cast<uint8_t>(message & 0xFF));
  std::vector<uint8_t> bytes;
  for (int i = 0; i < length; ++i) {
    bytes.push_back(static_cast<uint8_t>((message >> (8 * i)) & 0xFF));
  }
  return bytes;
}

std::vector<std::span<const uint8_t>> SplitMidiChunks(std::span<const uint8_t> bytes,
                                                      size_t maxChunk) {
  // A step of 0 would divide by zero below and never advance the loop.
  const size_t step = std::max<size_t>(maxChunk, 1);
  std::vector<std::span<const uint8_t>> chunks;
  // Rounds up: 600 bytes in steps of 256 give 855 / 256 = 3 chunks, the last of 88 bytes.
  chunks.reserve((bytes.size() + step - 1) / step);
  for (size_t at = 0; at < bytes.size(); at += step) {
    // The pieces are views into the caller's bytes, which must outlive them.
    chunks.push_back(bytes.subspan(at, std::min(step, bytes.size() - at)));
  }
  return chunks;
}

}  // namespace ZR
