// The application editor's panel of one skin's top-level controls from fixtures/appPanels, in a
// skin tree with the editors' skin, whose child-control dialog it opens (driven by scripted
// steps): the rows, removing after a question, adding with a skin of its own or a copy of the
// chosen one, editing (which may keep the control's name and moves it last), and the context
// menu's commands entered for the panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/Controls/AddEditControlDlg.h"
#include "ZRFramework/Controls/AppChildrenPanel.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/ControlEditStringPropertyPanel.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/Controls/TextBox.h"
#include "tests/zr_editors/EditorsTestSupport.h"

namespace ZR::Testing {
namespace {

const char *const kChildrenFixture = "tests/zr_editors/fixtures/appPanels/Application.dsc";

// One control to build. The skin field names the control's own skin, not the application skin it
// belongs to.
struct TopLevelSpec {
  const wchar_t *className;
  const wchar_t *name;
  const wchar_t *skin;
};

// An application skin "Night" with the top-level controls, each with a skin of that name.
RCPtr<LAppSkin> SkinWithControls(std::initializer_list<TopLevelSpec> controls) {
  AppSkinName name;
  name.name = L"Night";
  LAppSkin::Descriptors descriptors;
  for (const TopLevelSpec &spec : controls) {
    // Two skin names meet here: "Night" is the application skin's name, while spec.skin names the
    // skin description copied into the control on the next line.
    const RCPtr<LControlDescriptor> control(new LControlDescriptor(spec.className, spec.name, L"", L"Night"));
    control->CopyFrom(LSkinDescriptor::Create(spec.skin, spec.className, String(), String(), String()));
    // Controls are appended in the order of the list, so a test can use the position in its braces
    // as the descriptor index.
    descriptors.AddItem(control);
  }
  return LAppSkin::Create(name, nullptr, nullptr, descriptors);
}

std::vector<std::string> ControlNames(const LAppSkin &skin) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < skin.GetDescriptors().GetCount(); ++i) {
    // GetConstPtrAt gives a pointer to the stored RCPtr, hence the dereference before the arrow.
    names.push_back(Narrow((*skin.GetDescriptors().GetConstPtrAt(i))->GetControlName()));
  }
  return names;
}

// The order here fixes the order of the flags from Buttons(): add, edit, remove.
const std::initializer_list<const wchar_t *> kChildrenButtons = {L"buttonAddChild", L"buttonEditChild",
                                                                  L"buttonRemoveChild"};

// Gives each test a freshly loaded tree with its panel, list and notification log. The panel has
// no application skin yet, so a test calls SetAppSkin before it works with rows.
class AppChildrenPanelTest : public EditorsTest {
 protected:
  // A failed ASSERT here leaves SetUp early, and GoogleTest then skips the test body, so the tests
  // can use the pointers without checking them.
  void SetUp() override {
    EditorsTest::SetUp();
    LoadSkinTree(kChildrenFixture);
    mForm = OpenRoot(L"form", {580, 600});
    ASSERT_FALSE(mForm.IsNull());
    mPanel = ChildAs<LAppChildrenPanel>(*mForm, L"panelAppChildren");
    ASSERT_FALSE(mPanel.IsNull());
    mList = ChildAs<LMultiColumnListBox>(*mPanel, L"multiColumnListBox");
    ASSERT_FALSE(mList.IsNull());
    mLog = new LNotificationLog();
    // Listening starts before any skin is shown, so a notification sent by SetAppSkin itself would
    // be counted too.
    mLog->Listen(RCPtr<LControl>(mPanel.Get()), kNidValueChange);
  }
  void TearDown() override {
    // The log is released before the base class tears down, the reverse of the order in SetUp.
    mLog = nullptr;
    EditorsTest::TearDown();
  }
  // Each row as "<class>|<name>", ">" before the selected one.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int32_t row = 0; row < mList->GetItemCount(); ++row) {
      // With row 0 selected, a window named mainControl reads ">VXEL.Window|mainControl"; the
      // other rows have no mark.
      rows.push_back(std::string(row == mList->GetSelectedIndex() ? ">" : "") + Narrow(mList->GetItemText(0, row)) +
                     "|" + Narrow(mList->GetItemText(1, row)));
    }
    return rows;
  }
  std::vector<bool> Buttons() const {
    std::vector<bool> enabled;
    for (const wchar_t *name : kChildrenButtons) enabled.push_back(mPanel->GetChild(name)->IsEnabled(false));
    return enabled;
  }
  void SelectName(const wchar_t *name) { mList->SetSelection(mList->FindString(name, 1, true), -1, true); }
  // Counts since SetUp and is not reset between steps, so a test with several steps compares with
  // an earlier count or expects a running total.
  int32_t Changes() const { return mLog->Count("panelAppChildren NID_VALUE_CHANGE"); }
  // The calls pile up over the test; back() is the latest box.
  const std::vector<CApplicationServicesDouble::MessageBoxCall> &Boxes() const {
    return mServices.mApplication.GetMessageBoxes();
  }

  RCPtr<LControl> mForm;
  RCPtr<LAppChildrenPanel> mPanel;
  RCPtr<LMultiColumnListBox> mList;
  RCPtr<LNotificationLog> mLog;
};

TEST_F(AppChildrenPanelTest, RowsShowTheSkinsControlsInOrderWithRowZeroSelected) {
  EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false})) << "nothing shown yet";
  // Null is refused with an error code, and the panel can still be given a real skin afterwards.
  EXPECT_EQ(mPanel->SetAppSkin(nullptr), E_INVALIDARG);
  EXPECT_EQ(Narrow(mList->GetChild(L"buttonColumnHeader1")->GetText()), "Control Class");
  EXPECT_EQ(Narrow(mList->GetChild(L"buttonColumnHeader2")->GetText()), "Control Name");
  ASSERT_EQ(mPanel->SetAppSkin(SkinWithControls({{L"VXEL.Window", L"mainControl", L"Main"},
                                                 {L"VXEL.GetPresetDialog", L"getPresetDialog", L"Plain"}})),
            S_OK);
  EXPECT_EQ(Rows(), (std::vector<std::string>{">VXEL.Window|mainControl", "VXEL.GetPresetDialog|getPresetDialog"}));
  EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true}));
  // Another row selected, the skin shown again starts at row 0.
  SelectName(L"getPresetDialog");
  // Handing back the very same skin still rebuilds the selection: getPresetDialog was selected,
  // row 0 is afterwards.
  mPanel->SetAppSkin(mPanel->GetAppSkin());
  EXPECT_EQ(Rows(), (std::vector<std::string>{">VXEL.Window|mainControl", "VXEL.GetPresetDialog|getPresetDialog"}));
  mPanel->SetAppSkin(SkinWithControls({}));
  EXPECT_TRUE(Rows().empty());
  // Adding needs only a skin, while editing and removing also need a selected row, which an empty
  // skin cannot offer.
  EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false}));
  // Three skins were shown and one row was selected by code; none of that counts as a change of
  // value.
  EXPECT_EQ(Changes(), 0) << "showing sends nothing";
}

TEST_F(AppChildrenPanelTest, RemovingAsksFirstAndTakesTheLastControlOfThatName) {
  const RCPtr<LAppSkin> skin = SkinWithControls({{L"VXEL.Window", L"mainControl", L"Main"},
                                                 {L"VXEL.Label", L"caption", L"Plain"},
                                                 {L"VXEL.Knob", L"caption", L"Plain"}});
  mPanel->SetAppSkin(skin);
  // Rows 1 and 2 are both named "caption". The label in row 1 is selected, yet a Yes takes out the
  // knob, the later of the two. That is why the cases compare class names: the control names could
  // not tell which one went.
  mList->SetSelection(1, -1, true);
  // The order of the cases matters because both work on the same skin and selection. No comes
  // first and must leave three controls; Yes then leaves two. The change counts are running
  // totals.
  const struct {
    int32_t answer;
    std::vector<std::string> classes;
    int32_t changes;
  } cases[] = {{IDNO, {"VXEL.Window", "VXEL.Label", "VXEL.Knob"}, 0}, {IDYES, {"VXEL.Window", "VXEL.Label"}, 1}};
  for (const auto &c : cases) {
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    mServices.mApplication.QueueMessageBoxAnswer(c.answer);
    ClickOn(*mPanel->GetChild(L"buttonRemoveChild"));
    // Calling back() on an empty vector is undefined, so the test stops here if no question was
    // asked.
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Narrow(Boxes().back().text), "Are you sure you want to remove Control: caption");
    EXPECT_EQ(Narrow(Boxes().back().caption), "Remove Control");
    EXPECT_EQ(Boxes().back().type, MB_YESNO);
    std::vector<std::string> classes;
    // Reads the skin itself, not the list, to show that the removal reached the data and not just
    // the rows.
    for (int32_t i = 0; i < skin->GetDescriptors().GetCount(); ++i) {
      classes.push_back(Narrow((*skin->GetDescriptors().GetConstPtrAt(i))->GetClassName()));
    }
    EXPECT_EQ(classes, c.classes);
    EXPECT_EQ(Changes(), c.changes);
  }
  // Shown again after the removal, the list starts at its first control.
  EXPECT_EQ(Rows(), (std::vector<std::string>{">VXEL.Window|mainControl", "VXEL.Label|caption"}));
}

TEST_F(AppChildrenPanelTest, ANewControlGetsAFreeNameAndItsOwnSkinOrACopyOfTheChosenOne) {
  // With no skin chosen, the new skin's name is the class name, a colon and the control name:
  // VXEL.Meter and X give "VXEL.Meter:X". A chosen skin's copy keeps its name.
  const struct {
    const char *what;
    const wchar_t *skin;  // chosen in the dialog; null: none
    const char *skinName;
  } cases[] = {
      {"no skin chosen", nullptr, "VXEL.Meter:X"},
      {"a registered skin chosen", L"Skinning.Label", "Skinning.Label"},
  };
  for (const auto &c : cases) {
    // Each case starts from a new skin with one control, so the added control is at index 1 both
    // times.
    const RCPtr<LAppSkin> skin = SkinWithControls({{L"VXEL.Window", L"mainControl", L"Main"}});
    mPanel->SetAppSkin(skin);
    // The log runs on over both cases, so the count is taken here and compared as a difference.
    const int32_t changes = Changes();
    bool takenRefused = false;
    const wchar_t *className = c.skin == nullptr ? L"VXEL.Meter" : L"Framework.Label";
    // The steps are only registered here and run when the click on buttonAddChild opens the
    // dialog. They capture locals by reference, which holds because that click happens within the
    // same pass of the loop.
    ScriptDialogs({[&](LControl &dialog) {
      EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxControlClassName")->GetTextBox(), className);
      // The reference form of the cast throws if the dialog is of another class, so a wrong dialog
      // cannot go unnoticed.
      if (c.skin != nullptr) dynamic_cast<LAddEditControlDlg &>(dialog).SelectSkinName(c.skin);
      // Another control's name, in another case, is taken.
      TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxControlName"), L"MAINCONTROL");
      // The flag starts as false and is checked after the click, so the test also fails if the
      // script never ran.
      takenRefused = !dialog.GetChild(L"buttonOK")->IsEnabled(false);
      TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxControlName"), L"X");
      ClickOn(*dialog.GetChild(L"buttonOK"));
    }});
    ClickOn(*mPanel->GetChild(L"buttonAddChild"));
    EXPECT_TRUE(takenRefused) << c.what;
    // An ASSERT, because the lines below read index 1.
    ASSERT_EQ(ControlNames(*skin), (std::vector<std::string>{"mainControl", "X"})) << c.what;
    const RCPtr<LControlDescriptor> added = *skin->GetDescriptors().GetConstPtrAt(1);
    EXPECT_EQ(Narrow(added->GetClassName()), Narrow(className)) << c.what;
    // This is the application skin's name; the control's own skin is asked for through GetSkin()
    // further down.
    EXPECT_EQ(Narrow(added->GetSkinName()), "Night") << c.what;
    EXPECT_FALSE(added->GetLayout().IsNull()) << c.what;
    ASSERT_FALSE(added->GetSkin().IsNull()) << c.what;
    EXPECT_EQ(Narrow(added->GetSkin()->GetSkinName()), c.skinName) << c.what;
    // A skin made for the control is not left bare: its look list exists and has one entry.
    if (c.skin == nullptr) {
      ASSERT_FALSE(added->GetSkin()->GetLookList().IsNull()) << c.what;
      EXPECT_EQ(added->GetSkin()->GetLookList()->GetCount(), 1) << c.what;
    }
    // Adding sends one notification, unlike an edit, which sends two.
    EXPECT_EQ(Changes(), changes + 1) << c.what;
    EXPECT_EQ(Rows().back(), Narrow(className) + "|X") << c.what;
  }
}

TEST_F(AppChildrenPanelTest, AnEditMayKeepTheNameNotifiesTwiceAndLeavesTheControlLast) {
  const RCPtr<LAppSkin> skin = SkinWithControls({{L"VXEL.Window", L"mainControl", L"Main"},
                                                 {L"Framework.Label", L"caption", L"Skinning.Label"},
                                                 {L"VXEL.Knob", L"dial", L"Plain"}});
  mPanel->SetAppSkin(skin);
  SelectName(L"caption");
  std::string preselected;
  bool okAtStart = false;
  // The dialog is confirmed without touching a field, so what the script reads is what the panel
  // filled in.
  ScriptDialogs({[&](LControl &dialog) {
    EXPECT_EQ(Narrow(ChildAs<LTextBox>(dialog, L"textBoxControlName")->GetText()), "caption");
    String skinName;
    dynamic_cast<LAddEditControlDlg &>(dialog).GetSkinName(skinName);
    preselected = Narrow(skinName);
    okAtStart = dialog.GetChild(L"buttonOK")->IsEnabled(false);
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  ClickOn(*mPanel->GetChild(L"buttonEditChild"));
  EXPECT_EQ(preselected, "Skinning.Label") << "the skin the control uses";
  EXPECT_TRUE(okAtStart) << "the control's own name is no other control's";
  // The edited control is taken out and appended again: caption moves from index 1 to 2, and dial
  // moves up to 1.
  EXPECT_EQ(ControlNames(*skin), (std::vector<std::string>{"mainControl", "dial", "caption"}));
  EXPECT_EQ(Changes(), 2) << "once out of the list, once back in";
  // Shown again, the list starts at its first control.
  EXPECT_EQ(Rows(), (std::vector<std::string>{">VXEL.Window|mainControl", "VXEL.Knob|dial", "Framework.Label|caption"}));

  // A new name.
  SelectName(L"caption");
  // After the first edit row 0 is selected, so caption had to be selected again above; otherwise
  // the dialog would open for mainControl.
  ScriptDialogs({[&](LControl &dialog) {
    TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxControlName"), L"title");
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  ClickOn(*mPanel->GetChild(L"buttonEditChild"));
  // The control was already last, so taking it out and appending it leaves the order as it was and
  // only the name differs.
  EXPECT_EQ(ControlNames(*skin), (std::vector<std::string>{"mainControl", "dial", "title"}));
  EXPECT_EQ(Narrow((*skin->GetDescriptors().GetConstPtrAt(2))->GetSkinName()), "Night");
}

TEST_F(AppChildrenPanelTest, ACancelledDialogChangesNothing) {
  const RCPtr<LAppSkin> skin = SkinWithControls({{L"VXEL.Window", L"mainControl", L"Main"}});
  mPanel->SetAppSkin(skin);
  // Edit can be clicked without selecting anything first, because showing the skin selected row 0.
  for (const wchar_t *button : {L"buttonAddChild", L"buttonEditChild"}) {
    // Each click opens its own dialog, so the script is registered anew in each pass.
    ScriptDialogs({[](LControl &dialog) { ClickOn(*dialog.GetChild(L"buttonCancel")); }});
    ClickOn(*mPanel->GetChild(button));
  }
  EXPECT_EQ(ControlNames(*skin), std::vector<std::string>{"mainControl"});
  // A confirmed edit counts 2, so 0 also shows that the control is not taken out of the skin
  // before the dialog is confirmed.
  EXPECT_EQ(Changes(), 0);
}

TEST_F(AppChildrenPanelTest, TheContextMenuIsAttachedWithItsCommandsEnteredForThePanel) {
  // The menu is there before the panel has been given a skin.
  const RCPtr<LMenuDescriptor> &menu = mPanel->GetContextMenu();
  ASSERT_FALSE(menu.IsNull());
  ASSERT_EQ(menu->GetItemCount(), 2);
  // The position of an item is what a command carries as its index, so the order of these two is
  // part of the check.
  EXPECT_EQ(Narrow(menu->GetItem(0)->GetNotificationId()), "NID_MENU_GOTO_CHILD");
  EXPECT_EQ(Narrow(menu->GetItem(1)->GetNotificationId()), "NID_MENU_GOTO_CONTROL");
  mPanel->SetAppSkin(SkinWithControls({{L"VXEL.Window", L"mainControl", L"Main"}}));
  // Delivered to a panel that sits in no application editor, a command opens nothing.
  for (int32_t index = 0; index < 3; ++index) {
    // The parameter carries the menu and the index of the chosen item. Index 2 is one past the
    // last of the two items, so the loop also covers a choice that matches none.
    mPanel->ReceiveNotification(
        nullptr, LNotification::Create(kNidMenuGotoChild,
                                       ConstRCPtr<LRefCountedObject>(LMenuActivationParam::Create(
                                           ConstRCPtr<LMenuDescriptor>(menu.Get()), index).Get())));
  }
  EXPECT_TRUE(mServices.mMadeForSkin.empty());
}

}  // namespace
}  // namespace ZR::Testing
