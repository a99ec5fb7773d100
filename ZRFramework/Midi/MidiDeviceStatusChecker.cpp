/*
 * Keeps two lists of watched names, each entry with the presence last seen, and turns a difference
 * between that flag and a fresh probe into a posted notification. Names enter through the set
 * calls, which probe once for a starting value; the check calls probe again, store the result and
 * post changes. IsDevicePresent works apart from this: it compares names with the current output
 * port list and leaves the stored flags alone.
 */
#include "ZRFramework/Midi/MidiDeviceStatusChecker.h"

#include "ZRFramework/Midi/MidiComm.h"
#include "ZRFramework/Midi/MidiNotificationNames.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"

namespace ZR {

RCPtr<LMidiDeviceStatusChecker> LMidiDeviceStatusChecker::Create(
    const RCPtr<LMidiCommInterface> &comm, bool duplicatesAllowed) {
  return RCPtr<LMidiDeviceStatusChecker>(new LMidiDeviceStatusChecker(comm, duplicatesAllowed));
}

// The local port reference is dropped on return, so a port opened only for this probe closes
// again. An ambiguous name that was allowed (result 1) counts as present; without a comm object
// nothing does.
bool LMidiDeviceStatusChecker::ProbeInputDevice(const DeviceInfo &device) {
  if (mComm.IsNull()) return false;
  RCPtr<LRefCountedObject> port;
  const ZRRESULT result = mComm->OpenCapturePort(device.name, port, mDuplicatesAllowed);
  return Succeeded(result) && !port.IsNull();
}

bool LMidiDeviceStatusChecker::ProbeOutputDevice(const DeviceInfo &device) {
  if (mComm.IsNull()) return false;
  RCPtr<LRefCountedObject> port;
  const ZRRESULT result = mComm->OpenRenderPort(device.name, port, mDuplicatesAllowed);
  return Succeeded(result) && !port.IsNull();
}

void LMidiDeviceStatusChecker::AddDevices(bool input,
                                          const IArray<StringT<wchar_t, char>> &names) {
  MutexLock lock(mLock);
  Array<DeviceInfo> &devices = input ? mInputDevices : mOutputDevices;
  for (int32_t i = 0; i < names.GetCount(); ++i) {
    DeviceInfo device{*names.GetConstPtrAt(static_cast<uint32_t>(i)), false};
    device.present = input ? ProbeInputDevice(device) : ProbeOutputDevice(device);
    bool watched = false;
    // A name already watched keeps its old flag although it was just probed, so a change since the
    // last check is still found and posted by the next one.
    for (int32_t d = 0; d < devices.GetCount() && !watched; ++d) {
      watched = devices.GetConstData()[d].name == device.name;
    }
    if (!watched) devices.AddItem(device);
  }
}

void LMidiDeviceStatusChecker::SetInputDevices(const IArray<StringT<wchar_t, char>> &names) {
  AddDevices(true, names);
}

void LMidiDeviceStatusChecker::SetOutputDevices(const IArray<StringT<wchar_t, char>> &names) {
  AddDevices(false, names);
}

bool LMidiDeviceStatusChecker::CheckDevices(bool input) {
  const wchar_t *const notificationName =
      input ? kNidMidiInputDeviceConnectionStatusChanged
            : kNidMidiOutputDeviceConnectionStatusChanged;
  MutexLock lock(mLock);
  Array<DeviceInfo> &devices = input ? mInputDevices : mOutputDevices;
  bool allPresent = true;
  for (int32_t i = 0; i < devices.GetCount(); ++i) {
    DeviceInfo &device = devices.GetData()[i];
    const bool present = input ? ProbeInputDevice(device) : ProbeOutputDevice(device);
    // The new flag is stored under the lock, so a device that stays away is reported once: true to
    // false posts kDisappeared, and false again at the next check posts nothing.
    if (present != device.present) {
      device.present = present;
      const int32_t status = present ? LMidiDeviceConnectionStatusChangedNotification::kAppeared
                                     : LMidiDeviceConnectionStatusChangedNotification::kDisappeared;
      GetApplicationNotificationCenter()->PostNotification(LNotification::Create(
          notificationName, LMidiDeviceConnectionStatusChangedNotification::Create(device.name,
                                                                                   status)));
    }
    allPresent = allPresent && device.present;
  }
  return allPresent;
}

bool LMidiDeviceStatusChecker::CheckInputDevices() { return CheckDevices(true); }

bool LMidiDeviceStatusChecker::CheckOutputDevices() { return CheckDevices(false); }

bool LMidiDeviceStatusChecker::IsDevicePresent() {
  MutexLock lock(mLock);
  if (mOutputDevices.GetCount() == 0 || mComm.IsNull()) return false;
  Array<StringT<wchar_t, char>> names;
  Array<uint32_t> unused;
  if (Failed(mComm->GetRenderPortNames(names, unused))) return false;
  for (int32_t i = 0; i < mOutputDevices.GetCount(); ++i) {
    int32_t index = -1;
    const int32_t found =
        LMidiComm::FindMidiPortByName(names, mOutputDevices.GetConstData()[i].name, index);
    // An exact match counts as 1 even when other names contain the watched one; 2 or more partial
    // matches pass only with duplicates allowed.
    if (found == 0 || (found > 1 && !mDuplicatesAllowed)) return false;
  }
  return true;
}

}  // namespace ZR
