#pragma once
// Keyboard input from GDK in the terms the framework's key codes are built from: Windows
// virtual-key numbers, the framework's modifier flags and typed characters. GDK key values,
// hardware keycodes and modifier states are passed as plain numbers, so that everything here
// except VirtualKeyFromGdkKeyEvent works without a display.
#include <bitset>
#include <cstdint>
#include <optional>

namespace ZR::Platform {

// Modifier flags of the framework's input events. A side flag comes only with its general flag.
inline constexpr uint32_t kModifierCtrl = 0x1;
inline constexpr uint32_t kModifierLeftCtrl = 0x2;
inline constexpr uint32_t kModifierRightCtrl = 0x4;
inline constexpr uint32_t kModifierShift = 0x8;
inline constexpr uint32_t kModifierLeftShift = 0x10;
inline constexpr uint32_t kModifierRightShift = 0x20;
inline constexpr uint32_t kModifierAlt = 0x40;
inline constexpr uint32_t kModifierLeftAlt = 0x80;
inline constexpr uint32_t kModifierRightAlt = 0x100;
inline constexpr uint32_t kModifierWin = 0x200;
inline constexpr uint32_t kModifierLeftWin = 0x400;
inline constexpr uint32_t kModifierRightWin = 0x800;

// The Windows virtual-key number of a GDK key value, 0 for a key without one. Letters give the
// same number in either case. The modifier keys give the generic numbers Shift 16, Control 17
// and Menu 18 on either side (as Windows reports them in key messages); the Windows keys give
// 91 and 92, the context-menu key 93. Keypad keys give the numbers of what they type (96-111)
// or, with Num Lock off, of the key they stand for (Home 36, Delete 46, ...).
uint32_t VirtualKeyFromGdkKeyval(uint32_t keyval);

// The GDK key value that a virtual key stands for: the one an unshifted key press gives (lower
// case for letters, the left key of a modifier pair, the main block rather than the keypad).
// 0 for virtual keys that never come from GDK, such as the side-specific 160 to 165.
uint32_t GdkKeyvalFromVirtualKey(uint32_t virtualKey);

// The virtual key of a key event whatever the Shift level and the keyboard layout: a key value
// that types a character ("!" from Shift+1, a Cyrillic letter) is looked up as the unshifted
// value of the same key (hardware keycode) in the event's group, then in the first group, so
// Shift+1 gives "1" (49) and Ctrl+O works with a second, non-Latin layout active. Keys that
// type nothing and keypad keys keep VirtualKeyFromGdkKeyval. Needs GTK started; without a
// display it is VirtualKeyFromGdkKeyval.
uint32_t VirtualKeyFromGdkKeyEvent(uint32_t keyval, uint16_t hardwareKeycode, uint8_t group);

// The flags that mouse events carry: Ctrl 0x1, Shift 0x8 and Alt 0x40, from a GDK state.
uint32_t MouseModifierFlagsFromGdkState(uint32_t gdkState);

// The character a key value types by itself, 0 for none: Backspace 8, the Tab keys 9, the
// Enter keys 13, Escape 27, the printable characters (keypad digits too); Delete types none.
// Characters from an input method (compose sequences, dead keys) come as text instead.
uint32_t TypedCodePointFromGdkKeyval(uint32_t keyval);

// A key going down or up, in the terms of the framework's key codes.
struct SKeyEvent {
  uint32_t virtualKey = 0;  // 0: a key without a virtual key
  bool pressed = false;
  uint8_t repeat = 0;       // 1 for an auto-repeated press and for every release
  uint32_t modifierFlags = 0;
};

// A typed character: one 16-bit code unit and the flags Shift 0x8 and Ctrl 0x1 only.
struct SCharacterEvent {
  uint16_t character = 0;
  uint32_t modifierFlags = 0;
};

// A GDK key event as the keyboard state reads it.
struct SGdkKeyInput {
  uint32_t keyval = 0;
  uint16_t hardwareKeycode = 0;
  uint32_t state = 0;       // the GDK modifier state, which GDK gives as it was before the event
  bool pressed = false;
  uint32_t virtualKey = 0;  // from VirtualKeyFromGdkKeyEvent (or VirtualKeyFromGdkKeyval)
};

// The keyboard as one window sees it. GDK's modifier state says whether Shift, Ctrl, Alt and
// Super are held, but not on which side: that comes from the modifier keys' own presses and
// releases, which this object follows. It also follows which keys are down, since GDK marks no
// auto-repeat (repeated presses simply come without releases).
class LGdkKeyboardState {
 public:
  // A key press or release. The flags are those after the event, as Windows reports them with
  // the key's own message: pressing Left Ctrl gives Ctrl and left Ctrl, releasing it neither.
  SKeyEvent OnKey(const SGdkKeyInput &key);

  // A character typed while the keyboard is in the given GDK state; none while Alt or a
  // Windows key is held (those combinations type no character), for a character that does not
  // fit one 16-bit unit (above U+FFFF), and for 0. With Ctrl held, letters and "[", "\", "]",
  // "^", "_" become the control characters 1 to 31, Backspace 127 and Enter 10; Escape and the
  // space stay; any other character is dropped (Ctrl+1 types nothing).
  std::optional<SCharacterEvent> OnCharacter(uint32_t codePoint, uint32_t gdkState) const;

  // The full modifier flags (with sides) for a GDK state, between key events.
  uint32_t GetModifierFlags(uint32_t gdkState) const;

  // Forgets held keys and sides, for when the window loses the keyboard focus and so will not
  // see the releases.
  void Reset();

 private:
  uint32_t ModifierFlags(uint32_t gdkState, uint32_t ownGeneralFlag) const;

  uint32_t mSidesHeld = 0;       // side flags (0x2, 0x4, 0x10, ...) of the modifier keys held
  std::bitset<256> mKeysDown;    // by hardware keycode, for auto-repeat
};

}  // namespace ZR::Platform
