#pragma once
// The create parameters of a control descriptor: named switches and values that a control class
// reads when the control is made ("IS_RADIO" = "True"). Values and type names are kept as text;
// the control interprets them.
#include <cstdint>
#include <map>

#include "ZRFramework/ControlBase/SortedNameList.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LCreateParamTable : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;

  // Type codes of parameters; their names are "Boolean", "Integer", "Real" and "String".
  static constexpr int32_t kTypeBoolean = 0;
  static constexpr int32_t kTypeInteger = 1;
  static constexpr int32_t kTypeReal = 2;
  static constexpr int32_t kTypeString = 3;

  struct Entry {
    String value;
    String typeName;
  };
  // Ids in code-unit order, so ids are case-sensitive.
  using EntryMap = std::map<String, Entry>;

  // A table with a copy of the entries; the known parameter ids are left alone (control
  // descriptors and the editor copy tables this way).
  explicit LCreateParamTable(const EntryMap &entries) : mEntries(entries) {}
  // A new table with a copy of the entries, each id added to the known parameter ids.
  static RCPtr<LCreateParamTable> Create(const EntryMap &entries);
  // A new table with a copy of this one's entries: an editor's own copy.
  RCPtr<LCreateParamTable> Clone() const { return RCPtr<LCreateParamTable>(new LCreateParamTable(mEntries)); }

  // Replaces the value and type name of an existing id (1) or adds an entry and its id to the
  // known ids (0); E_INVALIDARG for an empty id. A type code outside 0 .. 3 stores an empty name.
  ZRRESULT SetParam(const String &id, const String &value, int32_t type);
  // Copies out the value and the type code (the code is left as it was for an unknown type
  // name) and removes the entry: 0; E_INVALIDARG for an empty or absent id.
  ZRRESULT RemoveParam(const String &id, String &value, int32_t &type);
  // The value of the id; false when it is absent.
  bool FindParam(const String &id, String &value) const;
  // 1 for a null other; 0 for the same ids with the same values and type names; else -1.
  int32_t Compare(const LCreateParamTable *other) const;

  // The code of a type name, exactly spelt: 0, else E_INVALIDARG.
  static ZRRESULT ParseType(const String &name, int32_t &type);
  // The name of a type code: 0, else E_FAIL with name left as it was.
  static ZRRESULT GetTypeName(int32_t type, String &name);

  const EntryMap &GetEntries() const { return mEntries; }

 private:
  EntryMap mEntries;
};

// Every parameter id ever put into a table by LCreateParamTable::Create or a new SetParam, for
// the descriptor editor's id choices. It never shrinks.
const CSortedNameList &GetKnownCreateParamIDs();

}  // namespace ZR
