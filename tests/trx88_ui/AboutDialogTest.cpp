// The about dialog made and run as the device view does: its title, the version texts of the
// program's version block, and the support button that opens the support address once through
// the desktop's launcher (a double here) while the dialog stays open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Panel/UI/PresetEditorCommon/AboutDlg.h"
#include "ZRFramework/Application/VersionBlockData.h"
#include "ZRFramework/Platform/UriLauncher.h"
#include "tests/support/FakeUriLauncher.h"
#include "tests/trx88_ui/DialogsTestSupport.h"

namespace ZR::Testing {
namespace {

// The value of a name in the version block the build wrote, read straight from it.
std::wstring BuiltVersionText(const wchar_t *name) {
  for (const SVersionString &entry : Generated::kProgramVersionStrings) {
    if (std::wstring(entry.name) == name) return entry.value;
  }
  ADD_FAILURE() << "the version block has no " << Narrow(name);
  return {};
}

class AboutDialogTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadProgramDescriptor());
    ASSERT_NO_FATAL_FAILURE(OpenOwner(DescriptorNames::kMainControlName));
    auto launcher = std::make_unique<CFakeUriLauncher>();
    mLauncher = launcher.get();
    Platform::SetUriLauncher(std::move(launcher));
  }
  void TearDown() override {
    Platform::SetUriLauncher(nullptr);
    DialogsTest::TearDown();
  }

  static std::wstring TextOf(LDialog &dialog, const wchar_t *child) {
    const RCPtr<LControl> &control = dialog.GetChild(child);
    if (control.IsNull()) return L"<missing>";
    return std::wstring(control->GetText().GetData());
  }

  CFakeUriLauncher *mLauncher = nullptr;
};

TEST_F(AboutDialogTest, ShowsTheTitleAndTheVersionBlocksTexts) {
  const RCPtr<LAboutDlg> dialog = Create<LAboutDlg>(DescriptorNames::kDialogAboutName);
  ASSERT_FALSE(dialog.IsNull());
  EXPECT_EQ(mServices.mNativesByName.back()->mTitle, L"About Tavik TRX88 Project Editor");
  EXPECT_EQ(Narrow(String(TextOf(*dialog, L"labelProduct").c_str())), ZR_TRX88_UI_PRODUCT_VERSION);
  EXPECT_EQ(TextOf(*dialog, L"labelCopyright"), BuiltVersionText(L"LegalCopyright"));
  EXPECT_FALSE(TextOf(*dialog, L"labelCopyright").empty());
}

TEST_F(AboutDialogTest, TheSupportButtonOpensTheSupportAddressOnceAndTheDialogStaysOpen) {
  const RCPtr<LAboutDlg> dialog = Create<LAboutDlg>(DescriptorNames::kDialogAboutName);
  ASSERT_FALSE(dialog.IsNull());
  CFakeWindowServices &native = DialogNative();
  native.mModalStep = [&] { ClickIn(*dialog, L"buttonSupport"); };
  EXPECT_EQ(dialog->RunModal(), CFakeWindowServices::kModalLoopNotEnded);
  EXPECT_EQ(mLauncher->mLaunched, std::vector<std::string>{"https://support.example.com/trx88"});
  EXPECT_TRUE(native.mEndModalResults.empty());
  EXPECT_TRUE(mServices.mApplication.GetMessageBoxes().empty());
  // Over the button the pointer is the hand.
  EXPECT_EQ(native.mCurrentCursor, &mHandCursor);
  // The window's close box still closes it.
  native.mModalStep = [&] { DialogWindow(*dialog).RequestClose(); };
  EXPECT_EQ(dialog->RunModal(), 2);
}

// The dialog opens with the focus on OK, so that Return closes it; the support button over the
// logo, which draws no focus frame, is a Tab away and would open the support page on Return.
TEST_F(AboutDialogTest, ReturnAsItOpensClosesItWithOK) {
  constexpr uint32_t kReturn = 0x0D;
  const RCPtr<LAboutDlg> dialog = Create<LAboutDlg>(DescriptorNames::kDialogAboutName);
  ASSERT_FALSE(dialog.IsNull());
  std::string focused;
  DialogNative().mModalStep = [&] {
    focused = FocusIn(*dialog);
    PressKeyIn(*dialog, kReturn);
    // The button's pressed look flashes before the click lands, in the next idle pass.
    mClock.Advance(1000);
  };
  EXPECT_EQ(dialog->RunModal(), 1);
  EXPECT_EQ(focused, "buttonOK");
  EXPECT_TRUE(mLauncher->mLaunched.empty());
}

// Only web and mail addresses are opened, in any case of their scheme; an address the desktop
// cannot open shows nothing and leaves the dialog open.
TEST_F(AboutDialogTest, TheSupportAddressOpensOnlyAsAWebOrMailAddress) {
  const struct {
    const wchar_t *address;
    bool launcherSucceeds;
    const char *launched;  // null: nothing
  } cases[] = {
      {L"HTTPS://Support.Example.com/trx88", true, "HTTPS://Support.Example.com/trx88"},
      {L"http://support.example.com", true, "http://support.example.com"},
      {L"mailto:support@example.com", true, "mailto:support@example.com"},
      {L"https://support.example.com/trx88", false, "https://support.example.com/trx88"},
      {L"/usr/bin/xterm", true, nullptr},
      {L"file:///etc/passwd", true, nullptr},
      {L"javascript:alert(1)", true, nullptr},
      {L"https", true, nullptr},
      {L"", true, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Narrow(c.address));
    mLauncher->mLaunched.clear();
    mLauncher->mSucceeds = c.launcherSucceeds;
    mServices.mTextOverrides[L"URL_SUPPORT"] = c.address;
    const RCPtr<LAboutDlg> dialog = Create<LAboutDlg>(DescriptorNames::kDialogAboutName);
    ASSERT_FALSE(dialog.IsNull());
    DialogNative().mModalStep = [&] { ClickIn(*dialog, L"buttonSupport"); };
    EXPECT_EQ(dialog->RunModal(), CFakeWindowServices::kModalLoopNotEnded);
    EXPECT_EQ(mLauncher->mLaunched, c.launched == nullptr ? std::vector<std::string>{}
                                                          : std::vector<std::string>{c.launched});
  }
  EXPECT_TRUE(mServices.mApplication.GetMessageBoxes().empty());
}

// A small descriptor whose about box has a label under the support button's name.
class BrokenAboutDialogTest : public DialogsTest {};

TEST_F(BrokenAboutDialogTest, ASupportButtonThatIsNoButtonIsARuntimeError) {
  ASSERT_NO_FATAL_FAILURE(LoadFixture("brokenDialogs"));
  ASSERT_NO_FATAL_FAILURE(OpenOwner(L"owner"));
  try {
    LDialog::CreateDialog(L"aboutLabelForButton");
    ADD_FAILURE() << "the dialog was made";
  } catch (const std::runtime_error &error) {
    EXPECT_EQ(std::string(error.what()),
              "Runtime Error : Null Pointer : LSupportPanel couldn't find buttonSupport : "
              "LAboutDlg::Initialize : Panel/UI/PresetEditorCommon/AboutDlg.cpp : Line 137");
  }
}

}  // namespace
}  // namespace ZR::Testing
