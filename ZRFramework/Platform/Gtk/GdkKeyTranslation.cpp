// GDK key values, keymaps and modifier states turned into virtual keys, flags and characters.
#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

#include <array>
#include <cstddef>

#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Platform/KeyTranslation.h"

namespace ZR::Platform {

namespace {

// Read in both directions: by keyval for incoming keys, and by virtualKey to find a key value for
// a virtual key.
struct SKeyvalEntry {
  uint32_t keyval;
  uint32_t virtualKey;
};

// Keys other than letters, digits, the keypad digits and the function keys, which follow in
// ranges. Where several key values share a virtual key, the first is the one it stands for.
constexpr SKeyvalEntry kKeyvals[] = {
    {GDK_KEY_BackSpace, 8},
    {GDK_KEY_Tab, 9},
    {GDK_KEY_ISO_Left_Tab, 9},
    {GDK_KEY_KP_Tab, 9},
    {GDK_KEY_Clear, 12},
    {GDK_KEY_KP_Begin, 12},
    {GDK_KEY_Return, 13},
    {GDK_KEY_KP_Enter, 13},
    {GDK_KEY_ISO_Enter, 13},
    {GDK_KEY_Shift_L, 16},
    {GDK_KEY_Shift_R, 16},
    {GDK_KEY_Control_L, 17},
    {GDK_KEY_Control_R, 17},
    {GDK_KEY_Alt_L, 18},
    {GDK_KEY_Alt_R, 18},
    {GDK_KEY_Meta_L, 18},
    {GDK_KEY_Meta_R, 18},
    {GDK_KEY_Pause, 19},
    {GDK_KEY_Caps_Lock, 20},
    {GDK_KEY_Hiragana_Katakana, 21},
    {GDK_KEY_Kana_Lock, 21},
    {GDK_KEY_Hangul, 21},
    {GDK_KEY_Hangul_Jeonja, 23},
    {GDK_KEY_Kanji, 25},
    {GDK_KEY_Hangul_Hanja, 25},
    {GDK_KEY_Escape, 27},
    {GDK_KEY_Henkan_Mode, 28},
    {GDK_KEY_Muhenkan, 29},
    {GDK_KEY_space, 32},
    {GDK_KEY_KP_Space, 32},
    {GDK_KEY_Page_Up, 33},
    {GDK_KEY_KP_Page_Up, 33},
    {GDK_KEY_Page_Down, 34},
    {GDK_KEY_KP_Page_Down, 34},
    {GDK_KEY_End, 35},
    {GDK_KEY_KP_End, 35},
    {GDK_KEY_Home, 36},
    {GDK_KEY_KP_Home, 36},
    {GDK_KEY_Left, 37},
    {GDK_KEY_KP_Left, 37},
    {GDK_KEY_Up, 38},
    {GDK_KEY_KP_Up, 38},
    {GDK_KEY_Right, 39},
    {GDK_KEY_KP_Right, 39},
    {GDK_KEY_Down, 40},
    {GDK_KEY_KP_Down, 40},
    {GDK_KEY_Select, 41},
    {GDK_KEY_Execute, 43},
    {GDK_KEY_Print, 44},  // the Print Screen key, Windows' "snapshot"
    {GDK_KEY_Sys_Req, 44},
    {GDK_KEY_Insert, 45},
    {GDK_KEY_KP_Insert, 45},
    {GDK_KEY_Delete, 46},
    {GDK_KEY_KP_Delete, 46},
    {GDK_KEY_Help, 47},
    {GDK_KEY_Super_L, 91},
    {GDK_KEY_Super_R, 92},
    {GDK_KEY_Menu, 93},
    {GDK_KEY_Sleep, 95},
    {GDK_KEY_KP_Multiply, 106},
    {GDK_KEY_KP_Add, 107},
    {GDK_KEY_KP_Separator, 108},
    {GDK_KEY_KP_Subtract, 109},
    {GDK_KEY_KP_Decimal, 110},
    {GDK_KEY_KP_Divide, 111},
    {GDK_KEY_Num_Lock, 144},
    {GDK_KEY_Scroll_Lock, 145},
    {GDK_KEY_KP_Equal, 146},
    {GDK_KEY_Back, 166},
    {GDK_KEY_Forward, 167},
    {GDK_KEY_Refresh, 168},
    {GDK_KEY_Stop, 169},
    {GDK_KEY_Search, 170},
    {GDK_KEY_Favorites, 171},
    {GDK_KEY_HomePage, 172},
    {GDK_KEY_AudioMute, 173},
    {GDK_KEY_AudioLowerVolume, 174},
    {GDK_KEY_AudioRaiseVolume, 175},
    {GDK_KEY_AudioNext, 176},
    {GDK_KEY_AudioPrev, 177},
    {GDK_KEY_AudioStop, 178},
    {GDK_KEY_AudioPlay, 179},
    {GDK_KEY_AudioPause, 179},
    {GDK_KEY_Mail, 180},
    {GDK_KEY_AudioMedia, 181},
    {GDK_KEY_MyComputer, 182},
    {GDK_KEY_Calculator, 183},
    // The punctuation keys of the main block, by their unshifted US values.
    {GDK_KEY_semicolon, 186},
    {GDK_KEY_equal, 187},
    {GDK_KEY_comma, 188},
    {GDK_KEY_minus, 189},
    {GDK_KEY_period, 190},
    {GDK_KEY_slash, 191},
    {GDK_KEY_grave, 192},
    {GDK_KEY_bracketleft, 219},
    {GDK_KEY_backslash, 220},
    {GDK_KEY_bracketright, 221},
    {GDK_KEY_apostrophe, 222},
    {GDK_KEY_less, 226},  // the extra key beside the left Shift of ISO keyboards
};

constexpr uint32_t kGdkShift = GDK_SHIFT_MASK;
constexpr uint32_t kGdkControl = GDK_CONTROL_MASK;
// Alt and Meta count as one modifier here, as they do in ModifierKeyOf.
constexpr uint32_t kGdkAlt = GDK_MOD1_MASK | GDK_META_MASK;
// X servers put Super on Mod4; GDK names it as a virtual modifier in some paths.
constexpr uint32_t kGdkSuper = GDK_MOD4_MASK | GDK_SUPER_MASK;

// One modifier in three forms: the flag for either side, the two flags that tell left from right,
// and the GDK state bits. GDK's state does not tell the sides apart, so these come from the key
// events.
struct SModifierGroup {
  uint32_t generalFlag;
  uint32_t sideFlags;
  uint32_t gdkMask;
};

constexpr std::array<SModifierGroup, 4> kModifierGroups = {{
    {kModifierCtrl, kModifierLeftCtrl | kModifierRightCtrl, kGdkControl},
    {kModifierShift, kModifierLeftShift | kModifierRightShift, kGdkShift},
    {kModifierAlt, kModifierLeftAlt | kModifierRightAlt, kGdkAlt},
    {kModifierWin, kModifierLeftWin | kModifierRightWin, kGdkSuper},
}};

// The general and side flag of a modifier key; {0, 0} for any other key.
struct SModifierKey {
  uint32_t generalFlag;
  uint32_t sideFlag;
};

// The zeros for other keys let OnKey apply the result without a test: setting or clearing no bits
// changes nothing.
SModifierKey ModifierKeyOf(uint32_t keyval) {
  switch (keyval) {
    case GDK_KEY_Control_L: return {kModifierCtrl, kModifierLeftCtrl};
    case GDK_KEY_Control_R: return {kModifierCtrl, kModifierRightCtrl};
    case GDK_KEY_Shift_L: return {kModifierShift, kModifierLeftShift};
    case GDK_KEY_Shift_R: return {kModifierShift, kModifierRightShift};
    case GDK_KEY_Alt_L:
    case GDK_KEY_Meta_L: return {kModifierAlt, kModifierLeftAlt};
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_R: return {kModifierAlt, kModifierRightAlt};
    case GDK_KEY_Super_L: return {kModifierWin, kModifierLeftWin};
    case GDK_KEY_Super_R: return {kModifierWin, kModifierRightWin};
    default: return {0, 0};
  }
}

// The keypad's digits, operators, Enter and navigation values all lie within this range of GDK
// values.
bool IsKeypadKeyval(uint32_t keyval) {
  return keyval >= GDK_KEY_KP_Space && keyval <= GDK_KEY_KP_Equal;
}

// The character that Control makes of a typed one, or nothing when the combination types none.
// Both cases of a letter agree: "c" and "C" give 3.
std::optional<uint16_t> ControlCharacter(uint32_t c) {
  if (c >= 'a' && c <= 'z') {
    return static_cast<uint16_t>(c - 'a' + 1);
  }
  // The range runs past "Z" to "_": "[" is 91, so it gives 91 - 65 + 1 = 27, and "_" gives 31.
  if (c >= 'A' && c <= '_') {
    return static_cast<uint16_t>(c - 'A' + 1);  // "A" to "Z", then "[", "\", "]", "^", "_"
  }
  switch (c) {
    // Control turns Backspace into 127 and Enter into a line feed, while Escape and the space stay
    // as they are.
    case 8: return 127;
    case 13: return 10;
    case 27:
    case ' ': return static_cast<uint16_t>(c);
    default: return std::nullopt;
  }
}

}  // namespace

// Gives 0 for a value with no virtual key. Upper and lower case fall together, as a virtual key
// names a key and not a character: "a" and "A" both give 65.
uint32_t VirtualKeyFromGdkKeyval(uint32_t keyval) {
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) {
    return 65 + (keyval - GDK_KEY_a);
  }
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) {
    return 65 + (keyval - GDK_KEY_A);
  }
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) {
    return 48 + (keyval - GDK_KEY_0);
  }
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) {
    return 96 + (keyval - GDK_KEY_KP_0);
  }
  // F1 to F24 become 112 to 135, so F5 gives 116.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) {
    return 112 + (keyval - GDK_KEY_F1);
  }
  for (const SKeyvalEntry &entry : kKeyvals) {
    if (entry.keyval == keyval) {
      return entry.virtualKey;
    }
  }
  return 0;
}

// Not an exact inverse of VirtualKeyFromGdkKeyval: 65 gives the lower-case "a", and 36 gives Home
// even if the key was the keypad's Home. An unknown virtual key gives 0.
uint32_t GdkKeyvalFromVirtualKey(uint32_t virtualKey) {
  if (virtualKey >= 65 && virtualKey <= 90) {
    return GDK_KEY_a + (virtualKey - 65);
  }
  if (virtualKey >= 48 && virtualKey <= 57) {
    return GDK_KEY_0 + (virtualKey - 48);
  }
  if (virtualKey >= 96 && virtualKey <= 105) {
    return GDK_KEY_KP_0 + (virtualKey - 96);
  }
  if (virtualKey >= 112 && virtualKey <= 135) {
    return GDK_KEY_F1 + (virtualKey - 112);
  }
  // The first hit wins, so the order of entries that share a virtual key matters.
  for (const SKeyvalEntry &entry : kKeyvals) {
    if (entry.virtualKey == virtualKey) {
      return entry.keyval;
    }
  }
  return 0;
}

// Finds the key behind a character whatever modifiers were held. Shift+1 on a US layout arrives as
// "!", which has no virtual key of its own; translating the hardware key again without modifiers
// gives "1", and so 49.
uint32_t VirtualKeyFromGdkKeyEvent(uint32_t keyval, uint16_t hardwareKeycode, uint8_t group) {
  const uint32_t virtualKey = VirtualKeyFromGdkKeyval(keyval);
  // These values already name their key. The keypad must stay out of the retry below, which
  // ignores Num Lock: the keypad 4 (100) would turn into Left (37).
  if (IsKeypadKeyval(keyval) || (virtualKey != 0 && gdk_keyval_to_unicode(keyval) == 0)) {
    return virtualKey;
  }
  if (!StartGtk()) {
    return virtualKey;
  }
  GdkKeymap *keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  if (keymap == nullptr) {
    return virtualKey;
  }
  // The layout in use is tried first, then the first one. With a Cyrillic layout the key's letter
  // is not in the tables, but a Latin layout in group 0 still yields a virtual key.
  const int groups[] = {group, 0};
  for (int g : groups) {
    guint unshifted = 0;
    if (gdk_keymap_translate_keyboard_state(keymap, hardwareKeycode,
                                            static_cast<GdkModifierType>(0), g, &unshifted,
                                            nullptr, nullptr, nullptr)) {
      if (const uint32_t found = VirtualKeyFromGdkKeyval(unshifted); found != 0) {
        return found;
      }
    }
  }
  // No layout helped, so the answer from the key value itself stands, which may be 0.
  return virtualKey;
}

// Control, Shift and Alt alone, without side flags; a held Super key is not reported.
uint32_t MouseModifierFlagsFromGdkState(uint32_t gdkState) {
  return ((gdkState & kGdkControl) ? kModifierCtrl : 0) |
         ((gdkState & kGdkShift) ? kModifierShift : 0) | ((gdkState & kGdkAlt) ? kModifierAlt : 0);
}

// The code point that a key types, or 0 for none. The editing keys are listed by hand so that
// their keypad and variant values give the same control character.
uint32_t TypedCodePointFromGdkKeyval(uint32_t keyval) {
  switch (keyval) {
    case GDK_KEY_BackSpace: return 8;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab: return 9;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: return 13;
    case GDK_KEY_Escape: return 27;
    default: break;
  }
  const uint32_t c = gdk_keyval_to_unicode(keyval);
  // Below the space only the keys above type a character; Delete (0x7F) types none.
  return (c < 0x20 || c == 0x7F) ? 0 : c;
}

// Joins the event's state bits with the sides that OnKey has recorded. ownGeneralFlag names the
// modifier whose key caused the event, or is 0 when there is none.
uint32_t LGdkKeyboardState::ModifierFlags(uint32_t gdkState, uint32_t ownGeneralFlag) const {
  uint32_t flags = 0;
  for (const SModifierGroup &group : kModifierGroups) {
    // The event's own modifier key has just changed, which the state does not show yet.
    const bool held = group.generalFlag == ownGeneralFlag ? (mSidesHeld & group.sideFlags) != 0
                                                          : (gdkState & group.gdkMask) != 0;
    if (held) {
      // Side flags are added only beside their general flag, so a side left over from a missed
      // release does not show once the state says the modifier is up.
      flags |= group.generalFlag | (mSidesHeld & group.sideFlags);
    }
  }
  return flags;
}

SKeyEvent LGdkKeyboardState::OnKey(const SGdkKeyInput &key) {
  // The sides must be updated before ModifierFlags runs below, since it reads them for the key's
  // own modifier.
  const SModifierKey modifier = ModifierKeyOf(key.keyval);
  if (key.pressed) {
    mSidesHeld |= modifier.sideFlag;
  } else {
    mSidesHeld &= ~modifier.sideFlag;
  }
  SKeyEvent event;
  event.virtualKey = key.virtualKey;
  event.pressed = key.pressed;
  const size_t code = key.hardwareKeycode;
  if (key.pressed) {
    // A press of a key already marked down is an automatic repeat. Keycode 0 and codes beyond the
    // table are not tracked, so their presses report 0. The old mark must be read before it is set
    // below.
    event.repeat = (code != 0 && code < mKeysDown.size() && mKeysDown[code]) ? 1 : 0;
    if (code != 0 && code < mKeysDown.size()) {
      mKeysDown[code] = true;
    }
  } else {
    // A release reports 1 whether or not its press was seen.
    event.repeat = 1;
    if (code < mKeysDown.size()) {
      mKeysDown[code] = false;
    }
  }
  event.modifierFlags = ModifierFlags(key.state, modifier.generalFlag);
  return event;
}

// Gives nothing when the input types no character. Only the general Control and Shift flags go
// into the event, without their sides.
std::optional<SCharacterEvent> LGdkKeyboardState::OnCharacter(uint32_t codePoint,
                                                              uint32_t gdkState) const {
  const uint32_t flags = ModifierFlags(gdkState, 0);
  // With Alt or Super held the key is a command and types nothing.
  if ((flags & (kModifierAlt | kModifierWin)) != 0) {
    return std::nullopt;
  }
  // The event holds one 16-bit unit, so larger code points and lone surrogates are dropped.
  // Cutting U+1F600 down would yield the unrelated 0xF600.
  if (codePoint == 0 || codePoint > 0xFFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return std::nullopt;
  }
  SCharacterEvent event;
  event.character = static_cast<uint16_t>(codePoint);
  if ((flags & kModifierCtrl) != 0) {
    const std::optional<uint16_t> control = ControlCharacter(codePoint);
    // Control+1, for example, has no control character, so no event is made.
    if (!control) {
      return std::nullopt;
    }
    event.character = *control;
    event.modifierFlags |= kModifierCtrl;
  }
  if ((flags & kModifierShift) != 0) {
    event.modifierFlags |= kModifierShift;
  }
  return event;
}

uint32_t LGdkKeyboardState::GetModifierFlags(uint32_t gdkState) const {
  // No key event is involved, so 0 is passed and the state alone decides which modifiers are held.
  return ModifierFlags(gdkState, 0);
}

// Forgets held keys and sides. Without it, a key whose release never arrived would have its next
// press reported as a repeat.
void LGdkKeyboardState::Reset() {
  mSidesHeld = 0;
  mKeysDown.reset();
}

}  // namespace ZR::Platform
