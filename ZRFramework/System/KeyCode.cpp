/*
 * Packs a key press or a character, with its modifiers, into a 32-bit key code and converts such
 * codes from and to text. KeyCode objects are built from a virtual key or a character plus
 * modifier flags, which are translated into modifier bits inside the code and left/right bits
 * beside it. ParseKeyCode reads text into a KeyCode, KeyCodeToString writes a code with the key's
 * table name, and KeyCodeToDisplayText writes it for users. All three take key names from one set
 * of tables, built from the two lists below on first use, or earlier through BuildKeyNameTables.
 */
#include "ZRFramework/System/KeyCode.h"

#include <climits>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace ZR {

namespace {

// One row of the lists below. A row with a null name is no key but a marker: its virtualKey is
// then the run number that MakeTables hands to AddRun, so that regular series need not be spelled
// out.
struct SKeyName {
  const wchar_t *name;
  uint32_t virtualKey;
};

// Names of the virtual keys, in the order they are entered. Several names share a virtual key
// (21, 25, 146): writing a key code picks the first of them in code-unit order of the names.
constexpr SKeyName kNamedKeys[] = {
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
    // "VKEY_0" to "VKEY_9" and "VKEY_A" to "VKEY_Z" are entered here (AddRun).
    {nullptr, 0},
    {L"VKEY_LWIN", 91},
    {L"VKEY_RWIN", 92},
    {L"VKEY_APPS", 93},
    {L"VKEY_SLEEP", 95},
    // "VKEY_NUMPAD0" to "VKEY_NUMPAD9" follow.
    {nullptr, 1},
    {L"VKEY_MULTIPLY", 106},
    {L"VKEY_ADD", 107},
    {L"VKEY_SEPARATOR", 108},
    {L"VKEY_SUBTRACT", 109},
    {L"VKEY_DECIMAL", 110},
    {L"VKEY_DIVIDE", 111},
    // "VKEY_F1" to "VKEY_F24" follow.
    {nullptr, 2},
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

// Texts shown to users, in the order they are entered; the first text of a virtual key stays.
// Backspace and Tab have none.
constexpr SKeyName kDisplayNames[] = {
    {L"Clear", 12},
    {L"Return", 13},
    {L"Shift", 16},
    {L"Control", 17},
    {L"Menu", 18},
    {L"Pause", 19},
    {L"Capital", 20},
    {L"Kana", 21},
    {L"Hangeul", 21},
    {L"Hangul", 21},
    {L"Junja", 23},
    {L"Final", 24},
    {L"Hanja", 25},
    {L"Kanji", 25},
    {L"Escape", 27},
    {L"Convert", 28},
    {L"Non-convert", 29},
    {L"Accept", 30},
    {L"Mode Change", 31},
    {L"Space", 32},
    {L"Page Up", 33},
    {L"Page Down", 34},
    {L"End", 35},
    {L"Home", 36},
    {L"Left Arrow", 37},
    {L"Up Arrow", 38},
    {L"Right Arrow", 39},
    {L"Down Arrow", 40},
    {L"Select", 41},
    {L"Print", 42},
    {L"Execute", 43},
    {L"Snapshot", 44},
    {L"Insert", 45},
    {L"Del", 46},
    {L"Help", 47},
    // The digits "0" to "9" and the letters "A" to "Z" are entered here (AddRun).
    {nullptr, 0},
    {L"Left Win", 91},
    {L"Right Win", 92},
    {L"Apps", 93},
    {L"Sleep", 95},
    // "Numpad 0" to "Numpad 9" follow.
    {nullptr, 1},
    {L"*", 106},
    {L"+", 107},
    {L"Separator", 108},
    {L"-", 109},
    {L".", 110},
    {L"/", 111},
    // "F1" to "F24" follow.
    {nullptr, 2},
    {L"Numlock", 144},
    {L"Scroll", 145},
    {L"NEC Equal", 146},
    {L"Jisho", 146},
    {L"Masshou", 147},
    {L"Touroku", 148},
    {L"Loya", 149},
    {L"Roya", 150},
    {L"Left Shift", 160},
    {L"Right Shift", 161},
    {L"Left Control", 162},
    {L"Right Control", 163},
    {L"Left Menu", 164},
    {L"Right Menu", 165},
    {L"Browser Back", 166},
    {L"Browser Forward", 167},
    {L"Browser Refresh", 168},
    {L"Browser Stop", 169},
    {L"Browser Search", 170},
    {L"Browser Favorites", 171},
    {L"Browser Home", 172},
    {L"Volume Mute", 173},
    {L"Volume Down", 174},
    {L"Volume Up", 175},
    {L"Media Next Track", 176},
    {L"Media Prev Track", 177},
    {L"Media Stop", 178},
    {L"Media Play Pause", 179},
    {L"Launch Mail", 180},
    {L"Launch Media Select", 181},
    {L"Launch App 1", 182},
    {L"Launch App 2", 183},
};

// The lookups built from the two lists: names serves ParseKeyCode, firstNames KeyCodeToString and
// displayTexts KeyCodeToDisplayText. firstNames is derived from names, so it can only be filled
// once names is complete.
struct SKeyNameTables {
  // Name to virtual key, in code-unit order of the names (all names are ASCII, so the order of
  // wchar_t is that of UTF-16 code units).
  std::map<std::wstring, uint32_t> names;
  // Virtual key to the first name in that order that has it.
  std::map<uint32_t, std::wstring> firstNames;
  // Virtual key to its display text.
  std::map<uint32_t, std::wstring> displayTexts;
};

// Enters the keys of a run: "<prefix><first text>" ... with consecutive virtual keys.
template <class Add>
void AddRun(const Add &add, uint32_t run) {
  // Each text is passed bare and the callback puts its own prefix on it, so one routine serves
  // both the names and the display texts. Run 2 is the default case.
  switch (run) {
    case 0:
      // The virtual keys of digits and letters equal their ASCII codes: "5" goes with 53 and "C"
      // with 67.
      for (uint32_t i = 0; i < 10; ++i)
        add(std::wstring(1, static_cast<wchar_t>(L'0' + i)), 48 + i);
      for (uint32_t i = 0; i < 26; ++i)
        add(std::wstring(1, static_cast<wchar_t>(L'A' + i)), 65 + i);
      break;
    case 1:
      // The "#" tells the callbacks a keypad digit from a plain one: "#7" with 103 is the keypad
      // key, "7" with 55 the digit key.
      for (uint32_t i = 0; i < 10; ++i) add(L"#" + std::to_wstring(i), 96 + i);
      break;
    default:
      // Names count from 1 and keys from 112, so "F1" is 112, "F5" is 116 and "F24" is 135.
      for (uint32_t i = 0; i < 24; ++i) add(L"F" + std::to_wstring(i + 1), 112 + i);
      break;
  }
}

SKeyNameTables MakeTables() {
  SKeyNameTables tables;
  const auto addName = [&tables](const std::wstring &name, uint32_t virtualKey) {
    tables.names.emplace(name, virtualKey);
  };
  for (const SKeyName &entry : kNamedKeys) {
    if (entry.name != nullptr) {
      addName(entry.name, entry.virtualKey);
      continue;
    }
    AddRun(
        [&addName](const std::wstring &text, uint32_t virtualKey) {
          // The numeric keypad's keys are named "VKEY_NUMPAD<digit>".
          addName(text[0] == L'#' ? L"VKEY_NUMPAD" + text.substr(1) : L"VKEY_" + text, virtualKey);
        },
        entry.virtualKey);
  }
  // Walks the names in sorted order, and emplace ignores a virtual key that is already present, so
  // the first name stays: 21 gives "VKEY_HANGEUL", 25 "VKEY_HANJA" and 146 "VKEY_OEM_FJ_JISHO". A
  // name added to the list can therefore change what is written for a shared key.
  for (const auto &[name, virtualKey] : tables.names) tables.firstNames.emplace(virtualKey, name);

  const auto addDisplay = [&tables](const std::wstring &text, uint32_t virtualKey) {
    // Here emplace keeps the text entered first, so the order of the list decides, not the
    // alphabet: 21 shows "Kana" and 146 "NEC Equal". Moving rows that share a key changes what
    // users see.
    tables.displayTexts.emplace(virtualKey, text);
  };
  for (const SKeyName &entry : kDisplayNames) {
    if (entry.name != nullptr) {
      addDisplay(entry.name, entry.virtualKey);
      continue;
    }
    AddRun(
        [&addDisplay](const std::wstring &text, uint32_t virtualKey) {
          // "#7" becomes "Numpad 7"; letters, digits and function keys are shown as they come.
          addDisplay(text[0] == L'#' ? L"Numpad " + text.substr(1) : text, virtualKey);
        },
        entry.virtualKey);
  }
  return tables;
}

// Filled once, on first use, whichever conversion comes first; read-only afterwards.
const SKeyNameTables &GetTables() {
  // A function-local static is initialised exactly once, even if several threads make the first
  // call together.
  static const SKeyNameTables tables = MakeTables();
  return tables;
}

// The view borrows the text's characters, so the text must outlive it. That is why ParseKeyCode
// keeps its upper-case copy in a variable instead of passing a temporary.
std::wstring_view View(const StringT<wchar_t, char> &text) {
  return std::wstring_view(text.GetData(), static_cast<size_t>(text.GetLength()));
}

// Leading white space, an optional sign and decimal digits; 0 when there are no digits. Values
// beyond the 32-bit range stop at its ends.
int32_t DecimalPrefixValue(std::wstring_view text) {
  // Reading stops at the first character that does not fit, without an error: " -12abc" gives -12
  // and "abc" gives 0.
  size_t at = 0;
  while (at < text.size() && (text[at] == L' ' || (text[at] >= L'\t' && text[at] <= L'\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) {
    negative = text[at] == L'-';
    ++at;
  }
  int64_t value = 0;
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
    value = value * 10 + (text[at] - L'0');
    // Held down after each digit, so that no number of digits can overflow the 64-bit value. The
    // limit is one above INT_MAX because "-2147483648" needs that magnitude; a positive value that
    // reaches it is brought back to INT_MAX below.
    if (value > int64_t{INT_MAX} + 1) value = int64_t{INT_MAX} + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int32_t>(value);
}

// The order is fixed as Ctrl, Alt, Shift, Cmd, whatever the order of the bits. The kKeyCodeFurther
// bit adds no text.
void AppendPrefixes(std::wstring &out, uint32_t code) {
  if ((code & kKeyCodeCtrl) != 0) out += L"Ctrl+";
  if ((code & kKeyCodeAlt) != 0) out += L"Alt+";
  if ((code & kKeyCodeShift) != 0) out += L"Shift+";
  if ((code & kKeyCodeWin) != 0) out += L"Cmd+";
}

// The pointer form ends at the first null character; the texts built here contain none.
StringT<wchar_t, char> ToStringT(const std::wstring &text) {
  return StringT<wchar_t, char>(text.c_str());
}

}  // namespace

// The flags of an event and the bits of a key code are separate sets of constants, so each is
// translated by itself instead of being copied across.
uint32_t KeyCodeModifierBits(uint32_t modifierFlags) {
  uint32_t bits = 0;
  if ((modifierFlags & kModifierCtrl) != 0) bits |= kKeyCodeCtrl;
  if ((modifierFlags & kModifierShift) != 0) bits |= kKeyCodeShift;
  if ((modifierFlags & kModifierAlt) != 0) bits |= kKeyCodeAlt;
  if ((modifierFlags & kModifierWin) != 0) bits |= kKeyCodeWin;
  if ((modifierFlags & kModifierFurther) != 0) bits |= kKeyCodeFurther;
  return bits;
}

// Reports on which side the modifiers were held. Several bits can be set at once, for example both
// Shift keys or left Ctrl with right Alt.
uint32_t KeyCodeSideBits(uint32_t modifierFlags) {
  struct SSide {
    uint32_t flags;
    uint32_t bit;
  };
  static constexpr SSide kSides[] = {
      {kModifierShift | kModifierLeftShift, kKeySideLeftShift},
      {kModifierShift | kModifierRightShift, kKeySideRightShift},
      {kModifierCtrl | kModifierLeftCtrl, kKeySideLeftCtrl},
      {kModifierCtrl | kModifierRightCtrl, kKeySideRightCtrl},
      {kModifierAlt | kModifierLeftAlt, kKeySideLeftAlt},
      {kModifierAlt | kModifierRightAlt, kKeySideRightAlt},
      {kModifierWin | kModifierLeftWin, kKeySideLeftWin},
      {kModifierWin | kModifierRightWin, kKeySideRightWin},
  };
  uint32_t sides = 0;
  for (const SSide &side : kSides) {
    // Both the general flag and the side flag must be present, hence the comparison with the whole
    // mask. kModifierShift alone gives no side, and with kModifierLeftShift added it gives
    // kKeySideLeftShift.
    if ((modifierFlags & side.flags) == side.flags) sides |= side.bit;
  }
  return sides;
}

// The virtual key is cut to eight bits before it is shifted, so a larger value cannot spill into
// neighbouring bits: 0x141 is stored as 0x41.
KeyCode::KeyCode(uint32_t virtualKey, bool pressed, uint8_t repeatValue, uint32_t modifierFlags)
    : code(((virtualKey & 0xFF) << kKeyCodeVirtualKeyShift) | (pressed ? kKeyCodePressed : 0) |
           KeyCodeModifierBits(modifierFlags)),
      sides(KeyCodeSideBits(modifierFlags)),
      repeat(repeatValue) {}

// Neither a virtual key nor the pressed bit is set. The empty virtual-key field is how the text
// conversions recognise a character code.
KeyCode KeyCode::FromCharacter(uint16_t character, uint32_t modifierFlags) {
  KeyCode key;
  key.code = character | KeyCodeModifierBits(modifierFlags);
  key.sides = KeyCodeSideBits(modifierFlags);
  key.repeat = 0;
  return key;
}

KeyCode KeyCode::FromVirtualKey(uint32_t virtualKey, uint32_t modifierFlags) {
  return KeyCode(virtualKey, true, 0, modifierFlags);
}

// Optional: the conversions build the tables themselves when they need them, so this only chooses
// when that work is done.
void BuildKeyNameTables() { GetTables(); }

// Takes three forms: text with a "VKEY_" name, a character number in brackets, or else the last
// character of the text. Key and modifier words are sought in an upper-case copy, so their case
// does not matter, while characters are read from the original so that "a" and "A" stay different.
// Text that yields no character returns start, which has only the pressed bit.
KeyCode ParseKeyCode(const StringT<wchar_t, char> &text) {
  KeyCode start;
  start.code = kKeyCodePressed;
  const std::wstring_view given = View(text);
  const StringT<wchar_t, char> upperText = text.ToUpper();
  const std::wstring_view upper = View(upperText);
  const bool alt = upper.find(L"ALT") != std::wstring_view::npos;

  const size_t keyName = upper.find(L"VKEY_");
  if (keyName != std::wstring_view::npos) {
    uint32_t flags = 0;
    if (upper.find(L"CTRL") != std::wstring_view::npos) flags |= kModifierCtrl;
    if (upper.find(L"SHIFT") != std::wstring_view::npos) flags |= kModifierShift;
    if (alt) flags |= kModifierAlt;
    if (upper.find(L"COMMAND") != std::wstring_view::npos) flags |= kModifierWin;
    const auto &names = GetTables().names;
    // The name runs from "VKEY_" to the end of the text, so it has to come last. "Shift+vkey_f5"
    // finds 116 with Shift, but "VKEY_A+Ctrl" looks for "VKEY_A+CTRL" and finds nothing.
    const auto found = names.find(std::wstring(upper.substr(keyName)));
    // An unknown name gives virtual key 0 but keeps the pressed bit and the modifiers.
    return KeyCode::FromVirtualKey(found == names.end() ? 0 : found->second, flags);
  }

  // Characters honour only Alt: Ctrl and Shift are part of what was typed.
  const uint32_t flags = alt ? kModifierAlt : 0;
  const size_t open = given.find(L'[');
  if (open == std::wstring_view::npos) {
    // Must come before back(), which is undefined on an empty view.
    if (given.empty()) return start;
    const wchar_t last = given.back();
    // A character beyond the 16-bit field cannot be a key code's character: no key event has it.
    if (static_cast<uint32_t>(last) > 0xFFFF) return start;
    // "Alt+a" gives character 97 with Alt, while "Ctrl+a" gives plain 97.
    return KeyCode::FromCharacter(static_cast<uint16_t>(last), flags);
  }
  const size_t close = given.find(L']', open + 1);
  if (close == std::wstring_view::npos) return start;
  const int32_t value = DecimalPrefixValue(given.substr(open + 1, close - open - 1));
  // Only the low 16 bits are kept: "[65]" and "[65601]" both give 65, and "[-1]" gives 65535.
  // Empty brackets give 0.
  return KeyCode::FromCharacter(static_cast<uint16_t>(value), flags);
}

// A virtual key takes precedence over the character field. Key 116 with Ctrl and Shift gives
// "Ctrl+Shift+VKEY_F5"; character 97 gives "[97]", a number so that characters which cannot be
// printed are written too. With kKeyCodeNoKey set, or a virtual key that has no name, only the
// modifier prefixes remain.
StringT<wchar_t, char> KeyCodeToString(uint32_t code) {
  std::wstring text;
  AppendPrefixes(text, code);
  if ((code & kKeyCodeNoKey) == 0) {
    const uint32_t virtualKey = (code & kKeyCodeVirtualKeyMask) >> kKeyCodeVirtualKeyShift;
    if (virtualKey != 0) {
      const auto &firstNames = GetTables().firstNames;
      const auto found = firstNames.find(virtualKey);
      if (found != firstNames.end()) text += found->second;
    } else {
      text += L"[" + std::to_wstring(code & kKeyCodeCharacterMask) + L"]";
    }
  }
  return ToStringT(text);
}

// Follows the same steps as KeyCodeToString, but with the display texts and with characters shown
// as themselves.
StringT<wchar_t, char> KeyCodeToDisplayText(uint32_t code) {
  std::wstring text;
  AppendPrefixes(text, code);
  if ((code & kKeyCodeNoKey) == 0) {
    const uint32_t virtualKey = (code & kKeyCodeVirtualKeyMask) >> kKeyCodeVirtualKeyShift;
    if (virtualKey != 0) {
      const auto &displayTexts = GetTables().displayTexts;
      const auto found = displayTexts.find(virtualKey);
      if (found != displayTexts.end()) text += found->second;
    } else {
      const uint32_t character = code & kKeyCodeCharacterMask;
      // The control characters 1 to 26 are shown as the letter typed with Ctrl: 3 + 64 is 67, so
      // character 3 appears as "Ctrl+C". Printable ASCII from 33 to 126 is shown directly. Others,
      // such as the space (32) or anything beyond ASCII, add no text.
      if (character >= 1 && character <= 26) {
        text += L"Ctrl+";
        text += static_cast<wchar_t>(character + 64);
      } else if (character >= 33 && character <= 126) {
        text += static_cast<wchar_t>(character);
      }
    }
  }
  return ToStringT(text);
}

}  // namespace ZR
