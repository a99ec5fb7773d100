// The three group editors in the program's main view with the real engine: which pads each edit
// reaches, the group each editor accepts (and the anchors where a group cannot lie), titles, the
// channel repair of a group stored without a channel, rows a stored value does not fit, the poly
// button's text, and editors that have no whole group to write to.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/trx88_content/HeadlessSupport.h"
#include "tests/trx88_ui/GroupEditorsTestSupport.h"
#include "tools/descriptor_lint/CreationCheck.h"

namespace ZR::Testing {

namespace {

// A group of each kind, anchored where the grid puts them, and its pads in the editor's order.
struct SShownGroup {
  EGroupEditor editor;
  int32_t anchor;
  uint8_t groupByte;
  std::vector<int> pads;
};

const SShownGroup kDrumAt18{EGroupEditor::kDrum,
                            18,
                            0x63,
                            {18, 19, 20, 21, 26, 27, 28, 29, 34, 35, 36, 37, 42, 43, 44, 45}};
const SShownGroup kScaledAt24{EGroupEditor::kScaled, 24, 0x42, {24, 25, 26, 27, 28, 29, 30, 31}};
const SShownGroup kChromaticAt16{EGroupEditor::kChromatic,
                                 16,
                                 0x23,
                                 {16, 25, 17, 26, 18, 19, 28, 20, 29, 21, 30, 22, 23}};
const SShownGroup *const kShownGroups[] = {&kDrumAt18, &kScaledAt24, &kChromaticAt16};

class GroupEditorWritesTest : public GroupEditorsTest {
 protected:
  // Puts the group's byte on its anchor with channel 1, poly on and every route, and shows it.
  void ShowGroup(const SShownGroup &group) {
    StorePadByte(group.anchor, kPadParamGroupByte, group.groupByte);
    StorePadByte(group.anchor, kPadParamMidiChannel, 1);
    StorePadByte(group.anchor, kPadParamPolyMode, 1);
    StorePadByte(group.anchor, kPadParamRouting, 7);
    ShowEditor(group.editor, group.anchor);
    TakeWrites();
  }
  std::vector<int> Without(const std::vector<int> &pads, bool ends) {
    std::vector<int> part;
    for (size_t i = 0; i < pads.size(); ++i) {
      const bool end = i == 0 || i + 1 == pads.size();
      if (end == ends) part.push_back(pads[i]);
    }
    return part;
  }
};

TEST_F(GroupEditorWritesTest, EachEditWritesItsParameterToThePadsItConcernsInListOrder) {
  using Act = std::function<void(GroupEditorWritesTest &, EGroupEditor, uint32_t colour)>;
  struct SCase {
    const SShownGroup *group;
    const char *edit;
    Act act;
    uint32_t offset;
    int part;  // 0 every pad, 1 the first and the last, 2 the others
    int32_t value;  // the byte written, or -1 for the typed colour
  };
  const Act channel5 = [](GroupEditorWritesTest &t, EGroupEditor e, uint32_t) {
    t.PickRow(e, L"midiChannelComboBox", 4);
  };
  const Act poly = [](GroupEditorWritesTest &t, EGroupEditor e, uint32_t) {
    t.Toggle(e, L"polyModeEnabledButton");
  };
  const Act midiOff = [](GroupEditorWritesTest &t, EGroupEditor e, uint32_t) {
    t.Toggle(e, L"sendToMidiButton");
  };
  const auto colourOf = [](const wchar_t *picker) -> Act {
    return [picker](GroupEditorWritesTest &t, EGroupEditor e, uint32_t colour) {
      t.TypeColour(e, picker, colour);
    };
  };
  std::vector<SCase> cases;
  for (const SShownGroup *group : kShownGroups) {
    cases.push_back({group, "channel 5", channel5, kPadParamMidiChannel, 0, 5});
    cases.push_back({group, "poly off", poly, kPadParamPolyMode, 0, 0});
    // USB and CV stay on.
    cases.push_back({group, "MIDI off", midiOff, kPadParamRouting, 0, 5});
    cases.push_back({group, "on colour", colourOf(L"padOnColorPanel"), kPadParamOnColor, 0, -1});
  }
  cases.push_back(
      {&kDrumAt18, "off colour", colourOf(L"padOffColorPanel"), kPadParamOffColor, 0, -1});
  for (const SShownGroup *group : {&kScaledAt24, &kChromaticAt16}) {
    cases.push_back({group, "off root colour", colourOf(L"padOffRootColorPanel"),
                     kPadParamOffColor, 1, -1});
    cases.push_back({group, "off scale colour", colourOf(L"padOffScaleColorPanel"),
                     kPadParamOffColor, 2, -1});
  }

  uint32_t colour = 0x102030;
  for (const SCase &c : cases) {
    SCOPED_TRACE(testing::Message() << GroupEditorName(c.group->editor) << ": " << c.edit);
    // A colour no picker shows yet, so that typing it is a change.
    colour += 0x010203;
    ASSERT_NO_FATAL_FAILURE(ShowGroup(*c.group));
    ASSERT_NO_FATAL_FAILURE(c.act(*this, c.group->editor, colour));
    const std::vector<int> pads =
        c.part == 0 ? c.group->pads : Without(c.group->pads, c.part == 1);
    EXPECT_EQ(TakeWrites(), IdsOf(pads, c.offset));
    for (int pad : pads) {
      if (c.value < 0) {
        EXPECT_EQ(StoredColour(pad, c.offset), 0xFF000000u | colour) << pad;
      } else {
        EXPECT_EQ(StoredPadByte(pad, c.offset), c.value) << pad;
      }
    }
    AppIdle();
  }
}

TEST_F(GroupEditorWritesTest, EveryPadWithoutAChannelGetsTheGroupsAndAPadsOwnChannelStays) {
  // The channels of the group's pads in list order; every pad not named has the last one given.
  const struct {
    const char *name;
    std::vector<uint8_t> stored;
    std::vector<uint8_t> mended;
    const char *shown;
  } cases[] = {
      {"no pad has a channel", {0}, {1}, "Channel 1"},
      // A drop on the pad the pad editor is bound to: that editor gave its pad channel 1 first.
      {"only the anchor has one", {1, 0}, {1, 1}, "Channel 1"},
      {"the anchor has none, the second pad channel 9", {0, 9, 0}, {1, 9, 1}, "Channel 1"},
      {"the anchor on channel 5, the second pad none", {5, 0, 5}, {5, 5, 5}, "Channel 5"},
      {"the anchor on a channel no row shows", {17, 0}, {17, 1}, ""},
  };
  for (const SShownGroup *group : kShownGroups) {
    for (const auto &c : cases) {
      SCOPED_TRACE(testing::Message() << GroupEditorName(group->editor) << ": " << c.name);
      const auto channelAt = [](const std::vector<uint8_t> &channels, size_t i) {
        return channels[std::min(i, channels.size() - 1)];
      };
      StorePadByte(group->anchor, kPadParamGroupByte, group->groupByte);
      std::vector<int> written;
      for (size_t i = 0; i < group->pads.size(); ++i) {
        StorePadByte(group->pads[i], kPadParamMidiChannel, channelAt(c.stored, i));
        if (channelAt(c.stored, i) == 0) written.push_back(group->pads[i]);
      }
      TakeWrites();
      SetGroup(group->editor, static_cast<uint32_t>(group->anchor));
      EXPECT_EQ(TakeWrites(), IdsOf(written, kPadParamMidiChannel));
      for (size_t i = 0; i < group->pads.size(); ++i) {
        EXPECT_EQ(StoredPadByte(group->pads[i], kPadParamMidiChannel), channelAt(c.mended, i))
            << "pad " << group->pads[i];
      }
      EXPECT_EQ(Narrow(Combo(group->editor, L"midiChannelComboBox")->GetText()), c.shown);
      // A group whose every pad has a channel is shown without a write.
      SetGroup(group->editor, static_cast<uint32_t>(group->anchor));
      EXPECT_TRUE(TakeWrites().empty());
      AppIdle();
    }
  }
}

TEST_F(GroupEditorWritesTest, SetGroupAcceptsOnlyAGroupOfItsKindWhereTheGridCanHoldIt) {
  // The major scale from C1 on row 3, so that the scaled editor recognises a scale there.
  const int majorFrom36[] = {36, 38, 40, 41, 43, 45, 47, 48};
  for (int i = 0; i < 8; ++i) {
    StorePadByte(24 + i, kPadParamBaseNote, static_cast<uint8_t>(majorFrom36[i] % 12));
    StorePadByte(24 + i, kPadParamOctave, static_cast<uint8_t>(majorFrom36[i] / 12));
  }
  const struct {
    EGroupEditor editor;
    uint32_t anchor;
    int stored;  // the group byte put on the anchor first, -1 none
    ZRRESULT result;
    const char *title;  // after an accepted group
  } cases[] = {
      {EGroupEditor::kDrum, 18, 0x63, S_OK, "Drum Group 3"},
      {EGroupEditor::kDrum, 0, 0x7E, S_OK, "Drum Group 30"},
      // The block would pass the grid's right edge, or its top.
      {EGroupEditor::kDrum, 37, 0x61, E_INVALIDARG, nullptr},
      {EGroupEditor::kDrum, 40, 0x61, E_INVALIDARG, nullptr},
      {EGroupEditor::kDrum, 63, 0x61, E_INVALIDARG, nullptr},
      {EGroupEditor::kDrum, 18, 0x41, E_FAIL, nullptr},
      {EGroupEditor::kDrum, 18, 0x00, E_FAIL, nullptr},
      {EGroupEditor::kScaled, 24, 0x45, S_OK, "Scaled Keyboard Group 5"},
      {EGroupEditor::kScaled, 13, 0x41, E_INVALIDARG, nullptr},
      // Past the last row the ids are the faders'.
      {EGroupEditor::kScaled, 64, -1, E_INVALIDARG, nullptr},
      {EGroupEditor::kScaled, 8, 0x61, E_FAIL, nullptr},
      {EGroupEditor::kScaled, 8, 0x23, E_FAIL, nullptr},
      {EGroupEditor::kChromatic, 16, 0x23, S_OK, "Chromatic Group 3"},
      {EGroupEditor::kChromatic, 48, 0x3F, S_OK, "Chromatic Group 31"},
      {EGroupEditor::kChromatic, 9, 0x21, E_INVALIDARG, nullptr},
      // The top row has no row above it for the black keys.
      {EGroupEditor::kChromatic, 56, 0x21, E_INVALIDARG, nullptr},
      {EGroupEditor::kChromatic, 8, 0x41, E_FAIL, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << GroupEditorName(c.editor) << " at " << c.anchor << " byte "
                                    << c.stored);
    // A group shown before, on a row of its own, with the channel 1 on every pad.
    const SShownGroup &before = **std::find_if(
        std::begin(kShownGroups), std::end(kShownGroups),
        [&](const SShownGroup *group) { return group->editor == c.editor; });
    ASSERT_NO_FATAL_FAILURE(ShowGroup(before));
    const std::string titleBefore = Title(c.editor);
    if (c.stored >= 0) StorePadByte(static_cast<int32_t>(c.anchor % 64), kPadParamGroupByte,
                                    static_cast<uint8_t>(c.stored));
    TakeWrites();

    EXPECT_EQ(SetGroup(c.editor, c.anchor), c.result);
    EXPECT_TRUE(TakeWrites().empty());
    if (c.result == S_OK) {
      EXPECT_EQ(Title(c.editor), c.title);
    } else {
      // The editor keeps the group it showed: its edits still reach that group's pads.
      EXPECT_EQ(Title(c.editor), titleBefore);
      ASSERT_NO_FATAL_FAILURE(PickRow(c.editor, L"midiChannelComboBox", 2));
      EXPECT_EQ(TakeWrites(), IdsOf(before.pads, kPadParamMidiChannel));
    }
    if (c.stored >= 0 && c.anchor != static_cast<uint32_t>(before.anchor)) {
      StorePadByte(static_cast<int32_t>(c.anchor % 64), kPadParamGroupByte, 0);
    }
    AppIdle();
  }
}

TEST_F(GroupEditorWritesTest, AStoredValueNoRowStandsForSelectsNoRowAndWritesNothing) {
  struct SCase {
    const SShownGroup *group;
    const wchar_t *combo;
    uint32_t offset;
    uint8_t stored;
    // A pick the user makes afterwards, which must write nothing while the root is unknown.
    const wchar_t *thenPick;
  };
  std::vector<SCase> cases;
  for (const SShownGroup *group : kShownGroups) {
    cases.push_back({group, L"baseNoteComboBox", kPadParamBaseNote, 12, L"octaveComboBox"});
    cases.push_back({group, L"baseNoteComboBox", kPadParamBaseNote, 255, L"octaveComboBox"});
    cases.push_back({group, L"octaveComboBox", kPadParamOctave, 11, L"baseNoteComboBox"});
    cases.push_back({group, L"octaveComboBox", kPadParamOctave, 200, L"baseNoteComboBox"});
    cases.push_back({group, L"midiChannelComboBox", kPadParamMidiChannel, 17, nullptr});
    cases.push_back({group, L"midiChannelComboBox", kPadParamMidiChannel, 128, nullptr});
  }
  for (const SCase &c : cases) {
    SCOPED_TRACE(testing::Message() << GroupEditorName(c.group->editor) << " "
                                    << Narrow(c.combo) << " " << int{c.stored});
    StorePadByte(c.group->anchor, kPadParamBaseNote, 2);
    StorePadByte(c.group->anchor, kPadParamOctave, 3);
    ASSERT_NO_FATAL_FAILURE(ShowGroup(*c.group));
    const RCPtr<LComboBox> combo = Combo(c.group->editor, c.combo);
    ASSERT_GE(combo->GetSelectedIndex(), 0);
    ASSERT_FALSE(combo->GetText().IsEmpty());

    StorePadByte(c.group->anchor, c.offset, c.stored);
    TakeWrites();
    SetGroup(c.group->editor, static_cast<uint32_t>(c.group->anchor));
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
    EXPECT_EQ(Narrow(combo->GetText()), "");
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_EQ(StoredPadByte(c.group->anchor, c.offset), c.stored);
    if (c.thenPick != nullptr) {
      const RCPtr<LComboBox> other = Combo(c.group->editor, c.thenPick);
      ASSERT_NO_FATAL_FAILURE(PickRow(c.group->editor, c.thenPick,
                                      other->GetSelectedIndex() == 1 ? 0 : 1));
      EXPECT_TRUE(TakeWrites().empty());
    }
    AppIdle();
  }
}

TEST_F(GroupEditorWritesTest, ThePolyButtonsTextNamesItsStateWhetherShownOrToggled) {
  for (const SShownGroup *group : kShownGroups) {
    SCOPED_TRACE(GroupEditorName(group->editor));
    const RCPtr<LButton> button = Child<LButton>(group->editor, L"polyModeEnabledButton");
    ASSERT_NO_FATAL_FAILURE(ShowGroup(*group));
    EXPECT_TRUE(button->IsOn());
    EXPECT_EQ(Narrow(button->GetText()), "On");

    ASSERT_NO_FATAL_FAILURE(Toggle(group->editor, L"polyModeEnabledButton"));
    EXPECT_EQ(Narrow(button->GetText()), "Off");
    for (int pad : group->pads) EXPECT_EQ(StoredPadByte(pad, kPadParamPolyMode), 0) << pad;
    ASSERT_NO_FATAL_FAILURE(Toggle(group->editor, L"polyModeEnabledButton"));
    EXPECT_EQ(Narrow(button->GetText()), "On");
    for (int pad : group->pads) EXPECT_EQ(StoredPadByte(pad, kPadParamPolyMode), 1) << pad;

    // Shown off: the text follows, and showing writes nothing.
    StorePadByte(group->anchor, kPadParamPolyMode, 0);
    TakeWrites();
    SetGroup(group->editor, static_cast<uint32_t>(group->anchor));
    EXPECT_FALSE(button->IsOn());
    EXPECT_EQ(Narrow(button->GetText()), "Off");
    EXPECT_TRUE(TakeWrites().empty());
    AppIdle();
  }
}

TEST_F(GroupEditorWritesTest, AnEditorThatHasNoWholeGroupWritesNothing) {
  for (const SShownGroup *group : kShownGroups) {
    SCOPED_TRACE(GroupEditorName(group->editor));
    // Shown on a pad without a group: the editor is refused it and has none.
    ASSERT_NO_FATAL_FAILURE(ShowEditor(group->editor, group->anchor));
    TakeWrites();
    ASSERT_NO_FATAL_FAILURE(PickRow(group->editor, L"midiChannelComboBox", 6));
    ASSERT_NO_FATAL_FAILURE(PickRow(group->editor, L"baseNoteComboBox", 4));
    ASSERT_NO_FATAL_FAILURE(PickRow(group->editor, L"octaveComboBox", 5));
    if (group->editor == EGroupEditor::kScaled) {
      ASSERT_NO_FATAL_FAILURE(PickRow(group->editor, L"comboBoxScale", 3));
    }
    ASSERT_NO_FATAL_FAILURE(Toggle(group->editor, L"polyModeEnabledButton"));
    ASSERT_NO_FATAL_FAILURE(Toggle(group->editor, L"sendToCVButton"));
    ASSERT_NO_FATAL_FAILURE(TypeColour(group->editor, L"padOnColorPanel", 0xABCDEF));
    EXPECT_TRUE(TakeWrites().empty());
    AppIdle();
  }
}

TEST_F(GroupEditorWritesTest, TabMovesTheFocusRoundAKeyboardEditorsOwnControls) {
  for (const SShownGroup *group : {&kScaledAt24, &kChromaticAt16}) {
    SCOPED_TRACE(GroupEditorName(group->editor));
    ASSERT_NO_FATAL_FAILURE(ShowGroup(*group));
    const RCPtr<LControl> panel = Panel(group->editor);
    Combo(group->editor, L"baseNoteComboBox")->SetFocus(true);
    ASSERT_TRUE(panel->ContainsFocus());
    std::set<const LControl *> focused;
    for (int tab = 1; tab <= 3 * panel->GetChildCount(); ++tab) {
      MainWindow().DispatchKey(KeyCode::FromVirtualKey(0x09, 0));
      ASSERT_TRUE(panel->ContainsFocus()) << "after " << tab << " tabs";
      focused.insert(panel->GetFocusedChild().Get());
    }
    // The focus went round, past the first control again.
    EXPECT_GT(focused.size(), 3u);
    EXPECT_TRUE(focused.count(Combo(group->editor, L"baseNoteComboBox").Get()));
    AppIdle();
  }
}

// ---- Set-up ----

// The program's descriptor with one child of the class's editor left out.
std::string DescriptorWithoutEditorChild(const char *className, const char *child) {
  std::ifstream file(std::string(TRX88_UI_RESOURCES) + "/ZRJSON/Application.dsc", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  nlohmann::ordered_json descriptor = nlohmann::ordered_json::parse(text.str(), nullptr, false);
  if (descriptor.is_discarded()) {
    ADD_FAILURE() << "cannot read the program's descriptor";
    return {};
  }
  for (auto &control : descriptor["controls"]) {
    if (control["class"] != className || !control.contains("subControls")) continue;
    auto &children = control["subControls"];
    for (auto it = children.begin(); it != children.end(); ++it) {
      if ((*it)["name"] == child) {
        children.erase(it);
        break;
      }
    }
  }
  return descriptor.dump();
}

using GroupEditorsSetUp = TControlBaseTest<CControlsServicesDouble>;

TEST_F(GroupEditorsSetUp, AMissingChildStopsSetUpNamingTheEditorAndTheLookup) {
  const struct {
    const char *className;
    const char *child;
    const char *text;
  } cases[] = {
      {"VXEL.ParameterEditView.ChormaticKeyboardGroupEditPanel", "octaveComboBox",
       "Runtime Error : Null Pointer : Child Control Not Found : "
       "ZR::LChromaticKeyboardEditPanel::Initialize : "
       "Panel/UI/ChromaticKeyboardEditPanel.cpp : Line 42"},
      {"VXEL.ParameterEditView.ChormaticKeyboardGroupEditPanel", "padOffScaleColorPanel",
       "Runtime Error : Null Pointer : Child Control Not Found : "
       "ZR::LChromaticKeyboardEditPanel::Initialize : "
       "Panel/UI/ChromaticKeyboardEditPanel.cpp : Line 52"},
      {"VXEL.ParameterEditView.ScaledKeyboardGroupEditPanel", "comboBoxScale",
       "Runtime Error : Null Pointer : Child Control Not Found : "
       "ZR::LScaledKeyboardEditPanel::Initialize : "
       "Panel/UI/ScaledKeyboardEditPanel.cpp : Line 48"},
      {"VXEL.ParameterEditView.ScaledKeyboardGroupEditPanel", "groupNameLabel",
       "Runtime Error : Null Pointer : Child Control Not Found : "
       "ZR::LScaledKeyboardEditPanel::Initialize : "
       "Panel/UI/ScaledKeyboardEditPanel.cpp : Line 40"},
      {"VXEL.ParameterEditView.DrumGroupEditPanel", "padOffColorPanel",
       "Runtime Error : Null Pointer : Child Control Not Found : "
       "ZR::LDrumGroupEditPanel::Initialize : Panel/UI/DrumGroupEditPanel.cpp : Line "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.child);
    std::vector<std::string> messages;
    for (const DescriptorLint::Finding &finding : DescriptorLint::CheckCreation(
             DescriptorWithoutEditorChild(c.className, c.child),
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
