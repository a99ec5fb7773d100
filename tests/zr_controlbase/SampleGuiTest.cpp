// The sample's main window on GTK and a real X server (Xvfb): it paints its controls, a click
// from xdotool reaches a button once, Tab moves the focus on, and a resized window keeps a
// right-anchored child at its right edge. GTK runs in a child process, which drives xdotool
// itself and reports what it saw.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "EmbeddedResources/RegisterSampleDescriptorResources.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "tests/support/ControlBaseServicesDouble.h"
#include "tests/support/SampleStandIns.h"
#include "tests/support/WindowReadback.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/zr_window/WindowGuiSupport.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Testing {
namespace {

std::string Hex(uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%06X", value);
  return buffer;
}

std::string Rect(const RectT<double> &rect) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%g,%g,%g,%g)", rect.x, rect.y, rect.width, rect.height);
  return buffer;
}

std::string FocusName(const LRootWindow &window) {
  const RCPtr<LControl> &focus = window.GetFocusControl();
  return focus.IsNull() ? std::string("none") : Narrow(focus->GetName());
}

// The sample's application in the child: its descriptor, the stand-ins of its classes and the
// control base's root windows on native windows drawn by the cairo renderer.
class CSampleApp {
 public:
  CSampleApp() {
    RegisterGDIRenderer();
    ::RegisterSampleDescriptorResources();
    LControlFactory::Create(mFactory, L"Sample");
    mLoaded = mFactory->LoadApplicationDescriptor(L"::", kStringTableEnglish) == S_OK;
    RegisterSampleStandIns(*mFactory);
    mServices.mControlFactory = mFactory;
  }
  ~CSampleApp() {
    if (!mWindow.IsNull()) mWindow->DeleteWindow();
    mWindow = nullptr;
    OSWindow::ReleaseDeletedWindows();
    mServices.mControlFactory = nullptr;
  }
  CSampleApp(const CSampleApp &) = delete;
  CSampleApp &operator=(const CSampleApp &) = delete;

  // Opens the window with the sample's "mainControl" (its deferred panel made too) and shows
  // it; an error text, empty on success.
  std::string Open(const std::wstring &title, SizeT<int32_t> size) {
    if (!mLoaded) return "the sample did not load";
    mWindow = RCPtr<OSWindow>(new OSWindow());
    SWindowCreateParams params;
    params.title = title.c_str();
    params.frame = {0, 0, size.width, size.height};
    if (!mWindow->CreateEx(params)) return "no window";
    mWindow->CreateRenderer(kRendererTypeGDI);
    mRoot = RCPtr<LRootWindow>(dynamic_cast<LRootWindow *>(mWindow->GetRootWindow().Get()));
    if (mRoot.IsNull()) return "no control base root window";
    mServices.mMeasurementRenderer = mWindow->GetRenderer();
    if (mRoot->CreateRootControl(L"mainControl") != S_OK) return "mainControl was not made";
    if (mRoot->GetRootControl()->GetOrCreateChild(L"panel").IsNull()) return "no panel";
    mRoot->ProcessLayoutQueue(INT32_MAX);
    mWindow->Show(Platform::SW_SHOWNORMAL);
    return std::string();
  }

  // Pumps GTK's loop with the root window's idle step until done() holds; false on time-out.
  bool Run(const std::function<bool()> &done, int milliseconds = kWaitLimitMs) {
    return PumpUntil(
        [&] {
          mRoot->ProcessKeyQueue(true);
          return done();
        },
        milliseconds);
  }

  RCPtr<LControl> Child(const wchar_t *name) { return mRoot->GetRootControl()->GetChild(name); }
  unsigned long Xid() { return XidOfGtkWindow(mWindow->GetNativeHandle()); }
  std::string Id() { return std::to_string(Xid()); }

  CControlBaseServicesDouble mServices;
  RCPtr<OSWindow> mWindow;
  RCPtr<LRootWindow> mRoot;

 private:
  CAutoApplicationServices mInstalled{&mServices};
  ControlFactoryRCPtr mFactory;
  bool mLoaded = false;
};

class SampleGui : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }
};

TEST_F(SampleGui, TheMainWindowPaintsAnswersTheButtonAndFollowsItsSize) {
  const std::string text = RunWindowChild([] {
    CSampleApp app;
    const std::string failure = app.Open(L"ZRSampleSmoke", {900, 600});
    if (!failure.empty()) return failure;
    std::string out;

    // The panel's lower half shows its solid part; the caption covers the upper half.
    const RectT<double> panel = app.Child(L"panel")->GetRect();
    const int32_t x = static_cast<int32_t>(panel.x + panel.width / 2);
    const int32_t y = static_cast<int32_t>(panel.y + panel.height - 4);
    uint32_t pixel = 0;
    app.Run([&] {
      gdk_display_sync(gdk_display_get_default());
      pixel = ReadWindowPixel(app.Xid(), x, y);
      return pixel == 0xFF0000;
    });
    out += "panel " + Hex(pixel) + "\n";

    // A click in the middle of "ok".
    const RCPtr<LControl> ok = app.Child(L"ok");
    const RCPtr<LNotificationLog> log(new LNotificationLog());
    log->Listen(ok, kNidLeftClick);
    const RectT<double> okRect = ok->GetRect();
    const std::string id = app.Id();
    if (!Xdotool({"windowfocus", "--sync", id})) return out + "xdotool failed";
    app.Run([&] { return app.mRoot->HasFocusControl(); });
    out += "focus " + FocusName(*app.mRoot) + "\n";
    const std::string okX = std::to_string(static_cast<int32_t>(okRect.x + okRect.width / 2));
    const std::string okY = std::to_string(static_cast<int32_t>(okRect.y + okRect.height / 2));
    if (!Xdotool({"mousemove", "--window", id, "--sync", okX, okY}) || !Xdotool({"click", "1"})) {
      return out + "xdotool failed";
    }
    // The release ends the click; anything after it would be a second one.
    app.Run([&] { return !log->mNames.empty(); });
    Xdotool({"mousemove", "--window", id, "--sync", "5", "5"});
    app.Run([&] { return app.mRoot->GetHoverControl().Get() != ok.Get(); });
    out += "clicks " + std::to_string(log->Count("ok NID_LEFT_CLICK")) + " of " +
           std::to_string(log->mNames.size()) + "\n";
    out += "focus " + FocusName(*app.mRoot) + "\n";

    // Tab moves the focus on: "ok" has the highest tab stop, so it wraps to the first.
    const std::string before = FocusName(*app.mRoot);
    if (!Xdotool({"key", "Tab"})) return out + "xdotool failed";
    app.Run([&] { return FocusName(*app.mRoot) != before; });
    out += "tab " + FocusName(*app.mRoot) + "\n";

    // A wider window: "ok" keeps its distance from the right edge.
    out += "ok " + Rect(okRect) + "\n";
    if (!Xdotool({"windowsize", id, "1000", "600"})) return out + "xdotool failed";
    app.Run([&] { return app.mRoot->GetRootControl()->GetRect().width == 1000; });
    out += "wider " + Rect(app.mRoot->GetRootControl()->GetRect()) + " ok " +
           Rect(ok->GetRect()) + "\n";
    return out;
  });
  // The window's focus goes to the first in tab order, the press to the button.
  EXPECT_EQ(text, "panel FF0000\n"
                  "focus title\n"
                  "clicks 1 of 1\n"
                  "focus ok\n"
                  "tab title\n"
                  "ok (816,28,80,24)\n"
                  "wider (0,0,1000,600) ok (916,28,80,24)\n");
}

}  // namespace
}  // namespace ZR::Testing
