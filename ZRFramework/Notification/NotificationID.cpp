#include "ZRFramework/Notification/NotificationID.h"

#include <cwchar>

#include "ZRFramework/Notification/NotificationLocks.h"

namespace ZR {

namespace {
NotificationIDTable &Table() {
  static NotificationIDTable *const table = new NotificationIDTable();
  return *table;
}
}  // namespace

const NotificationIDTable &GetNotificationIDTable() { return Table(); }

int32_t NotificationIDTable::IndexOf(NotificationID id) const {
  MutexLock lock(GetFrameworkGlobalMutex());
  const auto found = mIndexByID.find(id);
  return found == mIndexByID.end() ? -1 : found->second;
}

NotificationID InternNotificationID(const wchar_t *text) {
  if (text == nullptr || text[0] == L'\0') return nullptr;
  // A poster mostly creates the same id again and again from its own literal: the last id this
  // thread interned answers that without the lock and without looking the text up. Ids are never
  // removed, so the remembered one stays good, and equal texts always intern to one id.
  thread_local NotificationID tLastID = nullptr;
  const NotificationID last = tLastID;
  if (last != nullptr && (text == last || std::wcscmp(text, last) == 0)) return last;
  MutexLock lock(GetFrameworkGlobalMutex());
  NotificationIDTable &table = Table();
  if (table.mIndexByID.count(text) != 0) return tLastID = text;
  const std::wstring_view key(text);
  const auto found = table.mIDByText.find(key);
  if (found != table.mIDByText.end()) return tLastID = found->second;
  const int32_t index = table.GetCount();
  table.AddItem(StringT<wchar_t, char>(text));
  // The entry's characters never move: the string shares one buffer with every copy of it.
  const NotificationID id = table.GetConstPtrAt(static_cast<uint32_t>(index))->GetData();
  table.mIndexByID.emplace(id, index);
  table.mIDByText.emplace(std::wstring_view(id, key.size()), id);
  return tLastID = id;
}

}  // namespace ZR
