// The keyboard focus inside a window's control tree, and the way a key event travels: from the
// focused control to its local hot keys and key hook, to the siblings that listen for sibling
// keys, to Tab navigation, and finally to the hot keys of the window and of the application.
#include <algorithm>
#include <vector>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/RootWindow.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// The control's own part is asked first: a walk through its descendants only when it cannot
// take the focus itself. Asking CanTakeFocus here would walk them twice on every level, and so
// as often as two to the power of the tree's depth.
bool CanReceiveFocus(const LControl &control) {
  return control.IsFocusableItself() || control.HasFocusableDescendant();
}

// The second test rejects codes marked as holding no key, such as the one GetLocalHotKey returns
// when a command has no hot key.
bool IsTabKey(const KeyCode &key) {
  return key.GetVirtualKey() == kVirtualKeyTab && (key.code & kKeyCodeNoKey) == 0;
}

// Passes a key on to the application's hot keys; 1 when nobody uses it.
ZRRESULT OfferToApplication(const KeyCode &key) {
  IControlBaseServices *services = GetControlBaseServices();
  if (services == nullptr) return S_FALSE;
  const RCPtr<LGlobalHotKeyManager> manager = services->GetHotKeyManager();
  return manager.IsNull() ? S_FALSE : manager->HandleKey(key);
}

// The window's hot keys, then the application's.
ZRRESULT OfferToHotKeys(LRootWindow *rootWindow, const KeyCode &key) {
  // Any answer other than S_FALSE from the window's manager counts as handled and keeps the key
  // from the application.
  if (rootWindow != nullptr && !rootWindow->GetHotKeyManager().IsNull() &&
      rootWindow->GetHotKeyManager()->HandleKey(key) != S_FALSE) {
    return S_OK;
  }
  return OfferToApplication(key);
}

}  // namespace

// ==== Who may take the focus ====

bool LControl::CanTakeFocus() const { return IsFocusableItself() && !HasFocusableDescendant(); }

// A root control or a focus scope decides for itself; for other controls the parent can also rule
// the focus out.
bool LControl::IsFocusableItself() const {
  if (!IsUsable() || mNotFocusable) return false;
  if (mParent.IsNull() || mFocusScope) return true;
  return !mParent->IsNotFocusable(true);
}

// An unusable or not-focusable control hides its whole subtree from the focus search, so its
// children are not even asked.
bool LControl::HasFocusableDescendant() const {
  if (!IsUsable() || mNotFocusable) return false;
  for (int32_t i = mChildren.GetCount() - 1; i >= 0; --i) {
    const LControl &child = *mChildren.GetConstAt(static_cast<uint32_t>(i), kOrderInsertion);
    if (CanReceiveFocus(child)) return true;
  }
  return false;
}

RCPtr<LControl> LControl::GetFocusedChild() const {
  for (int32_t i = mChildren.GetCount() - 1; i >= 0; --i) {
    const RCPtr<LControl> &child = mChildren.GetConstAt(static_cast<uint32_t>(i), kOrderInsertion);
    if (child->HasOrContainsFocus()) return child;
  }
  return nullptr;
}

// Walks the tab order as a ring and skips unusable children. With three children, forward from
// position 2 leads to 0 and backward from 0 leads to 2. A sole child is its own neighbour if it is
// usable; with several children, null means that no other one is usable. It tests usability, not
// focusability, so callers must still check CanReceiveFocus.
RCPtr<LControl> LControl::GetAdjacentChild(const RCPtr<LControl> &child, bool backward) const {
  if (child.IsNull() || child->mParent.Get() != this) return nullptr;
  const int32_t count = mChildren.GetCount();
  const int32_t position = GetChildIndex(child.Get(), kOrderTab);
  if (position < 0) return nullptr;
  const auto step = [count, backward](int32_t at) {
    return backward ? (at == 0 ? count - 1 : at - 1) : (at + 1 == count ? 0 : at + 1);
  };
  int32_t next = step(position);
  if (next == position) return child->IsUsable() ? child : nullptr;
  while (next != position) {
    const RCPtr<LControl> &candidate = mChildren.GetConstAt(static_cast<uint32_t>(next), kOrderTab);
    if (candidate->IsUsable()) return candidate;
    next = step(next);
  }
  return nullptr;
}

// Searches in tab order, starting at position 0. A container counts as a hit when something inside
// it can take the focus, because SetFocus then descends into it.
RCPtr<LControl> LControl::GetFirstFocusableChild() const {
  if (mChildren.GetCount() == 0) return nullptr;
  const RCPtr<LControl> start = mChildren.GetConstAt(0, kOrderTab);
  if (CanReceiveFocus(*start)) return start;
  for (RCPtr<LControl> child = GetAdjacentChild(start, false);
       !child.IsNull() && child.Get() != start.Get(); child = GetAdjacentChild(child, false)) {
    if (CanReceiveFocus(*child)) return child;
  }
  return nullptr;
}

RCPtr<LControl> LControl::GetLastFocusableChild() const {
  if (mChildren.GetCount() == 0) return nullptr;
  const RCPtr<LControl> start =
      mChildren.GetConstAt(static_cast<uint32_t>(mChildren.GetCount() - 1), kOrderTab);
  if (CanReceiveFocus(*start)) return start;
  for (RCPtr<LControl> child = GetAdjacentChild(start, true);
       !child.IsNull() && child.Get() != start.Get(); child = GetAdjacentChild(child, true)) {
    if (CanReceiveFocus(*child)) return child;
  }
  return nullptr;
}

// ==== Moving the focus ====

ZRRESULT LControl::SetFocus(bool forward) {
  const RCPtr<LControl> self(this);
  LRootWindow *rootWindow = FindRootWindow();
  // The present holder may refuse to let go. This is asked before any flag changes, so a refusal
  // leaves the tree as it was.
  if (!mHasFocus && rootWindow != nullptr && !rootWindow->GetFocusControl().IsNull() &&
      !rootWindow->GetFocusControl()->CanLoseFocus()) {
    return E_FAIL;
  }
  const bool canTake = CanTakeFocus();
  if (mHasFocus && canTake) return S_OK;
  if (HasFocusableDescendant()) {
    // Focus that is already inside stays with its present branch as long as that branch can still
    // receive it; otherwise a new target is chosen below.
    if (mContainsFocus) {
      const RCPtr<LControl> focused = GetFocusedChild();
      if (focused.IsNull()) return E_FAIL;
      if (CanReceiveFocus(*focused)) return focused->SetFocus(forward);
    }
    // The direction picks the end of the tab order, so tabbing backward into a container lands on
    // its last focusable child.
    const RCPtr<LControl> target = forward ? GetFirstFocusableChild() : GetLastFocusableChild();
    return target.IsNull() ? E_FAIL : target->SetFocus(forward);
  }
  if (canTake) {
    mHasFocus = true;
    ZRRESULT result = S_OK;
    if (mContainsFocus) {
      // The focus moves up from a descendant to this control.
      mContainsFocus = false;
      // GetFocusedChild reads the children's flags, so it still finds the old branch after this
      // control's own mContainsFocus has been cleared.
      const RCPtr<LControl> focused = GetFocusedChild();
      result = focused.IsNull() ? E_FAIL : focused->LoseFocus();
    } else if (!mParent.IsNull()) {
      result = mParent->OnDescendantFocused(self) ? S_OK : S_FALSE;
    }
    // Must follow the release of the old holder: its LoseFocus calls ClearFocus on the root
    // window, which would otherwise come after the new control was registered.
    if (rootWindow != nullptr) rootWindow->SetFocusControl(self);
    UpdateConditions();
    return result;
  }
  RCPtr<LControl> root;
  GetRootControl(root);
  if (!mHasFocus && !root.IsNull()) {
    // A root that can neither take the focus nor pass it on leaves the focus where it is
    // instead of asking itself again without end.
    if (root.Get() != this && root->HasOrContainsFocus()) return root->SetFocus(true);
    return S_FALSE;
  }
  return E_FAIL;
}

// Called on the parent of the control gaining focus, and climbs until it meets an ancestor that
// already contains or holds the focus. Say a root has branches A and B, and focus moves from a
// child of A to a child of B. B sets mContainsFocus and calls the root; the root already has the
// flag, so it tells A to lose the focus and climbs no further.
bool LControl::OnDescendantFocused(const RCPtr<LControl> &child) {
  const RCPtr<LControl> self(this);
  if (mContainsFocus) {
    // The old holder lies in another branch below this control.
    for (int32_t i = mChildren.GetCount() - 1; i >= 0; --i) {
      const RCPtr<LControl> other = mChildren.GetAt(static_cast<uint32_t>(i), kOrderInsertion);
      if (other.Get() != child.Get() && other->HasOrContainsFocus()) {
        return other->LoseFocus() >= 0;
      }
    }
    return false;
  }
  mContainsFocus = true;
  // This control was the holder itself, so its ancestors already carry mContainsFocus and the
  // climb can stop here.
  if (mHasFocus) {
    mHasFocus = false;
    UpdateConditions();
    return true;
  }
  if (!mParent.IsNull()) mParent->OnDescendantFocused(self);
  UpdateConditions();
  return true;
}

// Follows the flags down to the holder, clearing mContainsFocus on the way; the holder then clears
// the window's focus. Returns 1 when a holder was reached and 0 when a control on the way had no
// focused child.
ZRRESULT LControl::LoseFocus() {
  const RCPtr<LControl> self(this);
  if (mHasFocus) {
    mHasFocus = false;
    UpdateConditions();
    if (LRootWindow *rootWindow = FindRootWindow()) rootWindow->ClearFocus();
    return 1;
  }
  mContainsFocus = false;
  const RCPtr<LControl> focused = GetFocusedChild();
  const ZRRESULT result = focused.IsNull() ? E_FAIL : focused->LoseFocus();
  UpdateConditions();
  return result >= 0 ? 1 : 0;
}

// Climbs to the nearest control whose own and parent's settings allow focus and calls SetFocus
// there. The result is S_OK even if that call fails, so callers cannot use it to learn whether the
// focus moved.
ZRRESULT LControl::RequestFocus(const RCPtr<LControl> &) {
  if (!mNotFocusable &&
      (mParent.IsNull() || mFocusScope || !mParent->IsNotFocusable(true))) {
    SetFocus(true);
    return S_OK;
  }
  if (!mParent.IsNull()) mParent->RequestFocus(RCPtr<LControl>(this));
  return S_OK;
}

// Keeps mNotFocusable and the sign of the layout's tabStop in step: negative means not focusable.
// A tabStop of 3 becomes -3 and later 3 again, while 0 becomes -1 and then 1. Without a layout
// only the flag changes, and no focus is moved.
void LControl::SetNotFocusable(bool notFocusable) {
  if (mLayout.IsNull()) {
    mNotFocusable = notFocusable;
    return;
  }
  int32_t &tabStop = mLayout->tabStop;
  const bool agrees = notFocusable ? tabStop < 0 : tabStop >= 0;
  if (mNotFocusable == notFocusable && agrees) return;
  mNotFocusable = notFocusable;
  // A not-focusable control always sorts first in the tab order.
  if (!agrees) tabStop = tabStop == 0 ? -1 : -tabStop;
  // tabStop is written directly into the layout, past the parent's child collection, so the
  // collection has to be told that something changed.
  if (!mParent.IsNull()) mParent->mChildren.IncrementChangeCount();
  // A parent holding the focus must give it up once a child can receive it, as CanTakeFocus
  // demands. In the opposite case, a holder that becomes not focusable hands over to its parent,
  // whose SetFocus looks for another child or takes the focus itself.
  if (CanReceiveFocus(*this) && !mParent.IsNull() && mParent->mHasFocus) {
    SetFocus(true);
  } else if (notFocusable && mHasFocus && !mParent.IsNull()) {
    mParent->SetFocus(true);
  }
}

// ==== Keys ====

ZRRESULT LControl::OnKeyEvent(const RCPtr<LKeyParam> &key) {
  if (key.IsNull() || !IsUsable()) return S_FALSE;
  const RCPtr<LControl> self(this);
  const RCPtr<LSiblingKeyParam> offer(new LSiblingKeyParam(key->GetKey(), self));
  // The control's own hot keys come before OnKeyDown. The notification has no distributor, and the
  // answer comes back through the shared offer object, where 0 means used.
  ReceiveNotification(NotificationDistributorRCPtr(),
                      LNotification::Create(kNidSiblingKey, offer));
  if (offer->GetResult() == 0) return S_OK;
  if (OnKeyDown(key) != S_FALSE) return S_OK;
  // The parent reads the last path entry as the source of the key, both to skip it among the
  // siblings and to find its place in the tab order. It must therefore be added before the key
  // goes up.
  key->GetPath().AddItem(self);
  LRootWindow *rootWindow = FindRootWindow();
  if (IsTabKey(key->GetKey())) {
    // The release of Tab is dropped: the press has moved the focus already.
    if ((key->GetKey().code & kKeyCodePressed) == 0 || mWantsTab) return S_OK;
    if (!mParent.IsNull()) {
      mParent->HandleNavigationKey(key);
    } else if (rootWindow != nullptr) {
      rootWindow->FocusNextRootWindow(key);
    }
    return S_OK;
  }
  if (!mParent.IsNull()) return mParent->HandleKey(key);
  return OfferToHotKeys(rootWindow, key->GetKey());
}

// Asks the listeners registered on this control, then goes straight to the hot keys; the key is
// not offered to the listeners of higher ancestors.
ZRRESULT LControl::HandleKey(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return E_INVALIDARG;
  if (SendSiblingKey(key) == S_OK) return S_OK;
  return OfferToHotKeys(FindRootWindow(), key->GetKey());
}

// Delivers one shared offer to the registered clients in turn and stops at the first that sets its
// result to 0. S_FALSE means that nobody used the key, so HandleKey goes on to the hot keys.
ZRRESULT LControl::SendSiblingKey(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return E_INVALIDARG;
  const ClientPoolRCPtr pool = GetClientPool(InternNotificationID(kNidSiblingKey));
  if (pool.IsNull() || pool->GetRegistrationCount() == 0) return S_FALSE;
  Array<uint32_t> order;
  GetNavigationOrder(key, *pool, order);
  const RCPtr<LControl> source = key->GetLastInPath();
  const RCPtr<LSiblingKeyParam> offer(new LSiblingKeyParam(key->GetKey(), source));
  const ConstNotificationRCPtr notification = LNotification::Create(kNidSiblingKey, offer);
  const NotificationDistributorRCPtr sender(this);
  // The order list is walked from its end, so the entries that GetNavigationOrder puts first are
  // asked last.
  for (int32_t j = order.GetCount() - 1; j >= 0; --j) {
    const int32_t index = static_cast<int32_t>(*order.GetConstPtrAt(static_cast<uint32_t>(j)));
    const NotificationClientRCPtr client = pool->GetClientAt(index);
    if (client.IsNull()) continue;
    // The source has already had its turn in OnKeyEvent.
    if (!source.IsNull() && dynamic_cast<LControl *>(client.Get()) == source.Get()) continue;
    // A client called earlier in this loop may have changed the registrations, so the stored index
    // is checked again before delivery.
    if (index < pool->GetRegistrationCount()) pool->DeliverAt(sender, index, notification);
    if (offer->GetResult() == 0) return S_OK;
  }
  return S_FALSE;
}

// Fills order with pool indexes: leading not-focusable entries first, then the focusable ones
// after the source, then those up to and including it. With focusable children at 0 to 3 and the
// source at 1, the list is 2, 3, 0, 1. SendSiblingKey reads it backward, skips the source, and so
// asks 0, 3, 2.
ZRRESULT LControl::GetNavigationOrder(const RCPtr<LKeyParam> &key,
                                      const LNotificationClientPool &pool,
                                      Array<uint32_t> &order) {
  order.RemoveAll();
  struct Entry {
    uint32_t index;
    int32_t key;
    bool focusable;
  };
  std::vector<Entry> entries;
  // Clients that are not direct children get rising keys from INT32_MIN, so they sort ahead of the
  // children's tab positions and keep their registration order.
  int32_t counter = INT32_MIN;
  const int32_t count = pool.GetRegistrationCount();
  for (int32_t j = 0; j < count; ++j) {
    const NotificationClientRCPtr client = pool.GetClientAt(j);
    const LControl *control = dynamic_cast<const LControl *>(client.Get());
    Entry entry{static_cast<uint32_t>(j), 0, false};
    if (control != nullptr) {
      entry.key = control->mParent.Get() == this ? GetChildIndex(control, kOrderTab) : counter++;
      entry.focusable = !control->mNotFocusable;
    } else {
      entry.key = counter++;
    }
    entries.push_back(entry);
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry &a, const Entry &b) { return a.key < b.key; });
  size_t firstFocusable = 0;
  while (firstFocusable < entries.size() && !entries[firstFocusable].focusable) {
    order.AddItem(entries[firstFocusable].index);
    ++firstFocusable;
  }
  const RCPtr<LControl> source = key.IsNull() ? nullptr : key->GetLastInPath();
  const int32_t sourcePosition = !source.IsNull() && source->mParent.Get() == this
                                     ? GetChildIndex(source.Get(), kOrderTab)
                                     : -1;
  size_t split = firstFocusable;
  while (split < entries.size() && entries[split].key <= sourcePosition) ++split;
  if (split == entries.size()) split = firstFocusable;
  for (size_t i = split; i < entries.size(); ++i) order.AddItem(entries[i].index);
  for (size_t i = firstFocusable; i < split; ++i) order.AddItem(entries[i].index);
  return S_OK;
}

// Moves the focus to the next child that can receive it. A contained key may wrap around within
// this container; any other key is passed up at the end of the tab order, so that focus continues
// beside the container.
ZRRESULT LControl::HandleNavigationKey(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  const bool backward = (key->GetKey().code & kKeyCodeShift) != 0;
  LRootWindow *rootWindow = FindRootWindow();
  const auto passUp = [&](const RCPtr<LKeyParam> &passed) {
    // Adding this container to the path makes it the source for the parent, which then searches
    // from the container's own tab position.
    passed->GetPath().AddItem(self);
    if (!mParent.IsNull()) {
      mParent->HandleNavigationKey(passed);
    } else if (rootWindow != nullptr) {
      rootWindow->FocusNextRootWindow(passed);
    }
  };
  if ((key->GetKey().code & kKeyCodeCtrl) != 0) {
    // Ctrl+Tab leaves this container and moves among the containers one level up.
    KeyCode tab;
    tab.code = backward ? 0x2000009u : 0x9u;
    tab.sides = 0;
    tab.repeat = 0;
    passUp(RCPtr<LKeyParam>(new LKeyParam(tab, false)));
    return S_OK;
  }
  RCPtr<LControl> source = key->GetLastInPath();
  RCPtr<LControl> next = GetAdjacentChild(source, backward);
  while (!next.IsNull() && next.Get() != source.Get()) {
    if (!key->IsContained()) {
      const int32_t nextPosition = GetChildIndex(next.Get(), kOrderTab);
      const int32_t sourcePosition = GetChildIndex(source.Get(), kOrderTab);
      const bool wrapped =
          backward ? nextPosition >= sourcePosition : nextPosition <= sourcePosition;
      // With three children and the source at 2, forward gives position 0, which is not greater
      // than 2, so the key leaves the container. The equality covers a sole child that is its own
      // neighbour.
      if (wrapped) {
        passUp(key);
        return S_OK;
      }
    }
    if (CanReceiveFocus(*next)) {
      next->SetFocus(!backward);
      return S_OK;
    }
    // GetAdjacentChild skips unusable children, so the loop would not come back to an unusable
    // source. The first candidate replaces it as the end mark.
    if (!source->IsUsable()) source = next;
    next = GetAdjacentChild(next, backward);
  }
  if (!key->IsContained()) passUp(key);
  return S_OK;
}

// Turns a key into a command from mLocalHotKeys. The return value is 1 in every case; whether the
// key was used is told through the offer in the payload.
NHRESULT LControl::OnSiblingKey(const NotificationDistributorRCPtr &,
                                const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return 1;
  LSiblingKeyParam *offer = dynamic_cast<LSiblingKeyParam *>(
      const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
  if (offer == nullptr || !IsUsable()) return 1;
  const String command = mLocalHotKeys.FindCommand(offer->GetKey());
  if (command.IsEmpty()) return 1;
  // The key counts as used as soon as a command matches, whatever the command's handler then does.
  offer->SetResult(0);
  ReceiveNotification(NotificationDistributorRCPtr(),
                      LNotification::Create(command.GetData(), ConstRCPtr<LRefCountedObject>(offer)));
  return 1;
}

// When a command has several key codes, the first one is returned.
KeyCode LControl::GetLocalHotKey(const String &command) const {
  const Array<KeyCode> codes = mLocalHotKeys.GetKeyCodes(command);
  if (codes.GetCount() > 0) return *codes.GetConstPtrAt(0);
  KeyCode none;
  none.code = kKeyCodeNoKey;
  return none;
}

bool LControl::HasLocalHotKey(const String &command) const {
  return mLocalHotKeys.Contains(command);
}

}  // namespace ZR
