/*
 * Gives the generated-module template what it needs for a one-parameter CV channel module: error
 * sites, accepted places and an index-based default.
 */
#include "DeviceControl/GeneratedCode/Engine/Src/GlobalCVChannelSettings.h"

namespace ZR {

namespace {

constexpr ModuleErrorSites kSites{
    .file = __FILE__,
    .setFirstParamIDFunction = "ZR::LGlobalCVChannelSettings::SetFirstParamID",
    .setFirstParamIDLine = 91,
    .getParamValueLocalFunction = "ZR::LGlobalCVChannelSettings::GetParamValueLocal",
    .getParamValueLocalLine = 110,
    .getParamValueDefaultFunction = "ZR::LGlobalCVChannelSettings::GetParamValueDefault",
    .getParamValueDefaultLine = 228,
};

}  // namespace

RCPtr<LGlobalCVChannelSettings> LGlobalCVChannelSettings::Create() {
  RCPtr<LGlobalCVChannelSettings> module(new LGlobalCVChannelSettings());
  module->CreateChildModules();
  return module;
}

LGlobalCVChannelSettings::LGlobalCVChannelSettings() : LGeneratedModuleT(1, kSites) {}

// The unsigned subtraction checks both ends at once: an offset one below the first place wraps to
// 4294967295, which is not below the count of 8.
bool LGlobalCVChannelSettings::AcceptsFirstOffset(uint32_t offset) const {
  // Any of the kind's places, whatever index the module was given.
  return offset - static_cast<uint32_t>(kGlobalSettingsOffset + kCVChannelOffset) <
         static_cast<uint32_t>(kCVChannelCount);
}

// The sole parameter always has offset 0, so only the index tells outputs apart.
Variant LGlobalCVChannelSettings::GetDefaultAt(uint32_t) const {
  // Two outputs share each channel, by index: 0, 0, 1, 1, 2, 2, 3, 3.
  return Variant::FromByte(static_cast<uint8_t>(GetIndex() / 2));
}

}  // namespace ZR
