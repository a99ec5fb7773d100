/*
 * Moves the keyboard focus among a container's children and routes keys through nested containers.
 * HandleNavigationKey walks the tab order from the last control in the key's path; when no child
 * can take the focus, PassNavigationUp adds this panel to the path and hands the key to the
 * parent, so that a parent panel searches on from here. HandleKey climbs in the same way, but
 * first offers the key to the panel's sibling-key clients, and OnSiblingKey brings the parent's
 * offers down to them. Those offers need Initialize, which creates the handler table and registers
 * with the parent.
 */
#include "ZRFramework/Controls/Panel.h"

#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ObjectBase/Exceptions.h"

namespace ZR {

namespace {

bool IsBackward(const KeyCode &key) { return (key.code & kKeyCodeShift) != 0; }
bool HasCtrl(const KeyCode &key) { return (key.code & kKeyCodeCtrl) != 0; }

}  // namespace

LPanel::LPanel(const RCPtr<LControl> &parent, const String &name) : LScrollView(parent, name) {}

LPanel::~LPanel() = default;

void LPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                 const ConstNotificationRCPtr &notification) {
  // A notification handled here ends here; the scroll view gets the rest, and whatever arrives
  // before the control is created.
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LScrollView::ReceiveNotification(sender, notification);
}

ZRRESULT LPanel::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                        NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LScrollView::UnregisterNotification(distributor, id);
}

ZRRESULT LPanel::Initialize() {
  const ZRRESULT result = LScrollView::Initialize();
  // A root panel stops here without a handler table, as it has no parent to offer it sibling keys.
  // UnregisterNotification tests the table for null for this reason.
  if (result < 0 || GetParent().IsNull()) return result;
  mHandlerTable = new LNotificationHandler<LPanel>(this);
  const ZRRESULT registered = mHandlerTable->AddHandler(
      &LPanel::OnSiblingKey, NotificationDistributorRCPtr(GetParent().Get()), kNidSiblingKey);
  if (registered < 0) ZR_RAISE_FAILED_RESULT(registered, "ZR::LPanel::Initialize");
  return result;
}

// ==== Focus navigation ====

RCPtr<LControl> LPanel::GetAdjacentChild(const RCPtr<LControl> &child, bool backward) const {
  RCPtr<LControl> found = LControl::GetAdjacentChild(child, backward);
  if (GetParent().IsNull() || found.IsNull()) return found;
  const int32_t from = GetChildIndex(child.Get(), kOrderTab);
  const int32_t to = GetChildIndex(found.Get(), kOrderTab);
  // With tab positions 0, 1 and 2, a forward step from 2 to 0 fails 0 > 2, so it went round. A
  // child that comes back as its own neighbour has equal positions and counts as going round too.
  if (backward ? to < from : to > from) return found;
  // The step went round the end of the order.
  return mWrapFocusNavigation ? found : nullptr;
}

ZRRESULT LPanel::HandleNavigationKey(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  const bool backward = IsBackward(key->GetKey());
  if (HasCtrl(key->GetKey())) {
    PassNavigationUp(key);
    return S_OK;
  }
  RCPtr<LControl> from = key->GetLastInPath();
  RCPtr<LControl> candidate = GetAdjacentChild(from, backward);
  while (!candidate.IsNull()) {
    if (candidate.Get() == from.Get()) {
      // A root control can get here without wrapping, because GetAdjacentChild refuses nothing
      // when there is no parent. The break leads to PassNavigationUp, which then drops the key and
      // leaves the focus where it is.
      if (!mWrapFocusNavigation) break;
      // The only candidate holds the focus: move on among its own children.
      if (from->ContainsFocus()) {
        const RCPtr<LControl> focused = from->GetFocusedChild();
        // The qualified call skips a panel's own override, so the step may go round inside the
        // child even when that child does not wrap.
        const RCPtr<LControl> next = from->LControl::GetAdjacentChild(focused, backward);
        if (!next.IsNull()) next->SetFocus(!backward);
      }
      return S_OK;
    }
    if (candidate->CanTakeFocus() || candidate->HasFocusableDescendant()) {
      candidate->SetFocus(!backward);
      return S_OK;
    }
    // A source that has just been hidden is never met again: the first candidate stands in
    // for it, so that the search still ends after one round.
    if (!from->IsShown(true) || !from->IsEnabled(true)) from = candidate;
    candidate = GetAdjacentChild(candidate, backward);
  }
  PassNavigationUp(key);
  return S_OK;
}

void LPanel::PassNavigationUp(const RCPtr<LKeyParam> &key) {
  if (GetParent().IsNull()) return;
  key->GetPath().AddItem(RCPtr<LControl>(this));
  const RCPtr<LControl> parent = GetParent();
  parent->HandleNavigationKey(key);
}

ZRRESULT LPanel::OnKeyDown(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return 1;
  const KeyCode &code = key->GetKey();
  if (mWrapFocusNavigation && code.GetVirtualKey() == kVirtualKeyTab && !HasCtrl(code)) return 0;
  return 1;
}

// ==== Keys ====

ZRRESULT LPanel::HandleKey(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  if (SendSiblingKey(key) == S_OK) return S_OK;
  if (!GetParent().IsNull()) {
    key->GetPath().AddItem(self);
    const RCPtr<LControl> parent = GetParent();
    return parent->HandleKey(key);
  }
  IControlBaseServices *services = GetControlBaseServices();
  const RCPtr<LGlobalHotKeyManager> manager =
      services == nullptr ? nullptr : services->GetHotKeyManager();
  return manager.IsNull() ? S_FALSE : manager->HandleKey(key->GetKey());
}

NHRESULT LPanel::OnSiblingKey(const NotificationDistributorRCPtr &,
                              const ConstNotificationRCPtr &notification) {
  // The payload is shared as const, but the answer has to be written back into it, hence the
  // const_cast. A payload of another type gives null and is left alone.
  LSiblingKeyParam *offer =
      notification.IsNull()
          ? nullptr
          : dynamic_cast<LSiblingKeyParam *>(
                const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
  if (offer == nullptr) return 1;
  const RCPtr<LControl> self(this);
  // A copy of the key with a route of its own, which starts here.
  const RCPtr<LKeyParam> copy(new LKeyParam(offer->GetKey(), true));
  offer->SetResult(SendSiblingKey(copy) == S_OK ? 0 : 1);
  return 1;
}

}  // namespace ZR
