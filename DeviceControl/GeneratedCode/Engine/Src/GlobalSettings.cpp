/*
 * Builds the global settings module, which holds six parameters of its own and owns three arrays
 * of one-parameter children. Create constructs it and then fills the arrays; the children get
 * their ids only later, when SetFirstParamID wires the tree. The template calls back here for the
 * accepted place and the defaults.
 */
#include "DeviceControl/GeneratedCode/Engine/Src/GlobalSettings.h"

namespace ZR {

namespace {

// The template keeps a reference to this table, so it must outlive every module.
constexpr ModuleErrorSites kSites{
    .file = __FILE__,
    .setFirstParamIDFunction = "ZR::LGlobalSettings::SetFirstParamID",
    .setFirstParamIDLine = 77,
    .getParamValueLocalFunction = "ZR::LGlobalSettings::GetParamValueLocal",
    .getParamValueLocalLine = 121,
    .getParamValueDefaultFunction = "ZR::LGlobalSettings::GetParamValueDefault",
    .getParamValueDefaultLine = 289,
};

}  // namespace

RCPtr<LGlobalSettings> LGlobalSettings::Create() {
  RCPtr<LGlobalSettings> settings(new LGlobalSettings());
  settings->CreateChildModules();
  return settings;
}

LGlobalSettings::LGlobalSettings() : LGeneratedModuleT(kGlobalSettingsParamCount, kSites) {}

LGlobalSettings::~LGlobalSettings() {
  ReleaseChildren(mCVChannels);
  ReleaseChildren(mDrumNotes);
  ReleaseChildren(mCVSources);
}

// A negative index turns into a huge unsigned one (-1 becomes 4294967295), so it falls outside the
// array and yields null like an index past the end.
RCPtr<IGlobalCVSourceSettings> LGlobalSettings::GetCVSourceModule(int32_t index) {
  return mCVSources.GetItemOrNull(static_cast<uint32_t>(index));
}

RCPtr<IGlobalDrumNoteSettings> LGlobalSettings::GetDrumNoteModule(int32_t index) {
  return mDrumNotes.GetItemOrNull(static_cast<uint32_t>(index));
}

RCPtr<IGlobalCVChannelSettings> LGlobalSettings::GetCVChannelModule(int32_t index) {
  return mCVChannels.GetItemOrNull(static_cast<uint32_t>(index));
}

void LGlobalSettings::CreateChildModules() {
  FillChildren(mCVSources, kCVSourceCount, &LGlobalCVSourceSettings::Create);
  FillChildren(mDrumNotes, kDrumNoteCount, &LGlobalDrumNoteSettings::Create);
  FillChildren(mCVChannels, kCVChannelCount, &LGlobalCVChannelSettings::Create);
}

bool LGlobalSettings::AcceptsFirstOffset(uint32_t offset) const {
  return offset == static_cast<uint32_t>(kGlobalSettingsOffset);
}

// The template has already rejected offsets of 6 and above, so default covers only 0 to 3.
Variant LGlobalSettings::GetDefaultAt(uint32_t offset) const {
  switch (offset) {
    case 4:
      return Variant::FromByte(3);  // full LED brightness
    case 5:
      return Variant::FromByte(1);  // the middle velocity curve
    default:
      return Variant::FromByte(0);
  }
}

}  // namespace ZR
