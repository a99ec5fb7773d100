#pragma once
// The bytes of one MIDI message. Messages of up to three bytes (every channel message) are held
// inside the object without a heap block.
#include "ZRFramework/Utilities/Storage/ArrayBufferM.h"

namespace ZR {

class MidiMessage : public ArrayBufferM<signed char, 3, 1, 0, 1, 8, GetSystemAllocator> {
 public:
  using ArrayBufferM::ArrayBufferM;
  MidiMessage() = default;
  MidiMessage(const MidiMessage &) = default;
  MidiMessage &operator=(const MidiMessage &) = default;
};

}  // namespace ZR
