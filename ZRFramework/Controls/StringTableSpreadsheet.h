#pragma once
// String tables to translators and back: every string table of an application descriptor
// (every application skin's own table and its controls' tables, "Framework.Skinning" left out)
// as one tab-separated spreadsheet, one row per entry and one column per language.
//
// Export: UTF-8 with a byte-order mark, lines ended by LF. The header is "APP", "CONTROL",
// "SKIN", "STRING_ID", "HINT", then "LOCALE <id>" per language (decimal, at least four digits,
// English 9 always first). A row holds the application name, the control column ("<owner
// class or -App->:<control name>"), the skin name and the string id as they are, then the hint
// and the texts each in double quotes, with "\" written "\\", line feed "\n", tab "\t" and a
// double quote doubled; a language an entry has no text for is an empty field.
//
// Import: the sheet as a spreadsheet program saves Unicode text: UTF-16 little-endian (pairs
// joined, a lone surrogate read as U+FFFD), lines ended by LF or CR LF, at most 16 MiB. A cell
// the program quoted again ("a ""b"" c", or one holding a tab or a line break) is read as the
// text it holds; cells it left unquoted are taken as they are. "\\", "\n" and "\t" are read
// back in one pass (an older sheet without doubled backslashes reads the same). Rows for
// another application, a control without a table, an id the table lacks or with the wrong
// number of fields are skipped and counted; an entry a row names gets
// the row's hint and the texts of its non-empty cells in place of all it had (an empty cell
// leaves the language without a text, so that it falls back to English as it did before the
// export). No entry is ever added. A sheet in which a row would give an entry a hint or a text
// longer than a skin tree's text may be (kMaxSkinTreeTextCharacters) is refused whole, naming
// that row: the tree written with it would not load.
//
// The application descriptor editor wires these to its File menu. User-interface thread only.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/ControlIdentifier.h"
#include "ZRFramework/ControlBase/NamedMap.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// A sheet larger than this is refused before it is read.
inline constexpr size_t kMaxStringTableSheetSize = 16u * 1024 * 1024;

// What an import did with the sheet's rows (empty lines are no rows).
struct SStringTableImportCounts {
  // Entries replaced by other texts.
  int32_t replaced = 0;
  // Rows skipped: of another application; with the wrong number of fields or no control or
  // skin name; naming a control without a string table, or an id its table lacks.
  int32_t otherApplication = 0;
  int32_t notARow = 0;
  int32_t noEntry = 0;
  // Rows that gave an entry the texts it held already: the sheet of a whole descriptor in which
  // a few rows were edited comes back with every other row as it went out.
  int32_t unchanged = 0;

  int32_t Skipped() const { return otherApplication + notARow + noEntry; }
};

// One data row of an imported sheet.
struct SStringTableSheetRow {
  ConstRCPtr<LControlIdentifier> identifier;
  StringT<wchar_t, char> stringId;
  NamedMap entry;
};

// The languages of the tables' texts in the order they first occur (tables in map order,
// entries in id order, texts in language order), English (9) first whether it occurs or not.
std::vector<uint32_t> CollectStringTableLanguages(const ControlStringTableMap &tables);

// The whole export of the descriptor's tables.
std::string MakeStringTableSpreadsheet(LApplicationDescriptor &descriptor);
// Writes the export to the file, which it replaces atomically: 0, or E_FAIL with the reason in
// errorText (when given), and then the file is as it was.
ZRRESULT ExportStringTableSpreadsheet(LApplicationDescriptor &descriptor, const std::string &path,
                                      std::string *errorText = nullptr);

// The bytes as UTF-16 little-endian text up to its first zero character; an odd last byte is
// the low byte of a last unit.
StringT<wchar_t, char> DecodeStringTableSheet(std::span<const uint8_t> bytes);
// The row of a data line (one record, its quoting read as the import reads it): 0; E_FAIL
// unless it has five fields plus one per language, a control name after ":" in its control
// column and a skin name.
ZRRESULT ParseStringTableRow(const StringT<wchar_t, char> &line,
                             const std::vector<uint32_t> &languages, SStringTableSheetRow &row);

// Replaces the entries that the sheet's rows name: 0 with what was replaced and what skipped, by
// reason; E_FAIL, with nothing changed and the reason in errorText, when the first line is no
// header (fewer than six columns, or a language column that is not "LOCALE " and a decimal
// number), or when a row naming an entry holds a text past the bound (the row, its id, control
// and skin named).
ZRRESULT ImportStringTableSpreadsheet(LApplicationDescriptor &descriptor,
                                      std::span<const uint8_t> bytes, SStringTableImportCounts &counts,
                                      std::string *errorText = nullptr);
// The same from a file; a file that cannot be read or is larger than
// kMaxStringTableSheetSize gives E_FAIL with nothing changed.
ZRRESULT ImportStringTableSpreadsheetFile(LApplicationDescriptor &descriptor,
                                          const std::string &path, SStringTableImportCounts &counts,
                                          std::string *errorText = nullptr);
// What the import did, for the user: the entries replaced, those it left as they were, and the
// rows skipped, by reason.
std::string DescribeStringTableImport(const SStringTableImportCounts &counts);

}  // namespace ZR
