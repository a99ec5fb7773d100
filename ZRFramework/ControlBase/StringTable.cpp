/*
 * Holds texts by id and language in an entry map that copied tables share until one of them
 * changes it. Reads go straight to the shared map; a change first passes OwnEntries, which counts
 * a descriptor edit and gives the table a map of its own. The edit count also tells when the
 * remembered text length is out of date. Ids that enter a table are added to one process-wide list
 * as well, which removals do not shorten.
 */
#include "ZRFramework/ControlBase/StringTable.h"

#include <algorithm>

#include "ZRFramework/ControlBase/DescriptorEdits.h"

namespace ZR {

namespace {

CSortedNameList &KnownStringIDs() {
  static CSortedNameList ids;
  return ids;
}

}  // namespace

const CSortedNameList &GetKnownStringIDs() { return KnownStringIDs(); }

// Copies the pointers, not the entries. The languages are not taken over here, so Clone and Share
// set them.
LStringTable::LStringTable(const LStringTable &other)
    : LRefCountedObject(), mEntries(other.mEntries), mTextsLength(other.mTextsLength) {}

LStringTable::EntryMap &LStringTable::OwnEntries() {
  // A descriptor's table weighs in what a creation from the descriptor makes: every change of
  // entries is a descriptor edit, whichever holder the table has.
  CountDescriptorEdit();
  // A new length record goes with the new map: the tables left behind keep using the old record
  // for the old entries.
  if (mEntries.use_count() > 1) {
    mEntries = std::make_shared<EntryMap>(*mEntries);
    mTextsLength = std::make_shared<STextsLength>();
  }
  return *mEntries;
}

size_t LStringTable::GetLongestTextsLength() const {
  const uint64_t edits = GetDescriptorEdits();
  if (mTextsLength->learntAt != edits) {
    size_t characters = 0;
    for (const auto &[id, entry] : *mEntries) {
      // An entry counts by its longest translation, its help text not at all: one entry with texts
      // of 4 and 7 characters and one with 3 give 7 + 3 = 10.
      int32_t longest = 0;
      for (const auto &[language, text] : entry.translations) longest = std::max(longest, text.GetLength());
      characters += static_cast<size_t>(longest);
    }
    mTextsLength->characters = characters;
    mTextsLength->learntAt = edits;
  }
  return mTextsLength->characters;
}

void LStringTable::Create(RCPtr<LStringTable> &out, const EntryMap &entries) {
  out = new LStringTable(entries);
  for (const auto &entry : entries) KnownStringIDs().Add(entry.first);
}

RCPtr<LStringTable> LStringTable::Clone() const {
  RCPtr<LStringTable> copy(new LStringTable(*this));
  copy->mCurrentLanguage = mCurrentLanguage;
  // English here amounts to no second language, since SelectTranslation tries English last anyway.
  copy->mSecondLanguage = kStringTableEnglish;
  return copy;
}

RCPtr<LStringTable> LStringTable::Share() const {
  RCPtr<LStringTable> copy(new LStringTable(*this));
  copy->mCurrentLanguage = mCurrentLanguage;
  copy->mSecondLanguage = mSecondLanguage;
  return copy;
}

bool LStringTable::SelectTranslation(Position position, String &text) const {
  if (position == mEntries->end()) return false;
  const auto &translations = position->second.translations;
  const auto pick = [&translations, &text](uint32_t language) {
    const auto found = translations.find(language);
    if (found == translations.end()) return false;
    text = found->second;
    return true;
  };
  // The current language, then the second, then English. A translation that is there but empty
  // ends the search; an id with none of the three still succeeds, with an empty text.
  if (pick(mCurrentLanguage)) return true;
  if (mSecondLanguage != mCurrentLanguage && mSecondLanguage != kStringTableEnglish &&
      pick(mSecondLanguage)) {
    return true;
  }
  if (mCurrentLanguage != kStringTableEnglish && pick(kStringTableEnglish)) return true;
  text = String();
  return true;
}

bool LStringTable::GetString(const String &id, String &text) const {
  return SelectTranslation(mEntries->find(id), text);
}

bool LStringTable::GetEntry(const String &id, NamedMap &entry) const {
  const auto found = mEntries->find(id);
  if (found == mEntries->end()) return false;
  entry = found->second;
  return true;
}

bool LStringTable::GetHelpText(const String &id, String &helpText) const {
  const auto found = mEntries->find(id);
  if (found == mEntries->end()) return false;
  helpText = found->second.helpText;
  return true;
}

ZRRESULT LStringTable::GetAllStrings(StringPairs &pairs) const {
  return GetStringsWithPrefix(String(), pairs);
}

ZRRESULT LStringTable::GetStringsWithPrefix(const String &prefix, StringPairs &pairs) const {
  // The map's order is the id order, which is already the order of (id, text) pairs: ids are
  // unique. In code-unit order the ids with a prefix follow one another from the prefix on.
  pairs.RemoveAll();
  for (auto position = mEntries->lower_bound(prefix); position != mEntries->end(); ++position) {
    if (!position->first.StartsWith(prefix)) break;
    Pair<String, String> pair(position->first, String());
    SelectTranslation(position, pair.second);
    pairs.AddItem(pair);
  }
  return S_OK;
}

ZRRESULT LStringTable::SetEntry(const String &id, const NamedMap &entry) {
  if (id.IsEmpty()) return E_INVALIDARG;
  EntryMap &entries = OwnEntries();
  const auto found = entries.find(id);
  if (found != entries.end()) {
    found->second = entry;
    return 1;
  }
  entries.emplace(id, entry);
  KnownStringIDs().Add(id);
  return 0;
}

NamedMap *LStringTable::FindOrAddEntry(const String &id) {
  if (id.IsEmpty()) return nullptr;
  // Even an id already there goes through OwnEntries, as the caller can write through the pointer
  // returned.
  const auto [position, added] = OwnEntries().try_emplace(id);
  if (added) KnownStringIDs().Add(id);
  return &position->second;
}

ZRRESULT LStringTable::RemoveEntry(const String &id, NamedMap &entry) {
  // Looked up before OwnEntries, so that a refused removal copies nothing and counts no edit, and
  // again after it, because the map may by then be another one.
  if (id.IsEmpty() || mEntries->find(id) == mEntries->end()) return E_INVALIDARG;
  EntryMap &entries = OwnEntries();
  const auto found = entries.find(id);
  entry = found->second;
  entries.erase(found);
  return 0;
}

int32_t LStringTable::Compare(const LStringTable *other) const {
  if (other == nullptr) return 1;
  if (mEntries == other->mEntries) return 0;
  if (mEntries->size() != other->mEntries->size()) return -1;
  // Both maps are in id order and equally long, so one walk in step compares them without passing
  // the end of theirs. The -1 means different, not smaller.
  auto theirs = other->mEntries->begin();
  for (const auto &[id, entry] : *mEntries) {
    if (!(id == theirs->first) || !entry.IsEqual(theirs->second)) return -1;
    ++theirs;
  }
  return 0;
}

}  // namespace ZR
