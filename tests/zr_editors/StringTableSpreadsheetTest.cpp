// The string-table spreadsheets over the descriptor of fixtures/codegen (the skin's own table
// with APP_TITLE and GREETING, and the table of the mixer panel's volume knob), with the editors'
// skin "Framework.Skinning" added, whose table stays out: the export's bytes, a round trip
// through a spreadsheet program's Unicode text, the rows the import skips, and sheets it refuses
// (no header, a text past the bound).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/ControlBase/JsonDescriptorWriter.h"
#include "ZRFramework/ControlBase/JsonSkinStorageBackend.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/Controls/StringTableSpreadsheet.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempSkinFolder.h"

namespace ZR::Testing {
namespace {

using String = StringT<wchar_t, char>;

// The text as a spreadsheet program saves it as Unicode text: its byte-order mark, UTF-16
// little-endian, CR LF line ends.
std::vector<uint8_t> SheetUtf16(const std::wstring &text) {
  // The byte-order mark FF FE stands at the front, and the units after it are written low byte
  // first to match it.
  std::vector<uint8_t> bytes{0xFF, 0xFE};
  // Writes one UTF-16 unit, so the value must be below 0x10000: the cast of the high byte would
  // drop any bits above that.
  const auto unit = [&bytes](uint32_t value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
  };
  for (const wchar_t c : text) {
    const auto code = static_cast<uint32_t>(c);
    // A line break inside a quoted cell gets its CR too, since the loop looks at characters and
    // not at cells. For example, L"a\n" becomes 61 00 0D 00 0A 00 after the mark.
    if (c == L'\n') unit(L'\r');
    // A character past U+FFFF needs a surrogate pair. For U+1F600 the offset is 0xF600: its upper
    // bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00, written as 3D D8 00 DE.
    if (code > 0xFFFF) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
  }
  return bytes;
}

// What a spreadsheet program keeps of the export and saves again: the cells, their quoting
// removed (a doubled double quote read as one) and a cell that holds a double quote quoted
// again, the UTF-8 byte-order mark gone.
std::wstring SheetCells(const std::string &exported) {
  // The three bytes cut off are the UTF-8 byte-order mark EF BB BF, so the argument must be a
  // whole export. A string shorter than three bytes would make substr throw.
  std::wstring text(FromUtf8(exported.substr(3)).GetData());
  std::wstring cells;
  size_t start = 0;
  while (start < text.size()) {
    // The split takes no notice of quotes, so a raw tab or line break inside a cell would cut it
    // in two. It therefore relies on the export writing those characters of a text as escapes.
    const size_t end = text.find_first_of(L"\t\n", start);
    std::wstring field = text.substr(start, end - start);
    // The size check keeps a cell of one double quote from counting as both the opening and the
    // closing quote.
    if (field.size() >= 2 && field.front() == L'"' && field.back() == L'"') {
      std::wstring unquoted;
      // The loop leaves out the outer quotes and steps over the second quote of each doubled pair,
      // so "Shown ""first""" gives Shown "first".
      for (size_t i = 1; i + 1 < field.size(); ++i) {
        unquoted += field[i];
        if (field[i] == L'"' && field[i + 1] == L'"') ++i;
      }
      field = unquoted;
    }
    // A cell without a double quote goes back unquoted, so "Mixer" returns as plain Mixer and an
    // exported "" as an empty cell. The import thus gets both quoted and bare cells from one
    // sheet.
    if (field.find(L'"') != std::wstring::npos) {
      std::wstring quoted = L"\"";
      for (const wchar_t c : field) quoted += c == L'"' ? std::wstring(L"\"\"") : std::wstring(1, c);
      field = quoted + L"\"";
    }
    cells += field;
    // Without a separator after the last cell there is nothing to copy, and text[end] would be out
    // of range.
    if (end == std::wstring::npos) break;
    cells += text[end];
    start = end + 1;
  }
  return cells;
}

// Builds an expected or replacement entry. A language not listed is missing from the map, not
// present with an empty text; if a language is listed twice, the later text stays.
NamedMap SheetEntry(const wchar_t *help, std::initializer_list<std::pair<uint32_t, const wchar_t *>> texts) {
  NamedMap entry;
  entry.helpText = help;
  for (const auto &[language, text] : texts) entry.translations[language] = text;
  return entry;
}

// SetUp gives each test a freshly loaded descriptor, so a test may change its tables freely.
// SkinTable and KnobTable hand out references into that descriptor; a test that runs SetUp again
// must fetch them anew.
class StringTableSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mBackend.SetFolder(FromUtf8(ZR_CODEGEN_FIXTURE));
    std::string reason;
    ASSERT_EQ(mBackend.LoadApplicationDescriptor(mDescriptor, L"Application.dsc", &reason), S_OK) << reason;
    RCPtr<LStringTable> editorStrings;
    LStringTable::EntryMap entries;
    // The id occurs in no other table here, so an import that reached this table could be told by
    // its text.
    entries[L"EDITOR_ONLY"] = SheetEntry(L"", {{9, L"kept out"}});
    LStringTable::Create(editorStrings, entries);
    AppSkinName name;
    name.name = kFrameworkSkinningSkinName;
    // The added skin comes after the fixture's own, which puts it at index 1. SkinTable and the
    // test that reads EDITOR_ONLY count on that order.
    mDescriptor->GetAppSkins().AddItem(LAppSkin::Create(name, nullptr, editorStrings, LAppSkin::Descriptors()));
  }

  LStringTable &SkinTable() { return *(*mDescriptor->GetAppSkins().GetConstPtrAt(0))->GetStringTable(); }
  LStringTable &KnobTable() {
    const RCPtr<LStringTable> &table =
        mDescriptor->FindControlDescriptor(LControlIdentifier::Create(L"VXEL.MixerPanel", L"Default", L"volumeKnob"));
    EXPECT_FALSE(table.IsNull());
    return *table;
  }
  // Copies the entries of both tables into one map keyed by id alone. That works because
  // APP_TITLE, GREETING and LABEL differ; an id held by both tables would show only the knob's
  // entry. The editors' table is not in it.
  std::map<String, NamedMap> Snapshot() {
    std::map<String, NamedMap> entries;
    for (LStringTable *table : {&SkinTable(), &KnobTable()}) {
      for (const auto &[id, entry] : table->GetEntries()) entries[id] = entry;
    }
    return entries;
  }
  // Encodes the sheet as UTF-16 and hands on the replaced count whatever the result, so a caller
  // can check that a refused sheet reports 0.
  ZRRESULT Import(const std::wstring &sheet, int32_t &replaced, std::string *reason = nullptr) {
    const std::vector<uint8_t> bytes = SheetUtf16(sheet);
    SStringTableImportCounts counts;
    const ZRRESULT result = ImportStringTableSpreadsheet(*mDescriptor, bytes, counts, reason);
    replaced = counts.replaced;
    return result;
  }

  JsonSkinStorageBackend mBackend;
  RCPtr<LApplicationDescriptor> mDescriptor;
};

// Five fixed columns and two language columns, so a row under this header needs seven fields, the
// sixth for language 9 and the seventh for language 7.
const std::wstring kSheetHeader = L"APP\tCONTROL\tSKIN\tSTRING_ID\tHINT\tLOCALE 0009\tLOCALE 0007\n";

TEST_F(StringTableSheetTest, TheExportIsUtf8WithOneRowPerEntryInSlotOrder) {
  // The byte-order mark is a literal of its own because a hex escape takes in every hex digit
  // after it: joined to APP, \xBF would swallow the A. The rows show that hint and English cells
  // are quoted even when empty, while a missing German text leaves a bare empty field.
  EXPECT_EQ(MakeStringTableSpreadsheet(*mDescriptor),
            "\xEF\xBB\xBF"
            "APP\tCONTROL\tSKIN\tSTRING_ID\tHINT\tLOCALE 0009\tLOCALE 0007\n"
            "Mixer Test\t-App-:-Root-\tDefault\tAPP_TITLE\t\"\"\t\"Mixer\"\t\n"
            "Mixer Test\t-App-:-Root-\tDefault\tGREETING\t\"Shown \"\"first\"\"\"\t\"Hello\"\t\"Hallo\"\n"
            "Mixer Test\tVXEL.MixerPanel:volumeKnob\tDefault\tLABEL\t\"\"\t\"Volume\"\t\"Lautst\xC3\xA4rke\"\n");
}

TEST_F(StringTableSheetTest, LanguagesFollowTheirFirstUseWithEnglishInFrontEvenWhenNoTextHasIt) {
  // The three entries together use 12, 1046, 16, 31748 and 7 in the order the rows are visited.
  // None has a text in 9, so its place in front can't come from use.
  SkinTable().SetEntry(L"APP_TITLE", SheetEntry(L"", {{12, L"Titre"}, {1046, L"T\u00edtulo"}}));
  SkinTable().SetEntry(L"GREETING", SheetEntry(L"", {{16, L"Ciao"}, {31748, L"\u4f60\u597d"}}));
  KnobTable().SetEntry(L"LABEL", SheetEntry(L"", {{7, L"Lautst\u00e4rke"}, {12, L"Volume"}}));
  ControlStringTableMap tables;
  mDescriptor->CollectControlDescriptors(tables, false);
  EXPECT_EQ(CollectStringTableLanguages(tables), (std::vector<uint32_t>{9, 12, 1046, 16, 31748, 7}));
  const std::string sheet = MakeStringTableSpreadsheet(*mDescriptor);
  // The language number is decimal and padded to four digits, so 12 becomes 0012 while 31748 keeps
  // its five. The comparison stops before the first line break and so covers the mark and the
  // header row.
  EXPECT_EQ(sheet.substr(0, sheet.find('\n')),
            "\xEF\xBB\xBF"
            "APP\tCONTROL\tSKIN\tSTRING_ID\tHINT\tLOCALE 0009\tLOCALE 0012\tLOCALE 1046\tLOCALE 0016\t"
            "LOCALE 31748\tLOCALE 0007");
  // No English text: an empty quoted field; no text in a language: an empty field.
  EXPECT_NE(sheet.find("\tAPP_TITLE\t\"\"\t\"\"\t\"Titre\"\t\"T\xC3\xADtulo\"\t\t\t\n"), std::string::npos) << sheet;
}

TEST_F(StringTableSheetTest, ARoundTripThroughASpreadsheetProgramGivesTheSameTablesBack) {
  // The texts hold the characters the sheet itself uses: backslash, tab, line break and double
  // quote. "Title \\n stays" holds a backslash followed by n, which must not come back as a line
  // break. U+1F600 makes the sheet carry a surrogate pair.
  SkinTable().SetEntry(L"APP_TITLE",
                       SheetEntry(L"C:\\path\\new\nline\tand \"quoted\"",
                                  {{9, L"Title \\n stays"}, {7, L"Zwei\nZeilen"}, {12, L"Tab\there"},
                                   {16, L"\"Virgolette\""}, {31748, L"\u6a19\u984c \U0001F600"}, {1046, L"T\u00edtulo"}}));
  // With no English text here, the English cell is empty and must come back as an entry equal to
  // one without that language.
  SkinTable().SetEntry(L"GREETING", SheetEntry(L"", {{7, L"Nur Deutsch"}}));
  // The copy and the sheet are both taken before the loop below overwrites the entries; taken
  // later, they would hold the changed texts.
  const std::map<String, NamedMap> exported = Snapshot();
  const std::wstring cells = SheetCells(MakeStringTableSpreadsheet(*mDescriptor));

  // Every entry gets another hint and other texts, among them one in language 4, which has no
  // column in the sheet. The entries can only match again if the import replaces them whole
  // instead of merging the sheet's languages into them.
  for (const auto &[id, entry] : exported) {
    LStringTable &table = SkinTable().GetEntries().count(id) != 0 ? SkinTable() : KnobTable();
    table.SetEntry(id, SheetEntry(L"changed", {{9, L"changed"}, {4, L"other"}}));
  }
  int32_t replaced = 0;
  ASSERT_EQ(Import(cells, replaced), S_OK);
  EXPECT_EQ(replaced, 3);
  const std::map<String, NamedMap> imported = Snapshot();
  // The sizes are compared first, as a fatal check, because at() throws for an id that is missing.
  ASSERT_EQ(imported.size(), exported.size());
  for (const auto &[id, entry] : exported) {
    EXPECT_TRUE(imported.at(id).IsEqual(entry)) << ToUtf8(id) << ": " << ToUtf8(imported.at(id).helpText);
  }
}

TEST_F(StringTableSheetTest, RowsThatNameNoEntryAreSkippedCountedAndNoIdIsAdded) {
  enum Reason { kNone, kOtherApplication, kNotARow, kNoEntry };
  // Each row goes under the seven-column header. TooFewFields has six fields, TooManyFields eight,
  // and LeadingTab also eight, as its first field is empty. OtherApplication differs from the
  // descriptor's name in case alone. The empty line is expected in no counter.
  const struct {
    const char *name;
    std::wstring row;
    Reason reason;
  } skipped[] = {
      {"OtherApplication", L"mixer test\t-App-:-Root-\tDefault\tAPP_TITLE\t\t\"x\"\t\n", kOtherApplication},
      {"UnknownId", L"Mixer Test\t-App-:-Root-\tDefault\tNEW_ID\t\tx\t\n", kNoEntry},
      {"TooFewFields", L"Mixer Test\t-App-:-Root-\tDefault\tAPP_TITLE\t\tx\n", kNotARow},
      {"TooManyFields", L"Mixer Test\t-App-:-Root-\tDefault\tAPP_TITLE\t\tx\ty\tz\n", kNotARow},
      {"NoControlName", L"Mixer Test\t-App-:\tDefault\tAPP_TITLE\t\tx\t\n", kNotARow},
      {"NoColon", L"Mixer Test\t-App-\tDefault\tAPP_TITLE\t\tx\t\n", kNotARow},
      {"NoSkin", L"Mixer Test\t-App-:-Root-\t\tAPP_TITLE\t\tx\t\n", kNotARow},
      {"NoTable", L"Mixer Test\tVXEL.MixerPanel:muteButton\tDefault\tLABEL\t\tx\t\n", kNoEntry},
      {"EditorsSkin", L"Mixer Test\t-App-:-Root-\tFramework.Skinning\tEDITOR_ONLY\t\tx\t\n", kNoEntry},
      {"LeadingTab", L"\tMixer Test\t-App-:-Root-\tDefault\tAPP_TITLE\t\tx\t\n", kNotARow},
      {"EmptyLine", L"\n", kNone},
  };
  const std::map<String, NamedMap> before = Snapshot();
  for (const auto &c : skipped) {
    SStringTableImportCounts counts;
    // Preset to a value no import gives, so the 0 expected below must have been written by the
    // import.
    counts.replaced = -1;
    const std::vector<uint8_t> bytes = SheetUtf16(kSheetHeader + c.row);
    EXPECT_EQ(ImportStringTableSpreadsheet(*mDescriptor, bytes, counts), S_OK) << c.name;
    EXPECT_EQ(counts.replaced, 0) << c.name;
    // All three skip counters are checked for every row, so a row counted under two reasons fails
    // as well as one counted under the wrong reason.
    EXPECT_EQ(counts.otherApplication, c.reason == kOtherApplication ? 1 : 0) << c.name;
    EXPECT_EQ(counts.notARow, c.reason == kNotARow ? 1 : 0) << c.name;
    EXPECT_EQ(counts.noEntry, c.reason == kNoEntry ? 1 : 0) << c.name;
  }
  const std::map<String, NamedMap> after = Snapshot();
  ASSERT_EQ(after.size(), before.size());
  for (const auto &[id, entry] : before) EXPECT_TRUE(after.at(id).IsEqual(entry)) << ToUtf8(id);
  // Snapshot leaves the editors' table out, so its entry is looked up separately to show that the
  // EditorsSkin row did not reach it.
  NamedMap editorOnly;
  ASSERT_TRUE((*mDescriptor->GetAppSkins().GetConstPtrAt(1))->GetStringTable()->GetEntry(L"EDITOR_ONLY", editorOnly));
  EXPECT_EQ(editorOnly.translations.at(9), String(L"kept out"));

  // The rows around a skipped one are still applied; a repeated language's first column wins.
  int32_t replaced = 0;
  // LOCALE 9 and LOCALE 0009 both name language 9, so "Loud" is taken and "ignored" is not. In the
  // hint cell \\x\y\n, the doubled backslash gives one, \y is no known escape and stays as it is,
  // and \n becomes a line break.
  ASSERT_EQ(Import(L"APP\tCONTROL\tSKIN\tSTRING_ID\tHINT\tLOCALE 9\tLOCALE 0009\n"
                   L"Mixer Test\tVXEL.MixerPanel:volumeKnob\tDefault\tLABEL\t\tLoud\tignored\n"
                   L"Mixer Test\t-App-:-Root-\tDefault\tNEW_ID\t\tx\ty\n"
                   L"Mixer Test\t-App-:-Root-\tDefault\tAPP_TITLE\t\\\\x\\y\\n\tOld \\n sheet\t\n",
                   replaced),
            S_OK);
  EXPECT_EQ(replaced, 2);
  NamedMap label;
  ASSERT_TRUE(KnobTable().GetEntry(L"LABEL", label));
  // The sheet has no column for language 7, and the knob's German text is gone afterwards: a row
  // replaces the whole entry.
  EXPECT_TRUE(label.IsEqual(SheetEntry(L"", {{9, L"Loud"}})));
  NamedMap title;
  ASSERT_TRUE(SkinTable().GetEntry(L"APP_TITLE", title));
  EXPECT_TRUE(title.IsEqual(SheetEntry(L"\\x\\y\n", {{9, L"Old \n sheet"}})));
  NamedMap absent;
  EXPECT_FALSE(SkinTable().GetEntry(L"NEW_ID", absent));
}

TEST_F(StringTableSheetTest, ACellThatASpreadsheetProgramQuotedAgainIsReadAsTheTextItHolds) {
  // Quotes count only when the cell opens with one and a closing one follows. Then doubled quotes
  // become one, tabs and line breaks belong to the text, and anything after the closing quote is
  // appended, so "a"b gives ab. Otherwise the quotes stay, as in 5" disk. Escapes are read in
  // quoted cells too.
  const struct {
    const char *name;
    std::wstring cell;  // the English cell of APP_TITLE's row, as the sheet holds it
    std::wstring text;  // the text it gives
  } cases[] = {
      {"DoubledQuotes", L"\"a \"\"b\"\" c\"", L"a \"b\" c"},
      {"OnlyAQuote", L"\"\"\"\"", L"\""},
      {"QuotedPlain", L"\"plain\"", L"plain"},
      {"QuotedTab", L"\"a\tb\"", L"a\tb"},
      // The sheet's line ends are CR LF, also the one inside the cell, which keeps it.
      {"QuotedLineBreak", L"\"two\nlines\"", L"two\r\nlines"},
      {"QuotedEscapes", L"\"x \\n y\"", L"x \n y"},
      {"TextAfterTheClosingQuote", L"\"a\"b", L"ab"},
      // Taken as it is: the rows after it are still read.
      {"NoClosingQuote", L"\"open", L"\"open"},
      {"QuoteInsideAnUnquotedCell", L"5\" disk", L"5\" disk"},
      {"Unquoted", L"as is", L"as is"},
  };
  // The descriptor is not reloaded between cases, so the first replaces both entries and each
  // later one only APP_TITLE. For that, each case's text must differ from the one before it; an
  // equal text would leave the entry unchanged and the count at 0.
  for (const auto &c : cases) {
    // The cell ends the row, as a last one would, and another row follows it.
    int32_t replaced = 0;
    // The cell under test fills the last column, language 7, directly before the line end. The
    // hint cell """hint""" stands for the text "hint" with its quotes.
    ASSERT_EQ(Import(kSheetHeader + L"Mixer Test\t-App-:-Root-\tDefault\tAPP_TITLE\t\"\"\"hint\"\"\"\tNew\t" + c.cell +
                         L"\nMixer Test\tVXEL.MixerPanel:volumeKnob\tDefault\tLABEL\t\tLoud\t\n",
                     replaced),
              S_OK)
        << c.name;
    // The knob's row gives it the text it holds from the first case on.
    EXPECT_EQ(replaced, &c == &cases[0] ? 2 : 1) << c.name;
    NamedMap title;
    ASSERT_TRUE(SkinTable().GetEntry(L"APP_TITLE", title)) << c.name;
    EXPECT_EQ(ToUtf8(title.helpText), "\"hint\"") << c.name;
    EXPECT_EQ(ToUtf8(title.translations[7]), ToUtf8(String(c.text.c_str()))) << c.name;
    NamedMap label;
    ASSERT_TRUE(KnobTable().GetEntry(L"LABEL", label)) << c.name;
    EXPECT_EQ(ToUtf8(label.translations[9]), "Loud") << c.name;
  }
  // One row, as the public parse of a line reads it.
  SStringTableSheetRow row;
  // The language list stands in for the header: with {9} a row has six fields. The tab inside the
  // quoted last cell does not make a seventh.
  ASSERT_EQ(ParseStringTableRow(L"Mixer Test\t-App-:-Root-\tDefault\tID\t\"h \"\"i\"\"\"\t\"a\tb\"", {9}, row), S_OK);
  EXPECT_EQ(ToUtf8(row.entry.helpText), "h \"i\"");
  EXPECT_EQ(ToUtf8(row.entry.translations.at(9)), "a\tb");
  EXPECT_EQ(ParseStringTableRow(L"Mixer Test\t-App-:-Root-\tDefault\tID\t\tone\ntwo", {9}, row), E_FAIL)
      << "two lines are two rows";
}

// An XML skin tree whose skins A and B hold the same child, with the child's table of two
// entries: the sheet exported, only A's two rows edited, and imported, in the export's row order
// and in the reverse one, the rows of B coming first. The edit lands in A alone and the counts
// say what changed.
TEST(StringTableSheetXmlTest, AnEditOfOneSkinsRowsLandsInThatSkinAloneInEitherRowOrder) {
  CTempSkinFolder folder(false);
  // The table's ID names the application and the control but no skin, so the child gets the same
  // two entries under A and under B.
  folder.Write("StringTables.xml", R"(<D><Application Name="Xml App"/>
    <StringTable ID="Xml App|child"><String ID="LABEL"><Locale LCID="9">Label</Locale></String>
    <String ID="TIP"><Locale LCID="9">Tip</Locale></String></StringTable></D>)");
  folder.Write("FrameworkStrings.xml", "<D/>");
  const std::string child = R"(<SubControl Class="Sample.Label" Name="child"><Skin Name="Default"/></SubControl>)";
  folder.Write("Skins.xml", "<Skins><Skin Name='A'>" + child + "</Skin><Skin Name='B'>" + child + "</Skin></Skins>");
  // Each order loads the tree again, because the import changes the descriptor and not the files.
  for (const bool reversed : {false, true}) {
    ControlFactoryRCPtr factory;
    LControlFactory::Create(factory, L"Constructed");
    ASSERT_EQ(factory->LoadApplicationDescriptor(folder.Folder(), 9), 0);
    RCPtr<LApplicationDescriptor> descriptor;
    factory->GetApplicationDescriptor(descriptor);
    // Takes the application as a parameter so that the same reading serves the live descriptor and
    // the one read back from disk. Index 0 is enough, as each skin holds just the one child.
    const auto textsOf = [](const LApplicationDescriptor &application, const wchar_t *skin) {
      AppSkinName name;
      name.name = skin;
      const LStringTable &table = *(*application.FindAppSkin(name)->GetDescriptors().GetConstPtrAt(0))->GetStringTable();
      String label;
      String tip;
      table.GetString(L"LABEL", label);
      table.GetString(L"TIP", tip);
      return ToUtf8(label) + "/" + ToUtf8(tip);
    };
    const auto texts = [&](const wchar_t *skin) { return textsOf(*descriptor, skin); };
    const std::string exported = MakeStringTableSpreadsheet(*descriptor);
    std::vector<std::wstring> rows;
    std::wstring cells = SheetCells(exported);
    // The line break that ends the last row leaves start at the end of the text, so no empty row
    // is added after it.
    for (size_t start = 0; start < cells.size();) {
      const size_t end = cells.find(L'\n', start);
      rows.push_back(cells.substr(start, end - start));
      start = end == std::wstring::npos ? cells.size() : end + 1;
    }
    // The header, and for each of the two skins a row for LABEL and one for TIP.
    ASSERT_EQ(rows.size(), 5u) << exported;
    int32_t edited = 0;
    for (std::wstring &row : rows) {
      // The tabs on both sides make this match a whole cell, which only the skin column of A's
      // rows holds; the header and B's rows are passed over.
      if (row.find(L"\tA\t") == std::wstring::npos) continue;
      // Language 9 is the only language here, so the text is the last cell and everything after
      // the last tab is replaced. LABEL's row comes first and gets "New 1", TIP's gets "New 2".
      row.replace(row.rfind(L"\t") + 1, std::wstring::npos, L"New " + std::to_wstring(++edited));
    }
    ASSERT_EQ(edited, 2) << exported;
    // The header keeps its place, since a sheet that does not begin with it is refused.
    if (reversed) std::reverse(rows.begin() + 1, rows.end());
    std::wstring sheet;
    for (const std::wstring &row : rows) sheet += row + L"\n";
    const std::vector<uint8_t> bytes = SheetUtf16(sheet);
    SStringTableImportCounts counts;
    ASSERT_EQ(ImportStringTableSpreadsheet(*descriptor, bytes, counts), S_OK) << reversed;
    // Both orders are needed. If A and B shared one table, B's unedited rows coming last would
    // undo the edit, and coming first they would leave A's edit showing in B. With separate tables
    // the counts are 2 and 2 either way.
    EXPECT_EQ(counts.replaced, 2) << reversed;
    EXPECT_EQ(counts.unchanged, 2) << reversed;
    EXPECT_EQ(counts.Skipped(), 0) << reversed;
    EXPECT_EQ(DescribeStringTableImport(counts), "2 entries were replaced, 2 unchanged.");
    EXPECT_EQ(texts(L"B"), "Label/Tip") << reversed;
    EXPECT_EQ(texts(L"A"), "New 1/New 2") << reversed;

    // What is saved is what the skins hold.
    CTempSkinFolder saved;
    // Saving takes the bare file name, whereas the load below names the file with its AppSkins
    // folder. The tree goes to a folder of its own, so the XML files stay as they are for the
    // second pass.
    ASSERT_EQ(JsonDescriptorWriter::SaveApplicationDescriptor(descriptor, saved.Folder(), L"Application.dsc", 1), 0);
    RCPtr<LApplicationDescriptor> reread;
    ControlSkinMap controlSkins;
    std::string error;
    ASSERT_EQ(JsonDescriptorReader::LoadApplicationDescriptor(reread, controlSkins, saved.Folder(),
                                                              L"AppSkins/Application.dsc", &error),
              0)
        << error;
    EXPECT_EQ(textsOf(*reread, L"B"), "Label/Tip") << reversed;
    EXPECT_EQ(textsOf(*reread, L"A"), "New 1/New 2") << reversed;
  }
}

TEST(StringTableImportTextTest, TheUserLearnsWhatWasReplacedAndWhatSkipped) {
  // The counts are given in the order replaced, other application, not a row, no entry, unchanged;
  // those left out are zero. In the last case 2 + 1 + 3 gives the 6 rows skipped. Parts with a
  // zero count are left out of the text, except for the replaced entries.
  const struct {
    SStringTableImportCounts counts;
    const char *text;
  } cases[] = {
      {{0, 0, 0, 0}, "0 entries were replaced."},
      {{1, 0, 0, 0}, "1 entry was replaced."},
      {{3, 1, 0, 0}, "3 entries were replaced; 1 row was skipped: 1 of another application."},
      {{2, 0, 0, 0, 2}, "2 entries were replaced, 2 unchanged."},
      {{0, 0, 0, 1, 1}, "0 entries were replaced, 1 unchanged; 1 row was skipped: 1 naming a control without a "
                        "string table or an id its table lacks."},
      {{0, 2, 1, 3},
       "0 entries were replaced; 6 rows were skipped: 2 of another application, 1 with the wrong number of "
       "fields or without a control or skin, 3 naming a control without a string table or an id its table "
       "lacks."},
  };
  for (const auto &c : cases) EXPECT_EQ(DescribeStringTableImport(c.counts), c.text);
}

TEST_F(StringTableSheetTest, ASheetWithoutItsHeaderIsRefusedBeforeAnyChange) {
  // Columns are numbered from 1. With DataRowFirst the data row itself is read as the header: it
  // has six fields, so it is not too short, but its sixth is x. The number must be decimal and fit
  // 32 bits; 4294967296 is one more than the largest that does.
  const struct {
    const char *name;
    std::wstring header;
    const char *reason;
  } cases[] = {
      {"FiveColumns", L"APP\tCONTROL\tSKIN\tSTRING_ID\tHINT\n", "fewer than six columns"},
      {"DataRowFirst", L"", "column 6"},
      {"HexadecimalId", L"APP\tCONTROL\tSKIN\tSTRING_ID\tHINT\tLOCALE 0x09\n", "column 6"},
      {"NoNumber", L"APP\tCONTROL\tSKIN\tSTRING_ID\tHINT\tLOCALE 0009\tLOCALE \n", "column 7"},
      {"OtherText", L"APP\tCONTROL\tSKIN\tSTRING_ID\tHINT\tEnglish\n", "column 6"},
      {"TooLarge", L"APP\tCONTROL\tSKIN\tSTRING_ID\tHINT\tLOCALE 4294967296\n", "column 6"},
  };
  // The export lists every hint and text of both tables, so comparing it before and after the loop
  // shows whether any refused sheet left a change.
  const std::string before = MakeStringTableSpreadsheet(*mDescriptor);
  for (const auto &c : cases) {
    int32_t replaced = -1;
    std::string reason;
    EXPECT_EQ(Import(c.header + L"Mixer Test\t-App-:-Root-\tDefault\tAPP_TITLE\t\tx\n", replaced, &reason),
              E_FAIL)
        << c.name;
    EXPECT_EQ(replaced, 0) << c.name;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
  }
  EXPECT_EQ(MakeStringTableSpreadsheet(*mDescriptor), before);
}

// A tree holding a text longer than a text of a skin tree may be is refused at its next load: a
// sheet that would give an entry such a text is refused whole, naming the row, and an earlier
// row that was fine changes nothing either. The characters counted are those of the text the
// cell gives, its escapes read.
TEST_F(StringTableSheetTest, ATextPastTheBoundRefusesTheWholeSheetNamingItsRow) {
  // The bound is 50000 characters, as the 50001 in the expected reasons shows for one character
  // more.
  const std::wstring atBound(kMaxSkinTreeTextCharacters, L'x');
  const std::wstring past = atBound + L"x";
  const std::wstring row = L"Mixer Test\t-App-:-Root-\tDefault\t";
  // AtTheBoundWithAnEscape has a cell of 49999 x and the two characters \n, 50001 in all, but its
  // text has 50000 and is taken. The long text in another application's row does not refuse the
  // sheet, as that row is skipped; only LABEL is then replaced.
  const struct {
    const char *name;
    std::wstring row;     // the sheet's third row, after one that changes the knob's LABEL
    const char *refusal;  // in the reason; null: the sheet is taken
    int32_t replaced;
  } cases[] = {
      {"English", row + L"GREETING\t\t" + past + L"\tHallo\n",
       "row 3 (GREETING of -App-:-Root-, skin Default): its text in language 9 holds 50001 characters", 0},
      {"AnotherLanguage", row + L"GREETING\t\tHello\t" + past + L"\n",
       "row 3 (GREETING of -App-:-Root-, skin Default): its text in language 7 holds 50001 characters", 0},
      {"Hint", row + L"APP_TITLE\t" + past + L"\tMixer\t\n",
       "row 3 (APP_TITLE of -App-:-Root-, skin Default): its hint holds 50001 characters", 0},
      {"AtTheBoundWithAnEscape", row + L"GREETING\t\t" + atBound.substr(1) + L"\\n\t\n", nullptr, 2},
      {"InARowOfAnotherApplication", L"Other\t-App-:-Root-\tDefault\tGREETING\t\t" + past + L"\t\n", nullptr, 1},
  };
  for (const auto &c : cases) {
    // The two sheets that are taken change the descriptor. Without a new one, LABEL would already
    // read "Loud" in the last case and count as unchanged, giving 0 where 1 is expected.
    SetUp();  // the fixture's descriptor afresh
    const std::map<String, NamedMap> before = Snapshot();
    int32_t replaced = -1;
    std::string reason;
    const ZRRESULT result =
        Import(kSheetHeader + L"Mixer Test\tVXEL.MixerPanel:volumeKnob\tDefault\tLABEL\t\tLoud\t\n" + c.row, replaced,
               &reason);
    EXPECT_EQ(replaced, c.replaced) << c.name;
    if (c.refusal == nullptr) {
      EXPECT_EQ(result, S_OK) << c.name << ": " << reason;
      continue;
    }
    EXPECT_EQ(result, E_FAIL) << c.name;
    EXPECT_NE(reason.find(c.refusal), std::string::npos) << c.name << ": " << reason;
    // The second row on its own is valid, so LABEL shows whether texts are checked before anything
    // is applied.
    const std::map<String, NamedMap> after = Snapshot();
    for (const auto &[id, entry] : before) EXPECT_TRUE(after.at(id).IsEqual(entry)) << c.name << ": " << ToUtf8(id);
  }
}

TEST(StringTableSheetDecodeTest, UnitsBecomeCharactersUpToTheFirstZero) {
  // The bytes are low byte first: 3D D8 is the high surrogate 0xD83D and 00 DE the low one 0xDE00.
  // A surrogate without its partner becomes U+FFFD and the character after it is still read. A
  // single byte at the end is taken as a unit whose high byte is zero, so 'b' gives b.
  const struct {
    const char *name;
    std::vector<uint8_t> bytes;
    std::wstring text;
  } cases[] = {
      {"Pair", {0x3D, 0xD8, 0x00, 0xDE, 'a', 0}, L"\U0001F600a"},
      {"LoneHigh", {0x3D, 0xD8, 'a', 0}, L"\uFFFDa"},
      {"LoneLow", {0x00, 0xDE, 'a', 0}, L"\uFFFDa"},
      {"HighAtTheEnd", {'a', 0, 0x3D, 0xD8}, L"a\uFFFD"},
      {"OddLastByte", {'a', 0, 'b'}, L"ab"},
      {"StopsAtZero", {'a', 0, 0, 0, 'b', 0}, L"a"},
      {"ByteOrderMarkKept", {0xFF, 0xFE, 'a', 0}, L"\uFEFFa"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(std::wstring(DecodeStringTableSheet(c.bytes).GetData()), c.text) << c.name;
  }
}

TEST_F(StringTableSheetTest, FilesAreWrittenWholeAndReadUpToTheirLimit) {
  Platform::Testing::TempFolder folder;
  std::string reason;
  // The folder "missing" does not exist and is not created by the export; the reason names the
  // path that could not be written.
  EXPECT_EQ(ExportStringTableSpreadsheet(*mDescriptor, folder / "missing/sheet.ts8", &reason), E_FAIL);
  EXPECT_NE(reason.find("missing/sheet.ts8"), std::string::npos) << reason;
  ASSERT_EQ(ExportStringTableSpreadsheet(*mDescriptor, folder / "sheet.ts8"), S_OK);
  EXPECT_EQ(Platform::Testing::ReadText(folder / "sheet.ts8"), MakeStringTableSpreadsheet(*mDescriptor));

  const std::vector<uint8_t> sheet =
      SheetUtf16(kSheetHeader + L"Mixer Test\t-App-:-Root-\tDefault\tAPP_TITLE\t\tNew\t\n");
  const std::string path = folder / "sheet.txt";
  // The string is built from iterators because the UTF-16 bytes contain zeros; built from a plain
  // char pointer, it would end at the first one.
  Platform::Testing::WriteText(path, std::string(sheet.begin(), sheet.end()));
  SStringTableImportCounts counts;
  ASSERT_EQ(ImportStringTableSpreadsheetFile(*mDescriptor, path, counts), S_OK);
  EXPECT_EQ(counts.replaced, 1);

  // One byte over the limit: refused unread.
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kMaxStringTableSheetSize + 1)), 0);
  EXPECT_EQ(ImportStringTableSpreadsheetFile(*mDescriptor, path, counts, &reason), E_FAIL);
  // counts still held 1 from the import above, so this shows that a refused file resets it.
  EXPECT_EQ(counts.replaced, 0);
  EXPECT_NE(reason.find("larger than 16 MiB"), std::string::npos) << reason;
  // A file that does not exist gives E_FAIL as well, not an import of nothing.
  EXPECT_EQ(ImportStringTableSpreadsheetFile(*mDescriptor, folder / "none.txt", counts, &reason), E_FAIL);
}

}  // namespace
}  // namespace ZR::Testing
