#pragma once
// What the menu tests share: the application's key bindings from the fixture's string table as
// the application's hot keys, a clipboard over a fake desktop clipboard, and the rows of a popup
// as text.
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/System/ClipBoard.h"
#include "ZRFramework/System/GlobalHotKeyManager.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/FakeSystemClipboard.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {

class MenusTest : public ControlsTest {
 protected:
  // Loads the fixture and binds its "GHK" and "GHK_WIN" keys as the application does: commands
  // go to the application's notification centre, where the clipboard takes the edit requests.
  void LoadMenuFixture(const std::string &name) {
    LoadFixture(name);
    const NotificationCenterRCPtr center = GetApplicationNotificationCenter();
    mServices.mHotKeys = new LGlobalHotKeyManager(
        RCPtr<LNotificationReceiver>(center->GetPostingReceiver().Get()), &MakeKeyParam);
    RCPtr<LStringTable> strings;
    mFactory->GetCurrentStringTable(strings);
    ASSERT_FALSE(strings.IsNull());
    mServices.mHotKeys->GetHotKeyMap().LoadFromStringTable(strings.Get(), L"GHK");
    mServices.mHotKeys->GetHotKeyMap().LoadFromStringTable(strings.Get(), L"GHK_WIN");
    mServices.mClipboard = LClipboard::Create(mSystemClipboard);
    ASSERT_EQ(mServices.mClipboard->Initialize(), S_OK);
  }

  void TearDown() override {
    if (!mServices.mClipboard.IsNull()) mServices.mClipboard->UnregisterAll();
    // The clipboard service refers to the fake, which goes before the services do.
    mServices.mClipboard = nullptr;
    GetApplicationNotificationCenter()->DiscardAll();
    ControlsTest::TearDown();
  }

  // Delivers what was posted to the application's notification centre.
  static void DrainApplication() { GetApplicationNotificationCenter()->ProcessNotifications(false); }

  // Each row as "text|hot-key text", with " >" for a submenu, "-" for a separator, " (off)" for
  // a disabled item and " [x]" for a checked one.
  static std::vector<std::string> Rows(const LPopupMenu &popup) {
    std::vector<std::string> rows;
    const RCPtr<LMenuDescriptor> &menu = popup.GetMenuDescriptor();
    for (int32_t i = 0; !menu.IsNull() && i < menu->GetItemCount(); ++i) {
      const RCPtr<LMenuItemDescriptor> item = menu->GetItem(i);
      if (item->IsSeparator()) {
        rows.emplace_back("-");
        continue;
      }
      std::string row = ToUtf8(item->GetText()) + "|" + ToUtf8(item->GetHotKeyText());
      if (item->IsSubmenu()) row += " >";
      if (!item->IsEnabled()) row += " (off)";
      if (item->IsChecked()) row += " [x]";
      rows.push_back(row);
    }
    return rows;
  }

  // The centre of the row control that shows the row, in window coordinates.
  static PointT<int32_t> RowCentre(const LPopupMenu &popup, int32_t row) {
    const RCPtr<LMenuListBoxItem> item = popup.GetMenuItemControl(popup.GetItemControlIndex(row));
    if (item.IsNull()) {
      ADD_FAILURE() << "row " << row << " is not shown";
      return {-1, -1};
    }
    return CentreOf(*item);
  }

  CFakeSystemClipboard mSystemClipboard;
};

}  // namespace ZR::Testing
