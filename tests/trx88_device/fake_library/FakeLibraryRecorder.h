#pragma once
// The test's side of the fake device-control library: the observer that the fake hands every
// call to. It records each call with copies of the values passed, and answers as the test sets.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "DeviceControl/GeneratedCode/Engine/Src/HubLinkAgentInterface.h"
#include "ZRFramework/ObjectBase/Variant.h"
#include "ZRFramework/Platform/SharedLibrary.h"
#include "tests/trx88_device/fake_library/FakeHubLinkAgent.h"

namespace trx88_test {

struct LibraryCall {
  std::string name;
  ZR::Variant device;    // a copy of the device passed (empty when none was)
  ZR::Variant argument;  // a copy of the list or value passed
  int32_t descriptorId = 0;
  ZR::Variant descriptorExtra;
  std::vector<int32_t> integers;  // the plain integers passed, in order
  const void *pointer = nullptr;  // the filter, the record, or the first passed-through value
  const void *second = nullptr;   // the second passed-through value
  uint32_t count = 0;             // the filter's count
};

class FakeLibraryRecorder {
 public:
  // Answers of the entry points by name ("HLNK_FindDevices", ...); 0 when not set.
  void SetAnswer(const std::string &name, int32_t answer) {
    std::lock_guard<std::mutex> lock(mMutex);
    mAnswers[name] = answer;
  }
  // What HLNK_FindDevices writes to its output; HLNK_FindRemoteDevices writes what remoteList
  // gives for the poll (counted from 1), or this value when remoteList is not set.
  ZR::Variant devices;
  std::function<ZR::Variant(int poll)> remoteList;
  // What HLNK_GetParamValue writes to its output.
  ZR::Variant value;
  // What HLNK_GetDeviceInfo writes to byte 252 of the record.
  uint8_t availableByte = 1;

  std::vector<LibraryCall> Calls() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCalls;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const LibraryCall &call : Calls()) names.push_back(call.name);
    return names;
  }
  void ClearCalls() {
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.clear();
    mRemotePolls = 0;
  }
  // The value callback and its context from the last HLNK_ConnectDevice.
  HLNK_ValueCallback GetCallback() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCallback;
  }
  void *GetCallbackContext() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCallbackContext;
  }

  HubLinkFakeObserver Observer();

 private:
  static FakeLibraryRecorder &Self(void *context) {
    return *static_cast<FakeLibraryRecorder *>(context);
  }
  int32_t Record(LibraryCall call) {
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.push_back(call);
    const auto answer = mAnswers.find(call.name);
    return answer != mAnswers.end() ? answer->second : 0;
  }
  static LibraryCall Call(const char *name, const ZR::Variant *device) {
    LibraryCall call;
    call.name = name;
    if (device != nullptr) call.device = *device;
    return call;
  }

  std::mutex mMutex;
  std::vector<LibraryCall> mCalls;          // guarded by mMutex
  std::map<std::string, int32_t> mAnswers;  // guarded by mMutex
  int mRemotePolls = 0;                     // guarded by mMutex
  HLNK_ValueCallback mCallback = nullptr;   // guarded by mMutex
  void *mCallbackContext = nullptr;         // guarded by mMutex

 public:
  std::atomic<int> releaseAllCount{0};
  std::atomic<bool> unloaded{false};
  // The names of the calls made before HLNK_ReleaseAll and before the unloading, in order.
  std::vector<std::string> namesAtReleaseAll;
};

inline HubLinkFakeObserver FakeLibraryRecorder::Observer() {
  HubLinkFakeObserver observer{};
  observer.context = this;
  observer.findDevices = [](void *c, const ZR::GUID *filter, uint32_t count,
                            ZR::Variant *out) -> int32_t {
    LibraryCall call = Call("HLNK_FindDevices", nullptr);
    call.pointer = filter;
    call.count = count;
    *out = Self(c).devices;
    return Self(c).Record(call);
  };
  observer.findRemoteDevices = [](void *c, const ZR::GUID *filter, uint32_t count, ZR::Variant *out,
                                  int32_t mode, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                                  int32_t p5) -> int32_t {
    FakeLibraryRecorder &self = Self(c);
    LibraryCall call = Call("HLNK_FindRemoteDevices", nullptr);
    call.pointer = filter;
    call.count = count;
    call.integers = {mode, p1, p2, p3, p4, p5};
    int poll;
    {
      std::lock_guard<std::mutex> lock(self.mMutex);
      poll = ++self.mRemotePolls;
    }
    *out = self.remoteList ? self.remoteList(poll) : self.devices;
    return self.Record(call);
  };
  observer.connectDevice = [](void *c, const ZR::Variant *device, HLNK_ValueCallback callback,
                              void *context) -> int32_t {
    FakeLibraryRecorder &self = Self(c);
    {
      std::lock_guard<std::mutex> lock(self.mMutex);
      self.mCallback = callback;
      self.mCallbackContext = context;
    }
    return self.Record(Call("HLNK_ConnectDevice", device));
  };
  observer.requestParamRanges = [](void *c, const ZR::Variant *device,
                                   const ZR::Variant *ranges) -> int32_t {
    LibraryCall call = Call("HLNK_RequestParamRanges", device);
    call.argument = *ranges;
    return Self(c).Record(call);
  };
  observer.requestParamValues = [](void *c, const ZR::Variant *device,
                                   const ZR::Variant *descriptors) -> int32_t {
    LibraryCall call = Call("HLNK_RequestParamValues", device);
    call.argument = *descriptors;
    return Self(c).Record(call);
  };
  observer.getParamRanges = [](void *c, const ZR::Variant *device, void *first,
                               void *second) -> int32_t {
    LibraryCall call = Call("HLNK_GetParamRanges", device);
    call.pointer = first;
    call.second = second;
    return Self(c).Record(call);
  };
  observer.getParamValues = [](void *c, const ZR::Variant *device, void *first,
                               void *second) -> int32_t {
    LibraryCall call = Call("HLNK_GetParamValues", device);
    call.pointer = first;
    call.second = second;
    return Self(c).Record(call);
  };
  observer.getParamValue = [](void *c, const ZR::Variant *device,
                              const ZR::ParamDescriptor *descriptor, ZR::Variant *out) -> int32_t {
    LibraryCall call = Call("HLNK_GetParamValue", device);
    call.descriptorId = descriptor->id;
    call.descriptorExtra = descriptor->extra;
    *out = Self(c).value;
    return Self(c).Record(call);
  };
  observer.setParamValue = [](void *c, const ZR::Variant *device,
                              const ZR::ParamDescriptor *descriptor,
                              const ZR::Variant *value) -> int32_t {
    LibraryCall call = Call("HLNK_SetParamValue", device);
    call.descriptorId = descriptor->id;
    call.descriptorExtra = descriptor->extra;
    call.argument = *value;
    return Self(c).Record(call);
  };
  observer.setParamValues = [](void *c, const ZR::Variant *device,
                               const ZR::Variant *values) -> int32_t {
    LibraryCall call = Call("HLNK_SetParamValues", device);
    call.argument = *values;
    return Self(c).Record(call);
  };
  observer.disconnectDevice = [](void *c, const ZR::Variant *device) -> int32_t {
    return Self(c).Record(Call("HLNK_DisconnectDevice", device));
  };
  observer.isDeviceConnected = [](void *c, const ZR::Variant *device, int32_t p1,
                                  int32_t p2) -> int32_t {
    LibraryCall call = Call("HLNK_IsDeviceConnected", device);
    call.integers = {p1, p2};
    return Self(c).Record(call);
  };
  observer.getDeviceInfo = [](void *c, const ZR::Variant *device, uint8_t *record,
                              int32_t p1) -> int32_t {
    LibraryCall call = Call("HLNK_GetDeviceInfo", device);
    call.pointer = record;
    call.integers = {p1};
    record[ZR::kDeviceInfoAvailableByte] = Self(c).availableByte;
    return Self(c).Record(call);
  };
  observer.releaseAll = [](void *c) {
    FakeLibraryRecorder &self = Self(c);
    self.namesAtReleaseAll = self.Names();
    self.Record(Call("HLNK_ReleaseAll", nullptr));
    self.releaseAllCount.fetch_add(1);
  };
  observer.unloaded = [](void *c) {
    Self(c).Record(Call("unloaded", nullptr));
    Self(c).unloaded.store(true);
  };
  return observer;
}

// The fake library's path in folder.
inline std::string FakeLibraryPath(const std::string &folder) {
  return folder + "/" + ZR::kDeviceLibraryFileName;
}

// Opens the fake library at path with a handle of the test's own and installs observer in it
// (null removes it); null when the library cannot be loaded. The library keeps the observer for
// as long as it stays loaded, and tells it when it is unloaded.
inline std::unique_ptr<ZR::Platform::SharedLibrary> OpenFakeLibrary(
    const std::string &path, const HubLinkFakeObserver *observer) {
  std::unique_ptr<ZR::Platform::SharedLibrary> library = ZR::Platform::SharedLibrary::Open(path);
  if (!library) return nullptr;
  auto *set = reinterpret_cast<HubLinkFake_SetObserverProc *>(
      library->FindSymbol("HubLinkFake_SetObserver"));
  if (set == nullptr) return nullptr;
  set(observer);
  return library;
}

}  // namespace trx88_test
