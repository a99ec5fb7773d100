/*
 * Shows a menu as a list of rows, one per item of a descriptor tree, and sends the chosen item's
 * notification to a target. A menu given from outside is cloned, gets its hot-key texts and is
 * turned into rows by RebuildItems, which also fits the popup's size. Each submenu is a child
 * popup showing an item of its parent's tree, so selection, closing and key handling walk up and
 * down that chain. Hovering opens and closes submenus after a delay counted in idle processing.
 * Two flags steer closing: mKeepOpen spares a popup from its next focus call, and mClosing stops a
 * close from starting twice.
 */
#include "ZRFramework/Controls/PopupMenu.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/ComboMenu.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Renderer/RendererServices.h"
#include "ZRFramework/System/KeyCode.h"
#include "ZRFramework/System/WindowAppServices.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// A pressed virtual key, whatever modifiers are held.
bool IsKeyDown(const KeyCode &key, uint32_t virtualKey) {
  return (key.code & kKeyCodePressed) != 0 && key.GetVirtualKey() == virtualKey;
}

// Clamps before the cast, because converting a double outside the int32_t range is undefined:
// 3000000000.0 becomes 2147483647.
int32_t RoundToInt(double value) {
  const double rounded = RoundHalfAway(value);
  return static_cast<int32_t>(std::clamp<double>(rounded, INT32_MIN, INT32_MAX));
}

// The display text of the first key the command has in the first map that binds it.
String HotKeyTextOf(const std::vector<const HotKeyMap *> &maps, const String &command) {
  // The order of the maps is their priority. A map that knows the command but has no key for it is
  // passed over, so a later map can still supply the text.
  if (command.IsEmpty()) return String();
  for (const HotKeyMap *map : maps) {
    if (map == nullptr || !map->Contains(command)) continue;
    const Array<KeyCode> keys = map->GetKeyCodes(command);
    if (keys.GetCount() == 0) continue;
    return KeyCodeToDisplayText(keys.GetConstPtrAt(0)->code);
  }
  return String();
}

// Walks the whole tree, since a submenu item is itself a menu descriptor. A submenu row gets no
// text of its own, and a text already present is kept, so running this again fills just the items
// that are still empty.
void FillHotKeyTexts(const std::vector<const HotKeyMap *> &maps, LMenuDescriptor &menu) {
  for (const RCPtr<LMenuItemDescriptor> &item : menu.GetItems()) {
    if (item.IsNull()) continue;
    if (item->IsSubmenu()) {
      FillHotKeyTexts(maps, *item);
      continue;
    }
    if (!item->GetHotKeyText().IsEmpty()) continue;
    item->SetHotKeyText(HotKeyTextOf(maps, item->GetNotificationId()));
  }
}

}  // namespace

// ==== The row control ====

LMenuListBoxItem::LMenuListBoxItem(const RCPtr<LControl> &parent, const String &name)
    : LCheckedListBoxItem(parent, name) {}

// Looks the label up by name each time and gives null when the child is missing or is no label, so
// callers have to test the result.
RCPtr<LLabel> LMenuListBoxItem::GetHotKeyLabel() const {
  return RCPtr<LLabel>(dynamic_cast<LLabel *>(GetChild(L"hotKeyLabel").Get()));
}

ZRRESULT LMenuListBoxItem::SetHotKeyText(const String &text) {
  const RCPtr<LLabel> label = GetHotKeyLabel();
  if (!label.IsNull()) label->SetText(text);
  return S_OK;
}

// The row's data is the menu item that RebuildItems stored with SetItem. A row without such data
// counts as disabled.
bool LMenuListBoxItem::IsRowEnabled() const {
  const auto *item = dynamic_cast<const LMenuItemDescriptor *>(GetRow().data.Get());
  return item != nullptr && item->IsEnabled();
}

// Keeps the base's look for a selected row and for the looks from kItemLookUnselectedDisabled
// upwards. Any other look, such as one for hovering, is replaced by the plain or the alternate
// unselected look.
int32_t LMenuListBoxItem::GetLookIndex() const {
  const int32_t look = LCheckedListBoxItem::GetLookIndex();
  // Were the hover to light a row as well, Down with the pointer resting on a row (or gone from
  // the window, which a menu that keeps the keys outlives) would show two lit rows, and Return
  // would run the one the user did not mean.
  if (GetRow().IsSelected() || look >= kItemLookUnselectedDisabled) return look;
  return GetRow().alternate ? kItemLookUnselectedAlt : kItemLookUnselected;
}

// ==== Set-up ====

LPopupMenu::LPopupMenu(const RCPtr<LControl> &parent, const String &name)
    : LCheckedListBox(parent, name) {}

LPopupMenu::~LPopupMenu() = default;

// The popup's own table is asked first and can end the matter there; otherwise the list gets the
// notification too. Until the control is created, everything goes straight to the list.
void LPopupMenu::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                     const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mPopupHandlers, sender, notification)) return;
  LCheckedListBox::ReceiveNotification(sender, notification);
}

ZRRESULT LPopupMenu::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                            NotificationID id) {
  // The same distributor and id may be registered in both tables, so the popup's entry is removed
  // and the call still goes on to the list.
  if (!mPopupHandlers.IsNull()) mPopupHandlers->RemoveHandler(distributor, id);
  return LCheckedListBox::UnregisterNotification(distributor, id);
}

ZRRESULT LPopupMenu::ReleaseInternalReferences() {
  // Ends the idle processing while the popup is still whole; clearing the members alone would
  // leave it begun.
  StopHoverTimer();
  mPopupHandlers = nullptr;
  mMenu = nullptr;
  mOpenSubmenu = nullptr;
  mOpenItem = nullptr;
  mTarget = nullptr;
  mUpdater = nullptr;
  return LCheckedListBox::ReleaseInternalReferences();
}

ZRRESULT LPopupMenu::Initialize() {
  // The list makes its first row controls while it initialises: the table must be there.
  mPopupHandlers = new LNotificationHandler<LPopupMenu>(this);
  if (LCheckedListBox::Initialize() < 0) return E_FAIL;
  const RCPtr<LControl> self(this);
  ApplyDefaultSize();
  // The menu bar is not focusable, yet its menus must take the focus.
  SetFocusScope(true);
  // The check boxes are passive here: the marks are set from the items' checked state by
  // RebuildItems, ApplyItemState and UpdateItemControl.
  SetDropDownMode(true);
  SetCheckBoxesPassive(true);
  const RCPtr<LStringTable> &table = GetStringTable();
  // Without a string table the popup starts with no menu, which is no error: S_FALSE is returned
  // and SetMenuDescriptor can supply one later. Until then mMenu is null, a case the other methods
  // test for.
  if (table.IsNull()) return S_FALSE;
  LStringTable::StringPairs pairs;
  table->GetStringsWithPrefix(String(), pairs);
  LMenuDescriptor::Entries entries;
  for (int32_t i = 0; i < pairs.GetCount(); ++i) {
    entries.AddItem(*pairs.GetConstPtrAt(static_cast<uint32_t>(i)));
  }
  const RCPtr<LMenuDescriptor> menu = LMenuDescriptor::CreateFromStrings(entries);
  if (menu.IsNull()) return E_INVALIDARG;
  return TakeMenu(menu);
}

ZRRESULT LPopupMenu::PostInitialize() {
  LCheckedListBox::PostInitialize();
  // A menu is drawn over whatever lies around its owner.
  SetClipToParent(false);
  // Starts hidden. ShowAtCursor or the parent's OpenSubmenu makes it visible once it has been
  // placed.
  SetVisible(false);
  ApplyDefaultSize();
  return S_OK;
}

// Supplies a minimum size for each axis whose designed limits are not both set. Across, a missing
// minimum becomes the present width without its fraction, so 180.6 gives 180; down, it becomes the
// height of one row. An axis with both limits designed is left alone.
void LPopupMenu::ApplyDefaultSize() {
  const RCPtr<LControlDescriptor> &descriptor = GetDescriptor();
  const RCPtr<LLayoutDescriptor> designed =
      descriptor.IsNull() ? RCPtr<LLayoutDescriptor>() : descriptor->GetLayout();
  if (!designed.IsNull()) {
    for (int32_t axis = 0; axis < 2; ++axis) {
      const LimitPlacement &minimum = axis == 0 ? designed->minSizeX : designed->minSizeY;
      const LimitPlacement &maximum = axis == 0 ? designed->maxSizeX : designed->maxSizeY;
      if (minimum.absoluteOffset != 0 && maximum.absoluteOffset != 0) continue;
      LimitPlacement lowest;
      LimitPlacement highest;
      if (GetSizeLimitPlacements(axis, lowest, highest) < 0) continue;
      if (lowest.absoluteOffset == 0) {
        if (axis == 0) {
          lowest.absoluteOffset = std::trunc(GetRect().width);
        } else {
          lowest.absoluteOffset = rowHeight;
          lowest.relativeOffset = 0.0f;
        }
      }
      SetSizeLimitPlacements(axis, lowest, highest);
    }
  }
  // Measured again from the next row control.
  emptyTextWidth = -1;
}

ZRRESULT LPopupMenu::ApplyDescriptor(const RCPtr<LControlDescriptor> &descriptor) {
  const ZRRESULT result = LCheckedListBox::ApplyDescriptor(descriptor);
  // A new descriptor can change fonts and sizes that the rows were measured with, so they are
  // built again from the menu already held. While no menu has been taken there is nothing to
  // rebuild.
  if (result >= 0 && !mMenu.IsNull()) {
    const RCPtr<LControl> self(this);
    ClearSelection();
    RebuildItems();
  }
  return result;
}

// ==== The menu ====

ZRRESULT LPopupMenu::TakeMenu(const RCPtr<LMenuDescriptor> &menu) {
  const RCPtr<LControl> self(this);
  ClearSelection();
  CloseSubmenu();
  mMenu = menu->Clone();
  AssignHotKeyTexts(mMenu);
  return RebuildItems();
}

ZRRESULT LPopupMenu::SetMenuDescriptor(const RCPtr<LMenuDescriptor> &menu) {
  if (menu.IsNull()) return E_INVALIDARG;
  return TakeMenu(menu);
}

void LPopupMenu::SetReceiver(const RCPtr<LNotificationReceiver> &receiver) {
  // The first receiver stays: a later one, or null, is ignored without an error.
  // SetNotificationTarget follows the same rule but reports it with E_FAIL.
  if (receiver.IsNull() || !mTarget.IsNull()) return;
  mTarget = receiver;
  if (!mMenu.IsNull()) {
    AssignHotKeyTexts(mMenu);
    RebuildItems();
  }
}

ZRRESULT LPopupMenu::SetNotificationTarget(const RCPtr<LNotificationQueue> &queue) {
  if (queue.IsNull() || queue->GetPostingReceiver().IsNull()) return E_INVALIDARG;
  if (!mTarget.IsNull()) return E_FAIL;
  mTarget = RCPtr<LNotificationReceiver>(queue->GetPostingReceiver().Get());
  // The target decides which hot-key maps apply, so the texts are looked up again. The rows follow
  // because a longer text can widen the menu.
  if (!mMenu.IsNull()) {
    AssignHotKeyTexts(mMenu);
    RebuildItems();
  }
  return S_OK;
}

// Steps over all enclosing popups, so a submenu three levels deep finds the same owner as the top
// popup. Null when there is no ancestor but popups.
RCPtr<LControl> LPopupMenu::GetOwnerControl() const {
  for (LControl *control = GetParent().Get(); control != nullptr;
       control = control->GetParent().Get()) {
    if (dynamic_cast<LPopupMenu *>(control) == nullptr) return RCPtr<LControl>(control);
  }
  return nullptr;
}

// An explicit target wins; otherwise the owner control receives the commands. Null when there is
// neither, in which case ActivateItem sends nothing.
RCPtr<LNotificationReceiver> LPopupMenu::GetNotificationTarget() const {
  if (!mTarget.IsNull()) return mTarget;
  const RCPtr<LControl> owner = GetOwnerControl();
  return RCPtr<LNotificationReceiver>(owner.Get());
}

RCPtr<LPopupMenu> LPopupMenu::GetParentPopup() const {
  return RCPtr<LPopupMenu>(dynamic_cast<LPopupMenu *>(GetParent().Get()));
}

bool LPopupMenu::IsSubmenu() const { return !GetParentPopup().IsNull(); }

RCPtr<LPopupMenu> LPopupMenu::GetTopPopup() const {
  // The const_cast is needed because the method is const yet hands out a counted pointer to a
  // popup that callers may change. For a popup that is no submenu the result is the popup itself.
  RCPtr<LPopupMenu> top(const_cast<LPopupMenu *>(this));
  for (RCPtr<LPopupMenu> parent = GetParentPopup(); !parent.IsNull();
       parent = parent->GetParentPopup()) {
    top = parent;
  }
  return top;
}

// Looks down through the open submenus and up through the parents. The popup itself is not counted
// as part of its chain, so dragging back over it does not start a new drag.
bool LPopupMenu::IsInMenuChain(const LControl *control) const {
  if (control == nullptr || control == this) return false;
  for (const LPopupMenu *below = mOpenSubmenu.Get(); below != nullptr;
       below = below->mOpenSubmenu.Get()) {
    if (below == control) return true;
  }
  for (RCPtr<LPopupMenu> above = GetParentPopup(); !above.IsNull();
       above = above->GetParentPopup()) {
    if (above.Get() == control) return true;
  }
  return false;
}

RCPtr<LMenuListBoxItem> LPopupMenu::GetMenuItemControl(int32_t index) const {
  const RCPtr<LListBoxItem> item = LListBox::GetItemControl(index);
  return RCPtr<LMenuListBoxItem>(dynamic_cast<LMenuListBoxItem *>(item.Get()));
}

RCPtr<LMenuItemDescriptor> LPopupMenu::GetSelectedItem() const {
  // caretRow is tested against the row count, so a caret that is negative or lies past the end of
  // a shortened list gives null instead of an item.
  if (mMenu.IsNull() || caretRow < 0 || caretRow >= GetItemCount()) return nullptr;
  return mMenu->GetItem(caretRow);
}

// ==== Hot-key texts ====

ZRRESULT LPopupMenu::AssignHotKeyTexts(const RCPtr<LMenuDescriptor> &menu) {
  // Both refusals come before any map is collected. The first also guarantees an owner below: with
  // no explicit target, a target can have come from GetOwnerControl alone. The second lets the
  // next branch use the window without a further test.
  if (menu.IsNull() || GetNotificationTarget().IsNull()) return E_FAIL;
  const RCPtr<LRootWindow> &window = GetRootWindowSlot();
  if (!mTarget.IsNull() && window.IsNull()) return E_FAIL;
  std::vector<const HotKeyMap *> maps;
  if (!mTarget.IsNull()) {
    // Commands posted to the window's queue are the ones its own hot keys send.
    if (mTarget.Get() == static_cast<LNotificationReceiver *>(window->GetPostingReceiver().Get()) &&
        !window->GetHotKeyManager().IsNull()) {
      maps.push_back(&window->GetHotKeyManager()->GetHotKeyMap());
    }
  } else {
    const RCPtr<LControl> owner = GetOwnerControl();
    // The maps are listed from the nearest outwards: the owner's own keys, those of its window,
    // then the application's. HotKeyTextOf takes the first match, so a key bound on the owner is
    // the one displayed even when the application binds the same command.
    maps.push_back(&owner->GetLocalHotKeys());
    const RCPtr<LRootWindow> &ownerWindow = owner->GetRootWindowSlot();
    if (!ownerWindow.IsNull() && !ownerWindow->GetHotKeyManager().IsNull()) {
      maps.push_back(&ownerWindow->GetHotKeyManager()->GetHotKeyMap());
    }
  }
  IControlBaseServices *services = GetControlBaseServices();
  const RCPtr<LGlobalHotKeyManager> application =
      services == nullptr ? RCPtr<LGlobalHotKeyManager>() : services->GetHotKeyManager();
  if (!application.IsNull()) maps.push_back(&application->GetHotKeyMap());
  FillHotKeyTexts(maps, *menu);
  return S_OK;
}

// ==== Rows ====

ZRRESULT LPopupMenu::RebuildItems() {
  // Can be called whenever the menu, its texts or the fonts change. It sets the row count,
  // measures with the last row control, fills the rows while collecting the widest text and the
  // number of separators, and then fits height and width.
  if (mMenu.IsNull()) return S_OK;
  const RCPtr<LControl> self(this);
  const int32_t count = mMenu->GetItemCount();
  SetItemCount(count);
  // The last row control serves as the pattern for measuring. While there is none, nothing can be
  // measured and S_FALSE is returned with the row count already set.
  const RCPtr<LMenuListBoxItem> last = GetMenuItemControl(GetItemControlCount() - 1);
  if (last.IsNull()) return S_FALSE;
  if (emptyTextWidth < 0) {
    // The check mark on the left, the room right of the hot-key text, and a gap between the
    // texts.
    int32_t left = 0;
    int32_t right = 0;
    if (const RCPtr<LButton> checkBox = last->GetCheckBox(); !checkBox.IsNull()) {
      left = static_cast<int32_t>(checkBox->GetRect().x + checkBox->GetRect().width);
    }
    if (const RCPtr<LLabel> label = last->GetHotKeyLabel(); !label.IsNull()) {
      right = static_cast<int32_t>(last->GetRect().width -
                                   (label->GetRect().x + label->GetRect().width));
    }
    // The part of a row's width that belongs to no text. With a check box ending at 24 and a
    // hot-key label ending at 190 in a row 200 wide, this gives 24 + 10 + 20 = 54. It is kept
    // until ApplyDefaultSize resets it to -1.
    emptyTextWidth = left + right + 20;
  }
  mSeparatorHeight = last->GetHeightWithoutText();
  // Both totals start afresh, or a second rebuild would count the separators twice and a menu
  // could never become narrower again.
  mSeparatorCount = 0;
  contentWidth = 0;
  for (int32_t i = 0; i < count; ++i) {
    const RCPtr<LMenuItemDescriptor> item = mMenu->GetItem(i);
    const bool separator = item->IsSeparator();
    SetItem(i, ConstRCPtr<LTaggableObject>(item.Get()), 0.0, item->IsSubmenu(), separator);
    SetItemChecked(i, item->IsChecked());
    SetItemDisabledLook(i, separator);
    if (separator) ++mSeparatorCount;
    const RCPtr<LListBoxItem> control = LListBox::GetItemControl(GetItemControlIndex(i));
    if (!control.IsNull()) control->UpdateLayout();
    contentWidth = std::max(contentWidth, GetDesiredItemWidth(i));
  }
  // The separators count now: the height follows them.
  FitHeightToRows(GetTotalItemsHeight());
  // The scroll bar's width is added to the widest row, so that the bar takes no room from the
  // texts.
  FitWidthToContent(static_cast<int32_t>(GetScrollBarSizes().width) + contentWidth);
  // A menu filled while it is being made has grown before the list watches its size.
  FillVisibleArea();
  UpdateItemControls(0);
  return S_OK;
}

int32_t LPopupMenu::GetDesiredItemWidth(int32_t item) const {
  if (mMenu.IsNull() || item < 0 || item >= mMenu->GetItemCount()) return 0;
  const RCPtr<LMenuItemDescriptor> descriptor = mMenu->GetItem(item);
  // Every item is measured with the fonts of the last row control, whether or not the item has a
  // control of its own. Without a control or a renderer, the width is just the text-free part.
  // With that part at 54 and texts of 80.4 and 30.3, the result is 111 + 54 = 165.
  const RCPtr<LMenuListBoxItem> control = GetMenuItemControl(GetItemControlCount() - 1);
  const RCPtr<LMeasurementRenderer> renderer = GetMeasurementRenderer();
  float width = 0.0f;
  if (!control.IsNull() && !renderer.IsNull()) {
    const RCPtr<LFont> &font = control->GetFont();
    if (!font.IsNull()) {
      width += renderer->MeasureText(descriptor->GetText(), ConstRCPtr<LFont>(font.Get())).width;
    }
    const RCPtr<LLabel> label = control->GetHotKeyLabel();
    if (!label.IsNull() && !label->GetFont().IsNull()) {
      width += renderer
                   ->MeasureText(descriptor->GetHotKeyText(),
                                 ConstRCPtr<LFont>(label->GetFont().Get()))
                   .width;
    }
  }
  return RoundToInt(width) + std::max(emptyTextWidth, 0);
}

int32_t LPopupMenu::GetTotalItemsHeight() const {
  const int32_t rows = GetItemCount();
  // Separators have their own height. Ten rows with two separators, at 20 for a row and 6 for a
  // separator, make 8 * 20 + 2 * 6 = 172.
  return (rows - mSeparatorCount) * rowHeight + mSeparatorCount * mSeparatorHeight;
}

// Disabled items and separators cannot be selected, nor can a row outside the menu.
bool LPopupMenu::IsItemSelectable(int32_t row) const {
  if (mMenu.IsNull() || row < 0 || row >= mMenu->GetItemCount()) return false;
  const RCPtr<LMenuItemDescriptor> item = mMenu->GetItem(row);
  return item->IsEnabled() && !item->IsSeparator();
}

// Rows stand in the order of mMenu, and OpenSubmenu and ActivateItem use the row number as the
// item's index. Swapping rows alone would break that match, so it is refused.
int32_t LPopupMenu::SwapItems(int32_t, int32_t) { return E_NOTIMPL; }

int32_t LPopupMenu::CreateItemControls() {
  const int32_t result = LCheckedListBox::CreateItemControls();
  if (result < 0 || mPopupHandlers.IsNull()) return result;
  // The control just made is the last one. Its hover changes are subscribed here, so each new row
  // control gets its handler as the list grows.
  const RCPtr<LListBoxItem> item = LListBox::GetItemControl(GetItemControlCount() - 1);
  if (!item.IsNull()) {
    mPopupHandlers->AddHandler(&LPopupMenu::OnItemHoverChange,
                               NotificationDistributorRCPtr(item.Get()), kNidHoverConditionChange);
  }
  return result;
}

// Row controls are reused for different rows, so whatever an earlier item left behind must be
// overwritten: both branches set the hot-key text, the enabled state and the check mark.
int32_t LPopupMenu::UpdateItemControl(int32_t row, int32_t &itemControlIndex) {
  const int32_t result = LCheckedListBox::UpdateItemControl(row, itemControlIndex);
  if (result < 0 || itemControlIndex < 0) return result;
  const RCPtr<LMenuListBoxItem> control = GetMenuItemControl(itemControlIndex);
  if (control.IsNull()) return result;
  const RCPtr<LMenuItemDescriptor> item =
      mMenu.IsNull() || row >= GetItemCount() ? nullptr : mMenu->GetItem(row);
  if (!item.IsNull()) {
    control->SetHotKeyText(item->GetHotKeyText());
    control->SetDisabledLook(item->IsSeparator());
    control->SetEnabled(item->IsEnabled());
    // The check mark is lit with its row.
    const bool lit = IsItemSelected(row);
    control->SetCheckBoxLook(
        item->IsChecked() ? (lit ? kMenuCheckLookOnHover : kMenuCheckLookOn) : kMenuCheckLookOff,
        true);
  } else {
    // A control beyond the last item is emptied and disabled, so no text or mark of an earlier
    // item remains in it.
    control->SetHotKeyText(String());
    control->SetEnabled(false);
    control->ShowLook(0, true);
    control->SetCheckBoxLook(kMenuCheckLookOff, true);
  }
  // The hot-key text is drawn in the colour of the item text.
  const RCPtr<LLabel> label = control->GetHotKeyLabel();
  // Read after the branches above, because they can change which look is active.
  const RCPtr<LLook> &look = control->GetLook(control->GetActiveLookIndex());
  if (!label.IsNull() && !look.IsNull() && !look->GetTextPart().IsNull()) {
    label->SetLookTextPart(look->GetTextPart(), label->GetActiveLookIndex());
  }
  return result;
}

NHRESULT LPopupMenu::OnItemHoverChange(const NotificationDistributorRCPtr &sender,
                                       const ConstNotificationRCPtr &notification) {
  const auto *item = dynamic_cast<LListBoxItem *>(sender.Get());
  const auto *param = dynamic_cast<const LConditionsParam *>(notification->GetPayload().Get());
  if (item == nullptr || param == nullptr) return NH_FORWARD_TO_BASE;
  // A disabled item is not selected by the pointer: the list does not hear of it.
  if (!item->IsEnabled(false)) return 1;
  IWindowAppServices *services = GetWindowAppServices();
  if (services == nullptr) return NH_FORWARD_TO_BASE;
  if (param->TurnedOn(kConditionHoverOrHighlighted)) {
    const int32_t row = GetRowOfItemControl(item);
    if (!mMenu.IsNull() && row >= 0 && row < GetItemCount() && row < mMenu->GetItemCount()) {
      const String &help = mMenu->GetItem(row)->GetHelpText();
      if (!help.IsEmpty()) services->SetStatusText(help, false);
    }
  } else if (param->TurnedOff(kConditionHoverOrHighlighted)) {
    services->ResetStatusText(false);
  }
  return NH_FORWARD_TO_BASE;
}

// ==== Item states ====

ZRRESULT LPopupMenu::UpdateItemStates() {
  // The updater is found once, from the target when that is a control, and then kept. Without one
  // the items keep the states they have, and S_FALSE says so.
  if (mUpdater.IsNull()) {
    const RCPtr<LNotificationReceiver> target = GetNotificationTarget();
    auto *control = dynamic_cast<LControl *>(target.Get());
    if (control != nullptr) mUpdater = control->GetMenuItemUpdater();
    if (mUpdater.IsNull()) return S_FALSE;
  }
  if (mMenu.IsNull()) return S_OK;
  const RCPtr<LControl> self(this);
  const RCPtr<LMenuItemUpdater> updater = mUpdater;
  ClearSelection();
  // The updater is foreign code and may change the menu while it is asked. Going from the last row
  // to the first, with the bounds tested anew each time, steps over indexes that no longer exist.
  // Submenus and separators are not asked about.
  for (int32_t i = mMenu->GetItemCount() - 1; i >= 0; --i) {
    if (mMenu.IsNull() || i >= mMenu->GetItemCount()) continue;
    const RCPtr<LMenuItemDescriptor> item = mMenu->GetItem(i);
    if (item->IsSubmenu() || item->IsSeparator()) continue;
    MenuItemState state;
    // The updater receives the present state and alters what it wants, so whatever it leaves
    // untouched compares equal in ApplyItemState and causes no work.
    mMenu->GetItemState(i, state);
    updater->QueryMenuItemState(mMenu, i, item->GetNotificationId(), state);
    ApplyItemState(i, state);
  }
  return S_OK;
}

bool LPopupMenu::ApplyItemState(int32_t index, const MenuItemState &state) {
  if (mMenu.IsNull() || index < 0 || index >= mMenu->GetItemCount()) return false;
  const RCPtr<LMenuItemDescriptor> item = mMenu->GetItem(index);
  const bool textChanged = state.text != item->GetText();
  // Returns false when nothing differs, which spares the row a redraw each time the menu is shown.
  if (state.enabled == item->IsEnabled() && state.checked == item->IsChecked() && !textChanged) {
    return false;
  }
  if (!item->IsSeparator()) item->SetEnabled(state.enabled);
  if (!item->IsSeparator() && !item->IsSubmenu()) item->SetChecked(state.checked);
  if (textChanged) {
    item->SetText(state.text);
    // A new text can change the widest row, so the whole menu is measured again; a changed mark or
    // enabled state needs just its own row.
    RebuildItems();
  }
  if (index < GetItemCount()) {
    SetItemChecked(index, item->IsChecked());
    RefreshRow(index);
  }
  return true;
}

// ==== Submenus ====

ZRRESULT LPopupMenu::OpenSubmenu(int32_t index) {
  if (mMenu.IsNull() || index < 0 || index >= mMenu->GetItemCount() || index >= GetItemCount()) {
    return S_FALSE;
  }
  const RCPtr<LMenuItemDescriptor> item = mMenu->GetItem(index);
  if (!item->IsSubmenu()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  CloseSubmenu();
  const RCPtr<LControlDescriptor> &own = GetDescriptor();
  if (own.IsNull() || GetLayout().IsNull()) return E_FAIL;
  RCPtr<LLayoutDescriptor> layout;
  GetLayout()->CopyToNew(layout);
  const RCPtr<LControlDescriptor> descriptor = own->CreateSubControlDescriptor(L"submenu");
  descriptor->SetLayout(layout);
  // A submenu closed a moment ago still waits for its removal under the same name.
  ProcessClosingQueue();
  // Set before the child is made: should the focus come back to this popup meanwhile, SetFocus
  // would otherwise take it as a reason to close the menu.
  mKeepOpen = true;
  const RCPtr<LControl> made = CreateFromDescriptor(descriptor, self);
  const RCPtr<LPopupMenu> submenu(dynamic_cast<LPopupMenu *>(made.Get()));
  if (submenu.IsNull()) return E_FAIL;
  mOpenSubmenu = submenu;
  mOpenItem = item;
  // Handed down before the items are shown, because ShowItemsOfParentItem looks up hot-key texts
  // through the target.
  submenu->mTarget = mTarget;
  submenu->mAutoClose = mAutoClose;
  submenu->mUpdater = mUpdater;
  submenu->ShowItemsOfParentItem(index);

  // Right of the item, or left of the popup where the window ends; moved up where it would
  // cross the bottom.
  const RCPtr<LRootWindow> &window = GetRootWindowSlot();
  const SizeT<int32_t> client = window.IsNull() ? SizeT<int32_t>{0, 0} : window->GetClientSize();
  const int32_t w = RoundToInt(submenu->GetRect().width);
  const int32_t h = RoundToInt(submenu->GetRect().height);
  const PointT<double> position = GetRootPosition();
  const RectT<double> insets = GetClientInsets(-1);
  // The point from which this popup's children are placed, in window coordinates. The item
  // rectangle and the offsets below are relative to it, hence the sums with rx and ry in the tests
  // against the window.
  const int32_t rx = RoundToInt(position.x + insets.x - GetScrollOffset().x);
  const int32_t ry = RoundToInt(position.y + insets.y - GetScrollOffset().y);
  const RectT<double> itemRect = GetItemRect(index);
  const int32_t itemRight = static_cast<int32_t>(itemRect.x + itemRect.width);
  int32_t x = itemRight;
  // With a window 800 wide, rx 500, an item ending at 150 and a submenu 200 wide, 850 does not
  // fit, so x becomes -200 and the submenu starts at 300 in the window. If the left side would be
  // cut off as well, it returns to the right.
  if (client.width < w + x + rx) {
    x = -w;
    if (rx + x < 0) x = itemRight;
  }
  int32_t y = static_cast<int32_t>(itemRect.y);
  if (client.height < h + y + ry) {
    // With a window 600 high, ry 350 and a submenu 200 high at y 100, the bottom would be at 650,
    // so y becomes 600 - 350 - 200 = 50. If the top would then leave the window, y is 0, level
    // with the popup's own rows.
    y = client.height - ry - h;
    if (ry + y < 0) y = 0;
  }
  const int32_t offsets[2] = {x, y};
  for (int32_t axis = 0; axis < 2; ++axis) {
    AnchoredPosition anchored;
    SizePlacement size;
    if (submenu->GetPositionPlacement(axis, anchored, size) < 0) continue;
    anchored.placement.relativeOffset = 0.0f;
    anchored.placement.absoluteOffset = offsets[axis];
    submenu->SetPositionPlacement(axis, anchored, size);
  }
  submenu->SetVisible(true);
  return S_OK;
}

ZRRESULT LPopupMenu::ShowItemsOfParentItem(int32_t index) {
  const RCPtr<LPopupMenu> parent = GetParentPopup();
  if (parent.IsNull() || parent->mMenu.IsNull() || index < 0 ||
      index >= parent->mMenu->GetItemCount() || index >= parent->GetItemCount()) {
    return E_INVALIDARG;
  }
  const RCPtr<LMenuItemDescriptor> item = parent->mMenu->GetItem(index);
  if (!item->IsSubmenu()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  // No clone here: the submenu works on the very item in the parent's tree, so states and texts
  // set in it are still there when it is opened again.
  mMenu = RCPtr<LMenuDescriptor>(item.Get());
  CloseSubmenu();
  AssignHotKeyTexts(mMenu);
  return RebuildItems();
}

// Closes from the deepest level outwards, and may be called with nothing open. It also ends a
// pending hover, so a delay started for the old submenu cannot fire later.
ZRRESULT LPopupMenu::CloseSubmenu() {
  StopHoverTimer();
  if (!mOpenSubmenu.IsNull()) {
    const RCPtr<LControl> self(this);
    const RCPtr<LPopupMenu> submenu = mOpenSubmenu;
    // Hiding and removing the child can bring the focus back here. The flag makes SetFocus accept
    // that once instead of closing this popup.
    mKeepOpen = true;
    submenu->CloseSubmenu();
    submenu->SetVisible(false);
    RemoveChild(RCPtr<LControl>(submenu.Get()));
    mOpenSubmenu = nullptr;
  }
  mOpenItem = nullptr;
  return S_OK;
}

// Called by the submenu when its selection moves: on the way there the pointer may have crossed
// other rows of this popup. The row that opened the submenu is selected again, and the timer that
// would have closed the submenu is stopped.
void LPopupMenu::SyncSelectionWithOpenSubmenu() {
  if (mOpenItem.IsNull() || GetSelectedItem().Get() == mOpenItem.Get() || mMenu.IsNull()) return;
  for (int32_t row = std::min(GetItemCount(), mMenu->GetItemCount()) - 1; row >= 0; --row) {
    if (mMenu->GetItem(row).Get() != mOpenItem.Get()) continue;
    SetSelection(row, -1, true);
    break;
  }
  StopHoverTimer();
}

void LPopupMenu::StartHoverTimer() {
  // Each call restarts the delay, but idle processing is begun once; mHoverTimerArmed keeps every
  // begin paired with one end.
  mHoverTimerStart = GetApplicationTime();
  if (mHoverTimerArmed) return;
  mHoverTimerArmed = true;
  BeginIdleProcessing();
}

void LPopupMenu::StopHoverTimer() {
  if (!mHoverTimerArmed) return;
  mHoverTimerArmed = false;
  EndIdleProcessing();
}

// Starts or stops the hover delay for the new row. A submenu row under the pointer waits to open,
// a return to the row of the open submenu cancels the wait, and a plain row beside an open submenu
// waits to close it.
void LPopupMenu::OnSelectionChanged() {
  LCheckedListBox::OnSelectionChanged();
  const RCPtr<LMenuItemDescriptor> selected = GetSelectedItem();
  if (selected.IsNull()) return;
  const RCPtr<LControl> self(this);
  if (const RCPtr<LPopupMenu> parent = GetParentPopup(); !parent.IsNull()) {
    parent->SyncSelectionWithOpenSubmenu();
  }
  if (selected->IsSubmenu() && selected.Get() != mOpenItem.Get()) {
    // Only a row under the pointer waits to open; a row reached by keys does not.
    const RCPtr<LRootWindow> &window = GetRootWindowSlot();
    if (!window.IsNull() && GetItemControlIndex(caretRow) >= 0) {
      const PointT<int32_t> cursor = window->GetCursorPos();
      const PointT<double> origin = GetRootPosition();
      const PointT<int32_t> local{RoundToInt(cursor.x - origin.x), RoundToInt(cursor.y - origin.y)};
      if (HitTestRow(local) == caretRow) StartHoverTimer();
    }
  } else if (selected.Get() == mOpenItem.Get()) {
    StopHoverTimer();
  }
  if (!selected->IsSubmenu() && !mOpenSubmenu.IsNull()) StartHoverTimer();
}

void LPopupMenu::OnIdle() {
  LCheckedListBox::OnIdle();
  if (!mHoverTimerArmed) return;
  // Unsigned: a wrap of the clock does no harm.
  const uint32_t elapsed = GetApplicationTime() - mHoverTimerStart;
  if (elapsed <= kSubmenuDelayMilliseconds) return;
  const RCPtr<LControl> self(this);
  // CloseSubmenu also disarms the timer, so one delay acts once. What opens next depends on the
  // row selected now, not on the one that started the wait.
  CloseSubmenu();
  const RCPtr<LMenuItemDescriptor> selected = GetSelectedItem();
  if (!selected.IsNull() && selected->IsSubmenu()) OpenSubmenu(caretRow);
}

// ==== Choosing ====

bool LPopupMenu::OnItemActivated() {
  const RCPtr<LMenuItemDescriptor> selected = GetSelectedItem();
  if (selected.IsNull()) return true;
  const RCPtr<LControl> self(this);
  // A submenu item that has a notification of its own is chosen like a plain item; one without it
  // just opens.
  if (selected->IsSubmenu() && selected->GetNotificationId().IsEmpty()) {
    // Opening a submenu chooses nothing: the popup stays open and nobody hears of it.
    if (selected.Get() != mOpenItem.Get()) {
      OpenSubmenu(caretRow);
      if (!mOpenSubmenu.IsNull()) mOpenSubmenu->SetSelection(0, -1, true);
    }
    return false;
  }
  if (const RCPtr<LPopupMenu> parent = GetParentPopup(); !parent.IsNull()) {
    // The parent may get the focus while this submenu goes away, and must not close itself before
    // the item has been sent.
    parent->mKeepOpen = true;
  }
  ActivateItem(selected);
  return true;
}

// The order is: focus back to where it was before the menu bar took it, popup hidden, listeners of
// the top popup told, command sent, menu closed. The command's receiver therefore runs with the
// earlier focus restored and this popup out of sight.
void LPopupMenu::ActivateItem(const RCPtr<LMenuItemDescriptor> &item) {
  const RCPtr<LControl> self(this);
  for (LControl *control = GetParent().Get(); control != nullptr;
       control = control->GetParent().Get()) {
    auto *bar = dynamic_cast<LMainMenu *>(control);
    if (bar == nullptr) continue;
    // The control that had the focus may have been removed from its window since; without a window
    // it is not focused.
    const RCPtr<LControl> previous = bar->GetPreviousFocus();
    if (!previous.IsNull() && !previous->GetRootWindowSlot().IsNull()) previous->SetFocus(true);
    break;
  }
  if (mAutoClose && !mClosing) SetVisible(false);
  const RCPtr<LNotificationReceiver> target = GetNotificationTarget();
  if (!target.IsNull()) {
    const int32_t row = caretRow < GetItemCount() ? caretRow : -1;
    GetTopPopup()->Distribute(LNotification::Create(kNidItemActivated));
    const RCPtr<LMenuActivationParam> param =
        LMenuActivationParam::Create(ConstRCPtr<LMenuDescriptor>(mMenu.Get()), row);
    SendNotificationTo(target.Get(), item->GetNotificationId().GetData(),
                       ConstRCPtr<LRefCountedObject>(param.Get()));
  }
  // Tested again because the receiver may already have closed the menu while handling the command.
  if (mAutoClose && !mClosing) CloseMenu();
}

// A submenu passes the request upwards, marking each level as closing, and the top popup removes
// itself from its parent together with the chain. Closing can call back into this method through
// focus changes; wasClosing then ends the second run at the top.
ZRRESULT LPopupMenu::CloseMenu() {
  const bool wasClosing = mClosing;
  mClosing = true;
  if (const RCPtr<LPopupMenu> parent = GetParentPopup(); !parent.IsNull()) {
    parent->CloseMenu();
    return S_OK;
  }
  if (wasClosing) return S_OK;
  // The parent may hold the last other reference, so this one keeps the popup alive until
  // RemoveChild has returned.
  const RCPtr<LControl> self(this);
  StopHoverTimer();
  CloseSubmenu();
  const RCPtr<LControl> &parent = GetParent();
  if (parent.IsNull()) return S_OK;
  return parent->RemoveChild(self);
}

// ==== Focus, conditions, pointer and keys ====

ZRRESULT LPopupMenu::SetFocus(bool forward) {
  if (mAutoClose && !mClosing) {
    // Focusing a popup that already has the focus closes it, unless mKeepOpen was set by work on a
    // submenu. The flag is used up by this one call, so the next one can close the menu again.
    const bool close = HasOrContainsFocus() && !mKeepOpen;
    mKeepOpen = false;
    // A closed menu leaves; focusing it then would pull the focus away from its owner.
    if (close) return CloseMenu();
  } else {
    mKeepOpen = false;
  }
  return LCheckedListBox::SetFocus(forward);
}

ZRRESULT LPopupMenu::RequestFocus(const RCPtr<LControl> &) { return S_OK; }

void LPopupMenu::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  if (param.IsNull()) return;
  const RCPtr<LControl> self(this);
  const uint32_t focusBits = kConditionHasFocus | kConditionContainsFocus;
  // Losing the focus closes the menu, but just from the top popup, whose focus bits include focus
  // held by a child. The tests for being shown and having a size keep a popup that is still being
  // set up from closing itself.
  if (mAutoClose && !mClosing && param->Changed(focusBits) && !IsSubmenu() &&
      (param->GetConditions() & focusBits) == 0 && IsShown(false) && GetRect().width > 0 &&
      GetRect().height > 0) {
    CloseMenu();
  }
  // Item states are asked for each time the popup appears, so they are up to date when the user
  // sees them.
  if (param->TurnedOn(kConditionShown)) UpdateItemStates();
  if (param->TurnedOff(kConditionShown) && !IsSubmenu()) CloseSubmenu();
}

// While the left button is held, the drag is handed on once the pointer leaves this popup: to a
// title of the menu bar, or to another popup of the same chain. Without a drag, or inside the
// popup, the list's handling is enough.
void LPopupMenu::OnMouseMoved(const RCPtr<LPointWithModifiersParam> &param) {
  LCheckedListBox::OnMouseMoved(param);
  if (param.IsNull() || (GetConditions() & kConditionLeftDragging) == 0) return;
  const PointT<int32_t> point = param->GetPoint();
  if (point.x >= 0 && point.y >= 0 && point.x < GetRect().width && point.y < GetRect().height) {
    return;
  }
  const RCPtr<LRootWindow> window = GetRootWindowSlot();
  if (window.IsNull()) return;
  const RCPtr<LControl> self(this);
  const PointT<double> origin = GetRootPosition();
  // The point is relative to the popup and the hit test wants window coordinates: for a popup at
  // (100, 50), the point (-10, 5) becomes (90, 55).
  const PointT<int32_t> rootPoint{RoundToInt(point.x + origin.x), RoundToInt(point.y + origin.y)};
  PointT<int32_t> local;
  const RCPtr<LControl> hit = window->HitTest(rootPoint, local, false);
  if (hit.IsNull()) return;
  if (dynamic_cast<LComboMenu *>(hit.Get()) != nullptr) {
    // Dragging across the menu bar moves the open menu to the title under the pointer.
    hit->OnDragStart(kButtonLeft, 0, 0);
    return;
  }
  for (LControl *control = hit.Get(); control != nullptr; control = control->GetParent().Get()) {
    if (dynamic_cast<LPopupMenu *>(control) == nullptr) continue;
    if (IsInMenuChain(control)) control->OnDragStart(kButtonLeft, 0, 0);
    // Just the nearest popup around the hit control counts. If it belongs to another chain, the
    // drag is not passed on.
    break;
  }
}

ZRRESULT LPopupMenu::OnKeyDown(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  const KeyCode &code = key->GetKey();
  if (IsKeyDown(code, kVirtualKeyLeft)) {
    // Left closes this submenu through its parent, which also forgets which item was open. In the
    // top popup the key does nothing, but it is still consumed.
    if (const RCPtr<LPopupMenu> parent = GetParentPopup(); !parent.IsNull()) parent->CloseSubmenu();
    return S_OK;
  }
  if (IsKeyDown(code, kVirtualKeyRight)) {
    const RCPtr<LMenuItemDescriptor> selected = GetSelectedItem();
    if (!selected.IsNull() && selected->IsSubmenu()) {
      OpenSubmenu(caretRow);
      // Opened by key, the submenu gets its first row selected, so the arrow keys can go on from
      // there; opened by the hover delay, it gets no selection.
      if (!mOpenSubmenu.IsNull()) mOpenSubmenu->SetSelection(0, -1, true);
    }
    return S_OK;
  }
  if (IsKeyDown(code, kVirtualKeyEscape)) {
    // Escape closes the whole chain, not just this level, since CloseMenu passes the request up to
    // the top.
    if (mAutoClose && !mClosing) CloseMenu();
    return S_OK;
  }
  return LCheckedListBox::OnKeyDown(key);
}

ZRRESULT LPopupMenu::ShowAtCursor() {
  const RCPtr<LRootWindow> window = GetRootWindowSlot();
  const RCPtr<LControl> &parent = GetParent();
  if (window.IsNull() || parent.IsNull()) return S_OK;
  const RCPtr<LControl> self(this);
  const PointT<int32_t> cursor = window->GetCursorPos();
  const SizeT<int32_t> client = window->GetClientSize();
  // Where the parent's children are placed from, in window coordinates.
  const PointT<double> parentPosition = parent->GetRootPosition();
  const RectT<double> insets = parent->GetClientInsets(-1);
  const PointT<double> &scroll = parent->GetScrollOffset();
  const int32_t origin[2] = {
      RoundToInt(parentPosition.x) + RoundToInt(insets.x) - RoundToInt(scroll.x),
      RoundToInt(parentPosition.y) + RoundToInt(insets.y) - RoundToInt(scroll.y)};
  const int32_t pointer[2] = {cursor.x, cursor.y};
  const int32_t rootSize[2] = {client.width, client.height};
  const int32_t size[2] = {RoundToInt(GetRect().width), RoundToInt(GetRect().height)};
  for (int32_t axis = 0; axis < 2; ++axis) {
    int32_t t = pointer[axis];
    // With a window 800 wide, a popup 200 wide and the pointer at 700, t becomes 600; a parent
    // origin of 50 then gives an offset of 550. A popup larger than the window starts at 0, so its
    // beginning stays visible.
    if (rootSize[axis] < size[axis] + t) t = rootSize[axis] - size[axis];
    if (t < 0) t = 0;
    AnchoredPosition position;
    SizePlacement sizePlacement;
    if (GetPositionPlacement(axis, position, sizePlacement) < 0) continue;
    position.placement.relativeOffset = 0.0f;
    position.placement.absoluteOffset = t - origin[axis];
    position.docked = true;
    SetPositionPlacement(axis, position, sizePlacement);
  }
  SetVisible(true);
  // The test is needed because SetFocus on a popup that already has the focus would close it.
  if (!HasFocus()) SetFocus(true);
  return S_OK;
}

}  // namespace ZR
