#pragma once
// Reads the family and style names of the fonts in a TrueType file (".ttf", one font) or a
// TrueType collection (".ttc", "ttcf" with several), from each font's "name" table: the family
// (name id 1) and the style (name id 2) of the Macintosh records in English (platform 1,
// language 0) and of the Windows records in US English (platform 3, language 1033).
//
// Font files come from anywhere on the machine, so nothing in them is trusted: every count,
// offset and length is checked against the size of the file before it is used, and a font whose
// tables cannot be read completely is skipped with all its names.
#include <cstdint>
#include <functional>
#include <vector>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// Where the bytes of a font file come from.
class IFontFileBytes {
 public:
  virtual ~IFontFileBytes() = default;
  virtual uint64_t GetSize() = 0;
  // size bytes at offset into out; false when they cannot all be read.
  virtual bool Read(uint64_t offset, void *out, uint32_t size) = 0;
};

// The bytes of a file in memory.
class CFontFileMemory final : public IFontFileBytes {
 public:
  CFontFileMemory(const uint8_t *data, size_t size) : mData(data), mSize(size) {}
  uint64_t GetSize() override { return mSize; }
  bool Read(uint64_t offset, void *out, uint32_t size) override;

 private:
  const uint8_t *mData;
  size_t mSize;
};

struct FontNamePair {
  StringT<wchar_t, char> family;  // as in the file, case and spaces kept
  StringT<wchar_t, char> style;   // lower-cased
};

// Every family and style pair of every readable font of the file, in the order the records
// give them. A family and a style pair up as soon as both have been seen since the last pair,
// so that the Macintosh and the Windows names each make a pair.
std::vector<FontNamePair> ReadFontNames(IFontFileBytes &file);

}  // namespace ZR
