// The control editor over real windows (GTK on Xvfb), in a child process: the sample
// descriptor's window and the editor of its right-anchored button "ok", side by side. The test
// drives the editor from outside as a user does: xdotool clicks its "layout" tab and then its
// "buttonIsVisible" switch, and the button's pixels, read back from the sample window, then show
// what the button's parent shows beside it. The child says where things are in its window's
// title and ends when that window is asked to close.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/Controls/ControlEditDlg.h"
#include "ZRFramework/Controls/TabControl.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/System/OSWindow.h"
#include "ZRFramework/System/WindowNotificationNames.h"
#include "tests/support/DescriptorEditorServicesDouble.h"
#include "tests/support/DescriptorEditorsTestSupport.h"
#include "tests/support/SampleStandIns.h"
#include "tests/support/WindowPixelWait.h"
#include "tests/support/WindowReadback.h"
#include "tests/support/X11TopLevel.h"
#include "tests/zr_window/WindowGuiSupport.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Testing {
namespace {

constexpr const char *kSampleDescriptorFile = "tests/support/SampleDescriptor/ZRJSON/Application.dsc";
constexpr const char *kSampleImage = "tests/support/SampleDescriptor/GDIPLUS/sample.png";
constexpr RectT<int32_t> kSampleFrame{0, 0, 400, 300};
// The editor's window opens beside the sample's, so that neither hides the other.
constexpr int32_t kEditorLeft = 420;
constexpr const char *kEditorTitle = "Sample.Root:Default : Sample.Button : ok";

// The editors' services over real windows: every root window gets a native window of its own,
// placed where the test wants it.
class CGuiEditorServices : public CDescriptorEditorServicesDouble {
 public:
  RCPtr<LRootWindow> CreateRootWindowByName(const StringT<wchar_t, char> &name, bool, bool, bool,
                                            bool) override {
    const RCPtr<LRootWindow> root = OpenNative(name, kSampleFrame);
    if (root.IsNull() || root->CreateRootControl(name) != S_OK) return nullptr;
    return Place(root, kSampleFrame);
  }
  RCPtr<LRootWindow> CreateRootWindowForSkin(const StringT<wchar_t, char> &name,
                                             const ConstRCPtr<LAppSkin> &appSkin, bool, bool, bool,
                                             bool) override {
    const RCPtr<LControlDescriptor> descriptor =
        mControlFactory->GetDescriptor(name, RCPtr<LAppSkin>(appSkin.GetRaw()));
    if (descriptor.IsNull() || descriptor->GetLayout().IsNull()) {
      ZR_RAISE(Runtime, "Null Pointer : Control descriptor is null", "CGuiEditorServices");
    }
    const RectT<int32_t> frame{kEditorLeft, 0, static_cast<int32_t>(descriptor->GetLayout()->sizeX.absoluteOffset),
                               static_cast<int32_t>(descriptor->GetLayout()->sizeY.absoluteOffset)};
    const RCPtr<LRootWindow> root = OpenNative(name, frame);
    if (root.IsNull()) return nullptr;
    RCPtr<LControl> control;
    mControlFactory->CreateRootControl(control, name, root, RCPtr<LAppSkin>(appSkin.GetRaw()));
    if (control.IsNull()) return nullptr;
    root->SetRootControl(control);
    return Place(root, frame);
  }

  void CloseAll() {
    for (const RCPtr<OSWindow> &window : mNatives) window->DeleteWindow();
    mNatives.clear();
    OSWindow::ReleaseDeletedWindows();
  }

 private:
  RCPtr<LRootWindow> OpenNative(const StringT<wchar_t, char> &title, const RectT<int32_t> &frame) {
    RCPtr<OSWindow> window(new OSWindow());
    SWindowCreateParams params;
    params.title = title;
    params.frame = frame;
    if (!window->CreateEx(params)) return nullptr;
    window->CreateRenderer(kRendererTypeGDI);
    if (mMeasurementRenderer.IsNull()) mMeasurementRenderer = window->GetRenderer();
    mNatives.push_back(window);
    return RCPtr<LRootWindow>(dynamic_cast<LRootWindow *>(window->GetRootWindow().Get()));
  }
  static RCPtr<LRootWindow> Place(const RCPtr<LRootWindow> &root, const RectT<int32_t> &frame) {
    root->ProcessLayoutQueue(INT32_MAX);
    root->SetWindowRect(frame);
    root->GetWindowServices()->Show(Platform::SW_SHOWNORMAL);
    return root;
  }

  std::vector<RCPtr<OSWindow>> mNatives;
};

// Notes the application's exit request: the sample's window was asked to close.
class LExitWatcher : public LNotificationClient {
 public:
  bool mAsked = false;
  void ReceiveNotification(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) override {
    mAsked = true;
  }
};

std::string PointText(const PointT<double> &point) {
  return std::to_string(static_cast<int32_t>(point.x)) + "," + std::to_string(static_cast<int32_t>(point.y));
}

// The child: the sample's window, the editor of its button, then the application's idle passes
// until the sample's window is asked to close. Its report, one line per step.
std::string RunEditorInChild() {
  CGuiEditorServices services;
  CAutoApplicationServices installed(&services);
  RegisterGDIRenderer();
  const CAutoDescriptorEditors editors;
  CEditorSkinTree tree(CEditorSkinTree::Texts{ReadSourceFile(kSampleDescriptorFile), ReadSourceFile(kEditorsSkinFile)},
                       {kSampleImage});
  RegisterSampleStandIns(*tree.Factory());
  services.mControlFactory = tree.Factory();
  const NotificationCenterRCPtr center = GetApplicationNotificationCenter();
  const RCPtr<LExitWatcher> watcher(new LExitWatcher());
  watcher->RegisterNotification(NotificationDistributorRCPtr(center.Get()), kNidAppExitReq);
  const auto idle = [&services, &center] {
    const std::vector<RCPtr<IRootWindow>> windows = services.GetRootWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      if (auto *window = dynamic_cast<LRootWindow *>(it->Get())) window->ProcessKeyQueue(true);
    }
    center->ProcessNotifications(false);
  };
  services.mOnIdle = idle;

  std::string out;
  const RCPtr<LRootWindow> sample = services.CreateRootWindowByName(L"mainControl", true, true, true, false);
  if (sample.IsNull()) return "no sample window";
  const RCPtr<LControl> ok = sample->GetRootControl()->GetChild(L"ok");
  const RCPtr<LControlEditDlg> editor = LControlEditDlg::OpenForControl(ok);
  if (editor.IsNull()) return "no editor";
  out += "editor open\n";
  const RCPtr<LTabControl> tabs(dynamic_cast<LTabControl *>(editor->GetChild(L"tabControl").Get()));
  const RCPtr<LControl> tab = tabs->GetChild(L"buttonHolder")->GetChild(L"layout");
  const RCPtr<LControl> visible = tabs->GetPage(L"layout")->GetChild(L"appearance")->GetChild(L"buttonIsVisible");
  editor->GetRootWindowSlot()->ProcessLayoutQueue(INT32_MAX);
  const auto centre = [](const LControl &control) {
    const PointT<double> at = control.GetRootPosition();
    return PointT<double>{at.x + control.GetRect().width / 2, at.y + control.GetRect().height / 2};
  };
  // The button's left frame, halfway down (the frame is drawn in the sample's red, the inside in
  // much the same dark fill as the parent's); and the parent beside it, on the same row (the
  // parent's fill changes from top to bottom only).
  const PointT<double> button = ok->GetRootPosition();
  const double middle = button.y + ok->GetRect().height / 2;
  const PointT<double> inside{button.x, middle};
  const PointT<double> beside{button.x - 20, middle};
  const PointT<double> switchFace{visible->GetRootPosition().x + 6, visible->GetRootPosition().y + 6};
  // Both windows painted first: the title tells the driver that what it reads is the windows'.
  const RCPtr<LRootWindow> editorWindow = editor->GetRootWindowSlot();
  PumpUntil([&] {
    idle();
    RectRegion sampleDirty;
    RectRegion editorDirty;
    sample->GetDirtyRegion(sampleDirty);
    editorWindow->GetDirtyRegion(editorDirty);
    return sampleDirty.IsEmpty() && editorDirty.IsEmpty();
  });
  sample->GetWindowServices()->SetTitle(FromUtf8("ZRSampleReady tab=" + PointText(centre(*tab)) +
                                                  " visible=" + PointText(centre(*visible)) +
                                                  " face=" + PointText(switchFace) +
                                                  " ok=" + PointText(inside) + " beside=" + PointText(beside)));
  PumpUntil([&] {
    idle();
    return !ok->IsShown(false);
  });
  out += ok->IsShown(false) ? "the button is shown\n" : "the button is hidden\n";
  // The sample's registered descriptor of the button follows.
  const RCPtr<LControlDescriptor> &root = tree.Factory()->GetDescriptor(L"mainControl", nullptr);
  const int32_t index = root->GetSkin()->FindSubControl(L"ok");
  const RCPtr<LControlDescriptor> &registered = *root->GetSkin()->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(index));
  out += registered->GetLayout()->visible ? "its descriptor says shown\n" : "its descriptor says hidden\n";
  PumpUntil([&] {
    idle();
    return watcher->mAsked;
  });
  out += watcher->mAsked ? "closing\n" : "not asked to close\n";
  watcher->RemoveRegistration(NotificationDistributorRCPtr(center.Get()), kNidAppExitReq);
  // The edit is not to be saved: the editor closes without its question.
  editor->ResetBaseline();
  LControlEditDlg::ClearPendingEdits();
  LControlEditDlg::CloseAll();
  idle();
  services.mOnIdle = nullptr;
  services.CloseAll();
  services.mControlFactory = nullptr;
  return out;
}

// "name=x,y" of the title as a point.
bool ParsePoint(const std::string &title, const std::string &name, PointT<int32_t> &point) {
  const size_t at = title.find(" " + name + "=");
  if (at == std::string::npos) return false;
  return std::sscanf(title.c_str() + at + name.size() + 2, "%d,%d", &point.x, &point.y) == 2;
}

uint32_t ChannelDistance(uint32_t a, uint32_t b) {
  uint32_t most = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int32_t d = static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF);
    most = std::max(most, static_cast<uint32_t>(d < 0 ? -d : d));
  }
  return most;
}

class ControlEditorGui : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }
};

TEST_F(ControlEditorGui, ClickingTheVisibleSwitchHidesTheRightAnchoredButton) {
  const std::unique_ptr<LGuiChild> child = StartWindowChild(RunEditorInChild);
  std::vector<std::string> driven;
  std::thread driver([&driven] {
    LX11TopLevel topLevel;
    const std::string sample = FindWindow("^ZRSampleReady ");
    // Whatever happens below, the child is asked to end at the end.
    struct SCloseRequest {
      LX11TopLevel &topLevel;
      const std::string &window;
      std::vector<std::string> &driven;
      ~SCloseRequest() {
        if (!window.empty() && topLevel.IsOpen() && topLevel.SendDeleteWindow(std::stoul(window))) {
          driven.push_back("close requested");
        }
      }
    } closeAtEnd{topLevel, sample, driven};
    const std::string editor = FindWindow(std::string("^") + kEditorTitle + "$");
    if (sample.empty() || editor.empty()) return;
    const std::string title = topLevel.GetTitle(std::stoul(sample));
    PointT<int32_t> tab;
    PointT<int32_t> visible;
    PointT<int32_t> face;
    PointT<int32_t> inside;
    PointT<int32_t> beside;
    if (!ParsePoint(title, "tab", tab) || !ParsePoint(title, "visible", visible) ||
        !ParsePoint(title, "face", face) || !ParsePoint(title, "ok", inside) ||
        !ParsePoint(title, "beside", beside)) {
      driven.push_back("no points in \"" + title + "\"");
      return;
    }
    const unsigned long sampleWindow = std::stoul(sample);
    const unsigned long editorWindow = std::stoul(editor);
    std::vector<uint32_t> shown;
    // The button is painted over the parent's fill: it looks different there at first.
    const uint32_t background = ReadWindowPixel(sampleWindow, beside.x, beside.y);
    const uint32_t before = ReadWindowPixel(sampleWindow, inside.x, inside.y);
    if (ChannelDistance(before, background) <= 8) {
      driven.push_back("the button looks like its parent before the edit");
      return;
    }
    driven.push_back("both shown");
    Xdotool({"mousemove", "--window", editor, "--sync", std::to_string(tab.x), std::to_string(tab.y)});
    Xdotool({"click", "1"});
    // The layout page is there once its switch shows: on, in the editors' light blue.
    if (!WaitForWindowPixels(editorWindow, {face}, {0x9CC3E8}, 8, kWaitLimit, shown)) {
      driven.push_back("no layout page");
      return;
    }
    driven.push_back("layout page");
    Xdotool({"mousemove", "--window", editor, "--sync", std::to_string(visible.x), std::to_string(visible.y)});
    Xdotool({"click", "1"});
    if (FindWindow(std::string("^\\(\\*[0-9]+\\) ") + kEditorTitle + "$").empty()) return;
    driven.push_back("edited");
    if (WaitForWindowPixels(sampleWindow, {inside}, {background}, 8, kWaitLimit, shown)) {
      driven.push_back("the parent shows where the button was");
    } else {
      char text[64];
      std::snprintf(text, sizeof text, "the button's place shows %06X, not %06X", shown.empty() ? 0u : shown[0],
                    background);
      driven.push_back(text);
    }
  });
  const std::string text = FinishWindowChild(*child);
  driver.join();
  EXPECT_EQ(driven, (std::vector<std::string>{"both shown", "layout page", "edited",
                                              "the parent shows where the button was", "close requested"}));
  EXPECT_EQ(text, "editor open\n"
                  "the button is hidden\n"
                  "its descriptor says hidden\n"
                  "closing\n");
}

}  // namespace
}  // namespace ZR::Testing
