/*
 * Collects incoming MIDI under one mutex and lets a test wait for it. The callbacks store what
 * came and then wake the waiter, so they may run on a thread of the backend's while the test
 * thread waits or reads. The reading methods return copies, which stay valid while more data
 * arrives. Call Clear before a new exchange, because waiting counts from the last Clear.
 */
#pragma once
// What the program side of a test receives from the emulator: System Exclusive chunks as they
// came (joined into whole messages too) and short messages, with bounded waits.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "ZRFramework/Platform/Midi/MidiBackend.h"
#include "ZRFramework/Platform/Midi/SysExAssembler.h"

namespace ZR {

class ReplyReceiver : public IMidiInputReceiver {
 public:
  void OnMidiShortMessage(uint32_t message, uint32_t) override {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mShorts.push_back(message);
    }
    // Notified after the lock is released, so the woken thread does not at once block on the
    // mutex.
    mChanged.notify_all();
  }
  void OnMidiSysExData(const uint8_t *bytes, size_t count, MidiSysExFraming framing) override {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mChunkSizes.push_back(count);
      // Append reports true when this chunk completes a message. Until then the chunk shows up in
      // the sizes alone.
      if (mAssembler.Append(bytes, count, framing)) {
        mMessages.push_back(mAssembler.TakeMessage());
      }
    }
    mChanged.notify_all();
  }

  bool WaitForMessages(size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mMutex);
    // Short messages and unfinished chunks wake the waiter too, so the count is checked again each
    // time. More messages than asked for also satisfy it, and false means the time ran out.
    return mChanged.wait_for(lock, timeout, [&] { return mMessages.size() >= count; });
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mShorts.clear();
    mChunkSizes.clear();
    mMessages.clear();
    // Drops a half-received message too, or its beginning would be joined to the next exchange's
    // bytes.
    mAssembler.Reset();
  }
  std::vector<std::vector<uint8_t>> Messages() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mMessages;
  }
  std::vector<uint32_t> Shorts() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mShorts;
  }
  std::vector<size_t> ChunkSizes() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mChunkSizes;
  }

 private:
  std::mutex mMutex;  // guards every member below
  std::condition_variable mChanged;
  std::vector<uint32_t> mShorts;
  std::vector<size_t> mChunkSizes;
  std::vector<std::vector<uint8_t>> mMessages;
  LSysExAssembler mAssembler;
};

}  // namespace ZR
