// The program's screens on an X server (Xvfb). The program itself, trx88-editor, opens its main
// window, which shows at the chosen points of the main view the colours of the headless picture;
// and the real application object, in a child process with GTK, opens the main window, the four
// dialogs and the three droppers as the program opens them, each of which comes up and paints
// without the framework reporting a missing child or image on its debug output, and without a
// shown control lacking its look.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Panel/Main/Application.h"
#include "Panel/UI/DescriptorNames.h"
#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/System/OSWindow.h"
#include "tests/support/EditorProcess.h"
#include "tests/support/GuiChild.h"
#include "tests/support/MainLoopPump.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowPixelWait.h"
#include "tests/support/X11TopLevel.h"
#include "tests/support/X11WindowFacts.h"
#include "tests/trx88_content/MainViewArtwork.h"
#include "tests/trx88_content/MainViewPicturePoints.h"
#include "tests/trx88_content/SharedProgramTest.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Testing {
namespace {

using Platform::Testing::HasDisplay;
using Platform::Testing::LGuiChild;
using Platform::Testing::PrepareGtkEnvironment;
using Platform::Testing::TempFolder;

// The lines of a program's output in which the framework reports a fault: a raised error (a
// child not found, an image that cannot be drawn), an event that failed, a start that failed, a
// descriptor it could not read, a child that could not join its parent, a list or menu entry
// it skipped.
std::string FrameworkReports(const std::string &output) {
  static const char *const kMarkers[] = {
      "Error :",   "Failed Result", "OSWindow ", "start-up:", "JSON descriptor",
      "LControl::", "LListBox::",   "LMainMenu::"};
  std::istringstream lines(output);
  std::string line;
  std::string reports;
  while (std::getline(lines, line)) {
    for (const char *marker : kMarkers) {
      if (line.find(marker) != std::string::npos) {
        reports += line + "\n";
        break;
      }
    }
  }
  return reports;
}

std::string RgbText(uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFFu);
  return text;
}

std::string ReadText(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class MainViewPictureGuiTest : public TSharedContentRootTest {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
    TSharedContentRootTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(mkdir((mHome / "runtime").c_str(), 0700), 0);
  }

  TempFolder mHome;
};

TEST_F(MainViewPictureGuiTest, TheProgramsWindowShowsTheHeadlessPictureAtTheChosenPoints) {
  const RCPtr<LControl> root = OpenRoot("mainControl", kMainViewSize, 96);
  ASSERT_FALSE(root.IsNull());
  const RCPtr<LPixelBuffer<int32_t>> picture = PaintToPng("mainView_headless");
  ASSERT_FALSE(picture.IsNull());
  const std::vector<SPicturePoint> chosen = ChooseMainViewPoints(root, DrawnArtworkPixel);
  ASSERT_FALSE(chosen.empty());
  std::vector<PointT<int32_t>> points;
  std::vector<uint32_t> headless;
  for (const SPicturePoint &point : chosen) {
    points.push_back(point.at);
    headless.push_back(static_cast<uint32_t>(ReadPixel<int32_t>(*picture, point.at.x, point.at.y)) &
                       0xFFFFFFu);
  }

  LX11TopLevel x11;
  ASSERT_TRUE(x11.IsOpen());
  x11.Watch();
  CEditorProcess editor(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), {}, "editor.log");
  const unsigned long window = x11.WaitForViewable(editor.GetPid(), ZR::Testing::kWaitLimit);
  ASSERT_NE(window, 0u) << editor.ReadLog();

  // Read again whenever the window's contents change, until they equal the picture.
  std::vector<uint32_t> shown;
  if (!WaitForWindowPixels(window, points, headless, 0, ZR::Testing::kWaitLimit, shown)) {
    for (size_t i = 0; i < chosen.size(); ++i) {
      EXPECT_EQ(RgbText(shown[i]), RgbText(headless[i]))
          << chosen[i].what << " (" << chosen[i].control << ") at " << chosen[i].at.x << ", "
          << chosen[i].at.y;
    }
    ADD_FAILURE() << "the window did not show the headless picture's colours in time";
  }

  ASSERT_TRUE(x11.SendDeleteWindow(window));
  EXPECT_EQ(editor.WaitForExit(ZR::Testing::kWaitLimit), std::optional<int>(0)) << editor.ReadLog();
  EXPECT_EQ(FrameworkReports(editor.ReadLog()), "") << editor.ReadLog();
}

gboolean CountDraw(GtkWidget *, cairo_t *, gpointer count) {
  ++*static_cast<int *>(count);
  return FALSE;
}

// The client area of a shown window as the X server has it, in screen coordinates.
RectT<int32_t> NativeClientRect(const RCPtr<LRootWindow> &window) {
  auto *toplevel = static_cast<GtkWidget *>(window->GetWindowServices()->GetNativeHandle());
  GtkWidget *area = gtk_bin_get_child(GTK_BIN(toplevel));
  GdkWindow *native = area == nullptr ? nullptr : gtk_widget_get_window(area);
  if (native == nullptr) return {};
  gint x = 0;
  gint y = 0;
  gdk_window_get_origin(native, &x, &y);
  return {x, y, gtk_widget_get_allocated_width(area), gtk_widget_get_allocated_height(area)};
}

// A dialog's window has the size of its laid-out root control, which fills it, and stands
// centred on the main window's client area.
std::string CheckDialogPlacement(const std::string &name, const RCPtr<LRootWindow> &window,
                                 const RectT<int32_t> &mainClient) {
  const RCPtr<LControl> control = window->GetRootControl();
  if (control.IsNull()) return "";
  const RectT<int32_t> client = NativeClientRect(window);
  const RectT<double> rect = control->GetRect();
  std::ostringstream out;
  if (rect.x != 0 || rect.y != 0 || std::lround(rect.width) != client.width ||
      std::lround(rect.height) != client.height) {
    out << name << ": the root control (" << rect.x << ", " << rect.y << ", " << rect.width
        << " x " << rect.height << ") does not fill the window's client area " << client.width
        << " x " << client.height << "\n";
  }
  const double dx = (client.x + client.width / 2.0) - (mainClient.x + mainClient.width / 2.0);
  const double dy = (client.y + client.height / 2.0) - (mainClient.y + mainClient.height / 2.0);
  if (std::fabs(dx) > 1.0 || std::fabs(dy) > 1.0) {
    out << name << ": the window " << client.width << " x " << client.height << " at " << client.x
        << ", " << client.y << " is not centred on the main window's client area "
        << mainClient.width << " x " << mainClient.height << " at " << mainClient.x << ", "
        << mainClient.y << "\n";
  }
  return out.str();
}

// In a child process: the program's application object over the embedded descriptor opens the
// main window and then each named window as the program does, shows them and lets them paint.
// The text lists what went wrong: a window not made or not painted, a shown control without a
// look, a dialog (one of the centred names) not sized to its contents or not centred on the main
// window, and the framework's reports on the debug output.
std::string OpenTheProgramsWindows(const std::string &home, const std::vector<std::string> &names,
                                   const std::vector<std::string> &centred) {
  const std::string log = home + "/child.log";
  std::fflush(stderr);
  const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (logFd < 0 || dup2(logFd, 2) < 0) return "cannot catch the debug output\n";
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
  setenv("ZR_MIDI_BACKEND", "jack", 1);
  setenv("JACK_DEFAULT_SERVER", "trx88_content_gui_no_server", 1);
  PrepareGtkEnvironment();
  if (!Platform::StartGtk()) return "GTK does not start\n";
  RegisterGDIRenderer();

  std::string out;
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, L"TRX88 Project Editor");
  SetSkinComponentSource(factory.Get());
  if (factory->LoadApplicationDescriptor(L"::", kStringTableEnglish) < 0) return "no descriptor\n";
  RCPtr<LStringTable> strings;
  factory->GetFrameworkStrings(strings);
  {
    const RCPtr<LApplication> app(new LApplication(factory, strings, L"trx88-editor"));
    if (app->RunApplicationStartup() < 0) out += "start-up failed\n";
    if (app->CreateMainWindow(app->GetRendererType()) < 0) out += "no main window\n";
    const RCPtr<LRootWindow> main = app->GetRootWindowAt(0);
    if (main.IsNull() || main->CreateRootControl(app->GetMainControlName()) < 0) {
      out += "no main control\n";
    }
    app->GetMainWindow()->Show(Platform::SW_SHOW);
    // A window manager frames the main window once it shows, and moves its client area with
    // that: the dialogs are opened once it is where it stays, as a user opens them.
    auto *mainToplevel = static_cast<GtkWidget *>(app->GetMainWindow()->GetNativeHandle());
    PumpUntil([&] { return gtk_widget_get_mapped(mainToplevel) != FALSE; });
    if (LX11WindowFacts facts; facts.WindowManagerRuns()) {
      facts.SyncWithWindowManager(ZR::Testing::kWaitLimit);
      gdk_display_sync(gdk_display_get_default());
      PumpPending();
    }

    std::vector<RCPtr<LRootWindow>> windows = {main};
    std::vector<std::string> shownNames = {Narrow(app->GetMainControlName())};
    for (const std::string &name : names) {
      const RCPtr<LRootWindow> window =
          app->CreateRootWindowByName(FromUtf8(name), false, true, false, false);
      if (window.IsNull()) {
        out += name + ": no window\n";
        continue;
      }
      // What the code that opens a dialog takes from the window it asked for.
      if (window->GetRootControl().IsNull()) out += name + ": the window has no root control\n";
      window->GetWindowServices()->Show(Platform::SW_SHOWNORMAL);
      windows.push_back(window);
      shownNames.push_back(name);
    }
    std::vector<int> draws(windows.size(), 0);
    for (size_t i = 0; i < windows.size(); ++i) {
      if (windows[i].IsNull()) continue;
      auto *toplevel = static_cast<GtkWidget *>(windows[i]->GetWindowServices()->GetNativeHandle());
      g_signal_connect_after(toplevel, "draw", G_CALLBACK(CountDraw), &draws[i]);
    }
    PumpUntil([&] {
      for (int count : draws) {
        if (count == 0) return false;
      }
      return true;
    });
    for (size_t i = 0; i < windows.size(); ++i) {
      if (windows[i].IsNull()) continue;
      if (draws[i] == 0) out += shownNames[i] + ": not painted\n";
      if (std::find(centred.begin(), centred.end(), shownNames[i]) != centred.end()) {
        out += CheckDialogPlacement(shownNames[i], windows[i], NativeClientRect(main));
      }
      if (!windows[i]->GetRootControl().IsNull()) {
        FindControlsWithoutLook(*windows[i]->GetRootControl(), out);
      }
    }
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      if (!it->IsNull() && it->Get() != main.Get()) (*it)->RequestClose();
    }
    PumpPending();
    app->CloseMainWindow();
    OSWindow::ReleaseDeletedWindows();
    app->RunApplicationShutdown();
  }
  SetSkinComponentSource(nullptr);
  std::fflush(stderr);
  return out + FrameworkReports(ReadText(log));
}

TEST_F(MainViewPictureGuiTest, TheMainWindowTheDialogsAndTheDroppersComeUpWithoutAFault) {
  const std::vector<std::string> names = {
      Narrow(DescriptorNames::kGetPresetDialogName),
      Narrow(DescriptorNames::kSendPresetDialogName),
      Narrow(DescriptorNames::kGlobalSettingsDialogName),
      Narrow(DescriptorNames::kDialogAboutName),
      Narrow(DescriptorNames::kChromaticKeyboardDropperName),
      Narrow(DescriptorNames::kScaledKeyboardDropperName),
      Narrow(DescriptorNames::kDrumPadDropperName),
  };
  const std::vector<std::string> dialogs(names.begin(), names.begin() + 4);
  const std::string home = mHome.Path();
  LGuiChild child([home, names, dialogs] { return OpenTheProgramsWindows(home, names, dialogs); });
  std::string text;
  ASSERT_TRUE(child.Finish(kWaitLimitSeconds, text)) << text << ReadText(home + "/child.log");
  EXPECT_EQ(text, "") << ReadText(home + "/child.log");
}

}  // namespace
}  // namespace ZR::Testing
