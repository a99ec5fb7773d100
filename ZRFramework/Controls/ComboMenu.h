#pragma once
// One title of the menu bar: a drop-down control whose drop-down part is its child popup menu
// "popupMenu". Closed it shows its title in a normal, hover or disabled look; a press opens the
// popup below it (pushed left where the window ends) and hands the press on to the popup, so that
// dragging down and releasing over an item chooses it; while one title of the bar is open,
// moving the pointer onto another title opens that one instead. The menu bar reaches the popup
// through the operations below.
//
// Looks: 0 closed, 1 closed under the pointer, 2 open, 3 disabled. User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/Controls/DropDownControl.h"
#include "ZRFramework/Notification/NotificationQueue.h"

namespace ZR {

class LPopupMenu;

inline constexpr int32_t kComboMenuLookClosed = 0;
inline constexpr int32_t kComboMenuLookHover = 1;
inline constexpr int32_t kComboMenuLookOpen = 2;
inline constexpr int32_t kComboMenuLookDisabled = 3;

class LComboMenu : public LDropDownControl {
 public:
  LComboMenu(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  ZRRESULT ReleaseInternalReferences() override;
  // The look, switching the open menu to this title under the pointer, the press point.
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  ZRRESULT Initialize() override;
  ZRRESULT PostInitialize() override;

  // The popup's layout shows it and it has an area.
  bool IsDropDownShown() const override;
  // Opens or closes the popup. 0.
  ZRRESULT SetDropDownShown(bool show) override;

  // The child "popupMenu" when it is a popup menu, else null.
  RCPtr<LPopupMenu> GetPopupMenu() const;
  // The menu the popup shows; null without a popup.
  RCPtr<LMenuDescriptor> GetMenuDescriptor() const;
  // The popup asks the updater's control for its items' states. 0.
  ZRRESULT SetMenuItemUpdater(const RCPtr<LMenuItemUpdater> &updater);
  // Chosen items' notifications go to the queue: E_INVALIDARG for none, E_FAIL when the popup
  // has a target already or there is no popup.
  ZRRESULT SetNotificationTarget(const RCPtr<LNotificationQueue> &queue);

 protected:
  ~LComboMenu() override;

  NHRESULT OnPopupItemActivated(const NotificationDistributorRCPtr &sender,
                                const ConstNotificationRCPtr &notification);
  NHRESULT OnPopupVisibilityChange(const NotificationDistributorRCPtr &sender,
                                   const ConstNotificationRCPtr &notification);

 private:
  // Look 2 when open, else 1 under the pointer, else 0.
  void ShowStateLook();

  RCPtr<LNotificationHandler<LComboMenu>> mComboHandlers;
  // The popup's designed horizontal offset.
  double mPopupHomeX = 0.0;
  // Where the left button went down, relative to the popup.
  PointT<double> mPressPoint{0.0, 0.0};
};

}  // namespace ZR
