#pragma once
// The general container: a scroll view that also moves the keyboard focus among its children
// with Tab and Shift+Tab, and passes keys between nested containers. Tab leaves a panel at the
// end of its order and the container above goes on from there, unless the panel wraps its focus
// navigation (wrapFocusNavigation), in which case the focus cycles inside it. Keys that no child
// uses climb from panel to panel up to the topmost one; keys the parent offers to its children
// ("NID_SIBLING_KEY") reach every control registered inside the panel, depth first.
//
// User-interface thread only.
#include "ZRFramework/Controls/ScrollView.h"

namespace ZR {

class LPanel : public LScrollView {
 public:
  LPanel(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // The base neighbour, refused (null) when the step went past the end of the order and the
  // panel neither wraps nor is a root control.
  RCPtr<LControl> GetAdjacentChild(const RCPtr<LControl> &child, bool backward) const override;
  // A wrapping panel that has the focus itself keeps Tab (not Ctrl+Tab): 0; else 1.
  ZRRESULT OnKeyDown(const RCPtr<LKeyParam> &key) override;
  // The panel's sibling-key clients, then the parent, or the application's hot keys at the top.
  ZRRESULT HandleKey(const RCPtr<LKeyParam> &key) override;
  ZRRESULT HandleNavigationKey(const RCPtr<LKeyParam> &key) override;
  // Registers for the parent's sibling keys; raises "Failed Result" when that is refused.
  ZRRESULT Initialize() override;

  void SetWrapFocusNavigation(bool wrap) { mWrapFocusNavigation = wrap; }
  bool GetWrapFocusNavigation() const { return mWrapFocusNavigation; }

 protected:
  ~LPanel() override;

  // Offers a key the parent hands its children to the controls registered with this panel.
  NHRESULT OnSiblingKey(const NotificationDistributorRCPtr &sender,
                        const ConstNotificationRCPtr &notification);

 private:
  // Ctrl+Tab, or Tab at the end of the order: the panel joins the key's route and the parent
  // goes on; a root panel drops it.
  void PassNavigationUp(const RCPtr<LKeyParam> &key);

  RCPtr<LNotificationHandler<LPanel>> mHandlerTable;
  bool mWrapFocusNavigation = false;
};

}  // namespace ZR
