#pragma once
// The dialog that asks for one entry of a string table: its id, its text and its help text. The
// id is picked from every string id the program has met or typed; a typed id is upper-cased
// when it is entered and becomes a row of the id box (the edited entry's own id stays as it is
// stored). OK is refused while the id is empty, and while the text or the help text is longer
// than a text of a skin tree may be (kMaxSkinTreeTextCharacters: the tree written with it would
// not load), which a box says naming the entry; Cancel always closes. In the text, the
// two-character sequences backslash n and backslash t stand for a line feed and a tab.
//
// Its layout ("dialogAddEditStringTableEntry" of the editors' skin, class
// "Framework.Skinning.DialogAddEditStringTableEntry") holds the editable combo box
// "comboTextBoxStringTableEntryID", the text box "textBoxStringTableEntryValue", the text box
// "textBoxStringTableEntryHelp" (made multi-line) and the standard buttons. User-interface
// thread only.
//
// The id box helpers below serve the create-parameter dialog too.
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"

namespace ZR {

class LTextBox;

// The text with every character upper-cased that has a one-character upper case (Unicode's
// simple mapping); other characters stay.
StringT<wchar_t, char> UpperCaseEditorId(const StringT<wchar_t, char> &text);
// Sets up an id box: an entered text that no row holds becomes a new row (rows compared with
// case), and the rows are the known ids.
void FillEditorIdBox(LComboBox &box, const StringArrayT<wchar_t, char> &knownIds);
// Selects the first row holding exactly the id, or appends the id as a new last row and selects
// that.
void SelectOrAppendEditorId(LComboBox &box, const StringT<wchar_t, char> &id);
// The text of the id box's "NID_TEXTBOX_VALIDATING" accepted, upper-cased unless it is the id
// the edited row gave the dialog: an id stored in lower case that the user did not change stays
// the row's id, so that the edit changes that row instead of adding an upper-cased one.
void UpperCaseValidatedId(const ConstNotificationRCPtr &validating, const StringT<wchar_t, char> &givenId);
// Keeps a dialog open ("NID_DIALOG_CLOSING") while its id box (when there is one) is empty.
void RefuseEmptyId(const LComboBox *box, const ConstNotificationRCPtr &closing);
// The text with backslash n turned into a line feed, then backslash t into a tab; the scan for
// each goes on behind what it inserted.
StringT<wchar_t, char> ExpandEditorEscapes(const StringT<wchar_t, char> &text);

class LAddEditStringTableEntryDlg : public LDialog {
 public:
  LAddEditStringTableEntryDlg(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // The dialog's buttons, its three children (a missing one is reported and left alone), the
  // known string ids as the id rows, the id check on entry and the closing check.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Fills the dialog to edit an entry: its edit title (the string "LABEL_EDIT_STRING_TABLE_ENTRY"
  // of its own table, empty without it), then for a non-empty id its row selected (or appended),
  // the text and the help text as given: 0. E_FAIL for an empty id, after the title. That id is
  // kept as it is unless the user enters another.
  ZRRESULT SetEntry(const String &id, const String &text, const String &helpText);
  // The entered id, the text with its escapes expanded and the help text: 0. E_FAIL, nothing
  // written, without the id box or with an empty id.
  ZRRESULT GetEntry(String &id, String &text, String &helpText) const;

 protected:
  ~LAddEditStringTableEntryDlg() override;

  // The typed id upper-cased, unless it is the edited entry's own.
  NHRESULT OnIdValidating(const NotificationDistributorRCPtr &sender,
                          const ConstNotificationRCPtr &notification);
  // OK with an empty id keeps the dialog open.
  NHRESULT OnDialogClosing(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);

 private:
  RCPtr<LNotificationHandler<LAddEditStringTableEntryDlg>> mHandlerTable;
  RCPtr<LComboBox> mIdBox;
  RCPtr<LTextBox> mTextBox;
  RCPtr<LTextBox> mHelpBox;
  // The id of the entry under edit as SetEntry gave it; empty for an add.
  String mGivenId;
};

}  // namespace ZR
