/*
 * Joins System Exclusive pieces into whole messages: once Append returns true, TakeMessage hands
 * the message over. mPending marks a message being gathered, mDiscarding the remainder of one that
 * outgrew mLimit.
 */
#include "ZRFramework/Platform/Midi/SysExAssembler.h"

#include <utility>

#include "ZRFramework/Platform/Midi/MidiBytes.h"

namespace ZR {

bool LSysExAssembler::Append(const uint8_t *bytes, size_t count, MidiSysExFraming framing) {
  if (count == 0) {
    return false;
  }
  const bool complete = bytes[count - 1] == kMidiSysExEnd ||
                        (framing == MidiSysExFraming::kBuffers && count < kMidiSysExBufferSize);
  if (bytes[0] == kMidiSysExStart) {
    mMessage.clear();
    mPending = true;
    mDiscarding = false;
  } else if (!mPending) {
    // A full buffer without 0xF0 may open a message, unless it belongs to one being discarded.
    const bool startsContinuedMessage =
        framing == MidiSysExFraming::kBuffers && !complete && !mDiscarding;
    if (!startsContinuedMessage) {
      if (complete) {
        mDiscarding = false;
      }
      return false;
    }
    mMessage.clear();
    mPending = true;
  }
  if (mMessage.size() + count > mLimit) {
    mMessage.clear();
    mMessage.shrink_to_fit();
    mPending = false;
    // If this piece also ends the message, no remainder is left to skip.
    mDiscarding = !complete;
    return false;
  }
  mMessage.insert(mMessage.end(), bytes, bytes + count);
  if (!complete) {
    return false;
  }
  mPending = false;
  return true;
}

std::vector<uint8_t> LSysExAssembler::TakeMessage() {
  std::vector<uint8_t> message;
  // An unfinished message stays put and the result is empty.
  if (!mPending) {
    message.swap(mMessage);
  }
  return message;
}

void LSysExAssembler::Reset() {
  mMessage.clear();
  mPending = false;
  mDiscarding = false;
}

}  // namespace ZR
