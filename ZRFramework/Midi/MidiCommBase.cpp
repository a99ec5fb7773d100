/*
 * Carries captured messages from the input threads to the receivers through a one-thread pool.
 * PostCapturedData counts a message against its port's bounds and queues it; Run, on the worker,
 * takes it off that count, posts it to the data centre if there is one and then walks the
 * registered receivers, asking each one's filter first. The counts, the filters and the two
 * centres have separate locks, so that a slow filter does not hold up an input thread that is only
 * queuing. The admit and release steps must stay paired, or a port's count would drift.
 */
#include "ZRFramework/Midi/MidiCommBase.h"

#include <string>
#include <utility>

#include "ZRFramework/Midi/MidiNotificationNames.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationID.h"
#include "ZRFramework/Platform/StandardError.h"
#include "ZRFramework/Threads/ThreadConstants.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

NotificationID DataCapturedID() {
  static const NotificationID id = InternNotificationID(kNidMidiDataCaptured);
  return id;
}

// A centre slot guarded by its own lock: the previous centre for the new one, or the current.
NotificationCenterRCPtr ExchangeCenter(Mutex &guard, NotificationCenterRCPtr &slot,
                                       const NotificationCenterRCPtr &center) {
  MutexLock lock(guard);
  // The old centre is moved out and returned, so its reference is dropped by the caller and not
  // under the lock.
  NotificationCenterRCPtr previous = std::move(slot);
  slot = center;
  return previous;
}

NotificationCenterRCPtr ReadCenter(Mutex &guard, const NotificationCenterRCPtr &slot) {
  MutexLock lock(guard);
  // The copy returned holds its own reference, so a centre exchanged by another thread meanwhile
  // stays alive until the caller is done posting.
  return slot;
}

}  // namespace

// One thread is what keeps messages in capture order; with a second, a later message could
// overtake an earlier one.
LMidiCommBase::LMidiCommBase()
    : mThreadPool(new ThreadPool(1, THREAD_PRIORITY_HIGHEST)) {
  mThreadPool->SetName(StringT<wchar_t, char>(L"MidiCommBaseThreadPool"));
}

LMidiCommBase::~LMidiCommBase() {
  // Before anything a delivery uses goes away.
  mThreadPool->Shutdown();
  mThreadPool = nullptr;
}

ZRRESULT LMidiCommBase::QueryExtension(uint64_t &value) {
  value = 0;
  return E_NOTIMPL;
}

NotificationCenterRCPtr LMidiCommBase::ExchangeNotificationCenter(
    const NotificationCenterRCPtr &center) {
  return ExchangeCenter(mDataCenterLock, mDataCenter, center);
}

NotificationCenterRCPtr LMidiCommBase::GetNotificationCenter() {
  return ReadCenter(mDataCenterLock, mDataCenter);
}

NotificationCenterRCPtr LMidiCommBase::ExchangeStatusNotificationCenter(
    const NotificationCenterRCPtr &center) {
  return ExchangeCenter(mStatusCenterLock, mStatusCenter, center);
}

NotificationCenterRCPtr LMidiCommBase::GetStatusNotificationCenter() {
  return ReadCenter(mStatusCenterLock, mStatusCenter);
}

int32_t LMidiCommBase::FindMidiFilterEntry(const LNotificationClient *receiver) const {
  // GetMidiFilter and SetMidiFilter hold this lock already and enter it again here. They keep it
  // while they use the index, which a removal by another thread would make wrong.
  MutexLock lock(mFilterLock);
  for (int32_t i = 0; i < mFilters.GetCount(); ++i) {
    if (mFilters.GetConstData()[i].client == receiver) return i;
  }
  return -1;
}

RCPtr<LIMidiFilter> LMidiCommBase::CopyMidiFilter(const ConstRCPtr<LRefCountedObject> &object) {
  if (object.IsNull()) return nullptr;
  const RCPtr<LRefCountedObject> copy = object->CreateCopy();
  return RCPtr<LIMidiFilter>::Downcast(copy);
}

RCPtr<LIMidiFilter> LMidiCommBase::GetMidiFilter(const LNotificationClient *receiver) {
  MutexLock lock(mFilterLock);
  const int32_t index = FindMidiFilterEntry(receiver);
  if (index < 0) return nullptr;
  // The caller gets a copy, so changing it does not affect the filter in use; SetMidiFilter has to
  // be called to put a change into effect.
  return CopyMidiFilter(mFilters.GetConstData()[index].filter);
}

ZRRESULT LMidiCommBase::SetMidiFilter(const LNotificationClient *receiver,
                                      const ConstRCPtr<LRefCountedObject> &filter) {
  // Copied before the lock is taken: a filter's copy may take locks of its own.
  RCPtr<LIMidiFilter> copy = CopyMidiFilter(filter);
  RCPtr<LIMidiFilter> replaced;  // released after the lock is left
  MutexLock lock(mFilterLock);
  const int32_t index = FindMidiFilterEntry(receiver);
  if (index < 0) {
    // Removing a filter that was never set does nothing. An object whose copy is no filter still
    // gets an entry, with an empty filter that lets every message through.
    if (!filter.IsNull()) mFilters.AddItem(MidiFilterEntry{receiver, std::move(copy)});
  } else if (filter.IsNull()) {
    MidiFilterEntry removed;
    mFilters.RemoveItem(static_cast<uint32_t>(index), removed);
    // Moved out because removed goes out of scope while the lock is still held, whereas replaced
    // outlives it.
    replaced = std::move(removed.filter);
  } else {
    // Swapped in place, which keeps the one entry per receiver that IsAcceptedAt counts on.
    replaced = std::exchange(mFilters.GetData()[index].filter, std::move(copy));
  }
  return S_OK;
}

uint32_t LMidiCommBase::Run(RCPtr<LRefCountedObject> *params) {
  const RCPtr<LRefCountedObject> param = params != nullptr ? *params : nullptr;
  const RCPtr<LMidiCaptureNotificationData> data =
      RCPtr<LMidiCaptureNotificationData>::Downcast(param);
  // From here on the message is being delivered, no longer waiting.
  if (!data.IsNull()) ReleaseCapture(*data);
  const NotificationCenterRCPtr center = GetNotificationCenter();
  if (!center.IsNull()) {
    center->PostNotification(LNotification::Create(kNidMidiDataCaptured, param));
  }
  DispatchCapturedData(data);
  return 0;
}

void LMidiCommBase::PostCapturedData(const RCPtr<LMidiCaptureNotificationData> &data) {
  // Counted before it is queued, because the worker may start the job before Submit returns and
  // ReleaseCapture must then find the message counted.
  if (data.IsNull() || !AdmitCapture(*data)) return;
  mThreadPool->Submit(RCPtr<LThreadWorker>(this), RCPtr<LRefCountedObject>(data),
                      THREAD_PRIORITY_NORMAL);
}

bool LMidiCommBase::AdmitCapture(const LMidiCaptureNotificationData &data) {
  const size_t bytes = static_cast<size_t>(data.GetCount() > 0 ? data.GetCount() : 0);
  PendingCapture waiting;
  {
    std::lock_guard<std::mutex> lock(mPendingLock);
    // Creates a zeroed entry for a port with nothing waiting.
    PendingCapture &pending = mPending[data.GetSource()];
    // Both bounds must hold. With 4194300 bytes waiting, a 4-byte message just reaches the 4194304
    // allowed and is admitted, while a 5-byte one is dropped; with 16384 messages waiting, any
    // further one is dropped.
    if (pending.messages < kMaxPendingCaptureMessages &&
        pending.bytes + bytes <= kMaxPendingCaptureBytes) {
      pending.bytes += bytes;
      ++pending.messages;
      return true;
    }
    mDroppedCaptures.fetch_add(1);
    // Only the first drop of a burst is told.
    if (pending.droppedInBurst++ > 0) return false;
    // Copied, so that the text is built and written after the lock is left and other ports' input
    // is not held up by it.
    waiting = pending;
  }
  Platform::WriteStandardError(
      "MIDI input from \"" + ToUtf8(data.GetPortName()) + "\" arrives faster than it is handled: " +
      std::to_string(waiting.messages) + " messages (" + std::to_string(waiting.bytes) +
      " bytes) wait for delivery; newer ones are dropped until they have gone\n");
  return false;
}

void LMidiCommBase::ReleaseCapture(const LMidiCaptureNotificationData &data) {
  // Must measure the message exactly as AdmitCapture does, or the byte count would not return to
  // zero with the last message.
  const size_t bytes = static_cast<size_t>(data.GetCount() > 0 ? data.GetCount() : 0);
  uint64_t dropped = 0;
  {
    std::lock_guard<std::mutex> lock(mPendingLock);
    const auto found = mPending.find(data.GetSource());
    if (found == mPending.end()) return;
    PendingCapture &pending = found->second;
    // Limited to what is counted, since the unsigned total would otherwise wrap round to a huge
    // value and block the port.
    pending.bytes -= bytes < pending.bytes ? bytes : pending.bytes;
    if (pending.messages > 0) --pending.messages;
    if (pending.messages > 0) return;
    dropped = pending.droppedInBurst;
    // Ends the burst: the next drop starts from a new entry and is logged again. With three
    // messages waiting and five dropped, the third release gets here and reports the five.
    mPending.erase(found);
  }
  if (dropped > 0) {
    Platform::WriteStandardError("MIDI input from \"" + ToUtf8(data.GetPortName()) + "\": " +
                                 std::to_string(dropped) +
                                 " messages were dropped while its receivers were busy\n");
  }
}

bool LMidiCommBase::IsAcceptedAt(const LNotificationClientPool &pool, int32_t index,
                                 const RCPtr<LMidiCaptureNotificationData> &data) {
  // Held through the filter call, so that SetMidiFilter cannot replace the filter while it is
  // judging the bytes.
  MutexLock lock(mFilterLock);
  // The pool says where each filtered receiver is registered; the first entry found at index is
  // that receiver's (there is one entry per receiver).
  for (int32_t i = 0; i < mFilters.GetCount(); ++i) {
    const MidiFilterEntry &entry = mFilters.GetConstData()[i];
    if (pool.FindClient(entry.client) != index) continue;
    if (entry.filter.IsNull() || data.IsNull()) return true;
    return entry.filter->AcceptMidiData(data->GetData(), data->GetCount());
  }
  return true;
}

int32_t LMidiCommBase::DispatchCapturedData(const RCPtr<LMidiCaptureNotificationData> &data) {
  const ClientPoolRCPtr pool = GetClientPool(DataCapturedID());
  if (pool.IsNull()) return 1;
  const NotificationDistributorRCPtr self(this);
  ConstNotificationRCPtr notification;  // made once, for the first receiver that accepts
  for (int32_t i = pool->GetRegistrationCount() - 1; i >= 0; --i) {
    // Receivers may have unregistered since the count was read.
    if (i >= pool->GetRegistrationCount()) continue;
    if (!IsAcceptedAt(*pool, i, data)) continue;
    if (notification.IsNull()) {
      notification = LNotification::Create(kNidMidiDataCaptured, RCPtr<LRefCountedObject>(data));
    }
    // The walk continues below the index DeliverAt returns, which need not be the one passed in.
    i = pool->DeliverAt(self, i, notification);
  }
  return 0;
}

}  // namespace ZR
