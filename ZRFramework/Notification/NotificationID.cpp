#include "ZRFramework/Notification/NotificationID.h"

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
  MutexLock lock(GetFrameworkGlobalMutex());
  NotificationIDTable &table = Table();
  if (table.mIndexByID.count(text) != 0) return text;
  const std::wstring_view key(text);
  const auto found = table.mIDByText.find(key);
  if (found != table.mIDByText.end()) return found->second;
  const int32_t index = table.GetCount();
  table.AddItem(StringT<wchar_t, char>(text));
  // The entry's characters never move: the string shares one buffer with every copy of it.
  const NotificationID id = table.GetConstPtrAt(static_cast<uint32_t>(index))->GetData();
  table.mIndexByID.emplace(id, index);
  table.mIDByText.emplace(std::wstring_view(id, key.size()), id);
  return id;
}

}  // namespace ZR
