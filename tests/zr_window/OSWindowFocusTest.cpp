// Native windows among their dialogs, on fake backends: a window that a modal dialog blocks
// passes its activation on to the innermost modal window, a dialog tells the desktop that it is
// modal before it shows, and the window that takes the focus back from an ending dialog asks for
// it once the dialog is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZRFramework/Platform/ModalWindows.h"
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
  const RCPtr<OSWindow> dialogWindow = Make(dialog, main->Handle());
  // The dialog's modal loop blocks the main window; a window manager activates the main window
  // all the same when it is clicked, while the dialog runs and while a box of the toolkit's
  // runs over it in a loop of its own.
  int box = 0;
  std::vector<std::string> calls;
  dialog->mScript.push_back([&] {
    main->SetSensitive(nullptr, false);
    Root(mainWindow).mCalls.clear();
    main->mSink->OnFocusChange(true);
    {
      const Platform::CModalWindowScope boxRuns(&box);
      main->mSink->OnFocusChange(true);
    }
    calls = Root(mainWindow).mCalls;
    dialogWindow->EndModal(1);
    return true;
  });
  EXPECT_EQ(dialogWindow->RunModalLoop(), 1);
  EXPECT_EQ(main->mPresented, std::vector<void *>({dialog->Handle(), &box}));
  EXPECT_EQ(calls, std::vector<std::string>());

  // Taking input again, the window keeps its activation and restores its own focus.
  main->mPresented.clear();
  main->SetSensitive(nullptr, true);
  Root(mainWindow).mCalls.clear();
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

// A dialog that ends asks which window takes the keyboard focus back from it once its owner
// takes input again: a blocked owner would be passed over for the innermost modal window. That
// window asks for the focus once the dialog's window is gone: a window manager passes the
// activation of a window with a modal dialog on to the dialog.
TEST_F(OSWindowFocusTest, TheWindowThatTakesTheFocusBackFromAnEndingDialogAsksOnceTheDialogIsGone) {
  const struct {
    const char *what;
    bool heir;  // the focus goes back to the owner, else it stays where it is
  } cases[] = {
      {"the focus goes back", true},
      {"the focus stays", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    CFakeWindowBackend *main = nullptr;
    CFakeWindowBackend *dialog = nullptr;
    Make(main);
    const RCPtr<OSWindow> dialogWindow = Make(dialog, main->Handle());
    std::vector<std::string> asked;
    dialog->mFindFocusHeir = [&]() -> void * {
      asked.push_back(dialog->IsSensitive(main->Handle()) ? "owner takes input"
                                                          : "owner blocked");
      return c.heir ? main->Handle() : nullptr;
    };
    dialog->mScript.push_back([&] {
      dialogWindow->EndModal(1);
      return true;
    });
    EXPECT_EQ(dialogWindow->RunModalLoop(), 1);
    EXPECT_EQ(asked, std::vector<std::string>({"owner takes input"}));
    EXPECT_EQ(dialog->mPresented, c.heir ? std::vector<void *>({main->Handle()})
                                         : std::vector<void *>());
    EXPECT_EQ(dialog->mPresentedOnceGone, c.heir ? 1 : 0);
    TearDown();
  }
}

}  // namespace
}  // namespace ZR
