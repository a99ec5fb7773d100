// The fader editor in the program's main view with the real engine behind it: a click in the
// fader strip binds it to the fader, it shows the fader's stored values (controller numbers with
// their names, and no row or number for a value none stands for) without writing them back,
// every edit reaches the engine (a routing edit with CV on), a channel of 0 is repaired, and a
// picked note stays at most 127.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/trx88_ui/FaderTestSupport.h"

namespace ZR::Testing {

namespace {

// Checks the fader editor in both directions between its controls and the engine's stored values,
// with one fader picked before each test body runs. Values go in through StoreByte followed by
// Idle, which lets the change reach the controls. Edits go out through clicks, typing or
// SetSelectedIndex and are read back from the engine with StoredByte. Several tests first put a
// different, known value on show, so that a control that never updates cannot pass by luck.
constexpr int32_t kFader3 = 2;
// Written out as a number instead of being computed with FaderParamId, so that a shift in the
// parameter layout fails the binding test instead of moving both sides together. Fader indexes
// count from 0, so index 2 is the one labelled "FADER 3".
constexpr int32_t kFader3First = 532;

class FaderEditorTest : public FaderTest {
 protected:
  // The base SetUp has to come first: it opens the main window and finds the strip and the editor
  // that PickFader and the tests use.
  void SetUp() override {
    FaderTest::SetUp();
    PickFader(kFader3);
  }

  int32_t Id(uint32_t offset) const { return FaderParamId(kFader3, offset); }
  // Changes the engine only. The controls follow once notifications are delivered, so a test calls
  // Idle before it looks at them.
  void StoreByte(uint32_t offset, uint8_t value) { Store(Id(offset), Variant::FromByte(value)); }
  int32_t StoredByte(uint32_t offset) const { return Stored(Id(offset)).GetInt32(); }

  // Reads the ids in order from 0, so a value's position in the list is its parameter id.
  // ChangedIds relies on that to turn positions back into ids.
  std::vector<Variant> AllStored() const {
    std::vector<Variant> values;
    for (int32_t id = 0; id < kDeviceParamCount; ++id) values.push_back(Stored(id));
    return values;
  }
  // Every id whose value differs between the two pictures of the engine.
  static std::vector<int32_t> ChangedIds(const std::vector<Variant> &before,
                                         const std::vector<Variant> &after) {
    // Both pictures must have the same length, as two results of AllStored do, because the loop
    // runs over the first and indexes the second.
    std::vector<int32_t> changed;
    for (size_t id = 0; id < before.size(); ++id) {
      if (!before[id].IsEqual(after[id])) changed.push_back(static_cast<int32_t>(id));
    }
    return changed;
  }
};

// Compares the controls with whatever the engine holds at the start, so the test does not depend
// on particular default values.
TEST_F(FaderEditorTest, ClickingFader3ButtonBindsTheEditorToIds532To541AndShowsItsValues) {
  EXPECT_EQ(Narrow(FaderChild<LLabel>(L"faderNameLabel")->GetText()), "FADER 3");
  EXPECT_EQ(mFaderEditor->GetFirstParamID(), kFader3First);
  EXPECT_EQ(mFaderEditor->GetIndex(), kFader3);
  EXPECT_EQ(mFaderEditor->GetNumParams(), 10);
  EXPECT_TRUE(mFaderEditor->IsShown(true));
  EXPECT_FALSE(mEditor->IsShown(true));
  EXPECT_TRUE(FaderButton(kFader3)->IsOn());

  // The stored values came down to the editor.
  EXPECT_EQ(Combo(L"faderStyleComboBox")->GetSelectedIndex(), StoredByte(kFaderParamStyle));
  EXPECT_EQ(Combo(L"baseNoteComboBox")->GetSelectedIndex(), StoredByte(kFaderParamNote));
  // Channels are stored from 1 while rows count from 0, so a stored 5 is row 4.
  EXPECT_EQ(Combo(L"midiChannelComboBox")->GetSelectedIndex(),
            StoredByte(kFaderParamMidiChannel) - 1);
  EXPECT_EQ(ShownNumber(*Selector(L"cc1CCSelector")),
            std::to_string(StoredByte(kFaderParamCC1)));
  EXPECT_EQ(FaderChild<LColorSelectionPanel>(L"tipColorPanel")->GetColorNumber(),
            VariantToColor(Stored(Id(kFaderParamTipColor))));

  // A value of another fader does not reach this editor.
  StoreByte(kFaderParamStyle, 0);
  Idle();
  // Same offset, next fader: index 3 is FADER 4. An editor that looked at the offset alone would
  // move its style list from row 0 to row 1 here.
  Store(FaderParamId(3, kFaderParamStyle), Variant::FromByte(1));
  Idle();
  EXPECT_EQ(Combo(L"faderStyleComboBox")->GetSelectedIndex(), 0);
}

// Compares the whole engine before and after each edit, so a write to a neighbouring parameter or
// to another fader fails as well as a missing one.
TEST_F(FaderEditorTest, EachEditReachesItsOwnIdOfTheFaderAndNothingElse) {
  // Start from values that every edit below changes.
  StoreByte(kFaderParamMessageType, 1);
  StoreByte(kFaderParamNote, 0);
  StoreByte(kFaderParamMidiChannel, 1);
  StoreByte(kFaderParamOctave, 0);
  // CV is already on, so the bit that a routing edit forces on cannot blur the result: USB gives 4
  // + 1 = 5, then MIDI gives 5 + 2 = 7.
  StoreByte(kFaderParamRouting, 4);
  StoreByte(kFaderParamStyle, 0);
  Idle();
  // The cases build on each other and must stay in this order. "Double" comes before the CC 2
  // edit, a note other than Off comes before the octave edit, and the MIDI click expects the USB
  // bit left by the one before. Note row 1 with octave row 3 makes 12 x 3 + 1 - 1 = 36, far below
  // 127, so the note limit changes no second id.
  const struct {
    const char *what;
    std::function<void()> edit;
    uint32_t offset;
    int32_t written;
  } cases[] = {
      {"Double (2 CC)", [&] { Combo(L"numCCsComboBox")->SetSelectedIndex(1); },
       kFaderParamMessageType, 2},
      {"note C", [&] { Combo(L"baseNoteComboBox")->SetSelectedIndex(1); }, kFaderParamNote, 1},
      {"Channel 5", [&] { Combo(L"midiChannelComboBox")->SetSelectedIndex(4); },
       kFaderParamMidiChannel, 5},
      {"octave 1", [&] { Combo(L"octaveComboBox")->SetSelectedIndex(3); }, kFaderParamOctave, 3},
      {"Pan", [&] { Combo(L"faderStyleComboBox")->SetSelectedIndex(1); }, kFaderParamStyle, 1},
      {"USB on", [&] { Click(*FaderChild<LButton>(L"sendToUSBButton")); }, kFaderParamRouting, 5},
      {"MIDI on", [&] { Click(*FaderChild<LButton>(L"sendToMidiButton")); }, kFaderParamRouting,
       7},
      {"CC 1 typed", [&] {
         const RCPtr<LTextBox> text = Selector(L"cc1CCSelector")->GetNumericUpDown()->GetTextBox();
         Click(*text);
         // Selects the whole text, so that the typed digits replace the old number instead of
         // being added to it. Return then commits the entry.
         text->SelectRange(0, -1);
         Type(L"74");
         Key(kPadKeyReturn);
       }, kFaderParamCC1, 74},
      {"CC 2 set", [&] { Selector(L"cc2CCSelector")->SetRealValue(99.4); }, kFaderParamCC2, 99},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, since earlier edits stay in the engine. CC 1 and CC 2 get no
    // starting value above, so their cases need stored numbers other than 74 and 99; otherwise the
    // list of changed ids would be empty.
    const std::vector<Variant> before = AllStored();
    c.edit();
    // Read before Idle, so the edit has to reach the engine during the call itself and not with a
    // later notification.
    EXPECT_EQ(StoredByte(c.offset), c.written);
    EXPECT_EQ(ChangedIds(before, AllStored()), std::vector<int32_t>{Id(c.offset)});
    Idle();
  }

  // The colours go as colour parameters.
  const struct {
    const wchar_t *picker;
    uint32_t offset;
  } colours[] = {{L"faderColorPanel", kFaderParamFaderColor},
                 {L"tipColorPanel", kFaderParamTipColor}};
  for (const auto &c : colours) {
    SCOPED_TRACE(Narrow(c.picker));
    const std::vector<Variant> before = AllStored();
    FaderChild<LColorSelectionPanel>(c.picker)->SetRealValue(0xFF123456u);
    EXPECT_EQ(VariantToColor(Stored(Id(c.offset))), 0xFF123456u);
    // The stored array has three elements, though the colour number has four bytes; VariantToColor
    // still gives back the opaque FF on top.
    EXPECT_EQ(Stored(Id(c.offset)).GetArrayCount(), 3u);
    EXPECT_EQ(ChangedIds(before, AllStored()), std::vector<int32_t>{Id(c.offset)});
    Idle();
  }
}

// Covers named controllers, including both ends 0 and 127, and numbers such as 3 and 119 that have
// no name of their own and show "Controller" with the number.
TEST_F(FaderEditorTest, ControllerNumbersShowTheirNames) {
  const struct {
    uint8_t number;
    const char *name;
  } cases[] = {
      {7, "Channel Volume"}, {64, "Sustain Pedal"},   {99, "NRPN MSB"},
      {127, "Poly Mode On"}, {0, "Bank Select"},      {3, "Controller 3"},
      {95, "Effects 5 Depth"}, {119, "Controller 119"},
  };
  for (const auto &c : cases) {
    // The braces turn the byte into an int, because a uint8_t would be printed as a character in
    // the failure message.
    SCOPED_TRACE(int{c.number});
    for (const auto &[offset, name] : {std::pair{kFaderParamCC1, L"cc1CCSelector"},
                                      std::pair{kFaderParamCC2, L"cc2CCSelector"}}) {
      StoreByte(offset, c.number);
      Idle();
      EXPECT_EQ(ShownNumber(*Selector(name)), std::to_string(c.number));
      EXPECT_EQ(ShownName(*Selector(name)), c.name);
    }
  }
}

TEST_F(FaderEditorTest, MessageTypeChoosesOneOrTwoCCsAndEnablesTheSecond) {
  const RCPtr<LComboBox> type = Combo(L"numCCsComboBox");
  const RCPtr<LNumberBoxTextSelector> cc2 = Selector(L"cc2CCSelector");
  // A stored 2 stands before each other value, so every case starts from the opposite state: the
  // row has to leave "Double" and the second CC has to be switched off again. Both 0 and 1 show as
  // "Single", and neither is rewritten to the other.
  const struct {
    uint8_t stored;
    int32_t row;  // -1: none, with no text
    const char *text;
    bool cc2Enabled;
  } cases[] = {
      {2, 1, "Double (2 CC)", true}, {0, 0, "Single (1 CC)", false},
      {2, 1, "Double (2 CC)", true}, {1, 0, "Single (1 CC)", false},
      {2, 1, "Double (2 CC)", true}, {3, -1, "", false},
      {2, 1, "Double (2 CC)", true}, {255, -1, "", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(int{c.stored});
    StoreByte(kFaderParamMessageType, c.stored);
    Idle();
    EXPECT_EQ(type->GetSelectedIndex(), c.row);
    EXPECT_EQ(Narrow(type->GetText()), c.text);
    EXPECT_EQ(cc2->IsEnabled(false), c.cc2Enabled);
    EXPECT_EQ(StoredByte(kFaderParamMessageType), c.stored);
    // An empty queue after Idle means that showing the value left no further change waiting to be
    // delivered.
    EXPECT_EQ(GetApplicationNotificationCenter()->GetQueuedCount(), 0);
  }
  // The user's choice is the CC count.
  type->SetSelectedIndex(1);
  EXPECT_EQ(StoredByte(kFaderParamMessageType), 2);
  Idle();
  EXPECT_TRUE(cc2->IsEnabled(false));
  type->SetSelectedIndex(0);
  EXPECT_EQ(StoredByte(kFaderParamMessageType), 1);
  Idle();
  EXPECT_FALSE(cc2->IsEnabled(false));
}

// Reaches the enabled state both ways: first by a user's pick of C, then by a stored B.
TEST_F(FaderEditorTest, TheNoteEnablesTheOctaveUnlessItIsOff) {
  const RCPtr<LComboBox> note = Combo(L"baseNoteComboBox");
  const RCPtr<LComboBox> octave = Combo(L"octaveComboBox");
  StoreByte(kFaderParamNote, 0);
  Idle();
  EXPECT_EQ(Narrow(note->GetText()), "Off");
  EXPECT_FALSE(octave->IsEnabled(false));
  note->SetSelectedIndex(1);
  EXPECT_EQ(StoredByte(kFaderParamNote), 1);
  Idle();
  EXPECT_EQ(Narrow(note->GetText()), "C");
  EXPECT_TRUE(octave->IsEnabled(false));
  StoreByte(kFaderParamNote, 12);
  Idle();
  EXPECT_EQ(Narrow(note->GetText()), "B");
  EXPECT_TRUE(octave->IsEnabled(false));
}

// Values a file or the controller may hold that no row stands for: no row and no text on show,
// nothing written back, the value left stored.
TEST_F(FaderEditorTest, StoredValuesNoRowStandsForSelectNoneAndStayStored) {
  // Each case goes from a valid value to the one under test. The lists end at note 12, octave 10,
  // channel 16 and style 1, and the cases try the first value past each end and a larger one. For
  // channels the row is one less than the value, so 16 is row 15 and 17 has none.
  const struct {
    uint32_t offset;
    const wchar_t *combo;
    uint8_t shownFirst;
    int32_t firstRow;
    uint8_t stored;
    int32_t row;
  } cases[] = {
      {kFaderParamNote, L"baseNoteComboBox", 3, 3, 12, 12},
      {kFaderParamNote, L"baseNoteComboBox", 3, 3, 13, -1},
      {kFaderParamNote, L"baseNoteComboBox", 3, 3, 200, -1},
      {kFaderParamOctave, L"octaveComboBox", 2, 2, 10, 10},
      {kFaderParamOctave, L"octaveComboBox", 2, 2, 11, -1},
      {kFaderParamOctave, L"octaveComboBox", 2, 2, 255, -1},
      {kFaderParamMidiChannel, L"midiChannelComboBox", 4, 3, 16, 15},
      {kFaderParamMidiChannel, L"midiChannelComboBox", 4, 3, 17, -1},
      {kFaderParamMidiChannel, L"midiChannelComboBox", 4, 3, 128, -1},
      {kFaderParamStyle, L"faderStyleComboBox", 1, 1, 0, 0},
      {kFaderParamStyle, L"faderStyleComboBox", 1, 1, 2, -1},
      {kFaderParamStyle, L"faderStyleComboBox", 1, 1, 77, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << Narrow(c.combo) << " " << int{c.stored});
    const RCPtr<LComboBox> combo = Combo(c.combo);
    // A low note, so that the octave rule never moves the octave here.
    StoreByte(kFaderParamNote, 1);
    Idle();
    StoreByte(c.offset, c.shownFirst);
    Idle();
    // Makes sure a row and a text are on show first; without that, an empty list afterwards would
    // prove nothing.
    ASSERT_EQ(combo->GetSelectedIndex(), c.firstRow);
    ASSERT_FALSE(combo->GetText().IsEmpty());
    StoreByte(c.offset, c.stored);
    Idle();
    EXPECT_EQ(combo->GetSelectedIndex(), c.row);
    if (c.row < 0) {
      EXPECT_EQ(Narrow(combo->GetText()), "");
    }
    EXPECT_EQ(StoredByte(c.offset), c.stored);
    EXPECT_EQ(GetApplicationNotificationCenter()->GetQueuedCount(), 0);
  }
}

// Goes from 7 to a value past 127 and back to 7, so both the blanking and the return of the text
// are seen for each value.
TEST_F(FaderEditorTest, AControllerNumberAbove127ShowsNoNumberAndNoName) {
  const RCPtr<LNumberBoxTextSelector> cc1 = Selector(L"cc1CCSelector");
  for (const uint8_t stored : {128, 200, 255}) {
    SCOPED_TRACE(int{stored});
    StoreByte(kFaderParamCC1, 7);
    Idle();
    ASSERT_EQ(ShownName(*cc1), "Channel Volume");
    StoreByte(kFaderParamCC1, stored);
    Idle();
    EXPECT_EQ(ShownNumber(*cc1), "");
    EXPECT_EQ(ShownName(*cc1), "");
    EXPECT_EQ(StoredByte(kFaderParamCC1), stored);
    EXPECT_EQ(GetApplicationNotificationCenter()->GetQueuedCount(), 0);
    // The number the box still holds shows again when it comes back.
    StoreByte(kFaderParamCC1, 7);
    Idle();
    EXPECT_EQ(ShownNumber(*cc1), "7");
    EXPECT_EQ(ShownName(*cc1), "Channel Volume");
  }
}

// Zero is the one channel value that is corrected; 17 and 128, also without a row, stay stored as
// they are.
TEST_F(FaderEditorTest, AChannelOfZeroIsRepairedToChannel1) {
  const RCPtr<LComboBox> channel = Combo(L"midiChannelComboBox");
  // Row 4 is shown first, so that ending on row 0 is a visible move.
  StoreByte(kFaderParamMidiChannel, 5);
  Idle();
  ASSERT_EQ(channel->GetSelectedIndex(), 4);
  StoreByte(kFaderParamMidiChannel, 0);
  // Delivers the change without a full Idle, to show that the repair is written to the engine as
  // the editor receives the 0. The Idle further down then brings the repaired 1 back to the list.
  GetApplicationNotificationCenter()->ProcessNotifications(false);
  EXPECT_EQ(StoredByte(kFaderParamMidiChannel), 1);
  Idle();
  EXPECT_EQ(channel->GetSelectedIndex(), 0);
  EXPECT_EQ(Narrow(channel->GetText()), "Channel 1");
}

TEST_F(FaderEditorTest, TheRoutingIsShownAsStoredAndAnEditOfItTurnsCVOn) {
  const RCPtr<LButton> usb = FaderChild<LButton>(L"sendToUSBButton");
  const RCPtr<LButton> midi = FaderChild<LButton>(L"sendToMidiButton");
  const RCPtr<LButton> cv = FaderChild<LButton>(L"sendToCVButton");
  // Shown from every other value, so that each button changes on the way in.
  const struct {
    uint8_t stored;
    bool usbOn;
    bool midiOn;
    bool cvOn;
  } cases[] = {
      {3, true, true, false}, {4, false, false, true}, {0, false, false, false},
      {7, true, true, true},  {6, false, true, true},  {0xF9, true, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(int{c.stored});
    StoreByte(kFaderParamRouting, c.stored);
    Idle();
    EXPECT_EQ(StoredByte(kFaderParamRouting), c.stored);
    EXPECT_EQ(GetApplicationNotificationCenter()->GetQueuedCount(), 0);
    EXPECT_EQ(usb->IsOn(), c.usbOn);
    EXPECT_EQ(midi->IsOn(), c.midiOn);
    EXPECT_EQ(cv->IsOn(), c.cvOn);
  }

  // The user's edits write the CV bit on, whichever button they press.
  const struct {
    const char *what;
    uint8_t stored;
    // A reference to one of the three button pointers above, which have to outlive this table.
    const RCPtr<LButton> &button;
    int32_t written;
  } edits[] = {
      {"USB on from MIDI only", 2, usb, 7},
      {"MIDI off from USB and MIDI", 3, midi, 5},
      {"CV off from all three", 7, cv, 7},
      {"CV on from USB only", 1, cv, 5},
  };
  for (const auto &e : edits) {
    SCOPED_TRACE(e.what);
    StoreByte(kFaderParamRouting, e.stored);
    Idle();
    Click(*e.button);
    EXPECT_EQ(StoredByte(kFaderParamRouting), e.written);
    Idle();
    EXPECT_EQ(StoredByte(kFaderParamRouting), e.written);
    // Matters most for the "CV off" case: the stored byte is 7 before and after, yet the button
    // must still end up on.
    EXPECT_TRUE(cv->IsOn());
  }
}

// The fader plays 12 x octave row + note row - 1 (note rows "Off", "C" .. "B"; octave rows "-2"
// .. "8"), and the controller holds at most 127: G8.
TEST_F(FaderEditorTest, PickedNotesAndOctavesStopAtG8) {
  enum class EList { kNote, kOctave };
  // One pick by the user: which list, and the row chosen in it. In both lists the row number
  // equals the stored byte, so one expected number serves for the row and the value.
  struct SPick {
    EList list;
    int32_t row;
  };
  // The list just picked is the one that gives way. Picking Ab (9) at octave row 10 makes 120 + 9
  // - 1 = 128, so the note drops to 8, which is 127. Picking octave row 10 while Ab is set makes
  // the same 128, but there the octave drops to 9 and the note stays. Off is accepted at octave
  // row 10 and leaves the octave alone.
  const struct {
    const char *what;
    uint8_t storedNote;  // before the picks
    uint8_t storedOctave;
    std::vector<SPick> picks;
    int32_t note;  // shown and stored afterwards
    int32_t octave;
  } cases[] = {
      {"E, octave 8, then B", 1, 2, {{EList::kNote, 5}, {EList::kOctave, 10}, {EList::kNote, 12}},
       8, 10},
      {"Ab at octave 8", 1, 10, {{EList::kNote, 9}}, 8, 10},
      {"G at octave 8", 1, 10, {{EList::kNote, 8}}, 8, 10},
      {"Off at octave 8", 5, 10, {{EList::kNote, 0}}, 0, 10},
      {"B below octave 8", 1, 9, {{EList::kNote, 12}}, 12, 9},
      {"octave 8 with B", 12, 2, {{EList::kOctave, 10}}, 12, 9},
      {"octave 8 with Ab", 9, 2, {{EList::kOctave, 10}}, 9, 9},
      {"octave 8 with G", 8, 2, {{EList::kOctave, 10}}, 8, 10},
      {"octave 8 with C", 1, 2, {{EList::kOctave, 10}}, 1, 10},
  };
  const RCPtr<LComboBox> note = Combo(L"baseNoteComboBox");
  const RCPtr<LComboBox> octave = Combo(L"octaveComboBox");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    StoreByte(kFaderParamNote, c.storedNote);
    StoreByte(kFaderParamOctave, c.storedOctave);
    Idle();
    for (const SPick &pick : c.picks) {
      (pick.list == EList::kNote ? note : octave)->SetSelectedIndex(pick.row);
      // Runs after every pick, so that in the case with several picks the next one meets controls
      // that are up to date.
      Idle();
    }
    EXPECT_EQ(StoredByte(kFaderParamNote), c.note);
    EXPECT_EQ(StoredByte(kFaderParamOctave), c.octave);
    EXPECT_EQ(note->GetSelectedIndex(), c.note);
    EXPECT_EQ(octave->GetSelectedIndex(), c.octave);
  }
}

// Stored values are shown, not picked: a note is not held against the octave shown before it,
// and a pair past G8 is shown as it is stored.
TEST_F(FaderEditorTest, AStoredNoteIsShownWhateverOctaveWasShownBeforeIt) {
  // In the first two cases the new note would pass 127 with the old octave but not with its own. B
  // with octave row 10 would make 131, while with its own row 7 it makes 84 + 12 - 1 = 95. The
  // third pair makes 131 by itself and must still be shown unchanged.
  const struct {
    const char *what;
    uint8_t firstNote;  // shown first
    uint8_t firstOctave;
    uint8_t note;  // then stored together
    uint8_t octave;
  } cases[] = {
      {"B5 after G8", 8, 10, 12, 7},
      {"Ab0 after C8", 1, 10, 9, 2},
      {"B8 after C1", 1, 3, 12, 10},
  };
  const RCPtr<LComboBox> note = Combo(L"baseNoteComboBox");
  const RCPtr<LComboBox> octave = Combo(L"octaveComboBox");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    StoreByte(kFaderParamNote, c.firstNote);
    StoreByte(kFaderParamOctave, c.firstOctave);
    Idle();
    // The note is stored before the octave and no Idle runs between them, so the note's change can
    // arrive while the old octave is still on show.
    StoreByte(kFaderParamNote, c.note);
    StoreByte(kFaderParamOctave, c.octave);
    Idle();
    EXPECT_EQ(note->GetSelectedIndex(), int{c.note});
    EXPECT_EQ(octave->GetSelectedIndex(), int{c.octave});
    EXPECT_EQ(StoredByte(kFaderParamNote), int{c.note});
    EXPECT_EQ(StoredByte(kFaderParamOctave), int{c.octave});
  }
}

}  // namespace

}  // namespace ZR::Testing
