#pragma once
// Numbers read from text the way the C run time's atoi, _wtoi, strtol and atof read them, but
// without a locale (the decimal point is always ".") and without undefined results: values
// beyond the type's range saturate. Settings files, variants holding text, the XML skin files
// and create parameters all read their numbers through these.
#include <cstdint>
#include <string_view>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// Leading white space, an optional sign, then decimal digits up to the first other character;
// the value saturates at [minimum, maximum]. No digits give 0.
int64_t ParseDecimalInteger(std::string_view text, int64_t minimum, int64_t maximum);
// atoi and _wtoi: ParseDecimalInteger on the 32-bit range.
int32_t ParseDecimalInt32(std::string_view text);
int32_t ParseDecimalInt32(const StringT<wchar_t, char> &text);

// strtol with base detection on a 32-bit long: leading white space, a sign, "0x" or "0X"
// followed by a hexadecimal digit gives base 16, a leading 0 base 8, else base 10; digits up to
// the first that does not belong; values beyond the range saturate.
int32_t ParseInt32AutoBase(std::string_view text);

// atof and _wtof: leading white space, an optional sign, digits with an optional decimal point
// and exponent. Text that does not begin with such a number gives 0; a magnitude beyond the
// type's range gives an infinity, one below its smallest value 0.
float ParseFloatNumber(std::string_view text);
double ParseDoubleNumber(std::string_view text);
float ParseFloatNumber(const StringT<wchar_t, char> &text);
double ParseDoubleNumber(const StringT<wchar_t, char> &text);

// C strings are bytes.
inline int32_t ParseDecimalInt32(const char *text) { return ParseDecimalInt32(std::string_view(text)); }
inline float ParseFloatNumber(const char *text) { return ParseFloatNumber(std::string_view(text)); }
inline double ParseDoubleNumber(const char *text) { return ParseDoubleNumber(std::string_view(text)); }

}  // namespace ZR
