// The visual part panel, from fixtures/partPanel in a skin tree whose images are a 64 x 32
// "Wide.png", a 16 x 48 "Tall.png" and a "Broken.png" that is no image: parts shown by the owner
// (none, named, cut from an image), the image chosen and its rectangle fitted to it, the image
// switched on and off against the colorizer, a named part edited, a name chosen, the sections
// opened and closed, and the part renamed through the name box's menu and the editors' rename
// dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/Controls/ColorizerColorSelectorPanel.h"
#include "ZRFramework/Controls/ColorizerEditPanel.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/PartEditPanel.h"
#include "ZRFramework/Utilities/Storage/FilePaths.h"
#include "tests/zr_editors/PanelsTestSupport.h"

namespace ZR::Testing {
namespace {

// The factory fills a mutable pointer. The const one is made from it before the local reference
// goes away, so the caller ends up holding the colorizer.
ConstRCPtr<LColorizer> Solid(uint32_t argb) {
  RCPtr<LColorizer> colorizer;
  LColorizer::Create(colorizer, ColorRGBA(argb), LColorizer::kSolid, ColorRGBA(), 0, 0, 0, 0);
  return ConstRCPtr<LColorizer>(colorizer.Get());
}

// Builds a part that is a colorizer without an image. Asking twice for the same values is expected
// to give the same object, and the tests rely on that when they compare parts by pointer.
ConstRCPtr<LVisualPartDescriptor> FillPart(uint32_t argb, int32_t width, int32_t height,
                                           ResizeType resize = kResizeStretch) {
  RCPtr<LVisualPartDescriptor> part;
  LVisualPartDescriptor::CreateFromColorizer(part, Solid(argb), {width, height}, resize, 1.0f,
                                             ImageFileRef());
  return ConstRCPtr<LVisualPartDescriptor>(part.Get());
}

// Opens the partPanel fixture for each test and reaches the panel's children by their path of
// control names. Those paths mirror the layout, so a control renamed or moved there has to be
// changed here too.
class PartEditPanelTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    Open(true);
  }
  // Without the editors' skin the rename dialog has no layout to load, which the last test needs.
  // This overload opens the fixture; the one without arguments reports which sections are open.
  void Open(bool withEditorsSkin) {
    const RCPtr<LControl> form = OpenFixtureInSkinTree(
        "partPanel",
        [](const CTempSkinFolder &folder) {
          // The sizes matter: the expected ranges are worked out from 64 x 32 and 16 x 48, and
          // Broken.png has to exist as a file while failing to load as an image.
          WriteImage(folder, "Wide.png", 64, 32);
          WriteImage(folder, "Tall.png", 16, 48);
          folder.Write("Images/Broken.png", "not an image");
        },
        withEditorsSkin);
    ASSERT_FALSE(form.IsNull());
    mPanel = At<LPartEditPanel>(mRoot, {L"part"});
    ASSERT_FALSE(mPanel.IsNull());
    // Changes() counts what this panel sends, so a panel opened anew has to be watched anew.
    Watch(RCPtr<LControl>(mPanel.Get()));
  }
  void TearDown() override {
    // The panel's reference is given up before the base class takes the windows and services down,
    // so that the test does not keep the control alive past them.
    mPanel.Reset();
    PanelsTest::TearDown();
  }

  RCPtr<LControl> Panel() const { return RCPtr<LControl>(mPanel.Get()); }
  RCPtr<LComboBox> Name() const {
    return At<LComboBox>(Panel(), {L"panelNameCollapseButton", L"comboTextBoxPartName"});
  }
  RCPtr<LButton> Expand() const {
    return At<LButton>(Panel(), {L"panelNameCollapseButton", L"buttonExpandCollapse"});
  }
  RCPtr<LButton> UsesImage() const {
    return At<LButton>(Panel(),
                       {L"panelPartEditor", L"paneImageSettingsHeader", L"buttonUsesImageFile"});
  }
  RCPtr<LButton> UsesMask() const {
    return At<LButton>(
        Panel(), {L"panelPartEditor", L"panelAlphaMaskSettingsHeader", L"buttonUsesAlphaMask"});
  }
  RCPtr<LComboBox> ImageFile() const {
    return At<LComboBox>(Panel(),
                         {L"panelPartEditor", L"panelImageSettingsEditor", L"comboBoxImageFile"});
  }
  RCPtr<LComboBox> Resize() const {
    return At<LComboBox>(Panel(), {L"panelPartEditor", L"panelResizeType", L"comboBoxResizeType"});
  }
  // The x and y boxes sit one level deeper, inside the image settings; width and height belong to
  // the size section, which a fill uses as well. The name is compared as a std::wstring because
  // comparing the bare pointers would compare addresses.
  RCPtr<LNumericUpDown> Box(const wchar_t *name) const {
    if (std::wstring(name) == L"numericUpDownX" || std::wstring(name) == L"numericUpDownY") {
      return At<LNumericUpDown>(
          Panel(), {L"panelPartEditor", L"panelImageSettingsEditor", L"xyValuesPanelOffset", name});
    }
    return At<LNumericUpDown>(Panel(), {L"panelPartEditor", L"panelPartSize", name});
  }
  RCPtr<LColorizerEditPanel> Colorizer() const {
    return At<LColorizerEditPanel>(Panel(), {L"panelPartEditor", L"colorizorPanel"});
  }
  // The switch is in the header of the nested colorizer panel, so the path starts from that panel
  // and not from the part panel.
  RCPtr<LButton> ColorizerSwitch() const {
    return At<LButton>(RCPtr<LControl>(Colorizer().Get()), {L"panelHeader", L"buttonEnabled"});
  }

  // "x y width height" of the up-downs, each with its range: "x0..63".
  std::string Rectangle() const {
    std::string text;
    for (const wchar_t *name :
         {L"numericUpDownX", L"numericUpDownY", L"numericUpDownWidth", L"numericUpDownHeight"}) {
      const RCPtr<LNumericUpDown> box = Box(name);
      // The limits are real numbers; the cast makes them print as "63" and not as "63.000000".
      text += std::to_string(EditorIntegerOf(box)) + "[" +
              std::to_string(static_cast<int>(box->GetMinimum())) + ".." +
              std::to_string(static_cast<int>(box->GetMaximum())) + "] ";
    }
    // Drops the space left after the last box.
    text.pop_back();
    return text;
  }
  // The part the panel gives back.
  ConstRCPtr<LVisualPartDescriptor> Part() const {
    ConstRCPtr<LVisualPartDescriptor> part;
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value. On failure the
    // caller gets whatever the pointer then holds, which is why the first test checks it for null
    // before using it.
    EXPECT_EQ(mPanel->GetPart(part), S_OK);
    return part;
  }
  // The part's image rectangle: "file x y width height", the file without its folder.
  static std::string ImageOf(const ConstRCPtr<LVisualPartDescriptor> &part) {
    // A missing part and a part without an image give different texts, so a failed comparison
    // tells which of the two it was.
    if (part.IsNull()) return "no part";
    const ImageFileRef &image = part->GetImage();
    if (image.file.IsEmpty()) return "no image";
    // The folder is left out because the images are in a temporary skin tree whose path is of no
    // interest to the expectations.
    return Narrow(GetFileNameFromPath(image.file)) + " " + std::to_string(image.x) + " " +
           std::to_string(image.y) + " " + std::to_string(image.width) + " " +
           std::to_string(image.height);
  }
  // Which sections are open once the animations have run: header, name row, image header,
  // image editor, size, resize type, mask header, mask editor; then the colorizer's header.
  std::string Open() {
    // The sections grow and shrink over time, so the animations have to finish before a height
    // says whether a section is open.
    Settle();
    std::string open;
    for (const RCPtr<LControl> &section :
         {At(Panel(), {L"panelHeader"}), At(Panel(), {L"panelNameCollapseButton"}),
          At(Panel(), {L"panelPartEditor", L"paneImageSettingsHeader"}),
          At(Panel(), {L"panelPartEditor", L"panelImageSettingsEditor"}),
          At(Panel(), {L"panelPartEditor", L"panelPartSize"}),
          At(Panel(), {L"panelPartEditor", L"panelResizeType"}),
          At(Panel(), {L"panelPartEditor", L"panelAlphaMaskSettingsHeader"}),
          At(Panel(), {L"panelPartEditor", L"panelAlphaMaskSetingsEditor"}),
          At(RCPtr<LControl>(Colorizer().Get()), {L"panelHeader"})}) {
      // One digit for each section, in the order of the list. "110000000" is the header and the
      // name row alone; "111111101" is everything but the mask editor, the eighth.
      open += section->GetRect().height > 0 ? "1" : "0";
    }
    return open;
  }
  // A rectangle cut from Wide.png, tiled, which the resize box shows as row 1. Without a colorizer
  // argument the part has none, so the panel's colorizer switch is expected to be off.
  ConstRCPtr<LVisualPartDescriptor> ImagePart(int32_t x, int32_t y, int32_t width, int32_t height,
                                              const ConstRCPtr<LColorizer> &colorizer = nullptr) {
    String path;
    // The part has to carry the full path of the file in the skin tree, not the bare name.
    mFactory->ResolvePath(path, L"Wide.png");
    ImageFileRef image;
    image.file = path;
    image.x = x;
    image.y = y;
    image.width = width;
    image.height = height;
    RCPtr<LVisualPartDescriptor> part;
    LVisualPartDescriptor::CreateFromImage(part, image, kResizeTile, colorizer, 1.0f,
                                           ImageFileRef());
    return ConstRCPtr<LVisualPartDescriptor>(part.Get());
  }

  RCPtr<LPartEditPanel> mPanel;
};

// The cases run on one panel in turn, so each also checks that nothing of the part before is left
// over. For the rectangle at 8, 4 of the 64 x 32 image the width may reach 64 - 8 = 56 and the
// height 32 - 4 = 28, while x ends at 63 and y at 31 so that at least one pixel remains.
TEST_F(PartEditPanelTest, APartShownFillsTheChildrenAndComesBackAsTheSamePart) {
  const RCPtr<LVisualPartDescriptor> named =
      LVisualPartDescriptor::FindByName(L"Skinning.Fill.Face", false);
  ASSERT_FALSE(named.IsNull());
  const struct {
    const char *what;
    ConstRCPtr<LVisualPartDescriptor> part;
    bool usesImage;
    int32_t resize;
    bool colorizerOn;
    bool colorizerSwitchable;
    const char *rectangle;
    bool nameRow;
  } cases[] = {
      {"none: a 16 x 16 tile of black", nullptr, false, 1, true, false,
       "0[0..9999] 0[0..9999] 16[1..9999] 16[1..9999]", false},
      {"a named fill", ConstRCPtr<LVisualPartDescriptor>(named.Get()), false, 0, true, false,
       "0[0..9999] 0[0..9999] 1[1..9999] 1[1..9999]", true},
      {"a rectangle of an image", ImagePart(8, 4, 20, 10), true, 1, false, true,
       "8[0..63] 4[0..31] 20[1..56] 10[1..28]", false},
      // The image's ranges do not bind the next part.
      {"a fill after an image", FillPart(0xFF102030, 100, 70), false, 0, true, false,
       "0[0..9999] 0[0..9999] 100[1..9999] 70[1..9999]", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(mPanel->SetPart(c.part), S_OK);
    EXPECT_EQ(UsesImage()->IsOn(), c.usesImage);
    EXPECT_EQ(Resize()->GetSelectedIndex(), c.resize);
    EXPECT_EQ(ColorizerSwitch()->IsOn(), c.colorizerOn);
    // A fill cannot do without its colorizer, so its switch is on and locked; a part with an image
    // may have one or not, so there the switch can be used.
    EXPECT_EQ(ColorizerSwitch()->IsEnabled(false), c.colorizerSwitchable);
    EXPECT_EQ(Rectangle(), c.rectangle);
    // A selected row means that the name is in the list, which is expected of the named part and
    // of no other case.
    EXPECT_EQ(Name()->GetSelectedIndex() >= 0, c.nameRow);
    EXPECT_EQ(Open(), "110000000") << "the sections start closed";
    const ConstRCPtr<LVisualPartDescriptor> back = Part();
    ASSERT_FALSE(back.IsNull());
    if (!c.part.IsNull()) {
      // The same object is expected, not an equal copy: showing a part without editing it must not
      // make a new one.
      EXPECT_EQ(back.Get(), c.part.Get());
    }
    EXPECT_EQ(Narrow(Name()->GetText()), Narrow(back->GetName()));
    // The name of a part that nobody named begins with '*'. The first character therefore has to
    // agree with whether a row is selected.
    EXPECT_EQ(Narrow(back->GetName()).front() == '*', !c.nameRow);
    if (c.part.IsNull()) {
      // With no part given the panel makes up its own: opaque black, with full alpha.
      EXPECT_EQ(back->GetColorizer()->GetColor().ToARGB(), 0xFF000000u);
      EXPECT_EQ(back->GetAlphaModulation(), 1.0f);
    }
    // Showing a part is the owner's doing and not a change by the user, so nothing is sent.
    EXPECT_EQ(Changes(), 0);
  }
}

// Each case starts from the rectangle the one before it left, so their order cannot be changed.
// With x at 10 the width is cut from 64 to 54; with y at 30 only two rows of the image remain, and
// the height falls from 20 to 2.
TEST_F(PartEditPanelTest, AnImageChosenOrMovedFitsTheRectangleToIt) {
  mPanel->SetPart(ImagePart(0, 0, 64, 32));
  EXPECT_EQ(Rectangle(), "0[0..63] 0[0..31] 64[1..64] 32[1..32]");
  const struct {
    const char *what;
    std::function<void()> edit;
    const char *rectangle;
    const char *image;
  } cases[] = {
      {"Tall chosen", [&] { Choose(ImageFile(), L"Tall.png"); },
       "0[0..63] 0[0..31] 16[1..16] 48[1..48]", "Tall.png 0 0 16 48"},
      {"Wide chosen", [&] { Choose(ImageFile(), L"Wide.png"); },
       "0[0..63] 0[0..31] 64[1..64] 32[1..32]", "Wide.png 0 0 64 32"},
      {"x 10", [&] { Enter(Box(L"numericUpDownX"), 10); }, "10[0..63] 0[0..31] 54[1..54] 32[1..32]",
       "Wide.png 10 0 54 32"},
      {"height 20", [&] { Enter(Box(L"numericUpDownHeight"), 20); },
       "10[0..63] 0[0..31] 54[1..54] 20[1..32]", "Wide.png 10 0 54 20"},
      {"y 30", [&] { Enter(Box(L"numericUpDownY"), 30); }, "10[0..63] 30[0..31] 54[1..54] 2[1..2]",
       "Wide.png 10 30 54 2"},
      // An image that cannot be read: the ranges of a fill, the values shown kept.
      {"Broken chosen", [&] { Choose(ImageFile(), L"Broken.png"); },
       "10[0..9999] 30[0..9999] 54[1..9999] 2[1..9999]", "Broken.png 10 30 54 2"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The count is cleared before each edit, so the expected single change belongs to that edit
    // alone.
    ForgetChanges();
    c.edit();
    // One edit may move several boxes, as choosing an image does with width and height, yet the
    // owner hears of it once.
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(Rectangle(), c.rectangle);
    EXPECT_EQ(ImageOf(Part()), c.image);
  }
}

// Goes from a fill to an image and back. The colorizer follows the image switch both ways: off but
// usable with an image, on and locked without one.
TEST_F(PartEditPanelTest, AnImageSwitchesTheColorizerOffAndAFillCannotDoWithoutOne) {
  mPanel->SetPart(FillPart(0xFF102030, 100, 70));
  ASSERT_TRUE(ColorizerSwitch()->IsOn());
  Switch(UsesImage(), true);
  EXPECT_FALSE(ColorizerSwitch()->IsOn());
  EXPECT_TRUE(ColorizerSwitch()->IsEnabled(false));
  EXPECT_EQ(Changes(), 2) << "the colorizer's switch tells it too";
  const ConstRCPtr<LVisualPartDescriptor> image = Part();
  EXPECT_TRUE(image->GetColorizer().IsNull());
  // Which image the panel takes is left open here; what counts is that the part now has one.
  EXPECT_NE(ImageOf(image), "no image");

  ForgetChanges();
  Switch(UsesImage(), false);
  EXPECT_TRUE(ColorizerSwitch()->IsOn());
  EXPECT_FALSE(ColorizerSwitch()->IsEnabled(false));
  // At least one change is asked for on the way back, and the exact number is not fixed.
  EXPECT_GE(Changes(), 1);
  const ConstRCPtr<LVisualPartDescriptor> fill = Part();
  EXPECT_EQ(ImageOf(fill), "no image");
  EXPECT_FALSE(fill->GetColorizer().IsNull());
  // The new fill takes its size from the boxes as they stand, not from the 100 x 70 the test began
  // with.
  EXPECT_EQ(fill->GetWidth(), EditorIntegerOf(Box(L"numericUpDownWidth")));
  EXPECT_EQ(fill->GetHeight(), EditorIntegerOf(Box(L"numericUpDownHeight")));
  // A fill is not bound by the image it had.
  Enter(Box(L"numericUpDownWidth"), 500);
  // 500 is wider than either readable image, so it would be cut down if an image's range were
  // still in force.
  EXPECT_EQ(Part()->GetWidth(), 500);
}

TEST_F(PartEditPanelTest, EditingANamedPartGivesAnotherPartAndLeavesTheNamedOne) {
  const RCPtr<LVisualPartDescriptor> named =
      LVisualPartDescriptor::FindByName(L"Skinning.Fill.Face", false);
  ASSERT_FALSE(named.IsNull());
  // The text form of the part is kept from before the edit, to be compared with the same object
  // afterwards.
  const std::string key = Narrow(named->ToString());
  mPanel->SetPart(ConstRCPtr<LVisualPartDescriptor>(named.Get()));
  Enter(Box(L"numericUpDownWidth"), 40);
  EXPECT_EQ(Changes(), 1);
  const ConstRCPtr<LVisualPartDescriptor> edited = Part();
  // Editing gives a new part without a name, since other users of the named one must not see its
  // width change. The name box follows: it shows the '*' name and has no row selected.
  EXPECT_NE(edited.Get(), named.Get());
  EXPECT_EQ(edited->GetWidth(), 40);
  EXPECT_EQ(Narrow(edited->GetName()).front(), '*');
  EXPECT_EQ(Narrow(Name()->GetText()), Narrow(edited->GetName()));
  EXPECT_EQ(Name()->GetSelectedIndex(), -1);
  EXPECT_EQ(Narrow(named->ToString()), key) << "the named part is unchanged";
  // The name still leads to the very object it led to before, so the edited part has not taken its
  // place.
  EXPECT_EQ(LVisualPartDescriptor::FindByName(L"Skinning.Fill.Face", false).Get(), named.Get());
}

TEST_F(PartEditPanelTest, ANameChosenShowsThatPartAndAnUnknownOneTheDefault) {
  mPanel->SetPart(FillPart(0xFF102030, 100, 70));
  Choose(Name(), L"Skinning.Fill.Face");
  EXPECT_EQ(Changes(), 1);
  // The registered object itself comes back, not a copy with the same values.
  EXPECT_EQ(Part().Get(), LVisualPartDescriptor::FindByName(L"Skinning.Fill.Face", false).Get());
  ForgetChanges();
  TypeAndValidate(Name()->GetTextBox(), L"No Such Part");
  EXPECT_EQ(Changes(), 0) << "a typed name that is no row is no choice";
}

TEST_F(PartEditPanelTest, NoResizeTypeChosenCountsAsStretch) {
  // Starts from a centred part, so that the stretch expected below cannot simply be the value that
  // was shown.
  mPanel->SetPart(FillPart(0xFF102030, 100, 70, kResizeCenter));
  Resize()->SetSelectedIndex(-1);
  // Comparing pointers works because parts with equal values are one object; a difference in size,
  // colour or resize type would give another.
  EXPECT_EQ(Part().Get(), FillPart(0xFF102030, 100, 70, kResizeStretch).Get());
}

// The steps build on each other. Collapsing the panel closes every section, the header included,
// but the expand button keeps its state: opening again brings back "111011111" while it is on and
// "110000000" once it is off.
TEST_F(PartEditPanelTest, TheSectionsOpenWithTheExpandButtonAndCloseWithThePanel) {
  mPanel->SetPart(ImagePart(0, 0, 64, 32));
  const struct {
    const char *what;
    std::function<void()> action;
    const char *open;
  } cases[] = {
      {"expanded with an image", [&] { Switch(Expand(), true); }, "111111101"},
      {"the mask used", [&] { Switch(UsesMask(), true); }, "111111111"},
      {"the image no more", [&] { Switch(UsesImage(), false); }, "111011111"},
      {"collapsed", [&] { mPanel->SetCollapsed(true); }, "000000000"},
      {"opened again", [&] { mPanel->SetCollapsed(false); }, "111011111"},
      {"the expand button off", [&] { Switch(Expand(), false); }, "110000000"},
      {"collapsed and opened closed",
       [&] {
         mPanel->SetCollapsed(true);
         mPanel->SetCollapsed(false);
       },
       "110000000"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    c.action();
    EXPECT_EQ(Open(), c.open);
  }
}

TEST_F(PartEditPanelTest, TheNameBoxMenuRenamesThePartEverywhereOrChangesNothing) {
  const ConstRCPtr<LVisualPartDescriptor> part = FillPart(0xFF445566, 12, 34);
  // Occupies the name that the first case tries to give, so that case must be refused.
  RCPtr<LVisualPartDescriptor> other;
  LVisualPartDescriptor::CreateNamedFromColorizer(other, L"Taken", Solid(0xFF010203), {1, 1},
                                                  kResizeStretch, 1.0f, ImageFileRef());
  ASSERT_FALSE(other.IsNull());
  // A look that uses the part.
  const RCPtr<LLookDescriptorBase> look =
      LLookDescriptorBase::Create(LDockedPart::Create(part, DockingInfo()), nullptr, nullptr);
  ASSERT_FALSE(look.IsNull());
  // The '*' name the part starts with, which it must still have after each refused or cancelled
  // rename.
  const std::string anonymous = Narrow(part->GetName());
  mPanel->SetPart(part);

  const struct {
    const wchar_t *typed;
    const wchar_t *button;
    const char *name;  // the part's name afterwards
  } cases[] = {
      {L"Taken", L"buttonOK", nullptr}, {L"", L"buttonOK", nullptr},
      {L"*Star", L"buttonOK", nullptr}, {L"Free", L"buttonCancel", nullptr},
      {L"Free", L"buttonOK", "Free"},
  };
  // The rename that succeeds comes last, because the cases before it expect the part to have its
  // first name still. A taken name, an empty one and one beginning with '*' are refused even with
  // OK.
  for (const auto &c : cases) {
    SCOPED_TRACE(Narrow(c.typed) + " " + Narrow(c.button));
    // The answer has to be prepared before the menu item is chosen, since the dialog comes up
    // while that choice is being handled.
    AnswerRenameDialog([&c](LRenameSkinDlg &dialog) {
      EXPECT_EQ(Narrow(dialog.GetText()), "Rename Visual Part");
      TypeNameAndClick(dialog, c.typed, c.button);
    });
    ChooseMenuItem(RCPtr<LControl>(Name().Get()), 0);
    const std::string expected = c.name == nullptr ? anonymous : c.name;
    // Read from the part made at the start: the rename changes that object's name and does not
    // replace the object.
    EXPECT_EQ(Narrow(part->GetName()), expected);
    EXPECT_EQ(Narrow(look->GetClientPart()->GetPart()->GetName()), expected);
    EXPECT_EQ(Narrow(Name()->GetText()), expected);
    // Once it has a name, the part is also a row of the name box, and that row is selected.
    EXPECT_EQ(Name()->GetSelectedIndex() >= 0, c.name != nullptr);
    EXPECT_EQ(Narrow(other->GetName()), "Taken");
  }
  // Not even the successful rename counts as a change, since the panel still holds the same part.
  EXPECT_EQ(Changes(), 0);
}

TEST_F(PartEditPanelTest, WithoutTheRenameDialogsLayoutTheMenuReportsItAndChangesNothing) {
  // The window SetUp opened is given up first, then closed, and the fixture opened again without
  // the editors' skin.
  mPanel.Reset();
  CloseWindows();
  Open(false);
  const ConstRCPtr<LVisualPartDescriptor> part = FillPart(0xFF445566, 12, 34);
  mPanel->SetPart(part);
  const std::string name = Narrow(part->GetName());
  // Taken before the menu is used, so that boxes shown earlier do not count.
  const size_t boxes = mServices.mApplication.GetMessageBoxes().size();
  // The capture spans the menu choice alone and has to be ended by the matching call that fetches
  // the text.
  testing::internal::CaptureStderr();
  ChooseMenuItem(RCPtr<LControl>(Name().Get()), 0);
  const std::string debug = testing::internal::GetCapturedStderr();
  EXPECT_NE(debug.find("dialogRenameSkin"), std::string::npos) << debug;
  // An ASSERT, because the next line reads the last box and there must be one.
  ASSERT_EQ(mServices.mApplication.GetMessageBoxes().size(), boxes + 1);
  EXPECT_NE(Narrow(mServices.mApplication.GetMessageBoxes().back().text).find("dialogRenameSkin"),
            std::string::npos);
  EXPECT_EQ(Narrow(part->GetName()), name);
  EXPECT_EQ(Narrow(Name()->GetText()), name);
}

}  // namespace
}  // namespace ZR::Testing
