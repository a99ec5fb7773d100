#pragma once
// String tables: every text the user sees is looked up by id. A table maps ids to entries (a help
// text and a text per language); a lookup takes the text of the table's current language, else
// of its second language, else the English one. The owner of a table sets the two languages right
// after making it (the control factory: the user's language and English). Copies share the
// entries until one of them changes an entry, which then takes its own copy first: each control
// made from a descriptor holds a table of its own at the cost of its two languages. No lock:
// user-interface thread only.
#include <cstdint>
#include <map>
#include <memory>

#include "ZRFramework/ControlBase/NamedMap.h"
#include "ZRFramework/ControlBase/SortedNameList.h"
#include "ZRFramework/ObjectBase/Pair.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

inline constexpr uint32_t kStringTableEnglish = 9;

class LStringTable : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  // Ids in code-unit order, so ids are case-sensitive.
  using EntryMap = std::map<String, NamedMap>;
  using Position = EntryMap::const_iterator;
  using StringPairs = Array<Pair<String, String>>;

  // An empty table; both languages 0 (none).
  LStringTable() = default;
  // The other table's entries (shared until either changes one); both languages 0.
  LStringTable(const LStringTable &other);
  LStringTable &operator=(const LStringTable &) = delete;

  // A new table holding a copy of the entries, its languages 0. Every id is added to the known
  // string ids.
  static void Create(RCPtr<LStringTable> &out, const EntryMap &entries);
  // A new table with a copy of the entries, this table's current language and English as its
  // second language: an editor's own copy, which it changes without touching this one.
  RCPtr<LStringTable> Clone() const;
  // A new table of this one's languages sharing its entries until either changes one: the table
  // of another holder. A table object has one holder, which changes it in place; two holders of
  // one object would each change the other's texts.
  RCPtr<LStringTable> Share() const;

  // The text of the id in the current language with its fallbacks (empty when the entry has
  // none of them); false, with text untouched, when the id is absent.
  bool GetString(const String &id, String &text) const;
  // The whole entry (help text and all translations); false when the id is absent.
  bool GetEntry(const String &id, NamedMap &entry) const;
  bool GetHelpText(const String &id, String &helpText) const;
  // Every entry as (id, selected text), in id order; the array is emptied first. Returns 0.
  ZRRESULT GetAllStrings(StringPairs &pairs) const;
  // The same for the ids that begin with the prefix (case-sensitive; an empty prefix takes all),
  // each with its whole id; only those ids are visited. Returns 0.
  ZRRESULT GetStringsWithPrefix(const String &prefix, StringPairs &pairs) const;
  // Replaces an entry's help text and all its translations (1) or inserts a new entry and adds
  // its id to the known string ids (0). E_INVALIDARG for an empty id.
  ZRRESULT SetEntry(const String &id, const NamedMap &entry);
  // The entry of the id, for filling in place: added empty, with its id among the known string
  // ids, when absent; null for an empty id. The pointer is good until the table is next copied
  // or changed.
  NamedMap *FindOrAddEntry(const String &id);
  // Copies the entry out and removes it (0); E_INVALIDARG for an empty or absent id. The id stays
  // among the known string ids.
  ZRRESULT RemoveEntry(const String &id, NamedMap &entry);

  // The language choice of every lookup, for an entry position (or the end position, which
  // gives false and leaves text untouched): the current language's text, else the second
  // language's (unless it is English or the current language), else the English text (unless
  // the current language is English), else an empty text.
  bool SelectTranslation(Position position, String &text) const;

  // 1 when other is null; 0 when both hold the same ids (exactly) with equal entries; else -1.
  // The languages do not count.
  int32_t Compare(const LStringTable *other) const;

  const EntryMap &GetEntries() const { return *mEntries; }
  // The characters of each entry's longest text (of its translations, the help text left out),
  // added up: what a holder may lay out of the table, in whatever language it shows. Learnt once
  // for the entries and the descriptor edit count, and shared by the tables sharing the entries.
  size_t GetLongestTextsLength() const;
  // Whether both tables hold one set of entries (a table shares its own).
  bool SharesEntriesWith(const LStringTable &other) const { return mEntries == other.mEntries; }
  uint32_t GetCurrentLanguage() const { return mCurrentLanguage; }
  void SetCurrentLanguage(uint32_t language) { mCurrentLanguage = language; }
  uint32_t GetSecondLanguage() const { return mSecondLanguage; }
  void SetSecondLanguage(uint32_t language) { mSecondLanguage = language; }

 private:
  explicit LStringTable(const EntryMap &entries) : mEntries(std::make_shared<EntryMap>(entries)) {}

  // The entries for a change, which it counts as a descriptor edit: copied first while another
  // table shares them.
  EntryMap &OwnEntries();

  std::shared_ptr<EntryMap> mEntries = std::make_shared<EntryMap>();
  // What GetLongestTextsLength learnt, with the entries: a changed table has its own.
  struct STextsLength {
    size_t characters = 0;
    uint64_t learntAt = 0;
  };
  std::shared_ptr<STextsLength> mTextsLength = std::make_shared<STextsLength>();
  uint32_t mCurrentLanguage = 0;
  uint32_t mSecondLanguage = 0;
};

// Every id ever put into a table through LStringTable::Create or SetEntry, for the descriptor
// editor's id box. It never shrinks.
const CSortedNameList &GetKnownStringIDs();

}  // namespace ZR
