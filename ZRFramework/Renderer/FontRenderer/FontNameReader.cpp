/*
 * Collects family and style names from the name tables of a font file, with each read going
 * through one bounds-checking reader. ReadFontNames uses the first 12 bytes to tell a collection
 * from a single font, gathers where each font starts, and passes each start to ReadFont. That
 * function finds the name table, walks its records and pairs the names up. The reader's failure
 * flag lasts until it is reset, which happens before each font, so one damaged font does not cost
 * the others their names.
 */
#include "ZRFramework/Renderer/FontRenderer/FontNameReader.h"

#include <cstring>
#include <string>

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr uint32_t kCollectionTag = 0x74746366;  // "ttcf"
constexpr uint32_t kHeaderSize = 12;
constexpr uint32_t kTableRecordSize = 16;
constexpr uint32_t kNameHeaderSize = 6;
constexpr uint32_t kNameRecordSize = 12;

// Reads of one file, each checked against the file's size; the first read that fails makes
// every later one fail too, so that a font is given up as a whole.
class CCheckedReader {
 public:
  explicit CCheckedReader(IFontFileBytes &file) : mFile(file), mSize(file.GetSize()) {}

  // Written as a subtraction because offset + size could wrap around. In a file of 100 bytes, 4
  // bytes at offset 96 fit and 5 do not.
  bool Fits(uint64_t offset, uint64_t size) const {
    return offset <= mSize && size <= mSize - offset;
  }
  bool Read(uint64_t offset, void *out, uint32_t size) {
    // The tests run from left to right, so the file is touched only when nothing has failed yet
    // and the range lies inside it.
    mFailed = mFailed || !Fits(offset, size) || !mFile.Read(offset, out, size);
    return !mFailed;
  }
  uint16_t U16(const uint8_t *bytes) const {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
  }
  uint32_t U32(const uint8_t *bytes) const {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
  }
  uint64_t GetSize() const { return mSize; }
  bool HasFailed() const { return mFailed; }
  void ResetFailure() { mFailed = false; }

 private:
  IFontFileBytes &mFile;
  uint64_t mSize;
  bool mFailed = false;
};

// A tag as the text it spells, up to its first zero byte.
std::string TagText(const uint8_t *tag) {
  std::string text;
  // The four bytes carry no terminator of their own, so the count has to end the loop for a full
  // tag such as "name".
  for (int index = 0; index < 4 && tag[index] != 0; ++index) {
    text.push_back(static_cast<char>(tag[index]));
  }
  return text;
}

// The word must be in lower case, as only the text is folded.
bool EqualsIgnoringCase(const std::string &text, const char *word) {
  if (text.size() != std::strlen(word)) return false;
  for (size_t index = 0; index < text.size(); ++index) {
    char c = text[index];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[index]) return false;
  }
  return true;
}

// Big-endian UTF-16 code units to code points, up to the first zero unit; an unpaired surrogate
// becomes U+FFFD.
String FromUtf16BigEndian(const std::vector<uint8_t> &bytes) {
  std::wstring text;
  // An odd last byte is left out.
  const size_t units = bytes.size() / 2;
  for (size_t index = 0; index < units; ++index) {
    const char32_t unit = static_cast<char32_t>(bytes[2 * index] << 8 | bytes[2 * index + 1]);
    if (unit == 0) break;
    if (unit >= 0xD800 && unit <= 0xDBFF && index + 1 < units) {
      const char32_t next = static_cast<char32_t>(bytes[2 * index + 2] << 8 | bytes[2 * index + 3]);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
        // extra step of the index skips the second half.
        text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00)));
        ++index;
        continue;
      }
    }
    // Only this one unit is replaced; the unit after it is looked at again on its own.
    text.push_back(static_cast<wchar_t>(unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit));
  }
  return String(text.c_str());
}

// The pairs of the font whose offset table starts at offset; empty when a read fails or the
// font has no name table.
std::vector<FontNamePair> ReadFont(CCheckedReader &reader, uint64_t offset) {
  std::vector<FontNamePair> pairs;
  uint8_t header[kHeaderSize];
  if (!reader.Read(offset, header, kHeaderSize)) return {};
  const uint16_t tableCount = reader.U16(header + 4);

  bool found = false;
  uint64_t nameOffset = 0;
  for (uint32_t table = 0; table < tableCount && !found; ++table) {
    uint8_t record[kTableRecordSize];
    if (!reader.Read(offset + kHeaderSize + uint64_t{table} * kTableRecordSize, record,
                     kTableRecordSize)) {
      return {};
    }
    const std::string tag = TagText(record);
    // A tag that starts with a zero byte ends the search and gives up the font.
    if (tag.empty()) return {};
    if (EqualsIgnoringCase(tag, "name")) {
      found = true;
      // Table offsets count from the start of the file, even inside a collection, so the font's
      // own offset is not added.
      nameOffset = reader.U32(record + 8);
    }
  }
  if (!found) return {};

  uint8_t nameHeader[kNameHeaderSize];
  if (!reader.Read(nameOffset, nameHeader, kNameHeaderSize)) return {};
  const uint16_t recordCount = reader.U16(nameHeader + 2);
  const uint16_t stringOffset = reader.U16(nameHeader + 4);
  // Checks the whole record array at once, before any record is read.
  if (!reader.Fits(nameOffset + kNameHeaderSize, uint64_t{recordCount} * kNameRecordSize)) {
    return {};
  }

  String family;
  String style;
  bool haveFamily = false;
  bool haveStyle = false;
  for (uint32_t index = 0; index < recordCount; ++index) {
    uint8_t record[kNameRecordSize];
    if (!reader.Read(nameOffset + kNameHeaderSize + uint64_t{index} * kNameRecordSize, record,
                     kNameRecordSize)) {
      return {};
    }
    const uint16_t platform = reader.U16(record);
    const uint16_t language = reader.U16(record + 4);
    const uint16_t nameID = reader.U16(record + 6);
    const uint16_t length = reader.U16(record + 8);
    const uint16_t textOffset = reader.U16(record + 10);
    const bool wanted = ((platform == 1 && language == 0) || (platform == 3 && language == 1033)) &&
                        (nameID == 1 || nameID == 2);
    if (!wanted) continue;

    std::vector<uint8_t> bytes(length);
    // One string outside the file discards the pairs already found for this font as well.
    if (!reader.Read(nameOffset + stringOffset + textOffset, bytes.data(), length)) return {};
    String text;
    if (platform == 1) {
      text.AssignUTF8(reinterpret_cast<const char *>(bytes.data()), static_cast<int32_t>(length));
    } else {
      text = FromUtf16BigEndian(bytes);
    }
    // An empty name does not count as seen, so a later record can still supply it.
    if (text.IsEmpty()) continue;

    if (nameID == 2 && !haveStyle) {
      style = text.ToLower();
      haveStyle = true;
    } else if (nameID == 1 && !haveFamily) {
      family = text;
      haveFamily = true;
    }
    // Until a pair is complete the first name of each kind stays: families "A" and "B" followed by
    // style "bold" give "A" with "bold". A name still without its partner at the end is dropped.
    if (haveFamily && haveStyle) {
      pairs.push_back({family, style});
      haveFamily = false;
      haveStyle = false;
    }
  }
  return pairs;
}

}  // namespace

bool CFontFileMemory::Read(uint64_t offset, void *out, uint32_t size) {
  if (offset > mSize || size > mSize - offset) return false;
  // memcpy must not be given a null pointer even for 0 bytes, and an empty buffer may have one.
  if (size != 0) std::memcpy(out, mData + offset, size);
  return true;
}

std::vector<FontNamePair> ReadFontNames(IFontFileBytes &file) {
  CCheckedReader reader(file);
  uint8_t header[kHeaderSize];
  if (!reader.Read(0, header, kHeaderSize)) return {};

  std::vector<uint64_t> fontOffsets;
  if (reader.U32(header) == kCollectionTag) {
    // The count sits at byte 8 and the offsets follow from byte 12, so three fonts take bytes 12
    // to 23.
    const uint32_t count = reader.U32(header + 8);
    // Every offset is four bytes of the file: a count beyond what the file can hold is a lie.
    if (!reader.Fits(kHeaderSize, uint64_t{count} * 4)) return {};
    // Allocated only after the check above, so a false count cannot ask for more memory than the
    // file has bytes.
    std::vector<uint8_t> offsets(size_t{count} * 4);
    if (!reader.Read(kHeaderSize, offsets.data(), static_cast<uint32_t>(offsets.size()))) {
      return {};
    }
    for (uint32_t index = 0; index < count; ++index) {
      fontOffsets.push_back(reader.U32(offsets.data() + 4 * index));
    }
  } else {
    fontOffsets.push_back(0);
  }

  std::vector<FontNamePair> pairs;
  for (const uint64_t offset : fontOffsets) {
    reader.ResetFailure();
    const std::vector<FontNamePair> font = ReadFont(reader, offset);
    pairs.insert(pairs.end(), font.begin(), font.end());
  }
  return pairs;
}

}  // namespace ZR
