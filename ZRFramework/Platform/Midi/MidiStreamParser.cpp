/*
 * Sorts incoming bytes into short messages and System Exclusive chunks for a sink, keeping
 * unfinished messages between Feed calls. Feed tests each byte for real-time first, then start,
 * end, other status and data. BeginMessage prepares the state that later data bytes complete, and
 * FlushSysEx runs before a new status is handled, so gathered data reaches the sink first.
 */
#include "ZRFramework/Platform/Midi/MidiStreamParser.h"

#include "ZRFramework/Platform/Midi/MidiBytes.h"

namespace ZR {

void LMidiStreamParser::Feed(const uint8_t *bytes, size_t count, ISink &sink) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t byte = bytes[i];
    if (IsMidiRealTime(byte)) {
      // Changes no state, so the message around this byte carries on afterwards.
      sink.OnShortMessage(byte);
      continue;
    }
    if (byte == kMidiSysExStart) {
      FlushSysEx(sink);
      mInSysEx = true;
      mSysEx.push_back(byte);
      mRunningStatus = 0;
      mStatus = 0;
      continue;
    }
    if (byte == kMidiSysExEnd) {
      if (mInSysEx) {
        mSysEx.push_back(byte);
        FlushSysEx(sink);
        mInSysEx = false;
      }
      mRunningStatus = 0;
      mStatus = 0;
      continue;
    }
    if (IsMidiStatus(byte)) {
      FlushSysEx(sink);
      mInSysEx = false;
      BeginMessage(byte, sink);
      continue;
    }
    // A data byte.
    if (mInSysEx) {
      mSysEx.push_back(byte);
      if (mSysEx.size() >= kMaxChunk) {
        FlushSysEx(sink);
      }
      continue;
    }
    if (mStatus == 0) {
      if (mRunningStatus == 0) {
        continue;
      }
      // Running status: after 0x90 0x3C 0x40, the bytes 0x3E 0x40 alone make another 0x90 message.
      mStatus = mRunningStatus;
      mDataNeeded = MidiShortMessageLength(mStatus) - 1;
      mDataCount = 0;
    }
    // mDataNeeded is 1 or 2 whenever mStatus is set, so the index stays inside mData.
    mData[mDataCount++] = byte;
    if (mDataCount == mDataNeeded) {
      const uint8_t message[3] = {mStatus, mData[0], mData[1]};
      sink.OnShortMessage(PackMidiShortMessage(message, static_cast<size_t>(mDataNeeded) + 1));
      mStatus = 0;
    }
  }
  // mInSysEx stays set, so the next Feed continues the same message.
  FlushSysEx(sink);
}

void LMidiStreamParser::BeginMessage(uint8_t status, ISink &sink) {
  // Channel messages set running status; system common messages clear it.
  mRunningStatus = status < 0xF0 ? status : 0;
  mDataNeeded = MidiShortMessageLength(status) - 1;
  mDataCount = 0;
  if (mDataNeeded <= 0) {
    sink.OnShortMessage(status);
    mStatus = 0;
    return;
  }
  mStatus = status;
}

void LMidiStreamParser::FlushSysEx(ISink &sink) {
  if (!mSysEx.empty()) {
    sink.OnSysExData(mSysEx.data(), mSysEx.size());
    mSysEx.clear();
  }
}

void LMidiStreamParser::Resynchronise() {
  mInSysEx = false;
  mSysEx.clear();
  mRunningStatus = 0;
  mStatus = 0;
  mDataCount = 0;
  mDataNeeded = 0;
}

}  // namespace ZR
