// The non-client list panel, from fixtures/nonClientListPanel in a skin tree with the editors'
// own skin: lists shown for a look of its own and for an override look, what the owner gets back
// in each state, the override switch and the name box, a docking edited into a new list, docked
// parts added and removed, the sections, and the list renamed through the name box's menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/NonClientListEditPanel.h"
#include "ZRFramework/Controls/PartEditPanel.h"
#include "tests/zr_editors/PanelsTestSupport.h"

namespace ZR::Testing {
namespace {

// The part's natural size equals the size argument and its resize type is stretch. The tests give
// their parts the sizes 4, 8, 6 and 2, so a width or height that the panel takes from the part can
// be recognised in its up-downs.
ConstRCPtr<LVisualPartDescriptor> Fill(uint32_t argb, int32_t size) {
  RCPtr<LColorizer> colorizer;
  LColorizer::Create(colorizer, ColorRGBA(argb), LColorizer::kSolid, ColorRGBA(), 0, 0, 0, 0);
  RCPtr<LVisualPartDescriptor> part;
  LVisualPartDescriptor::CreateFromColorizer(part, ConstRCPtr<LColorizer>(colorizer.Get()),
                                             {size, size}, kResizeStretch, 1.0f, ImageFileRef());
  return ConstRCPtr<LVisualPartDescriptor>(part.Get());
}

// A width or height of 0 leaves that size open: the has flag is set for values above 0 only.
// Docking(kDockTop | kDockRight, 0, 2, -3, 0, 0, 5) thus has a height of 5 and no width of its
// own. Offsets are stored as given, negative ones included.
DockingInfo Docking(int32_t edges, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    int32_t width = 0, int32_t height = 0) {
  DockingInfo docking;
  docking.dockedEdges = edges;
  docking.offsetLeft = left;
  docking.offsetTop = top;
  docking.offsetRight = right;
  docking.offsetBottom = bottom;
  docking.hasWidth = width > 0;
  docking.width = width;
  docking.hasHeight = height > 0;
  docking.height = height;
  return docking;
}

// Every test starts from an opened panel that shows no list yet, with two named lists ready to
// set. Accessors look their control up by path on each call, so a wrong path fails the test at the
// place of use.
class NonClientListEditPanelTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    ASSERT_FALSE(OpenFixtureInSkinTree("nonClientListPanel").IsNull());
    mPanel = At<LNonClientListEditPanel>(mRoot, {L"nonClientList"});
    ASSERT_FALSE(mPanel.IsNull());
    // Watching starts before any list is set, so a notification caused by SetNonClientList itself
    // would be counted too.
    Watch(RCPtr<LControl>(mPanel.Get()));
    // The two docked parts differ in edges, offsets and part size, so the text of Shown() tells
    // which of them the panel displays.
    LNonClientList::DockedParts two;
    two.AddItem(LDockedPart::Create(Fill(0xFFFF0000, 4), Docking(kDockLeft, 0, 0, 0, 0)));
    two.AddItem(LDockedPart::Create(Fill(0xFF0000FF, 8),
                                    Docking(kDockTop | kDockRight, 0, 2, -3, 0, 0, 5)));
    mTwo = LNonClientList::CreateNamed(L"Two", two);
    LNonClientList::DockedParts one;
    one.AddItem(LDockedPart::Create(Fill(0xFF00FF00, 6), Docking(kDockBottom, 0, 0, 0, 1)));
    mOne = LNonClientList::CreateNamed(L"One", one);
    ASSERT_FALSE(mTwo.IsNull() || mOne.IsNull());
  }
  // The panel and the lists are released before the base class tears down the windows and whatever
  // the lists were created in.
  void TearDown() override {
    mPanel.Reset();
    mTwo = nullptr;
    mOne = nullptr;
    PanelsTest::TearDown();
  }

  RCPtr<LControl> Panel() const { return RCPtr<LControl>(mPanel.Get()); }
  RCPtr<LButton> Override() const {
    return At<LButton>(Panel(), {L"panelHeader", L"buttonOverrideNonClientList"});
  }
  RCPtr<LButton> Expand() const {
    return At<LButton>(Panel(), {L"panelNameCollapseButton", L"buttonExpandCollapse"});
  }
  // Row 0 of this box stands for no list; named lists start at row 1. That is why tests compare
  // the selected index with 0 or with at least 1.
  RCPtr<LComboBox> Name() const {
    return At<LComboBox>(Panel(), {L"panelNameCollapseButton", L"comboTextBoxName"});
  }
  RCPtr<LComboBox> DockedParts() const {
    return At<LComboBox>(Panel(), {L"panelDockedPartSelection", L"comboBoxShowDockedPart"});
  }
  RCPtr<LButton> Selection(const wchar_t *name) const {
    return At<LButton>(Panel(), {L"panelDockedPartSelection", name});
  }
  RCPtr<LButton> Edge(const wchar_t *name) const {
    return At<LButton>(Panel(), {L"panelEditNonClientList", L"panelDocking", name});
  }
  RCPtr<LNumericUpDown> Offset(const wchar_t *name) const {
    return At<LNumericUpDown>(Panel(), {L"panelEditNonClientList", L"panelDocking", name});
  }
  RCPtr<LPartEditPanel> PartPanel() const {
    return At<LPartEditPanel>(Panel(), {L"panelEditNonClientList", L"panelPart"});
  }
  // A null result is a valid answer and differs from EmptyNonClientList(): for an override look,
  // null means the list is inherited and the empty list means explicitly none. The call has to
  // succeed in either case.
  ConstRCPtr<LNonClientList> List() const {
    ConstRCPtr<LNonClientList> list;
    EXPECT_EQ(mPanel->GetNonClientList(list), S_OK);
    return list;
  }
  // The texts come from the combo box's item data, while the number of rows comes from its list
  // box.
  std::vector<std::string> Rows(const RCPtr<LComboBox> &combo) const {
    std::vector<std::string> rows;
    for (int32_t row = 0; row < combo->GetListBox()->GetItemCount(); ++row) {
      rows.push_back(Narrow(combo->GetItemData(row)->ToString()));
    }
    return rows;
  }
  // The docking shown: "edges left top right bottom width height", an up-down hidden as "-".
  std::string Shown() const {
    std::string edges;
    // The letters are appended in this fixed order, so top, right and height switched on read
    // "TRH" however they were switched on.
    for (const auto &[name, letter] :
         {std::pair{L"buttonEnabledLeft", "L"}, std::pair{L"buttonEnabledTop", "T"},
          std::pair{L"buttonEnabledRight", "R"}, std::pair{L"buttonEnabledBottom", "B"},
          std::pair{L"buttonEnabledWidth", "W"}, std::pair{L"buttonEnabledHeight", "H"}}) {
      if (Edge(name)->IsOn()) edges += letter;
    }
    // A docking with none of the six buttons on starts with "-", which keeps the numbers in the
    // same places.
    std::string text = edges.empty() ? "-" : edges;
    for (const wchar_t *name : {L"numericUpDownDockingLeft", L"numericUpDownDockingTop",
                                L"numericUpDownDockingRight", L"numericUpDownDockingBottom",
                                L"numericUpDownDockingWidth", L"numericUpDownDockingHeight"}) {
      const RCPtr<LNumericUpDown> box = Offset(name);
      // A hidden up-down still contributes its value, with an "h" behind it. The second docked
      // part of mTwo reads "TRH 0h 2 -3 0h 8h 5": left and bottom are hidden at 0, the open width
      // shows the part's 8 hidden, and the height of 5 is its own.
      text += " " + std::to_string(EditorIntegerOf(box)) + (box->IsShown(false) ? "" : "h");
    }
    return text;
  }
  // Which sections are open once the animations have run: the override switch (its width),
  // the name row, the docked-part selection, the docking, the part panel's name row.
  std::string Open() {
    // Sizes are read only after the idle passes, because a section still opening or closing would
    // have a size in between.
    Settle();
    std::string open = Override()->GetRect().width > 0 ? "1" : "0";
    // One digit per section is appended in this order, after the switch's digit. "01000" therefore
    // means that the switch has no width, the name row is open, and the selection, docking and
    // part rows are closed.
    for (const RCPtr<LControl> &section :
         {At(Panel(), {L"panelNameCollapseButton"}), At(Panel(), {L"panelDockedPartSelection"}),
          At(Panel(), {L"panelEditNonClientList", L"panelDocking"}),
          At(RCPtr<LControl>(PartPanel().Get()), {L"panelNameCollapseButton"})}) {
      open += section->GetRect().height > 0 ? "1" : "0";
    }
    return open;
  }
  // The reference points into the list, so the caller has to keep the list alive while using it.
  // The index has to be that of an existing docked part, as the result is dereferenced without a
  // check.
  const LDockedPart &DockedPart(const ConstRCPtr<LNonClientList> &list, int32_t index) const {
    return **list->GetParts().GetConstPtrAt(index);
  }

  RCPtr<LNonClientListEditPanel> mPanel;
  ConstRCPtr<LNonClientList> mTwo;
  ConstRCPtr<LNonClientList> mOne;
};

TEST_F(NonClientListEditPanelTest, AListOfALookOfItsOwnShowsItsFirstDockedPart) {
  EXPECT_EQ(mPanel->SetNonClientList(mTwo, false, true), S_OK);
  EXPECT_TRUE(Override()->IsOn());
  EXPECT_EQ(Narrow(Name()->GetText()), "Two");
  // The named list is selected as a row of the box, not merely shown as text; row 0 would mean no
  // list.
  ASSERT_GE(Name()->GetSelectedIndex(), 1);
  EXPECT_EQ(Rows(Name()).front(), "<No NonClientList defined>");
  EXPECT_EQ(
      Narrow(
          At<LLabel>(Panel(), {L"panelDockedPartSelection", L"labelNumberDockedParts"})->GetText()),
      "2 Docked Parts");
  EXPECT_EQ(Rows(DockedParts()), (std::vector<std::string>{"Docked Part 1", "Docked Part 2"}));
  EXPECT_EQ(DockedParts()->GetSelectedIndex(), 0);
  EXPECT_EQ(Narrow(DockedParts()->GetText()), "Docked Part 1");
  EXPECT_TRUE(Selection(L"buttonRemoveDockedPart")->IsEnabled(false));
  ConstRCPtr<LVisualPartDescriptor> part;
  PartPanel()->GetPart(part);
  // Pointers are compared: the part panel has to hold the list's own part object, not an equal
  // copy.
  EXPECT_EQ(part.Get(), DockedPart(mTwo, 0).GetPart().Get());
  EXPECT_EQ(Shown(), "L 0 0h 0h 0h 4h 4h") << "a size left open shows the part's";
  EXPECT_EQ(List().Get(), mTwo.Get());
  // The switch is out of sight; the expand button opens the docked parts.
  EXPECT_EQ(Open(), "01000");
  // Opening the docked parts only changes what is visible, so the change count stays at 0
  // afterwards.
  Switch(Expand(), true);
  EXPECT_EQ(Open(), "01111");
  EXPECT_EQ(Changes(), 0);

  Choose(DockedParts(), 1);
  EXPECT_EQ(Shown(), "TRH 0h 2 -3 0h 8h 5");
  PartPanel()->GetPart(part);
  EXPECT_EQ(part.Get(), DockedPart(mTwo, 1).GetPart().Get());
  EXPECT_EQ(Changes(), 0) << "showing another docked part changes nothing";

  mPanel->SetNonClientList(mOne, false, true);
  // With a single docked part the remove button is disabled, since a list keeps at least one.
  EXPECT_FALSE(Selection(L"buttonRemoveDockedPart")->IsEnabled(false));
  EXPECT_EQ(Rows(DockedParts()), std::vector<std::string>{"Docked Part 1"});
  EXPECT_EQ(Changes(), 0);
}

// Each row sets a state from scratch and checks three things: the switch, the list handed back and
// the name box. The list shown and the list handed back can differ: an inherited list is displayed
// by name while the owner gets null.
TEST_F(NonClientListEditPanelTest, WhatTheOwnerGetsFollowsTheLookAndTheOverrideSwitch) {
  const struct {
    const char *what;
    ConstRCPtr<LNonClientList> list;
    bool overrideLook;
    bool overridden;
    bool switchOn;
    ConstRCPtr<LNonClientList> expected;
    int32_t nameRow;  // -1: the list's own row
  } cases[] = {
      {"own look, no list", nullptr, false, true, true, nullptr, 0},
      {"own look, explicitly none", EmptyNonClientList(), false, true, true, nullptr, 0},
      {"own look, a list", mTwo, false, true, true, mTwo, -1},
      {"override look, inherited", mTwo, true, false, false, nullptr, -1},
      {"override look, no list", nullptr, true, false, false, nullptr, 0},
      {"override look, explicitly none", EmptyNonClientList(), true, true, true,
       EmptyNonClientList(), 0},
      {"override look, a list", mTwo, true, true, true, mTwo, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    mPanel->SetNonClientList(c.list, c.overrideLook, c.overridden);
    EXPECT_EQ(Override()->IsOn(), c.switchOn);
    // Comparing pointers keeps null and EmptyNonClientList() apart, which a check for the absence
    // of docked parts would not.
    EXPECT_EQ(List().Get(), c.expected.Get());
    if (c.nameRow == 0) {
      EXPECT_EQ(Name()->GetSelectedIndex(), 0);
      EXPECT_FALSE(Expand()->IsShown(false)) << "no docked parts to open";
    } else {
      EXPECT_EQ(Narrow(Name()->GetText()), "Two");
    }
  }
  // Seven calls of SetNonClientList leave the count at 0: only edits notify the owner, not the
  // owner's own setting of a list.
  EXPECT_EQ(Changes(), 0);
}

// The steps build on one another, so their order matters: each starts from the state the previous
// one left. Switching off hands back null, yet the panel remembers the choice made before, be it
// mTwo or explicitly none, and switching on returns it.
TEST_F(NonClientListEditPanelTest, TheOverrideSwitchAndTheNameBoxChooseTheEditedList) {
  mPanel->SetNonClientList(mTwo, true, true);
  EXPECT_EQ(Open(), "11000");
  const struct {
    const char *what;
    std::function<void()> edit;
    ConstRCPtr<LNonClientList> expected;
    const char *open;
  } cases[] = {
      {"switched off: inherited", [&] { Switch(Override(), false); }, nullptr, "10000"},
      {"on again", [&] { Switch(Override(), true); }, mTwo, "11000"},
      {"no list chosen: explicitly none", [&] { Choose(Name(), 0); }, EmptyNonClientList(),
       "11000"},
      {"off while none", [&] { Switch(Override(), false); }, nullptr, "10000"},
      {"on again: explicitly none", [&] { Switch(Override(), true); }, EmptyNonClientList(),
       "11000"},
      {"a list chosen", [&] { Choose(Name(), L"One"); }, mOne, "11000"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The count is cleared before each step, so exactly one notification has to come from that
    // step alone.
    ForgetChanges();
    c.edit();
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(List().Get(), c.expected.Get());
    // Switched off, only the switch stays open ("10000"); switched on, the name row joins it
    // ("11000"), even while the choice is explicitly none.
    EXPECT_EQ(Open(), c.open);
  }
  // A look of its own has no "explicitly none": the first row is none.
  mPanel->SetNonClientList(mTwo, false, true);
  ForgetChanges();
  Choose(Name(), 0);
  EXPECT_EQ(Changes(), 1);
  EXPECT_TRUE(List().IsNull());
}

TEST_F(NonClientListEditPanelTest, ADockingEditMakesANewListAndLeavesTheNamedOne) {
  // The list's text is kept to show at the end that the edit did not alter the named list in
  // place.
  const std::string key = Narrow(mTwo->ToString());
  mPanel->SetNonClientList(mTwo, false, true);
  Choose(DockedParts(), 1);
  const LDockedPart &second = DockedPart(mTwo, 1);
  ForgetChanges();
  // Turning the width on is already an edit with its own notification, before any number is
  // entered.
  Switch(Edge(L"buttonEnabledWidth"), true);
  EXPECT_EQ(Changes(), 1);
  ForgetChanges();
  Enter(Offset(L"numericUpDownDockingWidth"), 40);
  EXPECT_EQ(Changes(), 1);

  const ConstRCPtr<LNonClientList> edited = List();
  ASSERT_FALSE(edited.IsNull());
  EXPECT_NE(edited.Get(), mTwo.Get());
  // A list made by an edit gets a name beginning with an asterisk. The name box shows that name as
  // text but has no row for it, hence the selected index of -1.
  EXPECT_EQ(Narrow(edited->GetName()).front(), '*');
  EXPECT_EQ(Narrow(Name()->GetText()), Narrow(edited->GetName()));
  EXPECT_EQ(Name()->GetSelectedIndex(), -1);
  ASSERT_EQ(edited->GetParts().GetCount(), 2);
  // The docked part edited is still the one shown, wherever the list keeps it.
  const int32_t shown = DockedParts()->GetSelectedIndex();
  const LDockedPart &changed = DockedPart(edited, shown);
  EXPECT_EQ(changed.GetPart().Get(), second.GetPart().Get());
  EXPECT_TRUE(changed.GetDocking().hasWidth);
  EXPECT_EQ(changed.GetDocking().width, 40);
  // Compared with "TRH 0h 2 -3 0h 8h 5" before the edit, only the W and the width changed, from
  // the part's hidden 8 to a visible 40.
  EXPECT_EQ(Shown(), "TRWH 0h 2 -3 0h 40 5");
  // The named list is as it was.
  EXPECT_EQ(Narrow(mTwo->ToString()), key);
  EXPECT_EQ(LNonClientList::FindByName(L"Two", false).Get(), mTwo.Get());
}

TEST_F(NonClientListEditPanelTest, AddingAndRemovingDockedPartsMakeNewListsAndTellTheOwner) {
  mPanel->SetNonClientList(mTwo, false, true);
  Choose(DockedParts(), 1);
  ForgetChanges();
  ClickOn(*Selection(L"buttonAddDockedPart"));
  EXPECT_EQ(Changes(), 1) << "an added docked part is an edit of its own";
  ConstRCPtr<LNonClientList> list = List();
  ASSERT_EQ(list->GetParts().GetCount(), 3);
  // The added docked part is the very object that was shown, the one at index 1, appended at the
  // end of the list.
  EXPECT_EQ(list->GetParts().GetConstPtrAt(2)->Get(), mTwo->GetParts().GetConstPtrAt(1)->Get());
  EXPECT_EQ(Rows(DockedParts()),
            (std::vector<std::string>{"Docked Part 1", "Docked Part 2", "Docked Part 3"}));
  EXPECT_EQ(DockedParts()->GetSelectedIndex(), 1) << "the row shown stays";

  Choose(DockedParts(), 2);
  ForgetChanges();
  ClickOn(*Selection(L"buttonRemoveDockedPart"));
  EXPECT_EQ(Changes(), 1);
  list = List();
  // Removing the appended part leaves the docked parts of mTwo, and the panel hands back mTwo
  // itself instead of another list with equal content.
  EXPECT_EQ(list.Get(), mTwo.Get()) << "the same docked parts are the same list";
  EXPECT_EQ(DockedParts()->GetSelectedIndex(), 0);
  EXPECT_EQ(Shown(), "L 0 0h 0h 0h 4h 4h");

  // The only docked part is never removed, and without docked parts nothing is added.
  mPanel->SetNonClientList(mOne, false, true);
  ForgetChanges();
  // The method is called directly because the button is disabled for a single docked part. It
  // returns S_OK although it changes nothing.
  EXPECT_EQ(mPanel->RemoveDockedPart(), S_OK);
  EXPECT_EQ(List().Get(), mOne.Get());
  mPanel->SetNonClientList(EmptyNonClientList(), true, true);
  EXPECT_EQ(mPanel->AddDockedPart(), S_OK);
  EXPECT_EQ(List().Get(), EmptyNonClientList().Get());
  EXPECT_EQ(Changes(), 0);
}

TEST_F(NonClientListEditPanelTest, TheNameBoxMenuRenamesTheListEverywhereOrChangesNothing) {
  // This look holds mTwo independently of the panel, so reading the name through it shows whether
  // a rename reaches other holders of the list.
  const RCPtr<LLookDescriptorBase> look = LLookDescriptorBase::Create(
      LDockedPart::Create(Fill(0xFF101010, 2), Docking(15, 0, 0, 0, 0)), mTwo, nullptr);
  ASSERT_FALSE(look.IsNull());
  mPanel->SetNonClientList(mTwo, false, true);
  // The first three names are refused: one is taken, one is empty, one begins with an asterisk.
  // The accepted name comes last because it changes mTwo for good, and the earlier rows expect
  // "Two".
  const struct {
    const wchar_t *typed;
    const wchar_t *button;
    const char *name;
  } cases[] = {
      {L"One", L"buttonOK", "Two"},
      {L"", L"buttonOK", "Two"},
      {L"*Star", L"buttonOK", "Two"},
      {L"Frame", L"buttonOK", "Frame"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Narrow(c.typed));
    // The answer has to be set up before the menu item is chosen, since the dialog runs its modal
    // loop inside that click.
    AnswerRenameDialog([&c](LRenameSkinDlg &dialog) {
      EXPECT_EQ(Narrow(dialog.GetText()), "Rename NonClientList");
      TypeNameAndClick(dialog, c.typed, c.button);
    });
    ChooseMenuItem(RCPtr<LControl>(Name().Get()), 0);
    // The name is read from the same mTwo object: renaming changes the list itself and, unlike an
    // edit of its docking, makes no new one.
    EXPECT_EQ(Narrow(mTwo->GetName()), c.name);
    EXPECT_EQ(Narrow(look->GetNonClientList()->GetName()), c.name);
    EXPECT_EQ(Narrow(Name()->GetText()), c.name);
    EXPECT_GE(Name()->GetSelectedIndex(), 1);
    EXPECT_EQ(Rows(Name()).front(), "<No NonClientList defined>");
    EXPECT_EQ(Narrow(mOne->GetName()), "One");
  }
  // Renaming does not notify the owner, as the panel still holds the same list.
  EXPECT_EQ(Changes(), 0);
}

}  // namespace
}  // namespace ZR::Testing
