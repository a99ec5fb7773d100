#pragma once
// The editor's one road to the TRX88 over MIDI. The manager finds the controller's ports by its
// model name, opens and closes them, tells whether the controller is there, checks its firmware
// with a device inquiry before every transfer, gets a project from a slot and sends one to a
// slot, and passes raw messages (the global settings) through. A worker thread checks the
// controller's devices every 500 ms once started; every input-device change closes and reopens
// the ports.
//
// Results of the device operations (callers test them exactly; anything of 0 or more is a
// success, a send may answer its byte count):
//    0   success
//   -1   the controller is not connected, or a message was not sent
//   -2   the controller's firmware is too old (below 11.13)
//   -3   no reply arrived within the 250 ms wait
//   -4   the controller's port is listed but its output cannot be opened
//   E_INVALIDARG  an unknown connection state, or a slot outside 0 to 127
//
// Every operation makes one attempt; retrying after -3 is the caller's business.
//
// A reply is taken only while an operation waits for exactly that reply, and only when it comes
// from the input port the manager holds: a project dump while a get waits (at most one per get),
// an inquiry reply while the firmware check waits. Anything that arrives at another time, or
// from another port, is dropped, so a late or stray dump can never overwrite the user's project.
//
// Threads: the operations, Stop and the device-change handler run on the user-interface thread;
// the capture handler on the MIDI thread pool's worker; Run on the manager's own worker.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "Panel/Engine/PresetEditorCommon/PresetEditorAppEngine.h"
#include "ZRFramework/Midi/MidiCommInterface.h"
#include "ZRFramework/Midi/MidiDeviceStatusChecker.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/Notification/NotificationDistributor.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Threads/EventGatedThreader.h"
#include "ZRFramework/Threads/LEvent.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Threads/ThreadWorker.h"
#include "ZRFramework/Threads/TrafficLight.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/MidiMessage.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LMidiManager : public LNotificationClient,
                     public LNotificationDistributor,
                     public LThreadWorker {
 public:
  using String = StringT<wchar_t, char>;

  // Connection states of GetDeviceConnectionState.
  static constexpr int32_t kDeviceAbsent = 0;
  static constexpr int32_t kDeviceOutputUnavailable = 1;
  static constexpr int32_t kDeviceAvailable = 2;

  // Firmware reply states.
  static constexpr int32_t kNoFirmwareReply = 0;
  static constexpr int32_t kFirmwareTooOld = 1;
  static constexpr int32_t kFirmwareUsable = 2;

  // How long an exchange waits for its reply, and how often the started worker checks devices.
  static constexpr uint32_t kReplyWaitMs = 250;
  static constexpr uint32_t kWorkerPeriodMs = 500;
  // The parameters of a project on the wire: the engine's first 630 (592 travel in a dump).
  static constexpr int32_t kPresetParamCount = 630;

  // A new manager on the process's comm object, initialised, its ports opened when the
  // controller is there. manager stays empty only when the manager's own parts (handler table,
  // comm object, device checker, worker) cannot be made; an absent controller, or a machine
  // without any MIDI system, still gives a manager.
  static void Create(RCPtr<LMidiManager> &manager);

  // The names under which the controller's ports are looked for: "TRX88".
  static const Array<String> &GetDeviceMidiPortNames();

  // ---- Device operations ----

  // Guard, firmware check, then the engine's project values as a dump for the slot. The send's
  // result (the bytes sent on success), or -1 when nothing could be sent (ports closed, or the
  // engine's values do not make a project).
  virtual int32_t SendPresetToMidiDevice(int32_t slot);
  // Guard, firmware check, then the project request for the slot and one wait for its dump,
  // which is written into the engine before this returns 0.
  virtual int32_t GetPresetFromMidiDevice(int32_t slot);
  // Guard and firmware check only; nothing is sent.
  virtual int32_t SendNonPresetParameterToDevice(const String &parameterName);
  // Guard and firmware check; registers for captured data and unregisters again.
  virtual int32_t RequestNonPresetParameterFromDevice(const String &parameterName);
  // Guard (no firmware check), then the bytes unchanged on the output port: the comm object's
  // send result.
  virtual int32_t SendMidiMessage(const MidiMessage &message);
  // Builds the manager's parts; Create calls it.
  virtual void Initialize();
  // Guard, then one device inquiry. 0 with usable telling whether the firmware is 11.13 or
  // newer; -3 without a valid reply; -1 when the inquiry could not be sent.
  virtual int32_t IsDeviceFirmwareVersionUseable(bool &usable);
  // E_NOTIMPL.
  virtual int32_t ReservedOperation(int32_t argument);
  // kDeviceAbsent, kDeviceOutputUnavailable or kDeviceAvailable. Also probes the output
  // device, which may post an output-device change.
  virtual int32_t GetDeviceConnectionState();
  virtual bool ArePortsOpen();
  // 1 when both ports are held already; -1, -4 or E_INVALIDARG for the connection states that
  // do not allow an open; otherwise 0, also when a port could not be opened.
  virtual int32_t OpenPorts();
  // Releases both ports; 0.
  virtual int32_t ClosePorts();
  virtual RCPtr<LMidiCommInterface> GetMidiComm();
  // The port names while both ports are open, else empty.
  virtual String GetInputPortName();
  virtual String GetOutputPortName();
  virtual void SetPresetParamRange(const ParamRange &range);
  // F0 7E 7F 06 01 F7; E_FAIL when no output port is held.
  virtual int32_t SendDeviceInquiry();

  // ---- Worker ----

  // 0; 1 when already running. From then on a device check runs every 500 ms.
  int32_t Start();
  // 0 once the worker's running pass has ended; 1 when not running. A pass stuck in the MIDI
  // system (a frozen server) is waited for at most kStopTimeLimitMs on the current clock: then
  // the fact is logged, the manager counts as stopped all the same, and the result is E_FAIL,
  // so that the exit goes on.
  int32_t Stop();
  static constexpr uint32_t kStopTimeLimitMs = 10000;

  // Frames one System Exclusive message in place (F0 in front and F7 at the end unless there)
  // and sends it. -1 while the ports are not open; E_FAIL for an empty message or a lone F0 or
  // F7 (nothing is sent); otherwise the comm object's send result.
  int32_t SendSysEx(MidiMessage &message);

  // One worker pass: the input and then the output devices are checked (unless stopping).
  uint32_t Run(RCPtr<LRefCountedObject> *params) override;

  // ---- Notifications ----

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Captured MIDI data (on the MIDI thread pool's worker). 1.
  NHRESULT OnMidiDataCaptured(const NotificationDistributorRCPtr &sender,
                              const ConstNotificationRCPtr &notification);
  // An input device came or went (on the user-interface thread): the ports are closed and
  // opened again. 1.
  NHRESULT OnDeviceConnectionStatusChanged(const NotificationDistributorRCPtr &sender,
                                           const ConstNotificationRCPtr &notification);

  // Unregisters from everything, gives back the worker's reference and lets the worker go. 0.
  ZRRESULT ReleaseInternalReferences() override;

 protected:
  LMidiManager() = default;
  ~LMidiManager() override;

 private:
  using HandlerTable = LNotificationHandler<LMidiManager>;

  enum class AwaitedReply : int32_t { kNone, kInquiryReply, kProjectDump };

  // The guard that opens every device operation: 0 to go on, else the result to return.
  int32_t RunGuard();
  // The firmware check of the transfers: 0 to go on, else the result to return.
  int32_t CheckFirmware();
  // The guard, then the firmware check: 0 to go on, else the result to return.
  int32_t CheckDeviceReady();
  // Registration for captured data around one exchange; failures raise with the given line.
  void RegisterForCapturedData(const char *function, int line);
  void UnregisterFromCapturedData(const char *function, int line);
  // Opens the window in which the capture handler takes the reply, and closes it again;
  // EndAwaiting tells whether the reply was taken.
  void BeginAwaiting(AwaitedReply kind, int32_t slot, TrafficLight &event,
                     const RCPtr<LPresetEditorAppEngine> &engine);
  bool EndAwaiting(TrafficLight &event);
  // Waits up to kReplyWaitMs for the event unless it is set already.
  static void WaitForReply(TrafficLight &event);
  bool HasAllParts() const;

  // Set by Initialize, then only read. The table's entries change on the user-interface thread
  // under mHandlerLock; the capture handler looks its method up under the same lock.
  RCPtr<HandlerTable> mHandlerTable;
  Mutex mHandlerLock;
  RCPtr<LMidiCommInterface> mComm;
  // Manual reset; set by the capture handler when it has taken a dump (written it into the
  // engine) or a valid inquiry reply.
  TrafficLight mProjectReplyEvent;
  TrafficLight mFirmwareReplyEvent;
  // The ports and the names they were opened under; guarded by mLock.
  RCPtr<LRefCountedObject> mOutputPort;
  RCPtr<LRefCountedObject> mInputPort;
  String mInputPortName;
  String mOutputPortName;
  // Set by Initialize, then only read.
  RCPtr<LMidiDeviceStatusChecker> mStatusChecker;
  RCPtr<LEventGatedThreader> mWorker;
  RCPtr<LEvent> mGate;
  std::atomic<bool> mRunning{false};
  std::atomic<bool> mStopping{false};
  // Passes begun and passes ended; the worker sets mPassEnded as the last thing of every pass.
  std::atomic<uint32_t> mPassCounter{0};
  std::atomic<uint32_t> mPassesEnded{0};
  TrafficLight mPassEnded;
  std::atomic<bool> mDispatchEnabled{false};
  // User-interface thread only.
  ParamRange mPresetParamRange{0, kPresetParamCount};
  // Written by the capture handler before it sets mFirmwareReplyEvent; read after the event.
  std::atomic<int32_t> mFirmwareReplyState{kNoFirmwareReply};
  // Held while the ports are opened, closed and written; never while a reply is awaited.
  // Recursive: the guard opens the ports from inside operations that hold it.
  Mutex mLock;

  // The reply an operation is waiting for. Set and cleared by the user-interface thread around
  // its wait, read by the capture handler, which also writes a taken dump into the engine while
  // holding the lock: once EndAwaiting has returned, nothing more reaches the engine.
  std::mutex mAwaitLock;
  AwaitedReply mAwaitedReply = AwaitedReply::kNone;  // guarded by mAwaitLock
  uintptr_t mAwaitedSource = 0;                      // guarded by mAwaitLock; the input port
  RCPtr<LPresetEditorAppEngine> mAwaitedEngine;      // guarded by mAwaitLock
  int32_t mAwaitedFirstParamId = 0;                  // guarded by mAwaitLock
  int32_t mAwaitedSlot = -1;  // guarded by mAwaitLock; the slot a get asked for, else -1
};

using MidiManagerRCPtr = RCPtr<LMidiManager>;

}  // namespace ZR
