// The status bars from fixtures/statusBar: "statusBar" with its label "label1" starting on
// "Ready"; "bareBar" without "label1", "buttonBar" whose "label1" is a button and "silentBar"
// whose label has no text. Texts are shown at once or posted, also from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ZRFramework/Controls/StatusBar.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

class StatusBarTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("statusBar");
    mRoot = OpenRoot(L"statusWindow", {400, 300});
    ASSERT_FALSE(mRoot.IsNull());
    mBar = Bar(L"statusBar");
    ASSERT_FALSE(mBar.IsNull());
  }

  RCPtr<LStatusBar> Bar(const wchar_t *name) {
    RCPtr<LStatusBar> bar(dynamic_cast<LStatusBar *>(mRoot->GetChild(name).Get()));
    EXPECT_FALSE(bar.IsNull()) << Narrow(name);
    return bar;
  }
  static std::string Shown(const RCPtr<LStatusBar> &bar) {
    return Narrow(bar->GetChild(L"label1")->GetText());
  }

  RCPtr<LControl> mRoot;
  RCPtr<LStatusBar> mBar;
};

TEST_F(StatusBarTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("statusBar")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(StatusBarTest, APostedTextIsShownInTheNextIdlePass) {
  ZRRESULT results[2] = {E_FAIL, E_FAIL};
  std::thread worker([this, &results] {
    results[0] = mBar->PostStatusText(L"Loading");
    results[1] = mBar->PostStatusText(L"Loaded");
  });
  worker.join();
  EXPECT_EQ(results[0], S_OK);
  EXPECT_EQ(results[1], S_OK);
  EXPECT_EQ(Shown(mBar), "Ready");
  Idle();
  EXPECT_EQ(Shown(mBar), "Loaded");
  Idle();
  EXPECT_EQ(Shown(mBar), "Loaded");
  // Waiting for texts keeps no timer running: a post wakes the idle pass by itself.
  EXPECT_EQ(mBar->GetIdleRequestCount(), 1);
  EXPECT_FALSE(Window().HasTimedWork());
}

TEST_F(StatusBarTest, ATextSetAtOnceComesAfterTheQueuedOnesAndRepaintsTheWindow) {
  mBar->PostStatusText(L"Queued");
  Window().ProcessLayoutQueue(INT32_MAX);
  RectRegion dirty;
  Window().TakeDirtyRegion(dirty);
  EXPECT_EQ(mBar->SetStatusText(L"Now"), S_OK);
  EXPECT_EQ(Shown(mBar), "Now");
  EXPECT_EQ(LastNative().mRedrawCount, 1);
  Window().GetDirtyRegion(dirty);
  RectRegion notRepainted;
  notRepainted.AddRect(0, 0, 400, 300);
  notRepainted.Subtract(dirty);
  EXPECT_TRUE(notRepainted.IsEmpty()) << "the whole window is repainted";
  Idle();
  EXPECT_EQ(Shown(mBar), "Now") << "the queued text came back";
}

TEST_F(StatusBarTest, TheStartingTextStaysWhateverIsShown) {
  mBar->SetStatusText(L"One");
  mBar->PostStatusText(L"Two");
  Idle();
  EXPECT_EQ(Narrow(mBar->GetStatusText()), "Ready");
  mBar->SetStatusText(mBar->GetStatusText());
  EXPECT_EQ(Shown(mBar), "Ready");
  EXPECT_EQ(Narrow(Bar(L"silentBar")->GetStatusText()), "");
}

TEST_F(StatusBarTest, ABarWithoutItsLabelDropsTexts) {
  for (const wchar_t *name : {L"bareBar", L"buttonBar"}) {
    SCOPED_TRACE(Narrow(name));
    const RCPtr<LStatusBar> bar = Bar(name);
    EXPECT_EQ(bar->SetStatusText(L"At once"), S_OK);
    EXPECT_EQ(bar->PostStatusText(L"Queued"), S_OK);
    Idle();
    EXPECT_EQ(Narrow(bar->GetStatusText()), "");
  }
  EXPECT_EQ(Narrow(Bar(L"buttonBar")->GetChild(L"label1")->GetText()), "Press");
}

TEST_F(StatusBarTest, ABarNeverTakesTheFocus) {
  const RCPtr<LControl> button = mRoot->GetChild(L"button");
  button->SetFocus(true);
  ASSERT_TRUE(button->HasFocus());
  Click(CentreOf(*mBar));
  EXPECT_TRUE(button->HasFocus());
  mBar->SetFocus(true);
  EXPECT_FALSE(mBar->HasFocus());
  EXPECT_TRUE(mBar->IsNotFocusable(false));
}

// Two threads post while the user-interface thread runs idle passes: each pass shows the last
// text queued before it, so the bar never goes back to an older text of either thread and ends on
// one thread's last.
TEST_F(StatusBarTest, TextsPostedFromTwoThreadsAreShownInTheirOrder) {
  constexpr int kTexts = 200;
  std::atomic<int> running{2};
  std::atomic<int> refused{0};
  const auto post = [this, &running, &refused](char thread) {
    for (int i = 0; i < kTexts; ++i) {
      const std::string text = thread + std::to_string(i);
      if (mBar->PostStatusText(String(text.c_str())) != S_OK) ++refused;
    }
    --running;
  };
  std::thread first(post, 'a');
  std::thread second(post, 'b');
  std::vector<std::string> shown;
  while (running.load() > 0) {
    Idle();
    shown.push_back(Shown(mBar));
  }
  first.join();
  second.join();
  Idle();
  shown.push_back(Shown(mBar));
  EXPECT_EQ(refused.load(), 0);
  int last[2] = {-1, -1};
  for (const std::string &text : shown) {
    if (text == "Ready") continue;
    const int thread = text[0] - 'a';
    ASSERT_TRUE(thread == 0 || thread == 1) << text;
    const int index = std::stoi(text.substr(1));
    EXPECT_GE(index, last[thread]) << text << " after " << last[thread];
    last[thread] = index;
  }
  EXPECT_TRUE(shown.back() == "a199" || shown.back() == "b199") << shown.back();
}

}  // namespace
}  // namespace ZR::Testing
