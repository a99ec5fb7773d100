#pragma once
// Hot-key maps: keyboard shortcuts bind key codes to command names, where a command name is a
// notification name such as "NID_EDIT_COPY_REQ"; firing a hot key sends that notification. The
// bindings come from string-table entries whose id is a scope, a point and a command name and
// whose text is a key text: "GHK_WIN.NID_EDIT_COPY_REQ" = "Ctrl+VKEY_C". A key code belongs to at
// most one command of a map. No lock: user-interface thread only.
#include <map>

#include "ZRFramework/Notification/NotificationID.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/System/KeyCode.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// String tables belong to the skin model; a map only reads its bindings from one.
class LStringTable;

class HotKeyMap {
 public:
  using String = StringT<wchar_t, char>;

  // Whether a binding's code word (stored) answers an asked code word. Side bits and repeat
  // values never count. Virtual keys (and "no key") must be equal; two characters match when
  // they differ at most in Ctrl and Shift. A binding made from text is "pressed", so virtual-key
  // bindings fire on key-down and auto-repeat, never on release.
  static bool KeyCodesMatch(uint32_t stored, uint32_t asked);

  // A copy of the command's key codes; empty for an empty or unbound command.
  Array<KeyCode> GetKeyCodes(const String &command) const;
  // The command bound to the key code, or an empty text.
  String FindCommand(const KeyCode &key) const;
  // Whether the command has bindings; false for an empty name.
  bool Contains(const String &command) const;
  // Binds the key code to the command (appended to its codes). E_INVALIDARG, with nothing
  // changed, when the key already answers a binding of any command (the first binding of a key
  // wins) or when the name is empty.
  ZRRESULT AddHotKey(const KeyCode &key, const String &command);
  // Binds every entry of the table whose id begins with the scope and "." to the part of its id
  // after the last "."; keys already bound keep their first command. E_INVALIDARG without a
  // table, else 0.
  ZRRESULT LoadFromStringTable(const LStringTable *table, const String &scope);
  // The number of commands with bindings.
  int32_t GetCommandCount() const { return static_cast<int32_t>(mCommands.size()); }
  // Removes every binding.
  void RemoveAll() { mCommands.clear(); }

 private:
  // Commands by their interned notification id, in the order of the ids' values, which carries
  // no meaning for users: which of two commands answers a key that both could answer follows
  // it, and AddHotKey never lets that happen.
  std::map<NotificationID, Array<KeyCode>> mCommands;
};

}  // namespace ZR
