// The user's language from the POSIX locale variables.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "ZRFramework/Platform/UserLanguage.h"

namespace ZR::Platform {

namespace {

// Turns a POSIX locale name into a Windows language id. LANGUAGE is asked first, then LC_ALL,
// LC_MESSAGES and LANG, and the first name found decides alone. That name is split into lower-case
// parts and its first part is looked up in a sorted table; for Chinese, the later parts choose
// between the simplified and traditional ids. A language that is not in the table gives English,
// without a look at the next variable.
struct LanguageEntry {
  std::string_view code;  // ISO 639 code, lower case
  // Codes may share an id: "nb", "nn" and "no" all give 0x14, and "bs", "hr" and "sr" all give
  // 0x1A, so the result cannot tell them apart.
  uint32_t id;            // Windows primary language id
};

// Sorted by code for the binary search below.
constexpr std::array kLanguages = {
    LanguageEntry{"af", 0x36},  LanguageEntry{"ar", 0x01},  LanguageEntry{"az", 0x2C},
    LanguageEntry{"be", 0x23},  LanguageEntry{"bg", 0x02},  LanguageEntry{"bn", 0x45},
    LanguageEntry{"bs", 0x1A},  LanguageEntry{"ca", 0x03},  LanguageEntry{"cs", 0x05},
    LanguageEntry{"cy", 0x52},  LanguageEntry{"da", 0x06},  LanguageEntry{"de", 0x07},
    LanguageEntry{"el", 0x08},  LanguageEntry{"en", 0x09},  LanguageEntry{"es", 0x0A},
    LanguageEntry{"et", 0x25},  LanguageEntry{"eu", 0x2D},  LanguageEntry{"fa", 0x29},
    LanguageEntry{"fi", 0x0B},  LanguageEntry{"fil", 0x64}, LanguageEntry{"fo", 0x38},
    LanguageEntry{"fr", 0x0C},  LanguageEntry{"ga", 0x3C},  LanguageEntry{"gl", 0x56},
    LanguageEntry{"gu", 0x47},  LanguageEntry{"he", 0x0D},  LanguageEntry{"hi", 0x39},
    LanguageEntry{"hr", 0x1A},  LanguageEntry{"hu", 0x0E},  LanguageEntry{"hy", 0x2B},
    LanguageEntry{"id", 0x21},  LanguageEntry{"is", 0x0F},  LanguageEntry{"it", 0x10},
    LanguageEntry{"ja", 0x11},  LanguageEntry{"ka", 0x37},  LanguageEntry{"kk", 0x3F},
    LanguageEntry{"km", 0x53},  LanguageEntry{"kn", 0x4B},  LanguageEntry{"ko", 0x12},
    LanguageEntry{"lb", 0x6E},  LanguageEntry{"lo", 0x54},  LanguageEntry{"lt", 0x27},
    LanguageEntry{"lv", 0x26},  LanguageEntry{"mk", 0x2F},  LanguageEntry{"ml", 0x4C},
    LanguageEntry{"mn", 0x50},  LanguageEntry{"mr", 0x4E},  LanguageEntry{"ms", 0x3E},
    LanguageEntry{"mt", 0x3A},  LanguageEntry{"nb", 0x14},  LanguageEntry{"ne", 0x61},
    LanguageEntry{"nl", 0x13},  LanguageEntry{"nn", 0x14},  LanguageEntry{"no", 0x14},
    LanguageEntry{"pa", 0x46},  LanguageEntry{"pl", 0x15},  LanguageEntry{"pt", 0x16},
    LanguageEntry{"rm", 0x17},  LanguageEntry{"ro", 0x18},  LanguageEntry{"ru", 0x19},
    LanguageEntry{"si", 0x5B},  LanguageEntry{"sk", 0x1B},  LanguageEntry{"sl", 0x24},
    LanguageEntry{"sq", 0x1C},  LanguageEntry{"sr", 0x1A},  LanguageEntry{"sv", 0x1D},
    LanguageEntry{"sw", 0x41},  LanguageEntry{"ta", 0x49},  LanguageEntry{"te", 0x4A},
    LanguageEntry{"th", 0x1E},  LanguageEntry{"tl", 0x64},  LanguageEntry{"tr", 0x1F},
    LanguageEntry{"uk", 0x22},  LanguageEntry{"ur", 0x20},  LanguageEntry{"uz", 0x43},
    LanguageEntry{"vi", 0x2A},  LanguageEntry{"zh", 0x04},
};

constexpr bool IsSorted() {
  for (size_t i = 1; i < kLanguages.size(); ++i) {
    // The comparison is strict, so a duplicate code fails the build just as a misplaced one does.
    // A prefix sorts first: "fi" comes before "fil".
    if (!(kLanguages[i - 1].code < kLanguages[i].code)) {
      return false;
    }
  }
  return true;
}
// In an unsorted table the binary search could miss an entry, and that language would silently
// become English.
static_assert(IsSorted(), "the language table must stay sorted by code");

// Changes ASCII letters only, so the result does not depend on the process's C locale as tolower's
// would.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char &c : out) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

bool IsSeparator(char c) { return c == '_' || c == '-' || c == '.' || c == '@'; }

// "zh_TW.Big5" -> {"zh", "tw", "big5"}; "zh-Hant-TW" -> {"zh", "hant", "tw"}.
std::vector<std::string> SplitLocaleName(std::string_view name) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs one step past the last character so that the last part is stored too. Even an empty name
  // therefore gives one empty part, which LanguageIdFromLocaleName needs for its call of front().
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || IsSeparator(name[i])) {
      parts.push_back(Lower(name.substr(start, i - start)));
      start = i + 1;
    }
  }
  return parts;
}

// Part 0 is the language, so the search starts at 1. "hans" wins wherever it stands: "zh-Hans-HK"
// is simplified despite "hk", while "zh_TW.Big5" is traditional through "tw". A plain "zh" is
// simplified.
uint32_t ChineseId(const std::vector<std::string> &parts) {
  bool traditional = false;
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "hans") {
      return kLanguageChineseSimplified;
    }
    if (parts[i] == "hant" || parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") {
      traditional = true;
    }
  }
  return traditional ? kLanguageChineseTraditional : kLanguageChineseSimplified;
}

}  // namespace

uint32_t LanguageIdFromLocaleName(std::string_view localeName) {
  const std::vector<std::string> parts = SplitLocaleName(localeName);
  const std::string &language = parts.front();
  const auto found = std::lower_bound(
      kLanguages.begin(), kLanguages.end(), language,
      [](const LanguageEntry &entry, const std::string &code) { return entry.code < code; });
  // lower_bound gives the first code that is not less than the one sought, so a match must still
  // be checked: "eo" stops at "es".
  if (found == kLanguages.end() || found->code != language) {
    return kLanguageEnglish;  // also "c" and "posix"
  }
  if (found->id == kLanguageChineseSimplified) {
    return ChineseId(parts);
  }
  return found->id;
}

uint32_t GetUserDefaultLanguageId(const std::function<const char *(const char *)> &getVariable) {
  if (const char *list = getVariable("LANGUAGE"); list != nullptr) {
    // A list of preferences such as "de:en"; the first one counts.
    const std::string_view text(list);
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find(':', start);
      if (end == std::string_view::npos) {
        end = text.size();
      }
      // Empty items are skipped. For ":de:en" the first pass has start and end both 0, so start
      // becomes 1; the next colon is at 3 and the item is "de". An empty list, or one of colons
      // only, falls through to the variables below.
      if (end > start) {
        return LanguageIdFromLocaleName(text.substr(start, end - start));
      }
      start = end + 1;
    }
  }
  // The first one that is not empty decides, even if its language is unknown: with LANGUAGE unset,
  // LC_ALL=C gives English although LANG may be de_DE.UTF-8.
  for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char *value = getVariable(variable);
    if (value != nullptr && value[0] != '\0') {
      return LanguageIdFromLocaleName(value);
    }
  }
  return kLanguageEnglish;
}

// Nothing is cached, so a change to the environment shows in the next call.
uint32_t GetUserDefaultLanguageId() {
  return GetUserDefaultLanguageId([](const char *name) -> const char * { return std::getenv(name); });
}

}  // namespace ZR::Platform
