#include "DeviceControl/GeneratedCode/Engine/Src/GlobalCVSourceSettings.h"

namespace ZR {

namespace {

constexpr ModuleErrorSites kSites{
    .file = __FILE__,
    .setFirstParamIDFunction = "ZR::LGlobalCVSourceSettings::SetFirstParamID",
    .setFirstParamIDLine = 91,
    .getParamValueLocalFunction = "ZR::LGlobalCVSourceSettings::GetParamValueLocal",
    .getParamValueLocalLine = 110,
    .getParamValueDefaultFunction = "ZR::LGlobalCVSourceSettings::GetParamValueDefault",
    .getParamValueDefaultLine = 228,
};

}  // namespace

RCPtr<LGlobalCVSourceSettings> LGlobalCVSourceSettings::Create() {
  RCPtr<LGlobalCVSourceSettings> module(new LGlobalCVSourceSettings());
  module->CreateChildModules();
  return module;
}

LGlobalCVSourceSettings::LGlobalCVSourceSettings() : LGeneratedModuleT(1, kSites) {}

bool LGlobalCVSourceSettings::AcceptsFirstOffset(uint32_t offset) const {
  // Any of the kind's places, whatever index the module was given.
  return offset - static_cast<uint32_t>(kGlobalSettingsOffset + kCVSourceOffset) <
         static_cast<uint32_t>(kCVSourceCount);
}

Variant LGlobalCVSourceSettings::GetDefaultAt(uint32_t) const {
  // Even outputs carry "Pitch Last" (0), odd ones "Gate Last" (3), by index.
  return Variant::FromByte(static_cast<uint8_t>((GetIndex() & 1) * 3));
}

}  // namespace ZR
