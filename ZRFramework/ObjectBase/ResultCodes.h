#pragma once
// 32-bit result codes in the HRESULT form: a code is a failure exactly when it is negative.
#include <cstdint>

using ZRRESULT = int32_t;

inline constexpr ZRRESULT S_OK = 0;
inline constexpr ZRRESULT S_FALSE = 1;
inline constexpr ZRRESULT E_FAIL = static_cast<ZRRESULT>(0x80004005u);
inline constexpr ZRRESULT E_INVALIDARG = static_cast<ZRRESULT>(0x80070057u);
inline constexpr ZRRESULT E_NOTIMPL = static_cast<ZRRESULT>(0x80004001u);
inline constexpr ZRRESULT E_OUTOFMEMORY = static_cast<ZRRESULT>(0x8007000Eu);

namespace ZR {
constexpr bool Succeeded(ZRRESULT result) { return result >= 0; }
constexpr bool Failed(ZRRESULT result) { return result < 0; }
}  // namespace ZR
