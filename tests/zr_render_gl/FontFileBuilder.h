#pragma once
// Builds the bytes of small TrueType files and collections that hold nothing but a "name"
// table, for the font-file table's tests: enough for the table, not for rasterising.
#include <cstdint>
#include <string>
#include <vector>

namespace ZR::Testing {

struct FontNameRecord {
  uint16_t platform;  // 1 Macintosh (8-bit text), 3 Windows (UTF-16 big-endian)
  uint16_t language;  // 0 English on 1, 1033 US English on 3
  uint16_t nameID;    // 1 family, 2 style
  std::u16string text;
};

// The records of a font named family / style on Windows in US English.
inline std::vector<FontNameRecord> WindowsNames(const std::u16string &family,
                                                const std::u16string &style) {
  return {{3, 1033, 1, family}, {3, 1033, 2, style}};
}

class CFontFileBuilder {
 public:
  using Bytes = std::vector<uint8_t>;

  // A name table of the records.
  static Bytes NameTable(const std::vector<FontNameRecord> &records) {
    Bytes strings;
    Bytes table;
    Put16(table, 0);
    Put16(table, static_cast<uint16_t>(records.size()));
    Put16(table, static_cast<uint16_t>(6 + 12 * records.size()));
    for (const FontNameRecord &record : records) {
      Bytes text;
      for (const char16_t unit : record.text) {
        if (record.platform == 3) {
          Put16(text, static_cast<uint16_t>(unit));
        } else {
          text.push_back(static_cast<uint8_t>(unit));
        }
      }
      Put16(table, record.platform);
      Put16(table, record.platform == 3 ? 1 : 0);  // encoding
      Put16(table, record.language);
      Put16(table, record.nameID);
      Put16(table, static_cast<uint16_t>(text.size()));
      Put16(table, static_cast<uint16_t>(strings.size()));
      strings.insert(strings.end(), text.begin(), text.end());
    }
    table.insert(table.end(), strings.begin(), strings.end());
    return table;
  }

  // A single font: an offset table with a "head" record (pointing at nothing) and the name
  // table, placed at base within a larger file.
  static Bytes Font(const std::vector<FontNameRecord> &records, uint32_t base = 0) {
    const Bytes name = NameTable(records);
    Bytes font;
    Put32(font, 0x00010000);
    Put16(font, 2);  // tables
    Put16(font, 32);
    Put16(font, 1);
    Put16(font, 0);
    const uint32_t nameOffset = base + 12 + 2 * 16;
    PutTag(font, "head");
    Put32(font, 0);
    Put32(font, nameOffset);
    Put32(font, 0);
    PutTag(font, "name");
    Put32(font, 0);
    Put32(font, nameOffset);
    Put32(font, static_cast<uint32_t>(name.size()));
    font.insert(font.end(), name.begin(), name.end());
    return font;
  }

  // A collection of the fonts; version 2 carries the 12 bytes of signature fields.
  static Bytes Collection(const std::vector<std::vector<FontNameRecord>> &fonts,
                          uint32_t version = 0x00010000) {
    Bytes file{'t', 't', 'c', 'f'};
    Put32(file, version);
    Put32(file, static_cast<uint32_t>(fonts.size()));
    const uint32_t header =
        12 + 4 * static_cast<uint32_t>(fonts.size()) + (version == 0x00020000 ? 12 : 0);
    std::vector<Bytes> bodies;
    uint32_t offset = header;
    for (const auto &records : fonts) {
      Put32(file, offset);
      bodies.push_back(Font(records, offset));
      offset += static_cast<uint32_t>(bodies.back().size());
    }
    if (version == 0x00020000) file.resize(file.size() + 12, 0);
    for (const Bytes &body : bodies) file.insert(file.end(), body.begin(), body.end());
    return file;
  }

  static void Put16(Bytes &bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
  }
  static void Put32(Bytes &bytes, uint32_t value) {
    Put16(bytes, static_cast<uint16_t>(value >> 16));
    Put16(bytes, static_cast<uint16_t>(value));
  }
  static void PutTag(Bytes &bytes, const char *tag) {
    for (int index = 0; index < 4; ++index) bytes.push_back(static_cast<uint8_t>(tag[index]));
  }
};

}  // namespace ZR::Testing
