/*
 * Gives one pad its place in the id layout and its parameter defaults, two of which are computed
 * from the pad's index.
 */
#include "DeviceControl/GeneratedCode/Engine/Src/CustomPad.h"

namespace ZR {

namespace {

constexpr ModuleErrorSites kSites{
    .file = __FILE__,
    .setFirstParamIDFunction = "ZR::LCustomPad::SetFirstParamID",
    .setFirstParamIDLine = 203,
    .getParamValueLocalFunction = "ZR::LCustomPad::GetParamValueLocal",
    .getParamValueLocalLine = 257,
    .getParamValueDefaultFunction = "ZR::LCustomPad::GetParamValueDefault",
    .getParamValueDefaultLine = 447,
};

// The lowest note of pad 0 (C1): pads count up chromatically from it.
constexpr int32_t kFirstPadNote = 36;

}  // namespace

RCPtr<LCustomPad> LCustomPad::Create() {
  RCPtr<LCustomPad> pad(new LCustomPad());
  pad->CreateChildModules();
  return pad;
}

LCustomPad::LCustomPad() : LGeneratedModuleT(kPadParamCount, kSites) {}

// Starts run from 0 to 504 in steps of 8; 512 is refused because the faders begin there.
bool LCustomPad::AcceptsFirstOffset(uint32_t offset) const {
  return offset < static_cast<uint32_t>(kFirstFaderOffset) && offset % kPadParamCount == 0;
}

Variant LCustomPad::GetDefaultAt(uint32_t offset) const {
  // The defaults follow the pad's index, not its id.
  const int32_t note = kFirstPadNote + GetIndex();
  // Note and octave split one number: pad 63 has 36 + 63 = 99, so offset 0 answers 3 and offset 3
  // answers 8. The index is 0 until SetFirstParamID stores it, so an unwired pad answers with pad
  // 0's defaults, 0 and 3.
  switch (offset) {
    case 0:
      return Variant::FromByte(static_cast<uint8_t>(note % 12));
    case 1:
    case 2:
      return Variant::FromByte(1);
    case 3:
      return Variant::FromByte(static_cast<uint8_t>(note / 12));
    case 4:
      return ColourDefault(255, 0, 0);
    case 5:
      return ColourDefault(0, 255, 0);
    case 6:
      return Variant::FromByte(7);
    default:
      return Variant::FromByte(0);
  }
}

}  // namespace ZR
