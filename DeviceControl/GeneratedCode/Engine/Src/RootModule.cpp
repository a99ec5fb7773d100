/*
 * Holds the controller's parameter values in a cache indexed by offset from the root's first id,
 * and keeps cache, device link and change callback in step. Setup has to run before values can be
 * read or written. An online write enters by SetParamValueByID, comes up to SetParamValue, is
 * stored and reported by ForwardParamRequest, and then goes to the link. Device values enter
 * through OnDeviceParamValues and take the same storing path, marked so that they stop short of
 * the link. The by-id calls, the receiver and the notices share one recursive lock in mStore.
 */
#include "DeviceControl/GeneratedCode/Engine/Src/RootModule.h"

#include "ZRFramework/ObjectBase/VariantSerialization.h"

namespace ZR {

RCPtr<LRootModule> LRootModule::Create(bool offline) {
  RCPtr<LRootModule> root(new LRootModule(offline));
  root->CreateDeviceModule();
  return root;
}

LRootModule::LRootModule(bool offline) : IRootModule(offline), mStore(new Store) {
  // NotifyParamValueChanged writes to element 0 without checking the count, so the single element
  // must exist from the start.
  mStore->pending.SetCount(1);
}

LRootModule::~LRootModule() {
  // The link is silenced and disconnected first, while mStore still exists, because
  // OnDeviceParamValues takes the lock inside it.
  if (mDeviceCommunication) {
    mDeviceCommunication->EnableNotifications(false);
    mDeviceCommunication->DisconnectDevice();
    // The link keeps a plain pointer to its receiver; it must not outlive this root.
    if (mDeviceCommunication->GetReceiver() == static_cast<DeviceCommunicationReceiver *>(this)) {
      mDeviceCommunication->SetReceiver(nullptr);
    }
  }
  mStore.reset();
  mCache.Reset();
  mDeviceCommunication.Reset();
  DetachChild(mDevice.Get(), this);
  mDevice.Reset();
}

void LRootModule::CreateDeviceModule() {
  DetachChild(mDevice.Get(), this);
  mDevice = LDevice::Create();
}

RCPtr<IDevice> LRootModule::GetDeviceModule() { return mDevice; }

int32_t LRootModule::Setup(ChangeCallback callback, void *context, const RCPtr<LParamCache> &cache,
                           const RCPtr<IDeviceCommunication> &deviceCommunication,
                           int32_t firstParamID) {
  mChangeCallback = callback;
  mCallbackContext = context;
  mCache = cache;
  mDeviceCommunication = deviceCommunication;
  SetFirstParamID(nullptr, firstParamID, 0);

  if (mCache) {
    // With a first id of 1000, offset 5 asks the owner of id 1005 for its default and stores it in
    // cell 5. The unsigned sum wraps where a signed one would overflow, and an id without an owner
    // is passed over.
    for (int32_t offset = 0; offset < kDeviceParamCount; ++offset) {
      const auto id =
          static_cast<int32_t>(static_cast<uint32_t>(firstParamID) + static_cast<uint32_t>(offset));
      if (const ParameterizedModuleRCPtr owner = GetModuleForParamID(id)) {
        mCache->SetParamValue(ParamDescriptor(offset), owner->GetParamValueDefault(id), false);
      }
    }
    mCache->OnDefaultsStored(2);
  }

  if (mDeviceCommunication) {
    // The defaults are in the cache before this root becomes the receiver, so a default cannot
    // overwrite a value the device delivers to it.
    mDeviceCommunication->SetReceiver(this);
    mDeviceCommunication->EnableNotifications(true);
    mDeviceCommunication->Activate();
  }
  return 0;
}

int32_t LRootModule::ConnectDevice(const Variant &device) {
  const RCPtr<IDeviceCommunication> link = GetDeviceCommunication();
  if (!link) {
    SetOffline(true);
    return -1;
  }
  link->DisconnectDevice();
  const int32_t result = link->ConnectDevice(device);
  if (result < 0) {
    SetOffline(true);
    return result;
  }
  SetOffline(false);
  // Every value, then the one the library keeps; they arrive through the receiver.
  ParamRanges ranges;
  const ParamRange all{GetFirstParamID(), kDeviceParamCount};
  ranges.SetRanges(&all, 1);
  link->RequestParamRanges(ranges);
  link->RequestParamValue(ParamDescriptor(kParamIDLibraryValue));
  return result;
}

int32_t LRootModule::StopDeviceNotifications() {
  if (mDeviceCommunication) mDeviceCommunication->EnableNotifications(false);
  return 0;
}

RCPtr<LParamCache> LRootModule::GetParamCache() const { return mCache; }

RCPtr<IDeviceCommunication> LRootModule::GetDeviceCommunication() const {
  return mDeviceCommunication;
}

int32_t LRootModule::CallChangeCallback(const IArray<ParamValue> &changes, int32_t reason) {
  if (mChangeCallback == nullptr) return 0;
  return mChangeCallback(mCallbackContext, changes, reason);
}

bool LRootModule::IsParamReadFromDevice(int32_t) const { return false; }

// While this and IsParamReadFromDevice answer false, SetParamValue takes its storing path for
// every id and GetParamValue sends no request; an override changes that per id.
bool LRootModule::IsParamPassThrough(int32_t) const { return false; }

RCPtr<IDeviceCommunication> LRootModule::FindDeviceCommunication(
    const LParameterizedModule &module) {
  const ParameterizedModuleRCPtr root = module.GetRootModule();
  const auto *modelRoot = dynamic_cast<const LRootModule *>(root.Get());
  return modelRoot != nullptr ? modelRoot->GetDeviceCommunication() : nullptr;
}

// There is no range check here: ForwardParamRequest tests the offset beforehand, and GetParamInfo
// relies on the cache's negative result. With a first id of 1000, id 1629 becomes index 629.
ParamDescriptor LRootModule::CacheDescriptor(const ParamDescriptor &descriptor) const {
  return ParamDescriptor(static_cast<int32_t>(ParamOffset(descriptor.id, GetFirstParamID())),
                         descriptor.extra);
}

// ---- The tree's top ----

int32_t LRootModule::SetParamValue(const ParamDescriptor &descriptor, const Variant &value,
                                   bool fromDevice) {
  if (IsParamPassThrough(descriptor.id)) {
    if (fromDevice) NotifyParamValueChanged(descriptor, value, kChangeReasonPassThrough);
    return 0;
  }
  // For a local write this result is dropped: a value equal to the cached one, or one the cache
  // refuses, still goes to the link. Without a link the answer is -1 even though the value may
  // have been stored.
  const int32_t stored = ForwardParamRequest(descriptor, value);
  if (fromDevice) return stored;
  // A value from this side goes on to the device; what counts then is whether the link took it.
  const RCPtr<IDeviceCommunication> link = GetDeviceCommunication();
  return link ? link->SetParamValue(descriptor, value) : -1;
}

Variant LRootModule::GetParamValue(const ParamDescriptor &descriptor) const {
  if (IsParamReadFromDevice(descriptor.id)) {
    if (const RCPtr<IDeviceCommunication> link = GetDeviceCommunication()) {
      link->RequestParamValue(descriptor);
    }
  }
  return GetParamInfo(descriptor);
}

int32_t LRootModule::ForwardParamRequest(const ParamDescriptor &descriptor, const Variant &value) {
  if (ParamOffset(descriptor.id, GetFirstParamID()) >= static_cast<uint32_t>(kDeviceParamCount) ||
      !mCache) {
    return -1;
  }
  // Comparing and storing happen under the store lock, so that of two writers of the same value
  // only one reports a change.
  MutexLock lock(mStore->lock);
  const ParamDescriptor cacheDescriptor = CacheDescriptor(descriptor);
  Variant current;
  mCache->GetParamValue(cacheDescriptor, current);
  // An empty value does not replace a cached one. If the cell holds 3, writing 3 ends here with 0
  // and no notice, while writing 4 goes on to be stored and reported.
  if (value.GetType() == VariantType::Empty || value.IsEqual(current)) return 0;
  const int32_t stored = mCache->SetParamValue(cacheDescriptor, value, true);
  if (stored < 0) return -1;
  if (stored == 0) NotifyParamValueChanged(descriptor, value, kChangeReasonStored);
  return 0;
}

Variant LRootModule::GetParamInfo(const ParamDescriptor &descriptor) const {
  Variant value;
  if (!mCache || mCache->GetParamValue(CacheDescriptor(descriptor), value) < 0) return Variant();
  return value;
}

int32_t LRootModule::NotifyParamValueChanged(const ParamDescriptor &descriptor,
                                             const Variant &value, int32_t reason) {
  // The lock is held until the callback returns, because all notices share the one pending
  // element. It is recursive, so a notice raised on the same thread from inside the callback
  // overwrites the element the outer callback was given.
  MutexLock lock(mStore->lock);
  ParamValue &pending = *mStore->pending.GetPtrAt(0);
  pending.id = descriptor.id;
  pending.extra = descriptor.extra;
  pending.value = value;
  return CallChangeCallback(mStore->pending, reason);
}

int32_t LRootModule::SetParamValueByID(const ParamDescriptor &descriptor, const Variant &value) {
  MutexLock lock(mStore->lock);
  if (descriptor.id == kParamIDConnectionNotice) {
    // Neither stored nor routed: the link hands the notice straight back to the receiver.
    const RCPtr<IDeviceCommunication> link = GetDeviceCommunication();
    return link && link->NotifyConnectionState(value.GetInt64()) ? 0 : 1;
  }
  return IRootModule::SetParamValueByID(descriptor, value);
}

int32_t LRootModule::GetParamValueByID(const ParamDescriptor &descriptor, Variant &out) {
  MutexLock lock(mStore->lock);
  if (descriptor.id < 0) {
    if (const RCPtr<IDeviceCommunication> link = GetDeviceCommunication()) {
      return link->GetParamValue(descriptor, out);
    }
    out.DetachValue();
    return -1;
  }
  if (IsOffline() &&
      ParamOffset(descriptor.id, GetFirstParamID()) >= static_cast<uint32_t>(kDeviceParamCount)) {
    // Like the offline write, a read outside the table is refused rather than answered empty.
    out.DetachValue();
    return -1;
  }
  return IRootModule::GetParamValueByID(descriptor, out);
}

// ---- The link's receiver ----

void LRootModule::OnDeviceParamValues(const ParamValues &values) {
  MutexLock lock(mStore->lock);
  // One walk over the list: a device may send long lists.
  ParamValuesReader reader(values);
  for (;;) {
    Variant value;
    int32_t id = -1;
    Variant extra;
    int32_t result = 0;
    // A malformed element keeps id -1 and an empty value and is reported like any other.
    if (!reader.Next(value, id, extra, result)) break;
    const ParamDescriptor descriptor(id, extra);

    ParameterizedModuleRCPtr module;
    if (id >= 0) {
      module = GetModuleForParamID(id);
    } else if (IsSpecialParamID(id)) {
      module = GetModuleForSpecialParamID(descriptor);
    } else if (id == kParamIDConnected && value.GetBool()) {
      // No module is chosen for this id, so after the announcement the value is also reported
      // below.
      OnDeviceConnected();
    }
    if (module) {
      // The true flag makes SetParamValue return before it reaches the link, so the device is not
      // sent its own value.
      module->SetParamValueLocal(descriptor, value, true);
    } else {
      // Only the id is passed on; the element's extra is left out of the report.
      NotifyParamValueChanged(ParamDescriptor(id), value, kChangeReasonStored);
    }
  }
}

ZRRESULT LRootModule::OnDeviceRequest(int32_t, int32_t, const Variant &) { return E_FAIL; }

}  // namespace ZR
