// The colorizer panel, from fixtures/colorizerPanel: a colorizer shown by its owner (none,
// solid, gradients, an unknown type), which sections open for it, what it gives back; edits made
// as a user makes them (the switch, the fill type, a colour, a gradient point, the alpha
// modulation), each told to the owner once; the colorizer made compulsory; the panel collapsed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/Controls/ColorizerColorSelectorPanel.h"
#include "ZRFramework/Controls/ColorizerEditPanel.h"
#include "tests/zr_editors/PanelsTestSupport.h"

namespace ZR::Testing {
namespace {

// Shows colorizers in the panel, edits them through its controls and reads the result back with
// GetColorizer. Results are compared by address: making a colorizer again from the same values is
// expected to give the same registered object, which is why MakeColorizer can supply the expected
// ones. Open() lets the animations finish and writes one digit per section, and Points() does the
// like for the gradient boxes. Edits must reach the owner as one change each, while SetColorizer
// and SetCollapsed must count as none.
ConstRCPtr<LColorizer> MakeColorizer(uint32_t argb, int32_t type = LColorizer::kSolid,
                                     uint32_t endArgb = 0, float startX = 0, float startY = 0,
                                     float endX = 0, float endY = 0) {
  RCPtr<LColorizer> colorizer;
  LColorizer::Create(colorizer, ColorRGBA(argb), type, ColorRGBA(endArgb), startX, startY, endX,
                     endY);
  return ConstRCPtr<LColorizer>(colorizer.Get());
}

class ColorizerEditPanelTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    ASSERT_FALSE(OpenFixture("colorizerPanel").IsNull());
    mPanel = At<LColorizerEditPanel>(mRoot, {L"colorizer"});
    ASSERT_FALSE(mPanel.IsNull());
    Watch(RCPtr<LControl>(mPanel.Get()));
  }
  void TearDown() override {
    // Lets go of the panel before the base class tears down, since the fixture object itself is
    // destroyed later.
    mPanel.Reset();
    PanelsTest::TearDown();
  }

  RCPtr<LControl> Panel() const { return RCPtr<LControl>(mPanel.Get()); }
  RCPtr<LButton> Enabled() const {
    return At<LButton>(Panel(), {L"panelHeader", L"buttonEnabled"});
  }
  RCPtr<LComboBox> FillType() const {
    return At<LComboBox>(Panel(), {L"panelEditColorizer", L"panelFillType", L"comboBoxFillType"});
  }
  RCPtr<LColorizerColorSelectorPanel> Colour() const {
    return At<LColorizerColorSelectorPanel>(Panel(), {L"panelEditColorizer", L"colorSelector"});
  }
  RCPtr<LColorizerColorSelectorPanel> EndColour() const {
    return At<LColorizerColorSelectorPanel>(Panel(), {L"panelEditColorizer", L"gradientEditPanel",
                                                      L"colorSelectorPanelGradientEndColor"});
  }
  RCPtr<LNumericUpDown> Point(const wchar_t *panel, const wchar_t *axis) const {
    // The start and end panels name their boxes alike, numericUpDownX and numericUpDownY, so the
    // panel's name is what tells the two points apart.
    return At<LNumericUpDown>(Panel(), {L"panelEditColorizer", L"gradientEditPanel", panel, axis});
  }
  RCPtr<LNumericUpDown> AlphaMod() const {
    return At<LNumericUpDown>(Panel(),
                              {L"panelEditColorizer", L"panelAlphaMod", L"numericUpDownAlphaMod"});
  }
  // The four gradient values as their boxes show them.
  std::string Points() const {
    std::string points;
    // The order is start x, start y, end x, end y. Building each std::pair from literals turns
    // them into plain pointers, so names of different lengths still give one element type for the
    // list.
    for (const auto &[panel, axis] : {std::pair{L"xyValuesPanelGradientStart", L"numericUpDownX"},
                                      std::pair{L"xyValuesPanelGradientStart", L"numericUpDownY"},
                                      std::pair{L"xyValuesPanelGradientEnd", L"numericUpDownX"},
                                      std::pair{L"xyValuesPanelGradientEnd", L"numericUpDownY"}}) {
      // Takes the text and not the value, so the three decimals are checked too: 0.25 has to read
      // "0.250".
      points += Narrow(Point(panel, axis)->GetTextBox()->GetText()) + " ";
    }
    points.pop_back();
    return points;
  }
  // Which sections are open once the animations have run: header, fill type, colour, gradient,
  // alpha modulation.
  std::string Open() {
    // Has to run before the heights are read: a section still closing has some height left and
    // would count as open.
    Settle();
    std::string open;
    for (const RCPtr<LControl> &section :
         {At(Panel(), {L"panelHeader"}), At(Panel(), {L"panelEditColorizer", L"panelFillType"}),
          RCPtr<LControl>(Colour().Get()),
          At(Panel(), {L"panelEditColorizer", L"gradientEditPanel"}),
          At(Panel(), {L"panelEditColorizer", L"panelAlphaMod"})}) {
      // Any height at all counts as open. "11101" therefore reads as everything open but the
      // gradient, the usual picture for a solid colorizer.
      open += section->GetRect().height > 0 ? "1" : "0";
    }
    return open;
  }

  RCPtr<LColorizerEditPanel> mPanel;
};

TEST_F(ColorizerEditPanelTest, StartsClosedWithAGradientFromTopToBottom) {
  EXPECT_EQ(Open(), "10001");
  // The boxes already hold a whole gradient although their section is closed, so choosing a
  // gradient fill later starts from these values.
  EXPECT_EQ(Points(), "0.000 0.000 0.000 1.000");
  EXPECT_EQ(AlphaMod()->GetIncrement(), 0.005);
  EXPECT_EQ(Changes(), 0);
}

TEST_F(ColorizerEditPanelTest, AColorizerShownOpensWhatItNeedsAndComesBackAsTheRegisteredOne) {
  const struct {
    const char *what;
    ConstRCPtr<LColorizer> colorizer;
    float alphaModulation;
    bool on;
    // The row equals the type number in these cases: 0 solid, 1 linear, 2 radial. With no
    // colorizer the row stays at 0, where it was.
    int32_t row;
    const char *open;
    const char *alphaText;
    // Depends on the cases before it, as a solid colorizer leaves the gradient boxes alone. Solid
    // red still shows the starting points, while the last case shows the 0.500 0.500 1.000 1.000
    // of the radial gradient, so the order of the cases matters.
    const char *points;
  } cases[] = {
      {"none", nullptr, 0.5f, false, 0, "10001", "0.500", "0.000 0.000 0.000 1.000"},
      {"solid red", MakeColorizer(0xFFFF0000), 0.25f, true, 0, "11101", "0.250",
       "0.000 0.000 0.000 1.000"},
      {"a linear gradient", MakeColorizer(0xFF0000FF, 1, 0x80FFFF00, 0.25f, 0, 0.75f, 1), 1.0f,
       true, 1, "11111", "1.000", "0.250 0.000 0.750 1.000"},
      {"a radial gradient", MakeColorizer(0xFF00FF00, 2, 0xFF000000, 0.5f, 0.5f, 1, 1), 1.0f, true,
       2, "11111", "1.000", "0.500 0.500 1.000 1.000"},
      {"an alpha modulation beyond 1", MakeColorizer(0xFF000000), 7.0f, true, 0, "11101", "1.000",
       "0.500 0.500 1.000 1.000"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(mPanel->SetColorizer(c.colorizer, 0, c.alphaModulation), S_OK);
    EXPECT_EQ(Enabled()->IsOn(), c.on);
    EXPECT_EQ(FillType()->GetSelectedIndex(), c.row);
    EXPECT_EQ(Open(), c.open);
    EXPECT_EQ(Narrow(AlphaMod()->GetTextBox()->GetText()), c.alphaText);
    EXPECT_EQ(Points(), c.points);
    ConstRCPtr<LColorizer> shown;
    // A value outside 0 to 1, so an output that GetColorizer did not write can be told from one
    // that it did.
    float alphaModulation = -1.0f;
    EXPECT_EQ(mPanel->GetColorizer(shown, alphaModulation), S_OK);
    // The same object must come back, though the panel puts it together again from what its
    // controls show.
    EXPECT_EQ(shown.Get(), c.colorizer.Get());
    // A modulation of 7 is cut to 1, both here and in the box. Without a colorizer the box still
    // shows 0.500, but no modulation is given back.
    EXPECT_EQ(alphaModulation, c.on ? std::min(c.alphaModulation, 1.0f) : -1.0f)
        << "left as it was without a colorizer";
    EXPECT_EQ(Changes(), 0);
  }
}

TEST_F(ColorizerEditPanelTest, AColorizerOfAnUnknownTypeSwitchesItOnAndLeavesTheRest) {
  const ConstRCPtr<LColorizer> gradient =
      MakeColorizer(0xFF0000FF, 1, 0xFFFFFFFF, 0.25f, 0, 0.75f, 1);
  // Fills the boxes from a gradient, then switches the panel off, so the unknown type that follows
  // has a switch to turn on and values it must leave alone.
  mPanel->SetColorizer(gradient, 0, 1.0f);
  mPanel->SetColorizer(nullptr, 0, 1.0f);
  mPanel->SetColorizer(MakeColorizer(0xFFFF0000, 7), 0, 1.0f);
  EXPECT_TRUE(Enabled()->IsOn());
  EXPECT_EQ(FillType()->GetSelectedIndex(), 1);
  EXPECT_EQ(Points(), "0.250 0.000 0.750 1.000");
  ConstRCPtr<LColorizer> shown;
  float alphaModulation = 0;
  mPanel->GetColorizer(shown, alphaModulation);
  // The red that came with type 7 was not taken over: the panel still describes the gradient shown
  // first.
  EXPECT_EQ(shown.Get(), gradient.Get());
}

TEST_F(ColorizerEditPanelTest, EachEditIsToldToTheOwnerOnce) {
  const ConstRCPtr<LColorizer> gradient =
      MakeColorizer(0xFF0000FF, 1, 0x80FFFF00, 0.25f, 0, 0.75f, 1);
  const struct {
    const char *what;
    // Runs inside the loop, not while the table is built, so each edit looks its controls up in
    // the state the steps before it left.
    std::function<void()> edit;
    const char *open;
    // The steps build on one another and nothing is reset between them: the green typed in one is
    // still expected in all the later ones, as are the black end colour and the -2.5. A step put
    // in the middle changes what those after it must expect.
    ConstRCPtr<LColorizer> expected;  // null: none
    float alphaModulation;
  } cases[] = {
      {"the switch off", [&] { Switch(Enabled(), false); }, "10001", nullptr, 1.0f},
      {"the switch on again", [&] { Switch(Enabled(), true); }, "11111", gradient, 1.0f},
      {"solid fill", [&] { Choose(FillType(), 0); }, "11101", MakeColorizer(0xFF0000FF), 1.0f},
      // The gradient's values stayed while it was closed.
      {"the gradient again", [&] { Choose(FillType(), 1); }, "11111", gradient, 1.0f},
      {"a colour typed",
       [&] {
         // All eight digits are needed to keep the alpha at 255; the selector takes six digits
         // with alpha 0.
         TypeAndValidate(At<LTextBox>(RCPtr<LControl>(Colour().Get()), {L"hexPanel", L"textBox"}),
                         L"FF00FF00");
       },
       "11111", MakeColorizer(0xFF00FF00, 1, 0x80FFFF00, 0.25f, 0, 0.75f, 1), 1.0f},
      // The end colour keeps the alpha its selector shows (128).
      {"an end colour chosen",
       [&] {
         Choose(At<LComboBox>(RCPtr<LControl>(EndColour().Get()), {L"comboBoxColor"}), L"Black");
       },
       "11111", MakeColorizer(0xFF00FF00, 1, 0x80000000, 0.25f, 0, 0.75f, 1), 1.0f},
      {"a gradient point",
       [&] { Enter(Point(L"xyValuesPanelGradientEnd", L"numericUpDownX"), -2.5); }, "11111",
       MakeColorizer(0xFF00FF00, 1, 0x80000000, 0.25f, 0, -2.5f, 1), 1.0f},
      {"the alpha modulation alone", [&] { Enter(AlphaMod(), 0.4); }, "11111",
       MakeColorizer(0xFF00FF00, 1, 0x80000000, 0.25f, 0, -2.5f, 1), 0.4f},
  };
  // The one time the owner sets a colorizer here. It goes before the loop because the first step
  // needs a switch that is on.
  mPanel->SetColorizer(gradient, 0, 1.0f);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ForgetChanges();
    c.edit();
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(Open(), c.open);
    ConstRCPtr<LColorizer> shown;
    float alphaModulation = -1.0f;
    mPanel->GetColorizer(shown, alphaModulation);
    EXPECT_EQ(shown.Get(), c.expected.Get());
    // With the switch off the modulation is not written and stays at -1, so the 1.0f in that row
    // of the table is not read.
    if (!c.expected.IsNull()) {
      // The 0.4 goes through a box of doubles and has no exact binary form, so it is compared with
      // a tolerance, unlike the 0.25 and 0.5 of the earlier test.
      EXPECT_FLOAT_EQ(alphaModulation, c.alphaModulation);
    }
  }
}

TEST_F(ColorizerEditPanelTest, NoFillTypeChosenCountsAsSolid) {
  mPanel->SetColorizer(MakeColorizer(0xFFFF0000), 0, 1.0f);
  // Leaves the combo box without a row while the switch stays on. GetColorizer still has to name a
  // type, and gives solid with the colour shown.
  FillType()->SetSelectedIndex(-1);
  ConstRCPtr<LColorizer> shown;
  float alphaModulation = 0;
  mPanel->GetColorizer(shown, alphaModulation);
  EXPECT_EQ(shown.Get(), MakeColorizer(0xFFFF0000).Get());
}

TEST_F(ColorizerEditPanelTest, ACompulsoryColorizerIsSwitchedOnAndItsSwitchDisabled) {
  mPanel->SetColorizer(nullptr, 0, 1.0f);
  // The switch is off at this point, so the call has to turn it on. That changes the colorizer,
  // and the owner is told as it would be for a click.
  mPanel->SetColorizerOptional(false);
  EXPECT_EQ(Changes(), 1) << "switching it on is an edit";
  EXPECT_TRUE(Enabled()->IsOn());
  EXPECT_FALSE(Enabled()->IsEnabled(false));
  EXPECT_EQ(Open(), "11101");
  // Gives the switch back to the user but leaves it on, so the colorizer is unchanged and the
  // count stays at 1.
  mPanel->SetColorizerOptional(true);
  EXPECT_TRUE(Enabled()->IsOn());
  EXPECT_TRUE(Enabled()->IsEnabled(false));
  EXPECT_EQ(Changes(), 1);
}

TEST_F(ColorizerEditPanelTest, CollapsedOnlyTheAlphaModulationStays) {
  const struct {
    ConstRCPtr<LColorizer> colorizer;
    const char *collapsed;
    const char *expanded;
  } cases[] = {
      {MakeColorizer(0xFF0000FF, 1, 0x80FFFF00, 0.25f, 0, 0.75f, 1), "00001", "11111"},
      {MakeColorizer(0xFFFF0000), "00001", "11101"},
      {nullptr, "00001", "10001"},
  };
  for (const auto &c : cases) {
    mPanel->SetColorizer(c.colorizer, 0, 1.0f);
    EXPECT_EQ(mPanel->SetCollapsed(true), S_OK);
    // Even the header closes here, which switching the colorizer off does not do: collapsed is
    // "00001", switched off is "10001".
    EXPECT_EQ(Open(), c.collapsed);
    EXPECT_EQ(mPanel->SetCollapsed(false), S_OK);
    // Expanding reopens what the colorizer calls for and not every section: the solid one returns
    // to "11101", none at all to "10001".
    EXPECT_EQ(Open(), c.expanded);
  }
  EXPECT_EQ(Changes(), 0);
}

}  // namespace
}  // namespace ZR::Testing
