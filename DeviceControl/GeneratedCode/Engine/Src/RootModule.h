#pragma once
// The model's root: the one place where the controller's parameter values live. It owns the
// device tree, the parameter cache and the device link, and reports every value that changes
// through a change callback (the engine's).
//
// Offline (from creation, and after a failed connect) the by-id reads and writes of ids 0 to 629
// work on the cache alone. Online they go through the module that owns the id and writes are
// sent to the device link; device-side values come back through the receiver.
#include <cstdint>
#include <memory>

#include "DeviceControl/GeneratedCode/Engine/Inc/IDeviceCommunication.h"
#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "DeviceControl/GeneratedCode/Engine/Src/Device.h"
#include "DeviceControl/GeneratedCode/Engine/Src/ParamCache.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/IArray.h"

namespace ZR {

// The device link's pseudo-parameters that the root treats specially (-2, -4, -8) are declared
// with the link's interface.

// Why a change is reported: stored in the cache (or a device-side value no module owns), or a
// device-side value of a parameter that bypasses the cache.
inline constexpr int32_t kChangeReasonStored = 0;
inline constexpr int32_t kChangeReasonPassThrough = 2;

class LRootModule : public IRootModule, public DeviceCommunicationReceiver {
 public:
  // Receives the changes (here always one at a time) and the reason; called under the root's
  // store lock, so it must not call back into the root from another thread and wait for it.
  using ChangeCallback = int32_t (*)(void *context, const IArray<ParamValue> &changes,
                                     int32_t reason);

  // A root with its device tree, unwired; the engine passes offline true.
  static RCPtr<LRootModule> Create(bool offline);

  // Wires the tree from firstParamID, fills the cache with the 630 defaults (reporting none),
  // then makes this root the link's receiver and switches the link's notifications on. Either
  // of cache and link may be null: the root then keeps no values or talks to no device.
  // Answers 0.
  virtual int32_t Setup(ChangeCallback callback, void *context, const RCPtr<LParamCache> &cache,
                        const RCPtr<IDeviceCommunication> &deviceCommunication,
                        int32_t firstParamID);
  // Disconnects the link's device and connects device. A failure leaves the root offline and is
  // returned; a success puts it online and asks the device for every value (and for -8).
  virtual int32_t ConnectDevice(const Variant &device);
  // Switches the link's notifications off; 0.
  virtual int32_t StopDeviceNotifications();
  virtual RCPtr<LParamCache> GetParamCache() const;
  virtual RCPtr<IDeviceCommunication> GetDeviceCommunication() const;
  // Calls the change callback with its context; 0 without a callback.
  virtual int32_t CallChangeCallback(const IArray<ParamValue> &changes, int32_t reason);
  // Whether a read asks the device first, and whether a value bypasses the cache: never.
  virtual bool IsParamReadFromDevice(int32_t id) const;
  virtual bool IsParamPassThrough(int32_t id) const;
  virtual void CreateDeviceModule();

  // ---- The tree's top ----

  // Stores in the cache unless pass-through, then, unless the value came from the device, sends
  // it to the link and answers the link's result.
  int32_t SetParamValue(const ParamDescriptor &descriptor, const Variant &value,
                        bool fromDevice) override;
  Variant GetParamValue(const ParamDescriptor &descriptor) const override;
  // Stores a non-empty value that differs from the cached one and reports it (reason 0).
  // Answers 0, also when nothing changed; -1 for an id outside the 630 or a value the cache
  // refuses.
  int32_t ForwardParamRequest(const ParamDescriptor &descriptor, const Variant &value) override;
  // The cached value; empty when there is none.
  Variant GetParamInfo(const ParamDescriptor &descriptor) const override;
  // Gives the change callback the one change (the root's pending change, reused).
  int32_t NotifyParamValueChanged(const ParamDescriptor &descriptor, const Variant &value,
                                  int32_t reason) override;
  // As the interface's, under the store lock; a write of -4 becomes the link's connection notice
  // (0 delivered, 1 no receiver or no link), online or offline.
  int32_t SetParamValueByID(const ParamDescriptor &descriptor, const Variant &value) override;
  // As the interface's, under the store lock; a negative id is answered by the link (-1 with an
  // empty output without one); offline, an id outside the cache answers -1.
  int32_t GetParamValueByID(const ParamDescriptor &descriptor, Variant &out) override;
  RCPtr<IDevice> GetDeviceModule() override;

  // ---- The link's receiver ----

  // Routes each device-side value to the module that owns its id (which passes it up to be
  // stored, reported only when it changed, and not sent back); a value no module owns is
  // reported without being stored. A true -2 (connected) is announced down the tree first.
  void OnDeviceParamValues(const ParamValues &values) override;
  ZRRESULT OnDeviceRequest(int32_t code, int32_t argument, const Variant &data) override;

  // The device link of the model's root above module, when module's tree has one.
  static RCPtr<IDeviceCommunication> FindDeviceCommunication(const LParameterizedModule &module);

 protected:
  explicit LRootModule(bool offline);
  // Switches the link's notifications off, disconnects its device and stops being its receiver,
  // then lets go of the store, the cache, the link and the device tree.
  ~LRootModule() override;

 private:
  // The index of id in the cache: its offset from the root's first id.
  ParamDescriptor CacheDescriptor(const ParamDescriptor &descriptor) const;

  struct Store {
    // Serialises the by-id operations, the receiver and every change notice. Recursive: a
    // connection notice comes back to the receiver from inside the by-id write. Taken before the
    // cache's lock and the link's lock, never while holding either.
    Mutex lock;
    // The change handed to the callback, one element reused by every notice; guarded by lock.
    Array<ParamValue> pending;
  };

  // Set by Setup on the initialising thread before anything else reaches the root, then only
  // read.
  RCPtr<LDevice> mDevice;
  ChangeCallback mChangeCallback = nullptr;
  void *mCallbackContext = nullptr;
  RCPtr<IDeviceCommunication> mDeviceCommunication;
  RCPtr<LParamCache> mCache;
  std::unique_ptr<Store> mStore;
};

using RootModuleRCPtr = RCPtr<LRootModule>;

}  // namespace ZR
