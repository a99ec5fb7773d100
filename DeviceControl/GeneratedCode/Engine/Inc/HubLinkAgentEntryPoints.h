#pragma once
// The entry points of the maker's device-control library, as this program calls them. The
// library exports each under its name with C linkage. Values cross as Variant objects passed by
// address; lists inside them are array values in the value-record form (VariantSerialization.h)
// with the element layouts of ParamValues.h. The device is a Variant as the library's device
// lists give it; the program never looks into it.
//
// This header declares types only, so that a library written for these entry points can include
// it without the framework.
#include <array>
#include <cstdint>

namespace ZR {

class Variant;
struct ParamDescriptor;

// A 16-byte identifier filtering a device search.
struct GUID {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
};
static_assert(sizeof(GUID) == 16, "a GUID is 16 bytes");

}  // namespace ZR

// The mode of HLNK_FindRemoteDevices: one search on its own, or one poll of a wait for the list
// to change.
inline constexpr int32_t kRemoteSearchOnce = 1;
inline constexpr int32_t kRemoteSearchPoll = 0;
// The five values that follow that mode, and the two that follow the device of
// HLNK_IsDeviceConnected. What they select is the library's to say: the program hands them
// through unchanged.
using RemoteSearchArguments = std::array<int32_t, 5>;
using ConnectionCheckArguments = std::array<int32_t, 2>;
// What every remote search and every connection check of the program passes.
inline constexpr RemoteSearchArguments kRemoteSearchArguments = {0, 1, 1, 0, 0};
inline constexpr ConnectionCheckArguments kConnectionCheckArguments = {1, 500};

// Called by the library, on a thread of its choice, with the context given to
// HLNK_ConnectDevice, an integer the program ignores, and the address of a Variant holding a
// ParamValues list of device-side values. The program copies the list before returning.
using HLNK_ValueCallback = void (*)(void *context, int32_t reserved, const ZR::Variant *values);

// Each entry point answers a signed 32-bit result; negative is a failure.
//
// filter: the first of filterCount GUIDs (null when there are none); devices: an output Variant
// that receives an array with one device per element.
using HLNK_FindDevicesProc = int32_t(const ZR::GUID *filter, uint32_t filterCount,
                                     ZR::Variant *devices);
// As HLNK_FindDevices with the mode and the five RemoteSearchArguments.
using HLNK_FindRemoteDevicesProc = int32_t(const ZR::GUID *filter, uint32_t filterCount,
                                           ZR::Variant *devices, int32_t mode, int32_t argument1,
                                           int32_t argument2, int32_t argument3,
                                           int32_t argument4, int32_t argument5);
using HLNK_ConnectDeviceProc = int32_t(const ZR::Variant *device, HLNK_ValueCallback callback,
                                       void *context);
// ranges: a ParamRanges list; the values arrive later through the callback.
using HLNK_RequestParamRangesProc = int32_t(const ZR::Variant *device, const ZR::Variant *ranges);
// descriptors: a ParamDescriptors list; the values arrive later through the callback.
using HLNK_RequestParamValuesProc = int32_t(const ZR::Variant *device,
                                            const ZR::Variant *descriptors);
// The two further values are the library's own; they are passed through unchanged.
using HLNK_GetParamRangesProc = int32_t(const ZR::Variant *device, void *first, void *second);
using HLNK_GetParamValuesProc = int32_t(const ZR::Variant *device, void *first, void *second);
using HLNK_GetParamValueProc = int32_t(const ZR::Variant *device,
                                       const ZR::ParamDescriptor *descriptor, ZR::Variant *value);
using HLNK_SetParamValueProc = int32_t(const ZR::Variant *device,
                                       const ZR::ParamDescriptor *descriptor,
                                       const ZR::Variant *value);
// values: a ParamValues list.
using HLNK_SetParamValuesProc = int32_t(const ZR::Variant *device, const ZR::Variant *values);
using HLNK_DisconnectDeviceProc = int32_t(const ZR::Variant *device);
// 0 means connected. Then the two ConnectionCheckArguments.
using HLNK_IsDeviceConnectedProc = int32_t(const ZR::Variant *device, int32_t argument1,
                                           int32_t argument2);
// record: 256 bytes that the library fills when it answers 0 or more; the last value is the
// library's, and the program passes 0.
using HLNK_GetDeviceInfoProc = int32_t(const ZR::Variant *device, uint8_t *record,
                                       int32_t argument);
// Called once, before the library is unloaded.
using HLNK_ReleaseAllProc = void();
