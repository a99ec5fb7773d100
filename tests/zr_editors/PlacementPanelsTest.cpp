// The placement panels from fixtures/placementPanels: a position, a size and a size limit shown
// and read back, the references of child and root controls, the sibling kinds that expand and
// collapse, the notifications a user's change sends (one from a pair of radio buttons, none while
// filling), the modes, and panels whose sibling kinds are broken or missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/SizeOrPositionPanel.h"
#include "tests/zr_editors/EditorsTestSupport.h"

namespace ZR::Testing {
namespace {

// Turns a plain list of names into the array type the panels take; an empty list gives an empty
// array.
StringArrayT<wchar_t, char> Siblings(std::initializer_list<const wchar_t *> names) {
  StringArrayT<wchar_t, char> array;
  for (const wchar_t *name : names) array.AddItem(name);
  return array;
}

// The arguments are ordered by how often the cases need them, so a plain position takes just a
// kind, a name and an absolute offset.
AnchoredPosition Position(int32_t kind, const wchar_t *name, double absolute, float relative = 0.0f,
                          float anchor = 0.0f, bool docked = false) {
  AnchoredPosition position;
  position.anchor = anchor;
  position.placement.kind = kind;
  position.placement.name = name;
  position.placement.relativeOffset = relative;
  position.placement.absoluteOffset = absolute;
  position.docked = docked;
  return position;
}

// Serves sizes and limits alike, whose structures share their field names but may differ in the
// type of the kind; the cast takes that type from the structure itself.
template <class Placement>
Placement Extent(int32_t kind, const wchar_t *name, double absolute = 0.0, float relative = 0.0f) {
  Placement placement;
  placement.kind = static_cast<decltype(placement.kind)>(kind);
  placement.name = name;
  placement.relativeOffset = relative;
  placement.absoluteOffset = absolute;
  return placement;
}

// Three panels of one form, one for each use: a position, a size and a size limit. One log listens
// to all of them and tells them apart by control name.
class PlacementPanelsTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    LoadFixture("placementPanels");
    mForm = OpenRoot(L"form", {340, 340});
    ASSERT_FALSE(mForm.IsNull());
    mPosition = PanelNamed(L"xPosition");
    mSize = PanelNamed(L"xSizeToControl");
    mLimit = PanelNamed(L"xMinSizeToControl");
    mLog = new LNotificationLog();
    for (const RCPtr<LSizeOrPositionPanel> &panel : {mPosition, mSize, mLimit}) {
      // Listening starts before a test fills a panel, so a notification sent by filling would be
      // counted.
      mLog->Listen(RCPtr<LControl>(panel.Get()), kNidValueChange);
    }
  }
  RCPtr<LSizeOrPositionPanel> PanelNamed(const wchar_t *name) const {
    const RCPtr<LSizeOrPositionPanel> panel = ChildAs<LSizeOrPositionPanel>(*mForm, name);
    EXPECT_FALSE(panel.IsNull()) << Narrow(name);
    return panel;
  }
  // The box has one name in the position panel and another in the size panels. The first is tried
  // and the second taken when it is missing, so callers need not know which kind of panel they
  // have.
  static RCPtr<LComboBox> References(const LControl &panel) {
    RCPtr<LComboBox> box = ChildAs<LComboBox>(panel, L"comboBoxPositionToControl");
    return box.IsNull() ? ChildAs<LComboBox>(panel, L"comboBoxSizeToControl") : box;
  }
  static std::vector<std::string> Rows(const LControl &panel) {
    const RCPtr<LComboBox> box = References(panel);
    std::vector<std::string> rows;
    for (int32_t row = 0; row < box->GetListBox()->GetItemCount(); ++row) {
      // Reads the data behind each row, whereas Shown reads the text in the box.
      rows.push_back(Narrow(box->GetItemData(row)->ToString()));
    }
    return rows;
  }
  static std::string Shown(const LControl &panel) { return Narrow(References(panel)->GetText()); }
  // The offset boxes are inside a nested panel, which has to exist: the child is dereferenced
  // without a check.
  static RCPtr<LNumericUpDown> Offset(const LControl &panel, const wchar_t *name) {
    return ChildAs<LNumericUpDown>(*panel.GetChild(L"relativeAbsolutePanel"), name);
  }
  // For panels that have the sibling kinds; like Offset it dereferences the nested panel
  // unchecked.
  static RCPtr<LButton> Kind(const LControl &panel, const wchar_t *name) {
    return ChildAs<LButton>(*panel.GetChild(L"sizeToSibTypePanel"), name);
  }
  // The kinds are hidden by shrinking them to nothing, so a height of 0 means collapsed. The value
  // is final once Settle has run.
  double KindsHeight() const { return mSize->GetChild(L"sizeToSibTypePanel")->GetRect().height; }
  // Enough idle time for the sibling kinds to finish growing or shrinking.
  void Settle() {
    for (int i = 0; i < 10; ++i) IdleAll(20);
  }
  int32_t Notifications(const char *panel) const {
    // The log's entries are the control's name, a space and the notification's name, as in
    // "xPosition NID_VALUE_CHANGE".
    return mLog->Count(std::string(panel) + " NID_VALUE_CHANGE");
  }

  RCPtr<LControl> mForm;
  RCPtr<LSizeOrPositionPanel> mPosition;
  RCPtr<LSizeOrPositionPanel> mSize;
  RCPtr<LSizeOrPositionPanel> mLimit;
  RCPtr<LNotificationLog> mLog;
};

TEST_F(PlacementPanelsTest, TheFixturePassesTheDescriptorLint) {
  // Each finding becomes a failure of its own, so one run lists them all with their place in the
  // document.
  for (const DescriptorLint::Finding &finding :
       LintEditorsDocument(ReadFixtureDescriptor(EditorsFixtureFolder("placementPanels"), "placementPanels"), {})) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

// Offsets are rounded to whole numbers with halves going away from zero, so 2.5 reads back as 3
// and -2.5 as -3. A sibling that is not in the list falls back to the parent but keeps its offset
// of 4. For a root control the pointer is a sibling kind with an empty name, and it reads back
// under the name "MOUSE_POSITION".
TEST_F(PlacementPanelsTest, PositionsOfChildAndRootControlsReadBackAsShown) {
  const struct {
    const char *what;
    AnchoredPosition shown;
    bool root;
    std::vector<std::string> rows;
    const char *row;
    AnchoredPosition read;
    bool dockedEnabled;
  } cases[] = {
      {"a listed sibling, 2.5 rounded", Position(kPositionSibling, L"title", 2.5, 0.25f, 0.5f, true), false,
       {"PARENT", "CLIENT", "title", "list"}, "title",
       Position(kPositionSibling, L"title", 3.0, 0.25f, 0.5f, true), true},
      {"-2.5 rounded away from zero", Position(kPositionClient, L"", -2.5, -1.5f), false,
       {"PARENT", "CLIENT", "title", "list"}, "CLIENT", Position(kPositionClient, L"", -3.0, -1.5f), true},
      {"a sibling that is not listed", Position(kPositionSibling, L"gone", 4.0), false,
       {"PARENT", "CLIENT", "title", "list"}, "PARENT", Position(kPositionParent, L"", 4.0), true},
      {"a root control at the pointer", Position(kPositionSibling, L"", 0.0, 0.0f, 1.0f, true), true,
       {"SCREEN", "ACTIVE_WINDOW", "MOUSE_POSITION"}, "MOUSE_POSITION",
       Position(kPositionSibling, L"MOUSE_POSITION", 0.0, 0.0f, 1.0f, false), false},
      {"a root control on the screen", Position(kPositionParent, L"", 12.0), true,
       {"SCREEN", "ACTIVE_WINDOW", "MOUSE_POSITION"}, "SCREEN", Position(kPositionParent, L"", 12.0), false},
  };
  for (const auto &c : cases) {
    // Root controls are given the siblings too, and the expected rows show that they are not
    // listed for them.
    ASSERT_EQ(mPosition->SetPosition(c.shown, Siblings({L"title", L"list"}), c.root), S_OK) << c.what;
    EXPECT_EQ(Rows(*mPosition), c.rows) << c.what;
    EXPECT_EQ(Shown(*mPosition), c.row) << c.what;
    // A root control cannot be docked: the button is disabled, and the case shown with docked set
    // reads back with it cleared.
    EXPECT_EQ(mPosition->GetChild(L"buttonIsDocked")->IsEnabled(false), c.dockedEnabled) << c.what;
    // Filled with values that no case expects, so that a field GetPosition did not write would
    // show up as a mismatch.
    AnchoredPosition read = Position(9, L"left over", 99.0);
    ASSERT_EQ(mPosition->GetPosition(read), S_OK);
    EXPECT_EQ(read.placement.kind, c.read.placement.kind) << c.what;
    EXPECT_EQ(Narrow(read.placement.name), Narrow(c.read.placement.name)) << c.what;
    EXPECT_EQ(read.placement.absoluteOffset, c.read.placement.absoluteOffset) << c.what;
    EXPECT_FLOAT_EQ(read.placement.relativeOffset, c.read.placement.relativeOffset) << c.what;
    EXPECT_FLOAT_EQ(read.anchor, c.read.anchor) << c.what;
    EXPECT_EQ(read.docked, c.read.docked) << c.what;
  }
  // Checked once after the loop, so it covers the filling of all the cases.
  EXPECT_EQ(Notifications("xPosition"), 0) << "filling sends nothing";
}

TEST_F(PlacementPanelsTest, TheNumberBoxesTakeTheirRanges) {
  // A null panel means that the box is one of the nested offset boxes of the size panel, and -1
  // decimals means that the number of decimals is not checked.
  const struct {
    const LControl *panel;
    const wchar_t *box;
    double minimum, maximum, step;
    int32_t decimals;
  } cases[] = {
      {mPosition.Get(), L"numericUpDownAnchor", 0.0, 1.0, 0.05, 4},
      {nullptr, L"numericUpDownRelativeSize", -999.9999, 999.9999, 0.05, 4},
      {nullptr, L"numericUpDownAbsSize", -9999.0, 9999.0, 1.0, -1},
  };
  // The anchor box is a direct child of its panel, while the offset boxes have to be reached
  // through Offset.
  for (const auto &c : cases) {
    const RCPtr<LNumericUpDown> box = c.panel != nullptr ? ChildAs<LNumericUpDown>(*c.panel, c.box)
                                                         : Offset(*mSize, c.box);
    ASSERT_FALSE(box.IsNull()) << Narrow(c.box);
    EXPECT_EQ(box->GetMinimum(), c.minimum) << Narrow(c.box);
    EXPECT_EQ(box->GetMaximum(), c.maximum) << Narrow(c.box);
    EXPECT_EQ(box->GetIncrement(), c.step) << Narrow(c.box);
    if (c.decimals >= 0) {
      EXPECT_EQ(box->GetNumDecimals(), c.decimals) << Narrow(c.box);
    }
  }
}

// The box names the sibling, and the radio buttons say whether its height, its width or its own
// extent is meant. "list" with the height button on therefore reads back as kSizeSiblingHeight,
// with 2.5 rounded to 3 as for positions.
TEST_F(PlacementPanelsTest, SizesAgainstSiblingsTakeTheirKindFromTheRadioButtons) {
  const struct {
    const char *what;
    SizePlacement shown;
    bool root;
    const char *row;
    bool kindsShown;
    SizePlacement read;
  } cases[] = {
      {"a sibling's height", Extent<SizePlacement>(kSizeSiblingHeight, L"list", 2.5), false, "list", true,
       Extent<SizePlacement>(kSizeSiblingHeight, L"list", 3.0)},
      {"a sibling's width", Extent<SizePlacement>(kSizeSiblingWidth, L"title", -2.5, 0.5f), false, "title",
       true, Extent<SizePlacement>(kSizeSiblingWidth, L"title", -3.0, 0.5f)},
      {"a sibling's extent", Extent<SizePlacement>(kSizeSibling, L"list"), false, "list", true,
       Extent<SizePlacement>(kSizeSibling, L"list")},
      {"the client area", Extent<SizePlacement>(kSizeClient, L"", 0.0, 1.0f), false, "CLIENT", false,
       Extent<SizePlacement>(kSizeClient, L"", 0.0, 1.0f)},
      {"a root control's own size", Extent<SizePlacement>(kSizeSelf, L"", 300.0), true, "SELF", false,
       Extent<SizePlacement>(kSizeSelf, L"", 300.0)},
  };
  for (const auto &c : cases) {
    ASSERT_EQ(mSize->SetSizeToControl(c.shown, Siblings({L"title", L"list"}), c.root), S_OK) << c.what;
    // The kinds grow or shrink over several idle passes; measured at once, the height could still
    // be that of the case before.
    Settle();
    EXPECT_EQ(Shown(*mSize), c.row) << c.what;
    EXPECT_EQ(KindsHeight() > 0, c.kindsShown) << c.what;
    // Values that no case expects, to reveal a field the panel leaves unwritten.
    SizePlacement read = Extent<SizePlacement>(9, L"left over", 99.0);
    ASSERT_EQ(mSize->GetSizeToControl(read), S_OK);
    EXPECT_EQ(read.kind, c.read.kind) << c.what;
    EXPECT_EQ(Narrow(read.name), Narrow(c.read.name)) << c.what;
    EXPECT_EQ(read.absoluteOffset, c.read.absoluteOffset) << c.what;
    EXPECT_FLOAT_EQ(read.relativeOffset, c.read.relativeOffset) << c.what;
  }
  // The last case was a root control, so its rows are the ones still in the box, without the
  // siblings that were passed along.
  EXPECT_EQ(Rows(*mSize), (std::vector<std::string>{"SCREEN", "ACTIVE_WINDOW", "SELF"}));
  EXPECT_EQ(Notifications("xSizeToControl"), 0) << "filling sends nothing";
}

TEST_F(PlacementPanelsTest, ChoosingAReferenceShowsTheSiblingKindsOnlyForASibling) {
  // Filling sends nothing, so the counts below start from 0 and each selection adds one.
  mSize->SetSizeToControl(Extent<SizePlacement>(kSizeSiblingHeight, L"list"), Siblings({L"title", L"list"}),
                          false);
  Settle();
  EXPECT_GT(KindsHeight(), 0) << "reference 5 expands the kinds";
  EXPECT_TRUE(Kind(*mSize, L"toSibHeight")->IsOn());
  // Selecting a row from code counts as a change by the user, unlike filling through
  // SetSizeToControl.
  References(*mSize)->SetSelectedIndex(1);  // "CLIENT"
  Settle();
  EXPECT_EQ(KindsHeight(), 0);
  EXPECT_EQ(Notifications("xSizeToControl"), 1);
  // Back to a sibling, though not the one it started with: the kinds open for any sibling row.
  References(*mSize)->SetSelectedIndex(3);  // "title"
  Settle();
  EXPECT_GT(KindsHeight(), 0);
  EXPECT_EQ(Notifications("xSizeToControl"), 2);
}

TEST_F(PlacementPanelsTest, SwitchingTheSiblingKindSendsOneNotification) {
  mSize->SetSizeToControl(Extent<SizePlacement>(kSizeSiblingWidth, L"title"), Siblings({L"title"}), false);
  Settle();
  // One click changes two buttons, as the height goes on and the width goes off. Both changes
  // reach the panel, but the owner must hear of one.
  ClickOn(*Kind(*mSize, L"toSibHeight"));
  EXPECT_TRUE(Kind(*mSize, L"toSibHeight")->IsOn());
  EXPECT_FALSE(Kind(*mSize, L"toSibWidth")->IsOn());
  EXPECT_EQ(Notifications("xSizeToControl"), 1) << "the button that went off sends none";
  // Read back as well, to show that the panel goes by the button that is now on.
  SizePlacement read;
  mSize->GetSizeToControl(read);
  EXPECT_EQ(read.kind, kSizeSiblingHeight);
}

// Five controls are changed once each, the dock button, the anchor, both offsets and the
// reference, and five notifications are expected. Row 2 is "title", after PARENT and CLIENT.
TEST_F(PlacementPanelsTest, EveryUserChangeOfAPositionIsSent) {
  mPosition->SetPosition(Position(kPositionParent, L"", 0.0), Siblings({L"title"}), false);
  ClickOn(*mPosition->GetChild(L"buttonIsDocked"));
  ChildAs<LNumericUpDown>(*mPosition, L"numericUpDownAnchor")->SetRealValue(0.5);
  Offset(*mPosition, L"numericUpDownAbsSize")->SetRealValue(7);
  Offset(*mPosition, L"numericUpDownRelativeSize")->SetRealValue(0.1);
  References(*mPosition)->SetSelectedIndex(2);
  EXPECT_EQ(Notifications("xPosition"), 5);
  AnchoredPosition read;
  mPosition->GetPosition(read);
  // The relative offset is copied from the value read, so that the whole structure can be compared
  // at once; that field is checked on its own below.
  EXPECT_EQ(read, Position(kPositionSibling, L"title", 7.0, read.placement.relativeOffset, 0.5f, true));
  // 0.1 has no exact binary form and passes from double to float on its way, so a small tolerance
  // is allowed.
  EXPECT_NEAR(read.placement.relativeOffset, 0.1f, 1e-6);
}

// No limit is shown as the row "SELF" and reads back with an empty name. Every other row is
// kLimitSet and differs by name alone, so "Children" is stored just like the sibling "caption".
TEST_F(PlacementPanelsTest, SizeLimitsReadBackAsGiven) {
  const struct {
    LimitPlacement shown;
    const char *row;
  } cases[] = {
      {Extent<LimitPlacement>(kLimitNone, L"", 40.0), "SELF"},
      {Extent<LimitPlacement>(kLimitSet, L"Children", 2.0, 1.0f), "Children"},
      {Extent<LimitPlacement>(kLimitSet, L"caption", -8.0), "caption"},
  };
  for (const auto &c : cases) {
    ASSERT_EQ(mLimit->SetSizeLimit(c.shown, Siblings({L"caption", L"list"})), S_OK) << c.row;
    EXPECT_EQ(Rows(*mLimit), (std::vector<std::string>{"SELF", "Children", "caption", "list"}));
    EXPECT_EQ(Shown(*mLimit), c.row);
    // Starts as a set limit with a name, so that the case without a limit passes only if both
    // fields are overwritten.
    LimitPlacement read = Extent<LimitPlacement>(kLimitSet, L"left over", 99.0);
    ASSERT_EQ(mLimit->GetSizeLimit(read), S_OK);
    EXPECT_EQ(read.kind, c.shown.kind) << c.row;
    EXPECT_EQ(Narrow(read.name), Narrow(c.shown.name)) << c.row;
    EXPECT_EQ(read.absoluteOffset, c.shown.absoluteOffset) << c.row;
    EXPECT_FLOAT_EQ(read.relativeOffset, c.shown.relativeOffset) << c.row;
  }
  // Row 1 is "Children"; the box still has the rows of the last case.
  References(*mLimit)->SetSelectedIndex(1);
  LimitPlacement read;
  mLimit->GetSizeLimit(read);
  EXPECT_EQ(read.kind, kLimitSet);
  EXPECT_EQ(Narrow(read.name), "Children");
  // The single notification comes from the selection, so the three fillings before it sent none.
  EXPECT_EQ(Notifications("xMinSizeToControl"), 1);
}

// What a panel was last filled with decides which getter answers; the others return E_FAIL. A
// position panel refuses sizes and limits altogether, and a size panel refuses positions but
// changes between size and limit with each successful set.
TEST_F(PlacementPanelsTest, AnOperationOfAnotherModeFailsAndChangesNothing) {
  // Puts the panel into size mode first, so that the failure of GetSizeLimit below is due to the
  // mode.
  mSize->SetSizeToControl(Extent<SizePlacement>(kSizeClient, L""), Siblings({}), false);
  AnchoredPosition position;
  SizePlacement size;
  LimitPlacement limit;
  EXPECT_EQ(mSize->GetPosition(position), E_FAIL);
  EXPECT_EQ(mSize->SetPosition(position, Siblings({}), false), E_FAIL);
  EXPECT_EQ(mSize->GetSizeLimit(limit), E_FAIL);
  EXPECT_EQ(mPosition->SetSizeToControl(size, Siblings({}), false), E_FAIL);
  EXPECT_EQ(mPosition->SetSizeLimit(limit, Siblings({})), E_FAIL);
  EXPECT_EQ(mPosition->GetSizeToControl(size), E_FAIL);
  // The refused calls must leave the mode as it was.
  EXPECT_EQ(mPosition->GetMode(), LSizeOrPositionPanel::Mode::kPosition);
  // A size panel shows limits and sizes in turn.
  EXPECT_EQ(mSize->SetSizeLimit(limit, Siblings({})), S_OK);
  // Having taken a limit, the panel no longer gives a size until one is set again.
  EXPECT_EQ(mSize->GetSizeToControl(size), E_FAIL);
  EXPECT_EQ(mSize->SetSizeToControl(size, Siblings({}), false), S_OK);
  EXPECT_EQ(mSize->GetSizeLimit(limit), E_FAIL);
  EXPECT_EQ(mSize->GetMode(), LSizeOrPositionPanel::Mode::kSize);
}

// Sibling kinds are optional, but if the nested panel is there it must have all three buttons.
// Initialize fails for the incomplete one and succeeds for the panel that has none.
TEST_F(PlacementPanelsTest, SiblingKindsWithoutAllThreeButtonsFailTheSetUpAndNoneAreAllowed) {
  const RCPtr<LControl> broken = OpenRoot(L"brokenForm", {340, 240});
  ASSERT_FALSE(broken.IsNull());
  const RCPtr<LSizeOrPositionPanel> missingButton = ChildAs<LSizeOrPositionPanel>(*broken, L"brokenKinds");
  const RCPtr<LSizeOrPositionPanel> noKinds = ChildAs<LSizeOrPositionPanel>(*broken, L"noKinds");
  ASSERT_TRUE(!missingButton.IsNull() && !noKinds.IsNull());
  EXPECT_EQ(missingButton->Initialize(), E_FAIL);
  EXPECT_EQ(noKinds->Initialize(), S_OK);

  // The fixture's log listens to the panels of the other form, so this one needs a log of its own.
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(noKinds.Get()), kNidValueChange);
  // A sibling's height is accepted although there are no kinds to show it with.
  EXPECT_EQ(noKinds->SetSizeToControl(Extent<SizePlacement>(kSizeSiblingHeight, L"list"), Siblings({L"list"}),
                                      false),
            S_OK);
  // Row 0 is the parent. The change is sent and read back as usual without the kinds, and the
  // count of one shows that the filling sent nothing.
  References(*noKinds)->SetSelectedIndex(0);
  EXPECT_EQ(log->Count("noKinds NID_VALUE_CHANGE"), 1);
  SizePlacement read;
  noKinds->GetSizeToControl(read);
  EXPECT_EQ(read.kind, kSizeParent);
}

}  // namespace
}  // namespace ZR::Testing
