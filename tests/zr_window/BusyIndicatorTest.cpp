// The busy guard: the wait cursor on the window the user works in, the status text, one idle
// pass, everything put back in the right order, and the close requests carried out by the
// outermost guard alone.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/System/AutoBusyIndicator.h"
#include "ZRFramework/System/OSWindow.h"
#include "tests/support/FakeWindowBackend.h"
#include "tests/support/WindowAppServicesDouble.h"

namespace ZR {
namespace {

using Testing::CFakeWindowBackend;
using Testing::CWindowAppServicesDouble;

// Counts the times a window asks for the close requests that wait to be carried out.
class CCloseCountingBackend : public CFakeWindowBackend {
 public:
  explicit CCloseCountingBackend(int &deliveries) : mDeliveries(deliveries) {}
  void DeliverWaitingCloseRequests() override { ++mDeliveries; }

 private:
  int &mDeliveries;
};

class BusyIndicatorTest : public ::testing::Test {
 protected:
  // A window with its root window, listed with the application.
  RCPtr<OSWindow> MakeWindow(CFakeWindowBackend *&backend) {
    auto owned = std::make_unique<CCloseCountingBackend>(mCloseDeliveries);
    backend = owned.get();
    RCPtr<OSWindow> window(new OSWindow(std::move(owned)));
    EXPECT_TRUE(window->CreateEx(SWindowCreateParams()));
    window->Create(nullptr);
    return window;
  }
  void TearDown() override {
    for (RCPtr<OSWindow> &window : mWindows) window->DeleteWindow();
    mWindows.clear();
    OSWindow::ReleaseDeletedWindows();
  }

  CWindowAppServicesDouble mServices;
  CAutoApplicationServices mInstalled{&mServices};
  std::vector<RCPtr<OSWindow>> mWindows;
  int mCloseDeliveries = 0;
  int mWait = 0;   // stands for the wait cursor
  int mArrow = 0;  // a cursor set before the guards
};

TEST_F(BusyIndicatorTest, NestedGuardsShowTheWaitCursorAndRestoreInReverseOrder) {
  mServices.mCursors[L"UI_CURSOR_WAIT"] = &mWait;
  CFakeWindowBackend *backend = nullptr;
  mWindows.push_back(MakeWindow(backend));
  mWindows[0]->SetCursor(&mArrow);
  {
    CAutoBusyIndicator outer("Sending the project \xE2\x80\xA6");
    EXPECT_EQ(backend->mCursor, &mWait);
    {
      CAutoBusyIndicator inner("Waiting for the controller");
      EXPECT_EQ(backend->mCursor, &mWait);
    }
    // The inner guard found the wait cursor and leaves it.
    EXPECT_EQ(backend->mCursor, &mWait);
  }
  EXPECT_EQ(backend->mCursor, &mArrow);
  EXPECT_EQ(mServices.mStatus,
            std::vector<std::string>({"set Sending the project \xE2\x80\xA6 now",
                                      "set Waiting for the controller now", "reset queued",
                                      "reset queued"}));
  // One idle pass each, as first passes.
  EXPECT_EQ(mServices.mIdlePasses, std::vector<bool>({true, true}));
}

// A close carried out in the middle of an operation would take a window from under the code
// that runs it: the guards nested in an operation leave the close requests to the outermost.
TEST_F(BusyIndicatorTest, OnlyTheOutermostGuardCarriesOutTheCloseRequests) {
  CFakeWindowBackend *mainBackend = nullptr;
  CFakeWindowBackend *dialogBackend = nullptr;
  mWindows.push_back(MakeWindow(mainBackend));
  mWindows.push_back(MakeWindow(dialogBackend));
  // A second operation after the first finds no guard left over from it.
  for (int operation = 0; operation < 2; ++operation) {
    {
      CAutoBusyIndicator outer("outer");
      {
        CAutoBusyIndicator inner("inner");
        // A nested guard on another window than the outer one's.
        mServices.mActiveRootWindow = mWindows[1]->GetRootWindow();
        { CAutoBusyIndicator innermost("innermost"); }
        mServices.mActiveRootWindow = nullptr;
      }
      EXPECT_EQ(mCloseDeliveries, operation) << "a nested guard carried out the close requests";
    }
    EXPECT_EQ(mCloseDeliveries, operation + 1) << "the outermost guard left them waiting";
  }
}

TEST_F(BusyIndicatorTest, AGuardWhoseIdlePassRaisedLeavesTheNextGuardOutermost) {
  CFakeWindowBackend *backend = nullptr;
  mWindows.push_back(MakeWindow(backend));
  mServices.mOnIdle = [] { throw std::runtime_error("a handler failed"); };
  EXPECT_THROW(CAutoBusyIndicator("raises"), std::runtime_error);
  mServices.mOnIdle = nullptr;
  { CAutoBusyIndicator busy("next"); }
  EXPECT_EQ(mCloseDeliveries, 1);
}

TEST_F(BusyIndicatorTest, TheActiveRootWindowGetsTheCursorElseTheMainOne) {
  mServices.mCursors[L"UI_CURSOR_WAIT"] = &mWait;
  CFakeWindowBackend *mainBackend = nullptr;
  CFakeWindowBackend *dialogBackend = nullptr;
  mWindows.push_back(MakeWindow(mainBackend));
  mWindows.push_back(MakeWindow(dialogBackend));
  mServices.mActiveRootWindow = mWindows[1]->GetRootWindow();
  {
    CAutoBusyIndicator busy("busy");
    EXPECT_EQ(dialogBackend->mCursor, &mWait);
    EXPECT_EQ(mainBackend->mCursor, nullptr);
    // The guard restores where it set, whichever window is active by then.
    mServices.mActiveRootWindow = nullptr;
  }
  EXPECT_EQ(dialogBackend->mCursor, nullptr);

  CAutoBusyIndicator busy("busy");
  EXPECT_EQ(mainBackend->mCursor, &mWait);
}

// While a dialog's modal loop runs the user works in the dialog: it shows the wait cursor, also
// where the system still takes another window for the active one.
TEST_F(BusyIndicatorTest, TheDialogWhoseModalLoopRunsGetsTheCursor) {
  mServices.mCursors[L"UI_CURSOR_WAIT"] = &mWait;
  CFakeWindowBackend *mainBackend = nullptr;
  CFakeWindowBackend *dialogBackend = nullptr;
  mWindows.push_back(MakeWindow(mainBackend));
  mWindows.push_back(MakeWindow(dialogBackend));
  mServices.mActiveRootWindow = mWindows[0]->GetRootWindow();
  void *onDialog = nullptr;
  void *onMain = nullptr;
  dialogBackend->mScript.push_back([&] {
    {
      CAutoBusyIndicator busy("busy");
      onDialog = dialogBackend->mCursor;
      onMain = mainBackend->mCursor;
    }
    mWindows[1]->EndModal(1);
    return true;
  });
  EXPECT_EQ(mWindows[1]->RunModalLoop(), 1);
  EXPECT_EQ(onDialog, &mWait);
  EXPECT_EQ(onMain, nullptr);
  EXPECT_EQ(dialogBackend->mCursor, nullptr);
}

TEST_F(BusyIndicatorTest, WithoutRootWindowsOnlyTheStatusTextShows) {
  {
    CAutoBusyIndicator busy("busy");
  }
  EXPECT_EQ(mServices.mStatus, std::vector<std::string>({"set busy now", "reset queued"}));
}

}  // namespace
}  // namespace ZR
