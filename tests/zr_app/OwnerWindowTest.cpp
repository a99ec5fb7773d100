// Which window owns a message box the application shows, on fake windows: the active window
// that takes input; while none is active, the window that the focus was handed to and that takes
// input (a file chooser opened from it has just closed); while a modal dialog runs and no window
// that takes input is active (or a window manager activated the main window behind it), the
// dialog; otherwise the main window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZRFramework/Platform/MessageBoxBackend.h"
#include "ZRFramework/Platform/WindowBackend.h"
#include "tests/support/FakeWindowBackend.h"
#include "tests/support/ScriptedMessageBoxBackend.h"
#include "tests/zr_app/TestApplication.h"

namespace ZR::Testing {
namespace {

class BoxOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mPreviousMaker = Platform::SetWindowBackendMaker([this] {
      auto backend = std::make_unique<CFakeWindowBackend>();
      mBackends.push_back(backend.get());
      return backend;
    });
    auto boxes = std::make_unique<CScriptedMessageBoxBackend>();
    mBoxes = boxes.get();
    mPreviousBoxes = Platform::SetMessageBoxBackend(std::move(boxes));
    mFactory = std::make_unique<CTestFactory>(MakeTestDescriptor(1));
    ASSERT_FALSE(mFactory->mFactory.IsNull());
    mApp = RCPtr<LTestApplication>(new LTestApplication(mFactory->mFactory, mFactory->mStrings));
    ASSERT_EQ(mApp->RunApplicationStartup(), S_OK);
    ASSERT_EQ(mApp->CreateMainWindow(kRendererTypeGDI), S_OK);
    mDialog = RCPtr<OSWindow>(new OSWindow());
    SWindowCreateParams params;
    params.parent = mApp->GetMainWindow()->GetNativeHandle();
    params.dialog = true;
    ASSERT_TRUE(mDialog->CreateEx(params));
    mDialog->Create(RCPtr<LRenderer>());
    ASSERT_EQ(mBackends.size(), 2u);
  }
  void TearDown() override {
    if (!mDialog.IsNull()) mDialog->DeleteWindow();
    mDialog = nullptr;
    if (!mApp.IsNull()) mApp->CloseMainWindow();
    OSWindow::ReleaseDeletedWindows();
    mApp = nullptr;
    Platform::SetMessageBoxBackend(std::move(mPreviousBoxes));
    Platform::SetWindowBackendMaker(mPreviousMaker);
  }

  void *Main() { return mBackends[0]->Handle(); }
  void *Dialog() { return mBackends[1]->Handle(); }
  // The process's active window, as every backend reports it.
  void Activate(void *window) {
    for (CFakeWindowBackend *backend : mBackends) backend->mActiveWindow = window;
  }
  // The owner of a box shown now.
  void *BoxOwner() {
    mApp->ShowMessageBox(L"text", L"caption", 0);
    return mBoxes->GetRequests().back().owner;
  }

  CTestFolders mFolders;
  Platform::WindowBackendMaker mPreviousMaker;
  std::unique_ptr<Platform::IMessageBoxBackend> mPreviousBoxes;
  CScriptedMessageBoxBackend *mBoxes = nullptr;
  std::vector<CFakeWindowBackend *> mBackends;
  std::unique_ptr<CTestFactory> mFactory;
  RCPtr<LTestApplication> mApp;
  RCPtr<OSWindow> mDialog;
};

TEST_F(BoxOwnerTest, ABoxBelongsToTheActiveWindowThatTakesInputElseToTheInnermostRunningDialog) {
  // No dialog runs: the active window, and the main window while none is.
  Activate(nullptr);
  EXPECT_EQ(BoxOwner(), Main());
  Activate(Dialog());
  EXPECT_EQ(BoxOwner(), Dialog());

  struct SCase {
    const char *while_;
    bool dialogActive;
    bool mainActive;
  };
  const SCase cases[] = {
      {"nothing is active", false, false},
      {"the blocked main window is active", false, true},
      {"the dialog is active", true, false},
  };
  std::vector<void *> owners;
  for (const SCase &c : cases) {
    mBackends[1]->mScript.push_back([&, c] {
      // Each fake keeps its own list of windows that take no input: the main window's learns
      // that the dialog's loop blocked it.
      mBackends[0]->SetSensitive(nullptr, mBackends[1]->IsSensitive(Main()));
      Activate(c.dialogActive ? Dialog() : c.mainActive ? Main() : nullptr);
      owners.push_back(BoxOwner());
      return true;
    });
  }
  // The loop deletes its window at its end.
  const RCPtr<OSWindow> dialog = mDialog;
  mDialog = nullptr;
  mBackends[1]->mScript.push_back([&] {
    dialog->EndModal(1);
    return true;
  });
  EXPECT_EQ(dialog->RunModalLoop(), 1);
  ASSERT_EQ(owners.size(), std::size(cases));
  for (size_t i = 0; i < owners.size(); ++i) {
    EXPECT_EQ(owners[i], Dialog()) << "while the dialog runs and " << cases[i].while_;
  }
}

// A file chooser that closes hands the focus back to the window it was opened from, and no
// window is active until the toolkit hears that it has it: a box shown then belongs to that
// window, not to the main window that stands in for the active one, unless it takes no input.
TEST_F(BoxOwnerTest, WhileTheFocusHandedToAWindowIsOnItsWayThatWindowOwnsTheBox) {
  const struct {
    const char *what;
    bool dialogTakesInput;
    void *active;
    void *owner;
  } cases[] = {
      {"nothing is active yet", true, nullptr, Dialog()},
      {"the window that takes no input", false, nullptr, Main()},
      {"the main window became active meanwhile", true, Main(), Main()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    for (CFakeWindowBackend *backend : mBackends) {
      backend->mPendingFocusWindow = Dialog();
      backend->SetSensitive(Dialog(), c.dialogTakesInput);
    }
    Activate(c.active);
    EXPECT_EQ(BoxOwner(), c.owner);
  }
}

}  // namespace
}  // namespace ZR::Testing
