// Native windows among their dialogs, on fake backends: a window that a modal dialog blocks
// passes its activation on to the innermost modal window, and a dialog tells the desktop that it
// is modal before it shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZRFramework/System/OSWindow.h"
#include "tests/support/FakeWindowBackend.h"
#include "tests/support/RecordingRootWindow.h"
#include "tests/support/WindowAppServicesDouble.h"

namespace ZR {
namespace {

using Testing::CFakeWindowBackend;
using Testing::CWindowAppServicesDouble;
using Testing::LRecordingRootWindow;

class OSWindowFocusTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const RCPtr<OSWindow> &window : mWindows) window->DeleteWindow();
    mWindows.clear();
    OSWindow::ReleaseDeletedWindows();
  }

  // A window made on a fake backend, owned by parent when given; its backend comes back too.
  RCPtr<OSWindow> Make(CFakeWindowBackend *&backend, void *parent = nullptr,
                       SWindowCreateParams params = {}) {
    auto owned = std::make_unique<CFakeWindowBackend>();
    backend = owned.get();
    RCPtr<OSWindow> window(new OSWindow(std::move(owned)));
    params.parent = parent;
    EXPECT_TRUE(window->CreateEx(params));
    window->Create(nullptr);
    mWindows.push_back(window);
    return window;
  }
  LRecordingRootWindow &Root(const RCPtr<OSWindow> &window) {
    return dynamic_cast<LRecordingRootWindow &>(*window->GetRootWindow());
  }

  CWindowAppServicesDouble mServices;
  CAutoApplicationServices mInstalled{&mServices};
  std::vector<RCPtr<OSWindow>> mWindows;
};

TEST_F(OSWindowFocusTest, ABlockedWindowPassesItsActivationOnToTheInnermostModalWindow) {
  CFakeWindowBackend *main = nullptr;
  CFakeWindowBackend *dialog = nullptr;
  const RCPtr<OSWindow> mainWindow = Make(main);
  Make(dialog, main->Handle());
  // The dialog's modal loop blocks the main window; a window manager activates the main window
  // all the same when it is clicked.
  main->SetSensitive(nullptr, false);
  main->mInnermostModal = dialog->Handle();
  Root(mainWindow).mCalls.clear();
  main->mSink->OnFocusChange(true);
  EXPECT_EQ(main->mPresented, std::vector<void *>({dialog->Handle()}));
  EXPECT_EQ(Root(mainWindow).mCalls, std::vector<std::string>());

  // Taking input again, the window keeps its activation and restores its own focus.
  main->mPresented.clear();
  main->SetSensitive(nullptr, true);
  main->mSink->OnFocusChange(true);
  EXPECT_TRUE(main->mPresented.empty());
  EXPECT_EQ(Root(mainWindow).mCalls, std::vector<std::string>({"restore-focus"}));
}

TEST_F(OSWindowFocusTest, ADialogIsModalForTheDesktopBeforeItShows) {
  CFakeWindowBackend *main = nullptr;
  CFakeWindowBackend *dialog = nullptr;
  Make(main);
  const RCPtr<OSWindow> dialogWindow = Make(dialog, main->Handle());
  bool modalWhenShown = false;
  mServices.mOnIdle = [&] {
    if (!dialog->mShowCommands.empty() && dialog->mScript.empty()) {
      modalWhenShown = dialog->mModalHint;
      dialog->mScript.push_back([&] {
        dialogWindow->EndModal(1);
        return true;
      });
    }
  };
  ASSERT_FALSE(dialog->mModalHint);
  EXPECT_EQ(dialogWindow->RunModalLoop(), 1);
  EXPECT_TRUE(modalWhenShown);
  mServices.mOnIdle = nullptr;
}

// A dialog that ends hands the focus back to its owner when it held it, as the toolkit tells or
// as the display does: a box that closed just before the dialog ended set the display's focus
// on the dialog, and the toolkit hears of that only from an event still to come. Without a
// window manager the focus went to the screen's root with the dialog, and no key reached the
// program until a click. It does so too when no program's window has the focus: a window manager
// that saw the dialog going as the box went gave it to none. The owner asks for it once the
// dialog's window is gone: a window manager passes the activation of a window with a modal
// dialog on to the dialog.
TEST_F(OSWindowFocusTest, TheOwnerTakesTheFocusBackFromADialogThatHeldItAsItEnded) {
  const struct {
    const char *what;
    bool dialogActive;  // as the toolkit says
    bool displayFocus;  // as the display says: in the dialog or in no program's window
    bool presented;
  } cases[] = {
      {"active", true, false, true},
      {"given the focus by a box just closed, or the focus nobody's", false, true, true},
      {"the focus in another program's window", false, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    CFakeWindowBackend *main = nullptr;
    CFakeWindowBackend *dialog = nullptr;
    Make(main);
    const RCPtr<OSWindow> dialogWindow = Make(dialog, main->Handle());
    dialog->mScript.push_back([&] {
      dialog->mActiveWindow = c.dialogActive ? dialog->Handle() : nullptr;
      dialog->mDisplayFocus = c.displayFocus;
      dialogWindow->EndModal(1);
      return true;
    });
    EXPECT_EQ(dialogWindow->RunModalLoop(), 1);
    EXPECT_EQ(dialog->mPresented, c.presented ? std::vector<void *>({main->Handle()})
                                              : std::vector<void *>());
    EXPECT_EQ(dialog->mPresentedOnceGone, c.presented ? 1 : 0);
    TearDown();
  }
}

}  // namespace
}  // namespace ZR
