#pragma once
// Framework strings to and from standard strings, for expectations (GoogleTest prints standard
// strings readably) and for building inputs.
#include <string>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR::Testing {

// The text of a wide framework string.
inline std::wstring W(const StringT<wchar_t, char> &text) { return std::wstring(text.GetData()); }
// The text of a wide framework string in its narrow (UTF-8) form.
inline std::string Narrow(const StringT<wchar_t, char> &text) {
  return text.ToNarrow().GetData();
}
// A wide framework string of a UTF-8 text.
inline StringT<wchar_t, char> Wide(const std::string &text) {
  return StringT<wchar_t, char>(text.c_str());
}

}  // namespace ZR::Testing
