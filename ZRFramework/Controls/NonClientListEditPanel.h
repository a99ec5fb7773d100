#pragma once
// The descriptor editors' panel for the non-client list of one look: the docked parts that the
// look draws besides its client part, each a visual part docked to some edges of the control
// with offsets and an optional fixed width and height. Lists and docked parts are interned and
// never change: every edit builds new docked parts and a new list through the registries. The
// owner shows a list with SetNonClientList, is told of every change of the edited list with
// "NID_VALUE_CHANGE" (at once, without a parameter) and takes it with GetNonClientList.
//
// For an override look (one that takes what it leaves open from a base look) an override switch
// says whether the look has a list of its own: off, it inherits the base's (the owner gets
// none); on, it has its own, which may be the shared empty list (explicitly none). For any other
// look the switch is hidden and always on.
//
// The docked parts are shown one at a time ("Docked Part 1", ...), with the part in a visual
// part panel. A context menu on the name box ("Rename NonClientList...") renames the edited list
// in the registry, and so for every look that uses it.
//
// Children by name: "panelHeader" holding "buttonOverrideNonClientList";
// "panelNameCollapseButton" holding "comboTextBoxName" and "buttonExpandCollapse";
// "panelDockedPartSelection" holding "buttonAddDockedPart", "comboBoxShowDockedPart",
// "labelNumberDockedParts" (its "LABEL" entry is the format of the count) and
// "buttonRemoveDockedPart"; "panelEditNonClientList" holding "panelDocking" (the switches
// "buttonEnabledBottom", "buttonEnabledHeight", "buttonEnabledLeft", "buttonEnabledRight",
// "buttonEnabledTop", "buttonEnabledWidth", the up-downs "numericUpDownDocking..." of the same
// names and the labels "labelLeftOffset", "labelTopOffset", "labelRightOffset",
// "labelBottomOffset") and "panelPart" (an LPartEditPanel). A missing child, or one of another
// class, is reported once; what needs it is left undone. User-interface thread only.
#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LButton;
class LComboBox;
class LLabel;
class LNumericUpDown;
class LPartEditPanel;

class LNonClientListEditPanel : public LPanel {
 public:
  LNonClientListEditPanel(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Binds the children, sets the docking up-downs' ranges (offsets -9999 to 9999, sizes 1 to
  // 9999), listens to the children and puts the rename menu on the name box. 0; the base's
  // negative result; E_FAIL when a runtime error is raised meanwhile. Raises "Failed Result"
  // when the menu's command cannot be handled.
  ZRRESULT Initialize() override;
  // Gives up the name box's hold on the panel (its menu's receiver), then the children.
  ZRRESULT ReleaseInternalReferences() override;

  // Appends a copy of the last docked part, or removes the one shown (never the only one);
  // the new list is shown and the owner told. Without a list of docked parts nothing happens.
  // 0.
  virtual ZRRESULT AddDockedPart();
  virtual ZRRESULT RemoveDockedPart();

  // Shows the list (null: none; EmptyNonClientList: explicitly none) of a look that is an
  // override look or not, and whether that override look has a list of its own; sends
  // nothing. 0.
  ZRRESULT SetNonClientList(const ConstRCPtr<LNonClientList> &list, bool isOverrideLook,
                            bool overridden);
  // The edited list; none for an override look whose switch is off (it inherits). 0.
  ZRRESULT GetNonClientList(ConstRCPtr<LNonClientList> &out) const;

 protected:
  ~LNonClientListEditPanel() override;

  // The override switch or the expand button: the sections follow; the switch also makes the
  // name's list the edited one. 1.
  NHRESULT OnOverrideOrExpand(const NotificationDistributorRCPtr &sender,
                              const ConstNotificationRCPtr &notification);
  // The list named in the name box (row 0: none, or explicitly none for an override look with
  // its switch on) becomes the edited one and the owner is told. 1.
  NHRESULT ApplyNameSelection(const NotificationDistributorRCPtr &sender,
                              const ConstNotificationRCPtr &notification);
  // The chosen docked part in the part panel, the switches and the up-downs. 1.
  NHRESULT ShowDockedPart(const NotificationDistributorRCPtr &sender,
                          const ConstNotificationRCPtr &notification);
  // A docking or part edit: the docked part rebuilt, and the list with it. 1.
  NHRESULT OnDockingChanged(const NotificationDistributorRCPtr &sender,
                            const ConstNotificationRCPtr &notification);
  NHRESULT OnAddRemoveClicked(const NotificationDistributorRCPtr &sender,
                              const ConstNotificationRCPtr &notification);
  // "Rename NonClientList...": a new name asked for and given to the edited list in the
  // registry. 0, so that the command also reaches the panel's base.
  NHRESULT OnRenameMenu(const NotificationDistributorRCPtr &sender,
                        const ConstNotificationRCPtr &notification);

 private:
  void BindChildren();
  void SubscribeChildren();
  // Row 0 "<No NonClientList defined>", then the named lists.
  void FillNames();
  // Shows the name: its row selected when it has one, else the text with no row.
  void ShowName(const String &name);
  bool HasDockedParts() const;
  // The row of "comboBoxShowDockedPart" within the edited list's docked parts; -1 for none.
  int32_t ShownDockedPartIndex() const;
  // Shows the list as the owner's, then tells the owner.
  void ShowEditedListAndTell(const ConstRCPtr<LNonClientList> &list);
  void TellOwner();

  RCPtr<LNotificationHandler<LNonClientListEditPanel>> mHandlerTable;
  RCPtr<LPanel> mPanelHeader;
  RCPtr<LPanel> mPanelNameCollapseButton;
  RCPtr<LPanel> mPanelEditNonClientList;
  RCPtr<LPanel> mPanelDockedPartSelection;
  RCPtr<LButton> mButtonOverrideNonClientList;
  RCPtr<LButton> mButtonExpandCollapse;
  RCPtr<LComboBox> mComboTextBoxName;
  RCPtr<LButton> mButtonAddDockedPart;
  RCPtr<LComboBox> mComboBoxShowDockedPart;
  RCPtr<LLabel> mLabelNumberDockedParts;
  RCPtr<LButton> mButtonRemoveDockedPart;
  RCPtr<LPanel> mPanelDocking;
  RCPtr<LPartEditPanel> mPanelPart;
  RCPtr<LButton> mButtonEnabledBottom;
  RCPtr<LButton> mButtonEnabledHeight;
  RCPtr<LButton> mButtonEnabledLeft;
  RCPtr<LButton> mButtonEnabledRight;
  RCPtr<LButton> mButtonEnabledTop;
  RCPtr<LButton> mButtonEnabledWidth;
  RCPtr<LNumericUpDown> mUpDownDockingBottom;
  RCPtr<LNumericUpDown> mUpDownDockingHeight;
  RCPtr<LNumericUpDown> mUpDownDockingLeft;
  RCPtr<LNumericUpDown> mUpDownDockingRight;
  RCPtr<LNumericUpDown> mUpDownDockingTop;
  RCPtr<LNumericUpDown> mUpDownDockingWidth;
  // The labels of the top, left, bottom and right offsets, shown with their switches.
  RCPtr<LControl> mOffsetLabels[4];
  // Whether the shown look is an override look.
  bool mIsOverrideLook = false;
  // The edited list: none, EmptyNonClientList or a registered list.
  ConstRCPtr<LNonClientList> mNonClientList;
  // Set while the panel writes into its own children: their notifications are no user edits.
  bool mUpdating = false;
  // Whether the part panel has been given a part: stepping through docked parts that share one
  // part leaves its open sections alone.
  bool mPartPanelFilled = false;
  // Whether the name box's menu holds the panel as its receiver (counted as the panel's own
  // reference).
  bool mMenuReceiverHeld = false;
};

}  // namespace ZR
