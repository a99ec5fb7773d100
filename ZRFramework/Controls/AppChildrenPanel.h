#pragma once
// The application descriptor editor's list of one application skin's top-level controls: class
// and name per row, in the skin's order. Its buttons add a control, change the class, name and
// skin of the selected one (through the dialog "dialogAddEditChildControl" of the editors' skin)
// and remove it after a question; its context menu ("CONTEXT_MENU." entries of its own table)
// opens the control editor for the selected control's descriptor ("NID_MENU_GOTO_CHILD") or for
// the running control made from it ("NID_MENU_GOTO_CONTROL"), through the application
// descriptor editor at the root of its window; an editor that cannot be opened is shown in a
// message box.
//
// The panel edits the skin its owner gives it, in place, and distributes "NID_VALUE_CHANGE" (no
// parameter, at once) after every change of the control list; an edited control leaves the list
// (one notification) and comes back last (another). The dialog's and the question's modal loops
// run the other windows: when the panel shows another skin afterwards, or the edited control is
// gone from it, nothing is changed and a message box says so. A new control's name must differ from every
// other top-level control's, without regard to case; an edited control may keep its own. A
// control given no skin in the dialog gets a skin of its own named "<class>:<name>" whose look
// list holds the first named look (an empty entry when there is none).
//
// Children: the list "multiColumnListBox" (two columns) and the buttons "buttonAddChild",
// "buttonEditChild", "buttonRemoveChild". A missing one is reported and what needs it does
// nothing. User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LButton;
class LMultiColumnListBox;

// The context-menu command that opens the control editor on the running control.
inline constexpr const wchar_t kNidMenuGotoControl[] = L"NID_MENU_GOTO_CONTROL";

class LAppChildrenPanel : public LPanel {
 public:
  LAppChildrenPanel(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Finds the children, sets the column headers, listens to the buttons and the list, and
  // attaches the context menu when its table describes exactly one, its commands entered for
  // delivery to the panel: 0, the base's negative result, or E_FAIL after a runtime error. A
  // command that cannot be entered raises "Failed Result".
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Shows the skin's top-level controls (the panel edits this object), row 0 selected. Sends
  // nothing. 0; E_INVALIDARG for null.
  ZRRESULT SetAppSkin(const RCPtr<LAppSkin> &skin);
  const RCPtr<LAppSkin> &GetAppSkin() const { return mSkin; }

 protected:
  ~LAppChildrenPanel() override;

  NHRESULT OnButtonClick(const NotificationDistributorRCPtr &sender,
                         const ConstNotificationRCPtr &notification);
  NHRESULT OnSelectionChange(const NotificationDistributorRCPtr &sender,
                             const ConstNotificationRCPtr &notification);
  // Selects the clicked row and opens the context menu.
  NHRESULT OnItemRightClick(const NotificationDistributorRCPtr &sender,
                            const ConstNotificationRCPtr &notification);
  // A context-menu command (its LMenuActivationParam names the item).
  NHRESULT OnMenuCommand(const NotificationDistributorRCPtr &sender,
                         const ConstNotificationRCPtr &notification);

 private:
  void SetUpContextMenu();
  void AddOrEditControl(bool edit);
  void RemoveControl();
  void UpdateButtons();
  void SendChange();
  // The control name of the selected row; empty when none is selected.
  String SelectedName() const;
  // The panel still shows that skin: what a dialog or question was about is still there.
  bool IsShowing(const RCPtr<LAppSkin> &skin) const;
  // Says that what a dialog or question was about changed meanwhile and nothing was done.
  static void ReportControlGone(const String &name, const wchar_t *caption);

  RCPtr<LNotificationHandler<LAppChildrenPanel>> mHandlerTable;
  RCPtr<LMultiColumnListBox> mList;
  RCPtr<LButton> mAddButton;
  RCPtr<LButton> mEditButton;
  RCPtr<LButton> mRemoveButton;
  RCPtr<LAppSkin> mSkin;
};

}  // namespace ZR
