#pragma once
// The comm object over the platform's MIDI backend: it lists the input and output ports under
// unique names (a repeated name gets " (1)", " (2)", ... on every copy), opens ports by name
// (reusing a port that is open already), keeps the open ports in two lists, sends short and
// System Exclusive messages, and refreshes ports, reporting when a port's connection changed.
//
// One comm object exists per process, made by the first GetMidiCommInterface on the backend that
// SetMidiCommBackend chose (else the one CreateDefaultMidiBackend picks) and destroyed when the
// last holder other than the process-wide pointer lets it go. Tests may also make comm objects of
// their own on a backend with LMidiComm::Create.
//
// Threads: opens, refreshes and list removals hold the port lock for their whole run, so that two
// threads never open one device twice; sends take no comm lock.
#include <cstdint>
#include <memory>
#include <vector>

#include "ZRFramework/Midi/MidiCapturePort.h"
#include "ZRFramework/Midi/MidiCommBase.h"
#include "ZRFramework/Midi/MidiRenderPort.h"
#include "ZRFramework/Platform/Midi/MidiBackend.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LMidiComm : public LMidiCommBase {
 public:
  using String = StringT<wchar_t, char>;

  // A comm object on the backend; null backend: one with no ports.
  static RCPtr<LMidiComm> Create(std::shared_ptr<IMidiBackend> backend);

  // The name under which its jobs run on the pool's worker.
  String ToString() const override;

  ZRRESULT RefreshCapturePort(const ConstRCPtr<LRefCountedObject> &port) override;
  ZRRESULT RefreshRenderPort(const ConstRCPtr<LRefCountedObject> &port) override;
  ZRRESULT RefreshPorts() override;
  ZRRESULT GetCapturePortNames(PortNames &names, IArray<uint32_t> &second) override;
  ZRRESULT GetRenderPortNames(PortNames &names, IArray<uint32_t> &second) override;
  ZRRESULT OpenCapturePort(const String &name, RCPtr<LRefCountedObject> &port,
                           bool ambiguityAllowed) override;
  ZRRESULT OpenRenderPort(const String &name, RCPtr<LRefCountedObject> &port,
                          bool ambiguityAllowed) override;
  int32_t SendMidiBuffer(const ConstRCPtr<LRefCountedObject> &port, const IBuffer &buffer) override;
  int32_t SendMidiMessage(const ConstRCPtr<LRefCountedObject> &port,
                          const IArray<signed char> &message) override;

  // The send behind both: a first byte of 0xF0, 0xF7 or below 0x80 makes a long message, any
  // other a short one of the length its status byte implies.
  int32_t SendMidiData(const ConstRCPtr<LRefCountedObject> &port, const uint8_t *bytes,
                       int32_t count);

  // Takes the port out of its list and gives back the list's internal reference; E_FAIL when it
  // is not in the list.
  ZRRESULT RemoveCapturePort(const LMidiCapturePort *port);
  ZRRESULT RemoveRenderPort(const LMidiRenderPort *port);

  // The listed names made unique; E_FAIL when the listing failed part-way (names then holds
  // what was listed before the failure).
  ZRRESULT GetMidiInDeviceNames(PortNames &names);
  ZRRESULT GetMidiOutDeviceNames(PortNames &names);

  int32_t GetCapturePortCount();
  int32_t GetRenderPortCount();
  IMidiBackend &GetBackend() const { return *mBackend; }

  // ---- Port-name rules ----

  // Every copy of a repeated name numbered " (1)", " (2)", ..., the copies placed together where
  // the first stood: A, B, A gives A (1), A (2), B.
  static Array<String> MakeUniquePortNames(const IArray<String> &names);
  // Splits a " (k)" or " (kk)" ending off: base and k - 1; otherwise the name and 0. Only the
  // brackets are tested.
  static void SplitPortNameIndex(const String &name, String &base, int32_t &index);
  // The number of names containing wanted (ASCII case ignored) and in index the one taken: an
  // equal name at once (count 1), else the shortest, the first of equal lengths. 0 and -1 when
  // nothing matched.
  static int32_t FindMidiPortByName(const IArray<String> &names, const String &wanted,
                                    int32_t &index);
  // The listed port a port name stands for: the k-th port (k from SplitPortNameIndex) whose name,
  // ASCII case ignored, ends with the base at the base's first occurrence. False when none.
  static bool ChooseListedPort(const std::vector<MidiPortInfo> &ports, const String &portName,
                               MidiPortInfo &chosen);

  // Clears the process-wide pointer when it holds this object, then the base test.
  ZRRESULT ReleaseInternalReferences() override;

 protected:
  explicit LMidiComm(std::shared_ptr<IMidiBackend> backend);
  ~LMidiComm() override;

 private:
  template <class Port>
  ZRRESULT OpenPort(const String &name, RCPtr<LRefCountedObject> &out, bool ambiguityAllowed,
                    RCPtrArray<Port, 1, 0> &list);
  template <class Port>
  ZRRESULT RemovePort(const Port *port, RCPtrArray<Port, 1, 0> &list);
  // What RefreshCapturePort and RefreshRenderPort do with a port of their kind, which open finds
  // again by its device name; a change is reported under notificationName.
  using PortOpener = ZRRESULT (LMidiComm::*)(const String &, RCPtr<LRefCountedObject> &, bool);
  template <class Port>
  ZRRESULT RefreshPort(const ConstRCPtr<LRefCountedObject> &port, PortOpener open,
                       const wchar_t *notificationName);
  ZRRESULT ReportConnectionChange(const wchar_t *notificationName, const LRefCountedObject *port,
                                  const String &deviceName, bool nowOpen);
  ZRRESULT ListNames(bool input, PortNames &names);

  const std::shared_ptr<IMidiBackend> mBackend;  // never null
  // Guards both lists and is held for every open, refresh and removal. Recursive: an open inside
  // a refresh, and a port's removal while its owner's list is walked, enter it again.
  Mutex mPortLock;
  // The open ports. Each entry is one internal reference of its port.
  RCPtrArray<LMidiCapturePort, 1, 0> mCapturePorts;  // guarded by mPortLock
  RCPtrArray<LMidiRenderPort, 1, 0> mRenderPorts;    // guarded by mPortLock
};

// The process's comm object, made on first use.
RCPtr<LMidiCommInterface> GetMidiCommInterface();
// The backend for the process's comm object when it is next made (null: the automatic choice).
// A test calls it before the first GetMidiCommInterface, and again with null when done.
void SetMidiCommBackend(std::shared_ptr<IMidiBackend> backend);

}  // namespace ZR
