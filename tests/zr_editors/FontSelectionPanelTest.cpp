// The font panel from fixtures/fontPanel: its rows, a font shown with the values it leaves open
// from the application's or the parent's font, the override buttons' enabling rules, what the
// panel reads back, the notifications it sends, and the face names it offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/FontSelectionPanel.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Renderer/Font.h"
#include "tests/zr_editors/EditorsTestSupport.h"

namespace ZR::Testing {
namespace {

// Fills a font panel through SetFont, changes it with clicks and selections, and compares both the
// controls and the font that GetFont returns. Open finds the panel in a form and then attaches a
// new notification log, so the counts cover only what happens after opening. The application's and
// the parent's font differ in face, style and size, so a shown value tells which of them it came
// from. Tests leave a value open with an empty face or a style of -1. The last two tests need no
// panel and call the static name functions.
std::vector<std::string> Names(const StringArrayT<wchar_t, char> &array) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < array.GetCount(); ++i) names.push_back(Narrow(*array.GetConstPtrAt(i)));
  return names;
}

// Both overflows default to -1, which leaves them open, so a test names them only when it wants
// them set.
RCPtr<LFontDescriptor> Font(const wchar_t *face, int32_t style, float size, bool relative = false,
                            int32_t xOverflow = -1, int32_t yOverflow = -1) {
  RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
  font->SetFaceName(face);
  font->SetStyle(style);
  font->SetSize(size);
  font->SetSizeRelative(relative);
  font->SetXOverflow(xOverflow);
  font->SetYOverflow(yOverflow);
  return font;
}

class FontSelectionPanelTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    LoadFixture("fontPanel");
    Open(L"form");
  }
  // May be called again within a test to switch to another form; form, panel and log are then all
  // replaced. A failed ASSERT here returns from Open only, so in a test body the lines after the
  // call would still run.
  void Open(const wchar_t *form) {
    mForm = OpenRoot(form, {400, 420});
    ASSERT_FALSE(mForm.IsNull());
    // The cast gives null both for a missing child and for one of another class, so the single
    // check below covers both.
    mPanel = RCPtr<LFontSelectionPanel>(dynamic_cast<LFontSelectionPanel *>(mForm->GetChild(L"fontPanel").Get()));
    ASSERT_FALSE(mPanel.IsNull());
    mLog = new LNotificationLog();
    mLog->Listen(RCPtr<LControl>(mPanel.Get()), kNidValueChange);
  }
  template <class T>
  RCPtr<T> Get(const wchar_t *name) const {
    RCPtr<LControl> control = mPanel->GetChild(name);
    // Some of the panel's controls sit one level deeper, in a nested panel, which is searched only
    // when the panel has no such child itself.
    if (control.IsNull()) control = mPanel->GetChild(L"inheritsFromPanel")->GetChild(name);
    RCPtr<T> typed(dynamic_cast<T *>(control.Get()));
    // A wrong name or type is recorded as a failure, but the null pointer is still returned to the
    // caller.
    EXPECT_FALSE(typed.IsNull()) << Narrow(name);
    return typed;
  }
  RCPtr<LButton> ButtonNamed(const wchar_t *name) const { return Get<LButton>(name); }
  RCPtr<LComboBox> Combo(const wchar_t *name) const { return Get<LComboBox>(name); }
  RCPtr<LNumericUpDown> SizeBox() const { return Get<LNumericUpDown>(L"numericUpDownFontSize"); }
  // The box hands out its value in normalized form, so it has to be mapped to the box's range
  // before it can be compared with a size in points.
  double ShownSize() const { return SizeBox()->NormalizedToRange(SizeBox()->GetValue()); }
  // Counts log entries by their full text, which is the control's name followed by the
  // notification's name.
  int32_t Notifications() const { return mLog->Count("fontPanel NID_VALUE_CHANGE"); }

  // The application's font: DejaVu Sans, bold, 10 points, wrapping across, expanding down; the
  // parent's: Liberation Serif, italic, 14 points.
  const RCPtr<LFontDescriptor> mAppFont = Font(L"DejaVu Sans", 1, 10.0f, false, 2, 1);
  // Its overflows stay at -1, so only the application's font has overflow values to offer.
  const RCPtr<LFontDescriptor> mParentFont = Font(L"Liberation Serif", 2, 14.0f);
  RCPtr<LControl> mForm;
  RCPtr<LFontSelectionPanel> mPanel;
  RCPtr<LNotificationLog> mLog;
};

TEST_F(FontSelectionPanelTest, TheFixturePassesTheDescriptorLint) {
  // Each finding becomes a failure of its own and the loop goes on, so one run reports them all.
  for (const DescriptorLint::Finding &finding :
       LintEditorsDocument(ReadFixtureDescriptor(EditorsFixtureFolder("fontPanel"), "fontPanel"), {})) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(FontSelectionPanelTest, InitializeFillsTheRowsAndSetsUpTheSizeBox) {
  const RCPtr<LComboBox> style = Combo(L"comboBoxStyle");
  // Four style flags give 2 to the power of 4, or 16 rows, and the row number is the sum of its
  // flags: bold 1, italic 2, underline 4, strikeout 8. Row 7 is 4 + 2 + 1, underlined bold italic,
  // and row 15 has all four.
  ASSERT_EQ(style->GetListBox()->GetItemCount(), 16);
  EXPECT_EQ(Narrow(style->GetItemData(0)->ToString()), "REGULAR");
  EXPECT_EQ(Narrow(style->GetItemData(7)->ToString()), "UNDERLINE_BOLD_ITALIC");
  EXPECT_EQ(Narrow(style->GetItemData(15)->ToString()), "STRIKEOUT_UNDERLINE_BOLD_ITALIC");
  // Wrapping exists only across, so the list for the other direction is one row shorter.
  EXPECT_EQ(Combo(L"comboBoxXTextOverflow")->GetListBox()->GetItemCount(), 3);
  EXPECT_EQ(Narrow(Combo(L"comboBoxXTextOverflow")->GetItemData(2)->ToString()), "Wrap");
  EXPECT_EQ(Combo(L"comboBoxYTextOverflow")->GetListBox()->GetItemCount(), 2);
  StringArrayT<wchar_t, char> faces;
  // The fonts differ from machine to machine, so the expected row count is taken from the same
  // function that supplies the names.
  ASSERT_EQ(LFontSelectionPanel::GetFontNames(faces), S_OK);
  EXPECT_EQ(Combo(L"comboBoxFont")->GetListBox()->GetItemCount(), faces.GetCount());
  EXPECT_EQ(SizeBox()->GetMinimum(), -10.0);
  EXPECT_EQ(SizeBox()->GetMaximum(), 96.0);
  EXPECT_EQ(SizeBox()->GetNumDecimals(), 2);
  EXPECT_EQ(SizeBox()->GetIncrement(), 0.5);
  EXPECT_EQ(Notifications(), 0);
  EXPECT_EQ(Narrow(ButtonNamed(L"buttonOverrideFontName")->GetText()), "Font Name");
}

TEST_F(FontSelectionPanelTest, InsideTheApplicationEditorTheOverrideButtonsTakeItsLabels) {
  // The same panel is opened below another root, and its button labels change with the form it
  // finds itself in.
  Open(L"dialogAppSkinEditor");
  EXPECT_EQ(Narrow(ButtonNamed(L"buttonOverrideFontName")->GetText()), "Application Font Name");
  EXPECT_EQ(Narrow(ButtonNamed(L"buttonOverrideFontStyle")->GetText()), "Application Font Style");
  EXPECT_EQ(Narrow(ButtonNamed(L"buttonOverrideFontSize")->GetText()), "Application Font Size");
}

TEST_F(FontSelectionPanelTest, AFontSettingNothingShowsTheInheritedValuesAndReadsBackAsTheDefault) {
  const struct {
    bool fromParent;
    const char *face;
    int32_t style;
    double size;
  } cases[] = {
      {false, "DejaVu Sans", 1, 10.0},
      {true, "Liberation Serif", 2, 14.0},
  };
  for (const auto &c : cases) {
    // The descriptor sets nothing, so every value shown must be inherited. The panel is reused in
    // the second round, which therefore also checks that the first font's values are replaced.
    ASSERT_EQ(mPanel->SetFont(LFontDescriptor::Create(), mAppFont, mParentFont, c.fromParent), S_OK);
    for (const wchar_t *button : {L"buttonOverrideFontName", L"buttonOverrideFontStyle",
                                  L"buttonOverrideFontSize", L"buttonOverrideXTextOverflow",
                                  L"buttonOverrideYTextOverflow"}) {
      EXPECT_FALSE(ButtonNamed(button)->IsOn()) << Narrow(button);
    }
    for (const wchar_t *combo : {L"comboBoxFont", L"comboBoxStyle", L"comboBoxXTextOverflow",
                                 L"comboBoxYTextOverflow"}) {
      EXPECT_FALSE(Combo(combo)->IsEnabled(false)) << Narrow(combo);
    }
    EXPECT_FALSE(SizeBox()->IsEnabled(false));
    EXPECT_FALSE(ButtonNamed(L"buttonIsRelative")->IsEnabled(false));
    EXPECT_EQ(Narrow(Combo(L"comboBoxFont")->GetText()), c.face) << c.fromParent;
    EXPECT_EQ(Combo(L"comboBoxStyle")->GetSelectedIndex(), c.style) << c.fromParent;
    EXPECT_DOUBLE_EQ(ShownSize(), c.size) << c.fromParent;
    // The overflows are always the application's.
    EXPECT_EQ(Narrow(Combo(L"comboBoxXTextOverflow")->GetText()), "Wrap");
    EXPECT_EQ(Combo(L"comboBoxYTextOverflow")->GetSelectedIndex(), 1);
    EXPECT_EQ(ButtonNamed(L"buttonFromParent")->IsOn(), c.fromParent);
    EXPECT_EQ(ButtonNamed(L"buttonFromApp")->IsOn(), !c.fromParent);

    RCPtr<LFontDescriptor> read;
    // Starts as the opposite of what is expected, so the check fails if GetFont does not write it.
    bool inherits = !c.fromParent;
    ASSERT_EQ(mPanel->GetFont(read, inherits), S_OK);
    // The controls show inherited values, yet none of them may get into the font read back, or an
    // open value would turn into a fixed one.
    EXPECT_TRUE(read->IsDefault()) << Narrow(read->ToString());
    EXPECT_EQ(inherits, c.fromParent);
  }
  EXPECT_EQ(Notifications(), 0) << "filling sends nothing";
  EXPECT_EQ(mPanel->SetFont(nullptr, mAppFont, nullptr, false), E_INVALIDARG);
}

TEST_F(FontSelectionPanelTest, WithoutAParentFontThereIsNoInheritingFromTheParent) {
  mPanel->SetFont(LFontDescriptor::Create(), mAppFont, mParentFont, false);
  EXPECT_TRUE(ButtonNamed(L"buttonFromParent")->IsEnabled(false));
  // The panel was filled with a parent font just before, so the button has to go from enabled to
  // disabled on refilling.
  mPanel->SetFont(LFontDescriptor::Create(), mAppFont, nullptr, false);
  EXPECT_FALSE(ButtonNamed(L"buttonFromParent")->IsEnabled(false));
}

TEST_F(FontSelectionPanelTest, ASetFontReadsBackAsItWas) {
  // Style 5 is underline 4 plus bold 1. The overflow of 0 down is the row Clip, a value that is
  // set, unlike -1.
  const RCPtr<LFontDescriptor> font = Font(L"Liberation Sans", 5, 12.0f, false, 2, 0);
  mPanel->SetFont(font, mAppFont, nullptr, false);
  EXPECT_TRUE(ButtonNamed(L"buttonOverrideFontSize")->IsOn());
  EXPECT_TRUE(SizeBox()->IsEnabled(false));
  EXPECT_EQ(Narrow(SizeBox()->FormatValue()), "12.00");
  EXPECT_FALSE(ButtonNamed(L"buttonIsRelative")->IsEnabled(false)) << "not relative";
  EXPECT_EQ(Narrow(Combo(L"comboBoxXTextOverflow")->GetText()), "Wrap");
  RCPtr<LFontDescriptor> read;
  bool inherits = true;
  mPanel->GetFont(read, inherits);
  EXPECT_TRUE(read->IsEqual(font.Get())) << Narrow(read->ToString());
  EXPECT_FALSE(inherits);

  // The size override switched off and on again allows a relative size.
  ClickOn(*ButtonNamed(L"buttonOverrideFontSize"));
  EXPECT_FALSE(ButtonNamed(L"buttonIsRelative")->IsEnabled(false));
  EXPECT_DOUBLE_EQ(ShownSize(), 10.0) << "the inherited size";
  // The second click turns the override back on. Only now is the relative switch open, while
  // filling the panel with an absolute size had left it disabled.
  ClickOn(*ButtonNamed(L"buttonOverrideFontSize"));
  EXPECT_TRUE(ButtonNamed(L"buttonIsRelative")->IsEnabled(false));
}

TEST_F(FontSelectionPanelTest, ARelativeSizeOfZeroOrBelowIsNotSetHere) {
  for (const float size : {0.0f, -1.5f}) {
    // The relative size is treated as open, so the box falls back to the 10 points of the
    // application's font.
    mPanel->SetFont(Font(L"", -1, size, true), mAppFont, nullptr, false);
    EXPECT_FALSE(ButtonNamed(L"buttonOverrideFontSize")->IsOn()) << size;
    EXPECT_DOUBLE_EQ(ShownSize(), 10.0) << size;
  }
  // A relative size above 0 is; the relative switch is open for it.
  mPanel->SetFont(Font(L"", -1, 1.5f, true), mAppFont, nullptr, false);
  EXPECT_TRUE(ButtonNamed(L"buttonOverrideFontSize")->IsOn());
  EXPECT_TRUE(ButtonNamed(L"buttonIsRelative")->IsEnabled(false));
  EXPECT_TRUE(ButtonNamed(L"buttonIsRelative")->IsOn());
}

TEST_F(FontSelectionPanelTest, TheRelativeSwitchSetsTheSizeToZeroOrBackToTheInheritedSize) {
  mPanel->SetFont(Font(L"", -1, 12.0f, false), mAppFont, mParentFont, true);
  // Switching the override off and on is needed first, because the relative switch is disabled
  // after filling with an absolute size.
  ClickOn(*ButtonNamed(L"buttonOverrideFontSize"));
  ClickOn(*ButtonNamed(L"buttonOverrideFontSize"));
  const RCPtr<LButton> relative = ButtonNamed(L"buttonIsRelative");
  ClickOn(*relative);
  ASSERT_TRUE(relative->IsOn());
  EXPECT_DOUBLE_EQ(ShownSize(), 0.0);
  ClickOn(*relative);
  // The size returns to the inherited 14 and not to the 12 the font was filled with, as that value
  // was given up when the override was switched off.
  EXPECT_DOUBLE_EQ(ShownSize(), 14.0) << "the parent's size";
}

TEST_F(FontSelectionPanelTest, EveryUserChangeNotifiesAndAReselectedRowOnceMore) {
  // Style 3 differs from the application's style 1, so that switching the override off really has
  // to move the selection.
  mPanel->SetFont(Font(L"", 3, 0.0f), mAppFont, nullptr, false);
  ASSERT_EQ(Notifications(), 0);
  // The style override off: the inherited style's row is selected again, which notifies too.
  ClickOn(*ButtonNamed(L"buttonOverrideFontStyle"));
  EXPECT_EQ(Combo(L"comboBoxStyle")->GetSelectedIndex(), 1);
  // One notification comes from the button and one from the row changing from 3 to 1.
  EXPECT_EQ(Notifications(), 2);
  // A change that selects nothing else notifies once.
  ClickOn(*ButtonNamed(L"buttonOverrideFontStyle"));
  // Row 1 is already selected when the override comes back on, so only the button notifies: 2 + 1
  // = 3.
  EXPECT_EQ(Notifications(), 3);
  // A selection set by code notifies just like one made by a user. Row 6 is underline 4 plus
  // italic 2.
  Combo(L"comboBoxStyle")->SetSelectedIndex(6);
  EXPECT_EQ(Notifications(), 4);
  ClickOn(*ButtonNamed(L"buttonFromApp"));
  EXPECT_EQ(Notifications(), 4) << "the application switch is not listened to";
  RCPtr<LFontDescriptor> read;
  bool inherits = true;
  mPanel->GetFont(read, inherits);
  EXPECT_EQ(read->GetStyle(), 6);
}

TEST_F(FontSelectionPanelTest, AFaceTheRowsLackIsAddedAndReadBack) {
  const RCPtr<LComboBox> faces = Combo(L"comboBoxFont");
  const int32_t rows = faces->GetListBox()->GetItemCount();
  mPanel->SetFont(Font(L"No Such Face", -1, 0.0f), mAppFont, nullptr, false);
  EXPECT_EQ(faces->GetListBox()->GetItemCount(), rows + 1);
  EXPECT_EQ(Narrow(faces->GetText()), "No Such Face");
  // Another font and then this one again: the face is found among the rows.
  mPanel->SetFont(Font(L"DejaVu Sans", -1, 0.0f), mAppFont, nullptr, false);
  // The added row outlives the font shown in between, so the count stays at one above the start
  // instead of growing with each refill.
  mPanel->SetFont(Font(L"No Such Face", -1, 0.0f), mAppFont, nullptr, false);
  EXPECT_EQ(faces->GetListBox()->GetItemCount(), rows + 1);
  RCPtr<LFontDescriptor> read;
  bool inherits = false;
  mPanel->GetFont(read, inherits);
  EXPECT_EQ(Narrow(read->GetFaceName()), "No Such Face");
}

TEST(FontNamesTest, TheFixedListsInstalledNamesComeFirstThenTheOtherFamiliesSorted) {
  // The input mixes cases and names one family twice, "DejaVu Sans" and "dejavu sans". The seven
  // names give six rows: the duplicate is dropped, its first spelling is kept, and "arial" appears
  // in the fixed list's own spelling.
  const std::vector<LFont::String> installed = {L"Verdana", L"Liberation Sans", L"arial",
                                                L"DejaVu Sans", L"Avenir Medium", L"dejavu sans",
                                                L"Arial narrow"};
  EXPECT_EQ(Names(LFontSelectionPanel::ArrangeFontNames(installed)),
            (std::vector<std::string>{"Avenir Medium", "Arial", "Arial narrow", "Verdana",
                                      "DejaVu Sans", "Liberation Sans"}));
  EXPECT_TRUE(LFontSelectionPanel::ArrangeFontNames({}).GetCount() == 0);

  // On this machine: every name offered is installed.
  StringArrayT<wchar_t, char> names;
  ASSERT_EQ(LFontSelectionPanel::GetFontNames(names), S_OK);
  // The installed fonts are not known here, so each name is checked against the system instead of
  // a fixed list.
  for (const std::string &name : Names(names)) {
    EXPECT_TRUE(LFont::IsFontInstalled(FromUtf8(name))) << name;
  }
}

TEST(FontNamesTest, OverflowRowsByDirection) {
  StringArrayT<wchar_t, char> names;
  EXPECT_EQ(LFontSelectionPanel::GetTextOverflowNames(0, names), S_OK);
  EXPECT_EQ(Names(names), (std::vector<std::string>{"Clip", "Expand", "Wrap"}));
  // The array still holds the three names of the first call. Two names afterwards prove that the
  // function replaces the content and does not append to it.
  EXPECT_EQ(LFontSelectionPanel::GetTextOverflowNames(1, names), S_OK);
  EXPECT_EQ(Names(names), (std::vector<std::string>{"Clip", "Expand"}));
  // Only the directions 0 and 1 have names, and any other number such as 2 is refused.
  EXPECT_EQ(LFontSelectionPanel::GetTextOverflowNames(2, names), E_FAIL);
}

}  // namespace
}  // namespace ZR::Testing
