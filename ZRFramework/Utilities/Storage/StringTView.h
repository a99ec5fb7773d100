#pragma once
// The characters of a string as a standard view, for the string's own sources.
#include <cstddef>
#include <string_view>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR::detail {

// Without the terminating zero.
template <class C, class O>
std::basic_string_view<C> View(const StringT<C, O> &s) {
  return {s.GetData(), static_cast<size_t>(s.GetLength())};
}

}  // namespace ZR::detail
