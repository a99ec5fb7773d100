#pragma once
// The MIDI port layer as the rest of the program sees it: input ports (capture ports) and output
// ports (render ports) opened by name, bytes sent on an output port, the port names listed, ports
// refreshed, filters attached to receivers of captured data, and the notification centres the
// layer also reports to. One comm object exists per process (GetMidiCommInterface, MidiComm.h).
//
// The comm object is a notification distributor: receivers register with it by name for
// "NID_MIDI_DATA_CAPTURED" (delivered on the MIDI pool's worker thread) and for
// "NID_MIDI_INPUT_CONNECTION_STATUS_CHANGED" / "NID_MIDI_OUTPUT_CONNECTION_STATUS_CHANGED"
// (delivered on the thread that refreshed the port).
//
// Results: 0 success, 1 success with a remark (an allowed ambiguous name, a changed connection),
// E_FAIL, E_INVALIDARG, E_NOTIMPL, or a byte count for sends. Ports travel as
// ConstRCPtr<LRefCountedObject>; releasing the last reference to a port closes it.
#include <cstdint>

#include "ZRFramework/Midi/MidiFilter.h"
#include "ZRFramework/Notification/NotificationCenter.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/Notification/NotificationDistributor.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/Buffer.h"
#include "ZRFramework/Utilities/Storage/IArray.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LMidiCommInterface : public LNotificationDistributor {
 public:
  using PortNames = IArray<StringT<wchar_t, char>>;

  // 0 unchanged, 1 the port's connection changed (and was reported), E_INVALIDARG when the
  // object is not a port of that kind.
  virtual ZRRESULT RefreshCapturePort(const ConstRCPtr<LRefCountedObject> &port) = 0;
  virtual ZRRESULT RefreshRenderPort(const ConstRCPtr<LRefCountedObject> &port) = 0;
  // Every open port, output ports first; E_FAIL when any refresh failed.
  virtual ZRRESULT RefreshPorts() = 0;

  // The input (output) port names, repeated names numbered " (1)", " (2)", ...; second is
  // resized to as many zeroed entries. E_FAIL when the system failed to list a port; the names
  // listed before it are still given.
  virtual ZRRESULT GetCapturePortNames(PortNames &names, IArray<uint32_t> &second) = 0;
  virtual ZRRESULT GetRenderPortNames(PortNames &names, IArray<uint32_t> &second) = 0;

  // Clears value; E_NOTIMPL.
  virtual ZRRESULT QueryExtension(uint64_t &value) = 0;

  // Opens (or finds open) the port whose listed name contains name, ignoring ASCII case; an
  // exact match wins over partial ones. 0 one match; 1 several, ambiguity allowed (the shortest
  // is taken); E_INVALIDARG several, ambiguity not allowed; E_FAIL no match, or the port failed
  // to open or start. port is empty on failure.
  virtual ZRRESULT OpenCapturePort(const StringT<wchar_t, char> &name,
                                   RCPtr<LRefCountedObject> &port, bool ambiguityAllowed) = 0;
  virtual ZRRESULT OpenRenderPort(const StringT<wchar_t, char> &name,
                                  RCPtr<LRefCountedObject> &port, bool ambiguityAllowed) = 0;

  // The bytes sent (for a short message, the length its status byte implies); E_INVALIDARG for
  // an object that is not a render port or no bytes; E_FAIL when the port refused or did not
  // finish a System Exclusive message within 10000 ms.
  virtual int32_t SendMidiBuffer(const ConstRCPtr<LRefCountedObject> &port,
                                 const IBuffer &buffer) = 0;
  virtual int32_t SendMidiMessage(const ConstRCPtr<LRefCountedObject> &port,
                                  const IArray<signed char> &message) = 0;

  // A centre into which every captured message is also posted (none at first); the previous one
  // is returned.
  virtual NotificationCenterRCPtr ExchangeNotificationCenter(
      const NotificationCenterRCPtr &center) = 0;
  virtual NotificationCenterRCPtr GetNotificationCenter() = 0;
  // A centre into which port connection changes are also posted (none at first).
  virtual NotificationCenterRCPtr ExchangeStatusNotificationCenter(
      const NotificationCenterRCPtr &center) = 0;
  virtual NotificationCenterRCPtr GetStatusNotificationCenter() = 0;

  // A copy of the receiver's filter, or empty.
  virtual RCPtr<LIMidiFilter> GetMidiFilter(const LNotificationClient *receiver) = 0;
  // Gives the receiver a private copy of filter (made with CreateCopy), or removes its filter
  // when filter is empty. 0.
  virtual ZRRESULT SetMidiFilter(const LNotificationClient *receiver,
                                 const ConstRCPtr<LRefCountedObject> &filter) = 0;

 protected:
  ~LMidiCommInterface() override = default;
};

using MidiCommInterfaceRCPtr = RCPtr<LMidiCommInterface>;

}  // namespace ZR
