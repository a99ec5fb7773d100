// The program's menus walked with the keys, as its own descriptor draws them: the row that Down
// selects, the one Return runs, is lit as the row under the pointer is, in the File menu and in a
// colour picker's menu; the other rows are not.
#include <gtest/gtest.h>

#include <functional>
#include <string>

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
  const auto fileTitle = [this]() -> RCPtr<LComboMenu> {
    auto *bar = dynamic_cast<LMainMenu *>(mMain->GetChild(L"mainMenu").Get());
    return bar == nullptr ? nullptr : bar->GetComboMenuAt(0);
  };
  const RCPtr<LColorSelectionPanel> picker = EditorChild<LColorSelectionPanel>(L"padOffColorPanel");
  ASSERT_FALSE(picker.IsNull());
  const struct {
    const char *what;
    std::function<RCPtr<LPopupMenu>()> open;
    std::function<void()> close;
  } menus[] = {
      {"the File menu",
       [&] {
         Click(*fileTitle());
         Window().ProcessLayoutQueue(INT32_MAX);
         return fileTitle()->GetPopupMenu();
       },
       // Pressing the title again closes it.
       [&] { Click(*fileTitle()); }},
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

}  // namespace
}  // namespace ZR::Testing
