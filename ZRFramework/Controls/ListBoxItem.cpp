/*
 * Turns one row record into a control's text, look and enabled state, and edits that row in place
 * through an optional child control. SetRow stores the record first and lets look, editor and text
 * follow, because the other methods read the stored row. Focus changes show and hide the editor;
 * its validation arrives through mItemHandlers at OnEditorValidated, which reports the text and
 * leaves the stored row as it is. Texts and choices that the item itself puts into the editor go
 * through ChangeEditorSilently, or they would be reported as edits. PostInitialize finds and
 * connects the editor, so editing needs it to have run.
 */
#include "ZRFramework/Controls/ListBoxItem.h"

#include <algorithm>
#include <optional>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/CreateParamTable.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/System/AutoBusyIndicator.h"
#include "ZRFramework/Utilities/Storage/NumberText.h"

namespace ZR {

namespace {

// Escape and Enter pressed without modifiers.
constexpr uint32_t kEscapeKey = 0x201B0000;
constexpr uint32_t kEnterKey = 0x200D0000;
constexpr uint32_t kTabKey = 0x20090000;

// The list's create parameters meant for its row controls carry this prefix.
constexpr const wchar_t kListItemParamPrefix[] = L"LIST_ITEM_";

// A text as tall as the font's tallest letters, to measure a row.
constexpr const wchar_t kSampleText[] = L"{WXyg|}";

// The order must match the sum that GetLookIndex builds: 7 for selected, 3 for alternate, 1 for
// hover or 2 for pressed. A selected, alternate, pressed row gives 7 + 3 + 2 = 12, the entry
// LB_ITEM_SELECTED_ALT_PRESSED.
const wchar_t *const kItemLookNames[kItemLookCount] = {
    L"LB_ITEM_UNSELECTED",           L"LB_ITEM_UNSELECTED_HOVER",
    L"LB_ITEM_UNSELECTED_PRESSED",   L"LB_ITEM_UNSELECTED_ALT",
    L"LB_ITEM_UNSELECTED_ALT_HOVER", L"LB_ITEM_UNSELECTED_ALT_PRESSED",
    L"LB_ITEM_UNSELECTED_DISABLED",  L"LB_ITEM_SELECTED",
    L"LB_ITEM_SELECTED_HOVER",       L"LB_ITEM_SELECTED_PRESSED",
    L"LB_ITEM_SELECTED_ALT",         L"LB_ITEM_SELECTED_ALT_HOVER",
    L"LB_ITEM_SELECTED_ALT_PRESSED", L"LB_ITEM_SELECTED_DISABLED"};

// A coordinate as an integer: rounded half away from zero, saturated at the 32-bit range.
int32_t ToInt32(double value) {
  const double rounded = RoundHalfAway(value);
  // Both limits are tested before the cast, since converting a double outside the integer's range
  // is undefined in C++.
  if (rounded <= -2147483648.0) return INT32_MIN;
  if (rounded >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(rounded);
}

}  // namespace

LListBoxItem::LListBoxItem(const RCPtr<LControl> &parent, const String &name)
    : LControl(parent, name) {}

LListBoxItem::~LListBoxItem() { mItemHandlers = nullptr; }

// Afterwards the item acts like one without an editor and without a row: the editing methods test
// mEditor for null, and GetText returns an empty text.
ZRRESULT LListBoxItem::ReleaseInternalReferences() {
  mEditor = nullptr;
  mRow = LListBoxRow();
  return LControl::ReleaseInternalReferences();
}

// ==== Notifications and set-up ====

void LListBoxItem::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                       const ConstNotificationRCPtr &notification) {
  // The item's own handlers come first. The base sees the notification when they did not take it,
  // or while the item is not created yet.
  if (IsCreated() && DispatchAtLevel(mItemHandlers, sender, notification)) return;
  LControl::ReceiveNotification(sender, notification);
}

ZRRESULT LListBoxItem::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                              NotificationID id) {
  // The handler object exists from PostInitialize on, so an earlier call has nothing to remove at
  // this level.
  if (!mItemHandlers.IsNull()) mItemHandlers->RemoveHandler(distributor, id);
  return LControl::UnregisterNotification(distributor, id);
}

// The class of the editor decides which of its events counts as a finished edit. PostInitialize
// registers for the name returned here and ChangeEditorSilently mutes the same name, so a new kind
// of editor needs a case here as well as in OnEditorValidated and SetEditorText.
const wchar_t *LListBoxItem::EditorNotification() const {
  if (dynamic_cast<const LTextBox *>(mEditor.Get()) != nullptr) return kNidTextBoxValidated;
  if (dynamic_cast<const LComboBox *>(mEditor.Get()) != nullptr) return kNidSelectionChange;
  if (dynamic_cast<const LNumericUpDown *>(mEditor.Get()) != nullptr) return kNidValueChange;
  return nullptr;
}

bool LListBoxItem::IsEditorComboBox() const {
  return dynamic_cast<const LComboBox *>(mEditor.Get()) != nullptr;
}

template <class Change>
void LListBoxItem::ChangeEditorSilently(Change change) {
  const wchar_t *name = EditorNotification();
  // With no handler registered for the editor nothing could come back as an edit, so the change
  // runs directly.
  if (name == nullptr || mItemHandlers.IsNull() ||
      !mItemHandlers->HasHandler(mEditor.Get(), InternNotificationID(name))) {
    change();
    return;
  }
  // It has to be a named object: it then lives until the function ends, past the call of change().
  // A temporary would be destroyed before the change ran.
  CAutoNotificationDisabler<LListBoxItem> silence(
      mItemHandlers, NotificationDistributorRCPtr(mEditor.Get()), name);
  change();
}

ZRRESULT LListBoxItem::PostInitialize() {
  mItemHandlers = new LNotificationHandler<LListBoxItem>(this);
  mEditor = GetChild(L"editable");
  for (int32_t i = GetChildCount() - 1; i >= 0; --i) {
    const RCPtr<LControl> child = GetChildAt(static_cast<uint32_t>(i));
    // Every child but the editor refuses the focus, so inside the item the focus can rest on the
    // item itself or on its editor.
    if (child.Get() != mEditor.Get()) child->SetNotFocusable(true);
  }
  if (!mEditor.IsNull()) {
    if (const wchar_t *name = EditorNotification()) {
      mItemHandlers->AddHandler(&LListBoxItem::OnEditorValidated,
                                NotificationDistributorRCPtr(mEditor.Get()), name);
    }
    // Hidden until the item gains the focus; OnConditionsChanged shows it.
    mEditor->SetVisible(false);
  }
  // Gaining the focus is what starts an edit, so a row without an editor does not take it.
  SetNotFocusable(mEditor.IsNull());
  return S_OK;
}

ZRRESULT LListBoxItem::ApplyCreateParams() {
  // Rows are made from a template, so their settings come from the list's descriptor; nothing
  // of the base rule (focus, tool tip) applies to a row. Runs before PostInitialize finds the
  // editor, hence the look-up here.
  const RCPtr<LControl> &parent = GetParent();
  const RCPtr<LControlDescriptor> descriptor = parent.IsNull() ? nullptr : parent->GetDescriptor();
  const RCPtr<LCreateParamTable> params =
      descriptor.IsNull() ? nullptr : descriptor->GetCreateParams();
  if (params.IsNull()) return 1;
  const String prefix(kListItemParamPrefix);
  LCreateParamTable::EntryMap entries;
  for (const auto &[id, entry] : params->GetEntries()) {
    // The id must be longer than the prefix, or an empty key would result. The ten characters of
    // the prefix are cut off: "LIST_ITEM_ABC" is stored as "ABC".
    if (id.GetLength() > prefix.GetLength() && id.StartsWith(prefix)) {
      entries.emplace(id.MidToEnd(prefix.GetLength()), entry);
    }
  }
  const RCPtr<LCreateParamTable> table(new LCreateParamTable(entries));
  auto *number = dynamic_cast<LNumericUpDown *>(GetChild(L"editable").Get());
  if (number == nullptr) return 1;
  number->ApplyParamTable(*table);
  return S_OK;
}

// ==== Row, text and looks ====

LListBoxItem::String LListBoxItem::GetText() const {
  // This is the text of the row record. The text laid out at the moment is LControl::GetText,
  // which can differ, as it does while MeasureRow runs.
  if (mRow.disabledLook || mRow.data.IsNull()) return String();
  return mRow.data->ToString();
}

ZRRESULT LListBoxItem::SetText(const String &) { return E_FAIL; }

ZRRESULT LListBoxItem::SetRow(const LListBoxRow &row, bool relayout) {
  // Holds a reference for the length of the call, so the item survives if a handler run from here
  // drops the last other one. Other methods that change state begin the same way.
  const RCPtr<LControl> self(this);
  // Compared before the fields below are overwritten; afterwards the old flags are gone. The old
  // text is fetched here for the same reason.
  const bool flagsDiffer =
      row.alternate != mRow.alternate || row.disabledLook != mRow.disabledLook;
  const String oldText = GetText();
  // The identity of the data object counts, not its text. The same object with an altered text
  // leaves the editor alone, while ApplyText at the end still receives the new text.
  const bool dataChanged = row.data.Get() != mRow.data.Get();
  if (dataChanged) mRow.data = row.data;
  mRow.value = row.value;
  mRow.alternate = row.alternate;
  mRow.disabledLook = row.disabledLook;
  mRow.hidden = row.hidden;
  // OnValueChanged leads to UpdateState, which reads mRow, so all fields of the record are stored
  // before the value is passed on.
  SetValue(row.value);
  const String newText = GetText();
  if (flagsDiffer) {
    // The value may be the same as before while a flag changed, so the look is worked out again
    // here.
    UpdateState();
    // A changed text is laid out through ApplyText below. With the text unchanged, the new look
    // needs a layout pass of its own.
    if (newText == oldText && relayout) UpdateLayout();
  }
  if (dataChanged && !mEditor.IsNull()) {
    // Must precede SetEditorText: for a combo box this step empties the old choices, and the
    // selection made next would be lost with them.
    ShowRowInEditor();
    SetEditorText(newText);
  }
  ApplyText(newText, relayout);
  return S_OK;
}

int32_t LListBoxItem::GetLookIndex() const {
  const bool selected = mRow.IsSelected();
  // The flag outranks everything else, selection included: an unselected row with it also gets
  // look 13.
  if (mRow.disabledLook) return kItemLookSelectedDisabled;
  if (!IsEnabled(true)) return selected ? kItemLookSelectedDisabled : kItemLookUnselectedDisabled;
  const uint32_t conditions = GetConditions();
  const bool hot = (conditions & kConditionHoverOrHighlighted) != 0;
  const bool captured = (conditions & kConditionCapture) != 0;
  const bool held = (conditions & (kConditionLeftPressed | kConditionLeftDragging)) != 0;
  const int32_t group = selected ? kItemLookSelected : kItemLookUnselected;
  const int32_t alternate = mRow.alternate ? 3 : 0;
  // Held with the pointer elsewhere shows the hover look: a release there does not click.
  if (captured && held) return group + alternate + (hot ? 2 : 1);
  // Captured with no button held matches neither this nor the line above, so the item keeps its
  // normal look even under the pointer.
  if (hot && !captured) return group + alternate + 1;
  return group + alternate;
}

ZRRESULT LListBoxItem::UpdateState() {
  const RCPtr<LControl> self(this);
  // Comes before SetLook, because GetLookIndex asks IsEnabled when it picks the look.
  SetEnabled(IsRowEnabled());
  SetLook(GetLookIndex());
  InvalidateAll();
  return S_OK;
}

void LListBoxItem::OnValueChanged() { UpdateState(); }

LListBoxItem::String LListBoxItem::GetLookName(uint32_t index) const {
  if (index < static_cast<uint32_t>(kItemLookCount)) return kItemLookNames[index];
  return LControl::GetLookName(index);
}

int32_t LListBoxItem::SetDisabledLook(bool disabledLook) {
  if (mRow.disabledLook == disabledLook) return 1;
  // A copy is needed: with the flag changed in mRow itself, SetRow would compare the row with
  // itself and find no difference to act on.
  LListBoxRow copy = mRow;
  copy.disabledLook = disabledLook;
  return SetRow(copy, true);
}

int32_t LListBoxItem::GetHeightWithoutText() {
  const bool kept = mRow.disabledLook;
  // Written directly instead of through SetDisabledLook, which would run the whole of SetRow; the
  // former value is back before the method returns.
  mRow.disabledLook = true;
  const double height = GetRect().height;
  mRow.disabledLook = kept;
  return static_cast<int32_t>(height);
}

ZRRESULT LListBoxItem::MeasureRow(int32_t &emptyTextWidth, int32_t &rowHeight) {
  const RCPtr<LControl> self(this);
  // The base's text is kept, not the row's, because that is what is laid out now and has to be put
  // back at the end. Each ApplyText asks for a layout, so the rectangle read after it belongs to
  // that text.
  const String kept = LControl::GetText();
  ApplyText(String(), true);
  emptyTextWidth = ToInt32(GetRect().width);
  ApplyText(String(kSampleText), true);
  rowHeight = ToInt32(GetRect().height);
  ApplyText(kept, true);
  // A usable height is delivered even on failure: the list divides by it when it scrolls, and
  // ApplyItemTemplate does not look at the result.
  if (rowHeight < 1) {
    rowHeight = 14;
    return E_FAIL;
  }
  return S_OK;
}

LListBoxItem::String LListBoxItem::GetToolTipText() const {
  if (IsTextTruncated()) return LControl::GetText();
  return LControl::GetToolTipText();
}

// ==== Focus, keys and the editor ====

void LListBoxItem::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  const RCPtr<LControl> self(this);
  UpdateState();
  // The look follows every change of conditions; the editor is concerned with changes of focus
  // alone.
  if (mEditor.IsNull() || !param->Changed(kConditionHasFocus | kConditionContainsFocus)) return;
  const RCPtr<LControl> editor = mEditor;
  const bool shown =
      editor->IsShown(false) && editor->GetRect().width > 0 && editor->GetRect().height > 0;
  if (param->TurnedOn(kConditionHasFocus) && !shown) {
    // Lifts the ban that TakeFocusFromEditor put on the editor when the previous edit ended.
    editor->SetNotFocusable(false);
    editor->SetVisible(true);
    LoadPendingChoices();
    return;
  }
  // The focus moved into the editor: it stays. Anything else (the focus back on the item from
  // the editor, or gone elsewhere) ends the edit.
  if (param->TurnedOn(kConditionContainsFocus)) return;
  // After Escape or Enter the item regains the focus while the editor is still shown. The start of
  // an edit above is therefore passed over and the editor is hidden here.
  editor->SetVisible(false);
}

void LListBoxItem::TakeFocusFromEditor() {
  const RCPtr<LControl> self(this);
  // The editor has to refuse the focus before the item takes it, so that it cannot go straight
  // back. The next edit lifts this in OnConditionsChanged.
  if (!mEditor.IsNull()) mEditor->SetNotFocusable(true);
  SetFocus(true);
}

void LListBoxItem::TakeFocusFromEditorSilently() {
  ChangeEditorSilently([this] { TakeFocusFromEditor(); });
}

ZRRESULT LListBoxItem::HandleKey(const RCPtr<LKeyParam> &key) {
  if (mEditor.IsNull() || key.IsNull()) return 1;
  const uint32_t code = key->GetKey().code;
  // The whole code is compared, modifier bits included, so Shift with Enter is left to others.
  if (code != kEscapeKey && code != kEnterKey) return 1;
  const RCPtr<LControl> self(this);
  // The editor checks its text again when it loses the focus. Enter's text was checked and
  // reported by the editor already; Escape drops the typing: the row's text goes back first.
  if (code == kEscapeKey) SetEditorText(GetText());
  TakeFocusFromEditorSilently();
  return S_OK;
}

ZRRESULT LListBoxItem::HandleNavigationKey(const RCPtr<LKeyParam> &key) {
  if (mEditor.IsNull() || key.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  // Not the silent variant: what was typed before Tab is validated as the editor loses the focus,
  // and this reaches the list as an edit.
  TakeFocusFromEditor();
  KeyCode copy = key->GetKey();
  const bool backward = (copy.code & kKeyCodeShift) != 0;
  if ((copy.code & kKeyCodeCtrl) == 0) {
    // Tab leaves the list when the next stop in that direction lies outside it.
    const RCPtr<LControl> &parent = GetParent();
    const RCPtr<LControl> next =
        parent.IsNull() ? nullptr : parent->GetAdjacentChild(self, backward);
    bool inDirection = false;
    // A neighbour found by wrapping round does not count. With tab positions 0 to 2, going forward
    // from 2 to 0 fails the test 0 > 2, so the key is passed on with Ctrl added and Shift kept.
    if (!next.IsNull() && next.Get() != this) {
      const int32_t from = parent->GetChildIndex(this, kOrderTab);
      const int32_t to = parent->GetChildIndex(next.Get(), kOrderTab);
      inDirection = backward ? to < from : to > from;
    }
    if (!inDirection) copy.code = kTabKey | kKeyCodeCtrl | (backward ? kKeyCodeShift : 0);
  }
  // Handlers run by the change of focus may have moved it elsewhere; the key then goes no further,
  // yet still counts as handled.
  if (HasFocus()) OnKeyEvent(RCPtr<LKeyParam>(new LKeyParam(copy, key->IsContained())));
  return S_OK;
}

void LListBoxItem::ShowRowInEditor() {
  auto *combo = dynamic_cast<LComboBox *>(mEditor.Get());
  // Text and number editors need no step here; SetEditorText gives them their content.
  if (combo == nullptr) return;
  // A choice list is merely noted. It is loaded by LoadPendingChoices once the item gains the
  // focus.
  if (dynamic_cast<const LListBox::DataArray *>(mRow.data.Get()) != nullptr) {
    mChoicesPending = true;
    return;
  }
  mChoicesPending = false;
  const RCPtr<LControl> editor = mEditor;
  // The previous row's choices must not be offered for this one. Emptying the list is no
  // choice of the user's, so it is no edit either.
  ChangeEditorSilently([&] {
    if (!combo->GetListBox().IsNull()) {
      combo->SetSelectedIndex(-1);
      combo->GetListBox()->RemoveAllItems();
    }
    combo->SetText(GetText());
  });
}

void LListBoxItem::LoadPendingChoices() {
  if (!mChoicesPending) return;
  auto *combo = dynamic_cast<LComboBox *>(mEditor.Get());
  const auto *choices = dynamic_cast<const LListBox::DataArray *>(mRow.data.Get());
  // The flag can outlast the editor and the row, since ReleaseInternalReferences clears both but
  // not the flag.
  if (combo == nullptr || choices == nullptr) {
    mChoicesPending = false;
    return;
  }
  const RCPtr<LControl> editor = mEditor;
  CAutoBusyIndicator busy("Loading Editable List Item...");
  // Loading selects the row with the shown text: that is the row as it is, not an edit.
  ChangeEditorSilently([&] {
    // The row holds its data as const while the combo box takes a non-const pointer; the cast
    // passes the same array object on.
    combo->SetItemsFromArray(RCPtr<LListBox::DataArray>(const_cast<LListBox::DataArray *>(choices)));
  });
  mChoicesPending = false;
  // The choices were not there when the row came, so its choice was not selected then.
  SetEditorText(GetText());
}

NHRESULT LListBoxItem::OnEditorValidated(const NotificationDistributorRCPtr &,
                                         const ConstNotificationRCPtr &) {
  if (mEditor.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  const RCPtr<LControl> editor = mEditor;
  String text;
  if (auto *combo = dynamic_cast<LComboBox *>(editor.Get())) {
    const RCPtr<LListBox> &list = combo->GetListBox();
    // Without a list, or without data for the selected index, the reported text stays empty.
    const ConstRCPtr<LTaggableObject> chosen =
        list.IsNull() ? nullptr : list->GetItemData(combo->GetSelectedIndex());
    if (!chosen.IsNull()) text = chosen->ToString();
  } else if (auto *number = dynamic_cast<LNumericUpDown *>(editor.Get())) {
    // The editor's value is normalized, so it is converted to the number's own range and written
    // without decimals: 41.7 is reported as "42". SetEditorText converts the other way.
    text = String::Format(L"%0.0f", number->NormalizedToRange(number->GetValue()));
  } else {
    text = editor->GetText();
  }
  // mRow stays unchanged here; the edited text shows up in it when the list passes the row to
  // SetRow.
  Distribute(LNotification::Create(
      kNidItemEdited, ConstRCPtr<LRefCountedObject>(LStringableString::CreateTaggable(text))));
  return 1;
}

ZRRESULT LListBoxItem::SetEditorText(const String &text) {
  if (mEditor.IsNull()) return E_FAIL;
  const RCPtr<LControl> editor = mEditor;
  ChangeEditorSilently([&] {
    if (auto *textBox = dynamic_cast<LTextBox *>(editor.Get())) {
      textBox->SetText(text);
    } else if (auto *combo = dynamic_cast<LComboBox *>(editor.Get())) {
      const RCPtr<LListBox> &list = combo->GetListBox();
      // A combo box without a list gets index -1, that is, no selection.
      combo->SetSelectedIndex(list.IsNull() ? -1 : list->SelectString(text, -1, true));
    } else if (auto *number = dynamic_cast<LNumericUpDown *>(editor.Get())) {
      // An empty text leaves the number as it is.
      if (!text.IsEmpty()) number->SetValue(number->RangeToNormalized(ParseDoubleNumber(text)));
    }
  });
  return S_OK;
}

// ==== Pointer ====

ZRRESULT LListBoxItem::OnDragStart(uint32_t button, int32_t x, int32_t y) {
  const RCPtr<LControl> parent = GetParent();
  if (mForwardDragStart && !parent.IsNull()) {
    const PointT<double> position = GetPosition();
    // Turns the item's coordinates into the list's by adding the item's position: x = 5 in an item
    // at 20 becomes 25. The sum is formed in 64 bits, so it cannot overflow before it is clamped.
    const int64_t px = int64_t{x} + ToInt32(position.x);
    const int64_t py = int64_t{y} + ToInt32(position.y);
    return parent->OnDragStart(button, static_cast<int32_t>(std::clamp<int64_t>(px, INT32_MIN, INT32_MAX)),
                               static_cast<int32_t>(std::clamp<int64_t>(py, INT32_MIN, INT32_MAX)));
  }
  if (!mEditor.IsNull() && HasFocus()) {
    // Taken again, so the editor shows for the press that starts editing.
    const RCPtr<LControl> self(this);
    // Refusing the focus and taking it again makes OnConditionsChanged see it arrive anew. Without
    // this, an item that kept the focus after Enter would not show its editor on the next press.
    SetNotFocusable(true);
    SetNotFocusable(false);
    SetFocus(true);
  }
  return LControl::OnDragStart(button, x, y);
}

}  // namespace ZR
