#pragma once
// The user's language as the Windows language id that the string tables are keyed by.
#include <cstdint>
#include <functional>
#include <string_view>

namespace ZR::Platform {

inline constexpr uint32_t kLanguageEnglish = 0x09;
inline constexpr uint32_t kLanguageChineseSimplified = 0x04;
inline constexpr uint32_t kLanguageChineseTraditional = 0x7C04;

// The language id of a POSIX locale name such as "de_DE.UTF-8", "pt_BR", "sr_RS@latin" or
// "zh-Hant-TW": the primary language id of its language ("de" 0x07). Chinese is 0x7C04 when
// the name says Traditional (script Hant, or the regions TW, HK and MO) and 0x04 otherwise.
// "C", "POSIX", an empty name and languages without an id here give English (0x09).
uint32_t LanguageIdFromLocaleName(std::string_view localeName);

// The user's default language id: the locale name in the first non-empty variable of
// LANGUAGE (its first entry of the colon-separated list), LC_ALL, LC_MESSAGES and LANG.
uint32_t GetUserDefaultLanguageId();
// The same, with the environment read through the given function (null for unset variables).
uint32_t GetUserDefaultLanguageId(const std::function<const char *(const char *)> &getVariable);

}  // namespace ZR::Platform
