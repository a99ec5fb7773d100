#pragma once
// One of the controller's 64 pads: 8 parameters at first id 8i.
//
//   offset 0  base note within the octave, 0 "C" .. 11 "B"      default (36 + i) mod 12
//   offset 1  polyphonic aftertouch on/off                      default 1
//   offset 2  MIDI channel, counted from 1                      default 1
//   offset 3  octave, 0 "-2" .. 10 "8"                          default (36 + i) / 12
//   offset 4  colour of the unlit pad, [red, green, blue]       default [255, 0, 0]
//   offset 5  colour of the lit pad                             default [0, 255, 0]
//   offset 6  routing bits: 0 USB, 1 MIDI, 2 CV                 default 7
//   offset 7  pad-group byte: bits 0-4 group, bits 5-6 kind     default 0
#include "DeviceControl/GeneratedCode/Engine/Src/GeneratedModule.h"

namespace ZR {

class LCustomPad : public LGeneratedModuleT<ICustomPad> {
 public:
  static RCPtr<LCustomPad> Create();

 protected:
  LCustomPad();
  bool AcceptsFirstOffset(uint32_t offset) const override;
  Variant GetDefaultAt(uint32_t offset) const override;
};

using CustomPadRCPtr = RCPtr<LCustomPad>;

}  // namespace ZR
