#pragma once
// The dialog that asks for one create parameter of a control: its id, its type and its value.
// The id is picked from every parameter id the program has met or typed, and a typed id is
// upper-cased when it is entered (the edited parameter's own id stays as it is stored); OK is
// refused while it is empty. The type is one of "Boolean", "Integer", "Real" and "String" (codes
// 0 to 3); one value editor per type shows while its type is selected. A new parameter starts as
// a Boolean with its type open to change; an existing one keeps its type. The value travels as
// text: "True" or "False", a decimal integer, a real number with six decimals, or any text.
//
// Its layout ("dialogAddEditCreateParam" of the editors' skin, class
// "Framework.Skinning.DialogAddEditCreateParam") holds the editable combo box
// "comboTextBoxParamID", the combo box "comboBoxCreateParamType", the combo box
// "comboBoxParamValue" with its two rows (false, true), the number boxes
// "numericUpDownParamValueInt" and "numericUpDownParamValueReal", the text box
// "textBoxParamValue" and the standard buttons. User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LComboBox;
class LNumericUpDown;
class LTextBox;

class LAddEditCreateParamEntryDlg : public LDialog {
 public:
  LAddEditCreateParamEntryDlg(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // The dialog's buttons, its children (a missing one is reported and left alone), the known
  // parameter ids as the id rows, the four types, the number boxes over the 32-bit range at 0
  // (the real one with four decimals), and the Boolean editor shown.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Fills the dialog to edit a parameter: its edit title (the string "LABEL_EDIT_CREATE_PARAM"
  // of its own table, empty without it); for a non-empty id and a type of 0 to 3 the value in
  // the type's editor, the type selected and fixed, and the id's row selected (or appended): 0.
  // E_FAIL after the title for an empty id or another type, nothing more changed. That id is
  // kept as it is unless the user enters another.
  ZRRESULT SetParam(const String &id, const String &value, int32_t type);
  // The entered id, the value as text and the selected type: 0. E_FAIL, nothing written,
  // without the id box, with an empty id, or with no type selected.
  ZRRESULT GetParam(String &id, String &value, int32_t &type) const;

 protected:
  ~LAddEditCreateParamEntryDlg() override;

  // The typed id upper-cased, unless it is the edited parameter's own.
  NHRESULT OnIdValidating(const NotificationDistributorRCPtr &sender,
                          const ConstNotificationRCPtr &notification);
  // OK with an empty id keeps the dialog open.
  NHRESULT OnDialogClosing(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);
  // The selected type's value editor shows, the others hide.
  NHRESULT OnTypeSelectionChange(const NotificationDistributorRCPtr &sender,
                                 const ConstNotificationRCPtr &notification);

 private:
  // The value editor of a type (0 to 3), null for another.
  RCPtr<LControl> EditorOfType(int32_t type) const;

  RCPtr<LNotificationHandler<LAddEditCreateParamEntryDlg>> mHandlerTable;
  RCPtr<LComboBox> mIdBox;
  RCPtr<LComboBox> mTypeBox;
  RCPtr<LComboBox> mBooleanBox;
  RCPtr<LNumericUpDown> mIntegerBox;
  RCPtr<LNumericUpDown> mRealBox;
  RCPtr<LTextBox> mStringBox;
  // The id of the parameter under edit as SetParam gave it; empty for an add.
  String mGivenId;
};

}  // namespace ZR
