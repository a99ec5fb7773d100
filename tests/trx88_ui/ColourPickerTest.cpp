// The colour picker and its swatch from fixtures/colours: a parent's colour and what comes back
// to it, hexadecimal entry of every length, the swatch's keys, painting and range, the caption in
// the palette's header, and (fixtures/colourFaults) the children each class needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Panel/UI/PadGroups.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/TextBox.h"
#include "tests/trx88_ui/ColourPickerTestSupport.h"
#include "tools/descriptor_lint/CreationCheck.h"

namespace ZR::Testing {

namespace {

class ColourPickerTest : public ColourPickerTestBase {
 protected:
  void SetUp() override {
    ColourPickerTestBase::SetUp();
    LoadColourFixture("colours");
    mForm = OpenColourRoot(L"form");
    ASSERT_FALSE(mForm.IsNull());
    mPicker = RCPtr<LColorSelectionPanel>(
        dynamic_cast<LColorSelectionPanel *>(mForm->GetChild(L"picker").Get()));
    ASSERT_FALSE(mPicker.IsNull());
    mSwatch = mPicker->GetSwatch();
    mText = mPicker->GetTextBox();
    mLog = new LNotificationLog();
    mLog->Listen(RCPtr<LControl>(mPicker.Get()), kNidValueChange);
  }

  // The picker's colour as an editor reads it back, stored as the project's three bytes.
  std::vector<int> StoredBytes() const {
    Variant stored;
    ColorToVariant(ColourNumberOf(*mPicker), stored);
    std::vector<int> bytes;
    for (uint32_t i = 0; i < stored.GetArrayCount(); ++i) {
      Variant element;
      stored.GetArrayElement(i, element);
      bytes.push_back(element.GetUInt8());
    }
    return bytes;
  }
  // Replaces the entry's text by typing, then enters it with Return.
  void Enter(const std::wstring &typed) {
    // Focusing the focused box would enter its text first.
    if (!mText->HasFocus()) mText->SetFocus(true);
    mText->SelectRange(0, -1);
    KeyDown(kColourKeyBack);
    Type(typed);
    KeyDown(kColourKeyReturn);
  }
  std::string Text() const { return Narrow(mText->GetText()); }
  int Changes() const { return mLog->Count("picker NID_VALUE_CHANGE"); }

  // The fill the swatch paints in a paint of the whole window.
  std::vector<LRecordingRenderer::Drawing> SwatchFills() {
    const RCPtr<LRenderContextInfo> context = mRenderer->MakeContext();
    mRenderer->RenderStart(context);
    RectRegion region;
    region.AddRect(0, 0, 400, 420);
    mRenderer->TakeDrawings();
    Window().Paint(region);
    mRenderer->RenderFinish(context);
    std::vector<LRecordingRenderer::Drawing> fills;
    const PointT<double> origin = mSwatch->GetRootPosition();
    for (const LRecordingRenderer::Drawing &drawing : mRenderer->TakeDrawings()) {
      if (drawing.name == "FillRectangle" && drawing.origin == origin && drawing.rect.width < 22) {
        fills.push_back(drawing);
      }
    }
    return fills;
  }

  RCPtr<LControl> mForm;
  RCPtr<LColorSelectionPanel> mPicker;
  RCPtr<LColorSelectionComboView> mSwatch;
  RCPtr<LTextBox> mText;
  RCPtr<LNotificationLog> mLog;
};

TEST_F(ColourPickerTest, StartsAtZeroWithSixZerosAndTheCaptionInThePalettesHeader) {
  EXPECT_EQ(mPicker->GetColorNumber(), 0u);
  EXPECT_EQ(Text(), "000000");
  EXPECT_EQ(Narrow(mPicker->GetText()), "Pad On Color:");
  const RCPtr<LControl> header = mSwatch->GetPaletteView()->GetChild(L"headerLabel");
  EXPECT_EQ(Narrow(header->GetText()), "Pad On Color:");
  EXPECT_EQ(mText->GetMaxLength(), 6);

  EXPECT_EQ(mPicker->SetText(L"Pad Off Root Color:"), S_OK);
  EXPECT_EQ(Narrow(mPicker->GetText()), "Pad Off Root Color:");
  EXPECT_EQ(Narrow(header->GetText()), "Pad Off Root Color:");
  EXPECT_EQ(mPicker->SetText(L"Pad Off Root Color:"), S_FALSE);
}

TEST_F(ColourPickerTest, AParentsColourReachesTextSwatchAndPaletteAndComesBackOnce) {
  ShowColour(*mPicker, 0xFF00FF00);
  EXPECT_EQ(Text(), "00FF00");
  EXPECT_EQ(mSwatch->GetColorNumber(), 0xFF00FF00u);
  EXPECT_EQ(ColourNumberOf(*mSwatch->GetPaletteView()), 0xFF00FF00u);
  EXPECT_EQ(Changes(), 1);
  const auto *param = dynamic_cast<const LValueParam *>(mLog->mPayloads.back().Get());
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(param->GetUserValue(), 4278255360.0);
  // The same number again sends nothing.
  ShowColour(*mPicker, 0xFF00FF00);
  EXPECT_EQ(Changes(), 1);

  // Every number survives the trip through the three controls unchanged.
  for (uint32_t color : {0xFF123456u, 0x00ABCDEFu, 0xFFFFFFFFu, 0x80000001u, 0u}) {
    ShowColour(*mPicker, color);
    EXPECT_EQ(mPicker->GetColorNumber(), color);
    EXPECT_EQ(mSwatch->GetColorNumber(), color);
    EXPECT_EQ(ColourNumberOf(*mSwatch->GetPaletteView()), color);
  }
  EXPECT_EQ(Changes(), 6);
}

TEST_F(ColourPickerTest, EntriesOfEveryLengthGiveTheColourTheyProduce) {
  const struct {
    uint32_t before;
    std::wstring typed;
    uint32_t color;
    const char *text;        // shown afterwards
    std::vector<int> bytes;  // what a parent stores
  } cases[] = {
      {0xFF000000, L"ff8000", 0xFFFF8000, "FF8000", {0xFF, 0x80, 0}},   // upper case, opaque
      {0xFF123456, L"12AB", 0x00FF12AB, "FF12AB", {0xFF, 0x12, 0xAB}},  // alpha 0
      {0xFF123456, L"", 0xFF000000, "000000", {0, 0, 0}},               // opaque black
      {0xFF000000, L"", 0xFF000000, "", {0, 0, 0}},  // no change: the box stays empty
      {0xFF123456, L"123", 0, "000000", {0, 0, 0}},
      {0, L"123", 0, "123", {0, 0, 0}},  // no change: the entry stays
      {0xFF123456, L"5", 0, "000000", {0, 0, 0}},
      {0xFF123456, L"12345", 0, "000000", {0, 0, 0}},
      {0xFF000000, L"a1b2c3d4", 0xFFA1B2C3, "A1B2C3", {0xA1, 0xB2, 0xC3}},    // six at most
      {0xFF000000, L"xyz-0a0b0c", 0xFF0A0B0C, "0A0B0C", {0x0A, 0x0B, 0x0C}},  // digits only
  };
  for (const auto &c : cases) {
    ShowColour(*mPicker, c.before);
    const int before = Changes();
    Enter(c.typed);
    const std::string what = ToUtf8(String(c.typed.c_str()));
    EXPECT_EQ(mPicker->GetColorNumber(), c.color) << what;
    EXPECT_EQ(Text(), c.text) << what;
    EXPECT_EQ(StoredBytes(), c.bytes) << what;
    EXPECT_EQ(Changes() - before, c.color == c.before ? 0 : 1) << what;
    EXPECT_EQ(mSwatch->GetColorNumber(), c.color) << what;
  }
}

TEST_F(ColourPickerTest, LeavingTheEmptiedBoxEntersOpaqueBlack) {
  ShowColour(*mPicker, 0xFF123456);
  ClickAt(CentreOf(*mText));
  ASSERT_TRUE(mText->HasFocus());
  mText->SelectRange(0, -1);
  KeyDown(kColourKeyBack);
  const int before = Changes();
  ClickAt(CentreOf(*mForm->GetChild(L"other")));
  EXPECT_EQ(FocusedName(), "other");
  EXPECT_EQ(mPicker->GetColorNumber(), 0xFF000000u);
  EXPECT_EQ(Text(), "000000");
  EXPECT_EQ(Changes() - before, 1);
}

TEST_F(ColourPickerTest, TheSwatchPaintsItsColourOpaqueInsideItsLook) {
  ShowColour(*mPicker, 0x00FF12AB);
  const std::vector<LRecordingRenderer::Drawing> fills = SwatchFills();
  ASSERT_EQ(fills.size(), 1u);
  // The looks' client part is inset by their 1-pixel border.
  EXPECT_EQ(fills[0].rect, (RectT<double>{1, 1, 20, 20}));
  EXPECT_EQ(fills[0].color.ToARGB(), 0xFFFF12ABu);
}

TEST_F(ColourPickerTest, TheSwatchOpensWithDownOrReturnAndClosesWithEscape) {
  for (uint32_t opener : {kColourKeyDown, kColourKeyReturn}) {
    mSwatch->SetFocus(true);
    ASSERT_FALSE(mSwatch->IsDropDownShown());
    KeyDown(opener);
    EXPECT_TRUE(mSwatch->IsDropDownShown()) << opener;
    EXPECT_TRUE(mSwatch->GetPaletteView()->ContainsFocus());
    KeyDown(kColourKeyEscape);
    EXPECT_FALSE(mSwatch->IsDropDownShown()) << opener;
  }
  // Other keys leave it closed, and a press opens it as any combo view.
  mSwatch->SetFocus(true);
  KeyDown(0x26);  // Up
  EXPECT_FALSE(mSwatch->IsDropDownShown());
  ClickAt(CentreOf(*mSwatch));
  EXPECT_TRUE(mSwatch->IsDropDownShown());
}

TEST_F(ColourPickerTest, TheSwatchAndItsPaletteShareOneRange) {
  const RCPtr<LColorPaletteView> &palette = mSwatch->GetPaletteView();
  EXPECT_EQ(mSwatch->SetRange(0, 255, 0), S_OK);
  EXPECT_EQ(palette->GetMaximum(), 255);
  EXPECT_EQ(mSwatch->SetRange(1, 100, 1), S_OK);
  EXPECT_EQ(palette->GetScale(), 1);
  // A scale of 2 is refused by both, and neither changes.
  EXPECT_EQ(mSwatch->SetRange(0, 10, 2), E_INVALIDARG);
  EXPECT_EQ(palette->SetRange(0, 10, 2), E_INVALIDARG);
  for (const LControl *control : {static_cast<const LControl *>(mSwatch.Get()),
                                  static_cast<const LControl *>(palette.Get())}) {
    EXPECT_EQ(control->GetMinimum(), 1);
    EXPECT_EQ(control->GetMaximum(), 100);
    EXPECT_EQ(control->GetScale(), 1);
  }
}

class ColourFaultsTest : public ColourPickerTestBase {};

TEST_F(ColourFaultsTest, EachClassNamesTheFirstChildItMisses) {
  const std::string text = ColourFixtureText("colourFaults");
  std::map<std::string, std::string> found;
  for (const DescriptorLint::Finding &finding : DescriptorLint::CheckCreation(
           text, [](LControlFactory &factory) { RegisterColourClasses(factory); })) {
    found[finding.pointer] = finding.message;
  }
  const char *const missing = "Runtime Error : Null Pointer : Child Control Not Found : ";
  const struct {
    int index;  // of the top-level control in the fixture's skin
    std::string text;
  } cases[] = {
      {0, "ZR::LColorPaletteView::Initialize : Panel/UI/ColorPaletteView.cpp : Line 37"},
      {1, "ZR::LColorPaletteView::Initialize : Panel/UI/ColorPaletteView.cpp : Line 38"},
      {2, "ZR::LColorPaletteView::Initialize : Panel/UI/ColorPaletteView.cpp : Line 40"},
      {3, "ZR::LColorPaletteView::Initialize : Panel/UI/ColorPaletteView.cpp : Line 42"},
      {4, "ZR::LColorPaletteView::Initialize : Panel/UI/ColorPaletteView.cpp : Line 43"},
      // Without a view, and with a view of another class.
      {5,
       "ZR::LColorSelectionComboView::Initialize : Panel/UI/ColorSelectionComboView.cpp : Line 37"},
      {6,
       "ZR::LColorSelectionComboView::Initialize : Panel/UI/ColorSelectionComboView.cpp : Line 37"},
      {7, "ZR::LColorSelectionPanel::Initialize : Panel/UI/ColorSelectionPanel.cpp : Line 37"},
      {8, "ZR::LColorSelectionPanel::Initialize : Panel/UI/ColorSelectionPanel.cpp : Line 38"},
      {9, "ZR::LColorSelectionPanel::Initialize : Panel/UI/ColorSelectionPanel.cpp : Line 39"},
  };
  for (const auto &c : cases) {
    const std::string pointer = "/skins/0/subControls/" + std::to_string(c.index);
    EXPECT_EQ(found[pointer], missing + c.text) << pointer;
    found.erase(pointer);
  }
  // A palette without its header is sound: its picker just shows no caption there.
  EXPECT_TRUE(found.empty()) << found.begin()->first << ": " << found.begin()->second;

  // And the sound fixture creates without a finding.
  EXPECT_TRUE(
      DescriptorLint::CheckCreation(ColourFixtureText("colours"), [](LControlFactory &factory) {
        RegisterColourClasses(factory);
      }).empty());
}

TEST_F(ColourFaultsTest, APickerWhosePaletteHasNoHeaderStillWorks) {
  LoadColourFixture("colourFaults");
  const RCPtr<LControl> root = OpenColourRoot(L"picker_headerless", {400, 420});
  auto *picker = dynamic_cast<LColorSelectionPanel *>(root.Get());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->SetText(L"Fader Color:"), S_FALSE);  // its own text already
  EXPECT_EQ(picker->SetText(L"Fader On Color:"), S_OK);
  ShowColour(*picker, 0xFF102030);
  EXPECT_EQ(Narrow(picker->GetTextBox()->GetText()), "102030");
}

}  // namespace

}  // namespace ZR::Testing
