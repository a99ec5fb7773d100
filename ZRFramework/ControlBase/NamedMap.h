#pragma once
// One entry of a string table: a help text and one text per Windows language id (9 English,
// 7 German, 0x7C04 Chinese (Traditional), ...), in language-id order.
#include <cstdint>
#include <map>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

struct NamedMap {
  StringT<wchar_t, char> helpText;
  std::map<uint32_t, StringT<wchar_t, char>> translations;

  // The same help text and the same languages with the same texts, all compared exactly.
  bool IsEqual(const NamedMap &other) const {
    return helpText == other.helpText && translations == other.translations;
  }
};

}  // namespace ZR
