#pragma once
// A panel that shows one page out of several, chosen by a row of tab buttons. The child
// "buttonHolder" holds the tabs (each LButton child is one tab, named by the button's name) and
// the child "pageHolder" the pages (the page of a tab is the page child of the same name).
// Selecting a tab hides every other page, shows its page and tells the clients; before a
// selected tab is left, "NID_TAB_BECOMING_UNSELECTED" lets a client redirect or refuse the
// change by writing another new index (the previous one keeps the tab, -1 refuses).
//
// Tabs are counted and indexed in the button holder's insertion order; only SelectTabAt uses
// the tab-stop order.
//
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/Panel.h"

namespace ZR {

// The parameter of "NID_TAB_BECOMING_UNSELECTED": the index of the tab being left and the index
// about to be selected, which a client may overwrite.
class LTabBecomingUnselectedParams : public virtual LRefCountedObject {
 public:
  LTabBecomingUnselectedParams(int32_t previousIndex, int32_t newIndex)
      : mPreviousIndex(previousIndex), mNewIndex(newIndex) {}

  int32_t GetPreviousIndex() const { return mPreviousIndex; }
  int32_t GetNewIndex() const { return mNewIndex; }
  void SetNewIndex(int32_t index) { mNewIndex = index; }

 protected:
  ~LTabBecomingUnselectedParams() override = default;

 private:
  int32_t mPreviousIndex;
  int32_t mNewIndex;
};

class LTabControl : public LPanel {
 public:
  // A known tab's button was clicked, before its tab is selected; the button.
  static constexpr const wchar_t kNidTabButtonClicked[] = L"NID_TAB_BUTTON_CLICKED";
  // A selected tab is about to be left; LTabBecomingUnselectedParams.
  static constexpr const wchar_t kNidTabBecomingUnselected[] = L"NID_TAB_BECOMING_UNSELECTED";
  // A tab's page was shown; the selected page, or nothing when there is none.
  static constexpr const wchar_t kNidTabSelected[] = L"NID_TAB_SELECTED";

  LTabControl(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Shown again: the selected page takes the focus.
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  // After a change of descriptor, only the selected tab's page stays visible.
  ZRRESULT ApplyDescriptor(const RCPtr<LControlDescriptor> &descriptor) override;
  // Finds the holders, selects the first tab in tab order and subscribes to the tab buttons'
  // clicks. The panel's failure as E_FAIL; the selection's failure (no holder, a first child in
  // tab order that is no button) as it is.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // The number of children of the button holder; 0 without one.
  virtual int32_t GetTabCount() const;
  // The index of the tab of that name (names compare exactly; siblings have different names);
  // -1 for none.
  virtual int32_t FindTab(const String &name) const;
  // Empty when there is no such tab.
  virtual String GetTabName(int32_t index) const;
  virtual int32_t GetSelectedTabIndex() const;
  // The page holder's child at the selected index; null when there is none.
  virtual RCPtr<LControl> GetSelectedPage() const;
  virtual String GetSelectedTabName() const { return mSelectedTabName; }
  // The page of a tab by the tab's name, made from the page holder's descriptor when it is a
  // deferred child; null for no tab or no page.
  virtual RCPtr<LControl> GetPage(const String &name);
  virtual RCPtr<LControl> GetPageAt(int32_t index);
  virtual RCPtr<LControl> GetTabButton(const String &name) const;
  virtual RCPtr<LControl> GetTabButtonAt(uint32_t index) const;
  // Selects the tab: hides the other pages, shows its page and sends "NID_TAB_SELECTED"; 0.
  // E_FAIL without holders or when a client refused the change; E_INVALIDARG for a name that is
  // no tab, which changes nothing.
  virtual ZRRESULT SelectTab(const String &name);
  // The button at the index of the button holder's tab order; E_FAIL when there is none or it
  // is no button.
  virtual ZRRESULT SelectTabAt(uint32_t index);
  // Called by SelectTab once the name is stored, before the page is shown.
  virtual void OnTabSelected(int32_t) {}

  const RCPtr<LControl> &GetButtonHolder() const { return mButtonHolder; }
  const RCPtr<LControl> &GetPageHolder() const { return mPageHolder; }

 protected:
  ~LTabControl() override;

  // "NID_LEFT_CLICK" of a tab button: reports the click, selects the tab, and when the change
  // was redirected or refused shows the selected tab's button as on again; the selected page
  // takes the focus. 1.
  NHRESULT OnTabButtonClicked(const NotificationDistributorRCPtr &sender,
                              const ConstNotificationRCPtr &notification);

 private:
  void Send(const wchar_t *name, const ConstRCPtr<LRefCountedObject> &payload);

  RCPtr<LNotificationHandler<LTabControl>> mTabHandlers;
  RCPtr<LControl> mButtonHolder;
  RCPtr<LControl> mPageHolder;
  String mSelectedTabName;
};

}  // namespace ZR
