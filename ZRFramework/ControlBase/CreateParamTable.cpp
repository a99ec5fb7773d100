/*
 * Stores a control's create parameters as text entries sorted by id, and gathers the ids in one
 * process-wide list for the editor. Create and a new SetParam feed that list. SetParam and a
 * successful RemoveParam also count a descriptor edit, which outdates whatever was learnt from the
 * old entries.
 */
#include "ZRFramework/ControlBase/CreateParamTable.h"

#include "ZRFramework/ControlBase/DescriptorEdits.h"

namespace ZR {

namespace {

// Indexed by the type codes, so the order must match kTypeBoolean to kTypeString.
const wchar_t *const kTypeNames[] = {L"Boolean", L"Integer", L"Real", L"String"};

CSortedNameList &KnownCreateParamIDs() {
  // Built on first use, so it is ready even for a table created during static initialization.
  static CSortedNameList ids;
  return ids;
}

}  // namespace

const CSortedNameList &GetKnownCreateParamIDs() { return KnownCreateParamIDs(); }

RCPtr<LCreateParamTable> LCreateParamTable::Create(const EntryMap &entries) {
  for (const auto &entry : entries) KnownCreateParamIDs().Add(entry.first);
  return RCPtr<LCreateParamTable>(new LCreateParamTable(entries));
}

ZRRESULT LCreateParamTable::SetParam(const String &id, const String &value, int32_t type) {
  if (id.IsEmpty()) return E_INVALIDARG;
  CountDescriptorEdit();
  String typeName;
  // The result is not needed: for an unknown code the name stays empty and is stored so.
  GetTypeName(type, typeName);
  const auto found = mEntries.find(id);
  if (found != mEntries.end()) {
    found->second = {value, typeName};
    return S_FALSE;
  }
  mEntries.emplace(id, Entry{value, typeName});
  KnownCreateParamIDs().Add(id);
  return S_OK;
}

ZRRESULT LCreateParamTable::RemoveParam(const String &id, String &value, int32_t &type) {
  if (id.IsEmpty()) return E_INVALIDARG;
  const auto found = mEntries.find(id);
  if (found == mEntries.end()) return E_INVALIDARG;
  CountDescriptorEdit();
  value = found->second.value;
  ParseType(found->second.typeName, type);
  mEntries.erase(found);
  return S_OK;
}

bool LCreateParamTable::FindParam(const String &id, String &value) const {
  const auto found = mEntries.find(id);
  if (found == mEntries.end()) return false;
  value = found->second.value;
  return true;
}

int32_t LCreateParamTable::Compare(const LCreateParamTable *other) const {
  if (other == nullptr) return 1;
  if (mEntries.size() != other->mEntries.size()) return -1;
  // Both maps are sorted by id and equal in size, so walking them in step pairs equal ids and
  // never runs past the end. The -1 means different, not less.
  auto theirs = other->mEntries.begin();
  for (const auto &[id, entry] : mEntries) {
    if (!(id == theirs->first) || !(entry.value == theirs->second.value) ||
        !(entry.typeName == theirs->second.typeName)) {
      return -1;
    }
    ++theirs;
  }
  return 0;
}

ZRRESULT LCreateParamTable::ParseType(const String &name, int32_t &type) {
  for (int32_t code = kTypeBoolean; code <= kTypeString; ++code) {
    if (name == String(kTypeNames[code])) {
      type = code;
      return S_OK;
    }
  }
  return E_INVALIDARG;
}

ZRRESULT LCreateParamTable::GetTypeName(int32_t type, String &name) {
  if (type < kTypeBoolean || type > kTypeString) return E_FAIL;
  name = kTypeNames[type];
  return S_OK;
}

}  // namespace ZR
