// The user's language id from the locale variables.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "ZRFramework/Platform/UserLanguage.h"

namespace ZR::Platform {
namespace {

// Checks the two steps from environment to language id as tables of cases.
// LanguageIdFromLocaleName turns one locale name into an id, and GetUserDefaultLanguageId first
// chooses which variable supplies that name. The second test passes its variables through a lookup
// function, so the real environment of the test process plays no part.
TEST(UserLanguageTest, LocaleNamesGiveTheirWindowsLanguageIds) {
  // Encoding, modifier and letter case do not change the id, and the region matters only for
  // Chinese: TW, HK and MO give 0x7C04, but a script wins over the region, so zh-Hans-HK gives
  // 0x04. Unknown or malformed names fall back to 0x09.
  const struct {
    const char *locale;
    uint32_t id;
  } cases[] = {
      {"en_US.UTF-8", 0x09}, {"en_GB", 0x09},         {"de_DE.UTF-8", 0x07},   {"de_AT@euro", 0x07},
      {"fr_CA.UTF-8", 0x0C}, {"es_MX", 0x0A},         {"it_IT", 0x10},         {"ja_JP.eucJP", 0x11},
      {"ko_KR.UTF-8", 0x12}, {"nl_BE", 0x13},         {"pt_BR.UTF-8", 0x16},   {"ru_RU.KOI8-R", 0x19},
      {"sv_SE", 0x1D},       {"pl_PL", 0x15},         {"nb_NO.UTF-8", 0x14},   {"nn_NO", 0x14},
      {"sr_RS@latin", 0x1A}, {"fil_PH", 0x64},        {"DE_de", 0x07},         {"de", 0x07},
      {"zh_CN.UTF-8", 0x04}, {"zh_SG", 0x04},         {"zh_TW.UTF-8", 0x7C04}, {"zh_HK.Big5-HKSCS", 0x7C04},
      {"zh_MO", 0x7C04},     {"zh-Hant-TW", 0x7C04},  {"zh-Hans-HK", 0x04},    {"zh", 0x04},
      {"C", 0x09},           {"C.UTF-8", 0x09},       {"POSIX", 0x09},         {"", 0x09},
      {"xx_YY", 0x09},       {"english", 0x09},       {"e", 0x09},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(LanguageIdFromLocaleName(c.locale), c.id) << c.locale;
  }
}

TEST(UserLanguageTest, TheFirstNonEmptyVariableDecides) {
  // The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. In "::ko" two empty entries are passed over
  // and ko gives 0x12, while ":" holds nothing else, so LANG decides.
  const struct {
    const char *label;
    std::map<std::string, std::string> variables;
    uint32_t id;
  } cases[] = {
      {"nothing set", {}, 0x09},
      {"LANG only", {{"LANG", "de_DE.UTF-8"}}, 0x07},
      {"LC_MESSAGES over LANG", {{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}}, 0x0C},
      {"LC_ALL over LC_MESSAGES", {{"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "it_IT"}}, 0x10},
      {"LANGUAGE over all", {{"LC_ALL", "it_IT"}, {"LANGUAGE", "ja_JP"}}, 0x11},
      {"first entry of LANGUAGE", {{"LANGUAGE", "sv:de:en"}}, 0x1D},
      {"empty entries of LANGUAGE skipped", {{"LANGUAGE", "::ko"}}, 0x12},
      {"empty LANGUAGE skipped", {{"LANGUAGE", ""}, {"LANG", "es_ES"}}, 0x0A},
      {"LANGUAGE of colons skipped", {{"LANGUAGE", ":"}, {"LANG", "es_ES"}}, 0x0A},
      {"empty LC_ALL skipped", {{"LC_ALL", ""}, {"LANG", "nl_NL"}}, 0x13},
      {"C locale is English", {{"LC_ALL", "C"}, {"LANG", "de_DE"}}, 0x09},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    // An unset variable gives a null pointer and an empty one gives an empty text; the lookup
    // keeps them apart so that both are covered.
    const auto lookup = [&c](const char *name) -> const char * {
      const auto found = c.variables.find(name);
      return found == c.variables.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(GetUserDefaultLanguageId(lookup), c.id);
  }
}

}  // namespace
}  // namespace ZR::Platform
