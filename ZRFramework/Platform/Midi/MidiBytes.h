#pragma once
// Byte-level rules of MIDI messages shared by the backends: the length of a short message, the
// packed form of a short message, and the cutting of long messages into chunks.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ZR {

inline constexpr uint8_t kMidiSysExStart = 0xF0;
inline constexpr uint8_t kMidiSysExEnd = 0xF7;

// The length in bytes of a short message from its first byte: 3 for note off/on, polyphonic
// pressure, control change, pitch bend and song position (0xF2); 2 for program change, channel
// pressure and 0xF1, 0xF3, 0xF4, 0xF5; 1 for 0xF6, the real-time bytes 0xF8-0xFF and a data byte
// (below 0x80). 0xF0 and 0xF7 begin and end System Exclusive and are no short message: 0.
int MidiShortMessageLength(uint8_t status);

constexpr bool IsMidiRealTime(uint8_t byte) { return byte >= 0xF8; }
constexpr bool IsMidiStatus(uint8_t byte) { return byte >= 0x80; }

// Packs up to three bytes into the input word: first byte lowest.
uint32_t PackMidiShortMessage(const uint8_t *bytes, size_t count);
// The bytes of a packed short message that its status byte implies (none for 0xF0, 0xF7).
std::vector<uint8_t> UnpackMidiShortMessage(uint32_t message);

// Cuts bytes into consecutive pieces of at most maxChunk bytes (maxChunk 0 counts as 1); no
// piece for no bytes.
std::vector<std::span<const uint8_t>> SplitMidiChunks(std::span<const uint8_t> bytes,
                                                      size_t maxChunk);

}  // namespace ZR
