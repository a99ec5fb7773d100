// String tables: lookups with the language fallbacks, listing by prefix, editing entries, and the
// known string ids.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ZRFramework/ControlBase/StringTable.h"
#include "tests/support/StringText.h"

namespace ZR {
namespace {

using String = StringT<wchar_t, char>;

using Testing::W;

// The texts are keyed by numeric language id; in these tests 9 is English and 7 German. An empty
// map gives an entry that exists but has no text in any language.
NamedMap Entry(const wchar_t *help, std::map<uint32_t, const wchar_t *> texts) {
  NamedMap entry;
  entry.helpText = help;
  for (const auto &[language, text] : texts) entry.translations.emplace(language, String(text));
  return entry;
}

// Converts to standard types so that one EXPECT_EQ compares the whole set of languages and texts;
// a leftover language then fails the test as well as a missing one.
std::map<uint32_t, std::wstring> Texts(const NamedMap &entry) {
  std::map<uint32_t, std::wstring> texts;
  for (const auto &[language, text] : entry.translations) texts.emplace(language, W(text));
  return texts;
}

std::vector<std::pair<std::wstring, std::wstring>> Pairs(const LStringTable::StringPairs &pairs) {
  std::vector<std::pair<std::wstring, std::wstring>> result;
  for (int32_t i = 0; i < pairs.GetCount(); ++i) {
    result.emplace_back(W(pairs.GetConstPtrAt(i)->first), W(pairs.GetConstPtrAt(i)->second));
  }
  return result;
}

// Find gives an index, or a negative number when the id is absent. The list is reached without a
// table and keeps its ids from one test to the next, so tests that check it use ids prefixed with
// "StringTableTest.".
bool IsKnownId(const wchar_t *id) {
  return GetKnownStringIDs().GetNames().Find(String(id), true, 0) >= 0;
}

// The languages are set after Create because a new table starts with both at 0. Passing 0 and 0
// therefore gives the same state as a table whose languages were never set.
RCPtr<LStringTable> MakeTable(const LStringTable::EntryMap &entries, uint32_t current,
                              uint32_t second) {
  RCPtr<LStringTable> table;
  LStringTable::Create(table, entries);
  table->SetCurrentLanguage(current);
  table->SetSecondLanguage(second);
  return table;
}

// The order of tries is current, second, English. With 12 and 10 and texts for 10 and 9, language
// 12 has no text, so 10 supplies "Archivo"; without the text for 10, English supplies "File".
TEST(StringTableTest, LookupFallsBackToTheSecondLanguageThenToEnglish) {
  struct SCase {
    uint32_t current;
    uint32_t second;
    std::map<uint32_t, const wchar_t *> texts;
    const wchar_t *expected;
  };
  const SCase cases[] = {
      // The current language first.
      {7, 9, {{7, L"Datei"}, {9, L"File"}}, L"Datei"},
      // The second language is skipped when it is English: English comes next anyway.
      {7, 9, {{9, L"File"}, {12, L"Fichier"}}, L"File"},
      {12, 10, {{10, L"Archivo"}, {9, L"File"}}, L"Archivo"},
      {12, 10, {{9, L"File"}}, L"File"},
      // The second language is not tried when it is the current one.
      {12, 12, {{9, L"File"}}, L"File"},
      // English as the current language: no further fallback.
      {9, 7, {{7, L"Datei"}}, L"Datei"},
      {9, 9, {{7, L"Datei"}}, L""},
      // A new table has no languages: English, or nothing.
      {0, 0, {{9, L"File"}, {7, L"Datei"}}, L"File"},
      {0, 0, {{7, L"Datei"}}, L""},
      {0, 0, {}, L""},
  };
  for (const SCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << "/" << c.second << " -> " << c.expected);
    const RCPtr<LStringTable> table =
        MakeTable({{L"MENU_FILE", Entry(L"", c.texts)}}, c.current, c.second);
    // The preset text tells a written empty result from an output left alone: with languages 9 and
    // 9 and only a German text, the lookup must overwrite it with an empty string.
    String text(L"untouched");
    // True means that the id exists, not that a text was found, so the cases that expect an empty
    // text return true too.
    EXPECT_TRUE(table->GetString(L"MENU_FILE", text));
    EXPECT_EQ(W(text), c.expected);
  }
}

TEST(StringTableTest, AbsentIdsLeaveTheOutputsUntouched) {
  const RCPtr<LStringTable> table =
      MakeTable({{L"Caption", Entry(L"help", {{9, L"Caption text"}})}}, 9, 9);
  String text(L"untouched");
  NamedMap entry = Entry(L"old help", {{7, L"alt"}});
  EXPECT_FALSE(table->GetString(L"caption", text));  // ids are case-sensitive
  EXPECT_FALSE(table->GetString(L"", text));
  EXPECT_FALSE(table->GetEntry(L"Missing", entry));
  EXPECT_FALSE(table->GetHelpText(L"Missing", text));
  // The end iterator is accepted and counts as an absent entry, so a caller can pass on the result
  // of a failed find without testing it first.
  EXPECT_FALSE(table->SelectTranslation(table->GetEntries().end(), text));
  EXPECT_EQ(W(text), L"untouched");
  EXPECT_EQ(W(entry.helpText), L"old help");
  EXPECT_TRUE(table->GetHelpText(L"Caption", text));
  EXPECT_EQ(W(text), L"help");
}

TEST(StringTableTest, ListsEntriesInIdOrderWithTheirWholeIds) {
  const RCPtr<LStringTable> table = MakeTable(
      {
          {L"GHK_WIN.NID_EDIT_COPY_REQ", Entry(L"", {{9, L"Ctrl+VKEY_C"}})},
          {L"GHK.NID_EDIT_DELETE_REQ", Entry(L"", {{9, L"VKEY_DELETE"}})},
          {L"GHK_WIN.NID_EDIT_CUT_REQ", Entry(L"", {{9, L"Ctrl+VKEY_X"}, {7, L"Strg"}})},
          {L"GHK_MAC.NID_EDIT_COPY_REQ", Entry(L"", {{9, L"COMMAND+VKEY_C"}})},
          {L"ghk_win.lower", Entry(L"", {{9, L"x"}})},
      },
      7, 9);
  LStringTable::StringPairs pairs;
  // A pair already in the array must be gone after the call: the listing replaces the contents
  // instead of appending to them.
  pairs.AddItem({L"stale", L"entry"});
  // The match is case-sensitive and includes the dot, which leaves out "ghk_win.lower" and
  // "GHK_MAC.". Each text goes through the language fallback: the cut entry has a German text,
  // while the copy entry falls back to English.
  EXPECT_EQ(table->GetStringsWithPrefix(L"GHK_WIN.", pairs), S_OK);
  EXPECT_EQ(Pairs(pairs), (std::vector<std::pair<std::wstring, std::wstring>>{
                              {L"GHK_WIN.NID_EDIT_COPY_REQ", L"Ctrl+VKEY_C"},
                              {L"GHK_WIN.NID_EDIT_CUT_REQ", L"Strg"}}));
  // In code-unit order "." (0x2E) comes before "_" (0x5F), so "GHK.NID_EDIT_DELETE_REQ" leads the
  // "GHK_" ids, and the lower-case id comes last.
  EXPECT_EQ(table->GetAllStrings(pairs), S_OK);
  EXPECT_EQ(Pairs(pairs), (std::vector<std::pair<std::wstring, std::wstring>>{
                              {L"GHK.NID_EDIT_DELETE_REQ", L"VKEY_DELETE"},
                              {L"GHK_MAC.NID_EDIT_COPY_REQ", L"COMMAND+VKEY_C"},
                              {L"GHK_WIN.NID_EDIT_COPY_REQ", L"Ctrl+VKEY_C"},
                              {L"GHK_WIN.NID_EDIT_CUT_REQ", L"Strg"},
                              {L"ghk_win.lower", L"x"}}));
  EXPECT_EQ(table->GetStringsWithPrefix(L"", pairs), S_OK);
  EXPECT_EQ(pairs.GetCount(), 5);
  // A prefix that matches nothing is still a success with an empty array, so callers have to look
  // at the count rather than the return value.
  EXPECT_EQ(table->GetStringsWithPrefix(L"NONE.", pairs), S_OK);
  EXPECT_EQ(pairs.GetCount(), 0);
}

TEST(StringTableTest, SetEntryReplacesOrInsertsAndRemoveEntryHandsTheEntryBack) {
  RCPtr<LStringTable> table =
      MakeTable({{L"TITLE", Entry(L"old", {{9, L"Title"}, {7, L"Titel"}})}}, 9, 9);
  EXPECT_EQ(table->SetEntry(L"", Entry(L"", {})), E_INVALIDARG);

  // SetEntry returns 1 when it replaces an entry and 0 when it inserts one. Both are successes, so
  // a test for zero alone would take a replacement for a failure.
  EXPECT_EQ(table->SetEntry(L"TITLE", Entry(L"new", {{12, L"Titre"}})), 1);
  NamedMap entry;
  ASSERT_TRUE(table->GetEntry(L"TITLE", entry));
  EXPECT_EQ(W(entry.helpText), L"new");
  EXPECT_EQ(Texts(entry),
            (std::map<uint32_t, std::wstring>{{12, L"Titre"}}));  // the old texts are gone

  // This needs an id that nothing has registered earlier in the same process, since the known ids
  // outlive the table.
  EXPECT_FALSE(IsKnownId(L"StringTableTest.ADDED"));
  EXPECT_EQ(table->SetEntry(L"StringTableTest.ADDED", Entry(L"h", {{9, L"Added"}})), 0);
  EXPECT_TRUE(IsKnownId(L"StringTableTest.ADDED"));

  NamedMap removed;
  EXPECT_EQ(table->RemoveEntry(L"StringTableTest.MISSING", removed), E_INVALIDARG);
  EXPECT_EQ(table->RemoveEntry(L"", removed), E_INVALIDARG);
  EXPECT_EQ(table->RemoveEntry(L"StringTableTest.ADDED", removed), 0);
  EXPECT_EQ(W(removed.helpText), L"h");
  EXPECT_EQ(Texts(removed), (std::map<uint32_t, std::wstring>{{9, L"Added"}}));
  String text;
  EXPECT_FALSE(table->GetString(L"StringTableTest.ADDED", text));
  EXPECT_TRUE(IsKnownId(L"StringTableTest.ADDED"));  // known ids are never removed
}

// The source table reads "Eins" in German, but its copy has both languages at 0 and so falls
// through to the English "One" until a caller sets them.
TEST(StringTableTest, CreationRegistersIdsAndCopiesStartWithoutLanguages) {
  const RCPtr<LStringTable> table =
      MakeTable({{L"StringTableTest.CREATED", Entry(L"", {{9, L"One"}, {7, L"Eins"}})}}, 7, 9);
  EXPECT_TRUE(IsKnownId(L"StringTableTest.CREATED"));
  const RCPtr<LStringTable> copy(new LStringTable(*table));
  EXPECT_EQ(copy->GetCurrentLanguage(), 0u);
  EXPECT_EQ(copy->GetSecondLanguage(), 0u);
  String text;
  EXPECT_TRUE(copy->GetString(L"StringTableTest.CREATED", text));
  EXPECT_EQ(W(text), L"One");
  // The copy is a table of its own.
  EXPECT_EQ(copy->SetEntry(L"StringTableTest.CREATED", Entry(L"", {{9, L"Changed"}})), 1);
  EXPECT_TRUE(table->GetString(L"StringTableTest.CREATED", text));
  EXPECT_EQ(W(text), L"Eins");
}

// Unlike the copy constructor, Clone carries the current language over. The second language is not
// copied: the source has 12 and the clone gets 9.
TEST(StringTableTest, ACloneKeepsTheCurrentLanguageWithEnglishSecond) {
  const RCPtr<LStringTable> table =
      MakeTable({{L"StringTableTest.CLONED", Entry(L"", {{9, L"One"}, {7, L"Eins"}})}}, 7, 12);
  const RCPtr<LStringTable> clone = table->Clone();
  ASSERT_FALSE(clone.Get() == table.Get());
  EXPECT_EQ(clone->GetCurrentLanguage(), 7u);
  EXPECT_EQ(clone->GetSecondLanguage(), 9u);
  EXPECT_EQ(clone->Compare(table.Get()), 0);
  // The edit changes the German text because that is the one the original table looks up; if the
  // two shared their entries, the lookup below would give "Zwei".
  EXPECT_EQ(clone->SetEntry(L"StringTableTest.CLONED", Entry(L"", {{7, L"Zwei"}})), 1);
  String text;
  EXPECT_TRUE(table->GetString(L"StringTableTest.CLONED", text));
  EXPECT_EQ(W(text), L"Eins") << "the clone is a table of its own";
}

TEST(StringTableTest, ComparesContentsNotLanguages) {
  const LStringTable::EntryMap entries = {{L"OK", Entry(L"help", {{9, L"OK"}, {7, L"OK"}})},
                                          {L"CANCEL", Entry(L"", {{9, L"Cancel"}})}};
  const RCPtr<LStringTable> table = MakeTable(entries, 7, 9);
  // The temporary table lives until the end of the full expression, so the raw pointer from Get
  // stays valid throughout the Compare call.
  EXPECT_EQ(table->Compare(MakeTable(entries, 12, 10).Get()), 0);
  // The result is 0 for equal contents, 1 for a null table and -1 for differing contents.
  EXPECT_EQ(table->Compare(nullptr), 1);
  // Each variant departs from the base entries in one place only, so a failure names the part of
  // the contents that the comparison missed.
  const std::pair<const char *, LStringTable::EntryMap> others[] = {
      {"another help text",
       {{L"OK", Entry(L"Help", {{9, L"OK"}, {7, L"OK"}})}, {L"CANCEL", Entry(L"", {{9, L"Cancel"}})}}},
      {"a text missing", {{L"OK", Entry(L"help", {{9, L"OK"}})}, {L"CANCEL", Entry(L"", {{9, L"Cancel"}})}}},
      {"another text", {{L"OK", Entry(L"help", {{9, L"OK"}, {7, L"Ok"}})}, {L"CANCEL", Entry(L"", {{9, L"Cancel"}})}}},
      {"an id in another case",
       {{L"OK", Entry(L"help", {{9, L"OK"}, {7, L"OK"}})}, {L"Cancel", Entry(L"", {{9, L"Cancel"}})}}},
      {"an entry missing", {{L"OK", Entry(L"help", {{9, L"OK"}, {7, L"OK"}})}}},
  };
  for (const auto &[what, other] : others) {
    EXPECT_EQ(table->Compare(MakeTable(other, 7, 9).Get()), -1) << what;
  }
}

}  // namespace
}  // namespace ZR
