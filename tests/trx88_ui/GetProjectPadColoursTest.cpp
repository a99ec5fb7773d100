// A project fetched from the controller through the File menu shows in the pad grid: the main
// window, painted by the cairo renderer, gets "Project 3" from the controller emulator, and every
// pad's centre then shows that slot's off colour, and after the on-colour switch its on colour.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Panel/UI/CustomPadsPanel.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/MainControl.h"
#include "Panel/UI/PadGroups.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboMenu.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "tests/support/RenderContextPng.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowPicture.h"
#include "tests/trx88_content/HeadlessSupport.h"
#include "tests/trx88_ui/DialogsTestSupport.h"

namespace ZR::Testing {
namespace {

// The "Get Project" row of the "File" menu.
constexpr int32_t kGetProjectRowOfFile = 1;

class GetProjectPadColoursTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    mCairo = CreateCairoRenderer({0, 0, kMainViewSize.width, kMainViewSize.height});
    ASSERT_FALSE(mCairo.IsNull());
    mServices.mMeasurementRenderer = mCairo;
    ASSERT_NO_FATAL_FAILURE(LoadProgramDescriptor());
    ASSERT_NO_FATAL_FAILURE(StartMidi());
    mServices.mOnWindowByName = [this](LRootWindow &window, CFakeWindowServices &native) {
      native.mIdlePass = [this] { AppIdle(); };
      native.mModalPassLimit = 3;
      native.mModalStep = [this, &window] {
        auto *dialog = dynamic_cast<LDialog *>(window.GetRootControl().Get());
        ASSERT_NE(dialog, nullptr);
        if (mDialogScript) mDialogScript(*dialog);
      };
      mDialogNatives.push_back(&native);
    };
    // The main window, drawn by cairo so that the pads' colours can be read off it.
    mNative.push_back(std::make_unique<CFakeWindowServices>());
    CFakeWindowServices &native = *mNative.back();
    native.mClientSize = kMainViewSize;
    const RCPtr<LRootWindow> window = LRootWindow::Create(mCairo, &native);
    mServices.AddRootWindow(RCPtr<IRootWindow>(window.Get()));
    mWindows.push_back(window);
    ASSERT_GE(window->CreateRootControl(DescriptorNames::kMainControlName), 0);
    window->ProcessLayoutQueue(INT32_MAX);
    mMain = RCPtr<LMainControl>(dynamic_cast<LMainControl *>(window->GetRootControl().Get()));
    ASSERT_FALSE(mMain.IsNull());
    mGrid = RCPtr<LCustomPadsPanel>(dynamic_cast<LCustomPadsPanel *>(
        mMain->GetDeviceView()->GetChild(L"customPadsPanel").Get()));
    ASSERT_FALSE(mGrid.IsNull());
    AppIdle();
  }

  void TearDown() override {
    mGrid.Reset();
    mMain.Reset();
    mServices.mOnWindowByName = nullptr;
    DialogsTest::TearDown();
  }

  void AppIdle() {
    LNotificationCenterManager::GetInstance()->ProcessAllQueues(true);
    IdleAll();
    Main().ProcessLayoutQueue(INT32_MAX);
  }
  LRootWindow &Main() { return *mWindows.front(); }

  void MainClick(const LControl &control) {
    const PointT<int32_t> point = CentreOf(control);
    mNative.front()->mCursor = point;
    Main().OnMouseMove(point, 0, 0);
    mNative.front()->mButtons = kButtonLeft;
    Main().OnMouseButton(kMouseActionPress, kButtonLeft, 0, point, 0);
    mNative.front()->mButtons = 0;
    Main().OnMouseButton(kMouseActionRelease, kButtonLeft, 0, point, 0);
  }

  // Opens the menu of the menu bar and clicks its row; the command and the dialog it opens run
  // in the next idle pass.
  void ChooseFromMenu(int32_t menu, int32_t row) {
    auto *bar = dynamic_cast<LMainMenu *>(mMain->GetChild(L"mainMenu").Get());
    ASSERT_NE(bar, nullptr);
    const RCPtr<LComboMenu> title = bar->GetComboMenuAt(menu);
    ASSERT_FALSE(title.IsNull());
    MainClick(*title);
    Main().ProcessLayoutQueue(INT32_MAX);
    const RCPtr<LPopupMenu> popup = title->GetPopupMenu();
    ASSERT_TRUE(popup->IsShown(false));
    const RCPtr<LMenuListBoxItem> item = popup->GetMenuItemControl(popup->GetItemControlIndex(row));
    ASSERT_FALSE(item.IsNull());
    MainClick(*item);
    AppIdle();
  }

  RCPtr<LPixelBuffer<int32_t>> Paint(const std::string &name) {
    return PaintWindowToPng(mCairo, mWindows.front(), kMainViewSize, mPictures.Path(), name);
  }

  // The colour a pad of the slot carries at that colour offset, as an opaque 0xAARRGGBB.
  static uint32_t SlotColour(const Trx88Wire::ProjectBytes &slot, int32_t pad, uint32_t offset) {
    const std::vector<uint8_t> bytes = Trx88Wire::GetProjectValue(slot, PadParamId(pad, offset));
    if (bytes.size() != 3) {
      ADD_FAILURE() << "pad " << pad + 1 << " has no colour of three bytes";
      return 0;
    }
    return 0xFF000000u | uint32_t{bytes[0]} << 16 | uint32_t{bytes[1]} << 8 | bytes[2];
  }

  // How many pads' centres show the slot's colour of that offset under the pad's own look;
  // each one that does not is reported when `report` is set.
  int32_t PadsShowing(const LPixelBuffer<int32_t> &pixels, const Trx88Wire::ProjectBytes &slot,
                      uint32_t offset, bool report) {
    int32_t matching = 0;
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
      const RCPtr<LControl> &button = mGrid->GetChild(String::Format(L"pad%d", pad + 1));
      if (button.IsNull()) {
        ADD_FAILURE() << "no pad " << pad + 1;
        continue;
      }
      const PointT<int32_t> local{static_cast<int32_t>(button->GetRect().width / 2),
                                  static_cast<int32_t>(button->GetRect().height / 2)};
      const uint32_t expected =
          CompositeOver(LookColourAt(*button, local), SlotColour(slot, pad, offset));
      const PointT<int32_t> centre = CentreOf(*button);
      const uint32_t shown = static_cast<uint32_t>(ReadPixel(pixels, centre.x, centre.y));
      if (ColoursMatch(shown, expected, 3)) {
        ++matching;
      } else if (report) {
        ADD_FAILURE() << "pad " << pad + 1 << " shows " << ArgbText(shown) << ", expected "
                      << ArgbText(expected);
      }
    }
    return matching;
  }

  RCPtr<LRenderer> mCairo;
  Platform::Testing::TempFolder mPictures;
  RCPtr<LMainControl> mMain;
  RCPtr<LCustomPadsPanel> mGrid;
  std::function<void(LDialog &)> mDialogScript;
  std::vector<CFakeWindowServices *> mDialogNatives;
};

TEST_F(GetProjectPadColoursTest, TheGridShowsSlot3sOffColoursAndAfterTheSwitchItsOnColours) {
  const Trx88Wire::ProjectBytes slot = Emulator().GetSlot(3);
  // The program's defaults do not already show slot 3's colours.
  {
    const RCPtr<LPixelBuffer<int32_t>> before = Paint("before");
    ASSERT_FALSE(before.IsNull());
    ASSERT_LT(PadsShowing(*before, slot, kPadParamOffColor, false), kPadCount);
  }
  mDialogScript = [this](LDialog &dialog) {
    ChooseSlot(dialog, 3);
    ClickIn(dialog, L"getButton");
  };
  ChooseFromMenu(0, kGetProjectRowOfFile);
  ASSERT_EQ(mDialogNatives.size(), 1u);
  EXPECT_EQ(mDialogNatives[0]->mEndModalResults, std::vector<int32_t>{0});
  ASSERT_EQ(EngineProject(), slot);
  AppIdle();

  const RCPtr<LPixelBuffer<int32_t>> off = Paint("off");
  ASSERT_FALSE(off.IsNull());
  EXPECT_EQ(PadsShowing(*off, slot, kPadParamOffColor, true), kPadCount);

  MainClick(*mMain->GetDeviceView()->GetChild(L"showPadColorsOnButton"));
  AppIdle();
  EXPECT_FALSE(mGrid->GetShowOffColors());
  const RCPtr<LPixelBuffer<int32_t>> on = Paint("on");
  ASSERT_FALSE(on.IsNull());
  EXPECT_EQ(PadsShowing(*on, slot, kPadParamOnColor, true), kPadCount);
}

}  // namespace
}  // namespace ZR::Testing
