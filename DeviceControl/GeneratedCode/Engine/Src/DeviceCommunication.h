#pragma once
// The device link: the device model's way to the maker's device-control library.
//
// LDeviceCommunicationBase carries the link's state and behaviour: the current device (a copy
// goes with every request to the library), the receiver of device-side values, and the answers
// to the pseudo-parameters that the link gives itself while no library is loaded.
// LDeviceCommunicationInterfaceT<1> is the link the engine creates: it can load the library,
// connects devices through it, and delivers the values the library sends back to the receiver,
// in arrival order, on a worker thread of its own.
//
// Nothing in this program loads the library, so the link runs without one for the program's
// whole life: library operations answer -1 (IsDeviceConnected false), the value callback is never
// called and the worker stays idle.
//
// Lock order of the device model, outermost first: the engine lock or the link's delivery lock;
// the root module's store lock; the link's lock; then, innermost, the parameter cache's lock, the
// link's queue lock and the locks that posting a notification takes. The engine lock is never
// held together with the store lock or the delivery lock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "DeviceControl/GeneratedCode/Engine/Inc/IDeviceCommunication.h"
#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "DeviceControl/GeneratedCode/Engine/Src/HubLinkAgentInterface.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/Variant.h"
#include "ZRFramework/ObjectBase/Wrapper.h"
#include "ZRFramework/Threads/EventGatedThreader.h"
#include "ZRFramework/Threads/FastMutex.h"
#include "ZRFramework/Threads/LEvent.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Threads/ThreadWorker.h"
#include "ZRFramework/Utilities/Storage/IArray.h"
#include "ZRFramework/Utilities/Storage/RCPtrQueue.h"

namespace ZR {

class LDeviceCommunicationBase : public IDeviceCommunication {
 public:
  // The kind of link; the engine's link answers 1.
  virtual int32_t GetKind() const = 0;

  // The receiver is not owned; its owner clears it before it goes away.
  void SetReceiver(DeviceCommunicationReceiver *receiver) override;
  DeviceCommunicationReceiver *GetReceiver() const override;
  // Gives the link its library: E_FAIL here (a link that cannot load one).
  virtual ZRRESULT LoadDeviceLibrary();
  // Whether the link itself works: always.
  virtual bool IsLinkUp() const;
  // Hands the receiver, at once, on this thread and holding the link's lock, a list with one
  // element for id -4 whose value is [state as Int64, IsLinkUp as Bool]; answers IsLinkUp.
  // False, with nothing delivered, without a receiver.
  bool NotifyConnectionState(int64_t state) override;
  // Returns once no other thread is inside an operation that holds the link's lock.
  virtual void WaitUntilIdle();
  // Here only sets the flag.
  void EnableNotifications(bool enable) override;
  bool AreNotificationsEnabled() const { return mNotificationsEnabled.load(); }
  // Does nothing.
  void Activate() override;

  // ---- Device searches ----

  // Empties devices, then asks the library for the devices that match filter (an empty filter
  // matches all) and fills devices with them. 0; -1 without a library; E_FAIL when the library
  // fails.
  virtual int32_t FindDevices(const IArray<GUID> &filter, IArray<Variant> &devices);
  // Asks the library for its list of remote devices once (kRemoteSearchOnce with
  // kRemoteSearchArguments). A
  // negative answer is returned with devices unchanged; otherwise devices becomes the list
  // (emptied when the library gave none) and the library's own answer is returned. -1 without a
  // library.
  virtual int32_t FindRemoteDevices(const IArray<GUID> &filter, IArray<Variant> &devices);
  // Polls the library's remote list (kRemoteSearchPoll with the arguments) every 250 ms of the
  // clock until it differs from devices as given, or timeOut ms have passed; devices holds the
  // last list the library gave. 0 changed; 1 no change within timeOut (a time-out of 0 polls
  // once); -1 without a library; E_FAIL when the library fails.
  virtual int32_t WaitForRemoteDeviceListChange(const IArray<GUID> &filter,
                                                IArray<Variant> &devices, uint32_t timeOut,
                                                const RemoteSearchArguments &arguments);

  // ---- The device ----

  // -1 here: this link connects nothing.
  int32_t ConnectDevice(const Variant &device) override;
  int32_t DisconnectDevice() override;
  // The library's answer for the current device (which stays stored after a disconnect), or -1
  // without a library (IsDeviceConnected: false).
  virtual bool IsDeviceConnected(const ConnectionCheckArguments &arguments);
  // Copies the current device to device: 0 when the library reports it connected (asked with
  // kConnectionCheckArguments), -3 when it does not; -1, with device unchanged, without a
  // library.
  virtual int32_t GetConnectedDevice(Variant &device);
  // Fills record for device (not the current one); the library's answer, -1 without a library.
  virtual int32_t GetDeviceInfo(const Variant &device, DeviceInfoRecord &record);

  // ---- Values (the library's answer, or -1 without a library) ----

  int32_t RequestParamRanges(const ParamRanges &ranges) override;
  virtual int32_t RequestParamValues(const ParamDescriptors &descriptors);
  int32_t RequestParamValue(const ParamDescriptor &descriptor) override;
  // The two values are the library's own, passed through unchanged.
  virtual int32_t GetParamRanges(void *first, void *second);
  virtual int32_t GetParamValues(void *first, void *second);
  virtual int32_t SetParamValues(const ParamValues &values);
  // With a library, every id goes to the library. Without one: -2 gives a Bool holding IsLinkUp
  // and -9 / -10 the maker's / product's name as Text (0); -8 gives -1 and any other id E_FAIL,
  // with value emptied.
  int32_t GetParamValue(const ParamDescriptor &descriptor, Variant &value) override;
  // -4 is a connection notice with value's GetInt64 reading (0 delivered and the link up, 1
  // not up; E_FAIL without a receiver), with or without a library. Every other id goes to the
  // library; without one, -8 gives -1 and any other id E_FAIL.
  int32_t SetParamValue(const ParamDescriptor &descriptor, const Variant &value) override;
  // The value the library keeps under id -8; -1 without a library.
  virtual int32_t GetParamValueFromDevice(Variant &value);
  virtual int32_t SetParamValueOnDevice(const Variant &value);
  // Which entry of the name table -9 reads (-10 reads the next one): writes 0 to option; 0.
  virtual int32_t GetOption(int32_t &option);

 protected:
  LDeviceCommunicationBase();
  // Disconnects the current device through a library that is still there, then lets go of it;
  // clears the receiver.
  ~LDeviceCommunicationBase() override;

  // The library, or null; the current device is copied into device under the link's lock.
  HubLinkAgentInterface *GetLibraryAndDevice(Variant &device) const;
  HubLinkAgentInterface *GetLibrary() const;
  // Installs library (when none is there yet; otherwise answers false and leaves library).
  bool SetLibrary(std::unique_ptr<HubLinkAgentInterface> &library);
  // Disconnects the current device through the library, if one is there, and destroys it.
  void ReleaseLibrary();
  // Stores a copy of device as the current one.
  void StoreDevice(const Variant &device);

 private:
  // Reads the library's device list out of list into devices.
  static void DecodeDeviceList(const Variant &list, IArray<Variant> &devices);
  // The filter's first GUID (null when it has none) and its count.
  static const GUID *FilterData(const IArray<GUID> &filter, uint32_t &count);

  // Guards mDevice and mLibrary; held for a connection notice's whole delivery. Calls into the
  // library are made after it is left.
  mutable Mutex mLock;
  // Created at most once; destroyed by the shut-down or the destructor, when no other thread
  // uses the link. Guarded by mLock.
  std::unique_ptr<HubLinkAgentInterface> mLibrary;
  Variant mDevice;  // guarded by mLock; the device last given to ConnectDevice
  std::atomic<bool> mNotificationsEnabled{false};
  std::atomic<DeviceCommunicationReceiver *> mReceiver{nullptr};  // not owned
};

template <int Kind>
class LDeviceCommunicationInterfaceT;

// The engine's link. Device-side values that the library hands to the value callback are copied,
// queued and delivered to the receiver by the link's worker, in arrival order; the queue grows
// as needed and never drops a list.
template <>
class LDeviceCommunicationInterfaceT<1> : public LDeviceCommunicationBase {
 public:
  using ValueList = LWrapper<ParamValues, LRefCountedObject>;

  // A link with no library and its worker running. The worker holds a reference on the link,
  // counted as the link's own, so that releasing the last outside reference shuts the link
  // down.
  static RCPtr<LDeviceCommunicationInterfaceT> Create();

  int32_t GetKind() const override { return 1; }
  // Loads the library: 1 when it has one already; 0 when it has one now, also when the library
  // could not be loaded (every library operation then answers -1); E_FAIL when the table could
  // not be created.
  ZRRESULT LoadDeviceLibrary() override;
  // Off returns only after a running delivery has ended.
  void EnableNotifications(bool enable) override;
  // Stores a copy of device as the current one and connects it through the library; the
  // library's answer (negative: not connected), -1 without a library.
  int32_t ConnectDevice(const Variant &device) override;
  // Switches notifications off, disconnects and destroys the library, and stops the worker.
  ZRRESULT ReleaseInternalReferences() override;

  // What the library's value callback does: queues a copy of values and wakes the worker.
  void QueueDeviceParamValues(const Variant &values);
  // The number of lists waiting for delivery, and the slots of the ring that holds them.
  int32_t GetQueuedCount() const;
  int32_t GetQueueSlotCount() const;

 protected:
  // A link without its worker; the factory of the class (Create, or a derived class's own)
  // calls StartWorker once the link is held by a reference pointer.
  LDeviceCommunicationInterfaceT();
  ~LDeviceCommunicationInterfaceT() override;
  // Creates the worker's threader, which holds a reference on this link; once only.
  void StartWorker();

 private:
  struct MemberData {
    class LDeviceCommunicationThreadWorker;

    explicit MemberData(LDeviceCommunicationInterfaceT &link) : owner(link) {}

    // The worker's run: delivers every queued list while notifications are on.
    void Deliver();

    RCPtr<LEventGatedThreader> threader;  // null after the shut-down
    RCPtr<LEvent> event;                  // wakes the threader
    Mutex queueLock;                      // the queue's own lock (innermost)
    // Lists waiting for the worker; filled by the callback on any thread, drained only by the
    // worker. Guarded by queueLock.
    RCPtrQueue<ValueList, 256, Mutex> queue{&queueLock};
    // Held by the worker for a whole delivery pass, so that switching notifications off can
    // wait for a pass to end.
    FastMutex deliveryLock;
    RCPtr<LThreadWorker> worker;
    // The thread inside a delivery pass, so that a receiver switching delivery off does not
    // wait for its own pass; no thread between passes.
    std::atomic<std::thread::id> deliveringThread{};
    LDeviceCommunicationInterfaceT &owner;
  };

  // The library's value callback; context is the link.
  static void OnDeviceParamValues(void *context, int32_t reserved, const Variant *values);

  const std::unique_ptr<MemberData> mMemberData;
};

using DeviceCommunicationBaseRCPtr = RCPtr<LDeviceCommunicationBase>;
using DeviceCommunicationInterfaceRCPtr = RCPtr<LDeviceCommunicationInterfaceT<1>>;

}  // namespace ZR
