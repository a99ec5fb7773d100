/*
 * Keeps the selected tab by name and turns button clicks into page changes. A click arrives in
 * ReceiveNotification, is dispatched to OnTabButtonClicked and goes on to SelectTab, which asks
 * the clients, hides and shows pages and reports the outcome. The stored name is the state the
 * selection calls share; the index is worked out from it through FindTab when needed. Initialize
 * has to find both holders before a tab can be selected.
 */
#include "ZRFramework/Controls/TabControl.h"

#include <optional>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Notification/Notification.h"

namespace ZR {

LTabControl::LTabControl(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LTabControl::~LTabControl() = default;

// Afterwards the lookups answer as for a control without tabs: GetTabCount gives 0, FindTab gives
// -1 and SelectTab fails with E_FAIL.
ZRRESULT LTabControl::ReleaseInternalReferences() {
  mButtonHolder = nullptr;
  mPageHolder = nullptr;
  mTabHandlers = nullptr;
  return LPanel::ReleaseInternalReferences();
}

void LTabControl::Send(const wchar_t *name, const ConstRCPtr<LRefCountedObject> &payload) {
  Distribute(LNotification::Create(name, payload));
}

// ==== Creation and notifications ====

ZRRESULT LTabControl::Initialize() {
  if (LPanel::Initialize() < 0) return E_FAIL;
  mButtonHolder = GetChild(L"buttonHolder");
  mPageHolder = GetChild(L"pageHolder");
  // A missing button holder or page holder makes this selection fail, so the loop below runs only
  // with a holder it can dereference.
  const ZRRESULT selected = SelectTabAt(0);
  if (selected < 0) return selected;
  mTabHandlers = new LNotificationHandler<LTabControl>(this);
  const RCPtr<LControl> holder = mButtonHolder;
  for (int32_t i = 0; i < holder->GetChildCount(); ++i) {
    const RCPtr<LControl> &child = holder->GetChildAt(static_cast<uint32_t>(i));
    // Other children get no click handler, though GetTabCount and the tab indices still include
    // them.
    if (dynamic_cast<LButton *>(child.Get()) == nullptr) continue;
    mTabHandlers->AddHandler(&LTabControl::OnTabButtonClicked,
                             NotificationDistributorRCPtr(child.Get()), kNidLeftClick);
  }
  return selected;
}

void LTabControl::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                      const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mTabHandlers, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LTabControl::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                             NotificationID id) {
  if (!mTabHandlers.IsNull()) mTabHandlers->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

void LTabControl::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  if (param->TurnedOn(kConditionShown) && !GetRootWindowSlot().IsNull() &&
      !mSelectedTabName.IsEmpty()) {
    // Setting the focus can run other code; this reference keeps the control alive until that call
    // is over.
    const RCPtr<LControl> self(this);
    const RCPtr<LControl> page = GetPage(mSelectedTabName);
    if (!page.IsNull()) page->SetFocus(true);
  }
  LPanel::OnConditionsChanged(param);
}

ZRRESULT LTabControl::ApplyDescriptor(const RCPtr<LControlDescriptor> &descriptor) {
  const ZRRESULT result = LPanel::ApplyDescriptor(descriptor);
  // Repeats the selection under the same name. Old and new index are equal, so the clients are not
  // asked, but NID_TAB_SELECTED is sent once more. If the name is no longer a tab, SelectTab
  // changes nothing, and the panel's result is returned all the same.
  if (IsCreated()) SelectTab(mSelectedTabName);
  return result;
}

// ==== Lookups ====

int32_t LTabControl::GetTabCount() const {
  return mButtonHolder.IsNull() ? 0 : mButtonHolder->GetChildCount();
}

int32_t LTabControl::FindTab(const String &name) const {
  if (mButtonHolder.IsNull()) return -1;
  // Found through the holder's index of its children's names (selecting a tab asks for each
  // tab in turn), and placed by the index the button keeps.
  const RCPtr<LControl> &button = mButtonHolder->GetChild(name);
  return button.IsNull() ? -1 : mButtonHolder->GetChildIndex(button.Get(), kOrderInsertion);
}

LTabControl::String LTabControl::GetTabName(int32_t index) const {
  if (index < 0 || index >= GetTabCount()) return String();
  return mButtonHolder->GetChildList()
      .GetConstAt(static_cast<uint32_t>(index), kOrderInsertion)
      ->GetName();
}

int32_t LTabControl::GetSelectedTabIndex() const { return FindTab(mSelectedTabName); }

RCPtr<LControl> LTabControl::GetSelectedPage() const {
  if (mPageHolder.IsNull()) return nullptr;
  // No selection is -1, which becomes 4294967295 as unsigned and fails the range test below, so
  // one comparison covers both ends. The page is taken by position, not by name, so the pages have
  // to stand in the same insertion order as the buttons.
  const uint32_t index = static_cast<uint32_t>(GetSelectedTabIndex());
  if (index >= static_cast<uint32_t>(mPageHolder->GetChildCount())) return nullptr;
  return mPageHolder->GetChildList().GetConstAt(index, kOrderInsertion);
}

RCPtr<LControl> LTabControl::GetPage(const String &name) {
  // The tab is looked up first, so that GetOrCreateChild is not asked for a page under a name that
  // no button has.
  if (mPageHolder.IsNull() || FindTab(name) < 0) return nullptr;
  const RCPtr<LControl> holder = mPageHolder;
  return holder->GetOrCreateChild(name);
}

RCPtr<LControl> LTabControl::GetPageAt(int32_t index) { return GetPage(GetTabName(index)); }

RCPtr<LControl> LTabControl::GetTabButton(const String &name) const {
  const int32_t index = FindTab(name);
  if (index < 0) return nullptr;
  return mButtonHolder->GetChildList().GetConstAt(static_cast<uint32_t>(index), kOrderInsertion);
}

RCPtr<LControl> LTabControl::GetTabButtonAt(uint32_t index) const {
  if (mButtonHolder.IsNull() || index >= static_cast<uint32_t>(GetTabCount())) return nullptr;
  return mButtonHolder->GetChildList().GetConstAt(index, kOrderInsertion);
}

// ==== Selection ====

ZRRESULT LTabControl::SelectTab(const String &name) {
  if (mButtonHolder.IsNull() || mPageHolder.IsNull()) return E_FAIL;
  const RCPtr<LControl> self(this);
  const int32_t newIndex = FindTab(name);
  // A name that is no tab has no index to select and nothing to show.
  if (newIndex < 0) return E_INVALIDARG;
  const int32_t oldIndex = GetSelectedTabIndex();
  if (oldIndex >= 0 && oldIndex != newIndex) {
    const RCPtr<LTabBecomingUnselectedParams> params(
        new LTabBecomingUnselectedParams(oldIndex, newIndex));
    Send(kNidTabBecomingUnselected, ConstRCPtr<LRefCountedObject>(params.Get()));
    // A client redirected the change (the previous index keeps the tab, -1 refuses it).
    if (params->GetNewIndex() != newIndex) {
      // A refusal of -1 becomes 4294967295 here, and SelectTabAt answers E_FAIL before any page
      // was hidden. Another valid index starts a new selection, which asks the clients again
      // unless it leads back to the current tab.
      return SelectTabAt(static_cast<uint32_t>(params->GetNewIndex()));
    }
  }
  // GetPageAt goes through GetOrCreateChild, so this loop can also create the pages of tabs that
  // were not opened yet.
  for (int32_t i = GetTabCount() - 1; i >= 0; --i) {
    if (i == newIndex) continue;
    const RCPtr<LControl> page = GetPageAt(i);
    if (!page.IsNull()) page->SetVisible(false);
  }
  // Stored before OnTabSelected, so that an override already gets the new tab from
  // GetSelectedTabIndex, and before GetSelectedPage, which derives the page from this name.
  mSelectedTabName = name;
  OnTabSelected(newIndex);
  const RCPtr<LControl> page = GetPageAt(newIndex);
  if (!page.IsNull()) page->SetVisible(true);
  const RCPtr<LControl> selected = GetSelectedPage();
  Send(kNidTabSelected, ConstRCPtr<LRefCountedObject>(selected.Get()));
  return S_OK;
}

ZRRESULT LTabControl::SelectTabAt(uint32_t index) {
  if (mButtonHolder.IsNull() || index >= static_cast<uint32_t>(mButtonHolder->GetChildCount())) {
    return E_FAIL;
  }
  const RCPtr<LControl> child = mButtonHolder->GetChildAt(index, kOrderTab);
  if (dynamic_cast<LButton *>(child.Get()) == nullptr) return E_FAIL;
  return SelectTab(child->GetName());
}

NHRESULT LTabControl::OnTabButtonClicked(const NotificationDistributorRCPtr &sender,
                                         const ConstNotificationRCPtr &) {
  const LControl *button = dynamic_cast<const LControl *>(sender.Get());
  if (button == nullptr) return 1;
  const RCPtr<LControl> self(this);
  const RCPtr<LControl> clickedButton(const_cast<LControl *>(button));
  const String name = button->GetName();
  const int32_t clicked = FindTab(name);
  if (clicked >= 0) Send(kNidTabButtonClicked, ConstRCPtr<LRefCountedObject>(clickedButton.Get()));
  // The result is not needed, because the index read next tells how the change ended. With tab 0
  // selected and tab 2 clicked, a refusal leaves 0, which differs from 2, so the button of tab 0
  // is switched on again.
  SelectTab(name);
  const int32_t selected = GetSelectedTabIndex();
  if (selected >= 0) {
    if (selected != clicked) {
      // The change was redirected or refused: the selected tab's button shows as on again.
      const RCPtr<LControl> selectedButton = GetTabButtonAt(static_cast<uint32_t>(selected));
      if (!selectedButton.IsNull()) selectedButton->SetValue(1.0);
    }
    const RCPtr<LControl> page = GetPageAt(selected);
    if (!page.IsNull()) page->SetFocus(true);
  }
  return 1;
}

}  // namespace ZR
