// A dialog with a text box, from fixtures/dialogtextbox, run modally over its owner: "buttonOK"
// cannot close it while the text box refuses to give up the focus, and closes it with 1 once
// the text is accepted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Controls/TextBox.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

// Refuses every text while refusing is set.
class LRefusingValidator : public LNotificationClient {
 public:
  // Starts out refusing; the test clears it inside the modal step, between its two clicks on
  // "buttonOK".
  bool mRefusing = true;
  void ReceiveNotification(const NotificationDistributorRCPtr &,
                           const ConstNotificationRCPtr &notification) override {
    // The payload is handed over as const, but the answer is given by writing into it, so the
    // const is cast away. A payload of another type gives null and is ignored.
    auto *params = dynamic_cast<LTextValidationParams *>(
        const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
    // Accept is only ever cleared here: once refusing is off, the decision stays as it arrived.
    if (params != nullptr && mRefusing) params->accept = false;
  }
};

class DialogTextBoxTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("dialogtextbox");
    ASSERT_FALSE(OpenRoot(L"ownerWindow").IsNull());
    mDialog = LDialog::CreateDialog(L"textBoxDialog");
    ASSERT_FALSE(mDialog.IsNull());
    // The dialog's window and native window are the last ones made, so both are read after
    // CreateDialog; before it, back() could not give the dialog's.
    mDialogWindow = mServices.mWindowsByName.back();
    // Borrowed: the services double keeps the owning pointer.
    mDialogNative = mServices.mNativesByName.back().get();
    mDialogNative->mIdlePass = [this] { IdleAll(); };
    mTextBox = RCPtr<LTextBox>(dynamic_cast<LTextBox *>(mDialog->GetChild(L"textBox").Get()));
    ASSERT_FALSE(mTextBox.IsNull());
  }

  // A click of the dialog's window at the centre of one of its controls.
  void ClickInDialog(const wchar_t *name) {
    // The name must be that of a child of the dialog, since the result is dereferenced at once.
    const PointT<int32_t> point = CentreOf(*mDialog->GetChild(name));
    mDialogNative->mCursor = point;
    for (const int32_t action : {kMouseActionPress, kMouseActionRelease}) {
      // The native button state changes before the window hears of the action, so the button reads
      // as held during the press and as up during the release.
      if (action == kMouseActionPress) {
        mDialogNative->mButtons |= kButtonLeft;
      } else {
        mDialogNative->mButtons &= ~kButtonLeft;
      }
      mDialogWindow->OnMouseButton(action, kButtonLeft, 0, point, 0);
    }
  }
  // Keys go to the window, not to a named control, so the text box must be clicked first to
  // receive them.
  void TypeInDialog(const std::wstring &text) {
    for (const wchar_t character : text) {
      mDialogWindow->DispatchKey(KeyCode::FromCharacter(static_cast<uint16_t>(character), 0));
    }
  }

  RCPtr<LDialog> mDialog;
  RCPtr<LRootWindow> mDialogWindow;
  CFakeWindowServices *mDialogNative = nullptr;
  RCPtr<LTextBox> mTextBox;
};

TEST_F(DialogTextBoxTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("dialogtextbox")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(DialogTextBoxTest, OkIsRefusedWhileTheTextBoxKeepsTheFocus) {
  const RCPtr<LRefusingValidator> validator(new LRefusingValidator());
  validator->RegisterNotification(NotificationDistributorRCPtr(mTextBox.Get()),
                                  kNidTextBoxValidating);
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(mDialog.Get()), kNidDialogClosing);
  log->Listen(RCPtr<LControl>(mDialog.Get()), kNidDialogClosed);
  std::vector<std::string> seen;
  // Runs inside RunModal, so both clicks happen while the loop is active.
  mDialogNative->mModalStep = [&] {
    ClickInDialog(L"textBox");
    TypeInDialog(L"x");
    ClickInDialog(L"buttonOK");
    // Lets queued work run before the snapshot, so that a close merely put off would show up in
    // the counts.
    IdleAll();
    seen.push_back(std::string("refused: focus in ") +
                   Narrow(mDialogWindow->GetFocusControl()->GetName()) + ", closing sent " +
                   std::to_string(log->mNames.size()) + ", ends " +
                   std::to_string(mDialogNative->mEndModalResults.size()));
    validator->mRefusing = false;
    ClickInDialog(L"buttonOK");
  };
  EXPECT_EQ(mDialog->RunModal(), 1);
  // A single entry also shows that the step ran once: the second click ended the loop.
  EXPECT_EQ(seen, (std::vector<std::string>{"refused: focus in textBox, closing sent 0, ends 0"}));
  // One pair in all, from the accepted click, as the snapshot counted none before it.
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"textBoxDialog NID_DIALOG_CLOSING",
                                                   "textBoxDialog NID_DIALOG_CLOSED"}));
  EXPECT_EQ(Narrow(mTextBox->GetCommittedText()), "x");
}

}  // namespace
}  // namespace ZR::Testing
