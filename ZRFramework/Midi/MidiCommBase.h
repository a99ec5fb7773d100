#pragma once
// The platform-independent half of the comm object: the filters of the receivers of captured
// data, the two optional notification centres, and the thread pool whose one worker delivers
// every captured message as "NID_MIDI_DATA_CAPTURED" to the receivers registered with the comm
// object, the last registered first, each after its filter (if any) has accepted the bytes.
//
// Capture ports hand each message over with PostCapturedData on their input thread, which only
// queues it; messages reach the receivers one at a time, in the order they were captured.
//
// What waits for delivery is bounded per capture port, so that a device flooding its input while
// a receiver is slow (or blocked) cannot grow memory without end: past kMaxPendingCaptureBytes or
// kMaxPendingCaptureMessages waiting from one port (besides the one being delivered), that port's
// newer messages are dropped and counted. A burst of drops is logged once when it begins and
// once, with its count, when the last of the port's waiting messages goes out for delivery.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

#include "ZRFramework/Midi/MidiCaptureNotificationData.h"
#include "ZRFramework/Midi/MidiCommInterface.h"
#include "ZRFramework/Midi/MidiFilter.h"
#include "ZRFramework/Midi/ThreadPool.h"
#include "ZRFramework/Notification/NotificationCenter.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Threads/RetriggerableThreader.h"
#include "ZRFramework/Threads/ThreadWorker.h"
#include "ZRFramework/Utilities/Storage/Array.h"

namespace ZR {

class LMidiCommBase : public LMidiCommInterface, public LThreadWorker {
 public:
  using ThreadPool = TThreadPool<RetriggerableThreader>;

  struct MidiFilterEntry {
    // The receiver as registered; compared by identity only, never followed.
    const LNotificationClient *client = nullptr;
    // The comm object's private copy of the receiver's filter.
    RCPtr<LIMidiFilter> filter;
  };

  ZRRESULT QueryExtension(uint64_t &value) override;
  NotificationCenterRCPtr ExchangeNotificationCenter(const NotificationCenterRCPtr &center) override;
  NotificationCenterRCPtr GetNotificationCenter() override;
  NotificationCenterRCPtr ExchangeStatusNotificationCenter(
      const NotificationCenterRCPtr &center) override;
  NotificationCenterRCPtr GetStatusNotificationCenter() override;
  RCPtr<LIMidiFilter> GetMidiFilter(const LNotificationClient *receiver) override;
  ZRRESULT SetMidiFilter(const LNotificationClient *receiver,
                         const ConstRCPtr<LRefCountedObject> &filter) override;

  // The pool's job entry, on its worker thread: posts the record to the data centre when one is
  // set, then delivers it directly. 0.
  uint32_t Run(RCPtr<LRefCountedObject> *params) override;

  // What may wait for delivery from one capture port.
  static constexpr size_t kMaxPendingCaptureBytes = 4 * 1024 * 1024;
  static constexpr uint32_t kMaxPendingCaptureMessages = 16384;

  // Queues a captured message for delivery (priority THREAD_PRIORITY_NORMAL), or drops it when
  // its port has as much waiting as the bounds allow. Any thread.
  void PostCapturedData(const RCPtr<LMidiCaptureNotificationData> &data);
  // The messages dropped so far because their port had too much waiting.
  uint64_t GetDroppedCaptureCount() const { return mDroppedCaptures.load(); }
  // Delivers "NID_MIDI_DATA_CAPTURED" with data to the registered receivers whose filters accept
  // it, on the calling thread. 1 when nobody ever registered for it, else 0.
  int32_t DispatchCapturedData(const RCPtr<LMidiCaptureNotificationData> &data);
  // The index of the receiver's filter entry, or -1. Under the filter lock.
  int32_t FindMidiFilterEntry(const LNotificationClient *receiver) const;
  // A private copy of the object as a filter; empty when the copy is not one.
  static RCPtr<LIMidiFilter> CopyMidiFilter(const ConstRCPtr<LRefCountedObject> &object);

  const RCPtr<ThreadPool> &GetThreadPool() const { return mThreadPool; }

 protected:
  LMidiCommBase();
  // Stops the pool first (a running delivery ends, waiting ones are dropped), then the rest.
  ~LMidiCommBase() override;

 private:
  // What waits for delivery from one capture port.
  struct PendingCapture {
    size_t bytes = 0;
    uint32_t messages = 0;
    uint64_t droppedInBurst = 0;  // since the port's queue was last empty
  };

  // Counts a message as waiting; false when it is to be dropped.
  bool AdmitCapture(const LMidiCaptureNotificationData &data);
  // Counts a message as no longer waiting: its delivery begins.
  void ReleaseCapture(const LMidiCaptureNotificationData &data);

  // Whether the filter of the receiver registered at index of pool accepts data.
  bool IsAcceptedAt(const LNotificationClientPool &pool, int32_t index,
                    const RCPtr<LMidiCaptureNotificationData> &data);

  // Guards mFilters and every filter call. Taken alone, or with a client pool's lock inside it.
  mutable Mutex mFilterLock;
  Array<MidiFilterEntry> mFilters;  // guarded by mFilterLock; one entry per filtered receiver
  Mutex mDataCenterLock;
  NotificationCenterRCPtr mDataCenter;  // guarded by mDataCenterLock
  Mutex mStatusCenterLock;
  NotificationCenterRCPtr mStatusCenter;  // guarded by mStatusCenterLock
  RCPtr<ThreadPool> mThreadPool;          // set by the constructor, dropped by the destructor
  std::mutex mPendingLock;
  // guarded by mPendingLock; keyed by the capturing port's identity, an entry while it has
  // messages waiting
  std::map<uintptr_t, PendingCapture> mPending;
  std::atomic<uint64_t> mDroppedCaptures{0};
};

}  // namespace ZR
