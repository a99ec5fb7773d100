/*
 * Collects the id, text and help text of one string table entry, and supplies the id box helpers
 * that prepare rows, select an id, upper-case typed ids and veto closing. Initialize fills the id
 * box and registers the handlers, SetEntry puts an existing entry into the controls, and GetEntry
 * reads them back with the escapes in the text expanded. Both vetoes on closing work through the
 * cancel flag in the notification's payload: the check for an empty id runs first, and the length
 * check stays silent once that flag is set.
 */
#include "ZRFramework/Controls/AddEditStringTableEntryDlg.h"

#include <string>

#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/ObjectBase/TaggableStringArray.h"
#include "ZRFramework/Platform/CharacterClasses.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// Passed to each child lookup as the class on whose behalf the child is sought.
constexpr const wchar_t *kStringEntryClass = L"LAddEditStringTableEntryDlg";

// Replaces every two-character sequence "\" + letter by the character, scanning on behind each
// replacement.
String ReplaceEscape(const String &text, wchar_t letter, wchar_t character) {
  std::wstring out;
  const wchar_t *characters = text.GetData();
  const int32_t length = text.GetLength();
  for (int32_t i = 0; i < length; ++i) {
    // The length test keeps a backslash at the very end as an ordinary character. A backslash
    // before any other letter is copied too. Of two backslashes followed by the letter, the first
    // is copied and the second forms the sequence.
    if (characters[i] == L'\\' && i + 1 < length && characters[i + 1] == letter) {
      out.push_back(character);
      // Steps over the letter; the loop's own increment steps over the backslash.
      ++i;
    } else {
      out.push_back(characters[i]);
    }
  }
  return String(out.c_str());
}

// OK on a text or a help text longer than a text of a skin tree may be: the tree written with it
// would not load again. The dialog stays open, so that the user can shorten it, and a box names
// the entry.
void RefuseEntryTextPastTheBound(const LAddEditStringTableEntryDlg &dialog, const ConstNotificationRCPtr &closing) {
  // The payload is reached as const, but its cancel flag is how a handler answers the sender,
  // hence the const_cast. A payload of another type gives null and is ignored.
  auto *args = dynamic_cast<LCancelArgs *>(const_cast<LRefCountedObject *>(closing->GetPayload().Get()));
  String id;
  String text;
  String help;
  // A closing already refused needs no second message. GetEntry expands the escapes, so the length
  // measured is that of the resulting text: a backslash and an n count as one character, not two.
  if (args == nullptr || args->cancel || Failed(dialog.GetEntry(id, text, help))) return;
  const auto pastTheBound = [](const String &value) {
    // A text of exactly the maximum length passes.
    return static_cast<size_t>(value.GetLength()) > kMaxSkinTreeTextCharacters;
  };
  const bool textPast = pastTheBound(text);
  // When both are too long, the message names the text; the help text is reported once the text
  // fits.
  if (!textPast && !pastTheBound(help)) return;
  // Set before the message, so the dialog stays open even when there are no services to show one.
  args->cancel = true;
  if (IApplicationServices *services = GetApplicationServices()) {
    const std::string length = std::to_string((textPast ? text : help).GetLength());
    services->ShowMessageBox(String(textPast ? L"The text" : L"The help text") + String(L" of the entry \"") + id +
                                 String(L"\" holds ") + FromUtf8(length) + String(L" characters, more than the ") +
                                 FromUtf8(std::to_string(kMaxSkinTreeTextCharacters)) +
                                 String(L" a text of a skin tree may hold: shorten it."),
                             String(L"String Table Entry"), MB_OK | MB_ICONERROR);
  }
}

}  // namespace

String UpperCaseEditorId(const String &text) {
  // Every character, not only a to z: an id typed with "é" is entered with "É". Each character
  // keeps its place (a letter whose capital is two letters, such as "ß", stays as it is).
  std::wstring out(text.GetData(), static_cast<size_t>(text.GetLength()));
  for (wchar_t &character : out) character = Platform::ToUpperCharacter(character);
  return String(out.c_str());
}

void FillEditorIdBox(LComboBox &box, const StringArrayT<wchar_t, char> &knownIds) {
  // Entered text exists only in a box that has a text box, so a plain drop-down list is left
  // alone.
  if (box.HasTextBox()) box.SetAddEnteredText(true);
  // Ids are case-sensitive: a typed id must not select a row that differs from it in case.
  box.SetCaseSensitive(true);
  box.SetItemsFromArray(MakeTaggableStringArray(knownIds));
}

void SelectOrAppendEditorId(LComboBox &box, const String &id) {
  const RCPtr<LListBox> &list = box.GetListBox();
  // A box without a list counts as having no rows, which leads straight to appending the id.
  const int32_t rows = list.IsNull() ? 0 : list->GetItemCount();
  for (int32_t row = 0; row < rows; ++row) {
    const ConstRCPtr<LTaggableObject> data = list->GetItemData(row);
    // The comparison is exact: with a row "ABC", the id "Abc" finds nothing and gets a row of its
    // own.
    if (!data.IsNull() && data->ToString() == id) {
      box.SetSelectedIndex(row);
      return;
    }
  }
  const int32_t added = box.AddItem(id);
  // A negative index means that no row was added, and the selection then stays as it was.
  if (added >= 0) box.SetSelectedIndex(added);
}

void UpperCaseValidatedId(const ConstNotificationRCPtr &validating, const String &givenId) {
  auto *params = dynamic_cast<LTextValidationParams *>(
      const_cast<LRefCountedObject *>(validating->GetPayload().Get()));
  // A payload that carries no text to validate is left untouched.
  if (params == nullptr) return;
  // With the given id "ok_label", the text "ok_label" stays as it is, while "Ok_label" becomes
  // "OK_LABEL". An empty given id, as in an add, exempts nothing.
  if (givenId.IsEmpty() || params->text != givenId) params->text = UpperCaseEditorId(params->text);
  // The text is accepted in either case; this check corrects an id but does not reject one.
  params->accept = true;
}

void RefuseEmptyId(const LComboBox *box, const ConstNotificationRCPtr &closing) {
  auto *args = dynamic_cast<LCancelArgs *>(const_cast<LRefCountedObject *>(closing->GetPayload().Get()));
  // The flag is only ever set here, not cleared, so a refusal made by another check survives. A
  // missing id box does not block closing.
  if (box != nullptr && args != nullptr && box->GetText().IsEmpty()) args->cancel = true;
}

String ExpandEditorEscapes(const String &text) {
  // The line feeds are made first. One of them can form no new sequence with its neighbours, so
  // the second pass finds just the tab sequences that were typed.
  return ReplaceEscape(ReplaceEscape(text, L'n', L'\n'), L't', L'\t');
}

LAddEditStringTableEntryDlg::LAddEditStringTableEntryDlg(const RCPtr<LControl> &parent,
                                                         const String &name)
    : LDialog(parent, name) {}

LAddEditStringTableEntryDlg::~LAddEditStringTableEntryDlg() = default;

void LAddEditStringTableEntryDlg::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                                      const ConstNotificationRCPtr &notification) {
  // Before creation is complete the handler table is passed over and the base dialog gets the
  // notification. Afterwards it gets what the table did not take.
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LDialog::ReceiveNotification(sender, notification);
}

ZRRESULT LAddEditStringTableEntryDlg::UnregisterNotification(
    const NotificationDistributorRCPtr &distributor, NotificationID id) {
  // This can be called while there is no table, so only the dialog's own part is conditional.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LDialog::UnregisterNotification(distributor, id);
}

ZRRESULT LAddEditStringTableEntryDlg::Initialize() {
  const ZRRESULT result = LDialog::Initialize();
  if (result < 0) return result;
  // Built before the handlers below are added to it, and only once the base dialog has succeeded.
  mHandlerTable = new LNotificationHandler<LAddEditStringTableEntryDlg>(this);
  mIdBox = FindEditorChild<LComboBox>(*this, L"comboTextBoxStringTableEntryID", kStringEntryClass);
  mTextBox = FindEditorChild<LTextBox>(*this, L"textBoxStringTableEntryValue", kStringEntryClass);
  mHelpBox = FindEditorChild<LTextBox>(*this, L"textBoxStringTableEntryHelp", kStringEntryClass);
  if (!mIdBox.IsNull()) {
    FillEditorIdBox(*mIdBox, GetKnownStringIDs().GetNames());
    mHandlerTable->AddHandler(&LAddEditStringTableEntryDlg::OnIdValidating,
                              NotificationDistributorRCPtr(mIdBox.Get()), kNidTextBoxValidating);
  }
  mHandlerTable->AddHandler(&LAddEditStringTableEntryDlg::OnDialogClosing,
                            NotificationDistributorRCPtr(this), kNidDialogClosing);
  // Line breaks can be typed directly into the help text, which GetEntry therefore returns without
  // expanding escapes.
  if (!mHelpBox.IsNull()) mHelpBox->SetMultiLine(true);
  return S_OK;
}

ZRRESULT LAddEditStringTableEntryDlg::ReleaseInternalReferences() {
  // Once these are null, GetEntry fails and the closing checks find no id box to judge.
  mIdBox.Reset();
  mTextBox.Reset();
  mHelpBox.Reset();
  mHandlerTable.Reset();
  return LDialog::ReleaseInternalReferences();
}

ZRRESULT LAddEditStringTableEntryDlg::SetEntry(const String &id, const String &text,
                                               const String &helpText) {
  String title;
  GetStringTableText(title, L"LABEL_EDIT_STRING_TABLE_ENTRY");
  SetText(title);
  if (id.IsEmpty()) return E_FAIL;
  // Kept before the row is selected, so that a validation caused by the selection recognises the
  // entry's own id.
  mGivenId = id;
  if (!mIdBox.IsNull()) SelectOrAppendEditorId(*mIdBox, id);
  if (!mTextBox.IsNull()) mTextBox->SetText(text);
  if (!mHelpBox.IsNull()) mHelpBox->SetText(helpText);
  return S_OK;
}

ZRRESULT LAddEditStringTableEntryDlg::GetEntry(String &id, String &text, String &helpText) const {
  // Both reasons to fail are settled before the first output is written. The closing check calls
  // this while the dialog is still open, so reading must not change the controls.
  if (mIdBox.IsNull() || mIdBox->GetText().IsEmpty()) return E_FAIL;
  id = mIdBox->GetText();
  text = mTextBox.IsNull() ? String() : ExpandEditorEscapes(mTextBox->GetText());
  helpText = mHelpBox.IsNull() ? String() : mHelpBox->GetText();
  return S_OK;
}

NHRESULT LAddEditStringTableEntryDlg::OnIdValidating(const NotificationDistributorRCPtr &,
                                                     const ConstNotificationRCPtr &notification) {
  UpperCaseValidatedId(notification, mGivenId);
  return 1;
}

NHRESULT LAddEditStringTableEntryDlg::OnDialogClosing(const NotificationDistributorRCPtr &,
                                                      const ConstNotificationRCPtr &notification) {
  // The entry is checked only when it is to be kept. Cancel leaves without either check.
  if (GetDialogResult() != IDOK) return 1;
  RefuseEmptyId(mIdBox.Get(), notification);
  // Comes second because it reads the flag that the empty id check may have set.
  RefuseEntryTextPastTheBound(*this, notification);
  return 1;
}

}  // namespace ZR
