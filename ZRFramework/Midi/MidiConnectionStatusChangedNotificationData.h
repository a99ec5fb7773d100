#pragma once
// The payload of "NID_MIDI_INPUT_CONNECTION_STATUS_CHANGED" and
// "NID_MIDI_OUTPUT_CONNECTION_STATUS_CHANGED": a refresh found an open port closed, or a closed
// port open again.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LMidiConnectionStatusChangedNotificationData : public virtual LRefCountedObject {
 public:
  static RCPtr<LMidiConnectionStatusChangedNotificationData> Create(
      const LRefCountedObject *port, const StringT<wchar_t, char> &portName, int32_t connected) {
    return RCPtr<LMidiConnectionStatusChangedNotificationData>(
        new LMidiConnectionStatusChangedNotificationData(port, portName, connected));
  }

  // The port's identity (its address): compared, never followed, since a posted copy may
  // outlive the port.
  uintptr_t GetPort() const { return mPort; }
  bool IsFrom(const LRefCountedObject *port) const {
    return port != nullptr && reinterpret_cast<uintptr_t>(port) == mPort;
  }
  // The port's device name.
  const StringT<wchar_t, char> &GetPortName() const { return mPortName; }
  // 1 when the port is open after the refresh, 0 when it is closed.
  int32_t GetConnected() const { return mConnected; }

 private:
  LMidiConnectionStatusChangedNotificationData(const LRefCountedObject *port,
                                               const StringT<wchar_t, char> &portName,
                                               int32_t connected)
      : mPort(reinterpret_cast<uintptr_t>(port)), mPortName(portName), mConnected(connected) {}
  ~LMidiConnectionStatusChangedNotificationData() override = default;

  const uintptr_t mPort;
  const StringT<wchar_t, char> mPortName;
  const int32_t mConnected;
};

}  // namespace ZR
