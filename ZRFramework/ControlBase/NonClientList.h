#pragma once
// Non-client lists: named sets of docked parts that a look draws around or over its client part
// (frames, arrows, handles). Interned: equal lists are one object. An unnamed list is named "*"
// followed by its key, and looks in the stored descriptor refer to lists by these names.
#include <cstdint>

#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/InternedRegistry.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/ConstRCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LNonClientList;
const ConstRCPtr<LNonClientList> &EmptyNonClientList();

class LNonClientList : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using Registry = InternedRegistryT<LNonClientList>;
  using DockedParts = ConstRCPtrArray<LDockedPart, 1, 0>;

  // The registered list with these docked parts (in any order; null entries are ignored), named
  // or not; else a new anonymous one. Never null.
  static ConstRCPtr<LNonClientList> Create(const DockedParts &parts);
  // The list of that name with these parts: the registered one, an anonymous one with the same
  // parts that takes the name, or a new one. The shared empty list for an empty name without
  // parts. Null for a name beginning with "*", an empty name with parts, and a name registered
  // with other parts.
  static ConstRCPtr<LNonClientList> CreateNamed(const String &name, const DockedParts &parts);
  // The registered list of exactly that name; when there is none and load is set, what the skin
  // storage loads under it; else null.
  static ConstRCPtr<LNonClientList> FindByName(const String &name, bool load);
  // The registered names (the anonymous ones only when asked) and the list names the skin
  // storage offers, each once, sorted. Returns the count.
  static int32_t GetAll(StringArrayT<wchar_t, char> &names, bool includeAnonymous);
  // Gives the registered list of the old name the new name in place: 0; E_INVALIDARG for an empty
  // new name, one beginning with "*" or one already listed by GetAll; E_FAIL when no list has the
  // old name.
  static ZRRESULT Rename(const String &oldName, const String &newName);
  // The position after every entry of the sorted registry that is not greater than the list.
  static int32_t FindInRegistry(const LNonClientList *key);

  const String &GetName() const { return mName; }
  // Sorted in docked-part order, without null entries.
  const DockedParts &GetParts() const { return mParts; }

  // The same number of parts and the same docked-part object at every position; false for null.
  bool PartsEqual(const LNonClientList *other) const;
  // PartsEqual, and the names equal without regard to case.
  bool IsEqual(const LNonClientList *other) const;
  // Fewer parts first, then the parts position by position, then the names without regard to
  // case; false for a null other.
  bool IsLess(const LNonClientList *other) const;
  // The keys of the docked parts, sorted by code units and joined; the empty text without parts.
  String ToString() const override;
  ZRRESULT ReleaseInternalReferences() override { return Registry::RemoveFromRegistry(*this); }

  // What the registry needs: lookups by name are exact, the order ignores case in names.
  bool IsValueEqual(const LNonClientList *other) const { return PartsEqual(other); }
  static bool IsSameName(const String &a, const String &b) { return a == b; }
  static bool IsSameNameInOrder(const String &a, const String &b) { return a.Compare(b, false) == 0; }

 private:
  friend class InternedRegistryT<LNonClientList>;
  friend const ConstRCPtr<LNonClientList> &EmptyNonClientList();

  LNonClientList(const String &name, const DockedParts &parts);
  void SetInternedName(const String &name) { mName = name; }

  String mName;
  DockedParts mParts;
};

// The shared list with no name and no parts. A look-list entry that holds it as its non-client
// list has explicitly none; it is never registered.
const ConstRCPtr<LNonClientList> &EmptyNonClientList();

}  // namespace ZR
