/*
 * Runs knob, slot and settings texts through the three Apply functions on an in-process
 * LTrx88Emulator and reads the outcome back through its getters. A text that is taken returns true
 * and changes the state it names. A refused one returns false and has to leave the defaults in
 * place. The knob steps build on one another in a single emulator, while the single-slot cases and
 * the refused knob and slot texts each start from a fresh one. The settings test shares one
 * emulator between its two loops, so the order of its cases matters.
 */
#include <gtest/gtest.h>

#include "tests/support/trx88_emulator/EmulatorControlText.h"

namespace ZR {
namespace {

using namespace Trx88Wire;

// The values are placed by position, so the parameters have to stay in the order of the fields of
// Trx88ReplyKnobs. An offset of -1 means that the text named none.
Trx88ReplyKnobs Knobs(bool silent, uint32_t delay, int duplicates, Trx88Malformation malformation,
                      int offset, size_t chunk, bool clock) {
  return {silent, delay, duplicates, malformation, offset, chunk, clock};
}

TEST(EmulatorControlTextTest, KnobTextsChangeTheNamedKindsStepByStep) {
  using M = Trx88Malformation;
  const Trx88ReplyKnobs none;
  // Each row holds the state expected after its text and the ones before it. After
  // "all:duplicates=2", for example, the inquiry is still silent from the first step and the
  // project dump keeps its delay of 20 and chunk of 7, while the settings dump has nothing but the
  // 2 duplicates. In "project:default,malformed=long" the items work from left to right: the reset
  // comes first, and the malformation is then set on clean knobs.
  const struct {
    const char *text;
    Trx88ReplyKnobs inquiry;
    Trx88ReplyKnobs project;
    Trx88ReplyKnobs settings;
  } steps[] = {
      {"inquiry:silent", Knobs(true, 0, 0, M::kNone, -1, 0, false), none, none},
      {"project:chunk=7,clock,delay=20", Knobs(true, 0, 0, M::kNone, -1, 0, false),
       Knobs(false, 20, 0, M::kNone, -1, 7, true), none},
      {"all:duplicates=2", Knobs(true, 0, 2, M::kNone, -1, 0, false),
       Knobs(false, 20, 2, M::kNone, -1, 7, true), Knobs(false, 0, 2, M::kNone, -1, 0, false)},
      {"settings:malformed=header@5,clock=1", Knobs(true, 0, 2, M::kNone, -1, 0, false),
       Knobs(false, 20, 2, M::kNone, -1, 7, true),
       Knobs(false, 0, 2, M::kWrongHeaderByte, 5, 0, true)},
      {"inquiry:silent=0,malformed=short", Knobs(false, 0, 2, M::kTooShort, -1, 0, false),
       Knobs(false, 20, 2, M::kNone, -1, 7, true),
       Knobs(false, 0, 2, M::kWrongHeaderByte, 5, 0, true)},
      {"project:default,malformed=long", Knobs(false, 0, 2, M::kTooShort, -1, 0, false),
       Knobs(false, 0, 0, M::kTooLong, -1, 0, false),
       Knobs(false, 0, 2, M::kWrongHeaderByte, 5, 0, true)},
      {"all:default", none, none, none},
  };
  LTrx88Emulator emulator;
  for (const auto &step : steps) {
    std::string error;
    // A refused step ends the test, since the rows after it count on its change.
    ASSERT_TRUE(ApplyTrx88KnobsText(step.text, emulator, error)) << step.text << ": " << error;
    EXPECT_EQ(emulator.GetKnobs(Trx88ReplyKind::kInquiryReply), step.inquiry) << step.text;
    EXPECT_EQ(emulator.GetKnobs(Trx88ReplyKind::kProjectDump), step.project) << step.text;
    EXPECT_EQ(emulator.GetKnobs(Trx88ReplyKind::kSettingsDump), step.settings) << step.text;
  }
}

TEST(EmulatorControlTextTest, ABadKnobTextChangesNothing) {
  // Besides missing names, missing values and numbers out of range, the list has
  // "all:silent,unknown", where a good item stands before a bad one. The good item must not be
  // applied, so a text has to be checked to its end before it changes anything. "Project:silent"
  // shows that kinds are matched with their case.
  for (const char *text :
       {"project", "bogus:silent", "project:", "project:delay=", "project:delay=x",
        "project:delay=600001", "project:duplicates=17", "project:chunk=-1", "project:clock=2",
        "project:malformed=header@x", "project:malformed=short@3", "project:malformed=odd",
        "all:silent,unknown", "project:silent,,clock", "Project:silent"}) {
    // A fresh emulator for each text keeps a change let through by one of them from being blamed
    // on the next.
    LTrx88Emulator emulator;
    std::string error;
    EXPECT_FALSE(ApplyTrx88KnobsText(text, emulator, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    for (Trx88ReplyKind kind : {Trx88ReplyKind::kInquiryReply, Trx88ReplyKind::kProjectDump,
                                Trx88ReplyKind::kSettingsDump}) {
      EXPECT_EQ(emulator.GetKnobs(kind), Trx88ReplyKnobs{}) << text;
    }
  }
}

TEST(EmulatorControlTextTest, SlotTextsFillOneSlotOrAll) {
  ProjectBytes someBytes{};
  someBytes[0] = 0xAB;
  // A project has 880 bytes, so the first and the last are set here. A hex text that is cut short
  // or shifted would lose one of them.
  someBytes[879] = 0x01;
  const std::string hex = "hex=" + ToHex(someBytes);
  // A bare "pattern" uses the slot's own number as its seed, so slot 3 gets pattern 3, while
  // "pattern=17" names the seed and leaves the slot number out of it.
  const struct {
    std::string text;
    int slot;
    ProjectBytes expected;
  } cases[] = {
      {"3:pattern", 3, MakePatternProject(3)},
      {"3:pattern=17", 3, MakePatternProject(17)},
      {"0:zeros", 0, ProjectBytes{}},
      {"127:" + hex, 127, someBytes},
  };
  for (const auto &c : cases) {
    LTrx88Emulator emulator;
    std::string error;
    ASSERT_TRUE(ApplyTrx88SlotText(c.text, emulator, error)) << c.text << ": " << error;
    EXPECT_EQ(emulator.GetSlot(c.slot), c.expected) << c.text;
    // Looks at a slot that was not named: slot 1 when slot 0 was filled, otherwise slot 0.
    EXPECT_EQ(emulator.GetSlot(c.slot == 0 ? 1 : 0), MakeDefaultProject()) << c.text;
  }
  LTrx88Emulator emulator;
  std::string error;
  ASSERT_TRUE(ApplyTrx88SlotText("all:pattern", emulator, error)) << error;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // The slots get different contents, each from its own number, so filling them with one shared
    // pattern would fail here.
    ASSERT_EQ(emulator.GetSlot(slot), MakePatternProject(static_cast<uint32_t>(slot))) << slot;
  }
  ASSERT_TRUE(ApplyTrx88SlotText("all:defaults", emulator, error)) << error;
  // Slot 99 held pattern 99 a moment ago, so finding the default there shows that the second text
  // replaced it.
  EXPECT_EQ(emulator.GetSlot(99), MakeDefaultProject());
}

TEST(EmulatorControlTextTest, ABadSlotTextChangesNothing) {
  // 4294967296 is 2 to the power of 32, one more than a uint32_t holds. A parser that let it wrap
  // would take it for seed 0. "3:hex=00" is valid hex but one byte long, where a whole project is
  // needed.
  for (const char *text : {"3", "128:defaults", "-1:defaults", "x:defaults", ":defaults",
                           "3:nothing", "3:pattern=", "3:pattern=4294967296", "3:hex=00",
                           "3:defaults=1", "3:hex=" /* no bytes */}) {
    LTrx88Emulator emulator;
    std::string error;
    EXPECT_FALSE(ApplyTrx88SlotText(text, emulator, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(emulator.GetSlot(3), MakeDefaultProject()) << text;
  }
}

TEST(EmulatorControlTextTest, SettingsTextsSetTheBlock) {
  SettingsBytes block{};
  // A value with bit 7 set in the last byte, so a block cut short or masked to 7 bits would not
  // compare equal.
  block[55] = 0x99;
  const struct {
    std::string text;
    SettingsBytes expected;
  } cases[] = {
      {"pattern", MakeSettingsBlock(PatternSettingsValues(0))},
      {"pattern=5", MakeSettingsBlock(PatternSettingsValues(5))},
      {"hex=" + ToHex(block), block},
      {"defaults", MakeDefaultSettings()},
  };
  // One emulator serves both loops. The last good case is "defaults", which puts back the state
  // that the refused texts below are compared with, so a new case has to go before it.
  LTrx88Emulator emulator;
  for (const auto &c : cases) {
    std::string error;
    ASSERT_TRUE(ApplyTrx88SettingsText(c.text, emulator, error)) << c.text << ": " << error;
    EXPECT_EQ(emulator.GetSettings(), c.expected) << c.text;
  }
  // "zeros" is a word for slots and is refused here.
  for (const char *text : {"", "zeros", "pattern=x", "hex=0011", "defaults=2"}) {
    std::string error;
    EXPECT_FALSE(ApplyTrx88SettingsText(text, emulator, error)) << text;
    EXPECT_EQ(emulator.GetSettings(), MakeDefaultSettings()) << text;
  }
}

}  // namespace
}  // namespace ZR
