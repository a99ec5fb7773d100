#include "DeviceControl/GeneratedCode/Engine/Src/GeneratedModule.h"

#include "DeviceControl/GeneratedCode/Engine/Src/RootModule.h"

namespace ZR {

namespace detail {

void SendSpecialParamValue(const LParameterizedModule &module, const ParamDescriptor &descriptor,
                           const Variant &value) {
  // The device link decides what a special parameter means; its answer changes nothing here.
  if (const RCPtr<IDeviceCommunication> link = LRootModule::FindDeviceCommunication(module)) {
    link->SetParamValue(descriptor, value);
  }
}

}  // namespace detail

Variant ColourDefault(uint8_t red, uint8_t green, uint8_t blue) {
  const Variant components[] = {Variant(red), Variant(green), Variant(blue)};
  Variant colour;
  colour.SetArray(components, 3);
  return colour;
}

}  // namespace ZR
