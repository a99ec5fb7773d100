#include "DeviceControl/GeneratedCode/Engine/Src/GlobalDrumNoteSettings.h"

namespace ZR {

namespace {

constexpr ModuleErrorSites kSites{
    .file = __FILE__,
    .setFirstParamIDFunction = "ZR::LGlobalDrumNoteSettings::SetFirstParamID",
    .setFirstParamIDLine = 107,
    .getParamValueLocalFunction = "ZR::LGlobalDrumNoteSettings::GetParamValueLocal",
    .getParamValueLocalLine = 126,
    .getParamValueDefaultFunction = "ZR::LGlobalDrumNoteSettings::GetParamValueDefault",
    .getParamValueDefaultLine = 244,
};

}  // namespace

RCPtr<LGlobalDrumNoteSettings> LGlobalDrumNoteSettings::Create() {
  RCPtr<LGlobalDrumNoteSettings> module(new LGlobalDrumNoteSettings());
  module->CreateChildModules();
  return module;
}

LGlobalDrumNoteSettings::LGlobalDrumNoteSettings() : LGeneratedModuleT(1, kSites) {}

bool LGlobalDrumNoteSettings::AcceptsFirstOffset(uint32_t offset) const {
  // Any of the kind's places, whatever index the module was given.
  return offset - static_cast<uint32_t>(kGlobalSettingsOffset + kDrumNoteOffset) <
         static_cast<uint32_t>(kDrumNoteCount);
}

Variant LGlobalDrumNoteSettings::GetDefaultAt(uint32_t) const {
  // Drums start at C1 (36) and count up chromatically, by index.
  return Variant::FromByte(static_cast<uint8_t>(36 + GetIndex()));
}

}  // namespace ZR
