#pragma once
// One of the controller's 8 faders: 10 parameters at first id 512 + 10j, the same defaults for
// every fader.
//
//   offset 0  number of CCs (2 "Double", else "Single")    default 0
//   offset 1  first CC number                              default 0
//   offset 2  second CC number                             default 0
//   offset 3  note, 0 "Off", 1 "C" .. 12 "B"               default 0
//   offset 4  MIDI channel, counted from 1                 default 1
//   offset 5  octave, 0 "-2" ..                            default 0
//   offset 6  fader colour [red, green, blue]              default [0, 0, 255]
//   offset 7  tip colour                                   default [0, 255, 255]
//   offset 8  routing bits: 0 USB, 1 MIDI, 2 CV            default 7
//   offset 9  style, 0 "Volume", 1 "Pan"                   default 0
#include "DeviceControl/GeneratedCode/Engine/Src/GeneratedModule.h"

namespace ZR {

class LCustomFader : public LGeneratedModuleT<ICustomFader> {
 public:
  static RCPtr<LCustomFader> Create();

 protected:
  LCustomFader();
  bool AcceptsFirstOffset(uint32_t offset) const override;
  Variant GetDefaultAt(uint32_t offset) const override;
};

using CustomFaderRCPtr = RCPtr<LCustomFader>;

}  // namespace ZR
