// The tab control from fixtures/tabControl: tabs a, b, c with pages of the same names; the
// order of what a click does (notifications, pages hidden and shown, the focus); clients that
// keep, redirect or refuse a change of tab; lookups; a tab without a page; missing holders.
// Pages made only on demand, which the tab control makes as it is made, within the bound of the
// controls under one top-level control.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/TabControl.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

// Records what the tab control sends and the pages' visibility changes, in one sequence, and
// may overwrite the new index of "NID_TAB_BECOMING_UNSELECTED" (once, or every time).
class LTabWatcher : public LNotificationClient {
 public:
  std::vector<std::string> mEvents;
  int32_t mRedirectTo = -2;  // -2: leave the new index alone
  bool mRedirectOnce = true;

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override {
    const std::string name = Narrow(notification->GetName());
    const LControl *control = dynamic_cast<const LControl *>(sender.Get());
    if (name == "NID_VISIBLITY_CONDITION_CHANGE") {
      mEvents.push_back((control->IsShown(false) ? "show " : "hide ") + Narrow(control->GetName()));
      return;
    }
    const LRefCountedObject *payload = notification->GetPayload().Get();
    std::string entry = name;
    if (auto *params = dynamic_cast<LTabBecomingUnselectedParams *>(
            const_cast<LRefCountedObject *>(payload))) {
      entry += " " + std::to_string(params->GetPreviousIndex()) + "," +
               std::to_string(params->GetNewIndex());
      if (mRedirectTo != -2) {
        params->SetNewIndex(mRedirectTo);
        if (mRedirectOnce) mRedirectTo = -2;
      }
    } else if (const auto *page = dynamic_cast<const LControl *>(payload)) {
      entry += " " + Narrow(page->GetName());
    }
    mEvents.push_back(entry);
  }
};

class TabControlTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("tabControl");
    mRoot = OpenRoot(L"tabWindow");
    ASSERT_FALSE(mRoot.IsNull());
    mTabs = Tabs(L"tabs");
    ASSERT_FALSE(mTabs.IsNull());
  }

  RCPtr<LTabControl> Tabs(const wchar_t *name) {
    return RCPtr<LTabControl>(dynamic_cast<LTabControl *>(mRoot->GetChild(name).Get()));
  }
  RCPtr<LControl> Page(const wchar_t *name) { return mTabs->GetPageHolder()->GetChild(name); }
  RCPtr<LControl> TabButton(const wchar_t *name) { return mTabs->GetButtonHolder()->GetChild(name); }
  RCPtr<LTabWatcher> Watch() {
    const RCPtr<LTabWatcher> watcher(new LTabWatcher());
    for (const wchar_t *name : {LTabControl::kNidTabButtonClicked,
                                LTabControl::kNidTabBecomingUnselected,
                                LTabControl::kNidTabSelected}) {
      watcher->RegisterNotification(NotificationDistributorRCPtr(mTabs.Get()), name);
    }
    for (const wchar_t *page : {L"a", L"b", L"c"}) {
      watcher->RegisterNotification(NotificationDistributorRCPtr(Page(page).Get()),
                                    kNidVisibilityConditionChange);
    }
    return watcher;
  }
  std::vector<bool> Visible() {
    return {Page(L"a")->IsShown(false), Page(L"b")->IsShown(false), Page(L"c")->IsShown(false)};
  }
  void ClickTab(const wchar_t *name) {
    const PointT<int32_t> centre = CentreOf(*TabButton(name));
    MoveTo(centre);
    Click(centre);
  }

  RCPtr<LControl> mRoot;
  RCPtr<LTabControl> mTabs;
};

using Events = std::vector<std::string>;

TEST_F(TabControlTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("tabControl")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(TabControlTest, AfterCreationTheFirstTabIsSelectedAndOnlyItsPageShows) {
  EXPECT_EQ(mTabs->GetSelectedTabName(), String(L"a"));
  EXPECT_EQ(mTabs->GetSelectedTabIndex(), 0);
  EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(mTabs->GetSelectedPage().Get(), Page(L"a").Get());
}

TEST_F(TabControlTest, ClickingATabReportsItLeavesTheOldOneShowsItsPageAndFocusesIt) {
  // Page b shown too, so that hiding it is seen.
  Page(L"b")->SetVisible(true);
  const RCPtr<LTabWatcher> watcher = Watch();
  ClickTab(L"c");
  EXPECT_EQ(watcher->mEvents,
            (Events{"NID_TAB_BUTTON_CLICKED c", "NID_TAB_BECOMING_UNSELECTED 0,2", "hide b",
                    "hide a", "show c", "NID_TAB_SELECTED c"}));
  EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(Page(L"c")->HasOrContainsFocus());
  EXPECT_EQ(mTabs->GetSelectedTabName(), String(L"c"));
}

TEST_F(TabControlTest, AClientKeepsRedirectsOrRefusesTheChange) {
  const struct {
    int32_t writes;
    const wchar_t *selected;
    std::vector<bool> visible;
    Events events;
  } cases[] = {
      // The previous index: tab a stays and is selected again, without a second question.
      {0, L"a", {true, false, false},
       {"NID_TAB_BUTTON_CLICKED c", "NID_TAB_BECOMING_UNSELECTED 0,2", "NID_TAB_SELECTED a"}},
      // Another index: the redirected change asks again, from the same tab.
      {1, L"b", {false, true, false},
       {"NID_TAB_BUTTON_CLICKED c", "NID_TAB_BECOMING_UNSELECTED 0,2",
        "NID_TAB_BECOMING_UNSELECTED 0,1", "hide a", "show b", "NID_TAB_SELECTED b"}},
      // -1 refuses: nothing changes.
      {-1, L"a", {true, false, false},
       {"NID_TAB_BUTTON_CLICKED c", "NID_TAB_BECOMING_UNSELECTED 0,2"}},
  };
  for (const auto &c : cases) {
    mRoot = OpenRoot(L"tabWindow");
    mTabs = Tabs(L"tabs");
    const RCPtr<LTabWatcher> watcher = Watch();
    watcher->mRedirectTo = c.writes;
    ClickTab(L"c");
    EXPECT_EQ(watcher->mEvents, c.events) << c.writes;
    EXPECT_EQ(mTabs->GetSelectedTabName(), String(c.selected)) << c.writes;
    EXPECT_EQ(Visible(), c.visible) << c.writes;
    // The selected tab's button shows as on again, its page has the focus.
    EXPECT_GE(TabButton(c.selected)->GetValue(), 0.5) << c.writes;
    EXPECT_TRUE(Page(c.selected)->HasOrContainsFocus()) << c.writes;
  }
  // From code the refusal is an error.
  mRoot = OpenRoot(L"tabWindow");
  mTabs = Tabs(L"tabs");
  const RCPtr<LTabWatcher> watcher = Watch();
  watcher->mRedirectTo = -1;
  EXPECT_EQ(mTabs->SelectTab(L"b"), E_FAIL);
  EXPECT_EQ(mTabs->GetSelectedTabName(), String(L"a"));
}

TEST_F(TabControlTest, ANameThatIsNoTabChangesNothing) {
  const RCPtr<LTabWatcher> watcher = Watch();
  for (const wchar_t *name : {L"A", L"d", L""}) {
    EXPECT_EQ(mTabs->SelectTab(name), E_INVALIDARG) << Narrow(name);
  }
  EXPECT_TRUE(watcher->mEvents.empty());
  EXPECT_EQ(mTabs->GetSelectedTabName(), String(L"a"));
  EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false}));
}

TEST_F(TabControlTest, LookupsFindTabsAndPagesByExactName) {
  EXPECT_EQ(mTabs->GetTabCount(), 3);
  EXPECT_EQ(mTabs->FindTab(L"b"), 1);
  EXPECT_EQ(mTabs->FindTab(L"A"), -1);
  EXPECT_EQ(mTabs->GetTabName(2), String(L"c"));
  EXPECT_TRUE(mTabs->GetTabName(3).IsEmpty());
  EXPECT_EQ(mTabs->GetPage(L"b").Get(), Page(L"b").Get());
  EXPECT_EQ(mTabs->GetPageAt(2).Get(), Page(L"c").Get());
  EXPECT_TRUE(mTabs->GetPage(L"x").IsNull());
  EXPECT_EQ(mTabs->GetTabButton(L"c").Get(), TabButton(L"c").Get());
  EXPECT_EQ(mTabs->GetTabButtonAt(0).Get(), TabButton(L"a").Get());
  EXPECT_TRUE(mTabs->GetTabButtonAt(3).IsNull());
  EXPECT_EQ(mTabs->SelectTabAt(1), S_OK);
  EXPECT_EQ(mTabs->GetSelectedTabName(), String(L"b"));
  EXPECT_EQ(mTabs->SelectTabAt(3), E_FAIL);
}

TEST_F(TabControlTest, ATabWithoutAPageHidesTheOthersAndShowsNothing) {
  const RCPtr<LTabControl> tabs = Tabs(L"missingPage");
  ASSERT_FALSE(tabs.IsNull());
  const RCPtr<LControl> pageA = tabs->GetPageHolder()->GetChild(L"a");
  EXPECT_EQ(tabs->SelectTab(L"b"), S_OK);
  EXPECT_EQ(tabs->GetSelectedTabName(), String(L"b"));
  EXPECT_FALSE(pageA->IsShown(false));
  EXPECT_TRUE(tabs->GetSelectedPage().IsNull());
  EXPECT_EQ(tabs->SelectTab(L"a"), S_OK);
  EXPECT_TRUE(pageA->IsShown(false));
}

TEST_F(TabControlTest, WithoutHoldersNothingCanBeSelected) {
  const RCPtr<LTabControl> tabs = Tabs(L"noHolders");
  ASSERT_FALSE(tabs.IsNull());
  EXPECT_EQ(tabs->GetTabCount(), 0);
  EXPECT_EQ(tabs->FindTab(L"a"), -1);
  EXPECT_TRUE(tabs->GetSelectedPage().IsNull());
  EXPECT_TRUE(tabs->GetTabButtonAt(0).IsNull());
  EXPECT_EQ(tabs->SelectTab(L"a"), E_FAIL);
  EXPECT_EQ(tabs->SelectTabAt(0), E_FAIL);
  EXPECT_EQ(tabs->Initialize(), E_FAIL);
}

TEST_F(TabControlTest, ShownAgainTheSelectedPageTakesTheFocus) {
  EXPECT_EQ(mTabs->SelectTab(L"b"), S_OK);
  TabButton(L"a")->SetFocus(true);
  mTabs->SetVisible(false);
  mTabs->SetVisible(true);
  EXPECT_TRUE(Page(L"b")->HasOrContainsFocus());
}

using TabControlPagesTest = ControlsTest;

TEST_F(TabControlPagesTest, PagesMadeOnDemandPastTheBoundOfTheTopLevelControlAreRefused) {
  // Four tabs whose pages are chains of eight levels of three (3,280 controls each): making the
  // first tab selected, the tab control makes every page, and the fourth does not fit.
  const RCPtr<LControlDescriptor> chain = SharedChain(8, 3);
  DescriptorSpec buttons{L"buttonHolder"};
  DescriptorSpec pages{L"pageHolder"};
  for (const wchar_t *name : {L"p0", L"p1", L"p2", L"p3"}) {
    DescriptorSpec button{name};
    button.createFunction = reinterpret_cast<uintptr_t>(&LControl::Create<LButton>);
    buttons.children.push_back(MakeDescriptor(button));
    pages.children.push_back(MadeOnDemand(chain, name));
  }
  DescriptorSpec tabs{L"tabs"};
  tabs.children = {MakeDescriptor(buttons), MakeDescriptor(pages)};
  const int live = LTestControl::Live();
  try {
    CreateControl<LTabControl>(MakeDescriptor(tabs));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error &error) {
    EXPECT_THAT(error.what(),
                testing::ContainsRegex("^Runtime Error : the descriptor of Test.Control \"p[0-3]\" "
                                       "makes more than " +
                                       std::to_string(kMaxControlsFromOneDescriptor) +
                                       " controls with those under its top-level control : "));
  }
  EXPECT_EQ(LTestControl::Live(), live);
}

// Selecting a tab looks up every tab by its name (to hide the other pages): a scan of the tabs
// for each compared the names of n tabs n times. They are found through the button holder's
// index of names, in about log2 n comparisons each.
TEST_F(TabControlPagesTest, SelectingATabComparesALogarithmicNumberOfNamesPerTab) {
  constexpr int kTabs = 512;
  DescriptorSpec buttons{L"buttonHolder"};
  DescriptorSpec pages{L"pageHolder"};
  for (int i = 0; i < kTabs; ++i) {
    const std::wstring name = L"t" + std::to_wstring(i);
    DescriptorSpec button{name.c_str()};
    button.createFunction = reinterpret_cast<uintptr_t>(&LControl::Create<LButton>);
    buttons.children.push_back(MakeDescriptor(button));
    pages.children.push_back(MakeDescriptor({name.c_str()}));
  }
  DescriptorSpec tabs{L"tabs"};
  tabs.children = {MakeDescriptor(buttons), MakeDescriptor(pages)};
  const RCPtr<LTabControl> control = CreateControl<LTabControl>(MakeDescriptor(tabs));
  const uint64_t before = LControl::ChildControlList::GetNameComparisons();
  ASSERT_EQ(control->SelectTab(L"t300"), S_OK);
  const uint64_t comparisons = LControl::ChildControlList::GetNameComparisons() - before;
  EXPECT_EQ(control->GetSelectedTabIndex(), 300);
  EXPECT_TRUE(control->GetPageHolder()->GetChild(L"t300")->IsShown(false));
  EXPECT_FALSE(control->GetPageHolder()->GetChild(L"t0")->IsShown(false));
  EXPECT_LT(comparisons, uint64_t{16} * kTabs * 9) << comparisons << " comparisons";
}

}  // namespace
}  // namespace ZR::Testing
