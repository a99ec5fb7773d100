/*
 * Resolves port names to open ports, passes outgoing bytes to them and holds the process-wide comm
 * object. An open lists the backend's names, picks one, then reuses a port from the list or
 * creates, lists and opens a new one. A refresh takes the same open path and falls back to
 * reopening the port it was given. The process-wide pointer and the two port lists mark the
 * references they hold as internal, which lets a release see whether an outside holder is left;
 * that mark must be raised and lowered together with the reference it stands for. A send works
 * from the caller's port reference and looks in neither list.
 */
#include "ZRFramework/Midi/MidiComm.h"

#include <type_traits>
#include <utility>

#include "ZRFramework/Midi/MidiBackendSelection.h"
#include "ZRFramework/Midi/MidiConnectionStatusChangedNotificationData.h"
#include "ZRFramework/Midi/MidiNotificationNames.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Platform/Midi/MidiBytes.h"

namespace ZR {

namespace {

// Waits of a send: for the previous System Exclusive message, and for this one to go out.
constexpr uint32_t kSendTimeoutMs = 10000;

// The process-wide comm object and the backend its next incarnation gets. Never destroyed, so
// that a comm object released during exit still finds them.
struct Instance {
  Mutex lock;
  RCPtr<LMidiComm> comm;                 // guarded by lock; one internal reference of comm
  std::shared_ptr<IMidiBackend> backend;  // guarded by lock
};

Instance &GetInstance() {
  static Instance *const instance = new Instance();
  return *instance;
}

// These overloads give both port kinds one spelling, so that the templates below need no branch
// for the kind of port.
bool IsValid(LMidiCapturePort &port) { return port.IsMidiInDeviceValid(); }
bool IsValid(LMidiRenderPort &port) { return port.IsMidiOutDeviceValid(); }

// Opens the port again after its device went away. A capture port is started as well: a port
// that is open but not started would never deliver input.
MMRESULT Reopen(LMidiCapturePort &port) {
  MMRESULT result = port.Open();
  if (result == MMSYSERR_NOERROR) {
    result = port.Start();
    // Closed again, so that the port has no handle and the next refresh sees it as closed and
    // tries the whole open once more.
    if (result != MMSYSERR_NOERROR) port.Close();
  }
  return result;
}
MMRESULT Reopen(LMidiRenderPort &port) { return port.Open(); }

// Tells whether the port was opened and not closed since, even if its device has gone; IsValid
// asks about the device as well.
bool HasHandle(LMidiCapturePort &port) { return port.GetHandle() != nullptr; }
bool HasHandle(LMidiRenderPort &port) { return port.IsOpen(); }

bool EqualsIgnoringCase(const StringT<wchar_t, char> &a, const StringT<wchar_t, char> &b) {
  return a.ToLower() == b.ToLower();
}

}  // namespace

// ---- Process-wide instance ----

RCPtr<LMidiCommInterface> GetMidiCommInterface() {
  Instance &instance = GetInstance();
  // Held through the creation, so that two threads making the first call get the same object.
  MutexLock lock(instance.lock);
  if (instance.comm.IsNull()) {
    // Copied, not moved out of the instance, so that a comm object made after this one is released
    // gets the chosen backend again.
    std::shared_ptr<IMidiBackend> backend =
        instance.backend ? instance.backend : CreateDefaultMidiBackend();
    instance.comm = LMidiComm::Create(std::move(backend));
    // Marks the pointer's own reference as internal. Without it ReleaseInternalReferences would
    // count the pointer as an outside holder and the object would stay alive.
    instance.comm->AdjustInternalRefCount(+1);
  }
  return RCPtr<LMidiCommInterface>(instance.comm.Get());
}

void SetMidiCommBackend(std::shared_ptr<IMidiBackend> backend) {
  Instance &instance = GetInstance();
  MutexLock lock(instance.lock);
  // A comm object that exists already keeps the backend it was made with; the new one is read when
  // the pointer is next found empty.
  instance.backend = std::move(backend);
}

// Lets go of the process-wide pointer when at most one reference is not internal. With the pointer
// and one outside holder the test sees 2 - 1 = 1 and drops the pointer; if another thread has
// taken a reference meanwhile, it sees 3 - 1 = 2 and the pointer stays.
ZRRESULT LMidiComm::ReleaseInternalReferences() {
  Instance &instance = GetInstance();
  RCPtr<LMidiComm> dropped;  // released after the lock is left
  {
    MutexLock lock(instance.lock);
    // Another thread may have taken the object from the pointer since this release began; it
    // then stays the process's object.
    if (instance.comm.Get() == this && GetRefCount() - GetInternalRefCount() <= 1) {
      // Lowered before the reference goes, so that dropping it never looks like the last outside
      // release.
      AdjustInternalRefCount(-1);
      dropped = std::move(instance.comm);
    }
  }
  // Dropped here, with the instance lock already left, so that the base test below sees the count
  // without the pointer's reference.
  dropped = nullptr;
  return LMidiCommBase::ReleaseInternalReferences();
}

// ---- Object ----

RCPtr<LMidiComm> LMidiComm::Create(std::shared_ptr<IMidiBackend> backend) {
  if (!backend) backend = CreateMidiBackend(MidiBackendKind::kNone);
  return RCPtr<LMidiComm>(new LMidiComm(std::move(backend)));
}

LMidiComm::LMidiComm(std::shared_ptr<IMidiBackend> backend) : mBackend(std::move(backend)) {}

LMidiComm::~LMidiComm() = default;

StringT<wchar_t, char> LMidiComm::ToString() const {
  // Shared, so that naming the worker for each captured message allocates nothing.
  static const String *const name = new String(L"LWinmmMidiComm");
  return *name;
}

int32_t LMidiComm::GetCapturePortCount() {
  MutexLock lock(mPortLock);
  return mCapturePorts.GetCount();
}

int32_t LMidiComm::GetRenderPortCount() {
  MutexLock lock(mPortLock);
  return mRenderPorts.GetCount();
}

// ---- Names ----

ZRRESULT LMidiComm::ListNames(bool input, PortNames &names) {
  std::vector<MidiPortInfo> ports;
  const MMRESULT result = input ? mBackend->GetInputPorts(ports) : mBackend->GetOutputPorts(ports);
  Array<String> listed;
  for (const MidiPortInfo &port : ports) listed.AddItem(String(port.name.c_str()));
  // Assigned whatever the result, so that a listing that failed part-way still yields the ports
  // found before the failure. OpenPort relies on this: it ignores the result and searches the
  // names it got.
  names.Assign(MakeUniquePortNames(listed));
  return result == MMSYSERR_NOERROR ? S_OK : E_FAIL;
}

ZRRESULT LMidiComm::GetMidiInDeviceNames(PortNames &names) { return ListNames(true, names); }

ZRRESULT LMidiComm::GetMidiOutDeviceNames(PortNames &names) { return ListNames(false, names); }

ZRRESULT LMidiComm::GetCapturePortNames(PortNames &names, IArray<uint32_t> &second) {
  const ZRRESULT result = GetMidiInDeviceNames(names);
  // Emptied before it is sized to one element per name, so that nothing the caller left in the
  // array is kept.
  second.SetCount(0);
  second.SetCount(names.GetCount());
  return result;
}

ZRRESULT LMidiComm::GetRenderPortNames(PortNames &names, IArray<uint32_t> &second) {
  const ZRRESULT result = GetMidiOutDeviceNames(names);
  second.SetCount(0);
  second.SetCount(names.GetCount());
  return result;
}

// ---- Opening ----

template <class Port>
ZRRESULT LMidiComm::OpenPort(const String &name, RCPtr<LRefCountedObject> &out,
                             bool ambiguityAllowed, RCPtrArray<Port, 1, 0> &list) {
  constexpr bool kInput = std::is_same_v<Port, LMidiCapturePort>;
  MutexLock lock(mPortLock);
  // Cleared before the first return, so that a failed open hands back no port. The end of the
  // method also reads it to tell success from failure.
  out = nullptr;
  Array<String> names;
  ListNames(kInput, names);
  int32_t index = -1;
  // With "Synth" and "Synth 2" listed, "synth" equals the first and gives count 1, while "syn" is
  // contained in both and gives 2. The second case is refused unless ambiguity is allowed, and
  // then takes the shorter "Synth".
  const int32_t count = FindMidiPortByName(names, name, index);
  if (count == 0) return E_FAIL;
  if (count > 1 && !ambiguityAllowed) return E_INVALIDARG;
  const String resolved = *names.GetConstPtrAt(static_cast<uint32_t>(index));

  // A port's device name carries no number, so a numbered name never finds an open port.
  RCPtr<Port> found;
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const RCPtr<Port> &port = list.GetConstData()[i];
    if (EqualsIgnoringCase(port->GetDeviceName(), resolved)) {
      found = port;
      break;
    }
  }
  if (!found.IsNull()) {
    // If the device is gone and the reopen fails, the port stays in the list but is not handed
    // out, and the call ends in E_FAIL.
    if (IsValid(*found) || Reopen(*found) == MMSYSERR_NOERROR) out = found;
  } else {
    RCPtr<Port> created = Port::Create(resolved, RCPtr<LMidiComm>(this));
    if (!created.IsNull() && created->Open() == MMSYSERR_NOERROR) {
      list.AddItem(created);
      // The list's reference is not an outside holder. RemovePort takes this mark back, so the two
      // must stay paired.
      created->AdjustInternalRefCount(+1);
      bool started = true;
      // Start is compiled for capture ports alone; a render port is ready once it is open.
      if constexpr (kInput) started = created->Start() == MMSYSERR_NOERROR;
      if (started) {
        out = created;
      } else {
        created->Close();
        // Undoes the listing above and enters the port lock a second time, which works because the
        // lock is recursive.
        RemovePort<Port>(created.Get(), list);
      }
    }
  }
  if (out.IsNull()) return E_FAIL;
  // S_FALSE tells the caller that several names matched and one of them was chosen.
  return count > 1 ? S_FALSE : S_OK;
}

ZRRESULT LMidiComm::OpenCapturePort(const String &name, RCPtr<LRefCountedObject> &port,
                                    bool ambiguityAllowed) {
  return OpenPort<LMidiCapturePort>(name, port, ambiguityAllowed, mCapturePorts);
}

ZRRESULT LMidiComm::OpenRenderPort(const String &name, RCPtr<LRefCountedObject> &port,
                                   bool ambiguityAllowed) {
  return OpenPort<LMidiRenderPort>(name, port, ambiguityAllowed, mRenderPorts);
}

template <class Port>
ZRRESULT LMidiComm::RemovePort(const Port *port, RCPtrArray<Port, 1, 0> &list) {
  RCPtr<Port> removed;  // released after the lock is left
  {
    MutexLock lock(mPortLock);
    int32_t index = -1;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      // Compared by identity, since two ports may carry the same device name.
      if (list.GetConstData()[i].Get() == port) {
        index = i;
        break;
      }
    }
    if (index < 0) return E_FAIL;
    list.RemoveItem(static_cast<uint32_t>(index), removed);
    // Done while removed still holds the reference taken from the list, so the port cannot be
    // destroyed before its internal count is corrected.
    removed->AdjustInternalRefCount(-1);
  }
  return S_OK;
}

ZRRESULT LMidiComm::RemoveCapturePort(const LMidiCapturePort *port) {
  return RemovePort(port, mCapturePorts);
}

ZRRESULT LMidiComm::RemoveRenderPort(const LMidiRenderPort *port) {
  return RemovePort(port, mRenderPorts);
}

// ---- Refreshing ----

ZRRESULT LMidiComm::ReportConnectionChange(const wchar_t *notificationName,
                                           const LRefCountedObject *port,
                                           const String &deviceName, bool nowOpen) {
  // The centre and the directly registered receivers get separate notifications that share this
  // one payload. RefreshPort calls with the port lock held, so work done here on the calling
  // thread runs under it.
  const RCPtr<LMidiConnectionStatusChangedNotificationData> payload =
      LMidiConnectionStatusChangedNotificationData::Create(port, deviceName, nowOpen ? 1 : 0);
  const NotificationCenterRCPtr center = GetStatusNotificationCenter();
  if (!center.IsNull()) {
    center->PostNotification(LNotification::Create(notificationName, payload));
  }
  Distribute(LNotification::Create(notificationName, payload));
  return S_FALSE;
}

template <class Port>
ZRRESULT LMidiComm::RefreshPort(const ConstRCPtr<LRefCountedObject> &port, PortOpener open,
                                const wchar_t *notificationName) {
  // Empty for a null reference or a port of the other kind, which is refused before the lock is
  // taken.
  const RCPtr<Port> typed = RCPtr<Port>::Downcast(port);
  if (typed.IsNull()) return E_INVALIDARG;
  MutexLock lock(mPortLock);
  // Taken before anything is reopened, because a change is judged by comparing the state before
  // with the state after. An open port that loses its device and is reopened at once goes from
  // true to true and reports nothing; one that cannot be reopened goes from true to false and is
  // reported as closed.
  const bool wasOpen = HasHandle(*typed);
  bool nowOpen = wasOpen;
  if (!wasOpen) {
    nowOpen = Reopen(*typed) == MMSYSERR_NOERROR;
  } else {
    // With a unique device name this finds the port itself and only checks its device.
    RCPtr<LRefCountedObject> same;
    // Ambiguity is refused here: if the device name matches several listed names, the port is
    // reopened by its own name instead of another device being taken.
    if (Failed((this->*open)(typed->GetDeviceName(), same, false)) || same.IsNull()) {
      nowOpen = Reopen(*typed) == MMSYSERR_NOERROR;
    }
  }
  if (nowOpen == wasOpen) return S_OK;
  return ReportConnectionChange(notificationName, typed.Get(), typed->GetDeviceName(), nowOpen);
}

ZRRESULT LMidiComm::RefreshCapturePort(const ConstRCPtr<LRefCountedObject> &port) {
  return RefreshPort<LMidiCapturePort>(port, &LMidiComm::OpenCapturePort,
                                       kNidMidiInputConnectionStatusChanged);
}

ZRRESULT LMidiComm::RefreshRenderPort(const ConstRCPtr<LRefCountedObject> &port) {
  return RefreshPort<LMidiRenderPort>(port, &LMidiComm::OpenRenderPort,
                                      kNidMidiOutputConnectionStatusChanged);
}

ZRRESULT LMidiComm::RefreshPorts() {
  MutexLock lock(mPortLock);
  // Walked over copies: a refresh may add a port to a list or let one go.
  RCPtrArray<LMidiRenderPort, 1, 0> renderPorts;
  renderPorts.AddItems(mRenderPorts);
  RCPtrArray<LMidiCapturePort, 1, 0> capturePorts;
  capturePorts.AddItems(mCapturePorts);
  ZRRESULT result = S_OK;
  for (int32_t i = 0; i < renderPorts.GetCount(); ++i) {
    // A reported connection change comes back as S_FALSE, which is not a failure, and one port's
    // failure does not keep the rest from being refreshed.
    if (Failed(RefreshRenderPort(renderPorts.GetConstData()[i]))) result = E_FAIL;
  }
  for (int32_t i = 0; i < capturePorts.GetCount(); ++i) {
    if (Failed(RefreshCapturePort(capturePorts.GetConstData()[i]))) result = E_FAIL;
  }
  return result;
}

// ---- Sending ----

int32_t LMidiComm::SendMidiBuffer(const ConstRCPtr<LRefCountedObject> &port,
                                  const IBuffer &buffer) {
  const uint32_t size = buffer.GetSize();
  // A larger size would turn negative in the cast below. An empty buffer passes here and is
  // refused by SendMidiData.
  if (size > static_cast<uint32_t>(INT32_MAX)) return E_INVALIDARG;
  return SendMidiData(port, static_cast<const uint8_t *>(buffer.GetData()),
                      static_cast<int32_t>(size));
}

int32_t LMidiComm::SendMidiMessage(const ConstRCPtr<LRefCountedObject> &port,
                                   const IArray<signed char> &message) {
  // Read as unsigned bytes, because a status byte such as 0x90 is -112 as a signed char and would
  // not compare as a status.
  return SendMidiData(port, reinterpret_cast<const uint8_t *>(message.GetConstData()),
                      message.GetCount());
}

int32_t LMidiComm::SendMidiData(const ConstRCPtr<LRefCountedObject> &port, const uint8_t *bytes,
                                int32_t count) {
  const RCPtr<LMidiRenderPort> render = RCPtr<LMidiRenderPort>::Downcast(port);
  if (render.IsNull() || count <= 0 || bytes == nullptr) return E_INVALIDARG;
  // The outcome does not matter: a message still on its way after this long is given up on.
  render->WaitDone(kSendTimeoutMs);
  const uint8_t first = bytes[0];
  // A first byte below 0x80 is no status, so the bytes are taken as a further piece of a long
  // message and go out unchanged.
  if (first == kMidiSysExStart || first == kMidiSysExEnd || !IsMidiStatus(first)) {
    render->ResetDone();
    const MMRESULT result =
        render->SendLongMessage(bytes, static_cast<size_t>(count), kSendTimeoutMs);
    // Set after a failed send too; otherwise the next send on this port would wait out the full
    // ten seconds.
    render->SetDone();
    return result == MMSYSERR_NOERROR ? count : E_FAIL;
  }
  const size_t packed = count < 3 ? static_cast<size_t>(count) : 3;
  if (render->SendShortMessage(PackMidiShortMessage(bytes, packed)) != MMSYSERR_NOERROR) {
    return E_FAIL;
  }
  // One short message goes out per call, and its length is returned, not count. Six bytes holding
  // two note-ons return 3, and the second note-on is left for the caller to send.
  return MidiShortMessageLength(first);
}

}  // namespace ZR
