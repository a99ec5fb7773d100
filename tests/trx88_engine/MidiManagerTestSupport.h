#pragma once
// Shared pieces of the MIDI manager's tests: a receiver that sees every captured message of a
// comm object (to know that a message has been delivered, and so handled or dropped by the
// manager, which receives before it), and the messages' bytes.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "ZRFramework/Midi/MidiCaptureNotificationData.h"
#include "ZRFramework/Midi/MidiCommInterface.h"
#include "ZRFramework/Midi/MidiNotificationNames.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/Utilities/Storage/MidiMessage.h"
#include "tests/support/WaitLimits.h"

namespace trx88_engine_test {

// Every message captured by the comm object's input ports, in the order delivered, with the
// identity of the port that captured it. Registered before any operation of the manager, it
// receives each message after the manager (the last registered receives first).
class CaptureWatcher : public ZR::LNotificationClient {
 public:
  using Bytes = std::vector<uint8_t>;
  using Match = std::function<bool(const Bytes &)>;

  struct Captured {
    Bytes bytes;
    uintptr_t source = 0;
  };

  static ZR::RCPtr<CaptureWatcher> Watch(const ZR::RCPtr<ZR::LMidiCommInterface> &comm) {
    ZR::RCPtr<CaptureWatcher> watcher(new CaptureWatcher());
    watcher->RegisterNotification(ZR::NotificationDistributorRCPtr(comm),
                                  ZR::kNidMidiDataCaptured);
    return watcher;
  }

  void ReceiveNotification(const ZR::NotificationDistributorRCPtr &,
                           const ZR::ConstNotificationRCPtr &notification) override {
    const auto *data =
        dynamic_cast<const ZR::LMidiCaptureNotificationData *>(notification->GetPayload().Get());
    if (data == nullptr) return;
    const auto *first = reinterpret_cast<const uint8_t *>(data->GetData());
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mCaptured.push_back({Bytes(first, first + data->GetCount()), data->GetSource()});
    }
    mChanged.notify_all();
  }

  size_t Count(const Match &match) {
    std::lock_guard<std::mutex> lock(mMutex);
    size_t count = 0;
    for (const Captured &captured : mCaptured) count += match(captured.bytes) ? 1 : 0;
    return count;
  }
  // Waits until at least count delivered messages match; false when the limit passed first.
  bool WaitFor(const Match &match, size_t count,
               std::chrono::milliseconds limit = ZR::Testing::kWaitLimit) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, limit, [&] {
      size_t matched = 0;
      for (const Captured &captured : mCaptured) matched += match(captured.bytes) ? 1 : 0;
      return matched >= count;
    });
  }
  std::vector<Captured> GetCaptured() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCaptured;
  }

 private:
  CaptureWatcher() = default;
  ~CaptureWatcher() override = default;

  std::mutex mMutex;  // guards mCaptured
  std::condition_variable mChanged;
  std::vector<Captured> mCaptured;
};

// A project dump of the editor's protocol (also a malformed one): F0 47 00 53 14 ...
inline bool IsDumpLike(const std::vector<uint8_t> &bytes) {
  return bytes.size() > 4 && bytes[0] == 0xF0 && bytes[1] == 0x47 && bytes[3] == 0x53 &&
         (bytes[4] & 0xFE) == 0x14;
}
// A device inquiry reply (also a malformed one): F0 7E id 06 02 ...
inline bool IsInquiryReplyLike(const std::vector<uint8_t> &bytes) {
  return bytes.size() > 4 && bytes[0] == 0xF0 && bytes[1] == 0x7E && bytes[3] == 0x06;
}
inline bool IsAnyMessage(const std::vector<uint8_t> &) { return true; }

inline ZR::MidiMessage MessageOf(const std::vector<uint8_t> &bytes) {
  ZR::MidiMessage message;
  for (uint8_t byte : bytes) message.AddItem(static_cast<signed char>(byte));
  return message;
}
inline std::vector<uint8_t> BytesOf(const ZR::MidiMessage &message) {
  const auto *first = reinterpret_cast<const uint8_t *>(message.GetConstData());
  return std::vector<uint8_t>(first, first + message.GetCount());
}

}  // namespace trx88_engine_test
