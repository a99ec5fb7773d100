/*
 * Builds pooled records for captured MIDI messages, keeping the source as a plain integer so that
 * a record does not hold its port alive.
 */
#include "ZRFramework/Midi/MidiCaptureNotificationData.h"

#include <cstring>

namespace ZR {

LMidiCaptureNotificationData::LMidiCaptureNotificationData(const LRefCountedObject *source,
                                                           const StringT<wchar_t, char> &portName)
    : mSource(reinterpret_cast<uintptr_t>(source)), mPortName(portName) {}

RCPtr<LMidiCaptureNotificationData> LMidiCaptureNotificationData::Create(
    const LRefCountedObject *source, const StringT<wchar_t, char> &portName) {
  return RCPtr<LMidiCaptureNotificationData>(GetPool().New(source, portName));
}

void LMidiCaptureNotificationData::SetBytes(const uint8_t *bytes, int32_t count) {
  if (count <= 0 || bytes == nullptr) {
    mBytes.SetCount(0);
    return;
  }
  // Sized before GetData is asked, because more than four bytes do not fit inside the record.
  mBytes.SetCount(count);
  std::memcpy(mBytes.GetData(), bytes, static_cast<size_t>(count));
}

}  // namespace ZR
