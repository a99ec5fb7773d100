#pragma once
// A stand-in for the maker's device-control library, built by the test suite as
// libHubLinkAgent.so beside the test executable. It exports the 14 entry points and hands every
// call to an observer that the test installs through HubLinkFake_SetObserver, so that the test,
// which has the framework, records the calls, looks into the values and answers them. Without
// an observer every entry point answers -1.
//
// The library also tells the observer when it is unloaded.
#include <cstdint>

#include "DeviceControl/GeneratedCode/Engine/Inc/HubLinkAgentEntryPoints.h"

struct HubLinkFakeObserver {
  void *context;
  int32_t (*findDevices)(void *context, const ZR::GUID *filter, uint32_t filterCount,
                         ZR::Variant *devices);
  int32_t (*findRemoteDevices)(void *context, const ZR::GUID *filter, uint32_t filterCount,
                               ZR::Variant *devices, int32_t mode, int32_t p1, int32_t p2,
                               int32_t p3, int32_t p4, int32_t p5);
  int32_t (*connectDevice)(void *context, const ZR::Variant *device, HLNK_ValueCallback callback,
                           void *callbackContext);
  int32_t (*requestParamRanges)(void *context, const ZR::Variant *device,
                                const ZR::Variant *ranges);
  int32_t (*requestParamValues)(void *context, const ZR::Variant *device,
                                const ZR::Variant *descriptors);
  int32_t (*getParamRanges)(void *context, const ZR::Variant *device, void *first, void *second);
  int32_t (*getParamValues)(void *context, const ZR::Variant *device, void *first, void *second);
  int32_t (*getParamValue)(void *context, const ZR::Variant *device,
                           const ZR::ParamDescriptor *descriptor, ZR::Variant *value);
  int32_t (*setParamValue)(void *context, const ZR::Variant *device,
                           const ZR::ParamDescriptor *descriptor, const ZR::Variant *value);
  int32_t (*setParamValues)(void *context, const ZR::Variant *device, const ZR::Variant *values);
  int32_t (*disconnectDevice)(void *context, const ZR::Variant *device);
  int32_t (*isDeviceConnected)(void *context, const ZR::Variant *device, int32_t p1, int32_t p2);
  int32_t (*getDeviceInfo)(void *context, const ZR::Variant *device, uint8_t *record, int32_t p1);
  void (*releaseAll)(void *context);
  void (*unloaded)(void *context);
};

// Copies the observer (null removes it).
using HubLinkFake_SetObserverProc = void(const HubLinkFakeObserver *observer);
