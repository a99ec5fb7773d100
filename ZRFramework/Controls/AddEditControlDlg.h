#pragma once
// The dialog in which the user names a control to add to a control tree, or edits one: its
// control class (picked from the classes of every control descriptor, or typed), its name (only
// letters and digits) and the skin it uses (from the skins of the chosen class). The name must
// differ, without regard to case, from the names the caller gives as taken; while editing, the
// control's own name does not count as taken, so that an edit may keep it. OK is offered only
// for such a name, and refused while the class or the name is empty or a class with skins has
// none selected; Cancel always closes.
//
// Its layout ("dialogAddEditChildControl" of the editors' skin, class
// "Framework.Skinning.DialogAddEditChildControl") holds the editable combo box
// "comboTextBoxControlClassName", the text box "textBoxControlName", the list "listBoxSkinName"
// and the standard buttons. User-interface thread only.
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"

namespace ZR {

class LComboBox;
class LListBox;
class LTextBox;

class LAddEditControlDlg : public LDialog {
 public:
  LAddEditControlDlg(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // The dialog's buttons, its children (a missing one is reported and left alone), the class
  // rows, the first class with its skins, and OK disabled.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Refills the skin list with the skins of the class, the first selected: the result of
  // setting the rows (the count), or the negative result of collecting the names.
  virtual int32_t FillSkinList(const String &className);

  // Fills the dialog to edit a control: its edit title (the string "LABEL_EDIT_CHILD_DIALOG" of
  // its own table, empty without it), the class selected (appended as a row when no row has it
  // exactly) and the name: 0. E_FAIL for an empty class or name, after the title only.
  ZRRESULT SetControl(const String &className, const String &controlName);
  // Selects the skin row of exactly that name: 0; 1 for the empty name (nothing changes);
  // E_FAIL with row 0 selected when no row has it.
  ZRRESULT SelectSkinName(const String &skinName);
  // The names the control must not take (compared without regard to case); OK follows.
  ZRRESULT SetExistingNames(const StringArrayT<wchar_t, char> &names);
  // The class and the name: 0; E_FAIL, nothing written, without the class box or when either
  // is empty.
  ZRRESULT GetClassAndName(String &className, String &controlName) const;
  // The selected skin's name, empty when none is selected: 0, or 1 for the empty name.
  ZRRESULT GetSkinName(String &skinName) const;

 protected:
  ~LAddEditControlDlg() override;

  NHRESULT OnClassSelectionChange(const NotificationDistributorRCPtr &sender,
                                  const ConstNotificationRCPtr &notification);
  NHRESULT OnNameChange(const NotificationDistributorRCPtr &sender,
                        const ConstNotificationRCPtr &notification);
  NHRESULT OnDialogClosing(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);

 private:
  // Whether another control has the name: a taken name equal to it without regard to case,
  // the edited control's own name (once, exactly) left out.
  bool IsNameTaken(const String &name) const;
  // OK enabled for a name that is not empty and not taken.
  void UpdateOkButton();

  RCPtr<LNotificationHandler<LAddEditControlDlg>> mHandlerTable;
  RCPtr<LComboBox> mClassBox;
  RCPtr<LTextBox> mNameBox;
  RCPtr<LListBox> mSkinList;
  StringArrayT<wchar_t, char> mExistingNames;
  // The name of the control being edited; empty while adding.
  String mOwnName;
};

}  // namespace ZR
