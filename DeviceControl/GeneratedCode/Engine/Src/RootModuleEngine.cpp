/*
 * Creates the device link, the root module and the cache, and carries values between them and the
 * application notification centre. Initialize must run first, since it fills mLinks and opens the
 * gate for received notifications. Writes go to the root only in the connected state; what the
 * root then changes returns through the static OnParamModuleChange and leaves as a posted
 * notification. RequestParamValue gathers descriptors and sends them to the link at a limited
 * rate. Device and worker calls are handed to the connection tracker, whose state the write and
 * request paths consult.
 */
#include "DeviceControl/GeneratedCode/Engine/Src/RootModuleEngine.h"

#include <new>
#include <utility>
#include <vector>

#include "DeviceControl/GeneratedCode/Engine/Src/DeviceConnectionTracker.h"
#include "DeviceControl/GeneratedCode/Engine/Src/EngineNotificationNames.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/ObjectBase/VariantSerialization.h"
#include "ZRFramework/Threads/Clock.h"

using ZR::ConstNotificationRCPtr;
using ZR::ConstRCPtr;
using ZR::IArray;
using ZR::LRefCountedObject;
using ZR::NotificationCenterRCPtr;
using ZR::NotificationDistributorRCPtr;
using ZR::ParamDescriptor;
using ZR::ParamDescriptors;
using ZR::ParamValue;
using ZR::RCPtr;
using ZR::Variant;

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct ErrorLines {
  static constexpr int kInitializeRegistration = 312;
};

// Descriptor order of the pending requests: id compared unsigned, then extra in Variant order.
bool IsDescriptorLess(const ParamDescriptor &a, const ParamDescriptor &b) {
  // Unsigned order puts negative ids last: -2 counts as 4294967294 and sorts after 629.
  if (a.id != b.id) return static_cast<uint32_t>(a.id) < static_cast<uint32_t>(b.id);
  return a.extra.IsLess(b.extra);
}

// The element [id as Int32, extra] of a ParamDescriptors list.
Variant DescriptorElement(const ParamDescriptor &descriptor) {
  const Variant id(descriptor.id);
  const Variant *const members[] = {&id, &descriptor.extra};
  Variant element;
  element.SetArrayOfPointers(members, 2);
  return element;
}

}  // namespace

// mLinks is declared before mConnection, so the record exists when the tracker is given the
// engine. Its root, cache and link stay null until Initialize.
LRootModuleEngine::LRootModuleEngine()
    : mLinks(std::make_unique<Links>()),
      mConnection(std::make_unique<LDeviceConnectionTracker>(*this)) {
  mLinks->engine = this;
}

LRootModuleEngine::~LRootModuleEngine() {
  // Notifications go off first because the root's callback context is this engine as a plain
  // pointer, and GetRootModule hands out references that can keep the root alive longer.
  if (mLinks->root) mLinks->root->StopDeviceNotifications();
  mLinks->root.Reset();
  mLinks->cache.Reset();
  mLinks->deviceCommunication.Reset();
  mLinks.reset();
  // Then the connection tracker with its threader, which waits for its thread unless this is
  // that thread.
}

// ---- Notifications ----

void LRootModuleEngine::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                            const ConstNotificationRCPtr &notification) {
  if (mHandlerTable.IsNull() || !mInitialized.load()) return;
  // What the table does not handle goes nowhere: the base receives nothing.
  mHandlerTable->Dispatch(sender, notification);
}

ZRRESULT LRootModuleEngine::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                   ZR::NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return RemoveRegistration(distributor, id);
}

ZR::NHRESULT LRootModuleEngine::OnParamModuleChangeRequest(
    const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &notification) {
  // The cast gives null for a missing payload as well as for another type. SetParamValue's result
  // is dropped, so the sender of a refused request hears nothing.
  const auto *pair = dynamic_cast<const ParamModuleStatePair *>(notification->GetPayload().Get());
  if (pair != nullptr) SetParamValue(pair->first, pair->second);
  return 1;
}

// ---- Set-up ----

int32_t LRootModuleEngine::Initialize(int32_t firstParamID) {
  mHandlerTable = RCPtr<HandlerTable>(new (std::nothrow) HandlerTable(this));
  if (mHandlerTable.IsNull()) return E_FAIL;

  const NotificationCenterRCPtr center = ZR::GetApplicationNotificationCenter();
  const ZRRESULT registered =
      center.IsNull() ? E_INVALIDARG
                      : mHandlerTable->AddHandler(&LRootModuleEngine::OnParamModuleChangeRequest,
                                                  NotificationDistributorRCPtr(center),
                                                  kNidParamModuleChangeReq, 0);
  if (ZR::Failed(registered)) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(registered, "LRootModuleEngine::Initialize",
                                   ErrorLines::kInitializeRegistration);
  }

  mLinks->deviceCommunication =
      RCPtr<ZR::LDeviceCommunicationBase>::Downcast(CreateDeviceCommunication());
  // Set before the factory call, because CreateRootModule reads this field and ignores its
  // argument.
  mRootOfflineAtCreation = true;
  mLinks->root = RCPtr<ZR::LRootModule>::Downcast(CreateRootModule(true));
  mLinks->cache = CreateParamCache();
  if (mLinks->root) {
    mLinks->root->Setup(&LRootModuleEngine::OnParamModuleChange, this, mLinks->cache,
                        mLinks->deviceCommunication, firstParamID);
  }

  mInitialized.store(true);
  // Setup reports no defaults, so subscribers get their first values from this post.
  NotifyAllParamValues();
  return 0;
}

void LRootModuleEngine::OnReleasing() {}

bool LRootModuleEngine::QueryReady() { return true; }

RCPtr<ZR::LParamCache> LRootModuleEngine::CreateParamCache() {
  return ZR::LParamCache::Create(static_cast<uint32_t>(kDeviceParamCount));
}

RCPtr<LRefCountedObject> LRootModuleEngine::CreateRootModule(bool) {
  return ZR::LRootModule::Create(mRootOfflineAtCreation);
}

RCPtr<LRefCountedObject> LRootModuleEngine::CreateDeviceCommunication() {
  return ZR::LDeviceCommunicationInterfaceT<1>::Create();
}

int32_t LRootModuleEngine::GetFirstParamID() const {
  return mLinks->root ? mLinks->root->GetFirstParamID() : 0;
}

RCPtr<LRefCountedObject> LRootModuleEngine::GetRootModule() const { return mLinks->root; }

RCPtr<ZR::LRootModule> LRootModuleEngine::GetModelRoot() const { return mLinks->root; }

RCPtr<ZR::LDeviceCommunicationBase> LRootModuleEngine::GetDeviceCommunication() const {
  return mLinks->deviceCommunication;
}

RCPtr<ZR::LParamCache> LRootModuleEngine::GetParamCache() const { return mLinks->cache; }

// ---- Values ----

int32_t LRootModuleEngine::SetParamValue(const ParamDescriptor &descriptor, const Variant &value) {
  // Only kDeviceConnected passes; the two states that wait for a retry are refused like the
  // unconnected one.
  if (GetDeviceConnectionState() != kDeviceConnected) return E_FAIL;
  const RCPtr<ZR::LRootModule> root = GetModelRoot();
  const int32_t result = root ? root->SetParamValueByID(descriptor, value) : E_FAIL;
  // Any negative result leads to a new look at the connection, whatever its cause; the 1 of an
  // undelivered connection notice does not.
  if (result < 0) UpdateDeviceConnectionState();
  return result;
}

int32_t LRootModuleEngine::GetParamValue(const ParamDescriptor &descriptor, Variant &value) {
  const RCPtr<ZR::LRootModule> root = GetModelRoot();
  if (!root) {
    value.DetachValue();
    return E_FAIL;
  }
  return root->GetParamValueByID(descriptor, value);
}

int32_t LRootModuleEngine::NotifyParamValuesChanged(const ParamDescriptors &descriptors) {
  const uint32_t count = descriptors.GetArrayCount();
  if (count == 0) return 0;
  ZR::Array<ParamValue> changes;
  // One walk over the list: reading element i by index would walk it from the start each time.
  ZR::ValueRecordWalker walker(descriptors);
  for (uint32_t i = 0; i < count; ++i) {
    Variant element;
    // Without a record here, element stays empty and fails the array test below, which leaves id
    // -1.
    if (walker.AtRecord()) walker.Decode(element);
    walker.Next();
    // An element that is not [id, extra] gives id -1 and an empty extra, like the list's reader.
    ParamValue change;
    if (element.GetType() == ZR::VariantType::Array && element.GetArrayCount() == 2) {
      Variant id;
      Variant *const outputs[] = {&id, &change.extra};
      ZR::detail::DecodeArrayMembers(element, outputs, 2);
      change.id = id.GetInt32();
    }
    if (IsParamPassThrough(change.id)) continue;
    // The entry is its own descriptor, and its value is filled in place. The read's result is
    // ignored, so an id that cannot be read is posted all the same.
    GetParamValue(change, change.value);
    changes.AddItem(change);
  }
  // The form depends on what is left after skipping: four listed ids, two of them pass-through,
  // leave as two pairs and not as a list.
  PostParamModuleStateChange(changes);
  return 0;
}

int32_t LRootModuleEngine::NotifyAllParamValues() {
  ParamDescriptors descriptors(ZR::ParamRange{GetFirstParamID(), kDeviceParamCount});
  return NotifyParamValuesChanged(descriptors);
}

int32_t LRootModuleEngine::GetParamValues(const ZR::ParamRange &range, IArray<ParamValue> &out,
                                          int32_t start) {
  if (start < 0) {
    out.SetCount(0);
    start = 0;
  }
  if (range.count <= 0) return 0;
  // Summed in 64 bits, since start plus count can exceed the 32-bit range. With start 5 and count
  // 2, seven elements are needed and indexes 5 and 6 are written.
  const int64_t needed = int64_t{start} + range.count;
  if (needed > IArray<ParamValue>::kMaxCount) return E_INVALIDARG;
  if (out.GetCount() < needed && out.SetCount(static_cast<int32_t>(needed)) < 0) {
    return E_INVALIDARG;
  }
  for (int32_t k = 0; k < range.count; ++k) {
    ParamValue &element = *out.GetPtrAt(static_cast<uint32_t>(start + k));
    // Ids wrap like the 32-bit words they are.
    element.id =
        static_cast<int32_t>(static_cast<uint32_t>(range.first) + static_cast<uint32_t>(k));
    // The element doubles as the descriptor of the read, so an extra left from earlier use would
    // become part of the request.
    element.extra.DetachValue();
    GetParamValue(element, element.value);
  }
  return 0;
}

int32_t LRootModuleEngine::RequestParamValue(const ParamDescriptor &descriptor) {
  uint32_t low = 0;
  uint32_t high = static_cast<uint32_t>(mPendingRequests.GetCount());
  // Lower-bound search. Among ids 3, 7 and 9 with equal extras, looking for 7 tests 7, then 3, and
  // ends with low at 1, the match. Looking for 8 tests 7, then 9, and ends at 2, where 8 belongs.
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (IsDescriptorLess(*mPendingRequests.GetConstPtrAt(middle), descriptor)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  // low equals the count when the descriptor sorts after all others, so the bound is tested before
  // the element. If neither side is less, the two are equal.
  if (low < static_cast<uint32_t>(mPendingRequests.GetCount()) &&
      !IsDescriptorLess(descriptor, *mPendingRequests.GetConstPtrAt(low))) {
    *mPendingRequests.GetPtrAt(low) = descriptor;
  } else {
    mPendingRequests.InsertItem(low, descriptor);
  }

  // The descriptor is already in the list, so returning here does not lose it. No timer is set: it
  // goes out with a later call that gets past both tests.
  if (GetDeviceConnectionState() != kDeviceConnected) return 1;
  const uint32_t now = ZR::TimeGetTime();
  // The unsigned difference survives the clock's wrap. With the interval at 67, a last send at
  // 4294967290 and a time of 61 give 67, which still waits; at 62 the list goes out.
  if (now - mLastRequestTime <= mRequestInterval) return 1;
  // Noted before the send, so a failed send also uses up the interval.
  mLastRequestTime = now;

  std::vector<Variant> elements;
  elements.reserve(static_cast<size_t>(mPendingRequests.GetCount()));
  for (int32_t i = 0; i < mPendingRequests.GetCount(); ++i) {
    elements.push_back(
        DescriptorElement(*mPendingRequests.GetConstPtrAt(static_cast<uint32_t>(i))));
  }
  ParamDescriptors list;
  list.SetArray(elements.data(), static_cast<uint32_t>(elements.size()));
  const RCPtr<ZR::LDeviceCommunicationBase> link = GetDeviceCommunication();
  const int32_t result = link ? link->RequestParamValues(list) : -1;
  // Positive link results become 0, because 1 already means that the request is waiting.
  return result < 0 ? result : 0;
}

void LRootModuleEngine::SetParamRequestInterval(uint32_t milliseconds) {
  mRequestInterval = milliseconds;
}

uint32_t LRootModuleEngine::GetParamRequestInterval() { return mRequestInterval; }

bool LRootModuleEngine::IsParamReadFromDevice(int32_t id) {
  const RCPtr<ZR::LRootModule> root = GetModelRoot();
  return root && root->IsParamReadFromDevice(id);
}

bool LRootModuleEngine::IsParamPassThrough(int32_t id) {
  const RCPtr<ZR::LRootModule> root = GetModelRoot();
  return root && root->IsParamPassThrough(id);
}

// ---- Change fan-out ----

int32_t LRootModuleEngine::OnParamModuleChange(void *context, const IArray<ParamValue> &changes,
                                               int32_t) {
  // context is the engine pointer that Initialize gave to Setup. The root calls this under its
  // store lock, and the reason is not passed on to subscribers.
  static_cast<LRootModuleEngine *>(context)->PostParamModuleStateChange(changes);
  return 0;
}

void LRootModuleEngine::PostParamModuleStateChange(const IArray<ParamValue> &changes) {
  const int32_t count = changes.GetCount();
  // The list form serves NotifyParamValuesChanged; the root reports one change per call, so its
  // changes take the loop below and leave as pairs.
  if (count >= 3) {
    RCPtr<ParamModuleStateList> list(new ParamModuleStateList());
    list->SetParamValues(changes.GetConstData(), static_cast<uint32_t>(count));
    Post(nullptr, kNidParamModuleStateChange, std::move(list));
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    const ParamValue &change = *changes.GetConstPtrAt(static_cast<uint32_t>(i));
    PostParamValueChange(change, change.value);
  }
}

void LRootModuleEngine::PostParamValueChange(const ParamDescriptor &descriptor,
                                             const Variant &value) {
  // The pair needs its own copies: delivery comes later, and the root reuses the element these
  // references may point into.
  RCPtr<ParamModuleStatePair> pair(new ParamModuleStatePair(descriptor, value));
  Post(nullptr, kNidParamModuleStateChange, std::move(pair));
}

void LRootModuleEngine::Post(const NotificationCenterRCPtr &center, const wchar_t *name,
                             ConstRCPtr<LRefCountedObject> payload) {
  const NotificationCenterRCPtr target =
      center.IsNull() ? ZR::GetApplicationNotificationCenter() : center;
  if (target.IsNull()) return;
  // Nobody is told when a post fails: the centre refuses only while it is torn down.
  target->PostNotification(ZR::LNotification::Create(name, std::move(payload)));
}

// ---- Devices: the connection tracker's ----

int32_t LRootModuleEngine::FindDevices(IArray<Variant> &out) {
  return mConnection->FindDevices(out);
}

int32_t LRootModuleEngine::UpdateRemoteDeviceList(IArray<Variant> &out) {
  return mConnection->UpdateRemoteDeviceList(out);
}

int32_t LRootModuleEngine::ConnectDevice(const Variant &device, bool retry) {
  return mConnection->ConnectDevice(device, retry);
}

int32_t LRootModuleEngine::DisconnectDevice() { return mConnection->DisconnectDevice(); }

void LRootModuleEngine::GetConnectedDevice(Variant &device) {
  mConnection->GetConnectedDevice(device);
}

LRootModuleEngine::DeviceConnectionState LRootModuleEngine::GetDeviceConnectionState() {
  return mConnection->GetDeviceConnectionState();
}

void LRootModuleEngine::SetDeviceConnectionState(DeviceConnectionState state) {
  // No notice goes with this, but the new state counts at once in SetParamValue and
  // RequestParamValue, which read it before they act.
  mConnection->SetDeviceConnectionState(state);
}

int32_t LRootModuleEngine::GetDeviceInfo(const Variant &device, ZR::DeviceInfoRecord &record) {
  return mConnection->GetDeviceInfo(device, record);
}

int32_t LRootModuleEngine::EnableRemoteDeviceDiscovery(bool enable) {
  return mConnection->EnableRemoteDeviceDiscovery(enable);
}

void LRootModuleEngine::SetAutoReconnect(bool on) { mConnection->SetAutoReconnect(on); }

bool LRootModuleEngine::IsDeviceAvailable(const Variant &device) {
  return mConnection->IsDeviceAvailable(device);
}

bool LRootModuleEngine::IsSelectedDeviceAvailable() {
  return mConnection->IsSelectedDeviceAvailable();
}

void LRootModuleEngine::UpdateDeviceConnectionState() {
  mConnection->UpdateDeviceConnectionState();
}

int32_t LRootModuleEngine::StartWorker() { return mConnection->StartWorker(); }

void LRootModuleEngine::StopWorkerWhenIdle() { mConnection->StopWorkerWhenIdle(); }

bool LRootModuleEngine::StopWorker() { return mConnection->StopWorker(); }

uint32_t LRootModuleEngine::Run(RCPtr<LRefCountedObject> *) { return mConnection->Run(); }

// ---- The object ----

ZRRESULT LRootModuleEngine::ReleaseInternalReferences() {
  // The worker is asked to stop before the derived engine's hook runs, and the registrations are
  // still in place during that hook.
  StopWorker();
  OnReleasing();
  UnregisterAll();
  return LRefCountedObject::ReleaseInternalReferences();
}
