#pragma once
// The emulator's settings as short texts, for the emulator program's command line and its
// command lines on standard input. Each Apply function reads the whole text first and changes
// nothing when any of it is wrong (error then says what).
//
// Knobs:    KIND:ITEM[,ITEM...]  KIND: all, inquiry, project, settings
//           ITEM: default (back to answering at once, whole and right), silent[=0|1],
//                 delay=MS, duplicates=N, malformed=none|short|long|header[@OFFSET],
//                 chunk=BYTES (0: one piece), clock[=0|1]
//           e.g. "project:chunk=7,clock,delay=20" or "inquiry:malformed=header"
// Slot:     N:CONTENTS  N: 0..127 or all
//           CONTENTS: defaults, zeros, pattern (seeded with the slot's number), pattern=SEED,
//                     hex=HEX (the 880 raw bytes)
// Settings: defaults, pattern (seed 0), pattern=SEED, hex=HEX (the 56 raw bytes)
#include <string>
#include <string_view>

#include "tests/support/trx88_emulator/Trx88Emulator.h"

namespace ZR {

bool ApplyTrx88KnobsText(std::string_view text, LTrx88Emulator &emulator, std::string &error);
bool ApplyTrx88SlotText(std::string_view text, LTrx88Emulator &emulator, std::string &error);
bool ApplyTrx88SettingsText(std::string_view text, LTrx88Emulator &emulator, std::string &error);

}  // namespace ZR
