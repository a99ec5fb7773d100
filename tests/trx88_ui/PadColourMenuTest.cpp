// The pad editor's two colour pickers and their menus, as the user reaches them: a right click
// anywhere on a picker but its text box (the swatch, the "#", the caption, the gaps between
// them) opens the picker's menu, and each of its commands writes what its name says, on the
// first pad and on the last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/PopupMenu.h"
#include "ZRFramework/Controls/TextBox.h"
#include "Panel/UI/ColorSelectionComboView.h"
#include "tests/trx88_ui/PadDropsTestSupport.h"

namespace ZR::Testing {
namespace {

// Drives the pad editor's colour pickers with real pointer events sent through the root window,
// then checks both the screen and the engine. The fixture opens the main window on an engine that
// records the ids written through it, so a test can compare which parameters a command wrote as
// well as the values left behind. A test right-clicks a point, looks for the shown menu below the
// picker, and then either reads its texts and closes it or clicks a row. A menu has to be closed
// before the next right click, because the search accepts whichever matching menu is shown.
class PadColourMenuTest : public PadGridTest {
 protected:
  void SetUp() override {
    PadGridTest::SetUp();
    mEngine = LRecordingAppEngine::Make();
    ASSERT_EQ(mEngine->Initialize(0), 0);
    // Set before OpenMain, so that the window is opened with the recording engine already in
    // place.
    mServices.mEngine = RCPtr<LPresetEditorAppEngine>(mEngine.Get());
    ASSERT_NO_FATAL_FAILURE(OpenMain());
    Idle();
  }
  void TearDown() override {
    mEngine.Reset();
    PadGridTest::TearDown();
  }

  RCPtr<LColorSelectionPanel> Picker(bool on) const {
    return EditorChild<LColorSelectionPanel>(on ? L"padOnColorPanel" : L"padOffColorPanel");
  }

  // A right click at a point of the window, through the root window as the pointer gives it.
  void RightClickAt(PointT<int32_t> point) {
    PointerAt(point);
    // The button state is set before the press and cleared before the release, so code that asks
    // the native window for it sees the same as the event says.
    LastNative().mButtons |= kButtonRight;
    Window().OnMouseButton(kMouseActionPress, kButtonRight, 0, point, 0);
    LastNative().mButtons &= ~kButtonRight;
    Window().OnMouseButton(kMouseActionRelease, kButtonRight, 0, point, 0);
    // Lays out the menu just opened, so that its rows have positions to click.
    Window().ProcessLayoutQueue(INT32_MAX);
  }

  // The menu a right click opened in the control's subtree: the shown popup menu named
  // "contextMenu", or null.
  static RCPtr<LPopupMenu> OpenMenuIn(const LControl &control) {
    LControl::ControlArray all;
    control.GetAllDescendants(all);
    for (int32_t i = 0; i < all.GetCount(); ++i) {
      auto *menu = dynamic_cast<LPopupMenu *>(all.GetConstData()[i].Get());
      // A picker's subtree can hold two menus of this name, its own and its text box's, so being
      // shown is what tells them apart.
      if (menu != nullptr && menu->GetName() == String(L"contextMenu") && menu->IsShown(false)) {
        return RCPtr<LPopupMenu>(menu);
      }
    }
    return nullptr;
  }
  static std::vector<std::string> ItemTexts(LPopupMenu &menu) {
    std::vector<std::string> texts;
    const RCPtr<LMenuDescriptor> &descriptor = menu.GetMenuDescriptor();
    if (descriptor.IsNull()) return texts;
    for (int32_t i = 0; i < descriptor->GetItemCount(); ++i) {
      texts.push_back(Narrow(descriptor->GetItem(i)->GetText()));
    }
    return texts;
  }
  // Escape closes the open menu.
  void CloseMenu(const LControl &owner) {
    Key(0x1B);
    Idle();
    // A fatal assertion leaves only this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(OpenMenuIn(owner).IsNull()) << "the menu stayed open";
  }

  void StoreColour(int32_t pad, uint32_t offset, uint32_t colour) {
    Variant value;
    ColorToVariant(colour, value);
    Store(PadParamId(pad, offset), value);
  }
  uint32_t StoredColour(int32_t pad, uint32_t offset) const {
    return VariantToColor(Stored(PadParamId(pad, offset)));
  }

  // Kept under its own type, since mServices holds the engine as the base class and the tests need
  // mWrittenIds.
  RCPtr<LRecordingAppEngine> mEngine;
};

// The order counts: the position of a text is the row number that the command test clicks, 0 for
// the swap, 1 for the copy to the other colour and 2 for the copy to all pads.
constexpr const char *kOffMenu[] = {"Swap Colors", "Copy To On", "Copy To All Pads Pad Off Color"};
constexpr const char *kOnMenu[] = {"Swap Colors", "Copy To Off", "Copy To All Pads Pad On Color"};

TEST_F(PadColourMenuTest, ARightClickAnywhereOnAPickerButItsTextBoxOpensItsMenu) {
  Click(*Pad(0));
  Idle();
  for (const bool on : {false, true}) {
    const RCPtr<LColorSelectionPanel> picker = Picker(on);
    ASSERT_FALSE(picker.IsNull());
    const PointT<double> origin = picker->GetRootPosition();
    const RectT<double> &area = picker->GetRect();
    // A point dx from the child's left edge at half its height; a negative dx lies outside the
    // child, so -2 on the swatch falls in the gap before it.
    const auto inPicker = [&](const LControl &child, double dx) {
      const PointT<double> at = child.GetRootPosition();
      return PointT<int32_t>{static_cast<int32_t>(at.x + dx),
                             static_cast<int32_t>(at.y + child.GetRect().height / 2)};
    };
    const LControl &pound = *picker->GetChild(L"poundAndColorLabel");
    const LControl &text = *picker->GetTextBox();
    const LControl &swatch = *picker->GetSwatch();
    const int32_t middle = static_cast<int32_t>(origin.y + area.height / 2);
    const struct {
      const char *where;
      PointT<int32_t> at;
    } places[] = {
        {"the swatch", CentreOf(swatch)},
        {"the \"#\"", CentreOf(pound)},
        {"the caption", {static_cast<int32_t>(origin.x + 4), middle}},
        {"the caption's middle", {static_cast<int32_t>((origin.x + pound.GetRootPosition().x) / 2),
                                  middle}},
        {"the gap before the swatch", inPicker(swatch, -2)},
        {"the picker's right end", {static_cast<int32_t>(origin.x + area.width - 2), middle}},
    };
    // The gap has to be wider than 2, or the point 2 left of the swatch would hit the text box and
    // open that menu instead.
    ASSERT_GT(swatch.GetRootPosition().x - (text.GetRootPosition().x + text.GetRect().width), 2)
        << "no gap between the text box and the swatch";
    for (const auto &place : places) {
      SCOPED_TRACE(testing::Message() << (on ? "on" : "off") << " colour, " << place.where);
      RightClickAt(place.at);
      const RCPtr<LPopupMenu> menu = OpenMenuIn(*picker);
      ASSERT_FALSE(menu.IsNull()) << "no menu opened";
      const auto &expected = on ? kOnMenu : kOffMenu;
      EXPECT_EQ(ItemTexts(*menu), std::vector<std::string>(std::begin(expected),
                                                           std::end(expected)));
      ASSERT_NO_FATAL_FAILURE(CloseMenu(*picker));
    }
    // The text box keeps its own menu, the text editing one.
    SCOPED_TRACE(on ? "on colour's text box" : "off colour's text box");
    RightClickAt(CentreOf(text));
    const RCPtr<LPopupMenu> menu = OpenMenuIn(*picker);
    ASSERT_FALSE(menu.IsNull());
    // The parent proves whose menu opened, as both carry the name "contextMenu".
    EXPECT_EQ(menu->GetParent().Get(), &text);
    EXPECT_NE(ItemTexts(*menu).front(), "Swap Colors");
    ASSERT_NO_FATAL_FAILURE(CloseMenu(*picker));
  }
}

TEST_F(PadColourMenuTest, EachCommandOfThePickersMenusWritesWhatItsNameSays) {
  // Three different colours, so that a value copied the wrong way or to the wrong pad shows up in
  // the comparisons below.
  constexpr uint32_t kOff = 0xFF102030u;
  constexpr uint32_t kOn = 0xFFA0B0C0u;
  constexpr uint32_t kElsewhere = 0xFF0F0F0Fu;
  const struct {
    bool onPicker;
    // The row in the picker's menu, counted from 0.
    int32_t item;
    const char *command;
    // For the pad shown: the colours after the command; for the other pads: whether their off
    // and on colours become the pad's (else they keep kElsewhere).
    uint32_t offAfter;
    uint32_t onAfter;
    bool allOff;
    bool allOn;
  } cases[] = {
      {false, 0, "Swap Colors from the off colour", kOn, kOff, false, false},
      {true, 0, "Swap Colors from the on colour", kOn, kOff, false, false},
      {false, 1, "Copy To On", kOff, kOff, false, false},
      {true, 1, "Copy To Off", kOn, kOn, false, false},
      {false, 2, "Copy To All Pads Pad Off Color", kOff, kOn, true, false},
      {true, 2, "Copy To All Pads Pad On Color", kOff, kOn, false, true},
  };
  for (const int32_t pad : {0, 63}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(testing::Message() << "pad " << pad + 1 << ": " << c.command);
      // Every pad is stored afresh for each case, because the case before may have changed them
      // all.
      for (int32_t other = 0; other < kPadCount; ++other) {
        StoreColour(other, kPadParamOffColor, other == pad ? kOff : kElsewhere);
        StoreColour(other, kPadParamOnColor, other == pad ? kOn : kElsewhere);
      }
      Click(*Pad(pad));
      Idle();
      ASSERT_EQ(mEditor->GetIndex(), pad);
      // Forgets the writes made by storing the colours and selecting the pad, leaving only those
      // of the command.
      mEngine->mWrittenIds.clear();

      const RCPtr<LColorSelectionPanel> picker = Picker(c.onPicker);
      RightClickAt(CentreOf(*picker->GetSwatch()));
      const RCPtr<LPopupMenu> menu = OpenMenuIn(*picker);
      ASSERT_FALSE(menu.IsNull());
      const RCPtr<LMenuListBoxItem> item =
          menu->GetMenuItemControl(menu->GetItemControlIndex(c.item));
      ASSERT_FALSE(item.IsNull());
      Click(*item);
      Idle();

      // The ids expected, in order and without repeats. A copy to all pads writes one colour of
      // every pad, the source pad included. The other commands write only the colours that change,
      // off before on: the swap gives both ids, while "Copy To On" leaves the off colour at kOff
      // and so gives the on id alone.
      std::vector<int32_t> written;
      if (c.allOff || c.allOn) {
        for (int32_t any = 0; any < kPadCount; ++any) {
          written.push_back(PadParamId(any, c.allOff ? kPadParamOffColor : kPadParamOnColor));
        }
      } else {
        if (c.offAfter != kOff) written.push_back(PadParamId(pad, kPadParamOffColor));
        if (c.onAfter != kOn) written.push_back(PadParamId(pad, kPadParamOnColor));
      }
      EXPECT_EQ(mEngine->mWrittenIds, written);
      EXPECT_EQ(StoredColour(pad, kPadParamOffColor), c.offAfter);
      EXPECT_EQ(StoredColour(pad, kPadParamOnColor), c.onAfter);
      // Both pickers must show the new colours too, not just the one whose menu was used.
      EXPECT_EQ(Picker(false)->GetColorNumber(), c.offAfter);
      EXPECT_EQ(Picker(true)->GetColorNumber(), c.onAfter);
      for (int32_t other = 0; other < kPadCount; ++other) {
        if (other == pad) continue;
        // Only the copied colour spreads: after the copy of the off colour another pad has kOff as
        // its off colour and still kElsewhere as its on colour.
        EXPECT_EQ(StoredColour(other, kPadParamOffColor), c.allOff ? kOff : kElsewhere) << other;
        EXPECT_EQ(StoredColour(other, kPadParamOnColor), c.allOn ? kOn : kElsewhere) << other;
      }
    }
  }
}

}  // namespace
}  // namespace ZR::Testing
