// Native windows on GTK and a real X server: painting read back from the screen, input from
// xdotool, sizing, closing, the modal loop, file drags, the busy cursor, and all of it at a
// scale of 2 as well. GTK runs in child processes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "WindowGuiSupport.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Platform/MessageBoxBackend.h"
#include "ZRFramework/System/AutoBusyIndicator.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowReadback.h"
#include "tests/support/WaitLimits.h"
#include "tests/support/X11TopLevel.h"
#include "tests/support/X11WindowFacts.h"

namespace ZR::Testing {
namespace {

std::string Hex(uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%06X", value);
  return buffer;
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Lines of the given kinds (the text before the first space).
std::vector<std::string> Kinds(const std::vector<std::string> &lines,
                               const std::vector<std::string> &kinds) {
  std::vector<std::string> kept;
  for (const std::string &line : lines) {
    const std::string kind = line.substr(0, line.find(' '));
    for (const std::string &k : kinds) {
      if (kind == k) kept.push_back(line);
    }
  }
  return kept;
}

// After its first paint a window that shows takes the keyboard focus (from the window manager,
// which frames it too, or from the window itself without one), and GTK paints it whole for that:
// those events are served, and the paint they ask for made, before a test looks at what the
// window paints.
void SettleAfterShowing(const SChildWindow &w) {
  LX11WindowFacts facts;
  if (facts.WindowManagerRuns()) facts.SyncWithWindowManager(std::chrono::seconds(kStepSeconds));
  PumpUntil([&] { return gtk_window_is_active(GTK_WINDOW(w.Toplevel())) != FALSE; });
  gdk_display_sync(gdk_display_get_default());
  PumpPending();
  w.window->Redraw();
  PumpPending();
}

class WindowGui : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }
  // The child with the window scale of the test.
  std::unique_ptr<LGuiChild> StartChild(const std::function<std::string()> &body) {
    const int scale = GetParam();
    return StartWindowChild(body, [scale] {
      setenv("GDK_SCALE", std::to_string(scale).c_str(), 1);
    });
  }
  std::string Child(const std::function<std::string()> &body) {
    return FinishWindowChild(*StartChild(body));
  }
};

INSTANTIATE_TEST_SUITE_P(Scales, WindowGui, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int> &info) {
                           return "Scale" + std::to_string(info.param);
                         });

TEST_P(WindowGui, PaintsWhatTheProgramInvalidatesAndNothingForAnExposeAlone) {
  const int scale = GetParam();
  const std::string text = Child([scale] {
    CChildApp app;
    SChildWindow w = app.Open(L"ZRPaintTest", {40, 60, 300, 200});
    if (w.window.IsNull()) return std::string("no window");
    LRecordingRootWindow *root = w.root;
    std::string out = "first " + root->mPaints.back() + "\n";
    SettleAfterShowing(w);
    GdkDisplay *display = gdk_display_get_default();
    gdk_display_sync(display);
    out += "before " + Hex(ReadWindowPixel(w.Xid(), 150, 100)) + "\n";

    // A control makes an area dirty: it is painted, and only it.
    root->mColor = ColorRGBA(0.0F, 1.0F, 0.0F, 1.0F);
    size_t paints = root->mPaints.size();
    root->InvalidateRect({20, 30, 40, 50});
    PumpUntil([&] { return root->mPaints.size() > paints; });
    gdk_display_sync(display);
    out += "dirty " + root->mPaints.back() + " " + Hex(ReadWindowPixel(w.Xid(), 30, 40)) + " " +
           Hex(ReadWindowPixel(w.Xid(), 59, 79)) + " " + Hex(ReadWindowPixel(w.Xid(), 65, 85)) +
           "\n";

    // The system alone asks for an area: it is shown again, nothing is drawn.
    root->mColor = ColorRGBA(0.0F, 0.0F, 1.0F, 1.0F);
    paints = root->mPaints.size();
    gtk_widget_queue_draw_area(w.Area(), 100 / scale, 100 / scale, 20 / scale, 20 / scale);
    PumpUntil([&] { return root->mPaints.size() > paints; });
    gdk_display_sync(display);
    out += "expose [" + root->mPaints.back() + "] " + Hex(ReadWindowPixel(w.Xid(), 110, 110)) +
           "\n";

    // Sizes, positions and DPI in device pixels. The window's frame stands where it was asked
    // to (a window manager's decorations around the drawing area, or the drawing area itself
    // without one), and the window knows where its drawing area is.
    RectT<int32_t> onScreen;
    GetWindowScreenRect(w.Xid(), onScreen);
    RectT<int32_t> frame;
    LX11WindowFacts().GetFrameRect(w.Xid(), frame);
    RectT<int32_t> client;
    w.window->GetClientArea(client);
    PointT<int32_t> origin;
    w.window->ClientToScreenPoint(origin, {0, 0});
    uint32_t dpiX = 0;
    uint32_t dpiY = 0;
    w.window->GetDpi(dpiX, dpiY);
    out += "frame at " + std::to_string(frame.x) + "," + std::to_string(frame.y) + "\n";
    out += "screen " + std::to_string(onScreen.width) + "x" + std::to_string(onScreen.height) +
           (onScreen.x == origin.x && onScreen.y == origin.y
                ? std::string(" where the window says")
                : " at " + std::to_string(onScreen.x) + "," + std::to_string(onScreen.y) +
                      ", the window says " + std::to_string(origin.x) + "," +
                      std::to_string(origin.y)) +
           "\n";
    out += "client " + std::to_string(client.width) + "x" + std::to_string(client.height) + "\n";
    out += "dpi " + std::to_string(dpiX) + " " + std::to_string(dpiY) + "\n";
    return out;
  });
  const std::string dpi = std::to_string(96 * scale);
  EXPECT_EQ(text, "first (0,0,300,200)\n"
                  "before FF0000\n"
                  "dirty (20,30,60,80) 00FF00 00FF00 FF0000\n"
                  "expose [] FF0000\n"
                  "frame at 40,60\n"
                  "screen 300x200 where the window says\n"
                  "client 300x200\n"
                  "dpi " + dpi + " " + dpi + "\n");
}

TEST_P(WindowGui, PointerAndKeyboardReachTheRootWindowInDevicePixels) {
  const std::string title = "ZRInputTest" + std::to_string(GetParam());
  const std::unique_ptr<LGuiChild> child = StartChild([&title] {
    CChildApp app;
    std::wstring wideTitle(title.begin(), title.end());
    SChildWindow w = app.Open(wideTitle, {0, 0, 400, 300});
    if (w.window.IsNull()) return std::string("no window");
    LRecordingRootWindow *root = w.root;
    // Until F12 goes down.
    PumpUntil(
        [root] {
          for (const KeyCode &key : root->mKeys) {
            if (key.GetVirtualKey() == 0x7B && (key.code & kKeyCodePressed) != 0) return true;
          }
          return false;
        },
        40000);
    return Join(root->mCalls);
  });
  // "é" and "€" have no key on the test server's keyboard: they get keys of their own until the
  // child has read all that is typed (it ends with F12).
  const LBoundKeysyms bound({0xE9, 0x20AC});
  ASSERT_EQ(bound.GetBoundCount(), 2u);
  std::string id;
  std::thread driver([&] {
    id = FindWindow("^" + title + "$");
    if (id.empty()) return;
    Xdotool({"windowfocus", "--sync", id});
    Xdotool({"mousemove", "--window", id, "--sync", "10", "20"});
    Xdotool({"click", "1"});
    Xdotool({"keydown", "ctrl"});
    Xdotool({"click", "3"});
    Xdotool({"keyup", "ctrl"});
    Xdotool({"mousemove", "--window", id, "--sync", "30", "40"});
    Xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
    for (const char *button : {"4", "5", "6", "7"}) Xdotool({"click", button});
    Xdotool({"key", "ctrl+shift+a"});
    Xdotool({"keydown", "Control_R"});
    Xdotool({"key", "x"});
    Xdotool({"keyup", "Control_R"});
    Xdotool({"type", "h\xC3\xA9\xE2\x82\xAC"});
    Xdotool({"key", "F12"});
  });
  const std::string text = FinishWindowChild(*child);
  driver.join();
  ASSERT_FALSE(id.empty()) << "the window did not show: " << text;
  const std::vector<std::string> calls = Lines(text);
  const std::vector<std::string> moves = Kinds(calls, {"move"});
  EXPECT_THAT(moves, ::testing::Contains("move (10,20) 0x0"));
  EXPECT_THAT(moves, ::testing::Contains("move (30,40) 0x0"));
  EXPECT_EQ(Kinds(calls, {"button", "wheel", "key"}),
            std::vector<std::string>({
                "button 0 1 0x0 (10,20)",
                "button 1 1 0x0 (10,20)",
                "key 0x21110000 0x4 0",  // left Ctrl down
                "button 0 4 0x1 (10,20)",
                "button 1 4 0x1 (10,20)",
                "key 0x110000 0x0 1",    // and up
                "button 0 1 0x0 (30,40)",
                "button 1 1 0x0 (30,40)",
                "button 2 1 0x0 (30,40)",  // the second click of a pair
                "button 1 1 0x0 (30,40)",
                "wheel 1 (30,40) 0x0",
                "wheel 0 (30,40) 0x0",
                "wheel 2 (30,40) 0x0",
                "wheel 3 (30,40) 0x0",
                "key 0x21110000 0x4 0",  // Ctrl+Shift+A: Ctrl,
                "key 0x23100000 0x5 0",  // Shift with the left sides,
                "key 0x23410000 0x5 0",  // A,
                "key 0x3000001 0x0 0",   // its character, Ctrl+A's control character
                "key 0x1100000 0x4 1",   // xdotool lets go of the modifiers first
                "key 0x110000 0x0 1",
                "key 0x410000 0x0 1",
                "key 0x21110000 0x4 0",  // xdotool holds the modifier's first key, left Ctrl,
                "key 0x21110000 0xC 0",  // before the right one: both sides
                "key 0x21580000 0xC 0",  // X
                "key 0x1000018 0x0 0",   // Ctrl+X's control character
                "key 0x1580000 0xC 1",
                "key 0x1110000 0x8 1",   // left Ctrl up, the right one still held
                "key 0x110000 0x0 1",
                "key 0x20480000 0x0 0",  // h
                "key 0x68 0x0 0",        // "h"
                "key 0x480000 0x0 1",
                "key 0xE9 0x0 0",        // "é" (no key of its own on the keyboard)
                "key 0x20AC 0x0 0",      // "€"
                "key 0x207B0000 0x0 0",  // F12
            }));
}

TEST_P(WindowGui, ResizingLaysOutAndRepaintsEverything) {
  const std::string text = Child([] {
    CChildApp app;
    SChildWindow w = app.Open(L"ZRResizeTest", {0, 0, 300, 200});
    if (w.window.IsNull()) return std::string("no window");
    LRecordingRootWindow *root = w.root;
    root->mCalls.clear();
    const size_t paints = root->mPaints.size();
    if (!RunBounded({"xdotool", "windowsize", std::to_string(w.Xid()), "500", "350"}, kStepSeconds)
             .ok) {
      return std::string("xdotool failed");
    }
    PumpUntil([&] {
      return !root->CallsOf("relayout").empty() && root->mPaints.size() > paints;
    });
    const RectT<int32_t> viewport = w.window->GetRenderContext()->GetViewport();
    return Join(root->CallsOf("relayout")) + "paint " + root->mPaints.back() + "\nviewport " +
           std::to_string(viewport.width) + "x" + std::to_string(viewport.height) + "\n";
  });
  EXPECT_EQ(text, "relayout 500x350\npaint (0,0,500,350)\nviewport 500x350\n");
}

// A window larger than the screen keeps the size asked for, so that the user can move it to
// reach every part of it; what bounds it is what its drawing surfaces can be: the cairo
// renderer's largest surface, 4096 x 4096 device pixels. (A window manager may fit a window that
// can be resized to the screen: that one is no larger than asked.)
TEST_P(WindowGui, AWindowKeepsTheSizeAskedForUpToTheLargestSurfaceItsRendererDraws) {
  const std::string text = Child([] {
    CChildApp app;
    const bool managed = LX11WindowFacts().WindowManagerRuns();
    const RectT<int32_t> screen = Platform::GetVirtualScreenRect();
    const SizeT<int32_t> pastScreen{screen.width + 300, screen.height + 200};
    struct SCase {
      const char *label;
      SizeT<int32_t> asked;
      SizeT<int32_t> made;
    };
    const SCase cases[] = {
        {"past the screen", pastScreen, pastScreen},
        {"past the surface", {30000, 30000}, {4096, 4096}},
    };
    const auto text = [](const SizeT<int32_t> &size) {
      return std::to_string(size.width) + "x" + std::to_string(size.height);
    };
    std::string out;
    for (const bool resizable : {true, false}) {
      for (const SCase &c : cases) {
        SChildWindow w = app.Open(L"ZRLargeWindow", {0, 0, c.asked.width, c.asked.height},
                                  nullptr, true, resizable);
        if (w.window.IsNull()) return std::string("no window");
        RectT<int32_t> area;
        w.window->GetClientArea(area);
        const SizeT<int32_t> client{area.width, area.height};
        const RectT<int32_t> viewport = w.window->GetRenderContext()->GetViewport();
        const auto within = [&c](const SizeT<int32_t> &size) {
          return size.width > 0 && size.height > 0 && size.width <= c.made.width &&
                 size.height <= c.made.height;
        };
        const bool fitted = managed && resizable && within(client);
        // Nor was it ever laid out (and drawn) larger on its way there.
        std::string larger;
        for (const std::string &call : w.root->mCalls) {
          int width = 0;
          int height = 0;
          if (std::sscanf(call.c_str(), "relayout %dx%d", &width, &height) == 2 &&
              !within({width, height})) {
            larger += ", laid out at " + text({width, height});
          }
        }
        out += std::string(resizable ? "resizable " : "fixed ") + c.label + ": " +
               (client == c.made || fitted
                    ? "as it should be"
                    : text(client) + " where " + text(c.made) + " should be") +
               (viewport.width == client.width && viewport.height == client.height
                    ? ""
                    : ", drawn at " + text({viewport.width, viewport.height})) +
               larger + "\n";
        // Two surfaces of 64 MB each: one such window at a time.
        w.window->DeleteWindow();
      }
    }
    return out;
  });
  EXPECT_EQ(text,
            "resizable past the screen: as it should be\n"
            "resizable past the surface: as it should be\n"
            "fixed past the screen: as it should be\n"
            "fixed past the surface: as it should be\n");
}

TEST_P(WindowGui, ClosingTheMainWindowAsksTheApplicationAndAnotherWindowAsksItsRootWindow) {
  const std::string text = Child([] {
    CChildApp app;
    SChildWindow main = app.Open(L"ZRMain", {0, 0, 200, 150});
    SChildWindow other = app.Open(L"ZROther", {300, 0, 200, 150});
    if (main.window.IsNull() || other.window.IsNull()) return std::string("no window");
    const NotificationCenterRCPtr center = GetApplicationNotificationCenter();
    gtk_window_close(GTK_WINDOW(main.Toplevel()));
    PumpUntil([&] { return center->GetQueuedCount() > 0; });
    gtk_window_close(GTK_WINDOW(other.Toplevel()));
    PumpUntil([&] { return !other.root->CallsOf("close").empty(); });
    std::string out = "queued " + std::to_string(center->GetQueuedCount()) + "\n";
    out += "main " + std::string(main.window->GetNativeHandle() != nullptr &&
                                         gtk_widget_get_visible(main.Toplevel())
                                     ? "open"
                                     : "gone") +
           "\n";
    out += "other " + Join(other.root->CallsOf("close"));
    out += "main closes " + std::to_string(main.root->CallsOf("close").size()) + "\n";
    return out;
  });
  EXPECT_EQ(text, "queued 1\nmain open\nother close\nmain closes 0\n");
}

TEST_P(WindowGui, AModalLoopKeepsItsOwnerInsensitiveAndReturnsWhatEndModalGave) {
  const std::string text = Child([] {
    CChildApp app;
    SChildWindow main = app.Open(L"ZRModalOwner", {0, 0, 300, 200});
    SChildWindow dialog =
        app.Open(L"ZRModalDialog", {50, 50, 200, 100}, main.window->GetNativeHandle(), false);
    if (main.window.IsNull() || dialog.window.IsNull()) return std::string("no window");
    struct SState {
      SChildWindow *main;
      SChildWindow *dialog;
      std::string seen;
    } state{&main, &dialog, {}};
    g_timeout_add(
        300,
        [](gpointer data) -> gboolean {
          auto *s = static_cast<SState *>(data);
          s->seen = std::string(gtk_widget_get_sensitive(s->main->Toplevel()) ? "sensitive"
                                                                               : "insensitive") +
                    (gtk_widget_get_visible(s->dialog->Toplevel()) ? " shown" : " hidden") +
                    (gtk_window_get_transient_for(GTK_WINDOW(s->dialog->Toplevel())) ==
                             GTK_WINDOW(s->main->Toplevel())
                         ? " transient"
                         : " free");
          s->dialog->window->EndModal(7);
          return G_SOURCE_REMOVE;
        },
        &state);
    const int32_t result = dialog.window->RunModalLoop();
    return std::to_string(result) + " " + state.seen + " then " +
           (gtk_widget_get_sensitive(main.Toplevel()) ? "sensitive" : "insensitive") +
           (dialog.window->GetNativeHandle() == nullptr ? " closed" : " open");
  });
  EXPECT_EQ(text, "7 insensitive shown transient then sensitive closed");
}

// Without a window manager the keys follow the pointer until a program sets them. A window that
// showed under the pointer left them so, and they went elsewhere as soon as the pointer left it;
// it takes them for itself. The display takes them away from the pointer's window and gives them
// back as it does, which the program does not hear of: a menu that a click had just opened
// closed as the window lost them.
TEST_P(WindowGui, AWindowThatShowsUnderThePointerTakesTheKeysForItselfAndHearsOfNoLoss) {
  const std::string text = Child([] {
    PutThePointerAt(150, 100, !LX11WindowFacts().WindowManagerRuns());
    CChildApp app;
    SChildWindow w = app.Open(L"ZRUnderThePointer", {0, 0, 300, 200});
    if (w.window.IsNull()) return std::string("no window");
    const unsigned long xid = w.Xid();
    // Well within the child's own limit, so that the child still reports.
    std::string out = PumpUntil([xid] { return HasTheKeysItself(xid); }, kWaitLimitMs / 2)
                          ? "its own keys"
                          : "the pointer's keys";
    gdk_display_sync(gdk_display_get_default());
    PumpPending();
    PutThePointerAt(1000, 800, false);
    gdk_display_sync(gdk_display_get_default());
    PumpPending();
    out += HasTheKeysItself(xid) ? ", kept with the pointer away\n" : ", gone with the pointer\n";
    return out + Join(Kinds(w.root->mCalls, {"restore-focus", "reset-hover"}));
  });
  EXPECT_EQ(text, "its own keys, kept with the pointer away\nrestore-focus\n");
}

// Where the keys are when a dialog ends.
enum class EKeysAtTheEnd {
  kInTheDialog,
  kOnTheScreensRoot,
  kOnAWindowOfTheWindowManagers,
  kInAnotherProgramsWindow,
  kInAChildOfAnotherProgramsWindow,
  kInAnotherProgramsUnmanagedWindow,
  kFollowingThePointerOverAnotherProgramsWindow,
};

// A dialog that ends gives the keyboard focus back to its owner when it has it or no program's
// window has it: a window manager that sees the dialog going as a box that had the focus goes
// finds no window to give it to, and leaves it on a window of its own (openbox on the window it
// names as its check window). Another program keeps the keys it has: in its window, in a window
// inside it, in a window no window manager manages, and, where they follow the pointer, with the
// pointer over its window; the owner took them from the last two. The toolkit's boxes end by the
// same rule as the program's dialogs: a box handed the focus back only when the toolkit had heard
// that the box had it, and without a window manager the focus stayed on the screen's root.
TEST_P(WindowGui, ADialogThatEndsGivesItsOwnerTheFocusUnlessAnotherProgramHasIt) {
  const struct {
    const char *what;
    EKeysAtTheEnd keys;
    const char *expected;
  } cases[] = {
      {"the focus in the dialog", EKeysAtTheEnd::kInTheDialog, "owner active"},
      {"the focus on the screen's root", EKeysAtTheEnd::kOnTheScreensRoot, "owner active"},
      {"the focus on a window of the window manager's own",
       EKeysAtTheEnd::kOnAWindowOfTheWindowManagers, "owner active"},
      {"the focus in another program's window", EKeysAtTheEnd::kInAnotherProgramsWindow,
       "the other program keeps the keys, owner inactive"},
      {"the focus in a window inside another program's window",
       EKeysAtTheEnd::kInAChildOfAnotherProgramsWindow,
       "the other program keeps the keys, owner inactive"},
      {"the focus in another program's window that no window manager manages",
       EKeysAtTheEnd::kInAnotherProgramsUnmanagedWindow,
       "the other program keeps the keys, owner inactive"},
      {"the keys following the pointer over another program's window",
       EKeysAtTheEnd::kFollowingThePointerOverAnotherProgramsWindow,
       "the other program keeps the keys, owner inactive"},
  };
  const bool managed = LX11WindowFacts().WindowManagerRuns();
  for (const bool toolkitBox : {false, true}) {
    SCOPED_TRACE(toolkitBox ? "the toolkit's message box" : "the program's dialog");
    for (const auto &c : cases) {
      SCOPED_TRACE(c.what);
      // A window manager does not leave the keys following the pointer: it gives them a window.
      if (managed && c.keys == EKeysAtTheEnd::kFollowingThePointerOverAnotherProgramsWindow) {
        continue;
      }
      if (!managed && c.keys == EKeysAtTheEnd::kOnAWindowOfTheWindowManagers) continue;
      const EKeysAtTheEnd keys = c.keys;
      const std::string text = Child([keys, toolkitBox] {
        // Where the keys would follow it into no window of the test's.
        PutThePointerAway();
        CChildApp app;
        SChildWindow main = app.Open(L"ZRFocusOwner", {0, 0, 300, 200});
        SChildWindow dialog =
            app.Open(L"ZRFocusDialog", {50, 50, 200, 100}, main.window->GetNativeHandle(), false);
        if (main.window.IsNull() || dialog.window.IsNull()) return std::string("no window");
        // The other program's window opens once the dialog has the focus: a window manager
        // gives a window that opens after another program's no focus of its own.
        struct SState {
          SChildWindow *dialog;
          bool toolkitBox;
          EKeysAtTheEnd keys;
          std::unique_ptr<LOtherProgramWindow> other;
        } state{&dialog, toolkitBox, keys, nullptr};
        g_timeout_add(
            20,
            [](gpointer data) -> gboolean {
              auto *s = static_cast<SState *>(data);
              GtkWindow *window = s->toolkitBox ? ShownMessageBox()
                                                : GTK_WINDOW(s->dialog->Toplevel());
              if (window == nullptr || !gtk_window_is_active(window)) return G_SOURCE_CONTINUE;
              switch (s->keys) {
                case EKeysAtTheEnd::kInTheDialog:
                  break;
                case EKeysAtTheEnd::kOnTheScreensRoot:
                  FocusTheScreensRoot();
                  break;
                case EKeysAtTheEnd::kOnAWindowOfTheWindowManagers:
                  FocusTheWindowManagersCheckWindow();
                  break;
                case EKeysAtTheEnd::kInAnotherProgramsWindow:
                  s->other = std::make_unique<LOtherProgramWindow>();
                  s->other->TakeFocus();
                  break;
                case EKeysAtTheEnd::kInAChildOfAnotherProgramsWindow:
                  s->other = std::make_unique<LOtherProgramWindow>();
                  s->other->TakeFocusInChild();
                  break;
                case EKeysAtTheEnd::kInAnotherProgramsUnmanagedWindow:
                  s->other = std::make_unique<LOtherProgramWindow>(true);
                  s->other->TakeFocus();
                  break;
                case EKeysAtTheEnd::kFollowingThePointerOverAnotherProgramsWindow:
                  s->other = std::make_unique<LOtherProgramWindow>();
                  s->other->TakeKeysByThePointer();
                  break;
              }
              // The program hears that the dialog lost the focus before the dialog ends. A
              // window manager may give the focus back to the dialog at once.
              if (s->keys != EKeysAtTheEnd::kInTheDialog) {
                LX11WindowFacts facts;
                if (facts.WindowManagerRuns()) {
                  facts.SyncWithWindowManager(std::chrono::seconds(kStepSeconds));
                  PumpPending();
                } else {
                  PumpUntil([window] { return !gtk_window_is_active(window); });
                }
              }
              if (s->toolkitBox) {
                gtk_dialog_response(GTK_DIALOG(window), 1);  // OK
              } else {
                s->dialog->window->EndModal(1);
              }
              return G_SOURCE_REMOVE;
            },
            &state);
        if (toolkitBox) {
          Platform::SMessageBoxRequest box;
          box.text = "The box";
          box.owner = main.window->GetNativeHandle();
          if (Platform::CreateGtkMessageBoxBackend()->RunMessageBox(box) != 1) {
            return std::string("the box did not end with OK");
          }
        } else if (dialog.window->RunModalLoop() != 1) {
          return std::string("the loop did not end with 1");
        }
        GtkWindow *owner = GTK_WINDOW(main.Toplevel());
        const std::unique_ptr<LOtherProgramWindow> &other = state.other;
        if (other == nullptr) {
          // Well within the child's own limit, so that the child still reports.
          return std::string(PumpUntil([owner] { return gtk_window_is_active(owner) != FALSE; },
                                       kWaitLimitMs / 2)
                                 ? "owner active"
                                 : "owner inactive");
        }
        gdk_display_sync(gdk_display_get_default());
        LX11WindowFacts facts;
        if (facts.WindowManagerRuns()) {
          facts.SyncWithWindowManager(std::chrono::seconds(kStepSeconds));
        }
        PumpPending();
        if (!other->IsShown()) return std::string("no window of another program");
        return std::string(other->HasKeys() ? "the other program keeps the keys"
                                            : "the other program lost the keys") +
               (gtk_window_is_active(owner) ? ", owner active" : ", owner inactive");
      });
      EXPECT_EQ(text, c.expected);
    }
  }
}

// The program asks the display who holds the keys before a window of it takes them; another
// program that sets the focus after the answer came keeps it: the program's request is dated
// before that change, and the display refuses it. Asked as a window shows (where no window
// manager gives it the keys) and as a dialog ends, which hands them back to its owner.
TEST_P(WindowGui, AFocusChangeOfAnotherProgramAfterTheProgramAskedWins) {
  for (const bool dialogEnds : {false, true}) {
    SCOPED_TRACE(dialogEnds ? "a dialog that ends" : "a window that shows");
    // A window manager gives a window that shows the keys itself, and decides by its own rules
    // whether another request for them passes.
    if (LX11WindowFacts().WindowManagerRuns()) GTEST_SKIP() << "without a window manager only";
    const std::string text = Child([dialogEnds] {
      PutThePointerAway();
      CChildApp app;
      std::unique_ptr<LOtherProgramWindow> other;
      // Another program's window opens and takes the focus the first time the program has
      // asked who holds it.
      const auto takeFocusAfterTheAnswer = [&other] {
        if (other != nullptr) return;
        other = std::make_unique<LOtherProgramWindow>();
        other->TakeFocus();
      };
      std::optional<Platform::ScopedKeyHolderObserver> observer;
      if (!dialogEnds) observer.emplace(takeFocusAfterTheAnswer);
      SChildWindow main = app.Open(L"ZRAskedOwner", {0, 0, 300, 200});
      if (main.window.IsNull()) return std::string("no window");
      GtkWindow *owner = GTK_WINDOW(main.Toplevel());
      if (dialogEnds) {
        SChildWindow dialog =
            app.Open(L"ZRAskedDialog", {50, 50, 200, 100}, main.window->GetNativeHandle(), false);
        if (dialog.window.IsNull()) return std::string("no dialog");
        struct SState {
          SChildWindow *dialog;
          std::function<void()> observe;
          std::optional<Platform::ScopedKeyHolderObserver> *observer;
        } state{&dialog, takeFocusAfterTheAnswer, &observer};
        g_timeout_add(
            20,
            [](gpointer data) -> gboolean {
              auto *s = static_cast<SState *>(data);
              if (!gtk_window_is_active(GTK_WINDOW(s->dialog->Toplevel()))) {
                return G_SOURCE_CONTINUE;
              }
              s->observer->emplace(s->observe);
              s->dialog->window->EndModal(1);
              return G_SOURCE_REMOVE;
            },
            &state);
        if (dialog.window->RunModalLoop() != 1) return std::string("the loop did not end");
      }
      gdk_display_sync(gdk_display_get_default());
      PumpPending();
      observer.reset();
      if (other == nullptr) return std::string("the program never asked");
      if (!other->IsShown()) return std::string("no window of another program");
      // The display has served every request the program made by now (the sync above).
      return std::string(other->HasKeys() ? "the other program keeps the keys"
                                          : "the other program lost the keys") +
             (gtk_window_is_active(owner) ? ", the program's window active"
                                          : ", the program's window inactive");
    });
    EXPECT_EQ(text, "the other program keeps the keys, the program's window inactive");
  }
}

TEST_P(WindowGui, ANotificationPostedFromAnotherThreadReachesTheIdlePassOfAWaitingModalLoop) {
  // Nothing but the post happens while the dialog waits: no input, no timer of its own. The idle
  // pass that the post wakes ends the loop; a late one (the next input, here a timeout that
  // comes only when the post woke nothing) would end it with 9.
  const std::string text = Child([] {
    CChildApp app;
    SChildWindow main = app.Open(L"ZRPostOwner", {0, 0, 300, 200});
    SChildWindow dialog =
        app.Open(L"ZRPostDialog", {50, 50, 200, 100}, main.window->GetNativeHandle(), false);
    if (main.window.IsNull() || dialog.window.IsNull()) return std::string("no window");
    std::atomic<bool> posted{false};
    std::atomic<bool> idled{false};
    app.mServices.mOnIdle = [&] {
      if (posted.load()) dialog.window->EndModal(5);
      // Nothing else waits: the loop sleeps after this pass until something wakes it.
      if (!g_main_context_pending(nullptr)) idled.store(true);
    };
    std::thread poster([&] {
      // Once the loop has nothing left to do: only a wake-up brings another idle pass.
      PollUntil([&] { return idled.load(); });
      posted.store(true);
      OSWindow::NotePosted();
    });
    // Well within the child's own limit, so that the child still reports.
    const guint late = g_timeout_add(
        kWaitLimitMs / 2,
        [](gpointer window) -> gboolean {
          static_cast<OSWindow *>(window)->EndModal(9);
          return G_SOURCE_REMOVE;
        },
        dialog.window.Get());
    const int32_t result = dialog.window->RunModalLoop();
    poster.join();
    if (result != 9) g_source_remove(late);
    app.mServices.mOnIdle = nullptr;
    return std::to_string(result);
  });
  EXPECT_EQ(text, "5");
}

TEST_P(WindowGui, AFileDraggedFromAGtkDragSourceArrivesAsItsPath) {
  const std::string targetTitle = "ZRDropTarget" + std::to_string(GetParam());
  const std::string sourceTitle = "ZRDragSource" + std::to_string(GetParam());
  const std::unique_ptr<LGuiChild> child = StartChild([&] {
    CChildApp app;
    std::wstring wideTarget(targetTitle.begin(), targetTitle.end());
    SChildWindow target = app.Open(wideTarget, {0, 0, 300, 200});
    if (target.window.IsNull()) return std::string("no window");
    LRecordingRootWindow *root = target.root;
    root->mAcceptsFiles = true;
    root->mDropResult = S_OK;
    RCPtr<OSWindow> targetWindow = target.window;
    std::wstring overTitle = wideTarget + L" over";
    root->mOnCall = [targetWindow, overTitle](const std::string &call) {
      if (call == "drag-over") targetWindow->SetTitle(overTitle.c_str());
    };

    // The source: a plain GTK window that drags one file.
    GtkWidget *source = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(source), sourceTitle.c_str());
    gtk_window_set_default_size(GTK_WINDOW(source), 100, 100);
    gtk_window_move(GTK_WINDOW(source), 400, 0);
    GtkWidget *box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(source), box);
    static const GtkTargetEntry kTargets[] = {{const_cast<gchar *>("text/uri-list"), 0, 0}};
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, kTargets, 1, GDK_ACTION_COPY);
    void (*give)(GtkWidget *, GdkDragContext *, GtkSelectionData *, guint, guint, gpointer) =
        [](GtkWidget *, GdkDragContext *, GtkSelectionData *data, guint, guint, gpointer) {
          gchar *uris[] = {const_cast<gchar *>("file:///tmp/My%20Project.TRX88"), nullptr};
          gtk_selection_data_set_uris(data, uris);
        };
    g_signal_connect(box, "drag-data-get", G_CALLBACK(give), nullptr);
    gtk_widget_show_all(source);
    PumpUntil([&] { return !root->CallsOf("drop").empty(); });
    gtk_widget_destroy(source);
    std::string out;
    for (const auto &names : root->mDragData) out += "files " + Join(names);
    out += Join(Kinds(root->mCalls, {"drag-data", "drop"}));
    return out;
  });
  std::string failure;
  std::thread driver([&] {
    const std::string target = FindWindow("^" + targetTitle + "$");
    const std::string source = FindWindow("^" + sourceTitle + "$");
    if (target.empty() || source.empty()) {
      failure = "the windows did not show";
      return;
    }
    Xdotool({"mousemove", "--window", source, "--sync", "20", "20"});
    Xdotool({"mousedown", "1"});
    Xdotool({"mousemove", "--window", source, "--sync", "40", "40"});
    Xdotool({"mousemove", "--window", target, "--sync", "50", "50"});
    Xdotool({"mousemove", "--window", target, "--sync", "60", "70"});
    // The target has said that it takes the files here.
    if (FindWindow("^" + targetTitle + " over$").empty()) failure = "no drag over the target";
    Xdotool({"mouseup", "1"});
  });
  const std::string text = FinishWindowChild(*child);
  driver.join();
  EXPECT_EQ(failure, "");
  EXPECT_EQ(text, "files /tmp/My Project.TRX88\ndrag-data 1\ndrop\n");
}

TEST_P(WindowGui, TheDrawingAreaGivesItsOwnX11WindowToARendererThatAsks) {
  const std::string text = Child([] {
    CChildApp app;
    SChildWindow w = app.Open(L"ZRDrawableTest", {30, 20, 240, 160});
    if (w.window.IsNull()) return std::string("no window");
    auto *backend = static_cast<Platform::IWindowBackend *>(
        w.window->GetRenderContext()->GetWindowHandle());
    const std::optional<Platform::SX11Drawable> drawable = backend->GetX11Drawable(true);
    if (!drawable) return std::string("none");
    PumpPending();
    gdk_display_sync(gdk_display_get_default());
    RectT<int32_t> onScreen;
    const bool found = GetWindowScreenRect(drawable->window, onScreen);
    RectT<int32_t> area;
    GetWindowScreenRect(w.Xid(), area);
    RectT<int32_t> frame;
    LX11WindowFacts().GetFrameRect(w.Xid(), frame);
    return std::string(drawable->display != nullptr ? "display" : "no display") +
           (drawable->window != w.Xid() ? " own window" : " the toplevel") +
           (found ? " " + std::to_string(onScreen.width) + "x" + std::to_string(onScreen.height) +
                        (onScreen.x == area.x && onScreen.y == area.y ? " over the drawing area"
                                                                      : " elsewhere")
                  : " gone") +
           " in a frame at " + std::to_string(frame.x) + "," + std::to_string(frame.y) +
           (gtk_widget_get_app_paintable(w.Area()) ? " app-paintable" : "");
  });
  EXPECT_EQ(text,
            "display own window 240x160 over the drawing area in a frame at 30,20 app-paintable");
}

TEST_P(WindowGui, TheBusyGuardShowsAndRestoresTheWaitCursor) {
  const std::string text = Child([] {
    CChildApp app;
    SChildWindow w = app.Open(L"ZRBusyTest", {0, 0, 200, 150});
    if (w.window.IsNull()) return std::string("no window");
    void *wait = Platform::GetNamedCursor("wait");
    void *pointer = Platform::GetNamedCursor("pointer");
    if (wait == nullptr || pointer == nullptr) return std::string("no cursors");
    app.mServices.mCursors[L"UI_CURSOR_WAIT"] = wait;
    w.window->SetCursor(pointer);
    GdkWindow *area = gtk_widget_get_window(w.Area());
    auto shown = [&] {
      void *cursor = gdk_window_get_cursor(area);
      return std::string(cursor == wait ? "wait" : cursor == pointer ? "pointer" : "other");
    };
    std::string out = shown();
    {
      CAutoBusyIndicator busy("Working");
      out += " " + shown();
    }
    out += " " + shown();
    return out;
  });
  EXPECT_EQ(text, "pointer wait pointer");
}

// The tests' X helpers run in the processes that run the program's windows. One of them ignored
// every X error of the process from its first use on, so an error the program made there passed
// unseen; they catch only the errors of their own requests. GDK ends a program on an X error it
// did not expect.
TEST(TestHelperXErrors, AnXErrorOfTheProgramAfterAHelperLookedAtAWindowThatWentStillEndsIt) {
  if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  const struct {
    const char *helper;
    bool (*lookAt)(unsigned long window);
  } cases[] = {
      {"window facts",
       [](unsigned long window) {
         RectT<int32_t> frame;
         return LX11WindowFacts().GetFrameRect(window, frame);
       }},
      {"top-level watcher",
       [](unsigned long window) {
         int width = 0;
         int height = 0;
         return LX11TopLevel().GetSize(window, width, height);
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.helper);
    // What the child got to before it ended.
    const Platform::Testing::TempFolder folder;
    const std::string steps = folder / "steps";
    const auto lookAt = c.lookAt;
    const std::string text = RunWindowChild([lookAt, steps] {
      std::ofstream out(steps);
      const unsigned long gone = MakeWindowThatWent();
      out << (lookAt(gone) ? "the helper found the window" : "the helper found it gone")
          << std::endl;
      MakeUnexpectedXErrorOn(gone);
      out << "the program's error passed unseen" << std::endl;
      return std::string("ended normally");
    });
    EXPECT_EQ(Platform::Testing::ReadText(steps), "the helper found it gone\n");
    EXPECT_EQ(text, "\n[the child did not end normally]");
  }
}

}  // namespace
}  // namespace ZR::Testing
