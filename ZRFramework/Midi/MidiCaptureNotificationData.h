#pragma once
// One captured MIDI message: the payload of "NID_MIDI_DATA_CAPTURED". Records are taken from a
// process-wide pool on the thread that captures (the backend's input thread) and go back to it
// when their last holder lets go, so that steady traffic allocates nothing there; messages of up
// to four bytes are held inside the record.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/ArrayBufferM.h"
#include "ZRFramework/Utilities/Storage/ReuseAllocator.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LMidiCaptureNotificationData : public virtual LRefCountedObject,
                                     public ReusePooledT<LMidiCaptureNotificationData, 16, true> {
 public:
  using Bytes = ArrayBufferM<signed char, 4, 1, 0, 1, 8, GetSystemAllocator>;

  // A record from the pool with no bytes and time 0. source is the capture port that received
  // the message; the record remembers only its identity.
  static RCPtr<LMidiCaptureNotificationData> Create(const LRefCountedObject *source,
                                                    const StringT<wchar_t, char> &portName);

  // The capturing port's identity (its address). The port may be gone by the time a receiver
  // looks, so it is compared, never followed.
  uintptr_t GetSource() const { return mSource; }
  bool IsFrom(const LRefCountedObject *port) const {
    return port != nullptr && reinterpret_cast<uintptr_t>(port) == mSource;
  }

  const Bytes &GetBytes() const { return mBytes; }
  Bytes &GetBytes() { return mBytes; }
  const signed char *GetData() const { return mBytes.GetConstData(); }
  int32_t GetCount() const { return mBytes.GetCount(); }
  // Replaces the bytes.
  void SetBytes(const uint8_t *bytes, int32_t count);

  // Seconds since input was started, for short messages; 0 for System Exclusive.
  double GetTime() const { return mTime; }
  void SetTime(double seconds) { mTime = seconds; }

  // The device name of the capturing port.
  const StringT<wchar_t, char> &GetPortName() const { return mPortName; }

 private:
  friend class ReuseAllocator<LMidiCaptureNotificationData, 16>;
  LMidiCaptureNotificationData(const LRefCountedObject *source,
                               const StringT<wchar_t, char> &portName);
  ~LMidiCaptureNotificationData() override = default;

  // Written by the capturing thread before the record is handed on, read-only afterwards.
  uintptr_t mSource;
  Bytes mBytes;
  double mTime = 0.0;
  StringT<wchar_t, char> mPortName;
};

}  // namespace ZR
