#pragma once
// Key codes: every key event inside the program and every key binding of the string tables is one
// 32-bit code word that packs the key (a Windows virtual-key number or a 16-bit character) with
// the modifier keys, plus the sides of the held modifiers and a repeat value. Key texts such as
// "Ctrl+VKEY_O" are parsed into key codes and written back from them, and key codes are shown to
// users as texts such as "Ctrl+O".
#include <cstdint>

#include "ZRFramework/Platform/KeyTranslation.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// Windows virtual-key numbers of the keys and mouse buttons that the controls handle themselves.
inline constexpr uint32_t kVirtualKeyLeftButton = 0x01;
inline constexpr uint32_t kVirtualKeyRightButton = 0x02;
inline constexpr uint32_t kVirtualKeyMiddleButton = 0x04;
inline constexpr uint32_t kVirtualKeyBack = 0x08;
inline constexpr uint32_t kVirtualKeyTab = 0x09;
inline constexpr uint32_t kVirtualKeyReturn = 0x0D;
inline constexpr uint32_t kVirtualKeyShift = 0x10;
inline constexpr uint32_t kVirtualKeyControl = 0x11;
inline constexpr uint32_t kVirtualKeyMenu = 0x12;
inline constexpr uint32_t kVirtualKeyEscape = 0x1B;
inline constexpr uint32_t kVirtualKeySpace = 0x20;
inline constexpr uint32_t kVirtualKeyPageUp = 0x21;
inline constexpr uint32_t kVirtualKeyPageDown = 0x22;
inline constexpr uint32_t kVirtualKeyEnd = 0x23;
inline constexpr uint32_t kVirtualKeyHome = 0x24;
inline constexpr uint32_t kVirtualKeyLeft = 0x25;
inline constexpr uint32_t kVirtualKeyUp = 0x26;
inline constexpr uint32_t kVirtualKeyRight = 0x27;
inline constexpr uint32_t kVirtualKeyDown = 0x28;
inline constexpr uint32_t kVirtualKeyDelete = 0x2E;

// Modifier flags of input events (the side flags come only with their general flag). 0x1000 is a
// further modifier that nothing here produces; it has a bit in the code word but no text form.
inline constexpr uint32_t kModifierCtrl = Platform::kModifierCtrl;
inline constexpr uint32_t kModifierLeftCtrl = Platform::kModifierLeftCtrl;
inline constexpr uint32_t kModifierRightCtrl = Platform::kModifierRightCtrl;
inline constexpr uint32_t kModifierShift = Platform::kModifierShift;
inline constexpr uint32_t kModifierLeftShift = Platform::kModifierLeftShift;
inline constexpr uint32_t kModifierRightShift = Platform::kModifierRightShift;
inline constexpr uint32_t kModifierAlt = Platform::kModifierAlt;
inline constexpr uint32_t kModifierLeftAlt = Platform::kModifierLeftAlt;
inline constexpr uint32_t kModifierRightAlt = Platform::kModifierRightAlt;
inline constexpr uint32_t kModifierWin = Platform::kModifierWin;
inline constexpr uint32_t kModifierLeftWin = Platform::kModifierLeftWin;
inline constexpr uint32_t kModifierRightWin = Platform::kModifierRightWin;
inline constexpr uint32_t kModifierFurther = 0x1000;

// The code word.
inline constexpr uint32_t kKeyCodeCharacterMask = 0x0000FFFF;   // the character of a character key
inline constexpr uint32_t kKeyCodeVirtualKeyMask = 0x00FF0000;  // the virtual key, 0 for characters
inline constexpr uint32_t kKeyCodeVirtualKeyShift = 16;
inline constexpr uint32_t kKeyCodeCtrl = 0x01000000;
inline constexpr uint32_t kKeyCodeShift = 0x02000000;
inline constexpr uint32_t kKeyCodeAlt = 0x04000000;
inline constexpr uint32_t kKeyCodeWin = 0x08000000;
inline constexpr uint32_t kKeyCodeFurther = 0x10000000;
// Set for a virtual key going down and for every virtual-key code built from text; clear for a
// key going up and for characters.
inline constexpr uint32_t kKeyCodePressed = 0x20000000;
// The code word of a default key code: no key.
inline constexpr uint32_t kKeyCodeNoKey = 0x80000000;

// Side bits: which side of each held modifier is down.
inline constexpr uint32_t kKeySideLeftShift = 1;
inline constexpr uint32_t kKeySideRightShift = 2;
inline constexpr uint32_t kKeySideLeftCtrl = 4;
inline constexpr uint32_t kKeySideRightCtrl = 8;
inline constexpr uint32_t kKeySideLeftAlt = 16;
inline constexpr uint32_t kKeySideRightAlt = 32;
inline constexpr uint32_t kKeySideLeftWin = 64;
inline constexpr uint32_t kKeySideRightWin = 128;

struct KeyCode {
  uint32_t code = kKeyCodeNoKey;
  uint32_t sides = 0;
  // 1 when the key was already down (auto-repeat) or is going up, 0 for a first press and for
  // codes built from text or characters.
  uint8_t repeat = 0;

  KeyCode() = default;
  // A key event: the virtual key (its low 8 bits), the key-pressed bit when it goes down, the
  // modifier bits and sides from the flags, and the repeat value as given.
  KeyCode(uint32_t virtualKey, bool pressed, uint8_t repeatValue, uint32_t modifierFlags);

  // A character key: the 16-bit character with the modifier bits; repeat 0, not "pressed".
  static KeyCode FromCharacter(uint16_t character, uint32_t modifierFlags);
  // A virtual key as bindings name it: pressed, with the modifier bits; repeat 0.
  static KeyCode FromVirtualKey(uint32_t virtualKey, uint32_t modifierFlags);

  uint32_t GetVirtualKey() const {
    return (code & kKeyCodeVirtualKeyMask) >> kKeyCodeVirtualKeyShift;
  }
  uint16_t GetCharacter() const { return static_cast<uint16_t>(code & kKeyCodeCharacterMask); }
  bool IsNoKey() const { return (code & kKeyCodeNoKey) != 0; }

  bool operator==(const KeyCode &) const = default;
};

// The code-word bits of the general modifier flags (the side flags alone set none).
uint32_t KeyCodeModifierBits(uint32_t modifierFlags);
// The side bits of the modifier flags: each set when its general flag and its side flag are both
// present.
uint32_t KeyCodeSideBits(uint32_t modifierFlags);

// Reads a key text: modifiers anywhere in it ("CTRL", "ALT", "SHIFT", "COMMAND", any case), then
// either a key name from "VKEY_" to the end (an unknown name gives virtual key 0), or, for a
// character, the last character of the text or a decimal character code in brackets ("[13]").
// Only Alt counts for characters. Never fails.
KeyCode ParseKeyCode(const StringT<wchar_t, char> &text);
// The key text of a code word in the form ParseKeyCode reads: "Ctrl+", "Alt+", "Shift+", "Cmd+"
// in this order, then the key's name or "[<character code>]".
StringT<wchar_t, char> KeyCodeToString(uint32_t code);
// The text shown to users for a code word: the same prefixes, then the key's display text (or
// the character itself, or "Ctrl+" and a letter for the control characters 1 to 26).
StringT<wchar_t, char> KeyCodeToDisplayText(uint32_t code);

// Fills the process-wide key-name and display tables once. Every conversion above fills them on
// first use, so calling it is never needed for a right result.
void BuildKeyNameTables();

}  // namespace ZR
