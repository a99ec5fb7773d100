#pragma once
// The parameter model's front door. The engine creates and owns the model's three parts (the
// device link, the root module and the parameter cache), wires them together, and is the one
// object through which the rest of the program reads and writes parameter values by id and
// learns of every change. It also tracks one device of the device link: the device the program
// selected, whether it is connected, whether a failed connect or a lost connection is to be
// retried, and which remote devices the link can see; a worker thread keeps that state current
// while there is something to watch. That part lives in the engine's LDeviceConnectionTracker,
// to which the device operations below are handed.
//
// Everything the engine announces goes to the "application" notification centre, so it is
// delivered on the UI thread in the next idle pass:
//   "NID_PARAM_MODULE_STATE_CHANGE"       a ParamModuleStatePair per change when one or two
//                                         values changed, one ParamModuleStateList when three or
//                                         more did (the 630 values posted by Initialize)
//   "NID_DEVICE_CONNECTION_STATE_CHANGE"  an LHolder<LRootModuleEngine::DeviceConnectionState>
//   "NID_REMOTE_DEVICE_LIST_CHANGE"       an LHolder<unsigned int>, the number of remote devices
// The engine itself handles "NID_PARAM_MODULE_CHANGE_REQ" posted there with a
// ParamModuleStatePair: it writes the pair's value as SetParamValue does.
//
// Lock order (outermost first): the engine lock; the device link's lock; the locks that posting
// takes. The engine lock is never held together with the root module's store lock or the link's
// delivery lock.
#include <atomic>
#include <cstdint>
#include <memory>

#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "DeviceControl/GeneratedCode/Engine/Src/DeviceCommunication.h"
#include "DeviceControl/GeneratedCode/Engine/Src/HubLinkAgentInterface.h"
#include "DeviceControl/GeneratedCode/Engine/Src/ParamCache.h"
#include "DeviceControl/GeneratedCode/Engine/Src/RootModule.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationCenter.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/ObjectBase/Pair.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/TaggableObject.h"
#include "ZRFramework/ObjectBase/Variant.h"
#include "ZRFramework/ObjectBase/Wrapper.h"
#include "ZRFramework/Threads/ThreadWorker.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/IArray.h"

// The payloads of "NID_PARAM_MODULE_STATE_CHANGE": one changed value (its text is the id in
// unsigned decimal), or several changed values as one ParamValues list in the order of the
// changes. Subscribers accept both.
using ParamModuleStatePair =
    ZR::LPair<ZR::ParamDescriptor, ZR::Variant, &ZR::ParamDescriptorToString, ZR::LTaggableObject>;
using ParamModuleStateList = ZR::LWrapper<ZR::ParamValues, ZR::LRefCountedObject>;

class LDeviceConnectionTracker;

class LRootModuleEngine : public ZR::LNotificationClient, public ZR::LThreadWorker {
 public:
  enum DeviceConnectionState : int32_t {
    kDeviceNotConnected = 0,
    // A connect with retry failed while the device was available; the worker retries it.
    kDeviceConnectRequested = 1,
    // The connection was lost while auto reconnect was on and the device stayed available; the
    // worker reconnects the remembered device.
    kDeviceReconnectPending = 2,
    kDeviceConnected = 3,
  };

  // Shortest time between two sends of the pending value requests, by default.
  static constexpr uint32_t kDefaultParamRequestInterval = 67;
  // The worker's pause and the length of one wait for a change of the remote device list.
  static constexpr uint32_t kWorkerCycleTime = 1500;
  // Wait cycles before the worker makes a direct query of the remote devices.
  static constexpr int32_t kWaitCyclesPerDirectQuery = 8;
  // How long StopWorker waits for a run to end.
  static constexpr uint32_t kStopWorkerTimeLimit = 10000;

  // The fields take their initial values; the worker's thread exists but is not started.
  LRootModuleEngine();
  LRootModuleEngine(const LRootModuleEngine &) = delete;
  LRootModuleEngine &operator=(const LRootModuleEngine &) = delete;

  // ---- Notifications ----

  // Dispatches through the handler table once Initialize has finished; ignores everything
  // before.
  void ReceiveNotification(const ZR::NotificationDistributorRCPtr &sender,
                           const ZR::ConstNotificationRCPtr &notification) override;
  // Removes the handler entry, then the registration.
  ZRRESULT UnregisterNotification(const ZR::NotificationDistributorRCPtr &distributor,
                                  ZR::NotificationID id) override;

  // ---- Set-up ----

  // Registers for "NID_PARAM_MODULE_CHANGE_REQ" on the application centre (a failure raises
  // the failed-result error before any part exists), creates the device link, the root module
  // (offline) and the cache, wires them with firstParamID, and posts the 630 values once.
  // E_FAIL when the handler table cannot be created; otherwise 0. The worker is not started.
  virtual int32_t Initialize(int32_t firstParamID);
  // Hooks for derived engines: OnReleasing is called while the engine is let go and does
  // nothing here; QueryReady answers true.
  virtual void OnReleasing();
  virtual bool QueryReady();

  // ---- Values ----

  // E_FAIL, changing nothing, unless the connection state is kDeviceConnected. Otherwise the
  // root's by-id write; a failed write makes the engine look at the connection again.
  virtual int32_t SetParamValue(const ZR::ParamDescriptor &descriptor, const ZR::Variant &value);
  // The root's by-id read.
  virtual int32_t GetParamValue(const ZR::ParamDescriptor &descriptor, ZR::Variant &value);
  // Posts the current values of the listed ids (pass-through ids skipped); 0.
  virtual int32_t NotifyParamValuesChanged(const ZR::ParamDescriptors &descriptors);
  // Writes ids first .. first + count - 1 with their values into out from index start on,
  // growing out as needed; a negative start empties out and counts as 0. An element whose read
  // fails holds an empty value. 0; E_INVALIDARG when the elements would not fit an array.
  virtual int32_t GetParamValues(const ZR::ParamRange &range, ZR::IArray<ZR::ParamValue> &out,
                                 int32_t start);
  // Adds the descriptor to the pending requests (kept sorted, without duplicates, never
  // emptied) and sends all of them to the device at most once per request interval. 1 when the
  // requests only wait (not connected, or within the interval); the link's negative result when
  // the send failed; else 0.
  virtual int32_t RequestParamValue(const ZR::ParamDescriptor &descriptor);
  virtual void SetParamRequestInterval(uint32_t milliseconds);
  virtual uint32_t GetParamRequestInterval();

  // ---- Devices ----

  // The link's device search (empty filter); -1 with out emptied without a library.
  virtual int32_t FindDevices(ZR::IArray<ZR::Variant> &out);
  // While remote discovery is on, the list the worker keeps; otherwise one query of the link.
  // 0, or the query's negative result (out unchanged).
  virtual int32_t UpdateRemoteDeviceList(ZR::IArray<ZR::Variant> &out);
  // Disconnects, then connects device through the root module; the connect's result. On
  // success the device becomes the selected one; a failure with retry on an available device is
  // retried by the worker.
  virtual int32_t ConnectDevice(const ZR::Variant &device, bool retry);
  // Forgets the selected and remembered device and any connect request, and disconnects the
  // link's device; the link's result.
  virtual int32_t DisconnectDevice();
  // The selected device.
  virtual void GetConnectedDevice(ZR::Variant &device);
  virtual DeviceConnectionState GetDeviceConnectionState();
  // The link's device information record for device; -1 without a library.
  virtual int32_t GetDeviceInfo(const ZR::Variant &device, ZR::DeviceInfoRecord &record);
  // Switches remote discovery on (the first time, one query of the link decides whether it can
  // be: its result is answered now and on every later switching on) or off (0).
  virtual int32_t EnableRemoteDeviceDiscovery(bool enable);
  virtual void SetAutoReconnect(bool on);
  // The root module's answers.
  virtual bool IsParamReadFromDevice(int32_t id);
  virtual bool IsParamPassThrough(int32_t id);
  // Posts all 630 values as one list; 0.
  virtual int32_t NotifyAllParamValues();

  // ---- Factories, for derived engines ----

  // 630 empty cells.
  virtual ZR::RCPtr<ZR::LParamCache> CreateParamCache();
  // A root module created with the engine's root-offline-at-creation flag (the argument is not
  // used).
  virtual ZR::RCPtr<ZR::LRefCountedObject> CreateRootModule(bool offline);
  // The engine's device link, which never loads the device-control library by itself.
  virtual ZR::RCPtr<ZR::LRefCountedObject> CreateDeviceCommunication();

  // Posts changes: one pair each for one or two, one list for three or more, nothing for none.
  virtual void PostParamModuleStateChange(const ZR::IArray<ZR::ParamValue> &changes);

  // ---- Device connection (the worker's state machine) ----

  // False for an empty device; otherwise byte kDeviceInfoAvailableByte of the device's
  // information record (false when the link cannot give one).
  virtual bool IsDeviceAvailable(const ZR::Variant &device);
  virtual bool IsSelectedDeviceAvailable();
  // Works out the connection state from the link and the engine's fields and posts it when it
  // changed.
  virtual void UpdateDeviceConnectionState();
  // 0 started (also when the threader refused the trigger), 1 a run is going on, E_FAIL when a
  // stopping run did not end in time.
  virtual int32_t StartWorker();
  // Asks the worker to stop, without waiting, when nothing needs it.
  virtual void StopWorkerWhenIdle();
  // Asks the worker to stop and waits up to kStopWorkerTimeLimit for its run to end; true when
  // no run is left. On the worker's own thread it does not wait (the run is ending there).
  virtual bool StopWorker();

  // ---- The worker ----

  // One run of the worker on the threader's thread; 0.
  uint32_t Run(ZR::RCPtr<ZR::LRefCountedObject> *params) override;

  // ---- The object ----

  // Stops the worker (waiting for it), calls OnReleasing, unregisters from every distributor,
  // then the base test.
  ZRRESULT ReleaseInternalReferences() override;

  int32_t GetFirstParamID() const;
  ZR::RCPtr<ZR::LRefCountedObject> GetRootModule() const;

  // The root module's change callback; context is the engine.
  static int32_t OnParamModuleChange(void *context, const ZR::IArray<ZR::ParamValue> &changes,
                                     int32_t reason);

 protected:
  // Stops the root's notifications, then lets go of the root, the cache and the link. When the
  // last reference goes on the worker's own thread, the threader leaves that thread to end by
  // itself instead of waiting for it.
  ~LRootModuleEngine() override;

  // Handles "NID_PARAM_MODULE_CHANGE_REQ": a ParamModuleStatePair payload is written with
  // SetParamValue, anything else ignored; 1.
  ZR::NHRESULT OnParamModuleChangeRequest(const ZR::NotificationDistributorRCPtr &sender,
                                          const ZR::ConstNotificationRCPtr &notification);
  // Posts one ParamModuleStatePair of copies.
  void PostParamValueChange(const ZR::ParamDescriptor &descriptor, const ZR::Variant &value);

  // For derived engines: the parts as the engine holds them (null before Initialize), and the
  // connection state written without a notice (a derived engine that reports itself connected).
  ZR::RCPtr<ZR::LRootModule> GetModelRoot() const;
  ZR::RCPtr<ZR::LDeviceCommunicationBase> GetDeviceCommunication() const;
  ZR::RCPtr<ZR::LParamCache> GetParamCache() const;
  void SetDeviceConnectionState(DeviceConnectionState state);

 private:
  friend class LDeviceConnectionTracker;
  using HandlerTable = ZR::LNotificationHandler<LRootModuleEngine>;

  struct Links {
    LRootModuleEngine *engine = nullptr;  // back pointer; the engine owns the record
    ZR::RCPtr<ZR::LDeviceCommunicationBase> deviceCommunication;
    ZR::RCPtr<ZR::LParamCache> cache;
    ZR::RCPtr<ZR::LRootModule> root;
  };

  // Posts to the application centre (or to center when given). A payload made for the post
  // and moved in passes into the notification without a further reference.
  static void Post(const ZR::NotificationCenterRCPtr &center, const wchar_t *name,
                   ZR::ConstRCPtr<ZR::LRefCountedObject> payload);

  // Created by Initialize; used on the UI thread only.
  ZR::RCPtr<HandlerTable> mHandlerTable;
  // Set at the end of Initialize; received notifications are ignored until then.
  std::atomic<bool> mInitialized{false};
  // Set by Initialize before it creates the root; CreateRootModule passes it on.
  bool mRootOfflineAtCreation = false;
  // The pending requests, sorted by id (unsigned) and extra. UI thread only, like the interval
  // and the time of the last send.
  ZR::Array<ZR::ParamDescriptor> mPendingRequests;
  uint32_t mRequestInterval = kDefaultParamRequestInterval;
  uint32_t mLastRequestTime = 0;
  // Written by Initialize before the engine is shared, then only read.
  std::unique_ptr<Links> mLinks;
  // The device connection and its worker, made by the constructor. Its threader goes with it,
  // waiting for its thread unless this is that thread.
  std::unique_ptr<LDeviceConnectionTracker> mConnection;
};

using RootModuleEngineRCPtr = ZR::RCPtr<LRootModuleEngine>;
