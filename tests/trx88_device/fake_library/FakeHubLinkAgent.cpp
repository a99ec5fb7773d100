// The fake device-control library: each entry point hands its call to the observer.
#include "tests/trx88_device/fake_library/FakeHubLinkAgent.h"

// C linkage keeps the names unmangled, so that a lookup by plain text such as
// FindSymbol("HubLinkFake_SetObserver") finds them. Default visibility exports them even when the
// library is built with hidden symbols.
#define HUBLINK_FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Written by the test while no call is in progress.
HubLinkFakeObserver gObserver = {};
// Each entry point tests this before it touches gObserver. An empty observer holds null function
// pointers, so a call through it would crash instead of answering -1.
bool gHasObserver = false;

}  // namespace

// The struct is copied, so the caller's own may go away after the call. The context pointer inside
// it is copied as a pointer, and what it points to has to live until the observer is removed or
// the library is unloaded.
HUBLINK_FAKE_EXPORT void HubLinkFake_SetObserver(const HubLinkFakeObserver *observer) {
  gHasObserver = observer != nullptr;
  // Removing the observer also clears the old context and function pointers, so nothing of the
  // former test object stays behind in the library.
  gObserver = observer != nullptr ? *observer : HubLinkFakeObserver{};
}

HUBLINK_FAKE_EXPORT int32_t HLNK_FindDevices(const ZR::GUID *filter, uint32_t filterCount,
                                             ZR::Variant *devices) {
  // Without an observer the output is left as the caller passed it, and -1 is the sole sign that
  // nothing was found.
  if (!gHasObserver) return -1;
  return gObserver.findDevices(gObserver.context, filter, filterCount, devices);
}

HUBLINK_FAKE_EXPORT int32_t HLNK_FindRemoteDevices(const ZR::GUID *filter, uint32_t filterCount,
                                                   ZR::Variant *devices, int32_t mode, int32_t p1,
                                                   int32_t p2, int32_t p3, int32_t p4, int32_t p5) {
  if (!gHasObserver) return -1;
  // The five plain integers are passed on in their order without being interpreted, so the
  // observer can check exactly what the caller sent.
  return gObserver.findRemoteDevices(gObserver.context, filter, filterCount, devices, mode, p1, p2,
                                     p3, p4, p5);
}

HUBLINK_FAKE_EXPORT int32_t HLNK_ConnectDevice(const ZR::Variant *device,
                                               HLNK_ValueCallback callback, void *context) {
  if (!gHasObserver) return -1;
  // Two contexts travel here. The first is the observer's own, and the last belongs to the
  // caller's callback and must come back with it when values are delivered.
  return gObserver.connectDevice(gObserver.context, device, callback, context);
}

HUBLINK_FAKE_EXPORT int32_t HLNK_RequestParamRanges(const ZR::Variant *device,
                                                    const ZR::Variant *ranges) {
  if (!gHasObserver) return -1;
  return gObserver.requestParamRanges(gObserver.context, device, ranges);
}

HUBLINK_FAKE_EXPORT int32_t HLNK_RequestParamValues(const ZR::Variant *device,
                                                    const ZR::Variant *descriptors) {
  if (!gHasObserver) return -1;
  return gObserver.requestParamValues(gObserver.context, device, descriptors);
}

HUBLINK_FAKE_EXPORT int32_t HLNK_GetParamRanges(const ZR::Variant *device, void *first,
                                                void *second) {
  if (!gHasObserver) return -1;
  // Both pointers are handed through without being read, so a test may pass addresses that merely
  // need to be recognised again.
  return gObserver.getParamRanges(gObserver.context, device, first, second);
}

HUBLINK_FAKE_EXPORT int32_t HLNK_GetParamValues(const ZR::Variant *device, void *first,
                                                void *second) {
  if (!gHasObserver) return -1;
  return gObserver.getParamValues(gObserver.context, device, first, second);
}

HUBLINK_FAKE_EXPORT int32_t HLNK_GetParamValue(const ZR::Variant *device,
                                               const ZR::ParamDescriptor *descriptor,
                                               ZR::Variant *value) {
  if (!gHasObserver) return -1;
  return gObserver.getParamValue(gObserver.context, device, descriptor, value);
}

HUBLINK_FAKE_EXPORT int32_t HLNK_SetParamValue(const ZR::Variant *device,
                                               const ZR::ParamDescriptor *descriptor,
                                               const ZR::Variant *value) {
  if (!gHasObserver) return -1;
  return gObserver.setParamValue(gObserver.context, device, descriptor, value);
}

HUBLINK_FAKE_EXPORT int32_t HLNK_SetParamValues(const ZR::Variant *device,
                                                const ZR::Variant *values) {
  if (!gHasObserver) return -1;
  return gObserver.setParamValues(gObserver.context, device, values);
}

HUBLINK_FAKE_EXPORT int32_t HLNK_DisconnectDevice(const ZR::Variant *device) {
  if (!gHasObserver) return -1;
  return gObserver.disconnectDevice(gObserver.context, device);
}

HUBLINK_FAKE_EXPORT int32_t HLNK_IsDeviceConnected(const ZR::Variant *device, int32_t p1,
                                                   int32_t p2) {
  if (!gHasObserver) return -1;
  return gObserver.isDeviceConnected(gObserver.context, device, p1, p2);
}

// One build of the library leaves this entry point out, as a library of another version might.
#ifndef HUBLINK_FAKE_WITHOUT_GET_DEVICE_INFO
HUBLINK_FAKE_EXPORT int32_t HLNK_GetDeviceInfo(const ZR::Variant *device, uint8_t *record,
                                               int32_t p1) {
  if (!gHasObserver) return -1;
  // The record is the caller's buffer, and the observer writes into it directly. Its size is not
  // passed, so both sides have to agree on it.
  return gObserver.getDeviceInfo(gObserver.context, device, record, p1);
}
#endif

HUBLINK_FAKE_EXPORT void HLNK_ReleaseAll() {
  // There is no result to return, so without an observer the call does nothing.
  if (gHasObserver) gObserver.releaseAll(gObserver.context);
}

// The loader runs this when the library is really unloaded, which is after the last open handle is
// closed, or at the end of the process. An observer still installed then is called once more, so
// its context must outlive the library or be removed first with a null observer.
__attribute__((destructor)) static void HubLinkFakeUnloaded() {
  if (gHasObserver) gObserver.unloaded(gObserver.context);
}
