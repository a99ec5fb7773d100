// The user's language from the environment picks the texts of the string tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "ZRFramework/ControlBase/FrameworkStrings.h"
#include "ZRFramework/Platform/UserLanguage.h"

namespace ZR {
namespace {

TEST(UserLanguageStringsTest, TablesShowTheUsersLanguageOrEnglish) {
  struct SCase {
    const char *lang;
    const wchar_t *copy;
  };
  const SCase cases[] = {
      {"de_DE.UTF-8", L"Kopieren"}, {"fr_CA", L"Copier"},
      {"es_ES", L"Copiar"},         {"it_IT", L"Copia"},
      {"ja_JP.UTF-8", L"コピー"},   {"ko_KR", L"복사"},
      {"zh_TW.UTF-8", L"複製"},     {"zh_CN", L"拷贝"},
      {"pt_BR", L"Copy"},           {"C", L"Copy"},
  };
  RCPtr<LStringTable> builtIn;
  GetFrameworkStringTable(builtIn);
  for (const SCase &c : cases) {
    SCOPED_TRACE(c.lang);
    const std::map<std::string, const char *> environment = {{"LANG", c.lang}};
    // As the control factory does: a copy in the user's language, English second.
    LStringTable table(*builtIn);
    table.SetCurrentLanguage(Platform::GetUserDefaultLanguageId([&environment](const char *name) {
      const auto found = environment.find(name);
      return found == environment.end() ? nullptr : found->second;
    }));
    table.SetSecondLanguage(kStringTableEnglish);
    StringT<wchar_t, char> text;
    ASSERT_TRUE(table.GetString(L"EDIT_COPY", text));
    EXPECT_EQ(std::wstring(text.GetData()), c.copy);
  }
}

}  // namespace
}  // namespace ZR
