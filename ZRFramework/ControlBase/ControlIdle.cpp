// What every control offers the standard controls and the root window besides input: context
// menus built from the string table (with the commands that have hot keys routed as the keys
// route them), tool tips, idle processing (auto-scroll, collapse and expand steps, the closing of
// removed children) and the edit commands of the clipboard.
#include <algorithm>
#include <cmath>
#include <set>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/PopupMenuInterface.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/ControlBase/ToolTipInterface.h"
#include "ZRFramework/Notification/NotificationNames.h"
#include "ZRFramework/Renderer/RendererServices.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// Menus and tool tips are made from top-level descriptors looked up by name, and a missing
// descriptor quietly yields no popup. Setting a context menu walks its items and hooks the
// commands that a hot key manager binds, so that choosing one reaches the owner of that manager.
// Idle work hangs on a counted request: the first request registers one handler with the root
// window and the last one ended removes it. Each idle notification then advances scrolling and
// resizing on both axes, closes queued children and calls the control's own idle hook.
const wchar_t kContextMenuPrefix[] = L"CONTEXT_MENU";

// Null while the control services are not set up, so callers test the result before use.
RCPtr<LGlobalHotKeyManager> ApplicationHotKeys() {
  IControlBaseServices *services = GetControlBaseServices();
  return services == nullptr ? nullptr : services->GetHotKeyManager();
}

// The menu of the (id, text) pairs whose id begins with the prefix, the prefix taken off.
RCPtr<LMenuDescriptor> MenuFromPairs(const LStringTable::StringPairs &pairs, int32_t prefixLength) {
  // With the prefix "CONTEXT_MENU." (13 characters) the id "CONTEXT_MENU.COPY" becomes the entry
  // "COPY".
  LMenuDescriptor::Entries entries;
  for (int32_t i = 0; i < pairs.GetCount(); ++i) {
    const Pair<String, String> &pair = *pairs.GetConstPtrAt(static_cast<uint32_t>(i));
    entries.AddItem(Pair<String, String>(pair.first.MidToEnd(prefixLength), pair.second));
  }
  return LMenuDescriptor::CreateFromStrings(entries);
}

}  // namespace

// ==== Context menus ====

ZRRESULT LControl::BuildContextMenu(RCPtrArray<LMenuDescriptor, 1, 0> &menus) const {
  // Ids that start with "CONTEXT_MENU." make up one menu and end the search. Otherwise each
  // distinct name before the first point gives a menu of its own. The result is S_FALSE on every
  // path, so callers must look at the array to learn whether menus were added.
  const RCPtr<LStringTable> &table = GetStringTable();
  if (table.IsNull()) return S_FALSE;
  const String single = String(kContextMenuPrefix) + String(L".");
  LStringTable::StringPairs pairs;
  table->GetStringsWithPrefix(single, pairs);
  if (pairs.GetCount() > 0) {
    menus.AddItem(MenuFromPairs(pairs, single.GetLength()));
    return S_FALSE;
  }
  table->GetStringsWithPrefix(kContextMenuPrefix, pairs);
  // The set folds the many ids of one menu into a single name: "CONTEXT_MENU1.CUT",
  // "CONTEXT_MENU1.COPY" and "CONTEXT_MENU2.OPEN" give two menus. Code unit order puts
  // "CONTEXT_MENU10" before "CONTEXT_MENU2".
  std::set<String> names;  // ordered by code units
  for (int32_t i = 0; i < pairs.GetCount(); ++i) {
    const String &id = pairs.GetConstPtrAt(static_cast<uint32_t>(i))->first;
    const int32_t point = id.Find(L".");
    // An id without a point names no entry within a menu and is skipped.
    if (point < 0) continue;
    names.insert(id.Mid(0, static_cast<uint32_t>(point)));
  }
  for (const String &name : names) {
    // The point belongs to the prefix so that "CONTEXT_MENU1." does not also collect the ids of
    // "CONTEXT_MENU10.".
    const String prefix = name + String(L".");
    LStringTable::StringPairs menuPairs;
    table->GetStringsWithPrefix(prefix, menuPairs);
    menus.AddItem(MenuFromPairs(menuPairs, prefix.GetLength()));
  }
  return S_FALSE;
}

void LControl::HookContextMenu(const RCPtr<LMenuDescriptor> &menu, bool hook) {
  if (menu.IsNull() || mHandlerTable.IsNull()) return;
  LRootWindow *rootWindow = FindRootWindow();
  const RCPtr<LGlobalHotKeyManager> application = ApplicationHotKeys();
  for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
    const RCPtr<LMenuItemDescriptor> item = menu->GetItem(i);
    // An item with items of its own is a submenu: its entries are hooked by recursion and its own
    // command is passed over.
    if (item->GetItemCount() > 0) {
      HookContextMenu(RCPtr<LMenuDescriptor>(item.Get()), hook);
      continue;
    }
    const String &command = item->GetNotificationId();
    if (command.IsEmpty()) continue;
    const bool windowBinds = rootWindow != nullptr && !rootWindow->GetHotKeyManager().IsNull() &&
                             rootWindow->GetHotKeyManager()->GetHotKeyMap().Contains(command);
    const bool applicationBinds =
        !application.IsNull() && application->GetHotKeyMap().Contains(command);
    // A command without a hot key in either manager needs no forwarding and keeps its usual route.
    if (!windowBinds && !applicationBinds) continue;
    if (hook) {
      mHandlerTable->RegisterHandlerOnReceiver(&LControl::ForwardHotKeyCommand, command.GetData());
    } else {
      mHandlerTable->RemoveHandler(NotificationDistributorRCPtr(), command.GetData());
    }
  }
}

ZRRESULT LControl::SetContextMenu(const RCPtr<LMenuDescriptor> &menu) {
  // The old menu is unhooked before the new one is hooked. In the other order, a command found in
  // both menus would lose the handler just registered for it.
  if (!mContextMenu.IsNull()) HookContextMenu(mContextMenu, false);
  mContextMenu = menu;
  if (!menu.IsNull()) HookContextMenu(menu, true);
  return S_OK;
}

ZRRESULT LControl::SetContextMenuReceiver(const RCPtr<LNotificationReceiver> &receiver) {
  mContextMenuReceiver = receiver;
  return S_OK;
}

NHRESULT LControl::ForwardHotKeyCommand(const NotificationDistributorRCPtr &,
                                        const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return 1;
  const String command = notification->GetName();
  LRootWindow *rootWindow = FindRootWindow();
  RCPtr<LGlobalHotKeyManager> manager;
  // The window's manager takes precedence over the application's when both bind the command, and
  // the notification goes on to the owner of the chosen manager without a parameter.
  if (rootWindow != nullptr && !rootWindow->GetHotKeyManager().IsNull() &&
      rootWindow->GetHotKeyManager()->GetHotKeyMap().Contains(command)) {
    manager = rootWindow->GetHotKeyManager();
  } else {
    manager = ApplicationHotKeys();
  }
  if (!manager.IsNull()) SendNotificationToReceiver(manager->GetOwner(), command.GetData(), nullptr);
  return 1;
}

ZRRESULT LControl::CreateContextMenu(const RCPtr<LMenuDescriptor> &menu) {
  const RCPtr<LControlDescriptor> descriptor = FindTopLevelDescriptor(L"contextMenu");
  if (descriptor.IsNull()) return S_OK;
  // Holds a child already present under this name until the method returns, so that it cannot be
  // destroyed while its successor is being made.
  const RCPtr<LControl> keep = GetChild(L"contextMenu");
  const RCPtr<LControl> control = CreateFromDescriptor(descriptor, RCPtr<LControl>(this));
  IPopupMenu *popup = dynamic_cast<IPopupMenu *>(control.Get());
  if (popup == nullptr) return S_OK;
  // The control stays hidden while it gets its receiver and entries. It is opened last, after
  // OnContextMenuCreated has had the chance to adjust it.
  control->SetVisible(false);
  if (!mContextMenuReceiver.IsNull()) popup->SetReceiver(mContextMenuReceiver);
  popup->SetMenuDescriptor(menu);
  OnContextMenuCreated(control);
  popup->OpenAtPointer();
  return S_OK;
}

const RCPtr<LMenuItemUpdater> &LControl::GetMenuItemUpdater() {
  // Made on first request and reused afterwards, so the internal count is raised once for the
  // updater held here.
  if (mMenuItemUpdater.IsNull()) {
    mMenuItemUpdater = new LMenuItemUpdater(this);
    // The updater's reference on this control is one of its own.
    AdjustInternalRefCount(+1);
  }
  return mMenuItemUpdater;
}

ZRRESULT LMenuItemUpdater::QueryMenuItemState(const RCPtr<LMenuDescriptor> &menu, int32_t index,
                                              const StringT<wchar_t, char> &command,
                                              MenuItemState &state) {
  // An updater that has no control left answers S_FALSE instead of calling through null.
  if (mControl.IsNull()) return S_FALSE;
  return mControl->QueryMenuItemState(menu, index, command, state);
}

// ==== Tool tips ====

ZRRESULT LControl::CreateToolTip(bool show) {
  // Showing needs a text, a "toolTip" descriptor and a control that implements IToolTip. If one of
  // them is missing, nothing is opened and the result is still S_OK.
  if (show) {
    const String text = GetToolTipText();
    if (text.IsEmpty()) return S_OK;
    const RCPtr<LControlDescriptor> descriptor = FindTopLevelDescriptor(L"toolTip");
    if (descriptor.IsNull()) return S_OK;
    const RCPtr<LControl> control = CreateFromDescriptor(descriptor, RCPtr<LControl>(this));
    IToolTip *tip = dynamic_cast<IToolTip *>(control.Get());
    if (tip == nullptr) return S_OK;
    control->SetText(text);
    tip->OpenToolTip(text);
    return S_OK;
  }
  // The open tip is found again by its child name, and a cast from a null child gives null, so
  // hiding without a tip does nothing.
  const RCPtr<LControl> child = GetChild(L"toolTip");
  if (IToolTip *tip = dynamic_cast<IToolTip *>(child.Get())) tip->CloseToolTip();
  return S_OK;
}

// Climbs while a control has no text of its own and defers to its parent. The result is never
// null, but the control where the climb ends may have no text either.
LControl *LControl::GetToolTipOwner() {
  if (GetToolTipText().IsEmpty() && mUseParentToolTip && !mParent.IsNull()) {
    return mParent->GetToolTipOwner();
  }
  return this;
}

// ==== Idle processing ====

ZRRESULT LControl::BeginIdleProcessing(IdleTiming timing) {
  if (timing == IdleTiming::kOnWake) ++mOnWakeIdleRequestCount;
  // Only the step from 0 to 1 registers the handler. Two begins followed by one end leave the
  // count at 1 and the handler in place.
  if (mIdleRequestCount++ > 0) return S_OK;
  LRootWindow *rootWindow = FindRootWindow();
  // Not attached yet (or not initialised): registered when the control is attached.
  if (rootWindow == nullptr || rootWindow->GetRootControl().IsNull() || mHandlerTable.IsNull()) {
    return S_OK;
  }
  const ZRRESULT result = mHandlerTable->RegisterHandler(
      &LControl::OnIdleNotification, NotificationDistributorRCPtr(rootWindow), kNidIdle);
  // The counts go back to zero so that the next request tries to register again rather than
  // counting on a handler that does not exist.
  if (Failed(result)) {
    mIdleRequestCount = 0;
    mOnWakeIdleRequestCount = 0;
  }
  return Failed(result) ? result : S_OK;
}

ZRRESULT LControl::EndIdleProcessing(IdleTiming timing) {
  if (mIdleRequestCount <= 0) return S_OK;
  // With 3 requests, 2 of them on wake, three ends without that timing take the on-wake count
  // through 2, 1 and 0 while the total goes through 2, 1 and 0.
  if (timing == IdleTiming::kOnWake && mOnWakeIdleRequestCount > 0) --mOnWakeIdleRequestCount;
  // Requests ended without their timing (all at once, when the control closes) take the
  // requests on wake with them last.
  mOnWakeIdleRequestCount = std::min(mOnWakeIdleRequestCount, mIdleRequestCount - 1);
  if (--mIdleRequestCount != 0) return S_OK;
  LRootWindow *rootWindow = FindRootWindow();
  if (rootWindow == nullptr || rootWindow->GetRootControl().IsNull()) return S_OK;
  const NotificationDistributorRCPtr sender(rootWindow);
  // The handler table entry and the registration for the sender are both taken away. E_FAIL
  // reports that the table held no such entry.
  const bool removed =
      !mHandlerTable.IsNull() && mHandlerTable->RemoveHandler(sender, kNidIdle);
  const ZRRESULT result = RemoveRegistration(sender, InternNotificationID(kNidIdle));
  return removed ? result : E_FAIL;
}

NHRESULT LControl::OnIdleNotification(const NotificationDistributorRCPtr &,
                                      const ConstNotificationRCPtr &) {
  // Closing children or the idle hook may release the last outside reference, so the control holds
  // itself until the notification is done.
  const RCPtr<LControl> self(this);
  for (int32_t axis = 0; axis < 2; ++axis) {
    IdleAutoScroll(axis);
    IdleResize(axis);
  }
  ProcessClosingQueue();
  OnIdle();
  return 1;
}

void LControl::IdleAutoScroll(int32_t axis) {
  AutoScrollAxis &state = mAutoScroll[axis];
  if (!state.active) return;
  const double now = ControlElapsedSeconds();
  const double elapsed = now - state.lastTime;
  if (state.kinetic) {
    // A flick runs at its speed for a second after the release, then slows down to a stop.
    const uint32_t sinceRelease = GetApplicationTime() - mReleaseTime;
    // Slowing is deceleration times elapsed time: at 500 per second over 0.02 seconds it is 10, so
    // a velocity of -300 becomes -290 and one of 8 stops the scroll.
    if (sinceRelease > 1000) {
      const double slowing = mKineticDeceleration * elapsed;
      if (std::fabs(state.velocity) <= slowing) {
        StopAutoScroll(axis);
        return;
      }
      state.velocity -= state.velocity > 0 ? slowing : -slowing;
    }
  }
  // Whole steps only: a velocity of 300 over 0.02 seconds moves the offset by 6.
  const double steps = RoundHalfAway(elapsed * state.velocity);
  state.lastTime = now;
  if (steps == 0) return;
  PointT<double> offset = mScrollOffset;
  double &value = axis == 0 ? offset.x : offset.y;
  value = std::min(std::max(value + steps, state.lowest), state.highest);
  SetScrollOffset(offset);
  const RCPtr<LControl> capture = mAutoScroll[axis].capture;
  // Content has moved beneath a pointer that may be still, so the capturing control is sent a drag
  // move with the pointer in its own coordinates: cursor x 100 less root x 30 gives 70.
  if (capture.IsNull()) return;
  if (LRootWindow *rootWindow = FindRootWindow()) {
    const PointT<int32_t> cursor = rootWindow->GetCursorPos();
    const PointT<double> position = capture->GetRootPosition();
    capture->OnDragMouseMove(LPointWithModifiersParam::Create(
        {RoundToInt32(cursor.x - position.x), RoundToInt32(cursor.y - position.y)},
        rootWindow->GetModifierState(), 0));
  }
}

void LControl::IdleResize(int32_t axis) {
  if (!mExpanding[axis] && !mCollapsing[axis]) return;
  const uint32_t now = GetApplicationTime();
  const int32_t elapsed = static_cast<int32_t>(now - mResizeTime[axis]);
  if (elapsed <= 0 || mLayout.IsNull()) return;
  mResizeTime[axis] = now;
  double &size = mLayout->Size(axis).absoluteOffset;
  // The size changes by one unit per millisecond: after 16 ms an extent of 100 becomes 116 when
  // expanding and 84 when collapsing, never below 0.
  size = mExpanding[axis] ? size + elapsed : std::max(0.0, size - elapsed);
  if (UpdateLayout() == S_FALSE) {
    // The limits stopped the change.
    mExpanding[axis] = false;
    mCollapsing[axis] = false;
    // One end is enough, since BeginCollapse and BeginExpand each end the request of the opposite
    // direction before making their own.
    EndIdleProcessing();
  }
}

ZRRESULT LControl::ProcessClosingQueue() {
  // The count is taken once, so children queued while others close wait for a later pass. The loop
  // also tests the live count because a nested pass may have emptied the queue.
  const int32_t count = mClosingQueue.GetCount();
  if (count == 0) return S_OK;
  const RCPtr<LControl> self(this);
  for (int32_t i = 0; i < count && mClosingQueue.GetCount() > 0; ++i) {
    RCPtr<LControl> child;
    // Taken out before it closes, so that a nested pass cannot close it twice.
    mClosingQueue.RemoveItem(0, child);
    child->Close();
  }
  // The idle request stays while children are left. A queue found empty on entry returned above
  // without ending a request that may serve something else.
  if (mClosingQueue.GetCount() == 0) EndIdleProcessing();
  return S_OK;
}

// ==== Edit commands ====

RCPtr<LControl> LControl::GetEditTarget() {
  // The nearest control that supports edit commands, starting with this one and climbing the
  // parents, or null when none does.
  if (SupportsEditCommands()) return RCPtr<LControl>(this);
  return mParent.IsNull() ? nullptr : mParent->GetEditTarget();
}

}  // namespace ZR
