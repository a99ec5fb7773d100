#pragma once
// The number in a numbered string-table id ("ITEM.<n>", "MENU_LABEL.<n>"), read as the tables
// were always read: blanks, a sign, decimal digits; no digits reads as 0. Numbers that are
// negative or above 65,535 are refused: a typing error in a string table must not become an index
// or make a control allocate millions of rows.
#include <cstdint>
#include <optional>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

inline constexpr int32_t kHighestStringTableNumber = 65535;

// The number of the id's text after its dot; nothing when it is refused.
std::optional<int32_t> ParseStringTableNumber(const StringT<wchar_t, char> &rest);

}  // namespace ZR
