// Dragging the group presets from the presets panel onto the pad grid: what a drop writes into
// the project, where the grid takes a drop, the white outline it shows on the way, and the group
// button the written group byte brings.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZRFramework/Platform/FileDialogBackend.h"
#include "tests/support/ProjectFileReader.h"
#include "tests/support/ScriptedFileDialogBackend.h"
#include "tests/trx88_ui/PadDropsTestSupport.h"

namespace ZR::Testing {
namespace {

constexpr uint32_t kPurple = 0xFF800080u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF008000u;

std::vector<int32_t> Range(int32_t first, int32_t last) {
  std::vector<int32_t> pads;
  for (int32_t pad = first; pad <= last; ++pad) pads.push_back(pad);
  return pads;
}

class PresetDropTest : public PadDropsTest {};

TEST_F(PresetDropTest, ScaleKeyboardDroppedAbovePad61FillsTheTopRow) {
  DragLabelTo(L"scaledKeyboardLabel", PointerForPad(61));
  EXPECT_EQ(Byte(PadParamId(56, kPadParamGroupByte)), 0x41);
  const int notes[] = {36, 38, 40, 41, 43, 45, 47, 48};
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t pad = 56 + i;
    SCOPED_TRACE("pad " + std::to_string(pad));
    EXPECT_EQ(PadNote(pad), notes[i]);
    EXPECT_EQ(PadColour(pad, kPadParamOffColor), i == 0 || i == 7 ? kPurple : kBlue);
    EXPECT_EQ(PadColour(pad, kPadParamOnColor), kGreen);
    EXPECT_EQ(Byte(PadParamId(pad, kPadParamPolyMode)), 1);
    EXPECT_EQ(Byte(PadParamId(pad, kPadParamRouting)), 7);
    if (pad != 56) {
      EXPECT_EQ(Byte(PadParamId(pad, kPadParamGroupByte)), 0);
    }
    // The scaled editor, opened by the new button, repairs the channel 0 the drop wrote.
    EXPECT_EQ(Byte(PadParamId(pad, kPadParamMidiChannel)), 1);
  }
  EXPECT_EQ(GroupButtonNames(), std::vector<std::string>{"ScaledKeyboardGroupButton_65"});
  EXPECT_EQ(DisabledPads(), Range(56, 63));
  const RCPtr<LButton> button = GroupButton("ScaledKeyboardGroupButton_65");
  ASSERT_FALSE(button.IsNull());
  // Laid over the row: its lower left corner on pad 57's, the anchor's.
  const PointT<double> anchor = Pad(56)->GetRootPosition();
  const PointT<double> at = button->GetRootPosition();
  EXPECT_NEAR(at.x, anchor.x, 0.5);
  EXPECT_NEAR(at.y + button->GetRect().height, anchor.y + Pad(56)->GetRect().height, 0.5);
  EXPECT_GE(at.x + button->GetRect().width, Pad(63)->GetRootPosition().x);
  EXPECT_EQ(ShownEditors(), std::vector<std::string>{"scaledKeyboardPanel"});
  const RCPtr<LControl> editor =
      FindByPath(mMain, "viewDevice/parameterEditView/scaledKeyboardPanel");
  ASSERT_FALSE(editor.IsNull());
  const struct {
    const wchar_t *child;
    const char *text;
  } shown[] = {{L"comboBoxScale", "Major"}, {L"baseNoteComboBox", "C"}, {L"octaveComboBox", "1"}};
  for (const auto &s : shown) {
    const RCPtr<LControl> child = editor->GetChild(s.child);
    ASSERT_FALSE(child.IsNull()) << Narrow(s.child);
    EXPECT_EQ(Narrow(child->GetText()), s.text) << Narrow(s.child);
  }
  // The dropper is gone with its drag, and no preview is left.
  EXPECT_EQ(DroppersInPresets(), 0);
  EXPECT_TRUE(mGrid->GetDragAnchor().IsNull());
  EXPECT_EQ(WritesPastThePads(), std::vector<int32_t>{});
}

TEST_F(PresetDropTest, DrumPadsDroppedOnPad0CopyTheAnchorAndCountUpFromItsNote) {
  // The anchor's own sound and looks, which the block takes on.
  StoreByte(PadParamId(0, kPadParamBaseNote), 2);
  StoreByte(PadParamId(0, kPadParamOctave), 3);
  StoreByte(PadParamId(0, kPadParamMidiChannel), 5);
  StoreByte(PadParamId(0, kPadParamPolyMode), 1);
  StoreByte(PadParamId(0, kPadParamRouting), 3);
  Store(PadParamId(0, kPadParamOffColor), PadColourValue(10, 20, 30));
  Store(PadParamId(0, kPadParamOnColor), PadColourValue(200, 100, 50));
  Idle();
  DragLabelTo(L"drumPadLabel", PointerForPad(0));
  EXPECT_EQ(Byte(PadParamId(0, kPadParamGroupByte)), 0x61);
  const std::vector<int32_t> block = {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27};
  for (size_t i = 0; i < block.size(); ++i) {
    const int32_t pad = block[i];
    SCOPED_TRACE("pad " + std::to_string(pad));
    EXPECT_EQ(PadNote(pad), 38 + static_cast<int>(i));
    EXPECT_EQ(Byte(PadParamId(pad, kPadParamMidiChannel)), 5);
    EXPECT_EQ(Byte(PadParamId(pad, kPadParamPolyMode)), 1);
    EXPECT_EQ(Byte(PadParamId(pad, kPadParamRouting)), 3);
    EXPECT_EQ(PadColour(pad, kPadParamOffColor), 0xFF0A141Eu);
    EXPECT_EQ(PadColour(pad, kPadParamOnColor), 0xFFC86432u);
    if (pad != 0) {
      EXPECT_EQ(Byte(PadParamId(pad, kPadParamGroupByte)), 0);
    }
  }
  EXPECT_EQ(GroupButtonNames(), std::vector<std::string>{"DrumGroupButton_97"});
  std::vector<int32_t> sorted = block;
  EXPECT_EQ(DisabledPads(), sorted);
  EXPECT_EQ(ShownEditors(), std::vector<std::string>{"drumGroupPanel"});
}

TEST_F(PresetDropTest, ChromaticKeyboardDroppedOnPad13CoversRow1AndTheBlackKeysAbove) {
  DragLabelTo(L"chromaticKeyboardLabel", PointerForPad(13));
  EXPECT_EQ(Byte(PadParamId(8, kPadParamGroupByte)), 0x21);
  // The notes follow the shape's note order: white keys on row 1, black keys on row 2.
  const int32_t shape[] = {8, 17, 9, 18, 10, 11, 20, 12, 21, 13, 22, 14, 15};
  for (int32_t i = 0; i < 13; ++i) {
    const int32_t pad = shape[i];
    SCOPED_TRACE("pad " + std::to_string(pad));
    EXPECT_EQ(PadNote(pad), 36 + i);
    EXPECT_EQ(PadColour(pad, kPadParamOffColor), i == 0 || i == 12 ? kPurple : kBlue);
    EXPECT_EQ(PadColour(pad, kPadParamOnColor), kGreen);
    EXPECT_EQ(Byte(PadParamId(pad, kPadParamPolyMode)), 1);
    EXPECT_EQ(Byte(PadParamId(pad, kPadParamRouting)), 7);
    EXPECT_EQ(Byte(PadParamId(pad, kPadParamMidiChannel)), 1);
  }
  EXPECT_EQ(GroupButtonNames(), std::vector<std::string>{"ChromaticKeyboardGroupButton_33"});
  EXPECT_EQ(DisabledPads(),
            (std::vector<int32_t>{8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 20, 21, 22}));
  EXPECT_EQ(ShownEditors(), std::vector<std::string>{"chromaticKeyboardPanel"});
}

TEST_F(PresetDropTest, ADrumDropOnAHighNoteHoldsTheRestAt127) {
  StoreByte(PadParamId(36, kPadParamBaseNote), 0);
  StoreByte(PadParamId(36, kPadParamOctave), 10);
  Idle();
  DragLabelTo(L"drumPadLabel", PointerForPad(36));
  EXPECT_EQ(Byte(PadParamId(36, kPadParamGroupByte)), 0x61);
  const int32_t block[] = {36, 37, 38, 39, 44, 45, 46, 47, 52, 53, 54, 55, 60, 61, 62, 63};
  for (int32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(PadNote(block[i]), i < 8 ? 120 + i : 127) << "pad " << block[i];
  }
}

TEST_F(PresetDropTest, OnlyTheLeftButtonDragsAPreset) {
  for (const uint32_t button : {kButtonRight, kButtonMiddle}) {
    SCOPED_TRACE("button " + std::to_string(button));
    DragLabelTo(L"drumPadLabel", PointerForPad(0), button, true);
    EXPECT_EQ(DroppersInPresets(), 0);
    EXPECT_TRUE(mGrid->GetDragAnchor().IsNull());
    Release(PointerForPad(0), button);
    EXPECT_EQ(Byte(PadParamId(0, kPadParamGroupByte)), 0);
    EXPECT_TRUE(GroupButtonNames().empty());
  }
  EXPECT_EQ(mEngine->mWrittenIds, std::vector<int32_t>{});
  // While the left button drags, one dropper follows it, however often the pointer moves.
  DragLabelTo(L"drumPadLabel", PointerForPad(0), kButtonLeft, true);
  EXPECT_EQ(DroppersInPresets(), 1);
  PointerAt(PointerForPad(1));
  EXPECT_EQ(DroppersInPresets(), 1);
  Release(PointerForPad(1));
  EXPECT_EQ(DroppersInPresets(), 0);
  EXPECT_EQ(GroupButtonNames(), std::vector<std::string>{"DrumGroupButton_97"});
}

TEST_F(PresetDropTest, TheGridTakesADropWhereTheGroupFitsAndTouchesNoGroup) {
  const struct {
    const char *label;
    PadPresetType kind;
    int32_t target;
    int existingAnchor;         // -1: none
    uint8_t existingByte;
    double heightInTarget;      // where in the target pad the drag point lies
    bool accepted;
    int expectedAnchor;         // the preview's anchor, -1 none
  } cases[] = {
      {"drum on pad 0", kPadPresetDrum, 0, -1, 0, 0.2, true, 0},
      {"drum on pad 36 (row 4, column 4)", kPadPresetDrum, 36, -1, 0, 0.2, true, 36},
      {"drum in column 5", kPadPresetDrum, 5, -1, 0, 0.2, false, -1},
      {"drum in column 7", kPadPresetDrum, 31, -1, 0, 0.2, false, -1},
      {"drum in row 5", kPadPresetDrum, 40, -1, 0, 0.2, false, -1},
      {"drum in row 7", kPadPresetDrum, 59, -1, 0, 0.2, false, -1},
      {"chromatic on pad 13 anchors at 8", kPadPresetChromaticKeyboard, 13, -1, 0, 0.2, true, 8},
      {"chromatic on the top row", kPadPresetChromaticKeyboard, 60, -1, 0, 0.2, false, -1},
      {"scaled on pad 61 anchors at 56", kPadPresetScaledKeyboard, 61, -1, 0, 0.2, true, 56},
      // Over a group button the control under the drag point is the button: no anchor.
      {"scaled over a drum group's row", kPadPresetScaledKeyboard, 17, 0, 0x61, 0.2, false, -1},
      {"scaled on the row above a drum group", kPadPresetScaledKeyboard, 33, 0, 0x61, 0.2, true,
       32},
      {"drum beside a drum group", kPadPresetDrum, 4, 0, 0x61, 0.2, true, 4},
      {"drum overlapping a drum group", kPadPresetDrum, 2, 0, 0x61, 0.2, false, -1},
      {"drum above a drum group, pointer on the pad", kPadPresetDrum, 32, 0, 0x61, 0.1, true,
       32},
      {"drum above a drum group, pointer on its button", kPadPresetDrum, 32, 0, 0x61, 0.9, false,
       32},
      // The keyboard's button shows nothing over its free corners: the pad there is the target.
      {"scaled on a chromatic keyboard's free corner", kPadPresetScaledKeyboard, 8, 0, 0x21, 0.2,
       false, 8},
      {"chromatic on the row above a scaled keyboard", kPadPresetChromaticKeyboard, 9, 0, 0x41,
       0.2, true, 8},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    for (int32_t pad = 0; pad < kPadCount; ++pad) StoreByte(PadParamId(pad, kPadParamGroupByte), 0);
    if (c.existingAnchor >= 0) {
      StoreByte(PadParamId(c.existingAnchor, kPadParamGroupByte), c.existingByte);
    }
    Idle();
    const RCPtr<LDropper> dropper = MakeDropper(c.kind);
    ASSERT_FALSE(dropper.IsNull());
    const RCPtr<LControl> dragged(dropper.Get());
    const PointT<int32_t> pointer = PointerForPad(c.target, c.heightInTarget);
    LastNative().mCursor = pointer;
    EXPECT_EQ(mGrid->AcceptsDrop(dragged), c.accepted);
    mGrid->OnDragEnter(dragged);
    if (c.expectedAnchor < 0) {
      EXPECT_TRUE(mGrid->GetDragAnchor().IsNull());
    } else {
      ASSERT_FALSE(mGrid->GetDragAnchor().IsNull());
      EXPECT_EQ(mGrid->GetDragAnchor().Get(), Pad(c.expectedAnchor).Get());
    }
    mGrid->OnDragLeave(dragged);
    EXPECT_TRUE(mGrid->GetDragAnchor().IsNull());
    mPresets->RemoveChild(dragged);
  }
  // The table itself writes nothing past the pads' own ids.
  EXPECT_EQ(WritesPastThePads(), std::vector<int32_t>{});
}

TEST_F(PresetDropTest, TheLiftedPointDecidesWhereverThePointerIsOverTheGrid) {
  // The pointer holds the preset's lower left corner: the user lines the image up with a row and
  // lets go with the pointer in the gap below it, on the grid's border, or on a pad.
  const RectT<double> grid{mGrid->GetRootPosition().x, mGrid->GetRootPosition().y,
                           mGrid->GetRect().width, mGrid->GetRect().height};
  const auto below = [](const LControl &pad) {
    return pad.GetRootPosition().y + pad.GetRect().height;
  };
  const auto centreX = [](const LControl &pad) {
    return static_cast<int32_t>(pad.GetRootPosition().x + pad.GetRect().width / 2);
  };
  // Between two rows, and between the bottom row and the grid's edge.
  const int32_t gapBelowRow1 =
      static_cast<int32_t>((below(*Pad(9)) + Pad(1)->GetRootPosition().y) / 2);
  const int32_t bottomBorder = static_cast<int32_t>((below(*Pad(1)) + grid.y + grid.height) / 2);
  ASSERT_GT(Pad(1)->GetRootPosition().y - below(*Pad(9)), 2) << "no gap between the rows";
  ASSERT_GT(grid.y + grid.height - below(*Pad(1)), 2) << "no border below the pads";
  const int32_t columnGap =
      static_cast<int32_t>((Pad(0)->GetRootPosition().x + Pad(0)->GetRect().width +
                            Pad(1)->GetRootPosition().x) / 2);
  const struct {
    const char *where;
    const wchar_t *preset;
    PointT<int32_t> pointer;
    int32_t anchor;  // the preview's and the drop's, -1 none
    uint8_t groupByte;
  } cases[] = {
      {"drum, in the gap below pad 10", L"drumPadLabel", {centreX(*Pad(9)), gapBelowRow1}, 9, 0x61},
      {"drum, on pad 10", L"drumPadLabel", PointerForPad(9), 9, 0x61},
      {"scaled, in the gap below row 2", L"scaledKeyboardLabel",
       {centreX(*Pad(12)), gapBelowRow1}, 8, 0x41},
      {"drum, on the grid's border below pad 2", L"drumPadLabel",
       {centreX(*Pad(1)), bottomBorder}, 1, 0x61},
      // The lifted point lies above the grid.
      {"scaled, on the grid's top border", L"scaledKeyboardLabel",
       {centreX(*Pad(57)), static_cast<int32_t>(grid.y + 1)}, -1, 0},
      // The lifted point lies between two pads.
      {"drum, in the gap between two columns", L"drumPadLabel", {columnGap, gapBelowRow1}, -1, 0},
      // The lifted point would lie on pad 2, but the pointer is off the grid.
      {"drum, just below the grid", L"drumPadLabel",
       {centreX(*Pad(1)), static_cast<int32_t>(grid.y + grid.height + 3)}, -1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.where);
    for (int32_t pad = 0; pad < kPadCount; ++pad) StoreByte(PadParamId(pad, kPadParamGroupByte), 0);
    Idle();
    mEngine->mWrittenIds.clear();
    DragLabelTo(c.preset, c.pointer, kButtonLeft, true);
    if (c.anchor < 0) {
      EXPECT_TRUE(mGrid->GetDragAnchor().IsNull());
    } else {
      EXPECT_EQ(mGrid->GetDragAnchor().Get(), Pad(c.anchor).Get());
    }
    Release(c.pointer);
    std::vector<int32_t> carriers;
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
      if (Byte(PadParamId(pad, kPadParamGroupByte)) != 0) carriers.push_back(pad);
    }
    if (c.anchor < 0) {
      EXPECT_EQ(carriers, std::vector<int32_t>{});
      EXPECT_EQ(mEngine->mWrittenIds, std::vector<int32_t>{});
    } else {
      EXPECT_EQ(carriers, std::vector<int32_t>{c.anchor});
      EXPECT_EQ(Byte(PadParamId(c.anchor, kPadParamGroupByte)), c.groupByte);
    }
    EXPECT_EQ(DroppersInPresets(), 0);
  }
}

TEST_F(PresetDropTest, ADropperWithoutAPresetIsNotTaken) {
  const RCPtr<LDropper> dropper = MakeDropper(kPadPresetDrum);
  ASSERT_FALSE(dropper.IsNull());
  LastNative().mCursor = PointerForPad(0);
  const RCPtr<LControl> dragged(dropper.Get());
  for (const int payload : {0, 4, 255}) {
    SCOPED_TRACE(payload);
    RCPtr<LHolder<PadPresetType>> holder = LHolder<PadPresetType>::Create();
    *holder->GetValuePtr() = static_cast<PadPresetType>(payload);
    dropper->SetDragData(RCPtr<LRefCountedObject>(holder.Get()));
    EXPECT_FALSE(mGrid->AcceptsDrop(dragged));
    mGrid->OnDragEnter(dragged);
    EXPECT_TRUE(mGrid->GetDragAnchor().IsNull());
  }
  dropper->SetDragData(RCPtr<LRefCountedObject>(LHolder<int>::Create().Get()));
  EXPECT_FALSE(mGrid->AcceptsDrop(dragged));
  mPresets->RemoveChild(dragged);
}

// ---- The channel of a dropped group ----

class DroppedGroupChannelTest : public PadDropsTest {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<Platform::LScriptedFileDialogBackend>();
    mFileDialogs = backend.get();
    Platform::SetFileDialogBackend(std::move(backend));
    PadDropsTest::SetUp();
  }
  void TearDown() override {
    PadDropsTest::TearDown();
    Platform::SetFileDialogBackend(nullptr);
  }

  std::vector<int32_t> Channels(const std::vector<int32_t> &pads) const {
    std::vector<int32_t> channels;
    for (const int32_t pad : pads) channels.push_back(Byte(PadParamId(pad, kPadParamMidiChannel)));
    return channels;
  }

  Platform::LScriptedFileDialogBackend *mFileDialogs = nullptr;
};

// A drop writes channel 0 to every pad of its keyboard, and the pad editor, bound to its pad
// even while a group editor shows, gives its own pad channel 1 first. Whichever pad that is,
// every pad of the new group ends on channel 1, and the file saved keeps it, as does opening it.
TEST_F(DroppedGroupChannelTest, EveryPadOfADroppedGroupPlaysOnChannel1AndItsFileKeepsIt) {
  const struct {
    const char *name;
    const wchar_t *preset;
    int32_t clicked;  // the pad clicked before the drop; -1: PAD 1, shown since the start
    int32_t target;   // where the drag point lands
    std::vector<int32_t> group;
  } cases[] = {
      {"scaled keyboard on the shown pad 1", L"scaledKeyboardLabel", -1, 4, Range(0, 7)},
      {"scaled keyboard elsewhere", L"scaledKeyboardLabel", -1, 61, Range(56, 63)},
      {"chromatic keyboard on the pad just clicked", L"chromaticKeyboardLabel", 16, 20,
       {16, 25, 17, 26, 18, 19, 28, 20, 29, 21, 30, 22, 23}},
      {"chromatic keyboard elsewhere", L"chromaticKeyboardLabel", 0, 44,
       {40, 49, 41, 50, 42, 43, 52, 44, 53, 45, 54, 46, 47}},
      {"drum pads on the pad just clicked", L"drumPadLabel", 36, 36,
       {36, 37, 38, 39, 44, 45, 46, 47, 52, 53, 54, 55, 60, 61, 62, 63}},
      {"drum pads elsewhere", L"drumPadLabel", 0, 4,
       {4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23, 28, 29, 30, 31}},
  };
  const std::string path = (std::filesystem::path(mFolder.Path()) / "Dropped.TRX88").string();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // No group and no channel anywhere; the pad editor mends the one pad it is bound to.
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
      StoreByte(PadParamId(pad, kPadParamGroupByte), 0);
      StoreByte(PadParamId(pad, kPadParamMidiChannel), 0);
    }
    Idle();
    if (c.clicked >= 0) Click(*Pad(c.clicked));
    Idle();
    DragLabelTo(c.preset, PointerForPad(c.target));
    for (int pass = 0; pass < 3; ++pass) Idle();
    ASSERT_NE(Byte(PadParamId(c.group[0], kPadParamGroupByte)), 0) << "nothing was dropped";
    const std::vector<int32_t> channel1(c.group.size(), 1);
    EXPECT_EQ(Channels(c.group), channel1);

    mFileDialogs->QueueChosen({path});
    ASSERT_EQ(View().SaveProjectToFile(), 0);
    const std::optional<Trx88Wire::ProjectBytes> saved =
        ProjectBytesOfFile(ReadProjectFileBytes(path));
    ASSERT_TRUE(saved.has_value());
    std::vector<int32_t> savedChannels;
    for (const int32_t pad : c.group) {
      savedChannels.push_back(
          Trx88Wire::GetProjectValue(*saved, PadParamId(pad, kPadParamMidiChannel)).at(0));
    }
    EXPECT_EQ(savedChannels, channel1) << "in the file";

    for (const int32_t pad : c.group) StoreByte(PadParamId(pad, kPadParamMidiChannel), 9);
    Idle();
    mFileDialogs->QueueChosen({path});
    ASSERT_EQ(View().LoadProjectFromFile(), 0);
    for (int pass = 0; pass < 3; ++pass) Idle();
    EXPECT_EQ(Channels(c.group), channel1) << "after opening the file";
  }
}

// ---- The preview ----

class DropPreviewTest : public PadDropsTest {
 protected:
  // The window's pixel at a point of the grid's own coordinates.
  static uint32_t GridPixel(const LPixelBuffer<int32_t> &pixels, const LControl &grid, double x,
                            double y) {
    const PointT<double> origin = grid.GetRootPosition();
    return ReadPixel(pixels, static_cast<int32_t>(std::lround(origin.x + x)),
                     static_cast<int32_t>(std::lround(origin.y + y)));
  }
};

TEST_F(DropPreviewTest, AWhiteOutlineShowsWhereEachKindWouldLand) {
  const struct {
    const char *label;
    const wchar_t *preset;
    int32_t target;
    // Points on the outline, in the grid's coordinates, from the pads' rectangles.
    std::function<std::vector<PointT<double>>()> outline;
  } cases[] = {
      {"scaled keyboard on row 3", L"scaledKeyboardLabel", 27,
       [this] {
         const RectT<double> a = Pad(24)->GetRect();
         // The top and the bottom, 4 pixels above and below the row.
         return std::vector<PointT<double>>{{a.x + a.width / 2, a.y - 4},
                                            {a.x + a.width / 2, a.y + a.height + 4}};
       }},
      {"drum at pad 9", L"drumPadLabel", 9,
       [this] {
         const RectT<double> topLeft = Pad(33)->GetRect();
         const RectT<double> anchor = Pad(9)->GetRect();
         return std::vector<PointT<double>>{
             {topLeft.x - 2, topLeft.y + topLeft.height / 2},
             {topLeft.x + topLeft.width / 2, topLeft.y - 2},
             {anchor.x + anchor.width / 2, anchor.y + anchor.height + 2}};
       }},
      {"chromatic keyboard on row 2", L"chromaticKeyboardLabel", 18,
       [this] {
         const RectT<double> a = Pad(16)->GetRect();
         const RectT<double> black = Pad(25)->GetRect();
         return std::vector<PointT<double>>{
             {a.x + a.width / 2, a.y + a.height + 4},     // below the white keys
             {2, a.y + a.height / 2},                     // the left side
             {a.x + a.width + 2, (a.y + black.y) / 2}};  // up beside the first black key
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<PointT<double>> points = c.outline();
    const RCPtr<LPixelBuffer<int32_t>> before = Paint("before.png");
    ASSERT_FALSE(before.IsNull());
    for (const PointT<double> &p : points) {
      EXPECT_NE(GridPixel(*before, *mGrid, p.x, p.y) & 0xFFFFFF, 0xFFFFFFu)
          << "white before the drag at " << p.x << ", " << p.y;
    }
    DragLabelTo(c.preset, PointerForPad(c.target), kButtonLeft, true);
    ASSERT_FALSE(mGrid->GetDragAnchor().IsNull());
    const RCPtr<LPixelBuffer<int32_t>> during = Paint("during.png");
    ASSERT_FALSE(during.IsNull());
    for (const PointT<double> &p : points) {
      EXPECT_EQ(GridPixel(*during, *mGrid, p.x, p.y) & 0xFFFFFF, 0xFFFFFFu)
          << "not white during the drag at " << p.x << ", " << p.y;
    }
    // Leaving the grid takes the preview away and drops nothing.
    PointerAt({5, 5});
    EXPECT_TRUE(mGrid->GetDragAnchor().IsNull());
    Release({5, 5});
    EXPECT_TRUE(GroupButtonNames().empty());
  }
}

}  // namespace
}  // namespace ZR::Testing
