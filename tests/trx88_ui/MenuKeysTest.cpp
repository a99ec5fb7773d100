// The program's menus walked with the keys, as its own descriptor draws them: the row that Down
// selects, the one Return runs, is lit as the row under the pointer is, in the File menu and in a
// colour picker's menu; the other rows are not. However the pointer and the keys take turns, and
// wherever the pointer went, the File menu lights one row, the one Return runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Panel/UI/ColorSelectionComboView.h"
#include "ZRFramework/Controls/ComboMenu.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "tests/trx88_ui/PadGridTestSupport.h"

namespace ZR::Testing {
namespace {

class MenuKeysTest : public PadGridTest {
 protected:
  void SetUp() override {
    PadGridTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenMain());
    Idle();
  }

  // The File title of the menu bar; null without it.
  RCPtr<LComboMenu> FileTitle() const {
    auto *bar = dynamic_cast<LMainMenu *>(mMain->GetChild(L"mainMenu").Get());
    return bar == nullptr ? nullptr : bar->GetComboMenuAt(0);
  }
  // The row of the item that sends the notification; -1 for none.
  static int32_t RowOf(const LPopupMenu &menu, const wchar_t *notification) {
    const RCPtr<LMenuDescriptor> &items = menu.GetMenuDescriptor();
    for (int32_t row = 0; !items.IsNull() && row < items->GetItemCount(); ++row) {
      if (items->GetItem(row)->GetNotificationId() == notification) return row;
    }
    return -1;
  }
  // What the native window does as the pointer leaves it.
  void PointerLeaves() {
    LastNative().mCursor = {kMainViewSize.width + 20, 20};
    Window().OnCaptureLost();
  }
  // A point of the row's own background: right of the check mark, left of the text, above it.
  static PointT<int32_t> RowBackground(const LPopupMenu &menu, int32_t row) {
    const RCPtr<LMenuListBoxItem> item = menu.GetMenuItemControl(menu.GetItemControlIndex(row));
    if (item.IsNull()) return {-1, -1};
    const PointT<double> at = item->GetRootPosition();
    return {static_cast<int32_t>(at.x + 22), static_cast<int32_t>(at.y + 2)};
  }
  // A row other than the caret's that the pointer could choose: enabled, no separator.
  static int32_t OtherRow(const LPopupMenu &menu) {
    const RCPtr<LMenuDescriptor> &items = menu.GetMenuDescriptor();
    for (int32_t row = 0; row < items->GetItemCount(); ++row) {
      const RCPtr<LMenuItemDescriptor> item = items->GetItem(row);
      if (row != menu.GetCaretRow() && item->IsEnabled() && !item->IsSeparator()) return row;
    }
    return -1;
  }
  // The colour of the picture at the point, as text.
  static std::string At(const RCPtr<LPixelBuffer<int32_t>> &pixels, PointT<int32_t> point) {
    if (pixels.IsNull()) return "no picture";
    return ArgbText(static_cast<uint32_t>(ReadPixel<int32_t>(*pixels, point.x, point.y)));
  }
};

TEST_F(MenuKeysTest, TheRowDownSelectsIsLitAsTheRowUnderThePointerIs) {
  const RCPtr<LColorSelectionPanel> picker = EditorChild<LColorSelectionPanel>(L"padOffColorPanel");
  ASSERT_FALSE(picker.IsNull());
  const struct {
    const char *what;
    std::function<RCPtr<LPopupMenu>()> open;
    std::function<void()> close;
  } menus[] = {
      {"the File menu",
       [&] {
         Click(*FileTitle());
         Window().ProcessLayoutQueue(INT32_MAX);
         return FileTitle()->GetPopupMenu();
       },
       // Pressing the title again closes it.
       [&] { Click(*FileTitle()); }},
      {"a colour picker's menu",
       [&]() -> RCPtr<LPopupMenu> {
         Click(*picker->GetSwatch(), kButtonRight);
         Window().ProcessLayoutQueue(INT32_MAX);
         LControl::ControlArray all;
         picker->GetAllDescendants(all);
         for (int32_t i = 0; i < all.GetCount(); ++i) {
           auto *menu = dynamic_cast<LPopupMenu *>(all.GetConstData()[i].Get());
           if (menu != nullptr && menu->IsShown(false)) return RCPtr<LPopupMenu>(menu);
         }
         return nullptr;
       },
       [&] { Key(0x1B); }},  // Escape
  };
  for (const auto &m : menus) {
    SCOPED_TRACE(m.what);
    const RCPtr<LPopupMenu> menu = m.open();
    ASSERT_FALSE(menu.IsNull());
    ASSERT_TRUE(menu->IsShown(false));
    ASSERT_EQ(menu->GetCaretRow(), -1);
    Key(kPadKeyDown);
    const int32_t chosen = menu->GetCaretRow();
    ASSERT_GE(chosen, 0) << "Down chose no row";
    const int32_t other = OtherRow(*menu);
    ASSERT_GE(other, 0);

    const RCPtr<LPixelBuffer<int32_t>> chosenPicture = Paint("menu-keys-chosen");
    const std::string lit = At(chosenPicture, RowBackground(*menu, chosen));
    const std::string plain = At(chosenPicture, RowBackground(*menu, other));
    PointerAt(CentreOf(*menu->GetMenuItemControl(menu->GetItemControlIndex(other))));
    const std::string hovered = At(Paint("menu-keys-hovered"), RowBackground(*menu, other));
    EXPECT_NE(hovered, plain) << "the row under the pointer is not lit";
    EXPECT_EQ(lit, hovered) << "the chosen row " << chosen << " is not lit as row " << other
                            << " under the pointer is";
    m.close();
    Idle();
    ASSERT_FALSE(menu->IsShown(false));
  }
}

// The File menu opened, the pointer on Save Project and Down twice: Exit is lit, and Save Project
// is not, whether the pointer rests on it or left the window (a window that keeps the keys keeps
// its menu open); the pointer back on Save Project lights it alone. The rows are told lit by
// their colour against the colour each had as the menu opened with none selected.
TEST_F(MenuKeysTest, TheFileMenuLightsOnlyTheRowTheKeysActOnWhereverThePointerIs) {
  const struct {
    const char *what;
    bool leave;
    bool comeBack;
    const wchar_t *lit;
  } cases[] = {
      {"the pointer resting on Save Project", false, false, L"NID_MENU_FILE_EXIT_REQ"},
      {"the pointer gone from the window", true, false, L"NID_MENU_FILE_EXIT_REQ"},
      {"the pointer back on Save Project", true, true, L"NID_MENU_FILE_SAVE_PRESET_TO_FILE"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Click(*FileTitle());
    Window().ProcessLayoutQueue(INT32_MAX);
    const RCPtr<LPopupMenu> menu = FileTitle()->GetPopupMenu();
    ASSERT_FALSE(menu.IsNull());
    ASSERT_TRUE(menu->IsShown(false));
    const int32_t save = RowOf(*menu, L"NID_MENU_FILE_SAVE_PRESET_TO_FILE");
    const int32_t lit = RowOf(*menu, c.lit);
    ASSERT_GE(save, 0);
    ASSERT_GE(lit, 0);
    const RCPtr<LPixelBuffer<int32_t>> opened = Paint("menu-lit-opened");

    const PointT<int32_t> onSave =
        CentreOf(*menu->GetMenuItemControl(menu->GetItemControlIndex(save)));
    PointerAt(onSave);
    if (c.leave) PointerLeaves();
    Key(kPadKeyDown);
    Key(kPadKeyDown);
    if (c.comeBack) PointerAt(onSave);

    const RCPtr<LPixelBuffer<int32_t>> now = Paint("menu-lit");
    std::vector<int32_t> litRows;
    for (int32_t row = 0; row < menu->GetItemCount(); ++row) {
      const PointT<int32_t> at = RowBackground(*menu, row);
      if (At(now, at) != At(opened, at)) litRows.push_back(row);
    }
    EXPECT_EQ(litRows, std::vector<int32_t>{lit});
    // The lit row is the one Return runs.
    EXPECT_EQ(menu->GetCaretRow(), lit);
    Click(*FileTitle());
    Idle();
    ASSERT_FALSE(menu->IsShown(false));
  }
}

}  // namespace
}  // namespace ZR::Testing
