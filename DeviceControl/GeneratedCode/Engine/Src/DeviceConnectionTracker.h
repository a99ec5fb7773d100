#pragma once
// The engine's hold on one device of the device link: the device the program selected, whether
// it is connected, whether a failed connect or a lost connection is to be retried, and which
// remote devices the link can see; and the worker that keeps all that current while there is
// something to watch. It retries connects, reconnects a device that comes back, and refreshes
// the list of remote devices.
//
// The engine owns one tracker and hands its device operations to it. Where the tracker needs an
// operation that a derived engine may change (the availability checks, the state update,
// starting and stopping the worker, the disconnect), it calls the engine's, so that the derived
// engine's version is the one that runs. The worker runs on the tracker's threader with the
// engine as its worker object.
//
// Changes of the connection state are posted as "NID_DEVICE_CONNECTION_STATE_CHANGE", changes of
// the remote list as "NID_REMOTE_DEVICE_LIST_CHANGE" (EngineNotificationNames.h).
#include <atomic>
#include <cstdint>
#include <thread>

#include "DeviceControl/GeneratedCode/Engine/Src/RootModuleEngine.h"
#include "ZRFramework/Notification/NotificationCenter.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/Variant.h"
#include "ZRFramework/Threads/LEvent.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Threads/RetriggerableThreader.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/IArray.h"

class LDeviceConnectionTracker {
 public:
  using DeviceConnectionState = LRootModuleEngine::DeviceConnectionState;

  // engine owns the tracker and outlives it.
  explicit LDeviceConnectionTracker(LRootModuleEngine &engine);
  LDeviceConnectionTracker(const LDeviceConnectionTracker &) = delete;
  LDeviceConnectionTracker &operator=(const LDeviceConnectionTracker &) = delete;

  // ---- Devices (as the engine's operations of the same names say) ----

  int32_t FindDevices(ZR::IArray<ZR::Variant> &out);
  int32_t UpdateRemoteDeviceList(ZR::IArray<ZR::Variant> &out);
  int32_t GetDeviceInfo(const ZR::Variant &device, ZR::DeviceInfoRecord &record);
  bool IsDeviceAvailable(const ZR::Variant &device);
  bool IsSelectedDeviceAvailable();
  void GetConnectedDevice(ZR::Variant &device);
  DeviceConnectionState GetDeviceConnectionState();
  // Without a notice.
  void SetDeviceConnectionState(DeviceConnectionState state);

  // ---- The state machine ----

  void UpdateDeviceConnectionState();
  int32_t ConnectDevice(const ZR::Variant &device, bool retry);
  int32_t DisconnectDevice();
  int32_t EnableRemoteDeviceDiscovery(bool enable);
  void SetAutoReconnect(bool on);

  // ---- The worker ----

  int32_t StartWorker();
  void StopWorkerWhenIdle();
  bool StopWorker();
  // One run of the worker, on the threader's thread; ends by giving back the engine's internal
  // count taken by StartWorker.
  uint32_t Run();

 private:
  // The worker's loop (one run), posting to center.
  void RunWorkerLoop(const ZR::NotificationCenterRCPtr &center);
  // Step one of a worker pass: reconnects the selected or remembered device when the state asks
  // for it.
  void RetryConnection(const ZR::NotificationCenterRCPtr &center);
  // Whether the calling thread is the worker's.
  bool IsWorkerThread() const;
  ZR::RCPtr<ZR::LDeviceCommunicationBase> GetLink() const;
  void PostConnectionState(const ZR::NotificationCenterRCPtr &center, DeviceConnectionState state);
  static void PostRemoteDeviceCount(const ZR::NotificationCenterRCPtr &center, uint32_t count);

  LRootModuleEngine &mEngine;
  // Written by the UI thread (and by StopWorker on any thread), read by the worker at its next
  // check.
  std::atomic<bool> mStopRequested{true};
  bool mConnectRequested = false;  // guarded by mLock
  // Written by the UI thread, read by the worker at its next pass.
  std::atomic<bool> mAutoReconnect{false};
  std::atomic<bool> mRemoteDiscovery{false};
  bool mRemoteListProbed = false;  // UI thread only
  std::atomic<bool> mConnecting{false};
  int32_t mProbeResult = 0;  // UI thread only
  DeviceConnectionState mConnectionState = LRootModuleEngine::kDeviceNotConnected;  // mLock
  ZR::Array<ZR::Variant> mRemoteDevices;                                            // mLock
  ZR::Variant mSelectedDevice;                                                      // mLock
  // Runs the worker. It holds a reference on the engine from an accepted trigger until the run
  // has returned; the engine counts that reference as its own (internal) from the trigger to the
  // end of the run, so that letting the engine go stops the worker instead of being kept alive
  // by it, and so that the engine is never destroyed under a running worker.
  ZR::RetriggerableThreader mThreader;
  ZR::Variant mRememberedDevice;  // guarded by mLock
  // Guards the device fields, the connect request, the connection state and the remote list.
  // Taken before the link's lock and before the locks that posting takes.
  ZR::Mutex mLock;
  // Set by the threader when a run has finished; StopWorker waits for it.
  const ZR::RCPtr<ZR::LEvent> mWorkerDone;
  // The thread that runs the worker (the threader's one thread), once a run has begun.
  std::atomic<std::thread::id> mWorkerThread{};
};
