/*
 * Turns font files into a table of families and answers which file draws a given font. Building
 * lists files through fontconfig or from a folder, sorts them, reads their names and stores each
 * path under its family and style. A lookup then finds a family record, remembers it for that font
 * object, and returns the record's index and the style's slot packed in one number.
 * LFontFileInfo's static operations share one table, which has to be built first, since a lookup
 * in an empty one raises. File ids are positions in the table, so those from before a rebuild may
 * name other files afterwards.
 */
#include "ZRFramework/Renderer/FontRenderer/FontFileInfo.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <exception>
#include <set>
#include <string>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Renderer/FontRenderer/FontNameReader.h"
#include "ZRFramework/Renderer/RendererServices.h"
#include "ZRFramework/Utilities/Storage/FilePaths.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "ZRFramework/Utilities/Storage/ZRFile.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// A font file read through the framework's file class, a piece at a time: only the tables
// that name the fonts are read, not the glyphs.
class CFontFileOnDisk final : public IFontFileBytes {
 public:
  explicit CFontFileOnDisk(const String &path) : mFile(path, String(), File::kRead) {}

  bool IsOpen() const { return mFile.IsOpen(); }
  // A length that cannot be had counts as 0, so even the first header read falls outside the file
  // and no names come out. A negative length is raised to 0 too; cast as it is, it would become a
  // huge size that lets every bounds check pass.
  uint64_t GetSize() override {
    try {
      return static_cast<uint64_t>(std::max<int64_t>(mFile.GetLength(), 0));
    } catch (const std::exception &) {
      return 0;
    }
  }
  bool Read(uint64_t offset, void *out, uint32_t size) override {
    try {
      return mFile.Read(out, size, static_cast<int64_t>(offset)) == static_cast<int32_t>(size);
    } catch (const std::exception &) {
      // A read error in the middle of a file is a short read: the font is skipped.
      return false;
    }
  }

 private:
  File mFile;
};

// The ending must be given in lower case, because only the text's letters are folded: "A.TTF"
// matches ".ttf". The length test keeps the index subtraction below from wrapping.
bool EndsWithIgnoringCase(const std::string &text, const char *ending) {
  const std::string suffix(ending);
  if (text.size() < suffix.size()) return false;
  for (size_t index = 0; index < suffix.size(); ++index) {
    char c = text[text.size() - suffix.size() + index];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[index]) return false;
  }
  return true;
}

// Sorted as folder listings are: without regard to ASCII case, then byte for byte.
bool ListedBefore(const std::string &a, const std::string &b) {
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  const bool less =
      std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
        return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
      });
  const bool greater =
      std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [&](char x, char y) {
        return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
      });
  // Names that differ only in case, such as "Arial.ttf" and "arial.ttf", are neither less nor
  // greater above, so the bytes decide and the capital comes first. This keeps the order the same
  // from run to run, which matters because a later file can replace an earlier one.
  return less || (!greater && a < b);
}

// The ".ttf" files, then the ".ttc" files, each list sorted.
std::vector<String> OrderFontFiles(const std::vector<std::string> &files) {
  // Files with other endings drop out here. As the collections come last, a ".ttc" face wins over
  // a ".ttf" face of the same family and slot.
  std::vector<std::string> single;
  std::vector<std::string> collections;
  for (const std::string &file : files) {
    if (EndsWithIgnoringCase(file, ".ttf")) single.push_back(file);
    if (EndsWithIgnoringCase(file, ".ttc")) collections.push_back(file);
  }
  std::sort(single.begin(), single.end(), ListedBefore);
  std::sort(collections.begin(), collections.end(), ListedBefore);
  std::vector<String> paths;
  for (const std::string &file : single) paths.push_back(FromUtf8(file));
  for (const std::string &file : collections) paths.push_back(FromUtf8(file));
  return paths;
}

// Expects the style in lower case, as ReadFontNames gives it. A style such as "light" lands in the
// regular slot, where it competes with the real regular face.
int32_t SlotOfStyle(const String &style) {
  if (style == String(L"bold")) return LFontFileInfo::kBold;
  if (style == String(L"italic")) return LFontFileInfo::kItalic;
  if (style == String(L"bold italic")) return LFontFileInfo::kBoldItalic;
  return LFontFileInfo::kRegular;
}

// The slots a style falls back to, its own first.
constexpr int32_t kFallbackOrder[4][4] = {
    {LFontFileInfo::kRegular, LFontFileInfo::kBold, LFontFileInfo::kItalic,
     LFontFileInfo::kBoldItalic},
    {LFontFileInfo::kBold, LFontFileInfo::kBoldItalic, LFontFileInfo::kRegular,
     LFontFileInfo::kItalic},
    {LFontFileInfo::kItalic, LFontFileInfo::kBoldItalic, LFontFileInfo::kRegular,
     LFontFileInfo::kBold},
    {LFontFileInfo::kBoldItalic, LFontFileInfo::kBold, LFontFileInfo::kItalic,
     LFontFileInfo::kRegular},
};

}  // namespace

// ---- The process's table ----

ZRRESULT LFontFileInfo::BuildFontFileTable() { return CFontFileTable::GetProcessTable().Build(); }

int32_t LFontFileInfo::GetFileID(const ConstRCPtr<LFont> &font) {
  return CFontFileTable::GetProcessTable().GetFileID(font);
}

LFontFileInfo::String LFontFileInfo::GetFilePath(int32_t fileID) {
  return CFontFileTable::GetProcessTable().GetFilePath(fileID);
}

void LFontFileInfo::ClearFontFileTable() { CFontFileTable::GetProcessTable().Clear(); }

CFontFileTable &CFontFileTable::GetProcessTable() {
  static CFontFileTable table;
  return table;
}

// ---- Building ----

ZRRESULT CFontFileTable::Build() {
  Clear();
  FcPattern *pattern = FcPatternCreate();
  FcObjectSet *objects = FcObjectSetBuild(FC_FILE, static_cast<char *>(nullptr));
  // An empty pattern matches every font, and the null configuration stands for fontconfig's
  // current one.
  FcFontSet *set =
      (pattern != nullptr && objects != nullptr) ? FcFontList(nullptr, pattern, objects) : nullptr;
  std::vector<std::string> files;
  if (set != nullptr) {
    // A collection is listed once per face; its file is read once.
    std::set<std::string> seen;
    for (int index = 0; index < set->nfont; ++index) {
      FcChar8 *file = nullptr;
      if (FcPatternGetString(set->fonts[index], FC_FILE, 0, &file) == FcResultMatch &&
          seen.insert(reinterpret_cast<const char *>(file)).second) {
        // The string belongs to the font set, so it is copied before the set is destroyed.
        files.emplace_back(reinterpret_cast<const char *>(file));
      }
    }
    FcFontSetDestroy(set);
  }
  if (objects != nullptr) FcObjectSetDestroy(objects);
  if (pattern != nullptr) FcPatternDestroy(pattern);
  if (set == nullptr) return E_FAIL;
  BuildFromFiles(OrderFontFiles(files));
  return S_OK;
}

ZRRESULT CFontFileTable::BuildFromFolder(const String &folder) {
  Clear();
  StringArrayT<wchar_t, char> found;
  const int32_t result = FindFilesInFolder(folder, String(L"*"), found);
  if (result < 0) return E_FAIL;
  std::vector<std::string> files;
  for (int32_t index = 0; index < found.GetCount(); ++index) {
    // OrderFontFiles compares UTF-8 bytes, hence the conversion here and back again there.
    files.push_back(ToUtf8(*found.GetConstPtrAt(static_cast<uint32_t>(index))));
  }
  BuildFromFiles(OrderFontFiles(files));
  return S_OK;
}

void CFontFileTable::BuildFromFiles(const std::vector<String> &paths) {
  Clear();
  for (const String &path : paths) {
    CFontFileOnDisk file(path);
    if (!file.IsOpen()) continue;
    for (const FontNamePair &pair : ReadFontNames(file)) {
      RCPtr<LFontFileInfo> record = FindFamily(pair.family);
      if (record.IsNull()) {
        // The count before the item is added is the position it will get, and GetFileID relies on
        // that match. If "Foo" is the first family, its record gets index 0; a later "Foo" in
        // "bold" finds the same record and fills slot 1, giving file id 1.
        record = new LFontFileInfo(pair.family, mTable.GetCount());
        mTable.AddItem(record);
      }
      record->SetPath(SlotOfStyle(pair.style), path);
    }
  }
}

void CFontFileTable::Clear() {
  // The remembered fonts go with the records; a kept entry would answer with an index of the old
  // table.
  mMap.RemoveAll();
  mTable.RemoveAll();
}

// ---- Lookups ----

RCPtr<LFontFileInfo> CFontFileTable::FindFamily(const String &family) const {
  // The match is exact, case included. BuildFromFiles adds a family only when this search finds
  // none, so at most one record can match.
  for (int32_t index = mTable.GetCount() - 1; index >= 0; --index) {
    const RCPtr<LFontFileInfo> &record = GetRecord(index);
    if (record->GetFamily() == family) return record;
  }
  return RCPtr<LFontFileInfo>();
}

RCPtr<LFontFileInfo> CFontFileTable::FindSubstitute(const String &face) const {
  if (face.IsEmpty()) return RCPtr<LFontFileInfo>();
  FcPattern *pattern = FcPatternCreate();
  if (pattern == nullptr) return RCPtr<LFontFileInfo>();
  const std::string family = ToUtf8(face);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
  // Both substitutions have to come before FcFontMatch: the first applies the configured aliases
  // and replacements, the second fills in the properties that are still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern *match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return RCPtr<LFontFileInfo>();
  FcChar8 *file = nullptr;
  String path;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // Copied before the match, which owns the string, is destroyed.
    path = FromUtf8(reinterpret_cast<const char *>(file));
  }
  FcPatternDestroy(match);
  if (path.IsEmpty()) return RCPtr<LFontFileInfo>();
  // The match is traced back by its file path, so a file the table did not take in gives null.
  // Only the family is taken from it; the slot still follows the font's own style.
  for (int32_t index = mTable.GetCount() - 1; index >= 0; --index) {
    const RCPtr<LFontFileInfo> &record = GetRecord(index);
    for (int32_t slot = 0; slot < 4; ++slot) {
      if (record->GetPath(slot) == path) return record;
    }
  }
  return RCPtr<LFontFileInfo>();
}

int32_t CFontFileTable::GetFileID(const ConstRCPtr<LFont> &font) {
  RCPtr<LFontFileInfo> record = font.IsNull() ? RCPtr<LFontFileInfo>() : mMap.GetValue(font);
  if (record.IsNull()) {
    const String face = font.IsNull() ? String() : font->GetFaceName();
    record = FindFamily(face);
    if (record.IsNull()) record = FindSubstitute(face);
    if (record.IsNull()) {
      IRendererServices *services = GetRendererServices();
      String systemFace;
      float points = 0;
      uint32_t style = 0;
      // Only the face name is used; the system font's size and style play no part in the choice.
      if (services != nullptr && services->GetSystemFont(systemFace, points, style) == S_OK) {
        record = FindFamily(systemFace);
      }
    }
    // Raised before the font is remembered, so a failed lookup is tried afresh next time.
    if (record.IsNull()) {
      ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LFontFileInfo::GetFileID", 469);
    }
    mMap.SetValue(font, record);
  }

  // Underline and strike-out are drawn, not chosen: only the bold and italic bits pick a file.
  const int32_t slot = font->GetStyle() & 3;
  // The borrowed path is stored in the empty slot, so that GetFilePath finds a file for the id
  // returned below. With record 5 holding only regular and bold italic files, a bold font copies
  // the bold italic path into slot 1 and gets 5 * 4 + 1 = 21.
  if (record->GetPath(slot).IsEmpty()) {
    for (const int32_t fallback : kFallbackOrder[slot]) {
      if (!record->GetPath(fallback).IsEmpty()) {
        record->SetPath(slot, record->GetPath(fallback));
        break;
      }
    }
  }
  return record->GetIndex() * 4 + slot;
}

CFontFileTable::String CFontFileTable::GetFilePath(int32_t fileID) const {
  // Undoes the packing: 21 gives record 21 >> 2 = 5 and slot 21 & 3 = 1. With three families the
  // valid ids are 0 to 11.
  if (fileID < 0 || (fileID >> 2) >= mTable.GetCount()) return String();
  return GetRecord(fileID >> 2)->GetPath(fileID & 3);
}

}  // namespace ZR
