// A dialog with a text box over a real window (GTK on Xvfb), from fixtures/dialogtextbox. The
// child process opens the owner window and runs the dialog modally twice; the test drives it
// from outside: xdotool types "hé€" into the text box, Tab moves the focus on to "buttonOK", a
// click on it ends the first run with 1, and the window manager's close request ends the second
// with 2. The child changes a dialog's title when it got somewhere, which is what the driver
// waits for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Controls/StandardControlClasses.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/System/OSWindow.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/ControlsServicesDouble.h"
#include "tests/support/X11TopLevel.h"
#include "tests/zr_window/WindowGuiSupport.h"

namespace ZR::Testing {
namespace {

constexpr const char *kOwnerTitle = "ZRTextBoxDialogOwner";
constexpr RectT<int32_t> kDialogFrame{60, 60, 240, 120};

// The standard controls' services over real windows: root windows made by name get a native
// window of their own, owned by the main window unless top-level.
class CGuiControlsServices : public CControlsServicesDouble {
 public:
  RCPtr<LRootWindow> CreateRootWindowByName(const StringT<wchar_t, char> &name, bool topLevel,
                                            bool, bool, bool) override {
    RCPtr<OSWindow> window(new OSWindow());
    SWindowCreateParams params;
    params.title = name;
    params.frame = kDialogFrame;
    if (!topLevel && !mWindows.empty()) params.parent = mWindows.front()->GetNativeHandle();
    if (!window->CreateEx(params)) return nullptr;
    window->CreateRenderer(kRendererTypeGDI);
    const RCPtr<LRootWindow> root(dynamic_cast<LRootWindow *>(window->GetRootWindow().Get()));
    if (root.IsNull() || root->CreateRootControl(name) != S_OK) return nullptr;
    root->ProcessLayoutQueue(INT32_MAX);
    mWindows.push_back(window);
    return root;
  }

  // Opens the owner, the application's main window, and shows it.
  RCPtr<LRootWindow> OpenOwner() {
    RCPtr<OSWindow> window(new OSWindow());
    SWindowCreateParams params;
    params.title = kOwnerTitle;
    params.frame = {0, 0, 400, 300};
    if (!window->CreateEx(params)) return nullptr;
    window->CreateRenderer(kRendererTypeGDI);
    mMeasurementRenderer = window->GetRenderer();
    const RCPtr<LRootWindow> root(dynamic_cast<LRootWindow *>(window->GetRootWindow().Get()));
    if (root.IsNull() || root->CreateRootControl(L"ownerWindow") != S_OK) return nullptr;
    root->ProcessLayoutQueue(INT32_MAX);
    mWindows.push_back(window);
    window->Show(Platform::SW_SHOWNORMAL);
    return root;
  }

  // The owner is on the screen.
  bool IsOwnerMapped() const {
    return !mWindows.empty() &&
           gtk_widget_get_mapped(GTK_WIDGET(mWindows.front()->GetNativeHandle()));
  }

  void CloseAll() {
    for (const RCPtr<OSWindow> &window : mWindows) window->DeleteWindow();
    mWindows.clear();
    OSWindow::ReleaseDeletedWindows();
  }

 private:
  std::vector<RCPtr<OSWindow>> mWindows;
};

// Runs the root windows' share of every idle pass, as the application does.
void RunRootWindowsIdle(CGuiControlsServices &services) {
  const std::vector<RCPtr<IRootWindow>> windows = services.GetRootWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (auto *window = dynamic_cast<LRootWindow *>(it->Get())) window->ProcessKeyQueue(true);
  }
}

// Renames the dialog's window when "buttonOK" takes the focus, and remembers the text box's
// text at that moment.
class LTabWatcher : public LNotificationClient {
 public:
  RCPtr<LDialog> mDialog;
  std::string mTextWhenTabbed;
  void ReceiveNotification(const NotificationDistributorRCPtr &,
                           const ConstNotificationRCPtr &) override {
    const RCPtr<LControl> &ok = mDialog->GetChild(L"buttonOK");
    if (!ok->HasFocus() || !mTextWhenTabbed.empty()) return;
    const RCPtr<LControl> &box = mDialog->GetChild(L"textBox");
    mTextWhenTabbed = Narrow(box->GetText());
    mDialog->GetRootWindowSlot()->GetWindowServices()->SetTitle(L"ZRTextBoxDialogTabbed");
  }
};

// The child: the owner window, then the dialog run twice. Its report, one line per step.
std::string RunDialogsInChild() {
  CGuiControlsServices services;
  CAutoApplicationServices installed(&services);
  RegisterGDIRenderer();
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, L"Tests");
  if (factory->LoadApplicationDescriptor(FromUtf8(std::string(ZR_CONTROLS_FIXTURES) +
                                                  "/dialogtextbox"),
                                         kStringTableEnglish) != S_OK) {
    return "the fixture did not load";
  }
  RegisterStandardControlClasses(*factory);
  services.mControlFactory = factory;
  services.mOnIdle = [&services] { RunRootWindowsIdle(services); };
  std::string out;
  if (services.OpenOwner().IsNull()) return "no owner window";
  // The dialogs open over an owner that is on the screen.
  if (!PumpUntil([&services] { return services.IsOwnerMapped(); })) return "the owner did not show";

  // First run: typed text, Tab, then OK.
  {
    const RCPtr<LDialog> dialog = LDialog::CreateDialog(L"textBoxDialog");
    if (dialog.IsNull()) return "no dialog";
    dialog->GetRootWindowSlot()->GetWindowServices()->SetTitle(L"ZRTextBoxDialogFirst");
    const RCPtr<LTabWatcher> watcher(new LTabWatcher());
    watcher->mDialog = dialog;
    watcher->RegisterNotification(
        NotificationDistributorRCPtr(dialog->GetChild(L"buttonOK").Get()),
        kNidHasFocusConditionChange);
    const int32_t result = dialog->RunModal();
    const RCPtr<LTextBox> box(dynamic_cast<LTextBox *>(dialog->GetChild(L"textBox").Get()));
    out += "first " + std::to_string(result) + "\n";
    out += "text when tabbed " + watcher->mTextWhenTabbed + "\n";
    out += "committed " + Narrow(box->GetCommittedText()) + "\n";
    watcher->RemoveRegistration(NotificationDistributorRCPtr(dialog->GetChild(L"buttonOK").Get()),
                                kNidHasFocusConditionChange);
  }
  // Second run: the window manager's close request.
  {
    const RCPtr<LDialog> dialog = LDialog::CreateDialog(L"textBoxDialog");
    if (dialog.IsNull()) return out + "no second dialog";
    dialog->GetRootWindowSlot()->GetWindowServices()->SetTitle(L"ZRTextBoxDialogSecond");
    out += "second " + std::to_string(dialog->RunModal()) + "\n";
  }
  services.CloseAll();
  services.mControlFactory = nullptr;
  return out;
}

class TextBoxDialogGui : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }
};

TEST_F(TextBoxDialogGui, TypingTabOkAndTheCloseBoxEndTheDialog) {
  const std::unique_ptr<LGuiChild> child = StartWindowChild(RunDialogsInChild);
  // "é" and "€" have no key on the test server's keyboard: they get keys of their own until the
  // child has read all that is typed (it has when the dialogs ended).
  const LBoundKeysyms bound({0xE9, 0x20AC});
  ASSERT_EQ(bound.GetBoundCount(), 2u);
  std::vector<std::string> driven;
  std::thread driver([&driven] {
    const std::string first = FindWindow("^ZRTextBoxDialogFirst$");
    if (first.empty()) return;
    driven.push_back("first shown");
    Xdotool({"windowfocus", "--sync", first});
    Xdotool({"type", "h\xC3\xA9\xE2\x82\xAC"});
    Xdotool({"key", "Tab"});
    const std::string tabbed = FindWindow("^ZRTextBoxDialogTabbed$");
    if (tabbed.empty()) return;
    driven.push_back("tabbed");
    // The centre of "buttonOK", at (10, 60) and 80 x 24 in the dialog.
    Xdotool({"mousemove", "--window", tabbed, "--sync", "50", "72"});
    Xdotool({"click", "1"});
    const std::string second = FindWindow("^ZRTextBoxDialogSecond$");
    if (second.empty()) return;
    driven.push_back("second shown");
    LX11TopLevel topLevel;
    if (topLevel.IsOpen() && topLevel.SendDeleteWindow(std::stoul(second))) {
      driven.push_back("close requested");
    }
  });
  const std::string text = FinishWindowChild(*child);
  driver.join();
  EXPECT_EQ(driven, (std::vector<std::string>{"first shown", "tabbed", "second shown",
                                              "close requested"}));
  EXPECT_EQ(text, "first 1\n"
                  "text when tabbed h\xC3\xA9\xE2\x82\xAC\n"
                  "committed h\xC3\xA9\xE2\x82\xAC\n"
                  "second 2\n");
}

}  // namespace
}  // namespace ZR::Testing
