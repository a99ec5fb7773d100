// The colour picker as the program's own descriptor describes it ("PresetEditor.ColorPickerPanel"
// skin "padOnColorPanel" with its swatch and palette), hosted on a plain panel: hexadecimal entry
// as a pad editor stores it, and the palette opened from the keyboard and picked from.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Panel/UI/PadGroups.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/Controls/TextBox.h"
#include "tests/trx88_ui/ColourPickerTestSupport.h"

namespace ZR::Testing {

namespace {

// The program's descriptor with one more top-level control: a panel holding the picker.
std::string DescriptorWithPickerHost() {
  // The descriptor is read from the program's resources at run time, so a change there to the
  // picker's skin, swatch or palette shows up in these tests without an edit here.
  std::ifstream file(std::string(TRX88_UI_RESOURCES) + "/ZRJSON/Application.dsc", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  // With exceptions turned off, a syntax error gives a discarded value instead of a throw, which
  // the next check turns into a test failure. The ordered JSON type keeps the members in file
  // order through the final dump.
  nlohmann::ordered_json descriptor = nlohmann::ordered_json::parse(text.str(), nullptr, false);
  // ADD_FAILURE is used because the ASSERT macros need a function returning void. The caller
  // receives an empty text and goes on to its own assertion on the reader's result.
  if (descriptor.is_discarded()) {
    ADD_FAILURE() << "cannot read the program's descriptor";
    return {};
  }
  // Placement along one axis. The relative parts are 0, so position and size are the plain numbers
  // passed in: placement(10, 260) starts 10 from the client edge and is 260 long.
  const auto placement = [](int offset, int size) {
    return nlohmann::ordered_json{
        {"position",
         {{"reference", "client"},
          {"relOffset", 0.0},
          {"absOffset", offset},
          {"anchor", 0.0},
          {"docked", false}}},
        {"size", {{"reference", "self"}, {"relOffset", 0.0}, {"absOffset", size}}},
        {"minSize", {{"reference", "self"}, {"relOffset", 0.0}, {"absOffset", 0}}},
        {"maxSize", {{"reference", "self"}, {"relOffset", 0.0}, {"absOffset", 0}}}};
  };
  const auto layout = [&](int x, int y, int width, int height) {
    return nlohmann::ordered_json{{"clip", true},
                                  {"zOrder", 0},
                                  {"lOrder", 0},
                                  {"tabStop", 1},
                                  {"visible", true},
                                  {"xPlacement", placement(x, width)},
                                  {"yPlacement", placement(y, height)}};
  };
  nlohmann::ordered_json picker = {{"name", "picker"},
                                   {"class", "PresetEditor.ColorPickerPanel"},
                                   {"skin", "padOnColorPanel"},
                                   {"layout", layout(10, 10, 260, 25)}};
  // Braces become a JSON object only when each element is a pair starting with a string, so
  // {picker} and {"SolidColor.Black"} here become arrays of one element.
  descriptor["controls"].push_back({{"class", "Framework.Panel"},
                                    {"skin", "ColourTestHost"},
                                    {"lookList", {"SolidColor.Black"}},
                                    {"subControls", {picker}}});
  // The class and skin must match the control entry added above, since that pair is what ties this
  // top-level name to it. The entry goes into skin 0, the index SetUp selects, and its 400 by 420
  // size equals OpenColourRoot's default client size.
  descriptor["skins"][0]["subControls"].push_back({{"name", "pickerHost"},
                                                   {"class", "Framework.Panel"},
                                                   {"skin", "ColourTestHost"},
                                                   {"layout", layout(0, 0, 400, 420)}});
  return descriptor.dump();
}

class ColourRealDescriptorTest : public ColourPickerTestBase {
 protected:
  void SetUp() override {
    ColourPickerTestBase::SetUp();
    const std::string text = DescriptorWithPickerHost();
    RCPtr<LApplicationDescriptor> descriptor;
    ControlSkinMap skins;
    // A fatal failure in SetUp keeps the test body from running, so the tests can use mHost and
    // mPicker without checking them again.
    ASSERT_EQ(JsonDescriptorReader::ReadApplicationDocument(
                  descriptor, skins, L"::", L"Application.dsc", {text.begin(), text.end()}),
              S_OK);
    LControlFactory::Create(mFactory, descriptor->GetName());
    ASSERT_EQ(mFactory->SetApplicationDescriptor(descriptor), S_OK);
    mFactory->SetCurrentSkinIndex(0);
    // The descriptor names the colour classes, so they are registered and the factory handed to
    // the services before the host is opened.
    RegisterColourClasses(*mFactory);
    mServices.mControlFactory = mFactory;
    mHost = OpenColourRoot(L"pickerHost");
    ASSERT_FALSE(mHost.IsNull());
    // The cast gives null when the child has another class, so the assertion below covers a wrong
    // class as well as a missing picker.
    mPicker = RCPtr<LColorSelectionPanel>(
        dynamic_cast<LColorSelectionPanel *>(mHost->GetChild(L"picker").Get()));
    ASSERT_FALSE(mPicker.IsNull());
  }

  RCPtr<LControl> mHost;
  RCPtr<LColorSelectionPanel> mPicker;
};

TEST_F(ColourRealDescriptorTest, SixDigitsAndReturnGiveThePadTheThreeColourBytes) {
  ShowColour(*mPicker, 0xFFFF0000);
  const RCPtr<LTextBox> &text = mPicker->GetTextBox();
  ClickAt(CentreOf(*text));
  ASSERT_TRUE(text->HasFocus());
  // The old digits are selected first so that the typed ones replace them instead of being added
  // to them.
  text->SelectRange(0, -1);
  Type(L"12ab34");
  KeyDown(kColourKeyReturn);
  EXPECT_EQ(Narrow(text->GetText()), "12AB34");
  // The six digits fill the lower three bytes and the top byte is FF: 12ab34 becomes 0xFF12AB34.
  EXPECT_EQ(mPicker->GetColorNumber(), 0xFF12AB34u);
  Variant stored;
  ColorToVariant(ColourNumberOf(*mPicker), stored);
  EXPECT_EQ(VariantToColor(stored), 0xFF12AB34u);
}

TEST_F(ColourRealDescriptorTest, ThePaletteOpensFromTheKeyboardAndPicksAtItsSquare) {
  const RCPtr<LColorSelectionComboView> &swatch = mPicker->GetSwatch();
  // Keys go to the focused control, so the swatch takes the focus before the Down key is sent.
  swatch->SetFocus(true);
  KeyDown(kColourKeyDown);
  ASSERT_TRUE(swatch->IsDropDownShown());
  Layout();
  const RCPtr<LColorPaletteView> &palette = swatch->GetPaletteView();
  const RCPtr<LControl> square = palette->GetChild(L"colorLocationLabel");
  // The picks below count on a side of 256, where one step is 1/256 of the saturation across or of
  // the brightness down.
  ASSERT_EQ(square->GetRect().width, 256);
  // The opened palette lies inside the host, so every point of its square takes presses.
  ClickAt(PointIn(*square, 0, 0));
  EXPECT_EQ(mPicker->GetColorNumber(), 0xFFFFFFFFu);
  // Halfway across and down gives saturation 0.5 and brightness 0.5 of red. Red is 0.5 * 255 =
  // 127.5, rounded to 0x80; green and blue are half of that, 63.75, rounded to 0x40. The hue is
  // still red although the pick before gave white, which has none.
  ClickAt(PointIn(*square, 128, 128));
  EXPECT_EQ(mPicker->GetColorNumber(), 0xFF804040u);
  EXPECT_EQ(Narrow(mPicker->GetTextBox()->GetText()), "804040");
  ClickAt(PointIn(*square, 255, 255));
  // The bottom-right corner: brightness 1/256 of the nearly saturated red.
  EXPECT_EQ(mPicker->GetColorNumber(), 0xFF010000u);
  // The three picks left the palette open; Escape is what closes it.
  KeyDown(kColourKeyEscape);
  EXPECT_FALSE(swatch->IsDropDownShown());
}

}  // namespace

}  // namespace ZR::Testing
