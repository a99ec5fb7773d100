#pragma once
// A receiver for the MIDI tests: keeps every short message and every System Exclusive chunk,
// joins the chunks into whole messages, and lets a test wait, bounded, for what it expects.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "ZRFramework/Platform/Midi/MidiBackend.h"
#include "ZRFramework/Platform/Midi/SysExAssembler.h"

namespace ZR {

class MidiTestReceiver : public IMidiInputReceiver {
 public:
  struct Short {
    uint32_t message;
    uint32_t timeMs;
  };

  void OnMidiShortMessage(uint32_t message, uint32_t timeMs) override {
    std::function<void()> hook;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mShorts.push_back({message, timeMs});
      hook = mHook;
    }
    mChanged.notify_all();
    if (hook) {
      hook();
    }
  }
  void OnMidiSysExData(const uint8_t *bytes, size_t count, MidiSysExFraming framing) override {
    std::function<void()> hook;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mChunkSizes.push_back(count);
      if (mAssembler.Append(bytes, count, framing)) {
        mMessages.push_back(mAssembler.TakeMessage());
      }
      hook = mHook;
    }
    mChanged.notify_all();
    if (hook) {
      hook();
    }
  }

  // Runs after every call, on the delivering thread.
  void SetHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mMutex);
    mHook = std::move(hook);
  }

  bool WaitForShorts(size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, timeout, [&] { return mShorts.size() >= count; });
  }
  bool WaitForMessages(size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, timeout, [&] { return mMessages.size() >= count; });
  }

  // Forgets everything received so far.
  void Clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mShorts.clear();
    mChunkSizes.clear();
    mMessages.clear();
    mAssembler.Reset();
  }

  std::vector<Short> Shorts() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mShorts;
  }
  // The short messages without their time stamps.
  std::vector<uint32_t> ShortMessages() {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<uint32_t> messages;
    for (const Short &received : mShorts) messages.push_back(received.message);
    return messages;
  }
  std::vector<std::vector<uint8_t>> Messages() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mMessages;
  }
  std::vector<size_t> ChunkSizes() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mChunkSizes;
  }

 private:
  std::mutex mMutex;  // guards every member below
  std::condition_variable mChanged;
  std::vector<Short> mShorts;
  std::vector<size_t> mChunkSizes;
  std::vector<std::vector<uint8_t>> mMessages;
  LSysExAssembler mAssembler;
  std::function<void()> mHook;
};

// A System Exclusive message of the given length: 0xF0, a counting pattern of data bytes
// starting at seed, 0xF7.
inline std::vector<uint8_t> MakeSysEx(size_t length, uint8_t seed = 0) {
  std::vector<uint8_t> message(length);
  message.front() = 0xF0;
  for (size_t i = 1; i + 1 < length; ++i) {
    message[i] = static_cast<uint8_t>((seed + i) & 0x7F);
  }
  message.back() = 0xF7;
  return message;
}

}  // namespace ZR
