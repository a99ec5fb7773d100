/*
 * Opens a shared library at run time and forwards calls to it through a per-object table of
 * function pointers. Load fills the table by name and counts the object as a holder. The
 * operations then call through their slot, or answer -1 or false when it is null. Holders are
 * counted process-wide under gLoadMutex, so that the destructor of the last one can run the
 * library's release call before the handle goes. FindDeviceLibraryPath only works out a path and
 * loads nothing, so its result still has to be passed to Load.
 */
#include "DeviceControl/GeneratedCode/Engine/Src/HubLinkAgentInterface.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "ZRFramework/ObjectBase/VariantEx.h"
#include "ZRFramework/Platform/SharedLibrary.h"
#include "ZRFramework/System/RegistryKey.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

// Counts objects whether or not they ever load anything, so it can be higher than gLoadedCount.
// Being atomic, it needs no lock.
std::atomic<uint32_t> gInstanceCount{0};

// Serialises loading and the final release, so that no table loads the library between another
// table's HLNK_ReleaseAll and the unloading that follows it.
std::mutex gLoadMutex;
uint32_t gLoadedCount = 0;  // guarded by gLoadMutex

std::mutex gFolderMutex;
// No value means no override. A set but empty string is still an override, and
// FindDeviceLibraryPath answers it with an empty path.
std::optional<std::string> gFolderOverride;  // guarded by gFolderMutex

template <class Proc>
Proc *Resolve(const Platform::SharedLibrary &library, const char *name) {
  // The symbol carries no type, so nothing checks that Proc matches the exported function. Name
  // and Proc have to be changed together.
  return reinterpret_cast<Proc *>(library.FindSymbol(name));
}

// The maker's installer records where it put the library under this key. The sub key asked for
// has the empty name, which no key can have, so the lookup ends there and the library is taken
// from the program's folder.
std::string LibraryPathFromRegistry() {
  const RCPtr<LRegistryKey> drivers(new LRegistryKey(
      kRegistryLocalMachine, StringT<wchar_t, char>(L"Software\\Corvane\\Audio\\Drivers"), false));
  const RCPtr<LRegistryKey> entry = drivers->OpenSubKey(StringT<wchar_t, char>());
  if (entry.IsNull()) return {};
  VariantEx folder;
  VariantEx file;
  if (entry->GetValue(StringT<wchar_t, char>(L"SoftwarePath"), folder) != S_OK ||
      entry->GetValue(StringT<wchar_t, char>(L"DeviceInterfaceLib"), file) != S_OK) {
    return {};
  }
  return ToUtf8(folder.ValueToString(0)) + "/" + ToUtf8(file.ValueToString(0));
}

}  // namespace

HubLinkAgentInterface::HubLinkAgentInterface() { gInstanceCount.fetch_add(1); }

HubLinkAgentInterface::~HubLinkAgentInterface() {
  gInstanceCount.fetch_sub(1);
  // An object that never loaded did not raise gLoadedCount. Without this return its decrement
  // could take the count from 0 to 4294967295, or release the library under another holder.
  if (!mModule) return;
  std::lock_guard<std::mutex> lock(gLoadMutex);
  // The decrement comes first in the condition, so it happens even when releaseAll is null. With
  // two holders the first destructor goes from 2 to 1 and skips the call, and the second goes from
  // 1 to 0 and makes it. The call runs with gLoadMutex held, so nothing it waits for may need Load
  // or GetLoadedCount.
  if (--gLoadedCount == 0 && mEntryPoints.releaseAll != nullptr) mEntryPoints.releaseAll();
  // The slots hold addresses inside the library, so they are cleared before the handle is dropped.
  mEntryPoints = EntryPoints();
  mModule.reset();
}

bool HubLinkAgentInterface::Load(const std::string &path) {
  // A refused second call leaves the first library and its table in use. This read is outside the
  // lock, so two Load calls on one object must not overlap.
  if (mModule) return false;
  std::lock_guard<std::mutex> lock(gLoadMutex);
  std::unique_ptr<Platform::SharedLibrary> library = Platform::SharedLibrary::Open(path);
  // No slot has been written yet, so a failed open leaves the table all null and Load can be tried
  // again.
  if (!library) return false;
  mEntryPoints.findDevices = Resolve<HLNK_FindDevicesProc>(*library, "HLNK_FindDevices");
  mEntryPoints.findRemoteDevices =
      Resolve<HLNK_FindRemoteDevicesProc>(*library, "HLNK_FindRemoteDevices");
  mEntryPoints.connectDevice = Resolve<HLNK_ConnectDeviceProc>(*library, "HLNK_ConnectDevice");
  mEntryPoints.requestParamRanges =
      Resolve<HLNK_RequestParamRangesProc>(*library, "HLNK_RequestParamRanges");
  mEntryPoints.requestParamValues =
      Resolve<HLNK_RequestParamValuesProc>(*library, "HLNK_RequestParamValues");
  mEntryPoints.getParamRanges = Resolve<HLNK_GetParamRangesProc>(*library, "HLNK_GetParamRanges");
  mEntryPoints.getParamValues = Resolve<HLNK_GetParamValuesProc>(*library, "HLNK_GetParamValues");
  mEntryPoints.getParamValue = Resolve<HLNK_GetParamValueProc>(*library, "HLNK_GetParamValue");
  mEntryPoints.setParamValue = Resolve<HLNK_SetParamValueProc>(*library, "HLNK_SetParamValue");
  mEntryPoints.setParamValues = Resolve<HLNK_SetParamValuesProc>(*library, "HLNK_SetParamValues");
  mEntryPoints.disconnectDevice =
      Resolve<HLNK_DisconnectDeviceProc>(*library, "HLNK_DisconnectDevice");
  mEntryPoints.isDeviceConnected =
      Resolve<HLNK_IsDeviceConnectedProc>(*library, "HLNK_IsDeviceConnected");
  mEntryPoints.getDeviceInfo = Resolve<HLNK_GetDeviceInfoProc>(*library, "HLNK_GetDeviceInfo");
  mEntryPoints.releaseAll = Resolve<HLNK_ReleaseAllProc>(*library, "HLNK_ReleaseAll");
  // A non-null mModule is what makes the destructor decrement, so it is set together with the
  // increment. The slots are not checked: true means the library opened, not that every operation
  // is available.
  mModule = std::move(library);
  ++gLoadedCount;
  return true;
}

uint32_t HubLinkAgentInterface::GetInstanceCount() { return gInstanceCount.load(); }

uint32_t HubLinkAgentInterface::GetLoadedCount() {
  // Waits while another table is loading or releasing, since both hold this lock throughout.
  std::lock_guard<std::mutex> lock(gLoadMutex);
  return gLoadedCount;
}

int32_t HubLinkAgentInterface::FindDevices(const GUID *filter, uint32_t filterCount,
                                           Variant *devices) {
  // Slots are read without a lock, so no operation may overlap Load or the destructor of the same
  // object. A caller cannot tell this -1 from a -1 that the library itself answers.
  if (mEntryPoints.findDevices == nullptr) return -1;
  return mEntryPoints.findDevices(filter, filterCount, devices);
}

int32_t HubLinkAgentInterface::FindRemoteDevices(const GUID *filter, uint32_t filterCount,
                                                 Variant *devices, int32_t mode,
                                                 const RemoteSearchArguments &arguments) {
  if (mEntryPoints.findRemoteDevices == nullptr) return -1;
  return mEntryPoints.findRemoteDevices(filter, filterCount, devices, mode, arguments[0],
                                        arguments[1], arguments[2], arguments[3], arguments[4]);
}

int32_t HubLinkAgentInterface::ConnectDevice(const Variant *device, HLNK_ValueCallback callback,
                                             void *context) {
  if (mEntryPoints.connectDevice == nullptr) return -1;
  // Neither callback nor context is kept here, so this class cannot extend their lifetime or
  // withdraw them later.
  return mEntryPoints.connectDevice(device, callback, context);
}

int32_t HubLinkAgentInterface::RequestParamRanges(const Variant *device,
                                                  const ParamRanges *ranges) {
  if (mEntryPoints.requestParamRanges == nullptr) return -1;
  return mEntryPoints.requestParamRanges(device, ranges);
}

int32_t HubLinkAgentInterface::RequestParamValues(const Variant *device,
                                                  const ParamDescriptors *descriptors) {
  if (mEntryPoints.requestParamValues == nullptr) return -1;
  return mEntryPoints.requestParamValues(device, descriptors);
}

int32_t HubLinkAgentInterface::RequestParamValue(const Variant *device,
                                                 const ParamDescriptor *descriptor) {
  if (mEntryPoints.requestParamValues == nullptr) return -1;
  ParamDescriptors list;
  if (descriptor != nullptr) {
    // The member order, id and then extra, is the one ParamDescriptors::GetParamDescriptor reads
    // back. A descriptor with id 7 becomes the list [[7, extra]].
    const Variant members[] = {Variant(descriptor->id), descriptor->extra};
    Variant element;
    element.SetArray(members, 2);
    list.SetArray(&element, 1);
  }
  // The list is a local, so the pointer handed over is valid only until this call returns.
  return mEntryPoints.requestParamValues(device, &list);
}

int32_t HubLinkAgentInterface::GetParamRanges(const Variant *device, void *first, void *second) {
  if (mEntryPoints.getParamRanges == nullptr) return -1;
  return mEntryPoints.getParamRanges(device, first, second);
}

int32_t HubLinkAgentInterface::GetParamValues(const Variant *device, void *first, void *second) {
  if (mEntryPoints.getParamValues == nullptr) return -1;
  return mEntryPoints.getParamValues(device, first, second);
}

int32_t HubLinkAgentInterface::GetParamValue(const Variant *device,
                                             const ParamDescriptor *descriptor, Variant *value) {
  if (mEntryPoints.getParamValue == nullptr) return -1;
  return mEntryPoints.getParamValue(device, descriptor, value);
}

int32_t HubLinkAgentInterface::SetParamValue(const Variant *device,
                                             const ParamDescriptor *descriptor,
                                             const Variant *value) {
  if (mEntryPoints.setParamValue == nullptr) return -1;
  return mEntryPoints.setParamValue(device, descriptor, value);
}

int32_t HubLinkAgentInterface::SetParamValues(const Variant *device, const ParamValues *values) {
  if (mEntryPoints.setParamValues == nullptr) return -1;
  return mEntryPoints.setParamValues(device, values);
}

bool HubLinkAgentInterface::IsDeviceConnected(const Variant *device,
                                              const ConnectionCheckArguments &arguments) {
  if (mEntryPoints.isDeviceConnected == nullptr) return false;
  // Success is 0 here, so an answer of 1 or -1 both give false.
  return mEntryPoints.isDeviceConnected(device, arguments[0], arguments[1]) == 0;
}

int32_t HubLinkAgentInterface::DisconnectDevice(const Variant *device) {
  if (mEntryPoints.disconnectDevice == nullptr) return -1;
  return mEntryPoints.disconnectDevice(device);
}

int32_t HubLinkAgentInterface::GetDeviceInfo(const Variant *device, DeviceInfoRecord *record) {
  if (mEntryPoints.getDeviceInfo == nullptr) return -1;
  // A null record is passed on as a null buffer instead of being dereferenced. The last argument
  // is fixed at 0 and callers cannot choose it.
  return mEntryPoints.getDeviceInfo(device, record != nullptr ? record->bytes : nullptr, 0);
}

std::string FindDeviceLibraryPath() {
  std::string path = LibraryPathFromRegistry();
  if (!path.empty()) return path;
  std::optional<std::string> folder;
  {
    // The override is copied and the lock dropped before the path is built, so a scope that starts
    // or ends meanwhile cannot change the string being read.
    std::lock_guard<std::mutex> lock(gFolderMutex);
    folder = gFolderOverride;
  }
  if (!folder) return Platform::GetProgramFolderFilePath(kDeviceLibraryFileName);
  // Load wants an absolute path, so a relative override such as "tmp/x" gives an empty one. The
  // empty test must come first, because front() needs at least one character.
  if (folder->empty() || folder->front() != '/') return {};
  // Both "/opt/lib" and "/opt/lib/" give "/opt/lib/libHubLinkAgent.so".
  return (folder->back() == '/' ? *folder : *folder + "/") + kDeviceLibraryFileName;
}

ScopedDeviceLibraryFolder::ScopedDeviceLibraryFolder(const std::string &folder) {
  std::lock_guard<std::mutex> lock(gFolderMutex);
  // The flag is needed because an empty mPrevious could also be an override that was set to the
  // empty string.
  mHadPrevious = gFolderOverride.has_value();
  if (mHadPrevious) mPrevious = *gFolderOverride;
  gFolderOverride = folder;
}

ScopedDeviceLibraryFolder::~ScopedDeviceLibraryFolder() {
  std::lock_guard<std::mutex> lock(gFolderMutex);
  // Scopes have to end in reverse order of creation. With B nested in A, ending B brings back A,
  // and ending A brings back whatever was there before it. A library that is already loaded is not
  // affected.
  if (mHadPrevious) {
    gFolderOverride = mPrevious;
  } else {
    gFolderOverride.reset();
  }
}

}  // namespace ZR
