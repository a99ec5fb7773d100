/*
 * Keeps a combo box's shown text, its optional text box and the selected row of its list in step.
 * Choices made by a client, in the list or by validated text end in SetSelectedIndex, which
 * updates the list, the index and both texts before it tells the clients. Opening runs through
 * ShowDropDown: clients may change the rows first, then PlaceList measures the room, PlanDropDown
 * picks the side, and the list takes the focus. Initialize has to find the list child before rows
 * can be added, as listBox is null until then.
 */
#include "ZRFramework/Controls/ComboBox.h"

#include <algorithm>
#include <cmath>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/ComboView.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/Utilities/Storage/NumberText.h"

namespace ZR {

namespace {

// What the list keeps free between itself and the window's top or bottom edge.
constexpr double kWindowMargin = 5;

// Indexed by the look number that UpdateLook sets, so the order here has to match the kComboLook
// constants.
constexpr const wchar_t *kComboBoxLookNames[kComboLookCount] = {
    L"COMBO_CLOSED",       L"COMBO_CLOSED_FOCUSED",     L"COMBO_CLOSED_HOVER",
    L"COMBO_CLOSED_HOVER_FOCUSED", L"COMBO_OPEN_FOCUSED", L"COMBO_OPEN_HOVER_FOCUSED",
    L"COMBO_DISABLED",
};

// Compares the whole key code. That code also carries kKeyCodeCtrl, so a key pressed together with
// Ctrl does not match the plain key built here.
bool IsKey(const RCPtr<LKeyParam> &key, uint32_t virtualKey) {
  return key->GetKey().code == KeyCode::FromVirtualKey(virtualKey, 0).code;
}

// Null for a null notification and for a payload that is absent or of another class. The const is
// cast away so that the caller can hold the result in a plain RCPtr.
LTextValidationParams *ValidationParamsOf(const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return nullptr;
  return dynamic_cast<LTextValidationParams *>(
      const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
}

}  // namespace

LComboBox::LComboBox(const RCPtr<LControl> &parent, const String &name)
    : LDropDownControl(parent, name) {}

LComboBox::~LComboBox() = default;

void LComboBox::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                    const ConstNotificationRCPtr &notification) {
  // The table is consulted only once the control is created; whatever it does not settle goes on
  // to the drop-down base, which has handlers of its own.
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LDropDownControl::ReceiveNotification(sender, notification);
}

ZRRESULT LComboBox::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                           NotificationID id) {
  // The table exists only from Initialize on, while an unregistration can come earlier. The base
  // is asked in either case, as it keeps its own registrations.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LDropDownControl::UnregisterNotification(distributor, id);
}

RCPtr<LTextBox> LComboBox::GetTextBox() const {
  return RCPtr<LTextBox>(dynamic_cast<LTextBox *>(GetChild(L"textBox").Get()));
}

bool LComboBox::HasTextBox() const { return !GetTextBox().IsNull(); }

// ==== Set-up ====

ZRRESULT LComboBox::ApplyCreateParams() {
  const ZRRESULT result = LControl::ApplyCreateParams();
  // Set ahead of the early return, so that a control without a descriptor or create params starts
  // on row 0 as well. The range is checked in Initialize, where the rows are known.
  initialSelectedIndex = 0;
  const RCPtr<LControlDescriptor> &descriptor = GetDescriptor();
  if (descriptor.IsNull() || descriptor->GetCreateParams().IsNull()) return result;
  String text;
  if (descriptor->GetCreateParams()->FindParam(L"INITIAL_SELECTED_INDEX", text)) {
    initialSelectedIndex = ParseDecimalInt32(text);
  }
  return result;
}

ZRRESULT LComboBox::Initialize() {
  if (LDropDownControl::Initialize() < 0) return E_FAIL;
  // The cast also gives null when a child of that name exists but is no list box, so both cases
  // fail here before any handler is registered.
  listBox = RCPtr<LListBox>(dynamic_cast<LListBox *>(GetChild(L"listBox").Get()));
  if (listBox.IsNull()) return E_FAIL;
  mHandlerTable = new LNotificationHandler<LComboBox>(this);
  const NotificationDistributorRCPtr list(listBox.Get());
  mHandlerTable->AddHandler(&LComboBox::OnListVisibilityChange, list,
                            kNidVisibilityConditionChange);
  mHandlerTable->AddHandler(&LComboBox::OnItemActivated, list, kNidItemActivated);
  const RCPtr<LTextBox> textBox = GetTextBox();
  if (!textBox.IsNull()) {
    const NotificationDistributorRCPtr box(textBox.Get());
    mHandlerTable->AddHandler(&LComboBox::OnTextBoxPassOn, box, kNidTextBoxValidating);
    mHandlerTable->AddHandler(&LComboBox::OnTextBoxValidated, box, kNidTextBoxValidated);
    mHandlerTable->AddHandler(&LComboBox::OnTextBoxPassOn, box, kNidTextBoxTextChange);
    mHandlerTable->AddHandler(&LComboBox::OnTextBoxFocusChange, box,
                              kNidHasFocusConditionChange);
  }
  listBox->SetDropDownMode(true);
  ShowDropDown(false);
  const RCPtr<LStringTable> &table = GetStringTable();
  if (!table.IsNull()) {
    listBox->LoadItemsFromStringTable(table);
    // The starting row is shown without a notification: nobody chose it.
    if (initialSelectedIndex >= 0 && initialSelectedIndex < listBox->GetItemCount() &&
        listBox->SetSelection(initialSelectedIndex, -1, true) >= 0) {
      const ConstRCPtr<LTaggableObject> data = listBox->GetItemData(initialSelectedIndex);
      // The base's SetText is called because the override would go through SetSelectedIndex, which
      // distributes kNidSelectionChange when the row differs from selectedIndex.
      LControl::SetText(data.IsNull() ? String() : data->ToString());
      selectedIndex = initialSelectedIndex;
    }
  }
  return S_OK;
}

ZRRESULT LComboBox::PostInitialize() {
  ShowDropDown(false);
  if (listBox.IsNull()) return E_FAIL;
  const RCPtr<LControlDescriptor> &descriptor = listBox->GetDescriptor();
  const RCPtr<LLayoutDescriptor> designed =
      descriptor.IsNull() ? RCPtr<LLayoutDescriptor>() : descriptor->GetLayout();
  const float scale = GetScaleFactor();
  for (int32_t axis = 0; axis < 2; ++axis) {
    // A designed minimum stays; without one, the list is at least as wide as the combo box
    // and one row high.
    if (!designed.IsNull() && designed->MinSize(axis).absoluteOffset != 0) continue;
    LimitPlacement minimum;
    LimitPlacement maximum;
    if (listBox->GetSizeLimitPlacements(axis, minimum, maximum) < 0) continue;
    // The limits are read as stored and written in pixels.
    minimum.absoluteOffset = axis == 0 ? std::trunc(GetRect().width) : listBox->GetRowHeight();
    // Only the maximum is scaled, because the minimum was just replaced by values already in
    // pixels. At a scale of 1.5, a stored maximum of 200 is written as 300.
    maximum.absoluteOffset *= scale;
    listBox->SetSizeLimitPlacements(axis, minimum, maximum);
  }
  LimitPlacement minimum;
  LimitPlacement maximum;
  // Read again because the loop may have rewritten the limits. Without a maximum height there is
  // nothing to snap yet; PlaceList sizes the list when it opens.
  if (listBox->GetSizeLimitPlacements(1, minimum, maximum) >= 0 && maximum.absoluteOffset > 0) {
    listBox->SnapSizeToRows();
  }
  return S_OK;
}

// ==== Rows and selection ====

int32_t LComboBox::AddItem(const String &text) {
  // Without a list the count is only a filler: InsertItem then returns E_FAIL, or E_INVALIDARG for
  // null data.
  const int32_t count = listBox.IsNull() ? 0 : listBox->GetItemCount();
  return InsertItem(count, LStringableString::CreateTaggable(text));
}

int32_t LComboBox::AddItemObject(const ConstRCPtr<LTaggableObject> &data) {
  const int32_t count = listBox.IsNull() ? 0 : listBox->GetItemCount();
  return InsertItem(count, data);
}

int32_t LComboBox::InsertItem(int32_t index, const ConstRCPtr<LTaggableObject> &data) {
  if (data.IsNull()) return E_INVALIDARG;
  if (listBox.IsNull()) return E_FAIL;
  // Holds a reference to the control until the method returns, since a client that is notified
  // below may drop the last other one. The self variables in the other methods serve the same end.
  const RCPtr<LControl> self(this);
  const int32_t row = listBox->InsertItem(index, data);
  if (row < 0) return row;
  // A row inserted at or above the selected one pushes it down: with row 2 selected, inserting at
  // 1 makes it 3, while inserting at 3 leaves it at 2. With nothing selected, a new row that
  // carries the shown text becomes the selection, so a text set before its row existed still finds
  // it.
  if (selectedIndex >= row) {
    ++selectedIndex;
  } else if (selectedIndex < 0 && data->ToString() == GetText()) {
    SetSelectedIndex(row);
  }
  return row;
}

int32_t LComboBox::SetItemText(int32_t index, const String &text) {
  if (listBox.IsNull() || index < 0 || index >= listBox->GetItemCount()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  const int32_t result = listBox->SetItemData(index, LStringableString::CreateTaggable(text));
  if (index == selectedIndex) {
    ApplyText(text, true);
    const RCPtr<LTextBox> textBox = GetTextBox();
    if (!textBox.IsNull()) textBox->SetText(text);
  }
  return result;
}

int32_t LComboBox::SetItemCount(int32_t count) {
  if (listBox.IsNull()) return E_FAIL;
  const RCPtr<LControl> self(this);
  const int32_t result = listBox->SetItemCount(count);
  // With row 4 selected and the count cut to 3, the selection is dropped but the shown text stays.
  if (selectedIndex >= listBox->GetItemCount()) SetSelectedIndex(-1);
  // An open list is laid out afresh for the new number of rows. With a parent, this also
  // distributes kNidDropDownOpening again.
  if (IsDropDownShown()) ShowDropDown(true);
  return result;
}

int32_t LComboBox::SetItems(const RCPtrArray<LTaggableObject, 1, 0> &items) {
  const RCPtr<DataArray> array(new DataArray());
  array->AddItems(items);
  return SetItemsFromArray(array);
}

int32_t LComboBox::SetItemsFromArray(const RCPtr<DataArray> &array) {
  if (array.IsNull()) return E_INVALIDARG;
  if (listBox.IsNull()) return E_FAIL;
  const RCPtr<LControl> self(this);
  const int32_t result = listBox->SetItemsFromArray(array);
  if (result < 0) return result;
  // The old index says nothing about the new rows, so the row is looked up by the shown text, with
  // case respected whatever caseSensitive says. If the text moved from row 1 to row 0, clients get
  // a selection change although the text is the same; if it is gone, the selection is cleared and
  // the text kept.
  SetSelectedIndex(listBox->SelectString(GetText(), -1, true));
  return S_OK;
}

int32_t LComboBox::SetSelectedIndex(int32_t index) {
  if (listBox.IsNull()) {
    selectedIndex = -1;
    return -1;
  }
  const RCPtr<LControl> self(this);
  if (index < 0) {
    // Clearing sends no notification and leaves the control's text and the text box alone; SetText
    // relies on this to show a text that has no row.
    selectedIndex = -1;
    listBox->ClearSelection();
    return -1;
  }
  const int32_t row = listBox->SetSelection(index, index, true);
  // Compared before selectedIndex is overwritten. Choosing the same row again refreshes the texts
  // but sends nothing.
  const bool changed = row != selectedIndex;
  if (row < 0) {
    selectedIndex = -1;
    return -1;
  }
  selectedIndex = row;
  const ConstRCPtr<LTaggableObject> data = listBox->GetItemData(row);
  const String text = data.IsNull() ? String() : data->ToString();
  ApplyText(text, true);
  const RCPtr<LTextBox> textBox = GetTextBox();
  if (!textBox.IsNull()) textBox->SetText(text);
  // Sent last, when the list, the index and both texts already agree, so a client may read any of
  // them from its handler. The member is returned, not the local row, because such a handler may
  // have selected another row.
  if (changed) Distribute(LNotification::Create(kNidSelectionChange));
  return selectedIndex;
}

ConstRCPtr<LTaggableObject> LComboBox::GetItemData(int32_t index) const {
  if (listBox.IsNull()) return nullptr;
  return listBox->GetItemData(index);
}

ZRRESULT LComboBox::SetReadOnly(bool readOnly) {
  const RCPtr<LTextBox> textBox = GetTextBox();
  if (textBox.IsNull()) return E_FAIL;
  return textBox->SetReadOnly(readOnly);
}

void LComboBox::SelectOrAddText(const String &text) {
  SetSelectedIndex(listBox.IsNull() ? -1 : listBox->SelectString(text, -1, caseSensitive));
  if (selectedIndex >= 0 || !addEnteredText || text.IsEmpty()) return;
  // InsertItem may already select the new row if its text is the one shown. The call after it then
  // finds the index unchanged and sends no second notification. An empty text never becomes a row.
  const int32_t row = AddItem(text);
  if (row >= 0) SetSelectedIndex(row);
}

// ==== Text ====

ZRRESULT LComboBox::SetText(const String &text) {
  const RCPtr<LControl> self(this);
  const RCPtr<LTextBox> textBox = GetTextBox();
  if (!textBox.IsNull()) {
    textBox->SetText(text);
    SelectOrAddText(text);
  }
  // Without a text box, an unchanged text ends here and the rows are not searched again.
  if (!ApplyText(text, true)) return 1;
  SetSelectedIndex(listBox.IsNull() ? -1 : listBox->FindString(text, caseSensitive));
  return S_OK;
}

ZRRESULT LComboBox::UpdateLook() {
  const uint32_t conditions = GetConditions();
  const bool hover = (conditions & kConditionHover) != 0;
  // Focus inside a child, such as the text box, counts as focus of the whole combo box.
  const bool focused = (conditions & (kConditionHasFocus | kConditionContainsFocus)) != 0;
  // The order sets the precedence: disabled beats open, and open beats hover and focus. An open
  // list gets a focused look whatever the focus conditions say, as there is no unfocused open
  // look.
  if (!IsEnabled(true)) {
    SetLook(kComboLookDisabled);
  } else if (IsDropDownShown()) {
    SetLook(hover ? kComboLookOpenHoverFocused : kComboLookOpenFocused);
  } else if (hover) {
    SetLook(focused ? kComboLookClosedHoverFocused : kComboLookClosedHover);
  } else {
    SetLook(focused ? kComboLookClosedFocused : kComboLookClosed);
  }
  return S_OK;
}

LComboBox::String LComboBox::GetLookName(uint32_t index) const {
  if (index < static_cast<uint32_t>(kComboLookCount)) return kComboBoxLookNames[index];
  return LControl::GetLookName(index);
}

LComboBox::String LComboBox::GetToolTipText() const {
  if (IsTextTruncated()) return GetText();
  return LControl::GetToolTipText();
}

// ==== Notifications of the list and the text box ====

NHRESULT LComboBox::OnItemActivated(const NotificationDistributorRCPtr &,
                                    const ConstNotificationRCPtr &) {
  if (listBox.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  const int32_t caret = listBox->GetCaretRow();
  // The list has so far followed the pointer on its own; this call makes its caret row the combo
  // box's selection. A caret past the last row, as in an empty list, clears the selection.
  SetSelectedIndex(caret < listBox->GetItemCount() ? caret : -1);
  return 1;
}

NHRESULT LComboBox::OnListVisibilityChange(const NotificationDistributorRCPtr &,
                                           const ConstNotificationRCPtr &) {
  // The list hides itself after a choice, so the look is refreshed from its visibility and not
  // only from ShowDropDown.
  UpdateLook();
  return 0;
}

NHRESULT LComboBox::OnTextBoxPassOn(const NotificationDistributorRCPtr &,
                                    const ConstNotificationRCPtr &notification) {
  // Sent anew from the combo box under the same name and with the same payload, so clients
  // register with the combo box and need not know the text box.
  Distribute(LNotification::Create(notification->GetName().GetData(), notification->GetPayload()));
  return 0;
}

NHRESULT LComboBox::OnTextBoxValidated(const NotificationDistributorRCPtr &,
                                       const ConstNotificationRCPtr &notification) {
  const RCPtr<LControl> self(this);
  const RCPtr<LTextValidationParams> params(ValidationParamsOf(notification));
  // The row is selected, or added, before the notification goes on, so clients that handle it read
  // the index belonging to the validated text.
  if (!params.IsNull()) SelectOrAddText(params->text);
  Distribute(LNotification::Create(kNidTextBoxValidated, notification->GetPayload()));
  return 0;
}

NHRESULT LComboBox::OnTextBoxFocusChange(const NotificationDistributorRCPtr &,
                                         const ConstNotificationRCPtr &notification) {
  const auto *param = dynamic_cast<const LConditionsParam *>(notification->GetPayload().Get());
  // Entering the text box closes the list. Opening is not undone by this, because ShowDropDown
  // ends by giving the focus to the list.
  if (param != nullptr && param->TurnedOn(kConditionHasFocus)) ShowDropDown(false);
  return 0;
}

// ==== Opening the list ====

bool LComboBox::IsDropDownShown() const { return IsPartShown(listBox.Get()); }

LComboBox::DropDownPlacement LComboBox::PlanDropDown(double above, double below, double total,
                                                     double designedMaximum,
                                                     double currentMaximum) {
  DropDownPlacement plan;
  // A list designed with a maximum height opens on the side where all of it fits.
  if (currentMaximum != 0 && designedMaximum > 0 &&
      (designedMaximum <= below || designedMaximum <= above)) {
    plan.below = designedMaximum <= below;
  } else {
    // Below is preferred: it is taken when all rows fit there, even if there is more room above,
    // and also when neither side fits and the room is equal. With 400 of rows, 250 below and 150
    // above, the list opens below with size and maximum 250.
    plan.below = total <= below || below >= above;
  }
  const double room = plan.below ? below : above;
  if (designedMaximum > 0) {
    plan.maximum = std::min(room, designedMaximum);
  } else if (total > room) {
    plan.maximum = room;
  }
  // The size is limited by the room only; the designed maximum travels separately in plan.maximum.
  // With 500 of rows, 300 above, 120 below, a designed maximum of 200 and a current one set, the
  // list opens above with size 300 and maximum 200.
  plan.size = std::min(total, room);
  return plan;
}

void LComboBox::SetListMaximumHeight(double maximum) {
  LimitPlacement minimum;
  LimitPlacement limit;
  if (listBox->GetSizeLimitPlacements(1, minimum, limit) < 0) return;
  // The limits are read as stored and written in pixels.
  const float scale = GetScaleFactor();
  // The minimum is meant to stay as it is, so it has to be scaled before it is written back. At a
  // scale of 1.5, a stored 30 goes back as 45; written as 30, it would shrink with each opening.
  minimum.absoluteOffset *= scale;
  limit.absoluteOffset = maximum;
  listBox->SetSizeLimitPlacements(1, minimum, limit);
}

void LComboBox::PlaceList() {
  double top = GetRootPosition().y;
  top = std::clamp(top, -4503599627370496.0, 4503599627370496.0);
  const double height = GetRect().height;
  double windowHeight = 0;
  // Without a root window, the height of the topmost control stands for the window's.
  if (LRootWindow *window = GetRootWindowSlot().Get()) {
    windowHeight = std::round(window->GetClientScreenRect().height);
  } else {
    RCPtr<LControl> root;
    GetRootControl(root);
    if (!root.IsNull()) windowHeight = std::round(root->GetRect().height);
  }
  // In a window 600 high, a combo box at 400 that is 24 high has 395 above and 171 below. Ten rows
  // of 20 need 200, so without a designed maximum the list opens above at its full height.
  const double above = top - kWindowMargin;
  const double below = windowHeight - (top + height) - kWindowMargin;
  const double total = static_cast<double>(listBox->GetItemCount()) * listBox->GetRowHeight();
  const RCPtr<LControlDescriptor> &descriptor = listBox->GetDescriptor();
  const double designedMaximum = descriptor.IsNull() || descriptor->GetLayout().IsNull()
                                     ? 0.0
                                     : descriptor->GetLayout()->MaxSize(1).absoluteOffset;
  LimitPlacement minimum;
  LimitPlacement maximum;
  double currentMaximum = 0;
  // Has to be read before SetListMaximumHeight replaces it. On a later opening this is the limit
  // the earlier one left, which may be 0 even for a list that once had one.
  if (listBox->GetSizeLimitPlacements(1, minimum, maximum) >= 0) {
    currentMaximum = maximum.absoluteOffset;
  }
  const DropDownPlacement plan =
      PlanDropDown(above, below, total, designedMaximum, currentMaximum);
  SetListMaximumHeight(plan.maximum);
  AnchoredPosition position;
  SizePlacement size;
  if (listBox->GetPositionPlacement(1, position, size) < 0) return;
  // Below: its top at the combo box's bottom; above: its bottom at the combo box's top.
  position.anchor = plan.below ? 0.0f : 1.0f;
  position.placement.kind = kPositionParent;
  position.placement.name = String();
  position.placement.relativeOffset = plan.below ? 1.0f : 0.0f;
  position.placement.absoluteOffset = 0;
  position.docked = false;
  size.absoluteOffset = plan.size;
  listBox->SetPositionPlacement(1, position, size);
  // Comes last because the room is seldom a whole number of rows, and snapping needs the final
  // size and maximum.
  listBox->SnapSizeToRows();
}

ZRRESULT LComboBox::ShowDropDown(bool show) {
  if (listBox.IsNull()) return E_FAIL;
  const RCPtr<LControl> self(this);
  const RCPtr<LListBox> list = listBox;
  if (!show) {
    list->SetVisible(false);
    return S_OK;
  }
  list->PrepareToShow();
  // Without a parent there is nothing to place the list against, so it is shown where it is and no
  // opening notification is sent.
  if (GetParent().IsNull()) {
    list->SetVisible(true);
  } else {
    // Distributed before the list is measured and searched, so a client can fill in or change the
    // rows now and have them count for the height and the selected row.
    Distribute(LNotification::Create(kNidDropDownOpening));
    PlaceList();
    // The lowest row with the shown text ends selected; without one, the first row.
    const String shown = GetText();
    bool found = false;
    for (int32_t row = list->GetItemCount() - 1; row >= 0; --row) {
      const ConstRCPtr<LTaggableObject> data = list->GetItemData(row);
      if ((data.IsNull() ? String() : data->ToString()) != shown) continue;
      list->SetSelection(row, -1, true);
      list->EnsureVisible(row);
      found = true;
    }
    // This marks row 0 in the list only. selectedIndex and the shown text stay as they are until a
    // row is activated, so closing the list with Escape chooses nothing.
    if (!found && list->GetItemCount() > 0) {
      list->SetSelection(0, -1, true);
      list->EnsureVisible(0);
    }
    list->SetVisible(true);
  }
  // A press that opened the list goes on in the list: dragging into it and releasing over a
  // row chooses that row.
  if (list->IsDropDownMode() && (GetConditions() & kConditionLeftPressed) != 0) {
    // Converted in a copy, as ConvertPointFrom changes its argument and pressPoint is to stay in
    // the combo box's coordinates.
    PointT<double> press = pressPoint;
    list->ConvertPointFrom(this, press);
    list->OnDragStart(kButtonLeft, static_cast<int32_t>(RoundHalfAway(press.x)),
                      static_cast<int32_t>(RoundHalfAway(press.y)));
  }
  list->SetFocus(true);
  return S_OK;
}

// ==== Pointer and keys ====

void LComboBox::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  const RCPtr<LControl> self(this);
  // Taken before the base's rule opens the list, which hands this press on to it.
  if (!param.IsNull() && param->TurnedOn(kConditionLeftPressed)) {
    // The point comes in the coordinates that GetRect uses, so the origin is taken off: a press at
    // x 130 on a combo box at x 100 is kept as 30.
    pressPoint = {param->GetPoint().x - GetRect().x, param->GetPoint().y - GetRect().y};
  }
  LDropDownControl::OnConditionsChanged(param);
  // Follows the base call, which may have opened the list, and the look depends on whether it is
  // open.
  UpdateLook();
}

ZRRESULT LComboBox::OnKeyDown(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  if (!IsDropDownShown()) {
    if (IsKey(key, kVirtualKeyDown) || IsKey(key, kVirtualKeyReturn)) {
      ShowDropDown(true);
      return S_OK;
    }
  } else if (IsKey(key, kVirtualKeyEscape)) {
    ShowDropDown(false);
    return S_OK;
  }
  return 1;
}

ZRRESULT LComboBox::HandleKey(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return E_INVALIDARG;
  // Escape is answered with ShowDropDown's result even if the list is already closed; hiding it
  // again does no more than that.
  if (IsKey(key, kVirtualKeyEscape)) return ShowDropDown(false);
  return 1;
}

ZRRESULT LComboBox::HandleNavigationKey(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return E_INVALIDARG;
  const RCPtr<LTextBox> box = GetTextBox();
  // The last entry of the key's path is the child that passed the key up, which tells a Tab from
  // the text box apart from one that came from elsewhere.
  const bool fromTextBox = !box.IsNull() && key->GetLastInPath().Get() == box.Get();
  if (!fromTextBox || GetParent().IsNull() || (key->GetKey().code & kKeyCodeCtrl) != 0) {
    return LDropDownControl::HandleNavigationKey(key);
  }
  const RCPtr<LControl> self(this);
  // The combo box adds itself to the path first, so that the parent can see which of its children
  // the key came from and move on from there.
  key->GetPath().AddItem(self);
  const RCPtr<LControl> parent = GetParent();
  return parent->HandleNavigationKey(key);
}

}  // namespace ZR
