/*
 * Passes requests for the current device on to the library behind mLibrary, and brings the values
 * that library sends back to a single receiver. A request takes the library pointer, with a copy
 * of the current device where it needs one, under mLock and makes its call after the lock is left;
 * with no library it gets an error or, for a few ids, a value made here. In the other direction a
 * static callback queues a copy of the values and sets an event, and the worker's Deliver empties
 * the queue into the receiver. StartWorker has to run before values can be queued, because it
 * creates that event.
 */
#include "DeviceControl/GeneratedCode/Engine/Src/DeviceCommunication.h"

#include <exception>
#include <limits>
#include <new>
#include <string>
#include <thread>
#include <utility>

#include "ZRFramework/ObjectBase/VariantSerialization.h"
#include "ZRFramework/Platform/StandardError.h"
#include "ZRFramework/Threads/Clock.h"
#include "ZRFramework/Threads/ThreadConstants.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

namespace {

// What -9 and -10 read without a library: the entry GetOption names, and the one after it.
const wchar_t *const kNameTable[] = {L"Tavik Dazodavavoza", L"TRX88 Project Editor"};
// Bounds the index that GetParamValue computes, and follows the table when an entry is added.
constexpr int32_t kNameTableCount = static_cast<int32_t>(sizeof kNameTable / sizeof kNameTable[0]);

// How long a wait for a change of the remote list pauses between two polls.
constexpr uint32_t kRemoteListPollInterval = 250;

// Compares position by position, so the same devices in another order count as a different list.
bool SameDevices(const IArray<Variant> &a, const IArray<Variant> &b) {
  // Has to come first: the loop runs to a's count and would otherwise index past the end of a
  // shorter b.
  if (a.GetCount() != b.GetCount()) return false;
  for (int32_t i = 0; i < a.GetCount(); ++i) {
    const auto index = static_cast<uint32_t>(i);
    if (!a.GetConstPtrAt(index)->IsEqual(*b.GetConstPtrAt(index))) return false;
  }
  return true;
}

}  // namespace

// ---- LDeviceCommunicationBase ----

LDeviceCommunicationBase::LDeviceCommunicationBase() = default;

// For a link whose derived destructor or shut-down has already released the library,
// ReleaseLibrary finds none here and does nothing.
LDeviceCommunicationBase::~LDeviceCommunicationBase() {
  ReleaseLibrary();
  mReceiver.store(nullptr);
}

// Swaps the pointer without waiting for a delivery in progress; that wait belongs to
// EnableNotifications(false) of the derived link.
void LDeviceCommunicationBase::SetReceiver(DeviceCommunicationReceiver *receiver) {
  mReceiver.store(receiver);
}

DeviceCommunicationReceiver *LDeviceCommunicationBase::GetReceiver() const {
  return mReceiver.load();
}

ZRRESULT LDeviceCommunicationBase::LoadDeviceLibrary() { return E_FAIL; }

bool LDeviceCommunicationBase::IsLinkUp() const { return true; }

bool LDeviceCommunicationBase::NotifyConnectionState(int64_t state) {
  DeviceCommunicationReceiver *receiver = GetReceiver();
  if (receiver == nullptr) return false;
  // Held across the receiver's call, so WaitUntilIdle on another thread returns only after the
  // notice has been handled. A slow receiver also holds up other threads in GetLibrary, and with
  // it their requests.
  MutexLock lock(mLock);
  const bool linkUp = IsLinkUp();
  const Variant members[] = {Variant(state), Variant(linkUp)};
  Variant notice;
  notice.SetArray(members, 2);
  ParamValues list;
  list.SetFromParamValue(ParamDescriptor(kParamIDConnectionNotice), notice);
  receiver->OnDeviceParamValues(list);
  return linkUp;
}

// Taking the lock is the whole wait, and it is let go again at once. Calls into the library run
// outside mLock and are not waited for.
void LDeviceCommunicationBase::WaitUntilIdle() { MutexLock lock(mLock); }

void LDeviceCommunicationBase::EnableNotifications(bool enable) {
  mNotificationsEnabled.store(enable);
}

void LDeviceCommunicationBase::Activate() {}

// Pointer and count agree: a null pointer goes with 0. The pointer leads into filter itself, so
// filter must stay alive and unchanged until the library call has returned.
const GUID *LDeviceCommunicationBase::FilterData(const IArray<GUID> &filter, uint32_t &count) {
  const int32_t filterCount = filter.GetCount();
  count = filterCount > 0 ? static_cast<uint32_t>(filterCount) : 0;
  return count > 0 ? filter.GetConstData() : nullptr;
}

void LDeviceCommunicationBase::DecodeDeviceList(const Variant &list, IArray<Variant> &devices) {
  // GetArrayCount is 0 for anything but an Array; a record takes at least 12 bytes, so the count
  // always fits.
  devices.SetCount(static_cast<int32_t>(list.GetArrayCount()));
  uint32_t index = 0;
  // Records and elements advance together and the shorter side ends the loop. If the list
  // announces 3 records and only 2 can be walked, the third element stays as SetCount left it.
  for (ValueRecordWalker walker(list);
       walker.AtRecord() && index < static_cast<uint32_t>(devices.GetCount());
       walker.Next(), ++index) {
    walker.Decode(*devices.GetPtrAt(index));
  }
}

int32_t LDeviceCommunicationBase::FindDevices(const IArray<GUID> &filter,
                                              IArray<Variant> &devices) {
  // Emptied before the library is looked up, so both failure answers leave an empty list.
  // FindRemoteDevices differs: it leaves devices alone when it fails.
  devices.SetCount(0);
  HubLinkAgentInterface *library = GetLibrary();
  if (library == nullptr) return -1;
  uint32_t count = 0;
  const GUID *first = FilterData(filter, count);
  Variant found;
  if (library->FindDevices(first, count, &found) < 0) return E_FAIL;
  DecodeDeviceList(found, devices);
  return 0;
}

int32_t LDeviceCommunicationBase::FindRemoteDevices(const IArray<GUID> &filter,
                                                    IArray<Variant> &devices) {
  HubLinkAgentInterface *library = GetLibrary();
  if (library == nullptr) return -1;
  uint32_t count = 0;
  const GUID *first = FilterData(filter, count);
  Variant found;
  const int32_t result = library->FindRemoteDevices(first, count, &found, kRemoteSearchOnce,
                                                     kRemoteSearchArguments);
  if (result < 0) return result;
  DecodeDeviceList(found, devices);
  // Handed on unchanged because positive answers carry meaning: the connection tracker's worker
  // loop keeps to direct queries after an answer of exactly 1.
  return result;
}

int32_t LDeviceCommunicationBase::WaitForRemoteDeviceListChange(
    const IArray<GUID> &filter, IArray<Variant> &devices, uint32_t timeOut,
    const RemoteSearchArguments &arguments) {
  HubLinkAgentInterface *library = GetLibrary();
  if (library == nullptr) return -1;
  uint32_t count = 0;
  const GUID *first = FilterData(filter, count);
  // Each poll overwrites devices, so the list as the caller gave it is kept for the comparison. A
  // caller that passes an empty list and a time-out of 0 gets a plain query: 0 when devices were
  // found, 1 when there were none.
  const Array<Variant> before(devices);
  uint32_t elapsed = 0;
  for (;;) {
    Variant found;
    if (library->FindRemoteDevices(first, count, &found, kRemoteSearchPoll, arguments) < 0) {
      return E_FAIL;
    }
    DecodeDeviceList(found, devices);
    if (!SameDevices(before, devices)) return 0;
    // Checked after the poll, and counted in pauses only, not in the time the library takes. With
    // a timeOut of 600 the polls fall at 0, 250, 500 and 750, and the last one ends the wait with
    // 1.
    if (elapsed >= timeOut) return 1;
    Sleep(kRemoteListPollInterval);
    // Saturates rather than wraps, so that even the longest time-out ends.
    elapsed = elapsed > std::numeric_limits<uint32_t>::max() - kRemoteListPollInterval
                  ? std::numeric_limits<uint32_t>::max()
                  : elapsed + kRemoteListPollInterval;
  }
}

int32_t LDeviceCommunicationBase::ConnectDevice(const Variant &) { return -1; }

int32_t LDeviceCommunicationBase::DisconnectDevice() {
  Variant device;
  HubLinkAgentInterface *library = GetLibraryAndDevice(device);
  return library != nullptr ? library->DisconnectDevice(&device) : -1;
}

bool LDeviceCommunicationBase::IsDeviceConnected(const ConnectionCheckArguments &arguments) {
  Variant device;
  HubLinkAgentInterface *library = GetLibraryAndDevice(device);
  return library != nullptr && library->IsDeviceConnected(&device, arguments);
}

int32_t LDeviceCommunicationBase::GetConnectedDevice(Variant &device) {
  if (GetLibraryAndDevice(device) == nullptr) return -1;
  // By now device is filled, so a caller that gets -3 still learns which device is meant.
  return IsDeviceConnected(kConnectionCheckArguments) ? 0 : -3;
}

int32_t LDeviceCommunicationBase::GetDeviceInfo(const Variant &device, DeviceInfoRecord &record) {
  HubLinkAgentInterface *library = GetLibrary();
  return library != nullptr ? library->GetDeviceInfo(&device, &record) : -1;
}

int32_t LDeviceCommunicationBase::RequestParamRanges(const ParamRanges &ranges) {
  Variant device;
  HubLinkAgentInterface *library = GetLibraryAndDevice(device);
  return library != nullptr ? library->RequestParamRanges(&device, &ranges) : -1;
}

int32_t LDeviceCommunicationBase::RequestParamValues(const ParamDescriptors &descriptors) {
  Variant device;
  HubLinkAgentInterface *library = GetLibraryAndDevice(device);
  return library != nullptr ? library->RequestParamValues(&device, &descriptors) : -1;
}

int32_t LDeviceCommunicationBase::RequestParamValue(const ParamDescriptor &descriptor) {
  Variant device;
  HubLinkAgentInterface *library = GetLibraryAndDevice(device);
  return library != nullptr ? library->RequestParamValue(&device, &descriptor) : -1;
}

int32_t LDeviceCommunicationBase::GetParamRanges(void *first, void *second) {
  Variant device;
  HubLinkAgentInterface *library = GetLibraryAndDevice(device);
  return library != nullptr ? library->GetParamRanges(&device, first, second) : -1;
}

int32_t LDeviceCommunicationBase::GetParamValues(void *first, void *second) {
  Variant device;
  HubLinkAgentInterface *library = GetLibraryAndDevice(device);
  return library != nullptr ? library->GetParamValues(&device, first, second) : -1;
}

int32_t LDeviceCommunicationBase::SetParamValues(const ParamValues &values) {
  Variant device;
  HubLinkAgentInterface *library = GetLibraryAndDevice(device);
  return library != nullptr ? library->SetParamValues(&device, &values) : -1;
}

int32_t LDeviceCommunicationBase::GetParamValue(const ParamDescriptor &descriptor,
                                                Variant &value) {
  Variant device;
  if (HubLinkAgentInterface *library = GetLibraryAndDevice(device)) {
    return library->GetParamValue(&device, &descriptor, &value);
  }
  switch (descriptor.id) {
    case kParamIDConnected:
      value = Variant(IsLinkUp());
      return 0;
    case kParamIDMakerName:
    case kParamIDProductName: {
      int32_t option = 0;
      GetOption(option);
      const int32_t index = descriptor.id == kParamIDMakerName ? option : option + 1;
      // Option 0 gives index 0 for the maker and 1 for the product. GetOption is virtual: an
      // override answering 1 would still give a maker, but the product's index 2 is outside the
      // table and ends in E_FAIL.
      if (index < 0 || index >= kNameTableCount) break;
      const StringT<char, wchar_t> name{StringT<wchar_t, char>(kNameTable[index])};
      value.SetText(name.GetData());
      return 0;
    }
    case kParamIDLibraryValue: {
      // A derived link can answer here without a library by overriding this call; the base version
      // looks for the library again and gives -1 when there is still none.
      const int32_t result = GetParamValueFromDevice(value);
      if (result < 0) value.DetachValue();
      return result;
    }
    default:
      break;
  }
  // Unknown ids and names outside the table both end here. Emptying value keeps a caller from
  // reading its old content as the answer.
  value.DetachValue();
  return E_FAIL;
}

int32_t LDeviceCommunicationBase::SetParamValue(const ParamDescriptor &descriptor,
                                                const Variant &value) {
  // Handled before the library is looked up, so a notice never reaches the library. The receiver
  // is tested separately because NotifyConnectionState answers false both for a missing receiver
  // and for a link that is down.
  if (descriptor.id == kParamIDConnectionNotice) {
    if (GetReceiver() == nullptr) return E_FAIL;
    return NotifyConnectionState(value.GetInt64()) ? 0 : 1;
  }
  Variant device;
  if (HubLinkAgentInterface *library = GetLibraryAndDevice(device)) {
    return library->SetParamValue(&device, &descriptor, &value);
  }
  if (descriptor.id == kParamIDLibraryValue) return SetParamValueOnDevice(value);
  return E_FAIL;
}

// Calls the library directly and must not go through GetParamValue, whose branch without a library
// calls this method: the two would call each other without end. SetParamValueOnDevice and
// SetParamValue are paired in the same way.
int32_t LDeviceCommunicationBase::GetParamValueFromDevice(Variant &value) {
  Variant device;
  HubLinkAgentInterface *library = GetLibraryAndDevice(device);
  if (library == nullptr) return -1;
  const ParamDescriptor descriptor(kParamIDLibraryValue);
  return library->GetParamValue(&device, &descriptor, &value);
}

int32_t LDeviceCommunicationBase::SetParamValueOnDevice(const Variant &value) {
  Variant device;
  HubLinkAgentInterface *library = GetLibraryAndDevice(device);
  if (library == nullptr) return -1;
  const ParamDescriptor descriptor(kParamIDLibraryValue);
  return library->SetParamValue(&device, &descriptor, &value);
}

int32_t LDeviceCommunicationBase::GetOption(int32_t &option) {
  option = 0;
  return 0;
}

// Pointer and device are read in one hold of the lock, so they belong together. The link keeps
// ownership, and the pointer is good only until ReleaseLibrary. Without a library, device is left
// untouched, which GetConnectedDevice relies on.
HubLinkAgentInterface *LDeviceCommunicationBase::GetLibraryAndDevice(Variant &device) const {
  MutexLock lock(mLock);
  if (!mLibrary) return nullptr;
  device = mDevice;
  return mLibrary.get();
}

HubLinkAgentInterface *LDeviceCommunicationBase::GetLibrary() const {
  MutexLock lock(mLock);
  return mLibrary.get();
}

// Test and move happen in one hold of the lock, so of two threads that load at once only one
// installs its library. The parameter is a reference so that a refused library stays with the
// caller.
bool LDeviceCommunicationBase::SetLibrary(std::unique_ptr<HubLinkAgentInterface> &library) {
  MutexLock lock(mLock);
  if (mLibrary) return false;
  mLibrary = std::move(library);
  return true;
}

void LDeviceCommunicationBase::ReleaseLibrary() {
  std::unique_ptr<HubLinkAgentInterface> library;
  Variant device;
  {
    MutexLock lock(mLock);
    // Leaves mLibrary null, so later requests find no library and a repeated release does nothing.
    // This matters because the shut-down and both destructors call this method.
    library = std::move(mLibrary);
    device = mDevice;
  }
  // Called with mLock already left, so that other threads needing the lock do not wait for the
  // disconnect. The library is destroyed when the local pointer goes out of scope, after this
  // call.
  if (library) library->DisconnectDevice(&device);
}

void LDeviceCommunicationBase::StoreDevice(const Variant &device) {
  MutexLock lock(mLock);
  mDevice = device;
}

// ---- LDeviceCommunicationInterfaceT<1> ----

class LDeviceCommunicationInterfaceT<1>::MemberData::LDeviceCommunicationThreadWorker final
    : public LThreadWorker {
 public:
  explicit LDeviceCommunicationThreadWorker(MemberData &data) : mData(data) {}

  // One run empties the whole queue, so it does not matter how many lists a single wake-up stands
  // for.
  uint32_t Run(RCPtr<LRefCountedObject> *) override {
    mData.Deliver();
    return 0;
  }

 private:
  // The link that owns the data is held by the threader's parameter for as long as the thread
  // runs, so the data outlives every run.
  MemberData &mData;
};

void LDeviceCommunicationInterfaceT<1>::MemberData::Deliver() {
  FastMutexLock delivery(deliveryLock);
  // Written and cleared only while deliveryLock is held, so it names the thread of the current
  // pass and no other.
  deliveringThread.store(std::this_thread::get_id());
  // When notifications are off at the start, the lists stay queued. Switching them on sets no
  // event; the next list that arrives does.
  if (owner.AreNotificationsEnabled()) {
    RCPtr<ValueList> list;
    while (queue.TryDequeue(list)) {
      DeviceCommunicationReceiver *receiver = owner.GetReceiver();
      // Read again for every list, since the receiver may switch delivery off or be replaced
      // during the pass. With 3 lists queued and delivery switched off while the first is handled,
      // the other two are taken from the queue and discarded.
      if (owner.AreNotificationsEnabled() && receiver != nullptr) {
        try {
          receiver->OnDeviceParamValues(*list);
        } catch (const std::exception &e) {
          // Nothing above this thread could take the error; the next list is still delivered.
          Platform::WriteStandardError(std::string("Device values could not be delivered: ") +
                                       e.what() + "\n");
        }
      }
      list.Reset();
    }
  }
  // Must come before deliveryLock is released at the end of the scope; later, it could wipe out
  // the id of the next pass.
  deliveringThread.store(std::thread::id());
}

RCPtr<LDeviceCommunicationInterfaceT<1>> LDeviceCommunicationInterfaceT<1>::Create() {
  RCPtr<LDeviceCommunicationInterfaceT> link(new LDeviceCommunicationInterfaceT);
  // Kept out of the constructor because it makes a counted pointer to the link, which needs a
  // finished object already held by a reference.
  link->StartWorker();
  return link;
}

LDeviceCommunicationInterfaceT<1>::LDeviceCommunicationInterfaceT()
    : mMemberData(std::make_unique<MemberData>(*this)) {}

// Left to the base destructor, the release would come after mMemberData is destroyed, and a
// callback arriving then would use a queue that is gone.
LDeviceCommunicationInterfaceT<1>::~LDeviceCommunicationInterfaceT() {
  // The library may still call back into this object until it has been disconnected.
  ReleaseLibrary();
}

void LDeviceCommunicationInterfaceT<1>::StartWorker() {
  MemberData &data = *mMemberData;
  if (data.threader) return;
  // Worker and event come first because the threader is built from both.
  data.worker = RCPtr<LThreadWorker>(new MemberData::LDeviceCommunicationThreadWorker(data));
  data.event = RCPtr<LEvent>(new LEvent);
  data.threader = RCPtr<LEventGatedThreader>(new LEventGatedThreader(
      data.event, data.worker, RCPtr<LRefCountedObject>(this), THREAD_PRIORITY_NORMAL));
  // The threader's reference on this link is the link's own: releasing the last outside
  // reference runs the shut-down, which releases the threader.
  AdjustInternalRefCount(1);
}

ZRRESULT LDeviceCommunicationInterfaceT<1>::LoadDeviceLibrary() {
  if (GetLibrary() != nullptr) return 1;
  // The non-throwing form turns a failed allocation into null, and so into E_FAIL instead of an
  // exception.
  std::unique_ptr<HubLinkAgentInterface> library(new (std::nothrow) HubLinkAgentInterface);
  if (!library) return E_FAIL;
  // A library that cannot be loaded leaves a table whose every operation answers -1.
  library->Load(FindDeviceLibraryPath());
  // Installed only after Load, so other threads never see a table that is still being filled. If
  // another thread installed one in the meantime, the answer is 1 and this one is destroyed on
  // return.
  return SetLibrary(library) ? 0 : 1;
}

void LDeviceCommunicationInterfaceT<1>::EnableNotifications(bool enable) {
  // The flag has to change before the wait: a pass that starts after the wait then sees it off and
  // delivers nothing.
  LDeviceCommunicationBase::EnableNotifications(enable);
  // Waits for a running pass to end, unless this is the pass's own thread (a receiver that
  // switches delivery off), which would wait for itself.
  if (!enable && mMemberData->deliveringThread.load() != std::this_thread::get_id()) {
    // Taken only to wait for the running pass, and released at once.
    FastMutexLock wait(mMemberData->deliveryLock);
  }
}

int32_t LDeviceCommunicationInterfaceT<1>::ConnectDevice(const Variant &device) {
  HubLinkAgentInterface *library = GetLibrary();
  if (library == nullptr) return -1;
  // Stored before the connect, so requests made while it is under way already carry the new
  // device. It stays stored when the connect fails.
  StoreDevice(device);
  // The context is a plain pointer that holds no reference, which is why the library has to be
  // disconnected before the link's members go away.
  return library->ConnectDevice(&device, &LDeviceCommunicationInterfaceT::OnDeviceParamValues,
                                static_cast<void *>(this));
}

ZRRESULT LDeviceCommunicationInterfaceT<1>::ReleaseInternalReferences() {
  // The order matters: first no more deliveries, then no library to send values, and last the
  // thread that would deliver them.
  EnableNotifications(false);
  ReleaseLibrary();
  // Moving the pointer out makes a second call skip this block, so the count added by StartWorker
  // is taken back exactly once.
  if (RCPtr<LEventGatedThreader> threader = std::move(mMemberData->threader)) {
    // Stops the thread and waits for it; its reference on this link goes with it.
    threader.Reset();
    AdjustInternalRefCount(-1);
  }
  return LRefCountedObject::ReleaseInternalReferences();
}

void LDeviceCommunicationInterfaceT<1>::QueueDeviceParamValues(const Variant &values) {
  RCPtr<ValueList> list(new ValueList());
  list->CopyFrom(values);
  // Queued before the event is set; the other way round, the worker could wake to an empty queue
  // and leave this list waiting.
  mMemberData->queue.Enqueue(list);
  mMemberData->event->Set();
}

int32_t LDeviceCommunicationInterfaceT<1>::GetQueuedCount() const {
  return mMemberData->queue.GetCount();
}

int32_t LDeviceCommunicationInterfaceT<1>::GetQueueSlotCount() const {
  return mMemberData->queue.GetSlotCount();
}

// Runs on the library's thread and only copies and queues, so the receiver is not called from here
// and cannot hold that thread up.
void LDeviceCommunicationInterfaceT<1>::OnDeviceParamValues(void *context, int32_t,
                                                            const Variant *values) {
  if (context == nullptr || values == nullptr) return;
  // The library's thread runs C code above this frame: nothing may be thrown back into it.
  try {
    // Casts back to the very type that ConnectDevice turned into a void pointer; with another
    // class of the hierarchy the address could be wrong.
    static_cast<LDeviceCommunicationInterfaceT *>(context)->QueueDeviceParamValues(*values);
  } catch (const std::exception &e) {
    Platform::WriteStandardError(std::string("Device values could not be queued: ") + e.what() +
                                 "\n");
  } catch (...) {
    Platform::WriteStandardError("Device values could not be queued.\n");
  }
}

}  // namespace ZR
