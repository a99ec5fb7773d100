// The notes the group editors give their pads, checked against notes worked out here from the
// scales' intervals and the scale list's order: every scale of the list from a low and a high
// root (where the notes stop at 127, and such a group is no longer recognised), the chromatic
// keyboard's semitones and the drum block's rising notes; and the note reader's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/trx88_ui/GroupEditorsTestSupport.h"

namespace ZR::Testing {

namespace {

// The scale list's items, in order, with the semitones of each scale above the root (a row that
// runs past one octave repeats an octave higher).
struct SListedScale {
  const char *name;
  std::vector<int> intervals;
};
const SListedScale kListedScales[] = {
    {"Major", {0, 2, 4, 5, 7, 9, 11}},
    {"Melodic Minor", {0, 2, 3, 5, 7, 9, 11}},
    {"Harmonic Minor", {0, 2, 3, 5, 7, 8, 11}},
    {"Major Pentatonic", {0, 2, 4, 7, 9}},
    {"Minor Pentatonic", {0, 3, 5, 7, 10}},
    {"Dorian", {0, 2, 3, 5, 7, 9, 10}},
    {"Phrygian", {0, 1, 3, 5, 7, 8, 10}},
    {"Lydian", {0, 2, 4, 6, 7, 9, 11}},
    {"Mixolydian", {0, 2, 4, 5, 7, 9, 10}},
    {"Aoelian", {0, 2, 3, 5, 7, 8, 10}},
    {"Locrian", {0, 1, 3, 5, 6, 8, 10}},
    {"Blues", {0, 3, 5, 6, 7, 10}},
    {"Flamenco", {0, 1, 4, 5, 7, 8, 11}},
    {"Hungarian", {0, 2, 3, 6, 7, 8, 11}},
    // Seven steps that end on the octave itself: the eighth pad plays the seventh's note again.
    {"Whole Tone", {0, 2, 4, 6, 8, 10, 12}},
};

// The note of pad b of a row playing the scale from root, and that note as stored (at most 127).
int ScaleNoteAbove(const SListedScale &scale, int root, int b) {
  const int cycle = static_cast<int>(scale.intervals.size());
  return root + scale.intervals[b % cycle] + 12 * (b / cycle);
}
int ListedScaleNote(const SListedScale &scale, int root, int b) {
  return std::min(127, ScaleNoteAbove(scale, root, b));
}

class GroupEditorNotesTest : public GroupEditorsTest {
 protected:
  // Picks the root with the pointer; the octave is picked last and always changes, so the
  // editor writes its notes with the root, octave and scale all final.
  void PickRoot(EGroupEditor editor, int note, int octaveRow) {
    PickRow(editor, L"baseNoteComboBox", note);
    const int other = octaveRow == 0 ? 1 : 0;
    if (Combo(editor, L"octaveComboBox")->GetSelectedIndex() != other) {
      PickRow(editor, L"octaveComboBox", other);
    }
    PickRow(editor, L"octaveComboBox", octaveRow);
  }
  void StoreNote(int pad, int note) {
    StorePadByte(pad, kPadParamBaseNote, static_cast<uint8_t>(note % 12));
    StorePadByte(pad, kPadParamOctave, static_cast<uint8_t>(note / 12));
  }
};

TEST_F(GroupEditorNotesTest, EveryListedScaleGivesTheRowItsNotesAndAGroupLimitedAt127IsNotKnown) {
  constexpr int kRow2 = 16;
  constexpr int kRow3 = 24;
  StorePadByte(kRow2, kPadParamGroupByte, 0x41);
  StorePadByte(kRow3, kPadParamGroupByte, 0x42);
  const RCPtr<LComboBox> scaleList = Combo(EGroupEditor::kScaled, L"comboBoxScale");
  ASSERT_EQ(scaleList->GetListBox()->GetItemCount(), 15);
  ASSERT_NO_FATAL_FAILURE(ShowEditor(EGroupEditor::kScaled, kRow2));

  const struct {
    const char *root;
    int octaveRow;
    int rootNote;
  } roots[] = {{"C1", 3, 36}, {"C8", 10, 120}};
  for (const auto &r : roots) {
    for (int position = 0; position < 15; ++position) {
      const SListedScale &scale = kListedScales[position];
      SCOPED_TRACE(testing::Message() << scale.name << " from " << r.root);
      ASSERT_EQ(Narrow(scaleList->GetItemData(position)->ToString()), scale.name);
      // Back on row 2 (its notes may match no scale yet).
      SetGroup(EGroupEditor::kScaled, kRow2);
      ASSERT_NO_FATAL_FAILURE(PickRow(EGroupEditor::kScaled, L"comboBoxScale", position));
      ASSERT_NO_FATAL_FAILURE(PickRoot(EGroupEditor::kScaled, 0, r.octaveRow));
      bool limited = false;
      for (int b = 0; b < 8; ++b) {
        const int note = ListedScaleNote(scale, r.rootNote, b);
        limited = limited || ScaleNoteAbove(scale, r.rootNote, b) > 127;
        EXPECT_EQ(StoredPadByte(kRow2 + b, kPadParamBaseNote), note % 12) << "pad " << b;
        EXPECT_EQ(StoredPadByte(kRow2 + b, kPadParamOctave), note / 12) << "pad " << b;
      }
      AppIdle();

      // Another group selects another scale; showing this one again finds its scale, unless
      // its notes were limited.
      const int otherPosition = (position + 1) % 15;
      for (int b = 0; b < 8; ++b) {
        StoreNote(kRow3 + b, ListedScaleNote(kListedScales[otherPosition], 48, b));
      }
      ASSERT_EQ(SetGroup(EGroupEditor::kScaled, kRow3), S_OK);
      ASSERT_EQ(scaleList->GetSelectedIndex(), otherPosition);
      TakeWrites();
      if (limited) {
        EXPECT_EQ(SetGroup(EGroupEditor::kScaled, kRow2), E_FAIL);
        EXPECT_EQ(scaleList->GetSelectedIndex(), otherPosition);
      } else {
        EXPECT_EQ(SetGroup(EGroupEditor::kScaled, kRow2), S_OK);
        EXPECT_EQ(scaleList->GetSelectedIndex(), position);
      }
      EXPECT_EQ(Narrow(Combo(EGroupEditor::kScaled, L"baseNoteComboBox")->GetText()), "C");
      EXPECT_EQ(Combo(EGroupEditor::kScaled, L"octaveComboBox")->GetSelectedIndex(),
                r.octaveRow);
      // Showing writes nothing.
      EXPECT_TRUE(TakeWrites().empty());
    }
  }
}

TEST_F(GroupEditorNotesTest, KeyboardAndDrumPadsPlayRisingSemitonesInShapeOrderUpTo127) {
  const std::vector<int> chromaticOffsets = {0, 9, 1, 10, 2, 3, 12, 4, 13, 5, 14, 6, 7};
  const std::vector<int> drumOffsets = {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27};
  const struct {
    EGroupEditor editor;
    int anchor;
    uint8_t groupByte;
    const std::vector<int> *offsets;
    int note;       // row of the note list
    int octaveRow;  // row of the octave list ("-2" is row 0)
    int root;
  } cases[] = {
      {EGroupEditor::kChromatic, 8, 0x21, &chromaticOffsets, 0, 5, 60},
      // F8: three notes, then 127 for the other ten pads.
      {EGroupEditor::kChromatic, 8, 0x21, &chromaticOffsets, 5, 10, 125},
      {EGroupEditor::kChromatic, 48, 0x22, &chromaticOffsets, 0, 0, 0},
      {EGroupEditor::kDrum, 0, 0x61, &drumOffsets, 0, 3, 36},
      {EGroupEditor::kDrum, 36, 0x62, &drumOffsets, 0, 10, 120},
      // G8 is the top note already: every pad plays 127.
      {EGroupEditor::kDrum, 36, 0x62, &drumOffsets, 7, 10, 127},
      {EGroupEditor::kDrum, 18, 0x63, &drumOffsets, 2, 3, 38},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << GroupEditorName(c.editor) << " at " << c.anchor
                                    << " from " << c.root);
    StorePadByte(c.anchor, kPadParamGroupByte, c.groupByte);
    ASSERT_NO_FATAL_FAILURE(ShowEditor(c.editor, c.anchor));
    TakeWrites();
    ASSERT_NO_FATAL_FAILURE(PickRoot(c.editor, c.note, c.octaveRow));
    for (size_t k = 0; k < c.offsets->size(); ++k) {
      const int pad = c.anchor + (*c.offsets)[k];
      const int note = std::min(127, c.root + static_cast<int>(k));
      EXPECT_EQ(StoredPadByte(pad, kPadParamBaseNote), note % 12) << "pad " << pad;
      EXPECT_EQ(StoredPadByte(pad, kPadParamOctave), note / 12) << "pad " << pad;
    }
    // Only base notes and octaves of the group's pads were written.
    for (int32_t id : TakeWrites()) {
      const int pad = id / 8;
      EXPECT_TRUE(id % 8 == kPadParamBaseNote || id % 8 == kPadParamOctave) << id;
      EXPECT_NE(std::find(c.offsets->begin(), c.offsets->end(), pad - c.anchor),
                c.offsets->end())
          << id;
    }
    StorePadByte(c.anchor, kPadParamGroupByte, 0);
    AppIdle();
  }
}

TEST_F(GroupEditorNotesTest, TheRootListsShowTheAnchorPadsNoteAfterEveryPickUpToG8) {
  // Rows of the two lists: notes C = 0 .. B = 11, octaves "-2" = 0 .. "8" = 10.
  enum class EPicked { kBaseNote, kOctave, kScale };
  const struct {
    EGroupEditor editor;
    int anchor;
    uint8_t groupByte;
    int storedNote;   // the anchor's root before the pick (base note, octave)
    int storedOctave;
    EPicked picked;
    int row;          // the row clicked
    int shownNote;    // what the lists show afterwards, and the anchor holds
    int shownOctave;
  } cases[] = {
      // A note past G picked at the top octave is G.
      {EGroupEditor::kDrum, 36, 0x62, 0, 10, EPicked::kBaseNote, 11, 7, 10},
      {EGroupEditor::kScaled, 16, 0x41, 0, 10, EPicked::kBaseNote, 9, 7, 10},
      {EGroupEditor::kChromatic, 8, 0x21, 0, 10, EPicked::kBaseNote, 8, 7, 10},
      {EGroupEditor::kDrum, 36, 0x62, 0, 10, EPicked::kBaseNote, 7, 7, 10},
      // The top octave picked with a note past G stays at octave 7.
      {EGroupEditor::kDrum, 0, 0x61, 11, 9, EPicked::kOctave, 10, 11, 9},
      {EGroupEditor::kScaled, 16, 0x41, 8, 9, EPicked::kOctave, 10, 8, 9},
      {EGroupEditor::kChromatic, 8, 0x21, 9, 9, EPicked::kOctave, 10, 9, 9},
      {EGroupEditor::kScaled, 16, 0x41, 7, 9, EPicked::kOctave, 10, 7, 10},
      // B8 as a file can hold it: another scale writes 127 from it, and G8 is shown.
      {EGroupEditor::kScaled, 16, 0x41, 11, 10, EPicked::kScale, 0, 7, 10},
      {EGroupEditor::kScaled, 16, 0x41, 11, 10, EPicked::kScale, 1, 7, 10},
      // Below the top octave a pick is shown as picked.
      {EGroupEditor::kDrum, 18, 0x63, 0, 3, EPicked::kBaseNote, 2, 2, 3},
      {EGroupEditor::kChromatic, 48, 0x22, 0, 5, EPicked::kOctave, 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << GroupEditorName(c.editor) << " at " << c.anchor << " from "
                                    << c.storedNote << "/" << c.storedOctave << ", row "
                                    << c.row << " picked");
    StorePadByte(c.anchor, kPadParamGroupByte, c.groupByte);
    StorePadByte(c.anchor, kPadParamBaseNote, static_cast<uint8_t>(c.storedNote));
    StorePadByte(c.anchor, kPadParamOctave, static_cast<uint8_t>(c.storedOctave));
    ASSERT_NO_FATAL_FAILURE(ShowEditor(c.editor, c.anchor));
    const RCPtr<LComboBox> baseNote = Combo(c.editor, L"baseNoteComboBox");
    const RCPtr<LComboBox> octave = Combo(c.editor, L"octaveComboBox");
    ASSERT_EQ(baseNote->GetSelectedIndex(), c.storedNote);
    ASSERT_EQ(octave->GetSelectedIndex(), c.storedOctave);
    switch (c.picked) {
      case EPicked::kBaseNote:
        ASSERT_NO_FATAL_FAILURE(ClickRow(c.editor, L"baseNoteComboBox", c.row));
        break;
      case EPicked::kOctave:
        ASSERT_NO_FATAL_FAILURE(ClickRow(c.editor, L"octaveComboBox", c.row));
        break;
      case EPicked::kScale: {
        // Another scale than the one shown, so that the pick is a change.
        const RCPtr<LComboBox> scale = Combo(c.editor, L"comboBoxScale");
        if (scale->GetSelectedIndex() == c.row) {
          ASSERT_NO_FATAL_FAILURE(PickRow(c.editor, L"comboBoxScale", c.row + 2));
          StorePadByte(c.anchor, kPadParamBaseNote, static_cast<uint8_t>(c.storedNote));
          StorePadByte(c.anchor, kPadParamOctave, static_cast<uint8_t>(c.storedOctave));
          SetGroup(c.editor, c.anchor);
        }
        ASSERT_NO_FATAL_FAILURE(PickRow(c.editor, L"comboBoxScale", c.row));
        break;
      }
    }
    EXPECT_EQ(StoredPadByte(c.anchor, kPadParamBaseNote), c.shownNote);
    EXPECT_EQ(StoredPadByte(c.anchor, kPadParamOctave), c.shownOctave);
    EXPECT_EQ(baseNote->GetSelectedIndex(), StoredPadByte(c.anchor, kPadParamBaseNote));
    EXPECT_EQ(octave->GetSelectedIndex(), StoredPadByte(c.anchor, kPadParamOctave));
    EXPECT_EQ(Narrow(baseNote->GetText()),
              Narrow(baseNote->GetItemData(c.shownNote)->ToString()));
    EXPECT_EQ(Narrow(octave->GetText()), Narrow(octave->GetItemData(c.shownOctave)->ToString()));
    // Showing the group again shows the same.
    SetGroup(c.editor, c.anchor);
    EXPECT_EQ(baseNote->GetSelectedIndex(), c.shownNote);
    EXPECT_EQ(octave->GetSelectedIndex(), c.shownOctave);
    StorePadByte(c.anchor, kPadParamGroupByte, 0);
    AppIdle();
  }
}

TEST_F(GroupEditorNotesTest, PadNotesAreReadOnlyFromPadsAndLimitedBeforeTheyAreCutToAByte) {
  const struct {
    uint8_t baseNote;
    uint8_t octave;
    int note;
  } cases[] = {
      {0, 3, 36},
      {7, 10, 127},
      {11, 10, 127},
      // 256: cut to a byte first it would read as 0.
      {4, 21, 127},
      {255, 255, 127},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.baseNote} << " + 12 x " << int{c.octave});
    StorePadByte(5, kPadParamBaseNote, c.baseNote);
    StorePadByte(5, kPadParamOctave, c.octave);
    PadList pads;
    pads.AddItem(5);
    Array<unsigned char> notes;
    EXPECT_EQ(GetPadNotes(pads, notes), S_OK);
    ASSERT_EQ(notes.GetCount(), 1);
    EXPECT_EQ(notes.GetConstData()[0], c.note);
  }

  // Pad 64 would be fader 1's first ids (512 and 515); they hold values, but are not read.
  StoreByte(512, 9);
  StoreByte(515, 2);
  StorePadByte(63, kPadParamBaseNote, 1);
  StorePadByte(63, kPadParamOctave, 4);
  PadList pads;
  for (unsigned char pad : {63, 64, 200, 255}) pads.AddItem(pad);
  Array<Variant> values;
  EXPECT_EQ(ReadPadParamValues(kPadParamBaseNote, pads, values), S_OK);
  ASSERT_EQ(values.GetCount(), 4);
  EXPECT_EQ(values.GetConstData()[0].GetInt32(), 1);
  for (int32_t i = 1; i < 4; ++i) {
    EXPECT_EQ(values.GetConstData()[i].GetType(), VariantType::Empty) << i;
  }
  Array<unsigned char> notes;
  EXPECT_EQ(GetPadNotes(pads, notes), S_OK);
  ASSERT_EQ(notes.GetCount(), 4);
  EXPECT_EQ(notes.GetConstData()[0], 49);
  for (int32_t i = 1; i < 4; ++i) EXPECT_EQ(notes.GetConstData()[i], 0) << i;
}

}  // namespace

}  // namespace ZR::Testing
