#pragma once
// Helpers shared by the string tests: the two string kinds, their texts as standard strings and
// the shared empty buffer.
#include <cstddef>
#include <string>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR::test {

using Wide = StringT<wchar_t, char>;
using Narrow = StringT<char, wchar_t>;

inline std::wstring Text(const Wide &s) {
  return {s.GetData(), static_cast<size_t>(s.GetLength())};
}
inline std::string Text(const Narrow &s) {
  return {s.GetData(), static_cast<size_t>(s.GetLength())};
}

template <class S>
bool SharesEmptyBuffer(const S &s) {
  return s.GetData() == S::GetEmpty().GetData();
}

}  // namespace ZR::test
