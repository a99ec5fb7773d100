#pragma once
// The popup menu: a checked list whose rows are the items of a menu descriptor. Each row shows
// the item's text, a check mark (the row's check box, an indicator only) and the item's hot-key
// text on the right; its look tells a plain item, an item with a submenu (the row's alternate
// flag), a disabled item (the row control disabled) and a separator (the row's disabled look).
//
// A popup is used three ways: as the drop-down of a menu-bar title (which shows and hides it and
// switches its auto-close off), as a control's context menu (created as the control's child,
// opened at the pointer, removed again when an item is chosen or the focus leaves it) and as the
// submenu of another popup (a child named "submenu" showing one item of its parent).
//
// One row is lit, the selected one (the caret row), which Enter and Right act on. The pointer
// selects the row it enters, the keys move on from there; a row the pointer rests on after the
// keys moved on is drawn as any other. Resting on a row with a submenu for more than 250 ms
// opens that submenu (and resting on another row closes it); Right opens a submenu with its first
// row selected, Left closes it, Enter chooses the lit row and a click the row clicked. Choosing an item gives the focus back
// to the control that had it before the menu bar took it, distributes "NID_ITEM_ACTIVATED" from
// the top popup of the chain and hands the item's own notification, with an
// LMenuActivationParam, to the notification target: the root window's queue for the menu bar
// (delivered in the next idle pass), else the control that owns the popup.
//
// Every time a popup shows, its items ask the menu item updater (the menu bar's answerer, or the
// owning control) for their enabled, checked and text state. User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/ControlBase/PopupMenuInterface.h"
#include "ZRFramework/Controls/CheckedListBox.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Notification/NotificationQueue.h"

namespace ZR {

// The looks of a menu row beyond the list row's meaning of them.
inline constexpr int32_t kMenuItemLookSubmenu = 3;
inline constexpr int32_t kMenuItemLookDisabled = 6;
inline constexpr int32_t kMenuItemLookSeparator = 13;
// The looks of a row's check mark: none, checked, checked on the lit row.
inline constexpr int32_t kMenuCheckLookOff = 0;
inline constexpr int32_t kMenuCheckLookOn = 7;
inline constexpr int32_t kMenuCheckLookOnHover = 8;
// How long the pointer rests on a row before a submenu opens or closes.
inline constexpr uint32_t kSubmenuDelayMilliseconds = 250;

// The row control of a popup menu: a checked row with a "hotKeyLabel" child. The popup drives it.
class LMenuListBoxItem : public LCheckedListBoxItem {
 public:
  LMenuListBoxItem(const RCPtr<LControl> &parent, const String &name);

  // The child "hotKeyLabel"; null when the skin has none.
  RCPtr<LLabel> GetHotKeyLabel() const;
  // The label's text; 0 (nothing without a label).
  ZRRESULT SetHotKeyText(const String &text);
  // The item's own enabled flag decides, also for separators (which the pointer still selects);
  // a row without an item is disabled.
  bool IsRowEnabled() const override;
  // Lit only while the row is the selected one: the pointer selects the row it enters, and the
  // keys select another while the pointer rests, so the pointer alone lights nothing.
  int32_t GetLookIndex() const override;

 protected:
  ~LMenuListBoxItem() override = default;
};

class LPopupMenu : public LCheckedListBox, public IPopupMenu {
 public:
  LPopupMenu(const RCPtr<LControl> &parent, const String &name);

  // ---- Overrides of the control ----

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  ZRRESULT ReleaseInternalReferences() override;
  // With auto-close on, focusing a popup that has the focus closes it, unless a submenu just
  // opened or closed (keep open).
  ZRRESULT SetFocus(bool forward) override;
  // Item states when shown, the submenu closed when hidden, the menu closed when the focus left.
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  ZRRESULT ApplyDescriptor(const RCPtr<LControlDescriptor> &descriptor) override;
  // A click inside a popup never moves the focus. 0.
  ZRRESULT RequestFocus(const RCPtr<LControl> &child) override;
  // A left drag leaving the popup moves on to a menu title or another popup of the chain.
  void OnMouseMoved(const RCPtr<LPointWithModifiersParam> &param) override;
  // Left, Right and Escape; the rest as the list takes them.
  ZRRESULT OnKeyDown(const RCPtr<LKeyParam> &key) override;
  // The submenu timer.
  void OnIdle() override;
  ZRRESULT Initialize() override;
  ZRRESULT PostInitialize() override;

  // ---- Overrides of the list ----

  void OnSelectionChanged() override;
  bool OnItemActivated() override;
  int32_t CreateItemControls() override;
  int32_t UpdateItemControl(int32_t row, int32_t &itemControlIndex) override;
  // Rows of the row height, separators of the separator height.
  int32_t GetTotalItemsHeight() const override;
  // Enabled items that are no separators.
  bool IsItemSelectable(int32_t row) const override;
  // E_NOTIMPL: the rows of a menu keep their order.
  int32_t SwapItems(int32_t a, int32_t b) override;

  // ---- IPopupMenu ----

  ZRRESULT SetMenuDescriptor(const RCPtr<LMenuDescriptor> &menu) override;
  // The receiver of a context menu's items (a control's context-menu receiver); null keeps the
  // default (the owning control).
  void SetReceiver(const RCPtr<LNotificationReceiver> &receiver) override;
  ZRRESULT OpenAtPointer() override { return ShowAtCursor(); }

  // ---- The menu ----

  // The queue's posting receiver becomes the target of chosen items: E_INVALIDARG for none,
  // E_FAIL when a target is set already (a target is set once).
  ZRRESULT SetNotificationTarget(const RCPtr<LNotificationQueue> &queue);
  // The target when set, else the nearest ancestor that is no popup menu; null without either.
  RCPtr<LNotificationReceiver> GetNotificationTarget() const;
  const RCPtr<LMenuItemUpdater> &GetMenuItemUpdater() const { return mUpdater; }
  void SetMenuItemUpdater(const RCPtr<LMenuItemUpdater> &updater) { mUpdater = updater; }
  const RCPtr<LMenuDescriptor> &GetMenuDescriptor() const { return mMenu; }
  bool IsAutoClose() const { return mAutoClose; }
  void SetAutoClose(bool autoClose) { mAutoClose = autoClose; }
  bool IsClosing() const { return mClosing; }

  // Places the popup at the pointer inside the window, shows it and gives it the focus. 0.
  ZRRESULT ShowAtCursor();
  // Opens the submenu of the item: E_INVALIDARG when it has no sub-items. An index beyond the
  // rows opens nothing.
  ZRRESULT OpenSubmenu(int32_t item);
  // Closes the open submenu (and its own). 0.
  ZRRESULT CloseSubmenu();
  // Closes the whole chain from its top popup, which leaves its owner.
  ZRRESULT CloseMenu();
  // The width the item needs: its text and hot-key text measured, plus the extra item width.
  int32_t GetDesiredItemWidth(int32_t item) const;
  // The parent is a popup menu.
  bool IsSubmenu() const;
  // The control is one of the popups below this one or one of its parent popups.
  bool IsInMenuChain(const LControl *control) const;
  // The item control as a menu row; null out of range.
  RCPtr<LMenuListBoxItem> GetMenuItemControl(int32_t index) const;
  const RCPtr<LPopupMenu> &GetOpenSubmenu() const { return mOpenSubmenu; }
  int32_t GetSeparatorHeight() const { return mSeparatorHeight; }
  int32_t GetSeparatorCount() const { return mSeparatorCount; }
  bool IsHoverTimerArmed() const { return mHoverTimerArmed; }
  // The item of the selected row (the caret row); null when none.
  RCPtr<LMenuItemDescriptor> GetSelectedItem() const;

  // Fills the hot-key texts that are empty from the key bindings of the items' notifications.
  ZRRESULT AssignHotKeyTexts(const RCPtr<LMenuDescriptor> &menu);
  // Shows the items again: rows, flags, check marks, widths. 1 without item controls.
  ZRRESULT RebuildItems();
  // A submenu shows its parent's item: E_INVALIDARG when the parent is no popup, the index is
  // beyond its rows or the item has no sub-items.
  ZRRESULT ShowItemsOfParentItem(int32_t item);
  // Asks the menu item updater for every item's state and shows the answers.
  ZRRESULT UpdateItemStates();
  // Takes a state answer for the item; whether anything changed.
  bool ApplyItemState(int32_t item, const MenuItemState &state);

 protected:
  ~LPopupMenu() override;

  NHRESULT OnItemHoverChange(const NotificationDistributorRCPtr &sender,
                             const ConstNotificationRCPtr &notification);

 private:
  // Chooses the item: focus back, hidden, notifications, closed.
  void ActivateItem(const RCPtr<LMenuItemDescriptor> &item);
  // Starts (or restarts) the submenu timer.
  void StartHoverTimer();
  void StopHoverTimer();
  // The parent selects the row of its open item again.
  void SyncSelectionWithOpenSubmenu();
  // The topmost popup of the chain (this one when it is no submenu).
  RCPtr<LPopupMenu> GetTopPopup() const;
  RCPtr<LPopupMenu> GetParentPopup() const;
  // The nearest ancestor that is no popup menu.
  RCPtr<LControl> GetOwnerControl() const;
  // The control's default size from its layout, and the extra item width to be measured again.
  void ApplyDefaultSize();
  // Takes a clone of the menu and shows it.
  ZRRESULT TakeMenu(const RCPtr<LMenuDescriptor> &menu);

  RCPtr<LNotificationHandler<LPopupMenu>> mPopupHandlers;
  RCPtr<LMenuDescriptor> mMenu;
  RCPtr<LPopupMenu> mOpenSubmenu;
  RCPtr<LMenuItemDescriptor> mOpenItem;
  RCPtr<LNotificationReceiver> mTarget;
  RCPtr<LMenuItemUpdater> mUpdater;
  bool mHoverTimerArmed = false;
  uint32_t mHoverTimerStart = 0;
  bool mKeepOpen = false;
  bool mAutoClose = true;
  bool mClosing = false;
  int32_t mSeparatorHeight = 0;
  int32_t mSeparatorCount = 0;
};

}  // namespace ZR
