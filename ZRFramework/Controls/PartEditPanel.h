#pragma once
// The descriptor editors' panel for one visual part: a rectangle cut out of an image file of the
// skin's storage, or a plain fill, with its size, resize type, colorizer and alpha modulation.
// Parts are interned and never change, so the panel holds no part: its children are its state.
// The owner shows a part with SetPart, is told of every edit with "NID_VALUE_CHANGE" (at once,
// without a parameter) and asks GetPart for the registered part the children describe, which is
// the very part shown as long as nothing was edited.
//
// A context menu on the name box ("Rename Part...") renames the shown part in the registry, and
// so for every look that uses it, through the editors' rename dialog.
//
// The sections open and close with an animation of their height; the expand button opens them,
// and every part shown starts with them closed. Without an image the colorizer is compulsory.
//
// Children by name: "panelHeader"; "panelNameCollapseButton" holding "comboTextBoxPartName" and
// "buttonExpandCollapse"; "panelPartEditor" holding "paneImageSettingsHeader" (with
// "buttonUsesImageFile"), "panelImageSettingsEditor" (with "comboBoxImageFile" and
// "xyValuesPanelOffset", which holds "numericUpDownX" and "numericUpDownY"), "panelPartSize"
// (with "numericUpDownWidth" and "numericUpDownHeight"), "panelResizeType" (with
// "comboBoxResizeType", rows stretch, tile, centre), "panelAlphaMaskSettingsHeader" (with
// "buttonUsesAlphaMask"), "panelAlphaMaskSetingsEditor" and "colorizorPanel" (an
// LColorizerEditPanel). A missing child, or one of another class, is reported once; what needs
// it is left undone. User-interface thread only.
#include "ZRFramework/ControlBase/VisualPartDescriptor.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LButton;
class LColorizerEditPanel;
class LComboBox;
class LNumericUpDown;

class LPartEditPanel : public LPanel {
 public:
  LPartEditPanel(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Binds the children, lists the storage's images, listens to the children and puts the
  // rename menu on the name box. 0; the base's negative result; E_FAIL when a runtime error is
  // raised meanwhile. Raises "Failed Result" when the menu's command cannot be handled.
  ZRRESULT Initialize() override;
  // Gives up the name box's hold on the panel (its menu's receiver), then the children.
  ZRRESULT ReleaseInternalReferences() override;

  // Shows the part (null: a 16 x 16 tiled fill of opaque black) with its sections closed, and
  // sends nothing. 0.
  ZRRESULT SetPart(const ConstRCPtr<LVisualPartDescriptor> &part);
  // The registered part the children describe (named when a named part has exactly these
  // values), whose name the name box then shows. No resize type chosen counts as stretch. 0.
  ZRRESULT GetPart(ConstRCPtr<LVisualPartDescriptor> &out);
  // Closes the whole panel, or opens its header and name row and the sections as the expand
  // button says. 0.
  ZRRESULT SetCollapsed(bool collapsed);
  // Opens or closes the sections (the image and mask editors only while they are used).
  void UpdateSubPanels(bool expanded);
  // Fits the offset and size up-downs to the chosen image (or to no image): their ranges and
  // their values clamped into them.
  void FitToImage();

 protected:
  ~LPartEditPanel() override;

  // Any child's edit: the sections and the colorizer follow, the image's ranges are fitted, a
  // name chosen shows that part; then the owner is told. 1.
  NHRESULT OnChildChanged(const NotificationDistributorRCPtr &sender,
                          const ConstNotificationRCPtr &notification);
  // The expand button: the sections follow it. 1.
  NHRESULT OnExpandCollapse(const NotificationDistributorRCPtr &sender,
                            const ConstNotificationRCPtr &notification);
  // "Rename Part...": a new name asked for and given to the shown part in the registry. 0, so
  // that the command also reaches the panel's base.
  NHRESULT OnRenameMenu(const NotificationDistributorRCPtr &sender,
                        const ConstNotificationRCPtr &notification);

 private:
  void BindChildren();
  void SubscribeChildren();
  // The storage's path of the chosen image; empty while no image is used.
  String ChosenImagePath() const;
  // The offset and size up-downs' ranges for no image.
  void SetNoImageRanges();
  // Lists the named parts in the name box and shows the name (selecting its row when it has
  // one).
  void ShowPartNames(const String &name);
  void SelectImageRow(const String &fileName);

  RCPtr<LNotificationHandler<LPartEditPanel>> mHandlerTable;
  RCPtr<LPanel> mPanelHeader;
  RCPtr<LPanel> mPanelNameCollapseButton;
  RCPtr<LButton> mButtonExpandCollapse;
  RCPtr<LComboBox> mComboTextBoxPartName;
  RCPtr<LPanel> mPanelPartEditor;
  RCPtr<LPanel> mPanelAlphaMaskSettingsHeader;
  RCPtr<LPanel> mPanelAlphaMaskSetingsEditor;
  RCPtr<LButton> mButtonUsesAlphaMask;
  RCPtr<LColorizerEditPanel> mColorizorPanel;
  RCPtr<LPanel> mPaneImageSettingsHeader;
  RCPtr<LPanel> mPanelImageSettingsEditor;
  RCPtr<LButton> mButtonUsesImageFile;
  RCPtr<LNumericUpDown> mUpDownX;
  RCPtr<LNumericUpDown> mUpDownY;
  RCPtr<LPanel> mPanelPartSize;
  RCPtr<LNumericUpDown> mUpDownWidth;
  RCPtr<LNumericUpDown> mUpDownHeight;
  RCPtr<LPanel> mPanelResizeType;
  RCPtr<LComboBox> mComboBoxResizeType;
  RCPtr<LComboBox> mComboBoxImageFile;
  // Whether the name box's menu holds the panel as its receiver (counted as the panel's own
  // reference).
  bool mMenuReceiverHeld = false;
  // Set while the panel writes into its own children: their notifications are no user edits.
  bool mUpdating = false;
};

}  // namespace ZR
