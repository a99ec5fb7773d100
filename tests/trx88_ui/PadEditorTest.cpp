// The pad editor in the program's main view with the real engine behind it: picking a pad in the
// grid binds the editor to the pad, the editor shows the pad's stored values (and no row for a
// value no row stands for), every edit is written back, the note stays at most 127, and the
// colour pickers' menus swap and copy colours.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/Controls/TextBox.h"
#include "tests/support/CaughtText.h"
#include "tools/descriptor_lint/CreationCheck.h"
#include "tests/trx88_ui/PadGridTestSupport.h"

namespace ZR::Testing {

namespace {

constexpr int32_t kPad12 = 11;
constexpr int32_t kPad12First = 88;

uint32_t StoredColour(const Variant &value) { return VariantToColor(value); }

class PadEditorTest : public PadGridTest {
 protected:
  void SetUp() override {
    PadGridTest::SetUp();
    OpenMain();
    Idle();
  }

  // Picks pad 12 in the grid and lets the announced values arrive.
  void PickPad12() {
    Click(*Pad(kPad12));
    Idle();
  }

  RCPtr<LComboBox> BaseNote() const { return EditorChild<LComboBox>(L"baseNoteComboBox"); }
  RCPtr<LComboBox> Octave() const { return EditorChild<LComboBox>(L"octaveComboBox"); }
  RCPtr<LComboBox> Channel() const { return EditorChild<LComboBox>(L"midiChannelComboBox"); }
  RCPtr<LButton> Button(const wchar_t *name) const { return EditorChild<LButton>(name); }
  RCPtr<LColorSelectionPanel> OffPicker() const {
    return EditorChild<LColorSelectionPanel>(L"padOffColorPanel");
  }
  RCPtr<LColorSelectionPanel> OnPicker() const {
    return EditorChild<LColorSelectionPanel>(L"padOnColorPanel");
  }
  std::string Title() const { return Narrow(EditorChild<LLabel>(L"padNameLabel")->GetText()); }

  // A command of the pickers' menus, as the menu hands it to the editor.
  void MenuCommand(const wchar_t *command) {
    LControl::SendNotificationTo(mEditor.Get(), command, nullptr);
  }
  void StoreColour(int32_t id, uint32_t colour) {
    Variant value;
    ColorToVariant(colour, value);
    Store(id, value);
  }
};

TEST_F(PadEditorTest, ClickingPad12BindsTheEditorAndAHexColourIsStoredInIts92) {
  PickPad12();
  EXPECT_EQ(Title(), "PAD 12");
  EXPECT_EQ(mEditor->GetFirstParamID(), kPad12First);
  EXPECT_EQ(mEditor->GetIndex(), kPad12);
  EXPECT_EQ(mEditor->GetNumParams(), 8);
  EXPECT_TRUE(mEditor->IsShown(true));
  // The pad's stored values came down to the editor: pad 12's defaults.
  EXPECT_EQ(BaseNote()->GetSelectedIndex(), Stored(88).GetInt32());
  EXPECT_EQ(Octave()->GetSelectedIndex(), Stored(91).GetInt32());
  EXPECT_EQ(Channel()->GetSelectedIndex(), Stored(90).GetInt32() - 1);
  EXPECT_EQ(OffPicker()->GetColorNumber(), StoredColour(Stored(92)));

  const RCPtr<LTextBox> &text = OffPicker()->GetTextBox();
  Click(*text);
  ASSERT_TRUE(text->HasFocus());
  text->SelectRange(0, -1);
  Type(L"12ab34");
  Key(kPadKeyReturn);
  EXPECT_EQ(StoredColour(Stored(92)), 0xFF12AB34u);
  EXPECT_EQ(Stored(92).GetArrayCount(), 3u);
  // Nothing else of the pad changed.
  EXPECT_NE(StoredColour(Stored(93)), 0xFF12AB34u);
}

TEST_F(PadEditorTest, StoredValuesSelectTheirRowsAndValuesNoRowStandsForSelectNone) {
  PickPad12();
  const struct {
    int32_t id;
    const wchar_t *combo;
    uint8_t shownFirst;  // a value with a row, so that a row is on show before
    int32_t firstRow;
    uint8_t stored;
    int32_t row;  // -1: no row, and no text left on show
  } cases[] = {
      {88, L"baseNoteComboBox", 3, 3, 11, 11},
      {88, L"baseNoteComboBox", 3, 3, 12, -1},
      {88, L"baseNoteComboBox", 3, 3, 200, -1},
      {91, L"octaveComboBox", 2, 2, 10, 10},
      {91, L"octaveComboBox", 2, 2, 11, -1},
      {91, L"octaveComboBox", 2, 2, 255, -1},
      {90, L"midiChannelComboBox", 4, 3, 16, 15},
      {90, L"midiChannelComboBox", 4, 3, 1, 0},
      {90, L"midiChannelComboBox", 4, 3, 17, -1},
      {90, L"midiChannelComboBox", 4, 3, 128, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << Narrow(c.combo) << " " << int{c.stored});
    const RCPtr<LComboBox> combo = EditorChild<LComboBox>(c.combo);
    // Keep the base note low so that the note rule never moves the octave here.
    Store(88, Variant::FromByte(0));
    Idle();
    Store(c.id, Variant::FromByte(c.shownFirst));
    Idle();
    ASSERT_EQ(combo->GetSelectedIndex(), c.firstRow);
    ASSERT_FALSE(combo->GetText().IsEmpty());
    Store(c.id, Variant::FromByte(c.stored));
    Idle();
    EXPECT_EQ(combo->GetSelectedIndex(), c.row);
    if (c.row < 0) {
      EXPECT_EQ(Narrow(combo->GetText()), "");
    }
    // The value stays stored as it came, and nothing was written back.
    EXPECT_EQ(Stored(c.id).GetInt32(), c.stored);
    EXPECT_EQ(GetApplicationNotificationCenter()->GetQueuedCount(), 0);
  }
}

TEST_F(PadEditorTest, AChannelOfZeroIsRepairedToChannel1) {
  PickPad12();
  Store(90, Variant::FromByte(5));
  Idle();
  ASSERT_EQ(Channel()->GetSelectedIndex(), 4);
  Store(90, Variant::FromByte(0));
  // The value arrives: the combo keeps what it showed, channel 1 is written.
  GetApplicationNotificationCenter()->ProcessNotifications(false);
  EXPECT_EQ(Channel()->GetSelectedIndex(), 4);
  EXPECT_EQ(Stored(90).GetInt32(), 1);
  // The repaired value comes back and shows.
  Idle();
  EXPECT_EQ(Channel()->GetSelectedIndex(), 0);
  EXPECT_EQ(Narrow(Channel()->GetText()), "Channel 1");
}

TEST_F(PadEditorTest, RoutingAndPolyButtonsShowAndWriteTheirBits) {
  PickPad12();
  Store(94, Variant::FromByte(5));
  Idle();
  EXPECT_TRUE(Button(L"sendToUSBButton")->IsOn());
  EXPECT_FALSE(Button(L"sendToMidiButton")->IsOn());
  EXPECT_TRUE(Button(L"sendToCVButton")->IsOn());
  Click(*Button(L"sendToMidiButton"));
  EXPECT_EQ(Stored(94).GetInt32(), 7);
  Click(*Button(L"sendToUSBButton"));
  EXPECT_EQ(Stored(94).GetInt32(), 6);
  Idle();

  const RCPtr<LButton> poly = Button(L"polyModeEnabledButton");
  Store(89, Variant::FromByte(1));
  Idle();
  ASSERT_TRUE(poly->IsOn());
  Click(*poly);
  EXPECT_EQ(Stored(89).GetInt32(), 0);
  EXPECT_EQ(Narrow(poly->GetText()), "Off");
  Click(*poly);
  EXPECT_EQ(Stored(89).GetInt32(), 1);
  EXPECT_EQ(Narrow(poly->GetText()), "On");
}

TEST_F(PadEditorTest, TheNoteStaysAtMost127WhenTheUserPicks) {
  PickPad12();
  // Octave "8" shown, then "Ab" picked: "G" instead, and 7 written.
  Store(88, Variant::FromByte(0));
  Store(91, Variant::FromByte(10));
  Idle();
  BaseNote()->SetSelectedIndex(8);
  EXPECT_EQ(BaseNote()->GetSelectedIndex(), 7);
  EXPECT_EQ(Stored(88).GetInt32(), 7);
  Idle();

  // "B" shown, then octave "8" picked: back to "7".
  Store(91, Variant::FromByte(3));
  Store(88, Variant::FromByte(11));
  Idle();
  Octave()->SetSelectedIndex(10);
  EXPECT_EQ(Octave()->GetSelectedIndex(), 9);
  EXPECT_EQ(Stored(91).GetInt32(), 9);
}

TEST_F(PadEditorTest, AStoredPairAboveTheTopNoteIsShownAsStored) {
  PickPad12();
  Store(88, Variant::FromByte(0));
  Store(91, Variant::FromByte(0));
  Idle();
  // Base note 9 and octave 10, as a file or the controller can hold them: the limit is for the
  // user's picks, and the lists show what the pad holds.
  Store(88, Variant::FromByte(9));
  Store(91, Variant::FromByte(10));
  Idle();
  EXPECT_EQ(BaseNote()->GetSelectedIndex(), 9);
  EXPECT_EQ(Octave()->GetSelectedIndex(), 10);
  EXPECT_EQ(Stored(88).GetInt32(), 9);
  EXPECT_EQ(Stored(91).GetInt32(), 10);
}

// A pad's values arrive note first, so the note of a pad is shown while the octave of what was
// shown before still stands: both are shown as stored.
TEST_F(PadEditorTest, AStoredNoteIsShownWhateverOctaveWasShownBeforeIt) {
  const struct {
    const char *what;
    uint8_t firstNote;  // shown first, on pad 12
    uint8_t firstOctave;
    bool otherPad;  // the second pair stands on pad 13, which is then picked
    uint8_t note;
    uint8_t octave;
  } cases[] = {
      {"B5 after G8, stored on the pad shown", 7, 10, false, 11, 7},
      {"B5 after G8, on the pad picked next", 7, 10, true, 11, 7},
      {"Ab-2 after C8", 0, 10, false, 8, 0},
      {"B8 after C1", 0, 3, false, 11, 10},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    PickPad12();
    Store(PadParamId(kPad12, kPadParamBaseNote), Variant::FromByte(c.firstNote));
    Store(PadParamId(kPad12, kPadParamOctave), Variant::FromByte(c.firstOctave));
    Idle();
    const int32_t pad = c.otherPad ? kPad12 + 1 : kPad12;
    Store(PadParamId(pad, kPadParamBaseNote), Variant::FromByte(c.note));
    Store(PadParamId(pad, kPadParamOctave), Variant::FromByte(c.octave));
    Idle();
    if (c.otherPad) {
      Click(*Pad(pad));
      Idle();
    }
    EXPECT_EQ(BaseNote()->GetSelectedIndex(), int{c.note});
    EXPECT_EQ(Octave()->GetSelectedIndex(), int{c.octave});
    EXPECT_EQ(Stored(PadParamId(pad, kPadParamBaseNote)).GetInt32(), int{c.note});
    EXPECT_EQ(Stored(PadParamId(pad, kPadParamOctave)).GetInt32(), int{c.octave});
  }
}

TEST_F(PadEditorTest, EachPickerCarriesItsThreeCommandMenu) {
  const struct {
    RCPtr<LColorSelectionPanel> picker;
    std::vector<std::pair<std::string, std::string>> items;
  } cases[] = {
      {OffPicker(),
       {{"Swap Colors", "NID_SWAP_PAD_COLORS"},
        {"Copy To On", "NID_COPY_TO_PAD_ON_COLOR"},
        {"Copy To All Pads Pad Off Color", "NID_COPY_PAD_OFF_TO_ALL_PADS_PAD_OFF_COLOR"}}},
      {OnPicker(),
       {{"Swap Colors", "NID_SWAP_PAD_COLORS"},
        {"Copy To Off", "NID_COPY_TO_PAD_OFF_COLOR"},
        {"Copy To All Pads Pad On Color", "NID_COPY_PAD_ON_TO_ALL_PADS_PAD_ON_COLOR"}}},
  };
  for (const auto &c : cases) {
    const RCPtr<LMenuDescriptor> &menu = c.picker->GetContextMenu();
    ASSERT_FALSE(menu.IsNull()) << Narrow(c.picker->GetName());
    std::vector<std::pair<std::string, std::string>> items;
    for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
      const RCPtr<LMenuItemDescriptor> item = menu->GetItem(i);
      items.emplace_back(Narrow(item->GetText()), Narrow(item->GetNotificationId()));
    }
    EXPECT_EQ(items, c.items) << Narrow(c.picker->GetName());
  }
}

TEST_F(PadEditorTest, ColourCommandsSwapAndCopyThePadsColours) {
  PickPad12();
  constexpr uint32_t kOff = 0xFF102030;
  constexpr uint32_t kOn = 0xFFA0B0C0;
  StoreColour(92, kOff);
  StoreColour(93, kOn);
  Idle();

  MenuCommand(L"NID_SWAP_PAD_COLORS");
  EXPECT_EQ(StoredColour(Stored(92)), kOn);
  EXPECT_EQ(StoredColour(Stored(93)), kOff);
  Idle();

  MenuCommand(L"NID_COPY_TO_PAD_ON_COLOR");
  EXPECT_EQ(StoredColour(Stored(93)), kOn);
  Idle();
  StoreColour(93, 0xFF445566);
  Idle();
  MenuCommand(L"NID_COPY_TO_PAD_OFF_COLOR");
  EXPECT_EQ(StoredColour(Stored(92)), 0xFF445566u);
  Idle();

  // A name of no command does nothing.
  MenuCommand(L"NID_COPY_NOTHING");
  EXPECT_EQ(GetApplicationNotificationCenter()->GetQueuedCount(), 0);
}

TEST_F(PadEditorTest, CopyToAllPadsWritesTheColourOfEveryPadAndNothingElse) {
  PickPad12();
  const struct {
    const wchar_t *command;
    uint32_t offset;
  } cases[] = {
      {L"NID_COPY_PAD_OFF_TO_ALL_PADS_PAD_OFF_COLOR", kPadParamOffColor},
      {L"NID_COPY_PAD_ON_TO_ALL_PADS_PAD_ON_COLOR", kPadParamOnColor},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Narrow(c.command));
    StoreColour(PadParamId(kPad12, c.offset), 0xFF0A0B0C);
    const uint32_t other = c.offset == kPadParamOffColor ? kPadParamOnColor : kPadParamOffColor;
    const uint32_t otherBefore = StoredColour(Stored(PadParamId(0, other)));
    const Variant faderBefore = Stored(512);
    Idle();
    MenuCommand(c.command);
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
      EXPECT_EQ(StoredColour(Stored(PadParamId(pad, c.offset))), 0xFF0A0B0Cu) << pad;
    }
    EXPECT_EQ(StoredColour(Stored(PadParamId(0, other))), otherBefore);
    EXPECT_EQ(Stored(512).GetInt32(), faderBefore.GetInt32());
    Idle();
  }
}

// The program's descriptor with one child of the pad editor left out, or one pad of the grid
// made a label (both sit in the main control, whose creation stops at the first).
std::string DescriptorWithBrokenPadPanel(bool editor) {
  std::ifstream file(std::string(TRX88_UI_RESOURCES) + "/ZRJSON/Application.dsc", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  nlohmann::ordered_json descriptor = nlohmann::ordered_json::parse(text.str(), nullptr, false);
  if (descriptor.is_discarded()) {
    ADD_FAILURE() << "cannot read the program's descriptor";
    return {};
  }
  nlohmann::ordered_json label;
  for (auto &control : descriptor["controls"]) {
    if (!control.contains("subControls")) continue;
    for (auto &child : control["subControls"]) {
      if (child["name"] == "padNameLabel") label = child;
    }
  }
  for (auto &control : descriptor["controls"]) {
    if (!control.contains("subControls")) continue;
    auto &children = control["subControls"];
    if (editor && control["class"] == "VXEL.ParameterEditView.PadEditPanel") {
      for (auto it = children.begin(); it != children.end(); ++it) {
        if ((*it)["name"] == "octaveComboBox") {
          children.erase(it);
          break;
        }
      }
    } else if (!editor && control["class"] == "VXEL.CustomPadsPanel") {
      for (auto &child : children) {
        if (child["name"] == "pad7") {
          child["class"] = label["class"];
          child["skin"] = label["skin"];
        }
      }
    }
  }
  return descriptor.dump();
}

// Creation measures texts: the control base's services with a measurement renderer, and no
// control factory of their own.
using PadPanelsSetUp = TControlBaseTest<CControlsServicesDouble>;

TEST_F(PadPanelsSetUp, AMissingEditorChildOrAPadThatIsNoButtonStopsSetUpNamingIt) {
  const struct {
    bool editor;
    const char *text;
  } cases[] = {
      {true,
       "Runtime Error : Null Pointer : Child Control Not Found : ZR::LPadEditPanel::Initialize : "
       "Panel/UI/PadEditPanel.cpp : Line 51"},
      {false,
       "Runtime Error : Null Pointer : Child Control Not Found : ZR::LCustomPadsPanel::Initialize : "
       "Panel/UI/CustomPadsPanel.cpp : Line 52"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> messages;
    for (const DescriptorLint::Finding &finding : DescriptorLint::CheckCreation(
             DescriptorWithBrokenPadPanel(c.editor),
             [](LControlFactory &factory) { RegisterProgramControlClasses(factory); })) {
      messages.push_back(finding.message);
    }
    bool found = false;
    for (const std::string &message : messages) {
      found = found || message.find(c.text) != std::string::npos;
    }
    EXPECT_TRUE(found) << c.text << "\nfindings:\n" << testing::PrintToString(messages);
  }
}

}  // namespace

}  // namespace ZR::Testing
