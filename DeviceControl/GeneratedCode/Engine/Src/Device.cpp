#include "DeviceControl/GeneratedCode/Engine/Src/Device.h"

namespace ZR {

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct ErrorLines {
  static constexpr int kSetFirstParamID = 77;
};

}  // namespace

RCPtr<LDevice> LDevice::Create() {
  RCPtr<LDevice> device(new LDevice());
  device->CreateChildModules();
  return device;
}

LDevice::LDevice() : IDevice(0) {}

LDevice::~LDevice() {
  DetachChild(mGlobalSettings.Get(), this);
  mGlobalSettings.Reset();
  ReleaseChildren(mFaders);
  ReleaseChildren(mPads);
}

void LDevice::SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID, int32_t index) {
  IDevice::SetFirstParamID(parent, firstParamID, index);
  if (ParamOffset(GetFirstParamID(), GetRootModule()->GetFirstParamID()) != 0) {
    ZR_RAISE_AT_LINE(Logic, "Invalid FirstParamID", "ZR::LDevice::SetFirstParamID",
                     ErrorLines::kSetFirstParamID);
  }
}

RCPtr<ICustomPad> LDevice::GetCustomPadModule(int32_t index) {
  return mPads.GetItemOrNull(static_cast<uint32_t>(index));
}

RCPtr<ICustomFader> LDevice::GetCustomFaderModule(int32_t index) {
  return mFaders.GetItemOrNull(static_cast<uint32_t>(index));
}

RCPtr<IGlobalSettings> LDevice::GetGlobalSettingsModule() { return mGlobalSettings; }

void LDevice::CreateChildModules() {
  FillChildren(mPads, kPadCount, &LCustomPad::Create);
  FillChildren(mFaders, kFaderCount, &LCustomFader::Create);
  DetachChild(mGlobalSettings.Get(), this);
  mGlobalSettings = LGlobalSettings::Create();
}

}  // namespace ZR
