// The dialog from fixtures/dialog: made by descriptor name in a window owned by the current one,
// run modally inside its owner, closed by its standard buttons, its close box or EndDialog with
// the right result, and kept open by a client that cancels the close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

// Keeps every dialog it hears from open.
class LDialogVeto : public LNotificationClient {
 public:
  int32_t mClosings = 0;
  void ReceiveNotification(const NotificationDistributorRCPtr &,
                           const ConstNotificationRCPtr &notification) override {
    ++mClosings;
    auto *args = const_cast<LCancelArgs *>(
        dynamic_cast<const LCancelArgs *>(notification->GetPayload().Get()));
    if (args != nullptr) args->cancel = true;
  }
};

class DialogTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("dialog");
    // The owner: a 400 x 300 window whose client area starts at (100, 50) on the screen.
    mOwner = OpenRoot(L"owner");
    ASSERT_FALSE(mOwner.IsNull());
  }

  RCPtr<LDialog> Create(const wchar_t *name) {
    RCPtr<LDialog> dialog = LDialog::CreateDialog(name);
    EXPECT_FALSE(dialog.IsNull()) << Narrow(name);
    return dialog;
  }
  // The native window of the last dialog made, with the application's idle pass as its loop's.
  CFakeWindowServices &DialogNative() {
    CFakeWindowServices &native = *mServices.mNativesByName.back();
    native.mIdlePass = [this] { IdleAll(10); };
    return native;
  }
  // A click on a control of a dialog, where its native window feeds it.
  void ClickIn(const RCPtr<LDialog> &dialog, const wchar_t *name) {
    const RCPtr<LControl> &control = dialog->GetChild(name);
    ASSERT_FALSE(control.IsNull()) << Narrow(name);
    LRootWindow &window = *dialog->GetRootWindowSlot();
    CFakeWindowServices &native = *mServices.mNativesByName.back();
    const PointT<int32_t> point = CentreOf(*control);
    native.mCursor = point;
    window.OnMouseMove(point, 0, 0);
    native.mButtons = kButtonLeft;
    window.OnMouseButton(kMouseActionPress, kButtonLeft, 0, point, 0);
    native.mButtons = 0;
    window.OnMouseButton(kMouseActionRelease, kButtonLeft, 0, point, 0);
  }

  RCPtr<LControl> mOwner;
};

TEST_F(DialogTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("dialog")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(DialogTest, ADialogIsMadeInAnOwnedWindowWithItsTitle) {
  const RCPtr<LDialog> dialog = Create(L"dialogAll");
  ASSERT_EQ(mServices.mMadeByName.size(), 1u);
  const CControlsServicesDouble::ByName &made = mServices.mMadeByName[0];
  EXPECT_EQ(made.name, L"dialogAll");
  EXPECT_FALSE(made.topLevel);
  EXPECT_TRUE(made.systemMenu);
  EXPECT_FALSE(made.minimizeBox);
  EXPECT_FALSE(made.maximizeBox);
  EXPECT_EQ(mServices.mNativesByName.back()->mTitle, L"All the buttons");
  EXPECT_EQ(dialog->GetRootWindowSlot()->GetOwnerRootWindow().Get(), &Window());
}

TEST_F(DialogTest, CreateDialogGivesNullForOtherControlsAndWindowsNotMade) {
  EXPECT_TRUE(LDialog::CreateDialog(L"notADialog").IsNull());
  mServices.mRefuseNativeWindows = true;
  EXPECT_TRUE(LDialog::CreateDialog(L"dialogAll").IsNull());
  try {
    LDialog::CreateDialog(L"noSuchDialog");
    ADD_FAILURE() << "a name without a descriptor was accepted";
  } catch (const std::exception &error) {
    EXPECT_NE(std::string(error.what()).find("Control descriptor is null"), std::string::npos)
        << error.what();
  }
}

TEST_F(DialogTest, EachStandardButtonEndsTheModalLoopWithItsResult) {
  const struct {
    const wchar_t *button;
    int32_t result;
  } cases[] = {
      {L"buttonOK", 1},    {L"buttonClose", 1}, {L"buttonCancel", 2}, {L"buttonAbort", 3},
      {L"buttonRetry", 4}, {L"buttonIgnore", 5}, {L"buttonYes", 6},    {L"buttonNo", 7},
  };
  for (const auto &c : cases) {
    const RCPtr<LDialog> dialog = Create(L"dialogAll");
    const RCPtr<LNotificationLog> log(new LNotificationLog());
    log->Listen(RCPtr<LControl>(dialog.Get()), kNidDialogClosing);
    log->Listen(RCPtr<LControl>(dialog.Get()), kNidDialogClosed);
    DialogNative().mModalStep = [&] { ClickIn(dialog, c.button); };
    EXPECT_EQ(dialog->RunModal(), c.result) << Narrow(c.button);
    EXPECT_EQ(dialog->GetDialogResult(), c.result);
    EXPECT_EQ(log->mNames, (std::vector<std::string>{"dialogAll NID_DIALOG_CLOSING",
                                                     "dialogAll NID_DIALOG_CLOSED"}))
        << Narrow(c.button);
    // The owner is free again.
    EXPECT_TRUE(Window().GetModalChild().IsNull());
  }
}

TEST_F(DialogTest, WhileItRunsTheDialogIsTheOwnersModalChild) {
  const RCPtr<LDialog> dialog = Create(L"dialogAll");
  RCPtr<LRootWindow> modalChild;
  DialogNative().mModalStep = [&] {
    modalChild = Window().GetModalChild();
    dialog->EndDialog(6);
  };
  EXPECT_EQ(dialog->RunModal(), 6);
  EXPECT_EQ(modalChild.Get(), dialog->GetRootWindowSlot().Get());
}

TEST_F(DialogTest, TheCloseBoxGivesCancel) {
  const RCPtr<LDialog> dialog = Create(L"dialogAll");
  DialogNative().mModalStep = [&] { dialog->GetRootWindowSlot()->RequestClose(); };
  EXPECT_EQ(dialog->RunModal(), 2);
}

TEST_F(DialogTest, TheEnterKeyOnAFocusedButtonCloses) {
  const RCPtr<LDialog> dialog = Create(L"dialogAll");
  DialogNative().mModalStep = [&] {
    dialog->GetChild(L"buttonYes")->SetFocus(true);
    dialog->GetRootWindowSlot()->DispatchKey(KeyCode::FromVirtualKey(0x0D, 0));
  };
  EXPECT_EQ(dialog->RunModal(), 6);
}

TEST_F(DialogTest, AClientThatCancelsKeepsTheDialogOpen) {
  const RCPtr<LDialog> dialog = Create(L"dialogAll");
  const RCPtr<LDialogVeto> veto(new LDialogVeto());
  veto->RegisterNotification(NotificationDistributorRCPtr(dialog.Get()), kNidDialogClosing);
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(dialog.Get()), kNidDialogClosed);
  EXPECT_FALSE(dialog->EndDialog(4));
  // The result is kept all the same.
  EXPECT_EQ(dialog->GetDialogResult(), 4);
  EXPECT_EQ(veto->mClosings, 1);
  EXPECT_TRUE(log->mNames.empty());
  IdleAll();
  EXPECT_TRUE(mServices.mNativesByName.back()->mEndModalResults.empty());
  // Clicked while the client cancels: the loop runs on until the client lets it go.
  DialogNative().mModalStep = [&] { ClickIn(dialog, L"buttonOK"); };
  DialogNative().mModalPassLimit = 5;
  EXPECT_EQ(dialog->RunModal(), CFakeWindowServices::kModalLoopNotEnded);
  veto->RemoveRegistration(NotificationDistributorRCPtr(dialog.Get()), kNidDialogClosing);
  DialogNative().mModalStep = [&] { ClickIn(dialog, L"buttonOK"); };
  EXPECT_EQ(dialog->RunModal(), 1);
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"dialogAll NID_DIALOG_CLOSED"}));
}

TEST_F(DialogTest, TheDialogIsKeptInsideItsOwner) {
  const struct {
    const wchar_t *dialog;
    PointT<int32_t> from;
    PointT<int32_t> to;
  } cases[] = {
      {L"dialogAll", {150, 100}, {150, 100}},  // inside: stays
      {L"dialogAll", {20, 10}, {100, 50}},     // left of and above the owner
      {L"dialogAll", {400, 300}, {300, 200}},  // beyond the right and bottom edges
      {L"dialogLarge", {100, 50}, {0, -50}},   // larger: aligned to the right and bottom
  };
  for (const auto &c : cases) {
    const RCPtr<LDialog> dialog = Create(c.dialog);
    CFakeWindowServices &native = DialogNative();
    native.mScreenOrigin = c.from;
    const SizeT<int32_t> size = native.mClientSize;
    ASSERT_EQ(size.width, c.dialog == std::wstring(L"dialogAll") ? 200 : 500);
    native.mModalStep = [&] { dialog->EndDialog(2); };
    EXPECT_EQ(dialog->RunModal(), 2);
    EXPECT_EQ(native.mScreenOrigin, c.to) << Narrow(c.dialog) << " from " << c.from.x << ","
                                          << c.from.y;
    EXPECT_EQ(native.mClientSize, size);
  }
}

TEST_F(DialogTest, OnlyTheRootControlOfItsWindowRunsModally) {
  // A dialog without an owner runs where it is.
  const RCPtr<LDialog> dialog = Create(L"dialogAll");
  CFakeWindowServices &native = DialogNative();
  native.mParent = nullptr;
  native.mScreenOrigin = {1000, 900};
  native.mModalStep = [&] { dialog->EndDialog(1); };
  EXPECT_EQ(dialog->RunModal(), 1);
  EXPECT_EQ(native.mScreenOrigin, (PointT<int32_t>{1000, 900}));
  EXPECT_EQ(native.mModalLoopCount, 1);
  // A dialog taken out of its window is not run.
  dialog->GetRootWindowSlot()->SetRootControl(nullptr);
  EXPECT_EQ(dialog->RunModal(), E_FAIL);
  EXPECT_EQ(native.mModalLoopCount, 1);
}

}  // namespace
}  // namespace ZR::Testing
