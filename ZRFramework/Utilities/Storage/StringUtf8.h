#pragma once
// Wide strings as UTF-8 standard strings and back, for the platform layer's calls, which take
// and give UTF-8. Ill-formed UTF-8 decodes with U+FFFD in place of each bad sequence.
#include <cstddef>
#include <string>
#include <string_view>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

std::string ToUtf8(const StringT<wchar_t, char> &text);
std::string ToUtf8(const wchar_t *text, size_t length);
StringT<wchar_t, char> FromUtf8(std::string_view text);

}  // namespace ZR
