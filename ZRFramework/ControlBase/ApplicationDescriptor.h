#pragma once
// The application descriptor: the complete description of the user interface, as a list of
// application skins (the skins a user can switch between), each with its name, font, string table
// and top-level control descriptors ("mainControl", the dialogs, the popup menu).
#include <cstdint>
#include <set>
#include <vector>

#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/ControlIdentifier.h"
#include "ZRFramework/ControlBase/FontDescriptor.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/ObjectBase/TaggableObject.h"
#include "ZRFramework/Utilities/Graphics/PixelBudget.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// The application skin that holds the descriptor editors' own dialogs; its tables take no part in
// the string-table collection.
inline constexpr const wchar_t *kFrameworkSkinningSkinName = L"Framework.Skinning";

// The name of an application skin and its active suffixes (variants such as a DPI class).
struct AppSkinName {
  StringT<wchar_t, char> name;
  StringArrayT<wchar_t, char> suffixes;

  // The name, then "--" and the suffixes joined by "_" when there are any.
  StringT<wchar_t, char> ToString() const;
  // The same name and the same suffixes, without regard to case.
  bool Matches(const AppSkinName &other) const;
};

class LAppSkin : public LTaggableObject, public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using Descriptors = RCPtrArray<LControlDescriptor, 1, 0>;

  // A new application skin holding copies of the arguments; every descriptor is re-identified as
  // a top-level control of it.
  static RCPtr<LAppSkin> Create(const AppSkinName &name, const RCPtr<LFontDescriptor> &font,
                                const RCPtr<LStringTable> &stringTable,
                                const Descriptors &descriptors);

  const AppSkinName &GetName() const { return mName; }
  // The text of the name.
  String ToString() const override { return mName.ToString(); }
  const RCPtr<LFontDescriptor> &GetFont() const { return mFont; }
  void SetFont(const RCPtr<LFontDescriptor> &font) { mFont = font; }
  const RCPtr<LStringTable> &GetStringTable() const { return mStringTable; }
  void SetStringTable(const RCPtr<LStringTable> &table) { mStringTable = table; }
  const Descriptors &GetDescriptors() const { return mDescriptors; }
  Descriptors &GetDescriptors() { return mDescriptors; }

  // The index of the last top-level descriptor whose control name is exactly name; -1.
  int32_t FindControlIndex(const String &name) const;

  // ---- Copies and names (the descriptor editors' working copies) ----

  // Makes this skin a copy of the source: its name, a font object of its own with the source
  // font's values (none when the source has none), a string table of its own sharing the source
  // table's entries until either changes one, and a copy
  // of each top-level descriptor bound to this skin (an entry the source lacks stays empty).
  LAppSkin &Assign(const LAppSkin &source);
  // A new skin made a copy of the source by Assign; null for no source.
  static RCPtr<LAppSkin> CreateCopy(const ConstRCPtr<LAppSkin> &source);
  // Renames the skin and files every top-level descriptor (and its skin's slot) under the new
  // name; a descriptor without a control name keeps its identifier. Returns 0.
  ZRRESULT SetName(const AppSkinName &name);
  // The slot of the application skin's own string table: ("-App-", name text, "-Root-").
  ConstRCPtr<LControlIdentifier> MakeRootIdentifier() const;
  // Puts this skin's own table (under its root slot) and the tables of its descriptor trees into
  // the map. A table of other entries already there for the root slot raises the counter and,
  // with merge set, replaces this skin's table by a table of its own sharing that one's entries.
  void CollectControlDescriptors(ControlStringTableMap &tables, int32_t &conflicts, bool merge);

 private:
  LAppSkin(const AppSkinName &name, const RCPtr<LFontDescriptor> &font,
           const RCPtr<LStringTable> &stringTable, const Descriptors &descriptors)
      : mName(name), mFont(font), mStringTable(stringTable), mDescriptors(descriptors) {}

  AppSkinName mName;
  RCPtr<LFontDescriptor> mFont;
  RCPtr<LStringTable> mStringTable;
  Descriptors mDescriptors;
};

// The descriptor editors' own application skin ("Framework.Skinning", no suffixes) of the
// installed application descriptor, in which every editor layout is looked up; null when there
// is none.
ConstRCPtr<LAppSkin> GetEditorAppSkinName();

class LApplicationDescriptor : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using AppSkins = RCPtrArray<LAppSkin, 1, 0>;

  // A new descriptor with a copy of the skin list; languages {9}, current language 9, no font.
  static RCPtr<LApplicationDescriptor> Create(const String &name, const AppSkins &appSkins);

  const String &GetName() const { return mName; }
  void SetName(const String &name) { mName = name; }
  const AppSkins &GetAppSkins() const { return mAppSkins; }
  AppSkins &GetAppSkins() { return mAppSkins; }
  const std::vector<uint32_t> &GetLanguages() const { return mLanguages; }
  void SetLanguageList(const std::vector<uint32_t> &languages) { mLanguages = languages; }
  uint32_t GetCurrentLanguage() const { return mCurrentLanguage; }
  // The value alone (a copy of a descriptor takes its source's); the string tables keep theirs.
  void SetCurrentLanguage(uint32_t language) { mCurrentLanguage = language; }
  const RCPtr<LFontDescriptor> &GetDefaultFont() const { return mDefaultFont; }
  void SetDefaultFont(const RCPtr<LFontDescriptor> &font) { mDefaultFont = font; }
  // The pixels the load of the tree spent, which its drawing spends beside (PixelBudget.h); null
  // for a descriptor no load made.
  const RCPtr<LPixelBudget> &GetPixelBudget() const { return mPixelBudget; }
  void SetPixelBudget(const RCPtr<LPixelBudget> &budget) { mPixelBudget = budget; }

  // Selects the language: a language id that is not among the descriptor's languages is taken by
  // its low 8 bits (its primary language), the same for the second one; a language still not
  // among them gives English (9). Every string table of every application skin gets the
  // current and the second language. 0 when the language was found, else E_FAIL.
  ZRRESULT SetLanguages(uint32_t language, uint32_t secondLanguage);
  // The last application skin whose name matches (without regard to case); a shared null
  // pointer when none.
  const RCPtr<LAppSkin> &FindAppSkin(const AppSkinName &name) const;

  // Empties the map and puts into it the string tables of every application skin but
  // "Framework.Skinning" (exactly spelt) by slot; with merge set, equal tables of one slot come to
  // share one set of entries (each holder keeps a table object of its own). Returns the number of
  // slots met again with a table of other entries.
  int32_t CollectControlDescriptors(ControlStringTableMap &tables, bool merge);
  // Empties the set and fills it with every string id of every table of every application skin.
  void CollectStringIds(std::set<String> &ids);
  // The string table of the identifier: an application skin's own table for its root slot,
  // else the table of the first descriptor of that slot in a skin, skins without a table passed
  // over ("Framework.Skinning" too). A shared null pointer when there is none. Finding changes
  // nothing; a change of the table's entries counts as a descriptor edit itself.
  const RCPtr<LStringTable> &FindControlDescriptor(const ConstRCPtr<LControlIdentifier> &identifier);
  // The chain of descriptors named by the path (the application skin's name text, a top-level
  // control name, then sub-control names) in the installed application descriptor: 0;
  // E_INVALIDARG for fewer than two names; E_FAIL at the first name not found, with the chain as
  // far as it got.
  static ZRRESULT FindControlDescriptorByPath(const StringArrayT<wchar_t, char> &path,
                                              RCPtrArray<LControlDescriptor, 1, 0> &chain);

 private:
  LApplicationDescriptor(const String &name, const AppSkins &appSkins)
      : mName(name), mAppSkins(appSkins) {}

  String mName;
  AppSkins mAppSkins;
  std::vector<uint32_t> mLanguages{kStringTableEnglish};
  uint32_t mCurrentLanguage = kStringTableEnglish;
  RCPtr<LFontDescriptor> mDefaultFont;
  RCPtr<LPixelBudget> mPixelBudget;
};

}  // namespace ZR
