/*
 * Keeps the table from commands to key codes and answers lookups both ways. Looking up a command
 * goes straight to its interned id, while looking up a key scans the bindings with KeyCodesMatch.
 * Loading from a string table adds bindings through AddHotKey, which first runs the key lookup,
 * and that keeps a key from answering two commands.
 */
#include "ZRFramework/System/HotKeyMap.h"

#include <string_view>

#include "ZRFramework/ControlBase/StringTable.h"

namespace ZR {

bool HotKeyMap::KeyCodesMatch(uint32_t stored, uint32_t asked) {
  const auto exactOnly = [](uint32_t code) {
    return (code & kKeyCodeVirtualKeyMask) != 0 || (code & kKeyCodeNoKey) != 0;
  };
  // Two character codes that differ just in the Ctrl bit leave zero after the mask below and
  // match; the same difference between virtual keys fails here.
  if (exactOnly(stored) || exactOnly(asked)) return stored == asked;
  return ((stored ^ asked) & ~(kKeyCodeCtrl | kKeyCodeShift)) == 0;
}

Array<KeyCode> HotKeyMap::GetKeyCodes(const String &command) const {
  if (command.IsEmpty()) return {};
  const auto found = mCommands.find(InternNotificationID(command.GetData()));
  return found == mCommands.end() ? Array<KeyCode>() : found->second;
}

HotKeyMap::String HotKeyMap::FindCommand(const KeyCode &key) const {
  for (const auto &[command, keys] : mCommands) {
    for (int32_t i = keys.GetCount() - 1; i >= 0; --i) {
      if (KeyCodesMatch(keys.GetConstPtrAt(static_cast<uint32_t>(i))->code, key.code)) {
        return String(command);
      }
    }
  }
  return String();
}

bool HotKeyMap::Contains(const String &command) const {
  if (command.IsEmpty()) return false;
  const auto found = mCommands.find(InternNotificationID(command.GetData()));
  return found != mCommands.end() && found->second.GetCount() > 0;
}

ZRRESULT HotKeyMap::AddHotKey(const KeyCode &key, const String &command) {
  // The lookup uses the loose character match, so a character already bound without Shift is
  // refused with Shift too. Both checks come before the map is indexed, because indexing creates
  // an entry that GetCommandCount would count.
  if (!FindCommand(key).IsEmpty()) return E_INVALIDARG;
  if (command.IsEmpty()) return E_INVALIDARG;
  mCommands[InternNotificationID(command.GetData())].AddItem(key);
  return S_OK;
}

ZRRESULT HotKeyMap::LoadFromStringTable(const LStringTable *table, const String &scope) {
  if (table == nullptr) return E_INVALIDARG;
  // The point keeps scope "GHK" from also taking the ids of "GHK_WIN".
  const String prefix = scope + String(L".");
  LStringTable::StringPairs pairs;
  table->GetStringsWithPrefix(prefix, pairs);
  for (int32_t i = 0; i < pairs.GetCount(); ++i) {
    const Pair<String, String> &pair = *pairs.GetConstPtrAt(static_cast<uint32_t>(i));
    const std::wstring_view id(pair.first.GetData(), static_cast<size_t>(pair.first.GetLength()));
    // In "GHK_WIN.NID_EDIT_COPY_REQ" the last point is at index 7, so the command starts at 8. An
    // id that ends in a point gives an empty command, which AddHotKey refuses.
    const String command(std::wstring(id.substr(id.rfind(L'.') + 1)).c_str());
    const KeyCode key = ParseKeyCode(pair.second);
    // A key bound twice keeps its first command: AddHotKey refuses the second quietly.
    if (!key.IsNoKey()) AddHotKey(key, command);
  }
  return S_OK;
}

}  // namespace ZR
