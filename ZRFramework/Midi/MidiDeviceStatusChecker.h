#pragma once
// Watches a few MIDI devices by name and reports when one comes or goes: each check probes every
// watched device through the comm object (by opening a port of that name and letting it go) and
// posts a notification to the "application" centre for every device whose presence changed since
// the last check, "NID_MIDI_INPUT_DEVICE_CONNECTION_STATUS_CHANGED" or
// "NID_MIDI_OUTPUT_DEVICE_CONNECTION_STATUS_CHANGED", with an
// LMidiDeviceConnectionStatusChangedNotification.
//
// Checks may run on several threads (a worker's periodic check and the user-interface thread's
// connection-state query): each takes the checker's lock, so one change is posted once.
#include <cstdint>

#include "ZRFramework/Midi/MidiCommInterface.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/IArray.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// The payload of the device notifications.
class LMidiDeviceConnectionStatusChangedNotification : public virtual LRefCountedObject {
 public:
  static constexpr int32_t kAppeared = 0;
  static constexpr int32_t kDisappeared = 1;

  static RCPtr<LMidiDeviceConnectionStatusChangedNotification> Create(
      const StringT<wchar_t, char> &deviceName, int32_t status) {
    return RCPtr<LMidiDeviceConnectionStatusChangedNotification>(
        new LMidiDeviceConnectionStatusChangedNotification(deviceName, status));
  }

  // The watched name whose presence changed.
  const StringT<wchar_t, char> &GetDeviceName() const { return mDeviceName; }
  // kAppeared (0): present now; kDisappeared (1): gone.
  int32_t GetStatus() const { return mStatus; }

 private:
  LMidiDeviceConnectionStatusChangedNotification(const StringT<wchar_t, char> &deviceName,
                                                 int32_t status)
      : mDeviceName(deviceName), mStatus(status) {}
  ~LMidiDeviceConnectionStatusChangedNotification() override = default;

  const StringT<wchar_t, char> mDeviceName;
  const int32_t mStatus;
};

class LMidiDeviceStatusChecker : public virtual LRefCountedObject {
 public:
  struct DeviceInfo {
    StringT<wchar_t, char> name;
    // Present at the last check, or when the name was added.
    bool present = false;
  };

  // duplicatesAllowed: passed to the comm object's opens as their ambiguity flag.
  static RCPtr<LMidiDeviceStatusChecker> Create(const RCPtr<LMidiCommInterface> &comm,
                                                bool duplicatesAllowed);

  // Adds each name not yet watched (exact comparison), with its presence probed now. Posts
  // nothing.
  void SetInputDevices(const IArray<StringT<wchar_t, char>> &names);
  void SetOutputDevices(const IArray<StringT<wchar_t, char>> &names);
  // Probes every watched device and posts each change; true when all are present (also when none
  // is watched).
  bool CheckInputDevices();
  bool CheckOutputDevices();
  // Whether every watched output name is among the output port names (unambiguously, unless
  // duplicates are allowed); false when none is watched. Opens nothing.
  bool IsDevicePresent();
  // Whether the device opens (or is open) as an input (output) port. The port opened for the
  // probe is let go at once; a port the application holds stays open.
  bool ProbeInputDevice(const DeviceInfo &device);
  bool ProbeOutputDevice(const DeviceInfo &device);

 private:
  LMidiDeviceStatusChecker(const RCPtr<LMidiCommInterface> &comm, bool duplicatesAllowed)
      : mComm(comm), mDuplicatesAllowed(duplicatesAllowed) {}
  ~LMidiDeviceStatusChecker() override = default;

  void AddDevices(bool input, const IArray<StringT<wchar_t, char>> &names);
  bool CheckDevices(bool input);

  const RCPtr<LMidiCommInterface> mComm;
  const bool mDuplicatesAllowed;
  // Held around every operation that reads or changes the lists, probes included, so that two
  // checks never both see one change. Taken before the comm object's port lock.
  Mutex mLock;
  Array<DeviceInfo> mInputDevices;   // guarded by mLock; in the order added
  Array<DeviceInfo> mOutputDevices;  // guarded by mLock
};

}  // namespace ZR
