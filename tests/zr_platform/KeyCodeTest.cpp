// Key codes: the packing, the key texts and the display texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ZRFramework/System/KeyCode.h"
#include "tests/support/StringText.h"

namespace ZR {
namespace {

using Testing::W;

// Checks how a key press or typed character is packed into one 32-bit code, and how that code is
// turned into a key text, a display text and back. Two builder functions supply the expected names
// and display texts, and the first test joins them by virtual key to check each name in both
// directions. The later tests use literal tables for irregular input and for the modifier flags of
// key events. The final one repeats two conversions in a separate process. The tests share only
// constant data, so they may run in any order.
struct SNamedKey {
  std::wstring name;
  uint32_t virtualKey;
};

// The key names and their virtual keys, written out from the rules of the name table.
std::vector<SNamedKey> AllKeyNames() {
  // A vector keeps the names that share a virtual key as separate rows, such as the three for 21.
  // These 79 rows are the irregular names; the loops below add 70 more.
  std::vector<SNamedKey> keys = {
      {L"VKEY_BACK", 8},
      {L"VKEY_TAB", 9},
      {L"VKEY_CLEAR", 12},
      {L"VKEY_RETURN", 13},
      {L"VKEY_SHIFT", 16},
      {L"VKEY_CONTROL", 17},
      {L"VKEY_MENU", 18},
      {L"VKEY_PAUSE", 19},
      {L"VKEY_CAPITAL", 20},
      {L"VKEY_KANA", 21},
      {L"VKEY_HANGEUL", 21},
      {L"VKEY_HANGUL", 21},
      {L"VKEY_JUNJA", 23},
      {L"VKEY_FINAL", 24},
      {L"VKEY_HANJA", 25},
      {L"VKEY_KANJI", 25},
      {L"VKEY_ESCAPE", 27},
      {L"VKEY_CONVERT", 28},
      {L"VKEY_NONCONVERT", 29},
      {L"VKEY_ACCEPT", 30},
      {L"VKEY_MODECHANGE", 31},
      {L"VKEY_SPACE", 32},
      {L"VKEY_PAGEUP", 33},
      {L"VKEY_PAGEDN", 34},
      {L"VKEY_END", 35},
      {L"VKEY_HOME", 36},
      {L"VKEY_LEFT", 37},
      {L"VKEY_UP", 38},
      {L"VKEY_RIGHT", 39},
      {L"VKEY_DOWN", 40},
      {L"VKEY_SELECT", 41},
      {L"VKEY_PRINT", 42},
      {L"VKEY_EXECUTE", 43},
      {L"VKEY_SNAPSHOT", 44},
      {L"VKEY_INSERT", 45},
      {L"VKEY_DELETE", 46},
      {L"VKEY_HELP", 47},
      {L"VKEY_LWIN", 91},
      {L"VKEY_RWIN", 92},
      {L"VKEY_APPS", 93},
      {L"VKEY_SLEEP", 95},
      {L"VKEY_MULTIPLY", 106},
      {L"VKEY_ADD", 107},
      {L"VKEY_SEPARATOR", 108},
      {L"VKEY_SUBTRACT", 109},
      {L"VKEY_DECIMAL", 110},
      {L"VKEY_DIVIDE", 111},
      {L"VKEY_NUMLOCK", 144},
      {L"VKEY_SCROLL", 145},
      {L"VKEY_OEM_NEC_EQUAL", 146},
      {L"VKEY_OEM_FJ_JISHO", 146},
      {L"VKEY_OEM_FJ_MASSHOU", 147},
      {L"VKEY_OEM_FJ_TOUROKU", 148},
      {L"VKEY_OEM_FJ_LOYA", 149},
      {L"VKEY_OEM_FJ_ROYA", 150},
      {L"VKEY_LSHIFT", 160},
      {L"VKEY_RSHIFT", 161},
      {L"VKEY_LCONTROL", 162},
      {L"VKEY_RCONTROL", 163},
      {L"VKEY_LMENU", 164},
      {L"VKEY_RMENU", 165},
      {L"VKEY_BROWSER_BACK", 166},
      {L"VKEY_BROWSER_FORWARD", 167},
      {L"VKEY_BROWSER_REFRESH", 168},
      {L"VKEY_BROWSER_STOP", 169},
      {L"VKEY_BROWSER_SEARCH", 170},
      {L"VKEY_BROWSER_FAVORITES", 171},
      {L"VKEY_BROWSER_HOME", 172},
      {L"VKEY_VOLUME_MUTE", 173},
      {L"VKEY_VOLUME_DOWN", 174},
      {L"VKEY_VOLUME_UP", 175},
      {L"VKEY_MEDIA_NEXT_TRACK", 176},
      {L"VKEY_MEDIA_PREV_TRACK", 177},
      {L"VKEY_MEDIA_STOP", 178},
      {L"VKEY_MEDIA_PLAY_PAUSE", 179},
      {L"VKEY_LAUNCH_MAIL", 180},
      {L"VKEY_LAUNCH_MEDIA_SELECT", 181},
      {L"VKEY_LAUNCH_APP1", 182},
      {L"VKEY_LAUNCH_APP2", 183},
  };
  // Digits follow their character codes, so VKEY_7 is 48 + 7 = 55, while the keypad digits run
  // from 96, so VKEY_NUMPAD7 is 103.
  for (uint32_t i = 0; i < 10; ++i) {
    keys.push_back({L"VKEY_" + std::to_wstring(i), 48 + i});
    keys.push_back({L"VKEY_NUMPAD" + std::to_wstring(i), 96 + i});
  }
  // Letters use the code of the capital: i = 14 gives VKEY_O with 65 + 14 = 79, the 0x4F seen in
  // the literal codes of the later tests.
  for (uint32_t i = 0; i < 26; ++i)
    keys.push_back({L"VKEY_" + std::wstring(1, wchar_t(L'A' + i)), 65 + i});
  // Counting starts at 1 because 111 itself is VKEY_DIVIDE. F1 becomes 112 and F24 becomes 135.
  for (uint32_t i = 1; i <= 24; ++i) keys.push_back({L"VKEY_F" + std::to_wstring(i), 111 + i});
  return keys;
}

// The display text of every virtual key that has one.
std::map<uint32_t, std::wstring> AllDisplayTexts() {
  // One row per virtual key, whatever number of names it has. A repeated key in this list would be
  // dropped silently by the map, which the size check in the test would reveal.
  std::map<uint32_t, std::wstring> texts = {
      {12, L"Clear"},
      {13, L"Return"},
      {16, L"Shift"},
      {17, L"Control"},
      {18, L"Menu"},
      {19, L"Pause"},
      {20, L"Capital"},
      {21, L"Kana"},
      {23, L"Junja"},
      {24, L"Final"},
      {25, L"Hanja"},
      {27, L"Escape"},
      {28, L"Convert"},
      {29, L"Non-convert"},
      {30, L"Accept"},
      {31, L"Mode Change"},
      {32, L"Space"},
      {33, L"Page Up"},
      {34, L"Page Down"},
      {35, L"End"},
      {36, L"Home"},
      {37, L"Left Arrow"},
      {38, L"Up Arrow"},
      {39, L"Right Arrow"},
      {40, L"Down Arrow"},
      {41, L"Select"},
      {42, L"Print"},
      {43, L"Execute"},
      {44, L"Snapshot"},
      {45, L"Insert"},
      {46, L"Del"},
      {47, L"Help"},
      {91, L"Left Win"},
      {92, L"Right Win"},
      {93, L"Apps"},
      {95, L"Sleep"},
      {106, L"*"},
      {107, L"+"},
      {108, L"Separator"},
      {109, L"-"},
      {110, L"."},
      {111, L"/"},
      {144, L"Numlock"},
      {145, L"Scroll"},
      {146, L"NEC Equal"},
      {147, L"Masshou"},
      {148, L"Touroku"},
      {149, L"Loya"},
      {150, L"Roya"},
      {160, L"Left Shift"},
      {161, L"Right Shift"},
      {162, L"Left Control"},
      {163, L"Right Control"},
      {164, L"Left Menu"},
      {165, L"Right Menu"},
      {166, L"Browser Back"},
      {167, L"Browser Forward"},
      {168, L"Browser Refresh"},
      {169, L"Browser Stop"},
      {170, L"Browser Search"},
      {171, L"Browser Favorites"},
      {172, L"Browser Home"},
      {173, L"Volume Mute"},
      {174, L"Volume Down"},
      {175, L"Volume Up"},
      {176, L"Media Next Track"},
      {177, L"Media Prev Track"},
      {178, L"Media Stop"},
      {179, L"Media Play Pause"},
      {180, L"Launch Mail"},
      {181, L"Launch Media Select"},
      {182, L"Launch App 1"},
      {183, L"Launch App 2"},
  };
  // The ranges filled here and below (48 to 57, 65 to 90, 96 to 105 and 112 to 135) do not meet
  // the rows above, so no assignment replaces a text. A new row inside these ranges would be
  // overwritten.
  for (uint32_t i = 0; i < 10; ++i) {
    texts[48 + i] = std::to_wstring(i);
    texts[96 + i] = L"Numpad " + std::to_wstring(i);
  }
  for (uint32_t i = 0; i < 26; ++i) texts[65 + i] = std::wstring(1, wchar_t(L'A' + i));
  for (uint32_t i = 1; i <= 24; ++i) texts[111 + i] = L"F" + std::to_wstring(i);
  return texts;
}

// Where several names share a virtual key, the key is written with the first of them in
// code-unit order.
const std::map<uint32_t, std::wstring> kWrittenNames = {
    {21, L"VKEY_HANGEUL"}, {25, L"VKEY_HANJA"}, {146, L"VKEY_OEM_FJ_JISHO"}};

TEST(KeyCodeTest, EveryKeyNameParsesWritesBackAndHasItsDisplayText) {
  const std::vector<SNamedKey> keys = AllKeyNames();
  // 79 listed names plus 20 digits, 26 letters and 24 function keys. The assertion stops the test
  // if a row is lost, since the loop below can check only the names it is given.
  ASSERT_EQ(keys.size(), 149u);
  const std::map<uint32_t, std::wstring> displayTexts = AllDisplayTexts();
  // The 79 listed names cover 75 virtual keys, as 21, 25 and 146 are shared. Without 8 and 9 that
  // leaves 73 listed texts, and the loops add 70.
  ASSERT_EQ(displayTexts.size(), 143u);
  for (const SNamedKey &key : keys) {
    SCOPED_TRACE(key.name);
    // The modifiers are found anywhere in the text, the key names included: "VKEY_SHIFT",
    // "VKEY_LSHIFT" and "VKEY_RSHIFT" carry Shift (as the key events of those keys do).
    const bool shift = key.name.find(L"SHIFT") != std::wstring::npos;
    // The virtual key sits in bits 16 to 23, under the bit that marks a pressed virtual key.
    // VKEY_LSHIFT, 160 or 0xA0, gives 0x20A00000, and its Shift bit makes that 0x22A00000.
    const uint32_t code = 0x20000000u | (key.virtualKey << 16) | (shift ? 0x02000000u : 0);
    const KeyCode parsed = ParseKeyCode(key.name.c_str());
    EXPECT_EQ(parsed.code, code);
    // A text names neither the side of a modifier nor a repeat, so both stay zero, even for names
    // such as VKEY_LSHIFT.
    EXPECT_EQ(parsed.sides, 0u);
    EXPECT_EQ(parsed.repeat, 0u);

    // VKEY_KANA, for example, parses to 21 but is written back as VKEY_HANGEUL. The names are
    // therefore not preserved by a round trip, only the code is.
    const auto shared = kWrittenNames.find(key.virtualKey);
    const std::wstring written = shared != kWrittenNames.end() ? shared->second : key.name;
    const std::wstring shiftPrefix = shift ? L"Shift+" : L"";
    EXPECT_EQ(W(KeyCodeToString(code)), shiftPrefix + written);
    // The written text of a Shift key holds the word twice, as in "Shift+VKEY_LSHIFT". Parsing
    // must still give the same code, because the modifier is one bit that is set and not counted.
    EXPECT_EQ(ParseKeyCode(KeyCodeToString(code)).code, code);
    // Ctrl is added to the finished code to pin the order of prefixes: Ctrl comes before Shift.
    EXPECT_EQ(W(KeyCodeToString(code | 0x01000000)), L"Ctrl+" + shiftPrefix + written);

    const auto display = displayTexts.find(key.virtualKey);
    // Virtual keys 8 and 9 have no row, so they are expected to show nothing after their
    // modifiers.
    const std::wstring shown = display != displayTexts.end() ? display->second : L"";
    EXPECT_EQ(W(KeyCodeToDisplayText(code)), shiftPrefix + shown);
    // Setting Alt and Shift together makes the expected prefix the same for every key, which is
    // why shiftPrefix is not used here: a Shift key already has that bit.
    EXPECT_EQ(W(KeyCodeToDisplayText(code | 0x06000000)), L"Alt+Shift+" + shown);
  }
  // Backspace and Tab are the named keys without a display text.
  EXPECT_EQ(W(KeyCodeToDisplayText(0x20080000)), L"");
  EXPECT_EQ(W(KeyCodeToDisplayText(0x20090000)), L"");
}

TEST(KeyCodeTest, ParsesKeyTexts) {
  struct SCase {
    const wchar_t *text;
    uint32_t code;
  };
  // In the results, the top byte is 0x20 plus the modifiers: Ctrl 1, Shift 2, Alt 4 and the Win
  // key 8. "Alt+VKEY_F4" gives 0x20 + 4 = 0x24, then 115 = 0x73. Characters lack the 0x20 and sit
  // in the low 16 bits, so 70000 - 65536 = 4464 = 0x1170.
  const SCase cases[] = {
      {L"Ctrl+VKEY_O", 0x214F0000},
      {L"ctrl+vkey_o", 0x214F0000},
      {L"Alt+VKEY_F4", 0x24730000},
      {L"VKEY_DELETE", 0x202E0000},
      {L"Shift Alt Ctrl VKEY_HOME", 0x27240000},  // position and separators do not matter
      {L"COMMAND+VKEY_C", 0x28430000},
      {L"Cmd+VKEY_C", 0x20430000},      // only "COMMAND" means the Win key
      {L"VKEY_NOSUCHKEY", 0x20000000},  // unknown names give virtual key 0
      {L"Shift+a", 0x00000061},         // characters honour only Alt
      {L"Ctrl+Shift+[97]", 0x00000061},
      {L"Alt+a", 0x04000061},
      {L"Alt+[13]", 0x0400000D},
      {L"[ 42x]", 0x0000002A},   // leading digits after white space
      {L"[abc]", 0x00000000},    // no digits: character 0
      {L"[70000]", 0x00001170},  // the character field keeps 16 bits
      {L"Alt+[13", 0x20000000},  // no "]": the starting value
      {L"", 0x20000000},
      {L"\U0001F600", 0x20000000},  // beyond 16 bits: no key event has it
  };
  for (const SCase &c : cases) {
    SCOPED_TRACE(c.text);
    const KeyCode key = ParseKeyCode(c.text);
    EXPECT_EQ(key.code, c.code);
    EXPECT_EQ(key.sides, 0u);
    EXPECT_EQ(key.repeat, 0u);
  }
}

TEST(KeyCodeTest, WritesKeyTextsAndDisplayTexts) {
  struct SCase {
    uint32_t code;
    const wchar_t *text;
    const wchar_t *display;
  };
  // Key text and display text differ most for characters. Code 13 is written as a number but shown
  // as Ctrl and the letter 13 + 64 = 77, M. With the Ctrl bit also set, as for 26, Ctrl appears
  // twice. In the last row the no-key bit hides the 0x41, yet the modifiers are still written.
  const SCase cases[] = {
      {0x24730000, L"Alt+VKEY_F4", L"Alt+F4"},
      {0x214F0000, L"Ctrl+VKEY_O", L"Ctrl+O"},
      {0x2F2E0000, L"Ctrl+Alt+Shift+Cmd+VKEY_DELETE", L"Ctrl+Alt+Shift+Cmd+Del"},
      {0x0400000D, L"Alt+[13]", L"Alt+Ctrl+M"},  // the control characters 1 to 26 as letters
      {0x00000001, L"[1]", L"Ctrl+A"},
      {0x0100001A, L"Ctrl+[26]", L"Ctrl+Ctrl+Z"},
      {0x00000020, L"[32]", L""},  // the space shows nothing
      {0x00000021, L"[33]", L"!"},
      {0x0000007E, L"[126]", L"~"},
      {0x0000007F, L"[127]", L""},
      {0x000000E9, L"[233]", L""},
      {0x21080000, L"Ctrl+VKEY_BACK", L"Ctrl+"},
      {0x20FF0000, L"", L""},       // a virtual key without a name
      {0x10000041, L"[65]", L"A"},  // the further modifier has no text
      {0x80000000, L"", L""},       // no key
      {0x83000041, L"Ctrl+Shift+", L"Ctrl+Shift+"},
  };
  for (const SCase &c : cases) {
    // Prints the code in hexadecimal on failure, so that it can be matched with its row.
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    EXPECT_EQ(W(KeyCodeToString(c.code)), c.text);
    EXPECT_EQ(W(KeyCodeToDisplayText(c.code)), c.display);
  }
}

TEST(KeyCodeTest, KeyEventsPackKeyModifiersSidesAndRepeat) {
  // The left Ctrl flag goes into sides and not into the code, so a code compares equal whichever
  // Ctrl key was held.
  const KeyCode pressed(0x4F, true, 0, kModifierCtrl | kModifierLeftCtrl);
  EXPECT_EQ(pressed.code, 0x214F0000u);
  EXPECT_EQ(pressed.sides, 4u);
  EXPECT_EQ(pressed.repeat, 0u);
  const KeyCode released(0x4F, false, 1, kModifierCtrl | kModifierLeftCtrl);
  // A release lacks the 0x20000000 bit, so it cannot equal the code parsed from "Ctrl+VKEY_O",
  // which is 0x214F0000.
  EXPECT_EQ(released.code, 0x014F0000u);
  EXPECT_EQ(released.repeat, 1u);

  const KeyCode none;
  // A default key code has its own marker bit and is not zero, since 0 is what "[abc]" parses to.
  EXPECT_EQ(none.code, 0x80000000u);
  EXPECT_EQ(none.sides, 0u);
  EXPECT_EQ(none.repeat, 0u);

  struct SCase {
    uint32_t flags;
    uint32_t modifierBits;
    uint32_t sides;
  };
  // Each modifier owns three flag bits: held, left and right. Shift is 0x8, 0x10 and 0x20, so 0x28
  // means right Shift and gives side bit 2. A side counts only with its held bit, and 0xFFF sets
  // all four modifiers with both sides, 255.
  const SCase cases[] = {
      {0x18, 0x02000000, 1},
      {0x28, 0x02000000, 2},
      {0x3, 0x01000000, 4},
      {0x5, 0x01000000, 8},
      {0xC0, 0x04000000, 16},
      {0x140, 0x04000000, 32},
      {0x600, 0x08000000, 64},
      {0xA00, 0x08000000, 128},
      {0x1000, 0x10000000, 0},
      {0x10 | 0x4 | 0x100 | 0x800, 0, 0},  // side flags alone: neither code bits nor sides
      {0xFFF, 0x0F000000, 255},
  };
  for (const SCase &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags);
    const KeyCode virtualKey = KeyCode::FromVirtualKey(0x70, c.flags);
    EXPECT_EQ(virtualKey.code, 0x20700000u | c.modifierBits);
    EXPECT_EQ(virtualKey.sides, c.sides);
    EXPECT_EQ(virtualKey.repeat, 0u);
    // The same flags must give the same modifier bits and sides for a character. The value 0x263A
    // needs more than eight bits, so a narrowed character field would show up here.
    const KeyCode character = KeyCode::FromCharacter(0x263A, c.flags);
    EXPECT_EQ(character.code, 0x263Au | c.modifierBits);
    EXPECT_EQ(character.sides, c.sides);
    EXPECT_EQ(character.repeat, 0u);
  }
}

// The tables fill themselves: a display text is right in a fresh process that never parsed a key
// text before (the death-test child re-runs only this test).
TEST(KeyCodeDeathTest, TextsNeedNoEarlierParse) {
  // This style runs the test program anew for the child. A plain fork would inherit tables that
  // earlier tests in this process had already filled, and the check would prove nothing.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports through its exit code, 0 when both texts are right. The display text is
  // asked for first, so that no other key code call comes before it.
  EXPECT_EXIT(
      {
        const bool right = W(KeyCodeToDisplayText(0x24730000)) == L"Alt+F4" &&
                           W(KeyCodeToString(0x24730000)) == L"Alt+VKEY_F4";
        std::exit(right ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ZR
