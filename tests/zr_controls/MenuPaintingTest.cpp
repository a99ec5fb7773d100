// The menu bar's File popup painted by the cairo renderer from fixtures/mainMenu: a checked item
// and a separator, and the lit row after the keys moved on from the row under the pointer. The
// pictures are written as PNG files into the test's output folder and read back; the colours at
// points computed from the row height, the separator height and the fixture's colours show the
// row looks, the check mark's looks and the open title.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "ZRFramework/Controls/ComboMenu.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "tests/support/RenderContextPng.h"
#include "tests/zr_controls/MenusTestSupport.h"
#include "tests/zr_controls/PaintingTestSupport.h"

namespace ZR::Testing {
namespace {

// The fixture's colours (0xRRGGBB).
constexpr uint32_t kMenuPaintSeparator = 0x0000C0;  // row look 13
constexpr uint32_t kMenuPaintChecked = 0xB8B800;    // check-box look 7
constexpr uint32_t kMenuPaintOpenTitle = 0x606000;  // title look 2
constexpr uint32_t kMenuPaintRow = 0x100000;        // row look 0
constexpr uint32_t kMenuPaintSelectedRow = 0x001000;  // row look 7

constexpr int32_t kMenuPaintWidth = 600;
constexpr int32_t kMenuPaintHeight = 400;

class MenuPaintingTest : public TPaintingTest<MenusTest> {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    StartPainting(kMenuPaintWidth, kMenuPaintHeight);
    LoadMenuFixture("mainMenu");
    mRoot = OpenPaintedRoot(L"main");
    ASSERT_FALSE(mRoot.IsNull());
  }

  static std::string At(const RCPtr<LPixelBuffer<int32_t>> &pixels, double x, double y) {
    return PixelHex(pixels, x, y);
  }

  // Checks Send Project and opens the File menu by a click on its title; null when it did not
  // open.
  RCPtr<LPopupMenu> OpenFileMenuWithACheckedItem(RCPtr<LComboMenu> &file) {
    const RCPtr<LMainMenu> bar(dynamic_cast<LMainMenu *>(mRoot->GetChild(L"mainMenu").Get()));
    if (bar.IsNull()) return RCPtr<LPopupMenu>();
    file = bar->GetComboMenuAt(0);
    if (file.IsNull()) return RCPtr<LPopupMenu>();
    const RCPtr<LMenuDescriptor> items = bar->GetMenuDescriptor(0)->Clone();
    items->GetItem(0)->SetChecked(true);
    if (bar->SetMenuDescriptor(0, items) != S_OK) return RCPtr<LPopupMenu>();
    Click(CentreOf(*file));
    Window().ProcessLayoutQueue(INT32_MAX);
    const RCPtr<LPopupMenu> popup = file->GetPopupMenu();
    return popup->IsShown(false) ? popup : RCPtr<LPopupMenu>();
  }

  RCPtr<LControl> mRoot;
};

TEST_F(MenuPaintingTest, TheOpenFileMenuShowsItsCheckMarkAndSeparator) {
  RCPtr<LComboMenu> file;
  const RCPtr<LPopupMenu> popup = OpenFileMenuWithACheckedItem(file);
  ASSERT_FALSE(popup.IsNull());

  const RCPtr<LPixelBuffer<int32_t>> pixels = PaintToPng("menu-file-open");
  const PointT<double> origin = popup->GetRootPosition();
  const double rowHeight = popup->GetRowHeight();
  const double separatorHeight = popup->GetSeparatorHeight();
  ASSERT_GT(rowHeight, 0);
  ASSERT_GT(separatorHeight, 0);
  // Row 0: the check mark (16 x 16 at 2, 2) in its checked look, the row around it.
  EXPECT_EQ(At(pixels, origin.x + 10, origin.y + 10), ColourHex(kMenuPaintChecked));
  EXPECT_EQ(At(pixels, origin.x + 19, origin.y + rowHeight - 1), ColourHex(kMenuPaintRow));
  // Row 2, after two rows: the separator, away from the text column.
  EXPECT_EQ(At(pixels, origin.x + 10, origin.y + 2 * rowHeight + separatorHeight / 2),
            ColourHex(kMenuPaintSeparator));
  // The title, right of its text.
  const PointT<double> title = file->GetRootPosition();
  EXPECT_EQ(At(pixels, title.x + file->GetRect().width - 3, title.y + 2),
            ColourHex(kMenuPaintOpenTitle));
}

// The pointer on the checked row, then Down: the lit row moves on with its check mark's lit look,
// and the row under the pointer is drawn as a plain row with a plain check mark.
TEST_F(MenuPaintingTest, TheKeysTakeTheLitRowAndItsCheckMarkFromTheRowUnderThePointer) {
  RCPtr<LComboMenu> file;
  const RCPtr<LPopupMenu> popup = OpenFileMenuWithACheckedItem(file);
  ASSERT_FALSE(popup.IsNull());
  const PointT<double> origin = popup->GetRootPosition();
  const double rowHeight = popup->GetRowHeight();
  ASSERT_GT(rowHeight, 0);

  MoveTo(RowCentre(*popup, 0));
  PressKey(0x28);  // Down
  const RCPtr<LPixelBuffer<int32_t>> pixels = PaintToPng("menu-file-down");
  // Row 0 under the pointer: the plain row, its check mark checked.
  EXPECT_EQ(At(pixels, origin.x + 19, origin.y + rowHeight - 1), ColourHex(kMenuPaintRow));
  EXPECT_EQ(At(pixels, origin.x + 10, origin.y + 10), ColourHex(kMenuPaintChecked));
  // Row 1, which Return runs: the selected row.
  EXPECT_EQ(At(pixels, origin.x + 19, origin.y + 2 * rowHeight - 1),
            ColourHex(kMenuPaintSelectedRow));
}

}  // namespace
}  // namespace ZR::Testing
