#pragma once
// The program's table of the maker's device-control library: the loaded library and the
// addresses of its 14 entry points, found by name, with one operation per entry point. Every
// operation answers -1 (IsDeviceConnected false) when the library or its entry point is missing,
// so a missing library, or one without some entry point, is no error: the device is simply not
// available.
//
// The device link creates one when asked to load the library and destroys it when it shuts
// down. The library stays loaded while any table holds it; the last table that holds it tells
// the library to release everything (HLNK_ReleaseAll) before the library is unloaded, so the
// library's own threads have stopped before its code goes away.
#include <cstdint>
#include <memory>
#include <string>

#include "DeviceControl/GeneratedCode/Engine/Inc/HubLinkAgentEntryPoints.h"
#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "ZRFramework/ObjectBase/Variant.h"

namespace ZR {

namespace Platform {
class SharedLibrary;
}

// The file the library is loaded from, in the program's folder.
inline constexpr const char kDeviceLibraryFileName[] = "libHubLinkAgent.so";

// The device information record that HLNK_GetDeviceInfo fills. The program reads one byte of it:
// non-zero at kDeviceInfoAvailableByte means the device is available.
inline constexpr uint32_t kDeviceInfoRecordSize = 256;
inline constexpr uint32_t kDeviceInfoAvailableByte = 252;
struct DeviceInfoRecord {
  uint8_t bytes[kDeviceInfoRecordSize] = {};
};

class HubLinkAgentInterface {
 public:
  // No library yet: every operation answers as for a missing one.
  HubLinkAgentInterface();
  // Lets go of the library; when no other table holds it, calls HLNK_ReleaseAll (when exported)
  // first, and the library is unloaded.
  virtual ~HubLinkAgentInterface();
  HubLinkAgentInterface(const HubLinkAgentInterface &) = delete;
  HubLinkAgentInterface &operator=(const HubLinkAgentInterface &) = delete;

  // Loads the library at path (absolute) and finds the 14 entry points; a name the library
  // does not export stays missing. False, with nothing loaded, when the library cannot be loaded
  // or one is loaded already.
  bool Load(const std::string &path);
  bool IsLoaded() const { return mModule != nullptr; }

  // Each calls its entry point with the arguments unchanged and answers its result.
  virtual int32_t FindDevices(const GUID *filter, uint32_t filterCount, Variant *devices);
  virtual int32_t FindRemoteDevices(const GUID *filter, uint32_t filterCount, Variant *devices,
                                    int32_t mode, const RemoteSearchArguments &arguments);
  virtual int32_t ConnectDevice(const Variant *device, HLNK_ValueCallback callback,
                                void *context);
  virtual int32_t RequestParamRanges(const Variant *device, const ParamRanges *ranges);
  virtual int32_t RequestParamValues(const Variant *device, const ParamDescriptors *descriptors);
  // HLNK_RequestParamValues with a one-element list made of descriptor (an empty list for null).
  virtual int32_t RequestParamValue(const Variant *device, const ParamDescriptor *descriptor);
  virtual int32_t GetParamRanges(const Variant *device, void *first, void *second);
  virtual int32_t GetParamValues(const Variant *device, void *first, void *second);
  virtual int32_t GetParamValue(const Variant *device, const ParamDescriptor *descriptor,
                                Variant *value);
  virtual int32_t SetParamValue(const Variant *device, const ParamDescriptor *descriptor,
                                const Variant *value);
  virtual int32_t SetParamValues(const Variant *device, const ParamValues *values);
  // True exactly when the entry point answers 0.
  virtual bool IsDeviceConnected(const Variant *device, const ConnectionCheckArguments &arguments);
  virtual int32_t DisconnectDevice(const Variant *device);
  virtual int32_t GetDeviceInfo(const Variant *device, DeviceInfoRecord *record);

  // The number of tables alive in the process, and of those that hold the library.
  static uint32_t GetInstanceCount();
  static uint32_t GetLoadedCount();

 private:
  struct EntryPoints {
    HLNK_FindDevicesProc *findDevices = nullptr;
    HLNK_FindRemoteDevicesProc *findRemoteDevices = nullptr;
    HLNK_ConnectDeviceProc *connectDevice = nullptr;
    HLNK_RequestParamRangesProc *requestParamRanges = nullptr;
    HLNK_RequestParamValuesProc *requestParamValues = nullptr;
    HLNK_GetParamRangesProc *getParamRanges = nullptr;
    HLNK_GetParamValuesProc *getParamValues = nullptr;
    HLNK_GetParamValueProc *getParamValue = nullptr;
    HLNK_SetParamValueProc *setParamValue = nullptr;
    HLNK_SetParamValuesProc *setParamValues = nullptr;
    HLNK_DisconnectDeviceProc *disconnectDevice = nullptr;
    HLNK_IsDeviceConnectedProc *isDeviceConnected = nullptr;
    HLNK_GetDeviceInfoProc *getDeviceInfo = nullptr;
    HLNK_ReleaseAllProc *releaseAll = nullptr;
  };

  // Set by Load before the table is shared with other threads; null when no library is loaded.
  std::unique_ptr<Platform::SharedLibrary> mModule;
  EntryPoints mEntryPoints;  // all null without a library
};

// Where the device link loads the library from: the path the registry gives (the registry step
// asks for a sub key that no key can have, so it never gives one), else kDeviceLibraryFileName in
// the program's folder. Empty when no path can be formed; the library then counts as missing.
std::string FindDeviceLibraryPath();

// Test seam: while one exists, the library is looked for in folder instead of the program's
// folder.
class ScopedDeviceLibraryFolder {
 public:
  explicit ScopedDeviceLibraryFolder(const std::string &folder);
  ~ScopedDeviceLibraryFolder();
  ScopedDeviceLibraryFolder(const ScopedDeviceLibraryFolder &) = delete;
  ScopedDeviceLibraryFolder &operator=(const ScopedDeviceLibraryFolder &) = delete;

 private:
  std::string mPrevious;
  bool mHadPrevious;
};

}  // namespace ZR
