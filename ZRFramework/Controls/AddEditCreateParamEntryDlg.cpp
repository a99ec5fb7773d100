/*
 * Lets a user enter or edit one typed parameter and hands it back as text. Initialize finds the
 * child controls, fills them and registers the handlers in one table, to which ReceiveNotification
 * turns before the base dialog. The type box steers the rest: its selected row decides which value
 * editor is visible and which one GetParam reads. SetParam writes straight into the controls that
 * Initialize found, so it has to come after it. The id it stores is shared with the validation
 * handler, which lets exactly that id pass unchanged.
 */
#include "ZRFramework/Controls/AddEditCreateParamEntryDlg.h"

#include <cmath>
#include <cstdint>

#include "ZRFramework/ControlBase/CreateParamTable.h"
#include "ZRFramework/Controls/AddEditStringTableEntryDlg.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/ObjectBase/TaggableStringArray.h"
#include "ZRFramework/Utilities/Storage/NumberText.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr const wchar_t *kCreateParamClass = L"LAddEditCreateParamEntryDlg";
// Type codes serve as row indices of the type box and as loop counters, so they have to run from 0
// without gaps.
constexpr int32_t kTypeCount = 4;
// Both number boxes take any 32-bit integer.
constexpr double kValueMinimum = -2147483648.0;
// A double holds both bounds exactly, and a value between them fits the cast to int in GetParam.
constexpr double kValueMaximum = 2147483647.0;
constexpr int32_t kRealDecimals = 4;

// GetParam reads both number boxes through this one conversion, so the integer and the real value
// are brought into the range of their box in the same way.
double UserValueOf(const LNumericUpDown &box) { return box.NormalizedToRange(box.GetValue()); }

}  // namespace

LAddEditCreateParamEntryDlg::LAddEditCreateParamEntryDlg(const RCPtr<LControl> &parent,
                                                         const String &name)
    : LDialog(parent, name) {}

LAddEditCreateParamEntryDlg::~LAddEditCreateParamEntryDlg() = default;

void LAddEditCreateParamEntryDlg::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                                      const ConstNotificationRCPtr &notification) {
  // A notification that the handler table takes ends here. Others, and those that arrive before
  // the dialog is created, go to the base dialog.
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LDialog::ReceiveNotification(sender, notification);
}

ZRRESULT LAddEditCreateParamEntryDlg::UnregisterNotification(
    const NotificationDistributorRCPtr &distributor, NotificationID id) {
  // The table is null before Initialize and again after ReleaseInternalReferences, and the base
  // dialog still has to drop its own registration then.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LDialog::UnregisterNotification(distributor, id);
}

ZRRESULT LAddEditCreateParamEntryDlg::Initialize() {
  const ZRRESULT result = LDialog::Initialize();
  // When the base dialog fails, the members stay null, which the other methods test for.
  if (result < 0) return result;
  // The table has to exist before the first AddHandler call below.
  mHandlerTable = new LNotificationHandler<LAddEditCreateParamEntryDlg>(this);
  mIdBox = FindEditorChild<LComboBox>(*this, L"comboTextBoxParamID", kCreateParamClass);
  mTypeBox = FindEditorChild<LComboBox>(*this, L"comboBoxCreateParamType", kCreateParamClass);
  mBooleanBox = FindEditorChild<LComboBox>(*this, L"comboBoxParamValue", kCreateParamClass);
  mIntegerBox = FindEditorChild<LNumericUpDown>(*this, L"numericUpDownParamValueInt", kCreateParamClass);
  mRealBox = FindEditorChild<LNumericUpDown>(*this, L"numericUpDownParamValueReal", kCreateParamClass);
  mStringBox = FindEditorChild<LTextBox>(*this, L"textBoxParamValue", kCreateParamClass);
  if (!mIdBox.IsNull()) {
    FillEditorIdBox(*mIdBox, GetKnownCreateParamIDs().GetNames());
    mHandlerTable->AddHandler(&LAddEditCreateParamEntryDlg::OnIdValidating,
                              NotificationDistributorRCPtr(mIdBox.Get()), kNidTextBoxValidating);
  }
  mHandlerTable->AddHandler(&LAddEditCreateParamEntryDlg::OnDialogClosing,
                            NotificationDistributorRCPtr(this), kNidDialogClosing);
  if (!mTypeBox.IsNull()) {
    StringArrayT<wchar_t, char> typeNames;
    for (int32_t type = 0; type < kTypeCount; ++type) {
      String name;
      // Names are added in code order, so row 2 is type 2 ("Real"). SetParam and GetParam rely on
      // this and use the row index as the type without translating it.
      LCreateParamTable::GetTypeName(type, name);
      typeNames.AddItem(name);
    }
    mTypeBox->SetItemsFromArray(MakeTaggableStringArray(typeNames));
  }
  for (const RCPtr<LNumericUpDown> &box : {mIntegerBox, mRealBox}) {
    if (box.IsNull()) continue;
    // The range comes before the value, so that 0 is set within the final bounds.
    box->SetRange(kValueMinimum, kValueMaximum, 0);
    box->SetRealValue(0.0);
  }
  if (!mRealBox.IsNull()) mRealBox->SetNumDecimals(kRealDecimals);
  if (!mTypeBox.IsNull()) {
    // The handler is added before the row is selected. In the other order the change would go
    // unheard and the editors would keep the visibility their layout gave them.
    mHandlerTable->AddHandler(&LAddEditCreateParamEntryDlg::OnTypeSelectionChange,
                              NotificationDistributorRCPtr(mTypeBox.Get()), kNidSelectionChange);
    // The change of selection shows the Boolean editor.
    mTypeBox->SetSelectedIndex(LCreateParamTable::kTypeBoolean);
  }
  return S_OK;
}

ZRRESULT LAddEditCreateParamEntryDlg::ReleaseInternalReferences() {
  // The children and the handler table, which was built on a pointer to this dialog, are let go
  // before the base class releases its own references.
  mIdBox.Reset();
  mTypeBox.Reset();
  mBooleanBox.Reset();
  mIntegerBox.Reset();
  mRealBox.Reset();
  mStringBox.Reset();
  mHandlerTable.Reset();
  return LDialog::ReleaseInternalReferences();
}

// Returns the editors under their common base, so that OnTypeSelectionChange can treat them alike.
// A child that was not found also gives null.
RCPtr<LControl> LAddEditCreateParamEntryDlg::EditorOfType(int32_t type) const {
  switch (type) {
    case LCreateParamTable::kTypeBoolean: return RCPtr<LControl>(mBooleanBox.Get());
    case LCreateParamTable::kTypeInteger: return RCPtr<LControl>(mIntegerBox.Get());
    case LCreateParamTable::kTypeReal: return RCPtr<LControl>(mRealBox.Get());
    case LCreateParamTable::kTypeString: return RCPtr<LControl>(mStringBox.Get());
    default: return nullptr;
  }
}

ZRRESULT LAddEditCreateParamEntryDlg::SetParam(const String &id, const String &value, int32_t type) {
  String title;
  GetStringTableText(title, L"LABEL_EDIT_CREATE_PARAM");
  SetText(title);
  // This check also guards the switch below, whose default branch would take any unknown type for
  // a string.
  if (id.IsEmpty() || type < 0 || type >= kTypeCount) return E_FAIL;
  switch (type) {
    case LCreateParamTable::kTypeBoolean:
      if (!mBooleanBox.IsNull()) {
        // Case does not matter: "true" and "True" both select row 1. Any other text, including an
        // empty one, selects row 0.
        mBooleanBox->SetSelectedIndex(UpperCaseEditorId(value) == String(L"TRUE") ? 1 : 0);
      }
      break;
    case LCreateParamTable::kTypeInteger:
      if (!mIntegerBox.IsNull()) mIntegerBox->SetRealValue(ParseDecimalInt32(value));
      break;
    case LCreateParamTable::kTypeReal:
      if (!mRealBox.IsNull()) mRealBox->SetRealValue(ParseDoubleNumber(value));
      break;
    default:
      if (!mStringBox.IsNull()) mStringBox->SetText(value);
      break;
  }
  if (!mTypeBox.IsNull()) {
    // Selecting the row lets OnTypeSelectionChange show the editor that has just been filled.
    mTypeBox->SetSelectedIndex(type);
    // An existing parameter keeps its type.
    mTypeBox->SetEnabled(false);
  }
  // Stored before the id box changes, so a validation set off by that change already compares with
  // the new id.
  mGivenId = id;
  if (!mIdBox.IsNull()) SelectOrAppendEditorId(*mIdBox, id);
  return S_OK;
}

ZRRESULT LAddEditCreateParamEntryDlg::GetParam(String &id, String &value, int32_t &type) const {
  if (mIdBox.IsNull() || mIdBox->GetText().IsEmpty()) return E_FAIL;
  const int32_t selected = mTypeBox.IsNull() ? -1 : mTypeBox->GetSelectedIndex();
  // The result is built in a local, because the default case can still fail and the caller's
  // variables must then be untouched.
  String text;
  switch (selected) {
    case LCreateParamTable::kTypeBoolean:
      // Only row 0 gives "False". A missing box or one without a selection gives "True".
      text = !mBooleanBox.IsNull() && mBooleanBox->GetSelectedIndex() == 0 ? String(L"False")
                                                                            : String(L"True");
      break;
    case LCreateParamTable::kTypeInteger: {
      // The fraction is cut towards zero: 2.9 becomes 2 and -2.9 becomes -2.
      const double user = mIntegerBox.IsNull() ? 0.0 : std::trunc(UserValueOf(*mIntegerBox));
      text = String::Format(L"%d", static_cast<int>(user));
      break;
    }
    case LCreateParamTable::kTypeReal:
      // The value 1.5 is written as "1.500000".
      text = String::Format(L"%f", mRealBox.IsNull() ? 0.0 : UserValueOf(*mRealBox));
      break;
    case LCreateParamTable::kTypeString:
      text = mStringBox.IsNull() ? String() : mStringBox->GetText();
      break;
    default:
      // Without a type box, or with no row selected, the index is -1 and ends here.
      return E_FAIL;
  }
  id = mIdBox->GetText();
  value = text;
  type = selected;
  return S_OK;
}

NHRESULT LAddEditCreateParamEntryDlg::OnIdValidating(const NotificationDistributorRCPtr &,
                                                     const ConstNotificationRCPtr &notification) {
  // For an added parameter the given id is empty, so whatever is typed is upper-cased.
  UpperCaseValidatedId(notification, mGivenId);
  return 1;
}

NHRESULT LAddEditCreateParamEntryDlg::OnDialogClosing(const NotificationDistributorRCPtr &,
                                                      const ConstNotificationRCPtr &notification) {
  // Other results skip the check, so the dialog can be cancelled with an empty id.
  if (GetDialogResult() == IDOK) RefuseEmptyId(mIdBox.Get(), notification);
  return 1;
}

NHRESULT LAddEditCreateParamEntryDlg::OnTypeSelectionChange(const NotificationDistributorRCPtr &,
                                                            const ConstNotificationRCPtr &) {
  const int32_t selected = mTypeBox.IsNull() ? -1 : mTypeBox->GetSelectedIndex();
  // An index outside the types leaves the visible editor as it is instead of hiding all four.
  if (selected < 0 || selected >= kTypeCount) return 1;
  for (int32_t type = 0; type < kTypeCount; ++type) {
    const RCPtr<LControl> editor = EditorOfType(type);
    // One pass both shows and hides, since the comparison is true for a single type.
    if (!editor.IsNull()) editor->SetVisible(type == selected);
  }
  return 1;
}

}  // namespace ZR
