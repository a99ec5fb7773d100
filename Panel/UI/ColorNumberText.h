#pragma once
// The colour number of the colour pickers (0xAARRGGBB, carried as a control value in user units
// 0 to 4294967295) and its six hexadecimal digits as the pickers' text boxes show and read them.
#include <cstdint>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// A control value in user units rounded half away from zero; its low 32 bits.
uint32_t ColorNumberFromUserValue(double userValue);
// RRGGBB in upper-case hexadecimal, whatever the alpha.
StringT<wchar_t, char> ColorNumberToDigits(uint32_t color);
// "FF" and the entered digits read as a colour whose channels start at 0: six digits give the
// opaque colour, none opaque black, four (WXYZ) red FF, green WX and blue YZ with alpha 0, any
// other count 0. Reading stops at the first character that is not a hexadecimal digit.
uint32_t ColorNumberFromDigits(const StringT<wchar_t, char> &digits);

}  // namespace ZR
