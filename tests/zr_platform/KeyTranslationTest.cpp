// GDK key values as virtual keys, modifier flags, auto-repeat and typed characters. GDK values
// are written as numbers (X keysyms and modifier bits), independently of GDK's headers.
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "ZRFramework/Platform/KeyTranslation.h"

namespace ZR::Platform {
namespace {

constexpr uint32_t kShiftMask = 1u << 0;
constexpr uint32_t kControlMask = 1u << 2;
constexpr uint32_t kMod1Mask = 1u << 3;  // Alt
constexpr uint32_t kMod4Mask = 1u << 6;  // Super

struct KeyvalCase {
  uint32_t keyval;
  uint32_t virtualKey;
  bool standsFor;  // the key value that the virtual key maps back to
};

// clang-format off
const KeyvalCase kKeyvalCases[] = {
    {0xff08, 8, true},     // BackSpace
    {0xff09, 9, true},     // Tab
    {0xfe20, 9, false},    // ISO_Left_Tab (Shift+Tab)
    {0xff89, 9, false},    // KP_Tab
    {0xff0b, 12, true},    // Clear
    {0xff9d, 12, false},   // KP_Begin (keypad 5 without Num Lock)
    {0xff0d, 13, true},    // Return
    {0xff8d, 13, false},   // KP_Enter
    {0xffe1, 16, true},    // Shift_L
    {0xffe2, 16, false},   // Shift_R
    {0xffe3, 17, true},    // Control_L
    {0xffe4, 17, false},   // Control_R
    {0xffe9, 18, true},    // Alt_L
    {0xffea, 18, false},   // Alt_R
    {0xffe7, 18, false},   // Meta_L (Shift+Alt on many keymaps)
    {0xff13, 19, true},    // Pause
    {0xffe5, 20, true},    // Caps_Lock
    {0xff1b, 27, true},    // Escape
    {0x0020, 32, true},    // space
    {0xff80, 32, false},   // KP_Space
    {0xff55, 33, true},    // Page_Up
    {0xff9a, 33, false},   // KP_Page_Up
    {0xff56, 34, true},    // Page_Down
    {0xff57, 35, true},    // End
    {0xff9c, 35, false},   // KP_End
    {0xff50, 36, true},    // Home
    {0xff51, 37, true},    // Left
    {0xff52, 38, true},    // Up
    {0xff53, 39, true},    // Right
    {0xff54, 40, true},    // Down
    {0xff99, 40, false},   // KP_Down
    {0xff61, 44, true},    // Print (Print Screen)
    {0xff63, 45, true},    // Insert
    {0xffff, 46, true},    // Delete
    {0xff9f, 46, false},   // KP_Delete
    {0xff6a, 47, true},    // Help
    {0x0030, 48, true},    // 0
    {0x0039, 57, true},    // 9
    {0x0061, 65, true},    // a
    {0x0041, 65, false},   // A
    {0x006f, 79, true},    // o
    {0x007a, 90, true},    // z
    {0x005a, 90, false},   // Z
    {0xffeb, 91, true},    // Super_L
    {0xffec, 92, true},    // Super_R
    {0xff67, 93, true},    // Menu
    {0x1008ff2f, 95, true},  // XF86Sleep
    {0xffb0, 96, true},    // KP_0
    {0xffb9, 105, true},   // KP_9
    {0xffaa, 106, true},   // KP_Multiply
    {0xffab, 107, true},   // KP_Add
    {0xffac, 108, true},   // KP_Separator
    {0xffad, 109, true},   // KP_Subtract
    {0xffae, 110, true},   // KP_Decimal
    {0xffaf, 111, true},   // KP_Divide
    {0xffbe, 112, true},   // F1
    {0xffc1, 115, true},   // F4
    {0xffd5, 135, true},   // F24
    {0xff7f, 144, true},   // Num_Lock
    {0xff14, 145, true},   // Scroll_Lock
    {0xffbd, 146, true},   // KP_Equal
    {0x1008ff26, 166, true},  // XF86Back
    {0x1008ff14, 179, true},  // XF86AudioPlay
    {0x1008ff31, 179, false}, // XF86AudioPause
    {0x1008ff1d, 183, true},  // XF86Calculator
    {0x003b, 186, true},   // semicolon
    {0x005b, 219, true},   // bracketleft
    // Key values without a virtual key of their own.
    {0x0021, 0, false},    // exclam: Shift+1, found through the keymap instead
    {0x00fc, 0, false},    // udiaeresis
    {0x06c1, 0, false},    // Cyrillic_a
    {0xfe03, 0, false},    // ISO_Level3_Shift (AltGr)
    {0xffd6, 0, false},    // F25
    {0, 0, false},
};
// clang-format on

TEST(KeyTranslation, MapsGdkKeyValuesToVirtualKeysAndBack) {
  for (const KeyvalCase &c : kKeyvalCases) {
    EXPECT_EQ(VirtualKeyFromGdkKeyval(c.keyval), c.virtualKey) << std::hex << c.keyval;
    if (c.standsFor) {
      EXPECT_EQ(GdkKeyvalFromVirtualKey(c.virtualKey), c.keyval) << std::dec << c.virtualKey;
    }
  }
}

TEST(KeyTranslation, EveryNamedVirtualKeyAKeyboardSendsHasAKeyValue) {
  // The virtual keys of the key-name table, without those no keyboard here reports: 24
  // (Final), 30 (Accept), 31 (Mode Change), 42 (Print, not Print Screen), 147-150 and the
  // side-specific modifiers 160-165, which key events never carry.
  std::vector<uint32_t> named = {8,  9,  12, 13, 16, 17, 18, 19, 20, 21, 23, 25, 27, 28, 29,
                                 91, 92, 93, 95, 144, 145, 146};
  for (uint32_t vk = 32; vk <= 47; ++vk) {
    if (vk != 42) {
      named.push_back(vk);
    }
  }
  for (uint32_t vk = 48; vk <= 57; ++vk) named.push_back(vk);
  for (uint32_t vk = 65; vk <= 90; ++vk) named.push_back(vk);
  for (uint32_t vk = 96; vk <= 135; ++vk) named.push_back(vk);
  for (uint32_t vk = 166; vk <= 183; ++vk) named.push_back(vk);
  for (uint32_t vk : named) {
    const uint32_t keyval = GdkKeyvalFromVirtualKey(vk);
    EXPECT_NE(keyval, 0u) << vk;
    EXPECT_EQ(VirtualKeyFromGdkKeyval(keyval), vk) << vk;
  }
  for (uint32_t vk : {0u, 3u, 24u, 42u, 160u, 161u, 162u, 163u, 164u, 165u}) {
    EXPECT_EQ(GdkKeyvalFromVirtualKey(vk), 0u) << vk;
  }
}

struct KeyStep {
  uint32_t keyval;
  uint16_t keycode;
  uint32_t state;
  bool pressed;
  uint32_t virtualKey;
  uint8_t repeat;
  uint32_t flags;
};

struct KeySequence {
  const char *label;
  std::vector<KeyStep> steps;
  friend void PrintTo(const KeySequence &s, std::ostream *os) { *os << s.label; }
};

class KeyboardStateTest : public ::testing::TestWithParam<KeySequence> {};

TEST_P(KeyboardStateTest, GivesFlagsAfterEachEventWithSidesAndRepeat) {
  LGdkKeyboardState keyboard;
  int index = 0;
  for (const KeyStep &step : GetParam().steps) {
    const uint32_t virtualKey = VirtualKeyFromGdkKeyval(step.keyval);
    const SKeyEvent event =
        keyboard.OnKey({step.keyval, step.keycode, step.state, step.pressed, virtualKey});
    EXPECT_EQ(event.virtualKey, step.virtualKey) << "step " << index;
    EXPECT_EQ(event.pressed, step.pressed) << "step " << index;
    EXPECT_EQ(event.repeat, step.repeat) << "step " << index;
    EXPECT_EQ(event.modifierFlags, step.flags) << std::hex << "step " << index;
    ++index;
  }
}

// Hardware keycodes: 37 Control_L, 32 o, 50 Shift_L, 62 Shift_R, 38 a, 108 Alt_R, 70 F4,
// 133 Super_L, 71 F5.
INSTANTIATE_TEST_SUITE_P(
    KeyTranslation, KeyboardStateTest,
    ::testing::Values(
        KeySequence{"CtrlOWithLeftCtrlRepeated",
                    {{0xffe3, 37, 0, true, 17, 0, 0x3},
                     {0x006f, 32, kControlMask, true, 79, 0, 0x3},
                     {0x006f, 32, kControlMask, true, 79, 1, 0x3},
                     {0x006f, 32, kControlMask, false, 79, 1, 0x3},
                     {0x006f, 32, kControlMask, true, 79, 0, 0x3},
                     {0x006f, 32, kControlMask, false, 79, 1, 0x3},
                     {0xffe3, 37, kControlMask, false, 17, 1, 0x0}}},
        KeySequence{"BothShiftKeys",
                    {{0xffe1, 50, 0, true, 16, 0, 0x18},
                     {0xffe2, 62, kShiftMask, true, 16, 0, 0x38},
                     {0xffe1, 50, kShiftMask, false, 16, 1, 0x28},
                     {0x0041, 38, kShiftMask, true, 65, 0, 0x28},
                     {0xffe2, 62, kShiftMask, false, 16, 1, 0x0}}},
        KeySequence{"RightAltAndLeftWindowsKey",
                    {{0xffea, 108, 0, true, 18, 0, 0x140},
                     {0xffc1, 70, kMod1Mask, true, 115, 0, 0x140},
                     {0xffeb, 133, kMod1Mask, true, 91, 0, 0x740},
                     {0xffeb, 133, kMod1Mask | kMod4Mask, false, 91, 1, 0x140},
                     {0xffea, 108, kMod1Mask, false, 18, 1, 0x0}}},
        KeySequence{"ModifiersHeldBeforeFocusHaveNoSide",
                    {{0xffc2, 71, kControlMask | kShiftMask, true, 116, 0, 0x9},
                     {0xffc2, 71, kMod1Mask | kMod4Mask, false, 116, 1, 0x240}}}),
    [](const auto &info) { return info.param.label; });

TEST(KeyTranslation, ResetForgetsHeldKeysAndSides) {
  LGdkKeyboardState keyboard;
  keyboard.OnKey({0xffe3, 37, 0, true, 17});
  keyboard.OnKey({0x006f, 32, kControlMask, true, 79});
  EXPECT_EQ(keyboard.GetModifierFlags(kControlMask), 0x3u);
  keyboard.Reset();
  EXPECT_EQ(keyboard.GetModifierFlags(kControlMask), 0x1u);
  const SKeyEvent event = keyboard.OnKey({0x006f, 32, kControlMask, true, 79});
  EXPECT_EQ(event.repeat, 0);
  EXPECT_EQ(event.modifierFlags, 0x1u);
}

TEST(KeyTranslation, MouseEventsCarryOnlyCtrlShiftAndAlt) {
  EXPECT_EQ(MouseModifierFlagsFromGdkState(0), 0u);
  EXPECT_EQ(MouseModifierFlagsFromGdkState(kControlMask | kShiftMask | kMod1Mask | kMod4Mask),
            0x49u);
}

struct CharacterCase {
  uint32_t codePoint;
  uint32_t state;
  std::optional<uint16_t> character;
  uint32_t flags;
};

TEST(KeyTranslation, TypedCharactersFitOneUnitAndFollowCtrlAsWindowsDelivers) {
  const CharacterCase cases[] = {
      {'a', 0, 'a', 0},
      {'A', kShiftMask, 'A', 0x8},
      {'a', kControlMask, 1, 0x1},
      {'Z', kControlMask | kShiftMask, 26, 0x9},
      {'[', kControlMask, 27, 0x1},
      {'_', kControlMask | kShiftMask, 31, 0x9},
      {'1', kControlMask, std::nullopt, 0},
      {8, kControlMask, 127, 0x1},
      {13, kControlMask, 10, 0x1},
      {' ', kControlMask, ' ', 0x1},
      {13, 0, 13, 0},
      {'a', kMod1Mask, std::nullopt, 0},   // Alt: a menu key, not a character
      {'a', kMod4Mask, std::nullopt, 0},   // Windows key held
      {0xE9, 0, 0xE9, 0},
      {0x20AC, kShiftMask, 0x20AC, 0x8},
      {0xFFFD, 0, 0xFFFD, 0},
      {0x10000, 0, std::nullopt, 0},       // above U+FFFF: no 16-bit unit holds it
      {0x1F600, 0, std::nullopt, 0},
      {0xD800, 0, std::nullopt, 0},
      {0, 0, std::nullopt, 0},
  };
  const LGdkKeyboardState keyboard;
  for (const CharacterCase &c : cases) {
    const std::optional<SCharacterEvent> event = keyboard.OnCharacter(c.codePoint, c.state);
    ASSERT_EQ(event.has_value(), c.character.has_value()) << std::hex << c.codePoint;
    if (event) {
      EXPECT_EQ(event->character, *c.character) << std::hex << c.codePoint;
      EXPECT_EQ(event->modifierFlags, c.flags) << std::hex << c.codePoint;
    }
  }
}

TEST(KeyTranslation, KeyValuesTypeTheirCharacters) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {0xff08, 8},      {0xff09, 9},       {0xfe20, 9},      {0xff0d, 13},
      {0xff8d, 13},     {0xff1b, 27},      {0xffff, 0},      {0xff9f, 0},
      {0x0061, 'a'},    {0xffb1, '1'},     {0x00e9, 0xe9},   {0x20ac, 0x20ac},
      {0x06c1, 0x430},  {0x101f600, 0x1f600}, {0xffbe, 0},   {0xff51, 0},
      {0xffe1, 0},      {0xfe51, 0},  // dead_acute: the input method composes it
  };
  for (const auto &[keyval, codePoint] : cases) {
    EXPECT_EQ(TypedCodePointFromGdkKeyval(keyval), codePoint) << std::hex << keyval;
  }
}

}  // namespace
}  // namespace ZR::Platform
