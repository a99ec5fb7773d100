#include "DeviceControl/GeneratedCode/Engine/Src/DeviceConnectionTracker.h"

#include <utility>

#include "DeviceControl/GeneratedCode/Engine/Src/EngineNotificationNames.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Threads/Clock.h"

using ZR::Array;
using ZR::GUID;
using ZR::IArray;
using ZR::MutexLock;
using ZR::NotificationCenterRCPtr;
using ZR::RCPtr;
using ZR::Variant;

namespace {

bool IsEmpty(const Variant &value) { return value.GetType() == ZR::VariantType::Empty; }

}  // namespace

LDeviceConnectionTracker::LDeviceConnectionTracker(LRootModuleEngine &engine)
    : mEngine(engine), mWorkerDone(new ZR::LEvent()) {}

RCPtr<ZR::LDeviceCommunicationBase> LDeviceConnectionTracker::GetLink() const {
  return mEngine.GetDeviceCommunication();
}

// ---- Notices ----

void LDeviceConnectionTracker::PostConnectionState(const NotificationCenterRCPtr &center,
                                                   DeviceConnectionState state) {
  auto holder = ZR::LHolder<DeviceConnectionState>::Create();
  *holder->GetValuePtr() = state;
  LRootModuleEngine::Post(center, kNidDeviceConnectionStateChange, std::move(holder));
}

void LDeviceConnectionTracker::PostRemoteDeviceCount(const NotificationCenterRCPtr &center,
                                                     uint32_t count) {
  auto holder = ZR::LHolder<unsigned int>::Create();
  *holder->GetValuePtr() = count;
  LRootModuleEngine::Post(center, kNidRemoteDeviceListChange, std::move(holder));
}

// ---- Devices ----

int32_t LDeviceConnectionTracker::FindDevices(IArray<Variant> &out) {
  const RCPtr<ZR::LDeviceCommunicationBase> link = GetLink();
  if (!link) {
    out.SetCount(0);
    return -1;
  }
  return link->FindDevices(Array<GUID>(), out);
}

int32_t LDeviceConnectionTracker::UpdateRemoteDeviceList(IArray<Variant> &out) {
  if (mRemoteDiscovery.load()) {
    MutexLock lock(mLock);
    out.Assign(mRemoteDevices);
    return 0;
  }
  {
    MutexLock lock(mLock);
    mRemoteDevices.SetCount(0);
  }
  // The query runs without the engine lock, on a list of its own, so that the UI thread never
  // waits for it while holding the lock.
  Array<Variant> list;
  const RCPtr<ZR::LDeviceCommunicationBase> link = GetLink();
  const int32_t result =
      link ? link->WaitForRemoteDeviceListChange(Array<GUID>(), list, 0, kRemoteSearchArguments)
           : -1;
  if (result < 0) return result;
  MutexLock lock(mLock);
  mRemoteDevices = list;
  out.Assign(mRemoteDevices);
  return 0;
}

int32_t LDeviceConnectionTracker::GetDeviceInfo(const Variant &device,
                                                ZR::DeviceInfoRecord &record) {
  const RCPtr<ZR::LDeviceCommunicationBase> link = GetLink();
  return link ? link->GetDeviceInfo(device, record) : -1;
}

bool LDeviceConnectionTracker::IsDeviceAvailable(const Variant &device) {
  if (IsEmpty(device)) return false;
  ZR::DeviceInfoRecord record;
  if (mEngine.GetDeviceInfo(device, record) < 0) return false;
  return record.bytes[ZR::kDeviceInfoAvailableByte] != 0;
}

bool LDeviceConnectionTracker::IsSelectedDeviceAvailable() {
  MutexLock lock(mLock);
  return mEngine.IsDeviceAvailable(mSelectedDevice);
}

void LDeviceConnectionTracker::GetConnectedDevice(Variant &device) {
  MutexLock lock(mLock);
  device = mSelectedDevice;
}

LDeviceConnectionTracker::DeviceConnectionState
LDeviceConnectionTracker::GetDeviceConnectionState() {
  MutexLock lock(mLock);
  return mConnectionState;
}

void LDeviceConnectionTracker::SetDeviceConnectionState(DeviceConnectionState state) {
  MutexLock lock(mLock);
  mConnectionState = state;
}

// ---- The state machine ----

void LDeviceConnectionTracker::UpdateDeviceConnectionState() {
  MutexLock lock(mLock);
  const RCPtr<ZR::LDeviceCommunicationBase> link = GetLink();
  DeviceConnectionState state;
  if (link && link->IsDeviceConnected(kConnectionCheckArguments)) {
    state = LRootModuleEngine::kDeviceConnected;
  } else if (mConnectRequested) {
    state = LRootModuleEngine::kDeviceConnectRequested;
  } else if (mAutoReconnect.load() && mEngine.IsDeviceAvailable(mSelectedDevice)) {
    // The connection has just been lost: remember the device to bring it back.
    if (mConnectionState == LRootModuleEngine::kDeviceConnected) {
      mRememberedDevice = mSelectedDevice;
    }
    state = IsEmpty(mRememberedDevice) ? LRootModuleEngine::kDeviceNotConnected
                                       : LRootModuleEngine::kDeviceReconnectPending;
  } else {
    state = LRootModuleEngine::kDeviceNotConnected;
  }
  if (state == mConnectionState) return;
  mConnectionState = state;
  PostConnectionState(nullptr, state);
}

int32_t LDeviceConnectionTracker::ConnectDevice(const Variant &device, bool retry) {
  mConnecting.store(true);
  mEngine.DisconnectDevice();

  int32_t result;
  bool startWorker = false;
  {
    MutexLock lock(mLock);
    const RCPtr<ZR::LRootModule> root = mEngine.GetModelRoot();
    result = root ? root->ConnectDevice(device) : -1;
    if (result >= 0) {
      mSelectedDevice = device;
      startWorker = mEngine.IsDeviceAvailable(mSelectedDevice);
    } else if (retry) {
      if (mEngine.IsDeviceAvailable(device)) {
        mConnectRequested = true;
        mSelectedDevice = device;
        startWorker = true;
      }
    } else {
      mSelectedDevice.DetachValue();
    }
  }
  // Started only once the engine lock is left: starting may have to wait for a stopping run,
  // and that run may be waiting for the lock.
  if (startWorker) mEngine.StartWorker();

  mConnecting.store(false);
  mEngine.UpdateDeviceConnectionState();
  mEngine.StopWorkerWhenIdle();
  return result;
}

int32_t LDeviceConnectionTracker::DisconnectDevice() {
  int32_t result;
  {
    MutexLock lock(mLock);
    mConnectRequested = false;
    mRememberedDevice.DetachValue();
    mSelectedDevice.DetachValue();
    const RCPtr<ZR::LDeviceCommunicationBase> link = GetLink();
    result = link ? link->DisconnectDevice() : -1;
  }
  if (!mConnecting.load()) {
    mEngine.UpdateDeviceConnectionState();
    mEngine.StopWorkerWhenIdle();
  }
  return result;
}

int32_t LDeviceConnectionTracker::EnableRemoteDeviceDiscovery(bool enable) {
  if (enable == mRemoteDiscovery.load()) return 0;
  mRemoteDiscovery.store(enable);
  if (!enable) {
    mEngine.StopWorkerWhenIdle();
    return 0;
  }
  if (!mRemoteListProbed) {
    // One query in the engine's life decides whether the link can list remote devices.
    Array<Variant> scratch;
    const RCPtr<ZR::LDeviceCommunicationBase> link = GetLink();
    mProbeResult = link ? link->WaitForRemoteDeviceListChange(Array<GUID>(), scratch, 0,
                                                              kRemoteSearchArguments)
                        : -1;
    mRemoteListProbed = true;
  }
  if (mProbeResult >= 0) {
    mEngine.StartWorker();
  } else {
    mRemoteDiscovery.store(false);
  }
  return mProbeResult;
}

void LDeviceConnectionTracker::SetAutoReconnect(bool on) {
  if (on) {
    mAutoReconnect.store(true);
    return;
  }
  if (!mAutoReconnect.exchange(false)) return;
  if (mThreader.IsBusy()) {
    MutexLock lock(mLock);
    mRememberedDevice.DetachValue();
  }
}

// ---- The worker's life ----

bool LDeviceConnectionTracker::IsWorkerThread() const {
  return mWorkerThread.load() == std::this_thread::get_id();
}

int32_t LDeviceConnectionTracker::StartWorker() {
  if (mThreader.IsBusy()) {
    if (!mStopRequested.load()) return 1;
    if (!mEngine.StopWorker()) return E_FAIL;
  }
  mStopRequested.store(false);
  // The threader holds a reference on its worker, the engine, from the trigger until the run
  // has returned. It is counted as the engine's own before it is taken, so that nothing ever
  // sees the engine held by more outside holders than it has; the run removes the count as its
  // last action. The pointer made here is let go only after the count is in place.
  const RCPtr<ZR::LThreadWorker> self(&mEngine);
  mEngine.AdjustInternalRefCount(+1);
  if (ZR::Failed(mThreader.TriggerWithEvent(self, nullptr, mWorkerDone, 0))) {
    mEngine.AdjustInternalRefCount(-1);
  }
  return 0;
}

void LDeviceConnectionTracker::StopWorkerWhenIdle() {
  if (!mThreader.IsBusy() || mStopRequested.load() || mRemoteDiscovery.load() ||
      mConnecting.load()) {
    return;
  }
  const DeviceConnectionState state = mEngine.GetDeviceConnectionState();
  if (state == LRootModuleEngine::kDeviceNotConnected ||
      (state == LRootModuleEngine::kDeviceConnected && !mEngine.IsSelectedDeviceAvailable())) {
    mStopRequested.store(true);
  }
}

bool LDeviceConnectionTracker::StopWorker() {
  if (!mThreader.IsBusy()) return true;
  mStopRequested.store(true);
  // Only the run itself can be on its thread here (the engine's last reference was let go
  // there): it is ending, and waiting would wait for itself.
  if (IsWorkerThread()) return true;
  const uint32_t start = ZR::TimeGetTime();
  while (mThreader.IsBusy()) {
    const uint32_t waited = ZR::TimeGetTime() - start;
    if (waited >= LRootModuleEngine::kStopWorkerTimeLimit) break;
    mWorkerDone->Wait(LRootModuleEngine::kStopWorkerTimeLimit - waited);
  }
  return !mThreader.IsBusy();
}

// ---- The worker ----

uint32_t LDeviceConnectionTracker::Run() {
  mWorkerThread.store(std::this_thread::get_id());
  {
    const NotificationCenterRCPtr center = ZR::GetApplicationNotificationCenter();
    if (center) RunWorkerLoop(center);
  }
  // The last action: from here on the threader's reference is an ordinary one, and letting it
  // go may destroy the engine (on this thread, which then ends by itself).
  mEngine.AdjustInternalRefCount(-1);
  return 0;
}

void LDeviceConnectionTracker::RetryConnection(const NotificationCenterRCPtr &center) {
  mEngine.UpdateDeviceConnectionState();
  MutexLock lock(mLock);
  const DeviceConnectionState state = mConnectionState;
  const Variant *device = nullptr;
  if (state == LRootModuleEngine::kDeviceConnectRequested) device = &mSelectedDevice;
  if (state == LRootModuleEngine::kDeviceReconnectPending) device = &mRememberedDevice;
  if (device == nullptr || IsEmpty(*device)) return;
  const RCPtr<ZR::LRootModule> root = mEngine.GetModelRoot();
  // A failed connect leaves everything as it is, to be tried again on the next pass.
  if (!root || root->ConnectDevice(Variant(*device)) < 0) return;
  if (state == LRootModuleEngine::kDeviceReconnectPending) {
    mRememberedDevice.DetachValue();
  } else {
    mConnectRequested = false;
  }
  mConnectionState = LRootModuleEngine::kDeviceConnected;
  PostConnectionState(center, LRootModuleEngine::kDeviceConnected);
}

void LDeviceConnectionTracker::RunWorkerLoop(const NotificationCenterRCPtr &center) {
  const RCPtr<ZR::LDeviceCommunicationBase> link = GetLink();
  const Array<GUID> filter;
  int32_t cycles = 0;
  // The last direct query answered exactly 1: keep to direct queries.
  bool directOnly = false;
  Array<Variant> list;

  while (!mStopRequested.load()) {
    if (mEngine.IsSelectedDeviceAvailable()) RetryConnection(center);

    if (!mRemoteDiscovery.load()) {
      ZR::Sleep(LRootModuleEngine::kWorkerCycleTime);
      continue;
    }

    if (!directOnly && cycles < LRootModuleEngine::kWaitCyclesPerDirectQuery) {
      // Wait for the remote list to change, on a copy, without the engine lock.
      ++cycles;
      {
        MutexLock lock(mLock);
        list = mRemoteDevices;
      }
      const int32_t result =
          link ? link->WaitForRemoteDeviceListChange(
                     filter, list, LRootModuleEngine::kWorkerCycleTime, kRemoteSearchArguments)
               : -1;
      if (mStopRequested.load()) break;
      if (result != 0) continue;
      uint32_t count;
      {
        MutexLock lock(mLock);
        mRemoteDevices = list;
        count = static_cast<uint32_t>(mRemoteDevices.GetCount());
      }
      PostRemoteDeviceCount(center, count);
      continue;
    }

    // Direct query.
    cycles = 0;
    list.SetCount(0);
    const int32_t result = link ? link->FindRemoteDevices(filter, list) : -1;
    if (mStopRequested.load()) break;
    if (result >= 0) {
      directOnly = result == 1;
      bool changed;
      uint32_t count;
      {
        MutexLock lock(mLock);
        changed = !mRemoteDevices.IsEqual(list);
        if (changed) mRemoteDevices = list;
        count = static_cast<uint32_t>(mRemoteDevices.GetCount());
      }
      if (changed) PostRemoteDeviceCount(center, count);
    }
    ZR::Sleep(LRootModuleEngine::kWorkerCycleTime);
  }
}
