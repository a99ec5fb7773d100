#pragma once
// Display names of MIDI note numbers: a note name with its octave, as the drum-note lists show
// them.
#include <cstdint>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// format filled with the note's name (a wide string: "C", "C#", "D", ... "B" by note mod 12) and
// its octave (an integer: note / 12 plus octaveOffset, as a signed 8-bit number), in that order.
// With "%s (%d)" and the offset -2, note 0 reads "C (-2)", 61 "C# (3)", 127 "G (8)". The sharps
// flag chooses between two lists that hold the same names. format is the caller's own text,
// never outside input.
StringT<wchar_t, char> MidiNoteToString(uint8_t note, const StringT<wchar_t, char> &format,
                                        bool sharps, int8_t octaveOffset);

}  // namespace ZR
