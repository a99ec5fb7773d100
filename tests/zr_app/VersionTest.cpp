// The version texts: the program's own block, the translation chosen for the user's language,
// and the text of a version error.
#include <cstdint>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "ZRFramework/Application/Version.h"
#include "ZRFramework/ControlBase/StringTable.h"

namespace ZR {
namespace {

// Builds Version objects in two ways, by default for the program's own block and from a hand-made
// SVersionBlock with a user and a system language id, and compares the strings they return. Error
// texts need no object: they come from the static GetErrorText, with or without a string table
// built by TableWith. W copies each result into a std::wstring, which gtest can compare and print.
std::wstring W(const StringT<wchar_t, char> &text) { return text.GetData(); }

TEST(VersionTest, TheProgramsBlockNamesTheCompanyProductVersionAndNotice) {
  const Version version;
  EXPECT_EQ(W(version.GetStringFileInfo(L"CompanyName")), L"Tavik");
  EXPECT_EQ(W(version.GetProductName()), L"TRX88 Project Editor");
  // Adjacent literals are joined, and one L prefix makes the joined literal wide, so the macro may
  // hold a narrow string literal.
  EXPECT_EQ(W(version.GetStringFileInfo(L"ProductVersion")), L"" ZR_TEST_PROJECT_VERSION);
  EXPECT_EQ(W(version.GetStringFileInfo(L"LegalCopyright")),
            L"Copyright (C) Tavik. All rights reserved.");
  // A name without an entry gives empty text, not an error. Names are matched by exact case:
  // "productname" finds nothing although "ProductName" is there.
  for (const wchar_t *empty : {L"FileDescription", L"FileVersion", L"InternalName", L"Comments",
                               L"NoSuchName", L"productname", L""}) {
    EXPECT_EQ(W(version.GetStringFileInfo(empty)), L"") << empty;
  }
}

// Each table's text names its own language, so GetProductName shows which translation was chosen.
constexpr SVersionString kGerman[] = {{L"ProductName", L"de"}};
constexpr SVersionString kSwissGerman[] = {{L"ProductName", L"de-CH"}};
constexpr SVersionString kEnglish[] = {{L"ProductName", L"en"}};
constexpr SVersionString kFrench[] = {{L"ProductName", L"fr"}};
constexpr SVersionString kNeutral[] = {{L"ProductName", L"neutral"}};

TEST(VersionTest, ChoosesTheUsersLanguageThenTheSystemsThenEnglishThenTheFirst) {
  // The order matters: French stands first and Swiss German before German. User 0x0C07 has primary
  // language 7 in its low ten bits, as do 0x0807 and 0x0407, so the earlier 0x0807 gives "de-CH".
  constexpr SVersionTranslation kMany[] = {
      {0x040C, 1200, kFrench}, {0x0807, 1200, kSwissGerman}, {0x0407, 1200, kGerman},
      {0x0409, 1200, kEnglish}};
  constexpr SVersionTranslation kNoEnglish[] = {{0x040C, 1200, kFrench}, {0x0407, 1200, kGerman}};
  constexpr SVersionTranslation kOnlyNeutral[] = {{0x0000, 1200, kNeutral}};
  const struct {
    std::span<const SVersionTranslation> translations;
    uint16_t user;
    uint16_t system;
    const wchar_t *expected;
  } cases[] = {
      // The primary language decides: the first German entry wins for Austrian German.
      {kMany, 0x0C07, 0x0409, L"de-CH"},
      {kMany, 0x0011, 0x040C, L"fr"},
      {kMany, 0x0011, 0x0012, L"en"},
      {kNoEnglish, 0x0011, 0x0012, L"fr"},
      {kOnlyNeutral, 0x0407, 0x0409, L"neutral"},
      {kOnlyNeutral, 0x0009, 0x0009, L"neutral"},
  };
  for (const auto &c : cases) {
    const Version version(SVersionBlock{c.translations}, c.user, c.system);
    EXPECT_EQ(W(version.GetProductName()), c.expected) << std::hex << c.user << " " << c.system;
  }
}

TEST(VersionTest, ABlockWithoutTranslationIsAnError) {
  try {
    // FAIL returns from the test without throwing, so a constructor that succeeds does not end in
    // the handler below.
    Version version(SVersionBlock{}, 0x09, 0x09);
    FAIL() << "no error";
  } catch (const std::runtime_error &error) {
    EXPECT_EQ(std::string(error.what()),
              "Runtime Error : The application encountered problems during startup and will now "
              "close.  (Error code = 900) : ZR::Version::Version : "
              "ZRFramework/Application/Version.cpp : Line 128");
  }
}

// A null text gives a table without entries, which is not the same as no table.
RCPtr<LStringTable> TableWith(const wchar_t *text) {
  LStringTable::EntryMap entries;
  if (text != nullptr) {
    NamedMap entry;
    entry.translations.emplace(9, StringT<wchar_t, char>(text));
    entries.emplace(L"EXCEPTION_ID", entry);
  }
  RCPtr<LStringTable> table;
  LStringTable::Create(table, entries);
  // The language must be the one the translation is stored under, here 9.
  table->SetCurrentLanguage(9);
  return table;
}

TEST(VersionTest, ErrorTextsComeFromTheStringTableWhenItsTextIsAFormatOfOneInteger) {
  const struct {
    const wchar_t *tableText;  // null: no entry
    bool withTable;
    const wchar_t *expected;
  } cases[] = {
      {nullptr, false,
       L"The application encountered problems during startup and will now close.  "
       L"(Error code = 902)"},
      {L"Fehler %d", true, L"Fehler 902"},
      {L"100%% kaputt (%05d)", true, L"100% kaputt (00902)"},
      {L"No number", true, L"No number"},
      // Missing from the table: its text is empty.
      {nullptr, true, L""},
      // Conversions that would read arguments that are not there.
      {L"Fehler %s", true,
       L"The application encountered problems during startup and will now close.  "
       L"(Error code = 902)"},
      {L"%d and %d", true,
       L"The application encountered problems during startup and will now close.  "
       L"(Error code = 902)"},
      {L"%*d", true,
       L"The application encountered problems during startup and will now close.  "
       L"(Error code = 902)"},
  };
  for (const auto &c : cases) {
    // A row without a table passes null and gets the built-in text.
    const RCPtr<LStringTable> table = c.withTable ? TableWith(c.tableText) : RCPtr<LStringTable>();
    EXPECT_EQ(W(Version::GetErrorText(902, table.Get())), c.expected)
        << (c.tableText ? c.tableText : L"(none)");
  }
}

}  // namespace
}  // namespace ZR
