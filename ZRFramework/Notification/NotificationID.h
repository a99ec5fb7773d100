#pragma once
// Notification ids: a name such as "NID_VALUE_CHANGE" interned once per process, so that an id
// is a pointer to the table's own copy of the text and two ids are equal exactly when their
// pointers are. Ids are compared as pointers everywhere; only interning compares texts. An id
// stays valid for the life of the process: the table never removes an entry and never moves
// an entry's characters. The null pointer means no id.
#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>

#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

using NotificationID = const wchar_t *;

// Null for a null or empty text; otherwise the one id of that text, compared case-sensitively.
// An id passed again interns to itself at the cost of a pointer lookup. Any thread.
NotificationID InternNotificationID(const wchar_t *text);

// One string per interned id, in the order of first interning, with two indexes into it (by
// id and by text) so that neither interning nor a name lookup walks the table. The index by text
// is ordered, not hashed: the texts of menu commands come from skin files, which could pick texts
// that share one value of the standard library's hash (its seed is fixed), and each interning
// would then walk all of them. Guarded by the framework's global mutex (GetFrameworkGlobalMutex);
// only InternNotificationID adds to it.
class NotificationIDTable : public StringArrayT<wchar_t, char> {
 public:
  // The index of the entry whose characters are id itself; -1 when absent. Takes the global
  // mutex.
  int32_t IndexOf(NotificationID id) const;

 private:
  friend NotificationID InternNotificationID(const wchar_t *text);

  std::unordered_map<NotificationID, int32_t> mIndexByID;
  std::map<std::wstring_view, NotificationID> mIDByText;  // views of the entries
};

// The process's table, created on the first call (thread-safely) and never destroyed.
const NotificationIDTable &GetNotificationIDTable();

}  // namespace ZR
