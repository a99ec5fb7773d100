/*
 * Gives one fader its place in the id layout and its parameter defaults, which use the offset
 * alone and so need no index.
 */
#include "DeviceControl/GeneratedCode/Engine/Src/CustomFader.h"

namespace ZR {

namespace {

constexpr ModuleErrorSites kSites{
    .file = __FILE__,
    .setFirstParamIDFunction = "ZR::LCustomFader::SetFirstParamID",
    .setFirstParamIDLine = 91,
    .getParamValueLocalFunction = "ZR::LCustomFader::GetParamValueLocal",
    .getParamValueLocalLine = 155,
    .getParamValueDefaultFunction = "ZR::LCustomFader::GetParamValueDefault",
    .getParamValueDefaultLine = 365,
};

}  // namespace

RCPtr<LCustomFader> LCustomFader::Create() {
  RCPtr<LCustomFader> fader(new LCustomFader());
  fader->CreateChildModules();
  return fader;
}

LCustomFader::LCustomFader() : LGeneratedModuleT(kFaderParamCount, kSites) {}

// Offset 532 gives within 20, a multiple of 10 below 80, so it passes as the start of fader 2. 535
// falls inside a fader, and 592 gives 80, where the global settings begin, so both are refused.
bool LCustomFader::AcceptsFirstOffset(uint32_t offset) const {
  if (offset < static_cast<uint32_t>(kFirstFaderOffset)) return false;
  const uint32_t within = offset - kFirstFaderOffset;
  return within < static_cast<uint32_t>(kFaderCount * kFaderParamCount) &&
         within % kFaderParamCount == 0;
}

Variant LCustomFader::GetDefaultAt(uint32_t offset) const {
  switch (offset) {
    case 4:
      return Variant::FromByte(1);
    case 6:
      return ColourDefault(0, 0, 255);
    case 7:
      return ColourDefault(0, 255, 255);
    case 8:
      return Variant::FromByte(7);
    default:
      return Variant::FromByte(0);
  }
}

}  // namespace ZR
