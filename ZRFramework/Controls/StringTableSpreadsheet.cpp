#include "ZRFramework/Controls/StringTableSpreadsheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "ZRFramework/ControlBase/SkinIdentifier.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/Platform/AtomicFile.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr std::string_view kSheetByteOrderMark = "\xEF\xBB\xBF";
constexpr std::wstring_view kSheetLocalePrefix = L"LOCALE ";
// APP, CONTROL, SKIN, STRING_ID and HINT come before the language columns.
constexpr size_t kSheetFixedColumns = 5;

std::wstring_view SheetView(const String &text) {
  return std::wstring_view(text.GetData(), static_cast<size_t>(text.GetLength()));
}

// Quoted fields of the export: a backslash, a line feed and a tab as two-character escapes, a
// double quote doubled, so that a spreadsheet program reads the text as one cell and the
// import gives back the same text.
void AppendSheetEscaped(std::wstring &out, std::wstring_view text) {
  for (const wchar_t c : text) {
    switch (c) {
      case L'\\':
        out += L"\\\\";
        break;
      case L'\n':
        out += L"\\n";
        break;
      case L'\t':
        out += L"\\t";
        break;
      case L'"':
        out += L"\"\"";
        break;
      default:
        out += c;
    }
  }
}

void AppendSheetQuoted(std::wstring &out, std::wstring_view text) {
  out += L'"';
  AppendSheetEscaped(out, text);
  out += L'"';
}

// The escapes of the export read back in one pass; any other backslash stays as it is.
String UnescapeSheetField(std::wstring_view field) {
  std::wstring text;
  text.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    const wchar_t c = field[i];
    if (c == L'\\' && i + 1 < field.size()) {
      const wchar_t next = field[i + 1];
      if (next == L'\\' || next == L'n' || next == L't') {
        text += next == L'\\' ? L'\\' : (next == L'n' ? L'\n' : L'\t');
        ++i;
        continue;
      }
    }
    text += c;
  }
  return String(text.c_str());
}

// Whether a double quote that is not doubled follows from the position on.
bool HasClosingQuote(std::wstring_view text, size_t from) {
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] != L'"') continue;
    if (i + 1 < text.size() && text[i + 1] == L'"') {
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

// The records of a sheet as a spreadsheet program saves tab-separated text: fields end at a tab,
// records at a line feed (one carriage return before it goes). A field that begins with a
// double quote is quoted: it runs to the next double quote that is not doubled, holds tabs and
// line feeds as text, and reads a doubled double quote as one; what follows its closing quote up
// to the field's end is kept as it is. A quote that no other closes is taken as it is, so that it
// cannot swallow the rest of the sheet. A final line feed adds no empty record; an empty line is
// a record of one empty field.
std::vector<std::vector<std::wstring>> SplitSheetRecords(std::wstring_view text) {
  std::vector<std::vector<std::wstring>> records;
  size_t i = 0;
  while (i < text.size()) {
    std::vector<std::wstring> fields;
    bool recordEnded = false;
    while (!recordEnded) {
      std::wstring field;
      if (i < text.size() && text[i] == L'"' && HasClosingQuote(text, i + 1)) {
        ++i;
        while (i < text.size()) {
          if (text[i] == L'"') {
            if (i + 1 < text.size() && text[i + 1] == L'"') {
              field += L'"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          field += text[i++];
        }
      }
      while (i < text.size() && text[i] != L'\t' && text[i] != L'\n') {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
          ++i;
          break;
        }
        field += text[i++];
      }
      fields.push_back(std::move(field));
      if (i < text.size() && text[i] == L'\t') {
        ++i;
      } else {
        // A line feed or the end of the text.
        if (i < text.size()) ++i;
        recordEnded = true;
      }
    }
    records.push_back(std::move(fields));
  }
  return records;
}

bool IsEmptySheetRecord(const std::vector<std::wstring> &fields) {
  return fields.size() == 1 && fields[0].empty();
}

// "LOCALE " and the language id in decimal.
bool ParseSheetLanguageColumn(std::wstring_view column, uint32_t &language) {
  if (column.substr(0, kSheetLocalePrefix.size()) != kSheetLocalePrefix) return false;
  const std::wstring_view digits = column.substr(kSheetLocalePrefix.size());
  if (digits.empty()) return false;
  uint64_t value = 0;
  for (const wchar_t c : digits) {
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + static_cast<uint64_t>(c - L'0');
    if (value > UINT32_MAX) return false;
  }
  language = static_cast<uint32_t>(value);
  return true;
}

void SetSheetError(std::string *errorText, const std::string &text) {
  if (errorText != nullptr) *errorText = text;
}

// What of an entry a skin tree could not hold: its hint or a text longer than a text of the tree
// may be, which the tree written with it would be refused for at its next load. Empty when the
// entry fits.
std::string DescribeSheetTextPastTheBound(const NamedMap &entry) {
  const auto pastTheBound = [](const String &text) {
    return static_cast<size_t>(text.GetLength()) > kMaxSkinTreeTextCharacters;
  };
  const std::string bound = " characters, more than the " + std::to_string(kMaxSkinTreeTextCharacters) +
                            " a text of a skin tree may hold";
  if (pastTheBound(entry.helpText)) {
    return "its hint holds " + std::to_string(entry.helpText.GetLength()) + bound;
  }
  for (const auto &[language, text] : entry.translations) {
    if (pastTheBound(text)) {
      return "its text in language " + std::to_string(language) + " holds " + std::to_string(text.GetLength()) + bound;
    }
  }
  return std::string();
}

}  // namespace

std::vector<uint32_t> CollectStringTableLanguages(const ControlStringTableMap &tables) {
  std::vector<uint32_t> languages;
  for (const auto &[identifier, table] : tables) {
    if (table.IsNull()) continue;
    for (const auto &[id, entry] : table->GetEntries()) {
      for (const auto &[language, text] : entry.translations) {
        if (std::find(languages.begin(), languages.end(), language) == languages.end()) {
          languages.push_back(language);
        }
      }
    }
  }
  // Every row carries an English column, so the header always has one, in front.
  std::erase(languages, kStringTableEnglish);
  languages.insert(languages.begin(), kStringTableEnglish);
  return languages;
}

std::string MakeStringTableSpreadsheet(LApplicationDescriptor &descriptor) {
  ControlStringTableMap tables;
  // Without merging: the export changes nothing in the descriptor.
  descriptor.CollectControlDescriptors(tables, false);
  const std::vector<uint32_t> languages = CollectStringTableLanguages(tables);

  std::string sheet(kSheetByteOrderMark);
  sheet += "APP\tCONTROL\tSKIN\tSTRING_ID\tHINT";
  for (const uint32_t language : languages) {
    char column[32];
    std::snprintf(column, sizeof column, "\tLOCALE %04u", language);
    sheet += column;
  }
  sheet += '\n';

  const std::wstring_view application = SheetView(descriptor.GetName());
  for (const auto &[identifier, table] : tables) {
    if (identifier.IsNull() || table.IsNull()) continue;
    const String &owner = identifier->GetOwnerClassName();
    std::wstring prefix(application);
    prefix += L'\t';
    prefix += owner.IsEmpty() ? std::wstring_view(kAppSkinOwnerText) : SheetView(owner);
    prefix += L':';
    prefix += SheetView(identifier->GetControlName());
    prefix += L'\t';
    prefix += SheetView(identifier->GetOwnerSkinName());
    prefix += L'\t';
    for (const auto &[id, entry] : table->GetEntries()) {
      std::wstring row = prefix;
      row += SheetView(id);
      row += L'\t';
      AppendSheetQuoted(row, SheetView(entry.helpText));
      for (const uint32_t language : languages) {
        row += L'\t';
        const auto text = entry.translations.find(language);
        if (text != entry.translations.end()) {
          AppendSheetQuoted(row, SheetView(text->second));
        } else if (language == kStringTableEnglish) {
          row += L"\"\"";
        }
      }
      row += L'\n';
      sheet += ToUtf8(row.data(), row.size());
    }
  }
  return sheet;
}

ZRRESULT ExportStringTableSpreadsheet(LApplicationDescriptor &descriptor, const std::string &path,
                                      std::string *errorText) {
  const int error =
      Platform::WriteFileAtomically(path, std::string_view(MakeStringTableSpreadsheet(descriptor)));
  if (error == 0) return S_OK;
  SetSheetError(errorText, path + ": " + std::strerror(error));
  return E_FAIL;
}

String DecodeStringTableSheet(std::span<const uint8_t> bytes) {
  std::wstring text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 0; i < bytes.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0));
    if (unit == 0) break;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      const char16_t low = static_cast<char16_t>(bytes[i + 2] | (bytes[i + 3] << 8));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        text += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    text += (unit >= 0xD800 && unit <= 0xDFFF) ? wchar_t{0xFFFD} : static_cast<wchar_t>(unit);
  }
  return String(text.c_str());
}

namespace {

// The row of a record's fields: as ParseStringTableRow.
ZRRESULT ParseStringTableFields(const std::vector<std::wstring> &fields, const std::vector<uint32_t> &languages,
                                SStringTableSheetRow &row) {
  if (fields.size() != languages.size() + kSheetFixedColumns) return E_FAIL;

  // "<owner>:<control name>", the owner "-App-" for an application skin's own controls.
  std::wstring_view control = fields[1];
  while (!control.empty() && control.front() == L':') control.remove_prefix(1);
  const size_t colon = control.find(L':');
  const std::wstring_view owner = control.substr(0, colon);
  const std::wstring_view controlName =
      colon == std::wstring_view::npos ? std::wstring_view() : control.substr(colon + 1);
  if (controlName.empty() || fields[2].empty()) return E_FAIL;
  const String ownerName = owner == kAppSkinOwnerText ? String() : String(std::wstring(owner).c_str());
  row.identifier = LControlIdentifier::Create(ownerName, String(fields[2].c_str()),
                                              String(std::wstring(controlName).c_str()));
  if (row.identifier.IsNull()) return E_FAIL;

  row.stringId = String(fields[3].c_str());
  row.entry = NamedMap();
  row.entry.helpText = UnescapeSheetField(fields[4]);
  for (size_t i = 0; i < languages.size(); ++i) {
    // An empty cell is a language the entry has no text for, as the export writes it: the
    // lookup then falls back to English rather than showing nothing. (A spreadsheet program
    // drops the quotes that told an empty text from none.)
    const std::wstring &field = fields[kSheetFixedColumns + i];
    if (field.empty()) continue;
    // The first column of a language that the header repeats wins.
    row.entry.translations.emplace(languages[i], UnescapeSheetField(field));
  }
  return S_OK;
}

}  // namespace

ZRRESULT ParseStringTableRow(const String &line, const std::vector<uint32_t> &languages,
                             SStringTableSheetRow &row) {
  const std::vector<std::vector<std::wstring>> records = SplitSheetRecords(SheetView(line));
  if (records.size() > 1) return E_FAIL;
  return ParseStringTableFields(records.empty() ? std::vector<std::wstring>{std::wstring()} : records[0],
                                languages, row);
}

ZRRESULT ImportStringTableSpreadsheet(LApplicationDescriptor &descriptor,
                                      std::span<const uint8_t> bytes, SStringTableImportCounts &counts,
                                      std::string *errorText) {
  counts = SStringTableImportCounts();
  const String text = DecodeStringTableSheet(bytes);
  const std::vector<std::vector<std::wstring>> records = SplitSheetRecords(SheetView(text));
  const std::vector<std::wstring> noHeader;
  const std::vector<std::wstring> &header = records.empty() ? noHeader : records[0];
  if (header.size() <= kSheetFixedColumns) {
    SetSheetError(errorText, "not a string-table spreadsheet: the first line has fewer than six columns");
    return E_FAIL;
  }
  std::vector<uint32_t> languages;
  for (size_t i = kSheetFixedColumns; i < header.size(); ++i) {
    uint32_t language = 0;
    if (!ParseSheetLanguageColumn(header[i], language)) {
      SetSheetError(errorText, "not a string-table spreadsheet: column " + std::to_string(i + 1) +
                              " of the first line is not \"LOCALE\" and a language number");
      return E_FAIL;
    }
    languages.push_back(language);
  }

  // Every row is read before any entry changes: a row the tables cannot take refuses the whole
  // sheet, so that a translator fixes it and imports the sheet again rather than a part of it.
  struct SNamedEntry {
    RCPtr<LStringTable> table;
    SStringTableSheetRow row;
  };
  std::vector<SNamedEntry> named;
  const std::wstring_view application = SheetView(descriptor.GetName());
  for (size_t r = 1; r < records.size(); ++r) {
    const std::vector<std::wstring> &fields = records[r];
    if (IsEmptySheetRecord(fields)) continue;
    // The application's name is the first field, leading empty fields passed over.
    const auto first = std::find_if(fields.begin(), fields.end(), [](const std::wstring &field) { return !field.empty(); });
    if (first == fields.end() || *first != application) {
      ++counts.otherApplication;
      continue;
    }
    SStringTableSheetRow row;
    if (ParseStringTableFields(fields, languages, row) < 0) {
      ++counts.notARow;
      continue;
    }
    const RCPtr<LStringTable> &table = descriptor.FindControlDescriptor(row.identifier);
    NamedMap present;
    if (table.IsNull() || !table->GetEntry(row.stringId, present)) {
      ++counts.noEntry;
      continue;
    }
    if (const std::string tooLong = DescribeSheetTextPastTheBound(row.entry); !tooLong.empty()) {
      counts = SStringTableImportCounts();
      // The row as the spreadsheet program numbers it, the header being row 1.
      SetSheetError(errorText, "row " + std::to_string(r + 1) + " (" + ToUtf8(row.stringId) + " of " +
                                   ToUtf8(String(fields[1].c_str())) + ", skin " + ToUtf8(String(fields[2].c_str())) +
                                   "): " + tooLong + "; nothing was imported");
      return E_FAIL;
    }
    named.push_back({table, std::move(row)});
  }
  for (const SNamedEntry &each : named) {
    NamedMap present;
    each.table->GetEntry(each.row.stringId, present);
    // Compared with what the entry holds now: a second row for it meets the first one's texts.
    if (present.IsEqual(each.row.entry)) {
      ++counts.unchanged;
      continue;
    }
    each.table->SetEntry(each.row.stringId, each.row.entry);
    ++counts.replaced;
  }
  return S_OK;
}

ZRRESULT ImportStringTableSpreadsheetFile(LApplicationDescriptor &descriptor, const std::string &path,
                                          SStringTableImportCounts &counts, std::string *errorText) {
  counts = SStringTableImportCounts();
  const auto bytes = Platform::ReadWholeFile(path, kMaxStringTableSheetSize);
  if (!bytes) {
    SetSheetError(errorText, path + ": " +
                            (bytes.error == EFBIG ? std::string("larger than 16 MiB, not read")
                                                  : Platform::DescribeFileError(bytes.error)));
    return E_FAIL;
  }
  return ImportStringTableSpreadsheet(descriptor, bytes.value, counts, errorText);
}

std::string DescribeStringTableImport(const SStringTableImportCounts &counts) {
  const auto number = [](int32_t count, const char *one, const char *many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
  };
  std::string text = number(counts.replaced, "entry was", "entries were") + " replaced";
  if (counts.unchanged > 0) text += ", " + std::to_string(counts.unchanged) + " unchanged";
  if (counts.Skipped() == 0) return text + ".";
  text += "; " + number(counts.Skipped(), "row was", "rows were") + " skipped:";
  std::string reasons;
  const auto reason = [&reasons](int32_t count, const std::string &what) {
    if (count > 0) reasons += (reasons.empty() ? " " : ", ") + std::to_string(count) + " " + what;
  };
  reason(counts.otherApplication, "of another application");
  reason(counts.notARow, "with the wrong number of fields or without a control or skin");
  reason(counts.noEntry, "naming a control without a string table or an id its table lacks");
  return text + reasons + ".";
}

}  // namespace ZR
