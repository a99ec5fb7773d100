// The group buttons the pad grid lays over its groups: made from the group bytes, their names,
// menus and the editors they open, the removal from their menu, the arrow keys across them, and
// group bytes from files or the controller whose shapes leave the grid or that several pads carry.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Platform/FileDialogBackend.h"
#include "tests/support/ScriptedFileDialogBackend.h"
#include "tests/trx88_ui/PadDropsTestSupport.h"

namespace ZR::Testing {
namespace {

class GroupButtonsTest : public PadDropsTest {
 protected:
  void TearDown() override {
    PadDropsTest::TearDown();
    Platform::SetFileDialogBackend(nullptr);
  }

  // The command of a group button's one menu item, "" without one.
  static std::string MenuCommand(const LButton &button, std::string *label = nullptr) {
    const RCPtr<LMenuDescriptor> menu = button.GetContextMenu();
    if (menu.IsNull() || menu->GetItemCount() != 1) return "";
    const RCPtr<LMenuItemDescriptor> item = menu->GetItem(0);
    if (label != nullptr) *label = Narrow(item->GetText());
    return Narrow(item->GetNotificationId());
  }

  std::string FocusedName() {
    const RCPtr<LControl> &focus = Window().GetFocusControl();
    return focus.IsNull() ? std::string("none") : Narrow(focus->GetName());
  }

  void ClearGroupBytes() {
    for (int32_t pad = 0; pad < kPadCount; ++pad) StoreByte(PadParamId(pad, kPadParamGroupByte), 0);
  }
};

TEST_F(GroupButtonsTest, EachKindOfGroupByteMakesItsNamedButtonOverItsPads) {
  const struct {
    const char *label;
    int32_t anchor;
    uint8_t groupByte;
    const char *name;
    const char *command;
    const char *editor;
    std::vector<int32_t> pads;
  } cases[] = {
      {"first drum group", 0, 0x61, "DrumGroupButton_97", "NID_REMOVE_PAD_GROUP_97_REQ",
       "drumGroupPanel", {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27}},
      {"scaled keyboard on row 2", 16, 0x41, "ScaledKeyboardGroupButton_65",
       "NID_REMOVE_SCALED_GROUP_65_REQ", "scaledKeyboardPanel",
       {16, 17, 18, 19, 20, 21, 22, 23}},
      {"chromatic keyboard on row 6", 48, 0x23, "ChromaticKeyboardGroupButton_35",
       "NID_REMOVE_CHROMATIC_GROUP_35_REQ", "chromaticKeyboardPanel",
       {48, 49, 50, 51, 52, 53, 54, 55, 57, 58, 60, 61, 62}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    ClearGroupBytes();
    StoreByte(PadParamId(c.anchor, kPadParamGroupByte), c.groupByte);
    Idle();
    ASSERT_EQ(GroupButtonNames(), std::vector<std::string>{c.name});
    const RCPtr<LButton> button = GroupButton(c.name);
    ASSERT_FALSE(button.IsNull());
    std::string label;
    EXPECT_EQ(MenuCommand(*button, &label), c.command);
    EXPECT_EQ(label, "Remove Pad Group");
    EXPECT_EQ(button->GetLayout()->tabStop, c.anchor);
    EXPECT_TRUE(button->IsRadio());
    EXPECT_TRUE(button->GetValue() >= 0.5);
    EXPECT_EQ(DisabledPads(), c.pads);
    EXPECT_EQ(ShownEditors(), std::vector<std::string>{c.editor});
    // The pads under the button answer no pointer: a click there is the button's.
    Click(*Pad(c.pads.back()));
    EXPECT_EQ(ShownEditors(), std::vector<std::string>{c.editor});
  }
  // No group byte: no button, every pad enabled.
  ClearGroupBytes();
  Idle();
  EXPECT_TRUE(GroupButtonNames().empty());
  EXPECT_TRUE(DisabledPads().empty());
}

TEST_F(GroupButtonsTest, ARightClickOffersRemovePadGroupWhichResetsTheGroupsPads) {
  // Colours as colour numbers, the rest as bytes.
  const auto valueOf = [this](int32_t pad, uint32_t offset) {
    const Variant value = Stored(PadParamId(pad, offset));
    return offset == kPadParamOffColor || offset == kPadParamOnColor
               ? VariantToColor(value)
               : static_cast<uint32_t>(value.GetUInt8());
  };
  // Each pad's defaults, as a reset writes them.
  std::vector<std::vector<uint32_t>> defaults;
  for (int32_t pad = 16; pad < 24; ++pad) {
    View().ResetPadToDefaults(static_cast<uint32_t>(pad));
    defaults.emplace_back();
    for (uint32_t offset = 0; offset < kParamsPerPad; ++offset) {
      defaults.back().push_back(valueOf(pad, offset));
    }
  }
  StoreByte(PadParamId(16, kPadParamGroupByte), 0x41);
  for (int32_t pad = 16; pad < 25; ++pad) {
    StoreByte(PadParamId(pad, kPadParamMidiChannel), 9);
    StoreByte(PadParamId(pad, kPadParamBaseNote), 11);
    Store(PadParamId(pad, kPadParamOnColor), PadColourValue(1, 2, 3));
  }
  Idle();
  const RCPtr<LButton> button = GroupButton("ScaledKeyboardGroupButton_65");
  ASSERT_FALSE(button.IsNull());
  mEngine->mWrittenIds.clear();

  Click(*button, kButtonRight);
  const RCPtr<LPopupMenu> menu(dynamic_cast<LPopupMenu *>(button->GetChild(L"contextMenu").Get()));
  ASSERT_FALSE(menu.IsNull());
  Window().ProcessLayoutQueue(INT32_MAX);
  const RCPtr<LMenuListBoxItem> item = menu->GetMenuItemControl(menu->GetItemControlIndex(0));
  ASSERT_FALSE(item.IsNull());
  Click(*item);

  ASSERT_FALSE(mEngine->mWrittenIds.empty());
  EXPECT_EQ(mEngine->mWrittenIds.front(), PadParamId(16, kPadParamGroupByte));
  for (int32_t pad = 16; pad < 24; ++pad) {
    for (uint32_t offset = 0; offset < kParamsPerPad; ++offset) {
      EXPECT_EQ(valueOf(pad, offset), defaults[static_cast<size_t>(pad - 16)][offset])
          << pad << "/" << offset;
    }
  }
  EXPECT_EQ(Byte(PadParamId(24, kPadParamMidiChannel)), 9);
  EXPECT_EQ(ShownEditors(), std::vector<std::string>{"padPanel"});
  EXPECT_EQ(Narrow(mEditor->GetChild(L"padNameLabel")->GetText()).find("17") != std::string::npos,
            true);
  Idle();
  EXPECT_TRUE(GroupButtonNames().empty());
  EXPECT_TRUE(DisabledPads().empty());
}

TEST_F(GroupButtonsTest, ARemovalWhoseGroupIsGoneChangesNothing) {
  StoreByte(PadParamId(16, kPadParamGroupByte), 0x41);
  Idle();
  ASSERT_EQ(GroupButtonNames().size(), 1u);
  mEngine->mWrittenIds.clear();
  for (const wchar_t *command :
       {L"NID_REMOVE_SCALED_GROUP_66_REQ", L"NID_REMOVE_PAD_GROUP_0_REQ",
        L"NID_REMOVE_CHROMATIC_GROUP__REQ", L"NID_REMOVE_PAD_GROUP_"}) {
    SCOPED_TRACE(Narrow(command));
    mGrid->ReceiveNotification(NotificationDistributorRCPtr(), LNotification::Create(command));
    EXPECT_EQ(mEngine->mWrittenIds, std::vector<int32_t>{});
  }
  EXPECT_EQ(Byte(PadParamId(16, kPadParamGroupByte)), 0x41);
}

TEST_F(GroupButtonsTest, TheArrowKeysStepOverADrumGroupAsOneButton) {
  StoreByte(PadParamId(0, kPadParamGroupByte), 0x61);
  Idle();
  ASSERT_EQ(GroupButtonNames(), std::vector<std::string>{"DrumGroupButton_97"});
  // The focused group button puts the cursor on its anchor, cell (0, 0).
  GroupButton("DrumGroupButton_97")->SetFocus(true);
  Key(kPadKeyRight);
  EXPECT_EQ(FocusedName(), "pad5");
  Key(kPadKeyLeft);
  EXPECT_EQ(FocusedName(), "DrumGroupButton_97");
  // The cursor stays where the step went; up leaves the block above its top row.
  uint32_t column = 9;
  uint32_t row = 9;
  ASSERT_EQ(mGrid->GetCurrentCell(column, row), S_OK);
  EXPECT_EQ(column, 3u);
  EXPECT_EQ(row, 0u);
  Key(kPadKeyUp);
  EXPECT_EQ(FocusedName(), "pad36");
  Key(kPadKeyDown);
  EXPECT_EQ(FocusedName(), "DrumGroupButton_97");
  Key(kPadKeyDown);
  EXPECT_EQ(FocusedName(), "pad60");

  // A cell whose pad is disabled outside any group has no button: the key does nothing.
  Pad(59)->SetEnabled(false);
  Pad(58)->SetFocus(true);
  Key(kPadKeyRight);
  EXPECT_EQ(FocusedName(), "pad59");
  ASSERT_EQ(mGrid->GetCurrentCell(column, row), S_OK);
  EXPECT_EQ(column, 2u);
  EXPECT_EQ(row, 7u);
}

TEST_F(GroupButtonsTest, GroupBytesWhoseShapesLeaveTheGridGetNoButtonAndStayStored) {
  const std::string path = (std::filesystem::path(mFolder.Path()) / "Past the grid.TRX88").string();
  auto backend = std::make_unique<Platform::LScriptedFileDialogBackend>();
  Platform::LScriptedFileDialogBackend &dialogs = *backend;
  Platform::SetFileDialogBackend(std::move(backend));
  // A drum byte on pad 60, chromatic bytes on pads 56 and 3, a scaled byte on pad 5.
  const struct {
    int32_t pad;
    uint8_t groupByte;
  } bytes[] = {{60, 0x61}, {56, 0x21}, {3, 0x22}, {5, 0x41}};
  for (const auto &b : bytes) StoreByte(PadParamId(b.pad, kPadParamGroupByte), b.groupByte);
  dialogs.QueueChosen({path});
  ASSERT_EQ(View().SaveProjectToFile(), 0);
  ClearGroupBytes();
  Idle();

  dialogs.QueueChosen({path});
  EXPECT_NO_THROW(EXPECT_EQ(View().LoadProjectFromFile(), 0));
  // The load writes the whole project; from here on only the grid and the editors write.
  mEngine->mWrittenIds.clear();
  EXPECT_NO_THROW(Idle());
  for (const auto &b : bytes) EXPECT_EQ(Byte(PadParamId(b.pad, kPadParamGroupByte)), b.groupByte);
  EXPECT_TRUE(GroupButtonNames().empty());
  EXPECT_TRUE(DisabledPads().empty());
  EXPECT_NO_THROW(Paint("past the grid.png"));
  for (const uint32_t key : {kPadKeyLeft, kPadKeyUp, kPadKeyRight, kPadKeyDown}) {
    EXPECT_NO_THROW(Key(key));
  }
  EXPECT_EQ(WritesPastThePads(), std::vector<int32_t>{});
}

// A project from a file or the controller may carry one group byte on several pads. The byte
// names the button and its removal command, so it stands for one group: its button lies in the
// grid at the first pad where the shape fits, and its menu removes the byte from every pad that
// carries it, also from those outside the group's shape, so that no button of the name comes
// back.
TEST_F(GroupButtonsTest, AByteOnSeveralPadsIsOneGroupAtTheFirstPadWhereItFits) {
  const std::vector<int32_t> drumAt0 = {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27};
  const std::vector<int32_t> drumAt9 = {9,  10, 11, 12, 17, 18, 19, 20,
                                        25, 26, 27, 28, 33, 34, 35, 36};
  const struct {
    const char *label;
    std::vector<int32_t> carriers;
    uint8_t groupByte;
    const char *name;
    int32_t anchor;
    std::vector<int32_t> disabled;
  } cases[] = {
      {"a drum byte on three pads of one block", {0, 1, 2}, 0x61, "DrumGroupButton_97", 0,
       drumAt0},
      {"a drum byte first on a pad where the block leaves the grid", {5, 9}, 0x62,
       "DrumGroupButton_98", 9, drumAt9},
      {"a scaled keyboard byte on two rows", {16, 24}, 0x41, "ScaledKeyboardGroupButton_65", 16,
       {16, 17, 18, 19, 20, 21, 22, 23}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    ClearGroupBytes();
    Idle();
    for (const int32_t pad : c.carriers) StoreByte(PadParamId(pad, kPadParamGroupByte), c.groupByte);
    ::testing::internal::CaptureStderr();
    Idle();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("exists already"), std::string::npos) << printed;
    ASSERT_EQ(GroupButtonNames(), std::vector<std::string>{c.name});
    // The button is the grid's child of that name, not one left outside it.
    const RCPtr<LButton> button = GroupButton(c.name);
    ASSERT_FALSE(button.IsNull());
    EXPECT_EQ(button.Get(), mGrid->GetGroupButtons().GetConstData()[0].Get());
    EXPECT_EQ(button->GetLayout()->tabStop, c.anchor);
    EXPECT_EQ(DisabledPads(), c.disabled);

    mGrid->ReceiveNotification(NotificationDistributorRCPtr(),
                               LNotification::Create(FromUtf8(MenuCommand(*button)).GetData()));
    Idle();
    std::vector<int32_t> carriersLeft;
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
      if (Byte(PadParamId(pad, kPadParamGroupByte)) == c.groupByte) carriersLeft.push_back(pad);
    }
    EXPECT_EQ(carriersLeft, std::vector<int32_t>{});
    EXPECT_EQ(GroupButtonNames(), std::vector<std::string>{});
  }
}

TEST_F(GroupButtonsTest, RandomGroupBytesNeverReachPastThePads) {
  std::mt19937 random(20261214);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
      StoreByte(PadParamId(pad, kPadParamGroupByte), static_cast<uint8_t>(random() & 0xFF));
    }
    EXPECT_NO_THROW(Idle());
    EXPECT_NO_THROW(mGrid->RebuildPadGroups());
    EXPECT_NO_THROW(Paint("random.png"));
    for (uint32_t cell = 0; cell < 64; cell += 9) {
      mGrid->SetCurrentCell(cell % 8, cell / 8);
      for (const uint32_t key : {kPadKeyLeft, kPadKeyUp, kPadKeyRight, kPadKeyDown}) {
        EXPECT_NO_THROW(Key(key));
      }
    }
    // Every group's own removal, as its menu sends it, until no group is left.
    for (int pass = 0; pass < 64 && !(mGrid->GetGroupButtons().GetCount() == 0); ++pass) {
      const std::string command = [this] {
        const LButton &first = *mGrid->GetGroupButtons().GetConstData()[0];
        return MenuCommand(first);
      }();
      ASSERT_FALSE(command.empty());
      const StringT<wchar_t, char> name = FromUtf8(command);
      EXPECT_NO_THROW(mGrid->ReceiveNotification(NotificationDistributorRCPtr(),
                                                 LNotification::Create(name.GetData())));
      EXPECT_NO_THROW(Idle());
    }
    EXPECT_TRUE((mGrid->GetGroupButtons().GetCount() == 0));
    EXPECT_EQ(WritesPastThePads(), std::vector<int32_t>{});
  }
}

// ---- A project from the controller ----

class GroupButtonsFromTheControllerTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    mServices.mOnWindowByName = [this](LRootWindow &window, CFakeWindowServices &native) {
      native.mIdlePass = [this] { AppIdle(); };
      native.mModalPassLimit = 3;
      native.mModalStep = [this, &window] {
        auto *dialog = dynamic_cast<LDialog *>(window.GetRootControl().Get());
        ASSERT_NE(dialog, nullptr);
        ChooseSlot(*dialog, 4);
        ClickIn(*dialog, L"getButton");
      };
    };
    ASSERT_NO_FATAL_FAILURE(LoadProgramDescriptor());
    ASSERT_NO_FATAL_FAILURE(StartMidi());
    const RCPtr<LRootWindow> window = MakeRootWindow({1190, 725});
    ASSERT_GE(window->CreateRootControl(DescriptorNames::kMainControlName), 0);
    window->ProcessLayoutQueue(INT32_MAX);
    mMain = RCPtr<LMainControl>(dynamic_cast<LMainControl *>(window->GetRootControl().Get()));
    ASSERT_FALSE(mMain.IsNull());
    AppIdle();
  }
  void TearDown() override {
    mMain.Reset();
    mServices.mOnWindowByName = nullptr;
    DialogsTest::TearDown();
  }
  void AppIdle() {
    LNotificationCenterManager::GetInstance()->ProcessAllQueues(true);
    IdleAll();
  }
  std::vector<std::string> ShownEditors() {
    std::vector<std::string> shown;
    const RCPtr<LControl> &editView = mMain->GetDeviceView()->GetChild(L"parameterEditView");
    for (int32_t i = 0; i < editView->GetChildCount(); ++i) {
      const RCPtr<LControl> &editor = editView->GetChildAt(static_cast<uint32_t>(i));
      if (editor->IsShown(false)) shown.push_back(Narrow(editor->GetName()));
    }
    return shown;
  }

  RCPtr<LMainControl> mMain;
};

TEST_F(GroupButtonsFromTheControllerTest, AGetEndsOnTheEditorOfTheHigherGroup) {
  // Slot 4 holds a scaled keyboard on row 5 and, below it, a drum group at pad 1.
  Trx88Wire::ProjectBytes project = Trx88Wire::MakePatternProject(4);
  const auto setGroupByte = [&project](int32_t pad, uint8_t groupByte) {
    const uint8_t value[1] = {groupByte};
    Trx88Wire::SetProjectValue(project, PadParamId(pad, kPadParamGroupByte), value);
  };
  for (int32_t pad = 0; pad < kPadCount; ++pad) setGroupByte(pad, 0);
  setGroupByte(40, 0x41);
  setGroupByte(1, 0x62);
  Emulator().SetSlot(4, project);

  // The menu's command, as the menu bar hands it to the window.
  mWindows.front()->Distribute(LNotification::Create(L"NID_MENU_FILE_GET_PRESET_FROM_DEVICE"));
  AppIdle();
  const RCPtr<LCustomPadsPanel> grid(dynamic_cast<LCustomPadsPanel *>(
      mMain->GetDeviceView()->GetChild(L"customPadsPanel").Get()));
  ASSERT_FALSE(grid.IsNull());
  std::vector<std::string> names;
  for (int32_t i = 0; i < grid->GetGroupButtons().GetCount(); ++i) {
    names.push_back(Narrow(grid->GetGroupButtons().GetConstData()[i]->GetName()));
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"DrumGroupButton_98", "ScaledKeyboardGroupButton_65"}));
  EXPECT_EQ(ShownEditors(), std::vector<std::string>{"scaledKeyboardPanel"});
}

TEST_F(GroupButtonsFromTheControllerTest, APatternProjectGetsOneButtonInTheGridPerGroupByte) {
  // Every four pads carry one byte: a drum byte on pads 0 to 3, 16 to 19 and 32 to 35, where
  // each pad could anchor the block; chromatic bytes on pads 8 to 11, 24 to 27 and 40 to 43,
  // which fit at the first pad of each four; the other bytes fit nowhere.
  Emulator().SetSlot(4, Trx88Wire::MakePatternProject(3));

  ::testing::internal::CaptureStderr();
  mWindows.front()->Distribute(LNotification::Create(L"NID_MENU_FILE_GET_PRESET_FROM_DEVICE"));
  AppIdle();
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed.find("exists already"), std::string::npos) << printed;

  const RCPtr<LCustomPadsPanel> grid(dynamic_cast<LCustomPadsPanel *>(
      mMain->GetDeviceView()->GetChild(L"customPadsPanel").Get()));
  ASSERT_FALSE(grid.IsNull());
  std::vector<std::string> names;
  std::vector<int32_t> anchors;
  for (int32_t i = 0; i < grid->GetGroupButtons().GetCount(); ++i) {
    const RCPtr<LButton> &button = grid->GetGroupButtons().GetConstData()[i];
    names.push_back(Narrow(button->GetName()));
    anchors.push_back(button->GetLayout()->tabStop);
    EXPECT_EQ(grid->GetChild(button->GetName()).Get(), button.Get()) << names.back();
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                       "DrumGroupButton_96", "ChromaticKeyboardGroupButton_34",
                       "DrumGroupButton_100", "ChromaticKeyboardGroupButton_38",
                       "DrumGroupButton_104", "ChromaticKeyboardGroupButton_42"}));
  EXPECT_EQ(anchors, (std::vector<int32_t>{0, 8, 16, 24, 32, 40}));
}

}  // namespace
}  // namespace ZR::Testing
