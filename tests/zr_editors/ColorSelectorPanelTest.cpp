// The colour selector, from fixtures/colorSelector (two selectors side by side), driven as a user
// drives it: digits typed and validated, named colours chosen with the alpha up-down at 255, 128
// or 0, a channel typed; and shown by its owner, which is told nothing. The named colours'
// swatches are one list shared by every selector, made again after the last one has gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/Controls/CheckedComboBox.h"
#include "ZRFramework/Controls/ColorizerColorSelectorPanel.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "tests/zr_editors/PanelsTestSupport.h"

namespace ZR::Testing {
namespace {

// Reads a selector back entirely through its child controls: Shown() folds the four up-downs, the
// digits and the combo box into one string, which the tests compare with a literal. SetUp finds
// the first of the two selectors and watches it, so Changes() counts what it tells its owner. The
// tests differ in how the colour gets in: through the boxes, where each edit counts as one change,
// or through SetColor, which counts as none. The last test empties mPanel itself before it closes
// the windows.
class ColorSelectorPanelTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    ASSERT_FALSE(OpenFixture("colorSelector").IsNull());
    mPanel = At<LColorizerColorSelectorPanel>(mRoot, {L"colorSelector"});
    ASSERT_FALSE(mPanel.IsNull());
    Watch(RCPtr<LControl>(mPanel.Get()));
  }
  void TearDown() override {
    // The fixture object outlives TearDown, so without this the reference would still keep the
    // panel alive while the base class takes everything down.
    mPanel.Reset();
    PanelsTest::TearDown();
  }

  RCPtr<LCheckedComboBox> Combo() const {
    return At<LCheckedComboBox>(RCPtr<LControl>(mPanel.Get()), {L"comboBoxColor"});
  }
  RCPtr<LTextBox> Digits() const {
    return At<LTextBox>(RCPtr<LControl>(mPanel.Get()), {L"hexPanel", L"textBox"});
  }
  RCPtr<LNumericUpDown> UpDown(const wchar_t *name) const {
    return At<LNumericUpDown>(RCPtr<LControl>(mPanel.Get()), {L"rgbPanel", name});
  }

  // What the panel shows: "R,G,B,A digits row" with the row's name or "-" and the combo box's
  // text in brackets.
  std::string Shown() const {
    std::string shown;
    for (const wchar_t *name :
         {L"numericUpDownR", L"numericUpDownG", L"numericUpDownB", L"numericUpDownA"}) {
      const RCPtr<LNumericUpDown> box = UpDown(name);
      // The cast cuts the fraction off, as the panel is expected to do with the colour: a box
      // holding 12.7 reads as 12 here, in line with the 0C in the digits.
      shown += std::to_string(static_cast<int>(box->NormalizedToRange(box->GetValue()))) + ",";
    }
    // The loop leaves a comma after the alpha value; it becomes the space before the digits.
    shown.back() = ' ';
    shown += Narrow(Digits()->GetText()) + " ";
    const int32_t row = Combo()->GetSelectedIndex();
    // A negative index means that no row is chosen, which is how a colour without a name shows;
    // GetItemData is asked for real rows only.
    shown += row < 0 ? std::string("-") : Narrow(Combo()->GetItemData(row)->ToString());
    shown += " [" + Narrow(Combo()->GetText()) + "]";
    return shown;
  }

  RCPtr<LColorizerColorSelectorPanel> mPanel;
};

TEST_F(ColorSelectorPanelTest, EveryWayOfChangingTheColourShowsItEverywhereAndTellsTheOwnerOnce) {
  EXPECT_EQ(Shown(), "0,0,0,255 FF000000 Black [Black]") << "after start";
  EXPECT_EQ(Changes(), 0);

  enum class Action { kType, kChoose, kRed };
  const struct {
    const char *what;
    // Matters to the choices and to the typed channel. Typed digits replace the alpha as well:
    // from 255, "80" ends at 128 and "FF0000" at 0.
    uint32_t alpha;  // the alpha up-down before the action
    Action action;
    const wchar_t *input;
    double red;
    const char *shown;
  } cases[] = {
      {"eight digits", 255, Action::kType, L"FFFF0000", 0, "255,0,0,255 FFFF0000 Red [Red]"},
      {"six digits leave alpha 0", 255, Action::kType, L"FF0000", 0, "255,0,0,0 00FF0000 - []"},
      {"two digits set alpha only", 255, Action::kType, L"80", 0, "0,0,0,128 80000000 - []"},
      {"five digits give nothing", 255, Action::kType, L"12345", 0, "0,0,0,0 00000000 - []"},
      {"Transparent at alpha 255 is white", 255, Action::kChoose, L"Transparent", 0,
       "255,255,255,255 FFFFFFFF White [White]"},
      {"Transparent at alpha 0 stays", 0, Action::kChoose, L"Transparent", 0,
       "255,255,255,0 00FFFFFF Transparent [Transparent]"},
      {"Red at alpha 128 has no name", 128, Action::kChoose, L"Red", 0,
       "255,0,0,128 80FF0000 - []"},
      {"Cyan is shown as Aqua", 255, Action::kChoose, L"Cyan", 0,
       "0,255,255,255 FF00FFFF Aqua [Aqua]"},
      {"Cyan at alpha 0 too", 0, Action::kChoose, L"Cyan", 0, "0,255,255,255 FF00FFFF Aqua [Aqua]"},
      {"Magenta is shown as Fuchsia", 255, Action::kChoose, L"Magenta", 0,
       "255,0,255,255 FFFF00FF Fuchsia [Fuchsia]"},
      {"a fraction of red is cut off", 255, Action::kRed, nullptr, 12.7,
       "12,0,0,255 FF0C0000 - []"},
      {"and so is one of 255", 255, Action::kRed, nullptr, 254.9, "254,0,0,255 FFFE0000 - []"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from black at its own alpha, 128 << 24 being 0x80000000. The zeros in the
    // expected green and blue of the typed red come from here.
    mPanel->SetColor(ColorRGBA(c.alpha << 24));
    // Comes after SetColor and before the action, so the count below belongs to the action alone
    // and nothing carries over from the case before.
    ForgetChanges();
    switch (c.action) {
      case Action::kType:
        TypeAndValidate(Digits(), c.input);
        break;
      case Action::kChoose:
        Choose(RCPtr<LComboBox>(Combo().Get()), c.input);
        break;
      case Action::kRed:
        Enter(UpDown(L"numericUpDownR"), c.red);
        break;
    }
    EXPECT_EQ(Shown(), c.shown);
    // One edit rewrites the up-downs, the digits and the combo box together. A count above 1 would
    // mean that the panel's own updates went out as further edits.
    EXPECT_EQ(Changes(), 1);
  }
}

TEST_F(ColorSelectorPanelTest,
       SetColorShowsTheFirstNamedColourOfExactlyTheseValuesAndSendsNothing) {
  const struct {
    ColorRGBA color;
    const char *shown;
  } cases[] = {
      {ColorRGBA(0xFFFF0000), "255,0,0,255 FFFF0000 Red [Red]"},
      {ColorRGBA(0xFFFF00FF), "255,0,255,255 FFFF00FF Fuchsia [Fuchsia]"},
      {ColorRGBA(0x00FFFFFF), "255,255,255,0 00FFFFFF Transparent [Transparent]"},
      {ColorRGBA(0x40123456), "18,52,86,64 40123456 - []"},
      // Packs to red, but its alpha is not the float a byte gives.
      {ColorRGBA(1.0f, 0.0f, 0.0f, 0.9999999f), "255,0,0,255 FFFF0000 - []"},
  };
  // Red and the last case pack to the same FFFF0000, but the name goes by the float values:
  // 0.9999999f is not 1.0f, so that one stays nameless. Fuchsia is the first of two names with
  // equal values, and Transparent differs from White in alpha alone.
  for (const auto &c : cases) {
    mPanel->SetColor(c.color);
    EXPECT_EQ(Shown(), c.shown);
  }
  // The count is not cleared in this test, so one check covers every SetColor above.
  EXPECT_EQ(Changes(), 0);
}

TEST_F(ColorSelectorPanelTest, EveryByteOfEveryChannelComesBackUnchanged) {
  for (uint32_t byte = 0; byte < 256; ++byte) {
    // Each of the four terms runs through all 256 values as byte does, so 256 colours cover every
    // value of every channel, and the channels mostly differ, which shows up a swap. Byte 1 gives
    // 0x01FE015B.
    const uint32_t argb = byte << 24 | (255 - byte) << 16 | byte << 8 | (byte ^ 0x5A);
    mPanel->SetColor(ColorRGBA(argb));
    ColorRGBA shown;
    EXPECT_EQ(mPanel->GetColor(shown), S_OK);
    EXPECT_EQ(shown.ToARGB(), argb) << byte;
  }
}

TEST_F(ColorSelectorPanelTest, TheNamedColoursAreOneListSharedBySelectorsAndMadeAgainAfterTheLast) {
  // Used in both halves of the test: 141 swatches while selectors exist, 0 once the last has gone,
  // 141 again when the form is reopened.
  const RCPtr<LColorizerColorSelectorPanel::SwatchList> &swatches =
      LColorizerColorSelectorPanel::GetNamedColorSwatches();
  ASSERT_EQ(swatches->GetCount(), 141);
  {
    // The inner braces end this reference before the windows close; held longer, it would keep the
    // second selector's combo box alive past them.
    const RCPtr<LCheckedComboBox> other =
        At<LCheckedComboBox>(mRoot, {L"secondColorSelector", L"comboBoxColor"});
    ASSERT_FALSE(other.IsNull());
    // Fatal checks, because the loop below indexes rows 0 to 140 in both lists.
    ASSERT_EQ(Combo()->GetListBox()->GetItemCount(), 141);
    ASSERT_EQ(other->GetListBox()->GetItemCount(), 141);
    std::vector<std::string> names;
    for (int32_t row = 0; row < 141; ++row) {
      const ConstRCPtr<LTaggableObject> data = Combo()->GetItemData(row);
      // Compares addresses, not names: both combo boxes must hold the very objects of the shared
      // list, and equal copies would fail.
      EXPECT_EQ(data.Get(), swatches->GetConstPtrAt(row)->Get()) << row;
      EXPECT_EQ(data.Get(), other->GetItemData(row).Get()) << row;
      names.push_back(Narrow(data->ToString()));
      // Each row shows its swatch, filled from the named colour.
      const auto *wrapper = dynamic_cast<const LTaggableConstWrapper *>(data.Get());
      ASSERT_NE(wrapper, nullptr);
      // A row's data is a wrapper: its string is the colour's name and the object inside it is the
      // bitmap drawn as the row's icon.
      const auto *swatch = dynamic_cast<const LBitmap *>(wrapper->GetWrapped().Get());
      ASSERT_NE(swatch, nullptr);
      EXPECT_EQ(Combo()->GetCheckedListBox()->GetItemIcon(row).Get(), swatch);
      const auto &named = LColorizerColorSelectorPanel::GetNamedColors()[static_cast<size_t>(row)];
      EXPECT_EQ(Narrow(named.name), names.back());
      EXPECT_EQ(swatch->GetColorizer()->GetColor().ToARGB(), named.argb) << names.back();
    }
    EXPECT_EQ(names.front(), "AliceBlue");
    // Transparent has its place by name, right after Tomato, instead of being put at either end of
    // the list.
    EXPECT_EQ(names[132], "Tomato");
    EXPECT_EQ(names[133], "Transparent");
    EXPECT_EQ(names[139], "Yellow");
  }

  // The window goes with both selectors: the list is emptied, and the next selector fills it.
  mPanel.Reset();
  CloseWindows();
  EXPECT_EQ(swatches->GetCount(), 0);
  ASSERT_FALSE(OpenRoot(L"form", {1200, 400}).IsNull());
  EXPECT_EQ(swatches->GetCount(), 141);
}

}  // namespace
}  // namespace ZR::Testing
