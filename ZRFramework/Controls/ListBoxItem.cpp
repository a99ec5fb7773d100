#include "ZRFramework/Controls/ListBoxItem.h"

#include <algorithm>
#include <optional>

#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"

namespace ZR {

namespace {

// Escape and Enter pressed without modifiers.
constexpr uint32_t kEscapeKey = 0x201B0000;
constexpr uint32_t kEnterKey = 0x200D0000;
constexpr uint32_t kTabKey = 0x20090000;

// A text as tall as the font's tallest letters, to measure a row.
constexpr const wchar_t kSampleText[] = L"{WXyg|}";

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
  if (rounded <= -2147483648.0) return INT32_MIN;
  if (rounded >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(rounded);
}

}  // namespace

LListBoxItem::LListBoxItem(const RCPtr<LControl> &parent, const String &name)
    : LControl(parent, name) {}

LListBoxItem::~LListBoxItem() { mItemHandlers = nullptr; }

ZRRESULT LListBoxItem::ReleaseInternalReferences() {
  mEditor = nullptr;
  mRow = LListBoxRow();
  return LControl::ReleaseInternalReferences();
}

// ==== Notifications and set-up ====

void LListBoxItem::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                       const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mItemHandlers, sender, notification)) return;
  LControl::ReceiveNotification(sender, notification);
}

ZRRESULT LListBoxItem::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                              NotificationID id) {
  if (!mItemHandlers.IsNull()) mItemHandlers->RemoveHandler(distributor, id);
  return LControl::UnregisterNotification(distributor, id);
}

const wchar_t *LListBoxItem::EditorNotification() const {
  if (dynamic_cast<const LTextBox *>(mEditor.Get()) != nullptr) return kNidTextBoxValidated;
  return nullptr;
}

ZRRESULT LListBoxItem::PostInitialize() {
  mItemHandlers = new LNotificationHandler<LListBoxItem>(this);
  mEditor = GetChild(L"editable");
  for (int32_t i = GetChildCount() - 1; i >= 0; --i) {
    const RCPtr<LControl> child = GetChildAt(static_cast<uint32_t>(i));
    if (child.Get() != mEditor.Get()) child->SetNotFocusable(true);
  }
  if (!mEditor.IsNull()) {
    if (const wchar_t *name = EditorNotification()) {
      mItemHandlers->AddHandler(&LListBoxItem::OnEditorValidated,
                                NotificationDistributorRCPtr(mEditor.Get()), name);
    }
    mEditor->SetVisible(false);
  }
  SetNotFocusable(mEditor.IsNull());
  return S_OK;
}

ZRRESULT LListBoxItem::ApplyCreateParams() {
  // The list's create parameters "LIST_ITEM_..." configure a number editor; no editor class of
  // this build takes them, so nothing of the base rule (focus, tool tip) applies to a row.
  return 1;
}

// ==== Row, text and looks ====

LListBoxItem::String LListBoxItem::GetText() const {
  if (mRow.disabledLook || mRow.data.IsNull()) return String();
  return mRow.data->ToString();
}

ZRRESULT LListBoxItem::SetText(const String &) { return E_FAIL; }

ZRRESULT LListBoxItem::SetRow(const LListBoxRow &row, bool relayout) {
  const RCPtr<LControl> self(this);
  const bool flagsDiffer =
      row.alternate != mRow.alternate || row.disabledLook != mRow.disabledLook;
  const String oldText = GetText();
  const bool dataChanged = row.data.Get() != mRow.data.Get();
  if (dataChanged) mRow.data = row.data;
  mRow.value = row.value;
  mRow.alternate = row.alternate;
  mRow.disabledLook = row.disabledLook;
  mRow.hidden = row.hidden;
  SetValue(row.value);
  const String newText = GetText();
  if (flagsDiffer) {
    UpdateState();
    if (newText == oldText && relayout) UpdateLayout();
  }
  if (dataChanged && !mEditor.IsNull()) SetEditorText(newText);
  ApplyText(newText, relayout);
  return S_OK;
}

int32_t LListBoxItem::GetLookIndex() const {
  const bool selected = mRow.IsSelected();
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
  if (hot && !captured) return group + alternate + 1;
  return group + alternate;
}

ZRRESULT LListBoxItem::UpdateState() {
  const RCPtr<LControl> self(this);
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
  LListBoxRow copy = mRow;
  copy.disabledLook = disabledLook;
  return SetRow(copy, true);
}

int32_t LListBoxItem::GetHeightWithoutText() {
  const bool kept = mRow.disabledLook;
  mRow.disabledLook = true;
  const double height = GetRect().height;
  mRow.disabledLook = kept;
  return static_cast<int32_t>(height);
}

ZRRESULT LListBoxItem::MeasureRow(int32_t &emptyTextWidth, int32_t &rowHeight) {
  const RCPtr<LControl> self(this);
  const String kept = LControl::GetText();
  ApplyText(String(), true);
  emptyTextWidth = ToInt32(GetRect().width);
  ApplyText(String(kSampleText), true);
  rowHeight = ToInt32(GetRect().height);
  ApplyText(kept, true);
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
  if (mEditor.IsNull() || !param->Changed(kConditionHasFocus | kConditionContainsFocus)) return;
  const RCPtr<LControl> editor = mEditor;
  const bool shown =
      editor->IsShown(false) && editor->GetRect().width > 0 && editor->GetRect().height > 0;
  if (param->TurnedOn(kConditionHasFocus) && !shown) {
    editor->SetNotFocusable(false);
    editor->SetVisible(true);
    return;
  }
  // The focus moved into the editor: it stays. Anything else (the focus back on the item from
  // the editor, or gone elsewhere) ends the edit.
  if (param->TurnedOn(kConditionContainsFocus)) return;
  editor->SetVisible(false);
}

void LListBoxItem::TakeFocusFromEditor() {
  const RCPtr<LControl> self(this);
  if (!mEditor.IsNull()) mEditor->SetNotFocusable(true);
  SetFocus(true);
}

void LListBoxItem::TakeFocusFromEditorSilently() {
  const wchar_t *name = EditorNotification();
  LNotificationHandler<LListBoxItem>::Method method;
  if (name == nullptr || mItemHandlers.IsNull() ||
      !mItemHandlers->FindHandler(mEditor.Get(), InternNotificationID(name), method)) {
    TakeFocusFromEditor();
    return;
  }
  CAutoNotificationDisabler<LListBoxItem> silence(
      mItemHandlers, NotificationDistributorRCPtr(mEditor.Get()), name);
  TakeFocusFromEditor();
}

ZRRESULT LListBoxItem::HandleKey(const RCPtr<LKeyParam> &key) {
  if (mEditor.IsNull() || key.IsNull()) return 1;
  const uint32_t code = key->GetKey().code;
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
  TakeFocusFromEditor();
  KeyCode copy = key->GetKey();
  const bool backward = (copy.code & kKeyCodeShift) != 0;
  if ((copy.code & kKeyCodeCtrl) == 0) {
    // Tab leaves the list when the next stop in that direction lies outside it.
    const RCPtr<LControl> &parent = GetParent();
    const RCPtr<LControl> next =
        parent.IsNull() ? nullptr : parent->GetAdjacentChild(self, backward);
    bool inDirection = false;
    if (!next.IsNull() && next.Get() != this) {
      const int32_t from = parent->GetChildIndex(this, kOrderTab);
      const int32_t to = parent->GetChildIndex(next.Get(), kOrderTab);
      inDirection = backward ? to < from : to > from;
    }
    if (!inDirection) copy.code = kTabKey | kKeyCodeCtrl | (backward ? kKeyCodeShift : 0);
  }
  if (HasFocus()) OnKeyEvent(RCPtr<LKeyParam>(new LKeyParam(copy, key->IsContained())));
  return S_OK;
}

NHRESULT LListBoxItem::OnEditorValidated(const NotificationDistributorRCPtr &,
                                         const ConstNotificationRCPtr &) {
  if (mEditor.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  const String text = mEditor->GetText();
  Distribute(LNotification::Create(
      kNidItemEdited, ConstRCPtr<LRefCountedObject>(LStringableString::CreateTaggable(text))));
  return 1;
}

ZRRESULT LListBoxItem::SetEditorText(const String &text) {
  if (mEditor.IsNull()) return E_FAIL;
  const RCPtr<LControl> editor = mEditor;
  if (auto *textBox = dynamic_cast<LTextBox *>(editor.Get())) {
    LNotificationHandler<LListBoxItem>::Method method;
    if (!mItemHandlers.IsNull() &&
        mItemHandlers->FindHandler(textBox, InternNotificationID(kNidTextBoxValidated), method)) {
      CAutoNotificationDisabler<LListBoxItem> silence(
          mItemHandlers, NotificationDistributorRCPtr(textBox), kNidTextBoxValidated);
      textBox->SetText(text);
    } else {
      textBox->SetText(text);
    }
  }
  return S_OK;
}

// ==== Pointer ====

ZRRESULT LListBoxItem::OnDragStart(uint32_t button, int32_t x, int32_t y) {
  const RCPtr<LControl> parent = GetParent();
  if (mForwardDragStart && !parent.IsNull()) {
    const PointT<double> position = GetPosition();
    const int64_t px = int64_t{x} + ToInt32(position.x);
    const int64_t py = int64_t{y} + ToInt32(position.y);
    return parent->OnDragStart(button, static_cast<int32_t>(std::clamp<int64_t>(px, INT32_MIN, INT32_MAX)),
                               static_cast<int32_t>(std::clamp<int64_t>(py, INT32_MIN, INT32_MAX)));
  }
  if (!mEditor.IsNull() && HasFocus()) {
    // Taken again, so the editor shows for the press that starts editing.
    const RCPtr<LControl> self(this);
    SetNotFocusable(true);
    SetNotFocusable(false);
    SetFocus(true);
  }
  return LControl::OnDragStart(button, x, y);
}

}  // namespace ZR
