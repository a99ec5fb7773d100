#include "Panel/Engine/PresetEditorCommon/MidiManager.h"

#include <exception>
#include <new>
#include <ostream>
#include <span>
#include <string>
#include <utility>

#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/Engine/PresetEditorCommon/PresetSysEx.h"
#include "ZRFramework/Midi/MidiCaptureNotificationData.h"
#include "ZRFramework/Midi/MidiComm.h"
#include "ZRFramework/Midi/MidiNotificationNames.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Platform/StandardError.h"
#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/Threads/Clock.h"
#include "ZRFramework/Threads/ThreadConstants.h"

namespace ZR {

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct ErrorLines {
  static constexpr int kGetRegister = 505;
  static constexpr int kGetUnregister = 543;
  static constexpr int kFirmwareRegister = 777;
  static constexpr int kFirmwareUnregister = 817;
  static constexpr int kRequestRegister = 400;
  static constexpr int kRequestUnregister = 401;
};

constexpr signed char kSysExStart = static_cast<signed char>(0xF0);
constexpr signed char kSysExEnd = static_cast<signed char>(0xF7);

// The controller's ports are opened with ambiguous matches refused, so that a second device
// whose name contains the model name is never taken for it.
constexpr bool kAmbiguityAllowed = false;

}  // namespace

// ---- Creation ----

void LMidiManager::Create(RCPtr<LMidiManager> &manager) {
  manager.Reset();
  RCPtr<LMidiManager> made(new (std::nothrow) LMidiManager());
  if (made.IsNull()) return;
  try {
    made->Initialize();
  } catch (const std::exception &error) {
    // Letting made go gives back whatever Initialize had taken.
    GetDebugOutput().GetStream() << "LMidiManager::Create: " << error.what() << std::endl;
    return;
  }
  if (!made->HasAllParts()) return;
  manager = std::move(made);
}

const Array<LMidiManager::String> &LMidiManager::GetDeviceMidiPortNames() {
  static const Array<String> names = [] {
    Array<String> list;
    list.AddItem(String(L"TRX88"));
    return list;
  }();
  return names;
}

LMidiManager::~LMidiManager() = default;

bool LMidiManager::HasAllParts() const {
  return !mHandlerTable.IsNull() && !mComm.IsNull() && !mStatusChecker.IsNull() &&
         !mWorker.IsNull();
}

void LMidiManager::Initialize() {
  mHandlerTable = RCPtr<HandlerTable>(new (std::nothrow) HandlerTable(this));
  if (mHandlerTable.IsNull()) return;

  mComm = GetMidiCommInterface();
  if (mComm.IsNull()) return;

  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  // The controller's parameters start at 0 when no engine tells otherwise.
  SetPresetParamRange(
      ParamRange{engine.IsNull() ? 0 : engine->GetFirstParamID(), kPresetParamCount});

  mStatusChecker = LMidiDeviceStatusChecker::Create(mComm, kAmbiguityAllowed);
  if (mStatusChecker.IsNull()) return;
  mStatusChecker->SetInputDevices(GetDeviceMidiPortNames());
  mStatusChecker->SetOutputDevices(GetDeviceMidiPortNames());

  mGate = RCPtr<LEvent>(new LEvent());
  // The worker waits for the gate alone until Start gives it a period.
  mWorker = RCPtr<LEventGatedThreader>(new LEventGatedThreader(
      mGate, RCPtr<LThreadWorker>(this), RCPtr<LRefCountedObject>(), THREAD_PRIORITY_NORMAL));
  // The worker's reference on the manager is the manager's own: letting the manager go stops
  // the worker instead of being kept from it by the worker.
  AdjustInternalRefCount(+1);

  mRunning.store(false);
  mStopping.store(false);
  mDispatchEnabled.store(true);

  const NotificationCenterRCPtr center = GetApplicationNotificationCenter();
  if (!center.IsNull()) {
    MutexLock lock(mHandlerLock);
    mHandlerTable->AddHandler(&LMidiManager::OnDeviceConnectionStatusChanged,
                              NotificationDistributorRCPtr(center), kNidMidiInputDeviceConnectionStatusChanged, 0);
  }

  // An absent controller is normal at start-up: the next operation tries again.
  OpenPorts();
}

ZRRESULT LMidiManager::ReleaseInternalReferences() {
  mDispatchEnabled.store(false);
  UnregisterAll();
  UnregisterAllClients();
  if (!mWorker.IsNull()) {
    AdjustInternalRefCount(-1);
    // Ends the worker's thread (a running pass first), which lets go of its reference.
    RCPtr<LEventGatedThreader> worker = std::move(mWorker);
    worker.Reset();
  }
  return S_OK;
}

// ---- Ports ----

int32_t LMidiManager::GetDeviceConnectionState() {
  if (mStatusChecker.IsNull()) return kDeviceAbsent;
  const bool present = mStatusChecker->IsDevicePresent();
  // Always checked, also for an absent controller, so that the checker keeps its output flags
  // current.
  const bool outputAvailable = mStatusChecker->CheckOutputDevices();
  if (!present) return kDeviceAbsent;
  return outputAvailable ? kDeviceAvailable : kDeviceOutputUnavailable;
}

bool LMidiManager::ArePortsOpen() {
  MutexLock lock(mLock);
  return !mInputPort.IsNull() && !mOutputPort.IsNull();
}

int32_t LMidiManager::OpenPorts() {
  MutexLock lock(mLock);
  if (!mInputPort.IsNull() && !mOutputPort.IsNull()) return 1;
  const int32_t state = GetDeviceConnectionState();
  if (state == kDeviceAbsent) return -1;
  if (state == kDeviceOutputUnavailable) return -4;
  if (state != kDeviceAvailable) return E_INVALIDARG;

  mInputPort.Reset();
  mOutputPort.Reset();
  const Array<String> &names = GetDeviceMidiPortNames();
  for (int32_t i = 0; i < names.GetCount(); ++i) {
    const String &name = names.GetConstData()[i];
    RCPtr<LRefCountedObject> port;
    mComm->OpenCapturePort(name, port, kAmbiguityAllowed);
    if (!port.IsNull()) {
      mInputPort = port;
      mInputPortName = name;
      break;
    }
  }
  for (int32_t i = 0; i < names.GetCount(); ++i) {
    const String &name = names.GetConstData()[i];
    RCPtr<LRefCountedObject> port;
    mComm->OpenRenderPort(name, port, kAmbiguityAllowed);
    if (!port.IsNull()) {
      mOutputPort = port;
      mOutputPortName = name;
      break;
    }
  }
  return 0;
}

int32_t LMidiManager::ClosePorts() {
  MutexLock lock(mLock);
  mInputPort.Reset();
  mOutputPort.Reset();
  return 0;
}

RCPtr<LMidiCommInterface> LMidiManager::GetMidiComm() { return mComm; }

LMidiManager::String LMidiManager::GetInputPortName() {
  MutexLock lock(mLock);
  return ArePortsOpen() ? mInputPortName : String();
}

LMidiManager::String LMidiManager::GetOutputPortName() {
  MutexLock lock(mLock);
  return ArePortsOpen() ? mOutputPortName : String();
}

void LMidiManager::SetPresetParamRange(const ParamRange &range) { mPresetParamRange = range; }

// ---- Sending ----

int32_t LMidiManager::SendSysEx(MidiMessage &message) {
  const int32_t count = message.GetCount();
  // Nothing to frame: there is no first byte to look at.
  if (count <= 0) return E_FAIL;
  MutexLock lock(mLock);
  if (!ArePortsOpen()) return -1;
  const signed char *bytes = message.GetConstData();
  if (count < 2) {
    if (bytes[0] == kSysExStart || bytes[0] == kSysExEnd) return E_FAIL;
    message.InsertItem(0, kSysExStart);
    message.AddItem(kSysExEnd);
  } else {
    const bool hasEnd = bytes[count - 1] == kSysExEnd;
    if (bytes[0] != kSysExStart) message.InsertItem(0, kSysExStart);
    if (!hasEnd) message.AddItem(kSysExEnd);
  }
  return mComm->SendMidiMessage(mOutputPort, message);
}

int32_t LMidiManager::SendDeviceInquiry() {
  MutexLock lock(mLock);
  if (mOutputPort.IsNull()) return E_FAIL;
  MidiMessage inquiry;
  BuildDeviceInquiryMessage(inquiry);
  return SendSysEx(inquiry);
}

int32_t LMidiManager::SendMidiMessage(const MidiMessage &message) {
  const int32_t guard = RunGuard();
  if (guard != 0) return guard;
  MutexLock lock(mLock);
  return mComm->SendMidiMessage(mOutputPort, message);
}

// ---- Guard and firmware check ----

int32_t LMidiManager::RunGuard() {
  if (ArePortsOpen()) {
    const int32_t state = GetDeviceConnectionState();
    if (state == kDeviceAvailable) return 0;
    ClosePorts();
    if (state == kDeviceAbsent) return -1;
    if (state == kDeviceOutputUnavailable) return -4;
    return E_INVALIDARG;
  }
  const int32_t opened = OpenPorts();
  return opened < 0 ? opened : 0;
}

int32_t LMidiManager::CheckFirmware() {
  bool usable = false;
  const int32_t result = IsDeviceFirmwareVersionUseable(usable);
  if (result < 0) return result;
  return usable ? 0 : -2;
}

int32_t LMidiManager::CheckDeviceReady() {
  const int32_t guard = RunGuard();
  if (guard != 0) return guard;
  return CheckFirmware();
}

void LMidiManager::RegisterForCapturedData(const char *function, int line) {
  ZRRESULT result;
  {
    MutexLock lock(mHandlerLock);
    result = mHandlerTable->AddHandler(&LMidiManager::OnMidiDataCaptured,
                                       NotificationDistributorRCPtr(mComm), kNidMidiDataCaptured, 0);
  }
  if (Failed(result)) ZR_RAISE_FAILED_RESULT_AT_LINE(result, function, line);
}

void LMidiManager::UnregisterFromCapturedData(const char *function, int line) {
  const NotificationDistributorRCPtr comm(mComm);
  bool hadEntry;
  {
    MutexLock lock(mHandlerLock);
    hadEntry = mHandlerTable->RemoveHandler(comm, kNidMidiDataCaptured);
  }
  // The registration goes also when the entry was missing, so that nothing stays behind.
  const ZRRESULT removed = RemoveRegistration(comm, InternNotificationID(kNidMidiDataCaptured));
  if (!hadEntry) ZR_RAISE_FAILED_RESULT_AT_LINE(E_FAIL, function, line);
  if (Failed(removed)) ZR_RAISE_FAILED_RESULT_AT_LINE(removed, function, line);
}

void LMidiManager::BeginAwaiting(AwaitedReply kind, int32_t slot, TrafficLight &event,
                                 const RCPtr<LPresetEditorAppEngine> &engine) {
  uintptr_t source;
  {
    MutexLock lock(mLock);
    source = reinterpret_cast<uintptr_t>(mInputPort.Get());
  }
  std::lock_guard<std::mutex> lock(mAwaitLock);
  event.Reset();
  mAwaitedReply = kind;
  mAwaitedSource = source;
  mAwaitedEngine = engine;
  mAwaitedFirstParamId = mPresetParamRange.first;
  mAwaitedSlot = slot;
}

bool LMidiManager::EndAwaiting(TrafficLight &event) {
  RCPtr<LPresetEditorAppEngine> engine;  // let go after the lock
  std::lock_guard<std::mutex> lock(mAwaitLock);
  mAwaitedReply = AwaitedReply::kNone;
  mAwaitedSource = 0;
  mAwaitedSlot = -1;
  engine = std::move(mAwaitedEngine);
  // A reply that was being taken when the wait ended has been taken in full by now.
  return event.IsSet();
}

void LMidiManager::WaitForReply(TrafficLight &event) {
  if (!event.IsSet()) event.Wait(kReplyWaitMs);
}

int32_t LMidiManager::IsDeviceFirmwareVersionUseable(bool &usable) {
  usable = false;
  const int32_t guard = RunGuard();
  if (guard != 0) return guard;
  mFirmwareReplyState.store(kNoFirmwareReply);
  RegisterForCapturedData("ZR::LMidiManager::IsDeviceFirmwareVersionUseable",
                          ErrorLines::kFirmwareRegister);

  int32_t result;
  BeginAwaiting(AwaitedReply::kInquiryReply, -1, mFirmwareReplyEvent,
                RCPtr<LPresetEditorAppEngine>());
  if (SendDeviceInquiry() < 0) {
    EndAwaiting(mFirmwareReplyEvent);
    result = -1;
  } else {
    WaitForReply(mFirmwareReplyEvent);
    if (EndAwaiting(mFirmwareReplyEvent)) {
      result = 0;
      usable = mFirmwareReplyState.load() == kFirmwareUsable;
    } else {
      result = -3;
    }
  }

  UnregisterFromCapturedData("ZR::LMidiManager::IsDeviceFirmwareVersionUseable",
                             ErrorLines::kFirmwareUnregister);
  return result;
}

// ---- Transfers ----

int32_t LMidiManager::GetPresetFromMidiDevice(int32_t slot) {
  MidiMessage request;
  if (BuildPresetRequestMessage(slot, request) != S_OK) return E_INVALIDARG;
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  // Nowhere to put a project: asking the controller for one would be pointless.
  if (engine.IsNull()) return E_FAIL;
  int32_t result = CheckDeviceReady();
  if (result != 0) return result;

  RegisterForCapturedData("ZR::LMidiManager::GetPresetFromMidiDevice", ErrorLines::kGetRegister);
  BeginAwaiting(AwaitedReply::kProjectDump, slot, mProjectReplyEvent, engine);
  if (SendSysEx(request) < 0) {
    EndAwaiting(mProjectReplyEvent);
    result = -1;
  } else {
    WaitForReply(mProjectReplyEvent);
    result = EndAwaiting(mProjectReplyEvent) ? 0 : -3;
  }
  UnregisterFromCapturedData("ZR::LMidiManager::GetPresetFromMidiDevice",
                             ErrorLines::kGetUnregister);
  return result;
}

int32_t LMidiManager::SendPresetToMidiDevice(int32_t slot) {
  MidiMessage dump;
  if (BuildPresetDumpMessage(slot, dump) != S_OK) return E_INVALIDARG;
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  if (engine.IsNull()) return E_FAIL;
  if (const int32_t result = CheckDeviceReady(); result != 0) return result;

  Array<ParamValue> values;
  engine->GetParamValues(mPresetParamRange, values, -1);
  // Anything but the whole range is not a project: nothing is sent.
  if (values.GetCount() != mPresetParamRange.count) return -1;
  dump.SetCount(static_cast<int32_t>(kPresetDumpMessageSize));
  if (PackPresetParamValues(values, dump) != 0) return -1;
  return SendSysEx(dump);
}

int32_t LMidiManager::SendNonPresetParameterToDevice(const String &) {
  return CheckDeviceReady();
}

int32_t LMidiManager::RequestNonPresetParameterFromDevice(const String &) {
  if (const int32_t result = CheckDeviceReady(); result != 0) return result;
  RegisterForCapturedData("ZR::LMidiManager::RequestNonPresetParameterFromDevice",
                          ErrorLines::kRequestRegister);
  UnregisterFromCapturedData("ZR::LMidiManager::RequestNonPresetParameterFromDevice",
                             ErrorLines::kRequestUnregister);
  return 0;
}

int32_t LMidiManager::ReservedOperation(int32_t) { return E_NOTIMPL; }

// ---- Worker ----

int32_t LMidiManager::Start() {
  if (mRunning.load()) return 1;
  mRunning.store(true);
  // A manager started again after Stop checks devices again.
  mStopping.store(false);
  mWorker->SetTimeOut(kWorkerPeriodMs);
  mGate->Set();
  return 0;
}

int32_t LMidiManager::Stop() {
  if (!mRunning.load()) return 1;
  mWorker->SetTimeOut(INFINITE);
  uint32_t noted = mPassCounter.load();
  mStopping.store(true);
  if (mWorker->IsRunning()) {
    // The pass under way has counted itself already; it is the one to wait for.
    --noted;
  } else {
    mGate->Set();
  }
  // Done once a pass has ended since the one noted began and none that began before stopping
  // was asked for is still under way (one that begins later sees stopping and checks nothing).
  const uint32_t start = TimeGetTime();
  bool ended = true;
  for (;;) {
    mPassEnded.Reset();
    const uint32_t passesEnded = mPassesEnded.load();
    if (passesEnded == mPassCounter.load() && static_cast<int32_t>(passesEnded - noted) > 0) break;
    const uint32_t waited = TimeGetTime() - start;
    if (waited >= kStopTimeLimitMs) {
      ended = false;
      break;
    }
    mPassEnded.Wait(kStopTimeLimitMs - waited);
  }
  mRunning.store(false);
  if (!ended) {
    Platform::WriteStandardError(
        "LMidiManager::Stop: the MIDI device check did not end within " +
        std::to_string(kStopTimeLimitMs) + " ms; stopping without waiting for it\n");
    return E_FAIL;
  }
  return 0;
}

uint32_t LMidiManager::Run(RCPtr<LRefCountedObject> *) {
  mPassCounter.fetch_add(1);
  if (!mStopping.load()) {
    mStatusChecker->CheckInputDevices();
    mStatusChecker->CheckOutputDevices();
  }
  mPassesEnded.fetch_add(1);
  mPassEnded.Set();
  return 0;
}

// ---- Notifications ----

void LMidiManager::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                       const ConstNotificationRCPtr &notification) {
  if (!mDispatchEnabled.load() || notification.IsNull()) return;
  HandlerTable::Entry entry;
  {
    MutexLock lock(mHandlerLock);
    if (mHandlerTable.IsNull() ||
        !mHandlerTable->FindHandler(sender.Get(), notification->GetID(), entry)) {
      return;
    }
  }
  entry(*this, sender, notification);
}

ZRRESULT LMidiManager::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                              NotificationID id) {
  {
    MutexLock lock(mHandlerLock);
    if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  }
  return RemoveRegistration(distributor, id);
}

NHRESULT LMidiManager::OnMidiDataCaptured(const NotificationDistributorRCPtr &sender,
                                          const ConstNotificationRCPtr &notification) {
  const LNotificationDistributor *comm = mComm.Get();
  if (sender.Get() != comm) return 1;
  const auto *data =
      dynamic_cast<const LMidiCaptureNotificationData *>(notification->GetPayload().Get());
  if (data == nullptr || data->GetCount() <= 0) return 1;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t *>(data->GetData()),
                                       static_cast<size_t>(data->GetCount()));

  std::lock_guard<std::mutex> lock(mAwaitLock);
  // Only the reply an operation waits for, and only from the controller's own input port.
  if (mAwaitedSource == 0 || data->GetSource() != mAwaitedSource) return 1;
  if (mAwaitedReply == AwaitedReply::kProjectDump) {
    // One dump per request: further ones wait for the next request (and then are not taken).
    if (mProjectReplyEvent.IsSet() || !IsPresetDumpMessage(bytes) || mAwaitedEngine.IsNull()) {
      return 1;
    }
    // The late answer to an earlier get for another slot is not this request's project.
    if (bytes[kPresetDumpSlotOffset] != static_cast<uint8_t>(mAwaitedSlot)) return 1;
    UnpackPresetParamValues(*mAwaitedEngine, mAwaitedFirstParamId, bytes);
    mProjectReplyEvent.Set();
  } else if (mAwaitedReply == AwaitedReply::kInquiryReply) {
    FirmwareVersion version;
    if (mFirmwareReplyEvent.IsSet() || !ParseDeviceInquiryReply(bytes, version)) return 1;
    mFirmwareReplyState.store(version.IsUsable() ? kFirmwareUsable : kFirmwareTooOld);
    mFirmwareReplyEvent.Set();
  }
  return 1;
}

NHRESULT LMidiManager::OnDeviceConnectionStatusChanged(const NotificationDistributorRCPtr &,
                                                       const ConstNotificationRCPtr &notification) {
  const auto *change = dynamic_cast<const LMidiDeviceConnectionStatusChangedNotification *>(
      notification->GetPayload().Get());
  if (change != nullptr) {
    ClosePorts();
    OpenPorts();
  }
  return 1;
}

}  // namespace ZR
