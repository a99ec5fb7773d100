#pragma once
// The bridge between fonts as the program names them (a face name and a style, LFont) and the
// font files that FreeType rasterises: a table of the TrueType families installed on the
// machine, each with the files of its regular, bold, italic and bold italic faces, read from the
// files' own name tables. A font turns into a file id (the family's index in the table times 4,
// plus the style's slot), and a file id back into the path of its file; the file id is the face
// id of the FreeType cache.
//
// The process has one table, built when the first FreeType font renderer is made and emptied
// with the last one (LFontFileInfo's static operations). A CFontFileTable can also be made over
// a folder of its own, which is how the rules are checked without the machine's fonts.
//
// User-interface thread only; nothing here has a lock.
#include <cstdint>
#include <vector>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"
#include "ZRFramework/Utilities/Storage/RCPtrMap.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// One family of the table.
class LFontFileInfo : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;

  // The slots of the faces, in the order of the style bits (bold 1, italic 2).
  static constexpr int32_t kRegular = 0;
  static constexpr int32_t kBold = 1;
  static constexpr int32_t kItalic = 2;
  static constexpr int32_t kBoldItalic = 3;

  LFontFileInfo(const String &family, int32_t index) : mFamily(family), mIndex(index) {}

  const String &GetFamily() const { return mFamily; }
  int32_t GetIndex() const { return mIndex; }
  // The file of a slot (0 to 3); empty when the family has no such face.
  const String &GetPath(int32_t slot) const { return mPaths[slot & 3]; }
  void SetPath(int32_t slot, const String &path) { mPaths[slot & 3] = path; }

  // ---- The process's table ----

  // Builds it from the font files that fontconfig knows: 0, or E_FAIL when fontconfig cannot
  // list them (the table is then empty).
  static ZRRESULT BuildFontFileTable();
  // The file id of a font (see CFontFileTable::GetFileID).
  static int32_t GetFileID(const ConstRCPtr<LFont> &font);
  // The path of a file id; empty for an id outside the table.
  static String GetFilePath(int32_t fileID);
  // Empties the table and the fonts it has answered.
  static void ClearFontFileTable();

 private:
  String mFamily;    // name id 1 of the file, case and spaces kept
  String mPaths[4];  // regular, bold, italic, bold italic
  int32_t mIndex;    // position in the table
};

class CFontFileTable {
 public:
  using String = StringT<wchar_t, char>;

  // The table of the process.
  static CFontFileTable &GetProcessTable();

  // From fontconfig's font files (see BuildFromFiles): 0, or E_FAIL when fontconfig cannot list
  // them, with the table left empty.
  ZRRESULT Build();
  // From the ".ttf" and then the ".ttc" files of a folder (names in any case, each list sorted):
  // 0, or E_FAIL when the folder cannot be read, with the table left empty.
  ZRRESULT BuildFromFolder(const String &folder);
  // Empties the table and reads the files in order. Each family and style pair of each font of
  // a file puts the file's path into its family's record (made when the family is new; families
  // compare exactly) in the slot of the style: "bold", "italic", "bold italic", and regular for
  // every other style. A later file of the same family and slot replaces an earlier one. Files
  // that do not open or cannot be read are skipped.
  void BuildFromFiles(const std::vector<String> &paths);
  // Empties the table and the fonts it has answered.
  void Clear();

  // The file id of a font: the record's index x 4 + the slot of the style (its bold and italic
  // bits; underline and strike-out do not choose a file). The record is the family named
  // exactly as the font's face; else the family of the file that fontconfig substitutes for the
  // face (so "Arial" reaches an installed look-alike), when that file is in the table; else the
  // family named exactly as the application's system font. A font keeps the record it got
  // first. When the record has no file in the slot, the slot takes the first file of its
  // fallback order (bold: bold italic, regular, italic; italic: bold italic, regular, bold;
  // bold italic: bold, italic, regular; regular: bold, italic, bold italic) and keeps it.
  // A font that reaches no family raises "Runtime Error".
  int32_t GetFileID(const ConstRCPtr<LFont> &font);
  // The path of a file id; empty for an id outside the table or an empty slot.
  String GetFilePath(int32_t fileID) const;

  int32_t GetCount() const { return mTable.GetCount(); }
  const RCPtr<LFontFileInfo> &GetRecord(int32_t index) const {
    return mTable.GetItemOrNull(static_cast<uint32_t>(index));
  }

 private:
  // The record of the family, searched from the last; null when there is none.
  RCPtr<LFontFileInfo> FindFamily(const String &family) const;
  // The record holding the file fontconfig matches for the face; null when there is none.
  RCPtr<LFontFileInfo> FindSubstitute(const String &face) const;

  RCPtrArray<LFontFileInfo> mTable;        // in index order
  RCPtrMap<LFont, LFontFileInfo, 8> mMap;  // fonts answered, by identity; holds them
};

}  // namespace ZR
