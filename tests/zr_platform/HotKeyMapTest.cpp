// Hot-key maps: bindings from string-table entries, key matching, and refused bindings.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/System/GlobalHotKeyManager.h"
#include "ZRFramework/System/HotKeyMap.h"
#include "tests/support/StringText.h"

namespace ZR {
namespace {

using String = StringT<wchar_t, char>;

using Testing::W;

KeyCode Code(uint32_t code) {
  KeyCode key;
  key.code = code;
  return key;
}

std::vector<uint32_t> Codes(const Array<KeyCode> &keys) {
  std::vector<uint32_t> codes;
  for (int32_t i = 0; i < keys.GetCount(); ++i) codes.push_back(keys.GetConstPtrAt(i)->code);
  return codes;
}

// The key bindings of the application's string table, with entries of other scopes beside them.
RCPtr<LStringTable> ApplicationTable() {
  LStringTable::EntryMap entries;
  const std::vector<std::pair<const wchar_t *, const wchar_t *>> bindings = {
      {L"GHK.NID_EDIT_DELETE_REQ", L"VKEY_DELETE"},
      {L"GHK_WIN.NID_EDIT_COPY_REQ", L"Ctrl+VKEY_C"},
      {L"GHK_WIN.NID_EDIT_CUT_REQ", L"Ctrl+VKEY_X"},
      {L"GHK_WIN.NID_EDIT_PASTE_REQ", L"Ctrl+VKEY_V"},
      {L"GHK_WIN.NID_MENU_FILE_LOAD_PRESET_FROM_FILE", L"Ctrl+VKEY_O"},
      {L"GHK_WIN.NID_MENU_FILE_SAVE_PRESET_TO_FILE", L"Ctrl+VKEY_S"},
      {L"GHK_WIN.Menu.NID_MENU_NESTED", L"Alt+VKEY_N"},
      {L"GHK_WIN.NID_SAME_KEY_AGAIN", L"Ctrl+VKEY_C"},  // sorts after the copy binding
      {L"GHK_WIN.NID_UNPARSED", L"VKEY_NO_SUCH_KEY"},
      {L"GHK_WIN.", L"Ctrl+VKEY_E"},  // no command name
      {L"GHK_MAC.NID_EDIT_COPY_REQ", L"COMMAND+VKEY_C"},
      {L"MENU_FILE", L"File"},
  };
  for (const auto &[id, text] : bindings) {
    NamedMap entry;
    entry.translations.emplace(9, String(text));
    entries.emplace(String(id), entry);
  }
  RCPtr<LStringTable> table;
  LStringTable::Create(table, entries);
  return table;
}

TEST(HotKeyMapTest, LoadsOneScopeFromTheStringTable) {
  const RCPtr<LStringTable> table = ApplicationTable();
  HotKeyMap map;
  ASSERT_EQ(map.LoadFromStringTable(table.Get(), L"GHK_WIN"), S_OK);

  struct SCase {
    uint32_t code;
    const wchar_t *command;
  };
  const SCase cases[] = {
      {0x21430000, L"NID_EDIT_COPY_REQ"},  // Ctrl+C pressed
      {0x01430000, L""},                   // released
      {0x20430000, L""},                   // without Ctrl
      {0x23430000, L""},                   // with Shift as well
      {0x21580000, L"NID_EDIT_CUT_REQ"},
      {0x21560000, L"NID_EDIT_PASTE_REQ"},
      {0x214F0000, L"NID_MENU_FILE_LOAD_PRESET_FROM_FILE"},
      {0x21530000, L"NID_MENU_FILE_SAVE_PRESET_TO_FILE"},
      {0x244E0000, L"NID_MENU_NESTED"},  // the part after the last point
      {0x20000000, L"NID_UNPARSED"},     // an unknown key is still bound, to virtual key 0
      {0x212E0000, L""},                 // "GHK" is another scope
      {0x28430000, L""},                 // and so is "GHK_MAC"
      {0x21450000, L""},                 // an id without a command name binds nothing
  };
  for (const SCase &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    EXPECT_EQ(W(map.FindCommand(Code(c.code))), c.command);
  }
  // The key bound twice kept its first command.
  EXPECT_FALSE(map.Contains(L"NID_SAME_KEY_AGAIN"));
  EXPECT_FALSE(map.Contains(L"NID_EDIT_DELETE_REQ"));
  EXPECT_TRUE(map.Contains(L"NID_EDIT_COPY_REQ"));
  EXPECT_EQ(Codes(map.GetKeyCodes(L"NID_EDIT_COPY_REQ")), std::vector<uint32_t>{0x21430000});

  // The prefix includes the point: "GHK" does not take the "GHK_WIN" entries.
  HotKeyMap global;
  ASSERT_EQ(global.LoadFromStringTable(table.Get(), L"GHK"), S_OK);
  EXPECT_EQ(W(global.FindCommand(Code(0x202E0000))), L"NID_EDIT_DELETE_REQ");
  EXPECT_EQ(W(global.FindCommand(Code(0x21430000))), L"");
  EXPECT_FALSE(global.Contains(L"NID_EDIT_COPY_REQ"));

  EXPECT_EQ(map.LoadFromStringTable(nullptr, L"GHK"), E_INVALIDARG);
}

TEST(HotKeyMapTest, MatchesKeysIgnoringSidesAndRepeatAndCharactersIgnoringCtrlAndShift) {
  HotKeyMap map;
  ASSERT_EQ(map.AddHotKey(ParseKeyCode(L"[97]"), L"NID_CHARACTER"), S_OK);
  ASSERT_EQ(map.AddHotKey(ParseKeyCode(L"Alt+VKEY_F4"), L"NID_APP_EXIT_REQ"), S_OK);
  struct SCase {
    KeyCode key;
    const wchar_t *command;
  };
  const SCase cases[] = {
      {KeyCode::FromCharacter(97, 0), L"NID_CHARACTER"},
      {KeyCode::FromCharacter(97, kModifierCtrl | kModifierLeftCtrl), L"NID_CHARACTER"},
      {KeyCode::FromCharacter(97, kModifierShift), L"NID_CHARACTER"},
      {KeyCode::FromCharacter(97, kModifierCtrl | kModifierShift), L"NID_CHARACTER"},
      {KeyCode::FromCharacter(97, kModifierAlt), L""},
      {KeyCode::FromCharacter(98, 0), L""},
      {KeyCode(0x41, true, 0, 0), L""},  // the virtual key "A" is no character
      {KeyCode(0x73, true, 0, kModifierAlt | kModifierRightAlt), L"NID_APP_EXIT_REQ"},
      {KeyCode(0x73, true, 1, kModifierAlt | kModifierLeftAlt),
       L"NID_APP_EXIT_REQ"},                         // auto-repeat
      {KeyCode(0x73, false, 1, kModifierAlt), L""},  // release
      {KeyCode(0x73, true, 0, kModifierAlt | kModifierCtrl), L""},
      {KeyCode(), L""},
  };
  for (const SCase &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.key.code);
    EXPECT_EQ(W(map.FindCommand(c.key)), c.command);
  }
  EXPECT_TRUE(HotKeyMap::KeyCodesMatch(0x80000000, 0x80000000));
  EXPECT_FALSE(HotKeyMap::KeyCodesMatch(0x80000000, 0x00000000));
  EXPECT_FALSE(HotKeyMap::KeyCodesMatch(0x00000000, 0x80000000));
}

TEST(HotKeyMapTest, RefusesKeysAlreadyBoundAndEmptyNames) {
  HotKeyMap map;
  ASSERT_EQ(map.AddHotKey(ParseKeyCode(L"Ctrl+VKEY_O"), L"NID_OPEN"), S_OK);
  EXPECT_EQ(map.AddHotKey(ParseKeyCode(L"Ctrl+VKEY_O"), L"NID_OTHER"), E_INVALIDARG);
  EXPECT_EQ(map.AddHotKey(ParseKeyCode(L"Ctrl+VKEY_O"), L"NID_OPEN"), E_INVALIDARG);
  EXPECT_EQ(map.AddHotKey(ParseKeyCode(L"Ctrl+VKEY_P"), L""), E_INVALIDARG);
  EXPECT_FALSE(map.Contains(L"NID_OTHER"));
  EXPECT_FALSE(map.Contains(L""));
  EXPECT_EQ(map.GetKeyCodes(L"").GetCount(), 0);
  EXPECT_EQ(map.GetKeyCodes(L"NID_UNBOUND").GetCount(), 0);
  EXPECT_EQ(W(map.FindCommand(ParseKeyCode(L"Ctrl+VKEY_P"))), L"");

  // A second key of the same command is appended; characters that differ only in Ctrl or Shift
  // are one key.
  ASSERT_EQ(map.AddHotKey(ParseKeyCode(L"VKEY_F3"), L"NID_OPEN"), S_OK);
  ASSERT_EQ(map.AddHotKey(ParseKeyCode(L"[111]"), L"NID_OPEN"), S_OK);
  EXPECT_EQ(map.AddHotKey(KeyCode::FromCharacter(111, kModifierCtrl), L"NID_OTHER"), E_INVALIDARG);
  EXPECT_EQ(Codes(map.GetKeyCodes(L"NID_OPEN")),
            (std::vector<uint32_t>{0x214F0000, 0x20720000, 0x6F}));
}

// A receiver that keeps what it receives.
class LRecordingReceiver final : public LNotificationReceiver {
 public:
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override {
    mSenders.push_back(sender.Get());
    mReceived.push_back(notification);
  }
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &, NotificationID) override {
    return S_OK;
  }

  std::vector<LNotificationDistributor *> mSenders;
  std::vector<ConstNotificationRCPtr> mReceived;
};

// The key parameter a test maker makes: the key it was made for.
class LTestKeyParam final : public LRefCountedObject {
 public:
  explicit LTestKeyParam(const KeyCode &key) : mKey(key) {}
  KeyCode mKey;
};

ConstRCPtr<LRefCountedObject> MakeTestKeyParam(const KeyCode &key) {
  return ConstRCPtr<LRefCountedObject>(new LTestKeyParam(key));
}

TEST(GlobalHotKeyManagerTest, HoldsItsOwnerAndAMapLoadedFromTheStringTable) {
  const RCPtr<LNotificationReceiver> owner(new LRecordingReceiver());
  const RCPtr<LGlobalHotKeyManager> manager(new LGlobalHotKeyManager(owner, &MakeTestKeyParam));
  EXPECT_EQ(manager->GetOwner(), owner);
  EXPECT_EQ(owner->GetRefCount(), 2);
  EXPECT_EQ(W(manager->GetHotKeyMap().FindCommand(ParseKeyCode(L"Alt+VKEY_F4"))), L"");

  const RCPtr<LStringTable> table = ApplicationTable();
  ASSERT_EQ(manager->GetHotKeyMap().LoadFromStringTable(table.Get(), L"GHK_WIN"), S_OK);
  // Start-up adds Alt+F4 for the exit request unless the key is bound already.
  const KeyCode altF4 = ParseKeyCode(L"Alt+VKEY_F4");
  EXPECT_EQ(manager->GetHotKeyMap().AddHotKey(altF4, L"NID_APP_EXIT_REQ"), S_OK);
  EXPECT_EQ(W(manager->GetHotKeyMap().FindCommand(KeyCode(0x73, true, 0, kModifierAlt))),
            L"NID_APP_EXIT_REQ");
  EXPECT_EQ(W(manager->GetHotKeyMap().FindCommand(KeyCode(0x43, true, 0, kModifierCtrl))),
            L"NID_EDIT_COPY_REQ");
}

TEST(GlobalHotKeyManagerTest, SendsABoundKeyAtOnceWithTheMadeParameterAndPassesOnOthers) {
  const RCPtr<LRecordingReceiver> owner(new LRecordingReceiver());
  const RCPtr<LGlobalHotKeyManager> manager(
      new LGlobalHotKeyManager(RCPtr<LNotificationReceiver>(owner.Get()), &MakeTestKeyParam));
  ASSERT_EQ(manager->GetHotKeyMap().LoadFromStringTable(ApplicationTable().Get(), L"GHK_WIN"),
            S_OK);

  // Left Ctrl held with C, auto-repeated: the parameter carries the sides and the repeat.
  const KeyCode copy(0x43, true, 1, kModifierCtrl | kModifierLeftCtrl);
  EXPECT_EQ(manager->HandleKey(copy), S_OK);
  ASSERT_EQ(owner->mReceived.size(), 1U);
  EXPECT_EQ(W(owner->mReceived[0]->GetName()), L"NID_EDIT_COPY_REQ");
  EXPECT_EQ(owner->mSenders[0], nullptr);
  EXPECT_FALSE(owner->mReceived[0]->IsPosted());
  const auto *parameter =
      dynamic_cast<const LTestKeyParam *>(owner->mReceived[0]->GetPayload().Get());
  ASSERT_NE(parameter, nullptr);
  EXPECT_EQ(parameter->mKey, copy);

  // Unbound: not handled, and nothing is made or sent.
  EXPECT_EQ(manager->HandleKey(KeyCode(0x44, true, 0, kModifierCtrl)), 1);
  EXPECT_EQ(owner->mReceived.size(), 1U);
}

}  // namespace
}  // namespace ZR
