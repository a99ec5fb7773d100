// The program end to end: trx88-editor and the controller emulator (the program trx88_peer with
// --emulate, under the controller's name) on a running JACK server, the editor driven with
// xdotool on an X server as a user would. Where to click comes from the same descriptor laid
// out headlessly with the program's control classes; what the editor stored and sent is checked
// against the emulator's own slots and read back by the tests' own project-file reader.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ZRFramework/Controls/ComboMenu.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "tests/support/EditorProcess.h"
#include "tests/support/FileArrival.h"
#include "tests/support/GuiChild.h"
#include "tests/support/ProjectFileReader.h"
#include "tests/support/WindowPixelWait.h"
#include "tests/support/X11TopLevel.h"
#include "tests/support/trx88_peer/PeerProcess.h"
#include "tests/trx88_ui/PadGridTestSupport.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Testing {
namespace {

using namespace std::chrono_literals;
using Platform::Testing::HasDisplay;
using Platform::Testing::RunBounded;
using Platform::Testing::Xdotool;

// The rows of the File menu the test chooses.
constexpr int32_t kEndToEndRowSend = 0;
constexpr int32_t kEndToEndRowGet = 1;
constexpr auto kEndToEndWait = Testing::kWaitLimit;

std::string Number(int32_t value) { return std::to_string(value); }

// The slot's 880 bytes from the emulator program's answer to "slot N".
std::optional<Trx88Wire::ProjectBytes> PeerSlot(CPeerProcess &peer, int slot) {
  const std::string prefix = "SLOT " + std::to_string(slot) + " ";
  const std::string line = peer.Ask("slot " + std::to_string(slot), prefix);
  if (line.empty()) return std::nullopt;
  const std::optional<std::vector<uint8_t>> bytes = Trx88Wire::FromHex(line.substr(prefix.size()));
  if (!bytes || bytes->size() != Trx88Wire::kProjectSize) return std::nullopt;
  Trx88Wire::ProjectBytes project;
  std::copy(bytes->begin(), bytes->end(), project.begin());
  return project;
}

// A point of a window and the colour it shows once something has opened there: a click on a
// row that is not painted yet would go to what lies under it.
struct SShownMark {
  PointT<int32_t> at{};
  uint32_t closed = 0;  // 0xRRGGBB before it opened
  uint32_t open = 0;    // and after
};

// Where a transfer dialog is clicked: its slot list, a row of the open list, its action button.
struct STransferDialogPoints {
  std::string title;
  PointT<int32_t> list;
  SShownMark listOpen;
  int32_t scrollSteps = 0;  // presses of the down arrow that scroll the open list to the row
  SShownMark listScrolled;
  PointT<int32_t> row;
  PointT<int32_t> action;
};

// A point inside the rectangle whose colour the opening changed clearly, searched on a coarse
// grid from the middle of the rectangle's left edge.
std::optional<SShownMark> FindShownMark(const LPixelBuffer<int32_t> &closed,
                                        const LPixelBuffer<int32_t> &open, const LControl &opened) {
  const PointT<double> origin = opened.GetRootPosition();
  const int32_t left = static_cast<int32_t>(origin.x) + 2;
  const int32_t top = static_cast<int32_t>(origin.y) + 2;
  const int32_t width = static_cast<int32_t>(opened.GetRect().width) - 4;
  const int32_t height = static_cast<int32_t>(opened.GetRect().height) - 4;
  for (int32_t y = top; y < top + height; y += 3) {
    for (int32_t x = left; x < left + width; x += 3) {
      const uint32_t before = static_cast<uint32_t>(ReadPixel(closed, x, y)) & 0xFFFFFFu;
      const uint32_t after = static_cast<uint32_t>(ReadPixel(open, x, y)) & 0xFFFFFFu;
      if (!ColoursMatch(before, after, 40)) return SShownMark{{x, y}, before, after};
    }
  }
  return std::nullopt;
}

class EditorJackGuiTest : public PadGridTest {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
    PadGridTest::SetUp();
    if (HasFatalFailure()) return;
    OpenMain();
    if (HasFatalFailure()) return;
    ASSERT_EQ(mkdir((mHome / "runtime").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((mHome / "saved").c_str(), 0700), 0);
  }

  // A root window painted by the cairo renderer, read back as pixels.
  RCPtr<LPixelBuffer<int32_t>> PaintWindow(LRootWindow &window, SizeT<int32_t> size,
                                           const std::string &name) {
    RCPtr<LRenderContextInfo> context;
    EXPECT_EQ(mCairo->InitRenderContextInfo({0, 0, size.width, size.height}, nullptr, false,
                                            context),
              S_OK);
    if (context.IsNull()) return nullptr;
    mCairo->RenderStart(context);
    RectRegion region;
    region.AddRect(0, 0, size.width, size.height);
    window.Paint(region);
    mCairo->RenderFinish(context);
    const std::string path = mFolder / (name + ".png");
    EXPECT_EQ(WriteRenderContextPng(context, path), S_OK) << path;
    std::string error;
    RCPtr<LPixelBuffer<int32_t>> pixels = ReadPngFile(path, error);
    EXPECT_FALSE(pixels.IsNull()) << error;
    return pixels;
  }

  // The File menu's title and the centres of two of its rows, from the headless main window.
  void MenuPoints(PointT<int32_t> &title, SShownMark &menuOpen, PointT<int32_t> &getRow,
                  PointT<int32_t> &sendRow) {
    auto *bar = dynamic_cast<LMainMenu *>(mMain->GetChild(L"mainMenu").Get());
    ASSERT_NE(bar, nullptr);
    const RCPtr<LComboMenu> file = bar->GetComboMenuAt(0);
    ASSERT_FALSE(file.IsNull());
    title = CentreOf(*file);
    const RCPtr<LPixelBuffer<int32_t>> closed = PaintWindow(Window(), kMainViewSize, "menu_closed");
    Click(*file);
    Window().ProcessLayoutQueue(INT32_MAX);
    const RCPtr<LPopupMenu> popup = file->GetPopupMenu();
    ASSERT_TRUE(popup->IsShown(false));
    const RCPtr<LPixelBuffer<int32_t>> open = PaintWindow(Window(), kMainViewSize, "menu_open");
    ASSERT_FALSE(closed.IsNull() || open.IsNull());
    const std::optional<SShownMark> mark = FindShownMark(*closed, *open, *popup);
    ASSERT_TRUE(mark.has_value()) << "the open menu changes nothing in the window";
    menuOpen = *mark;
    for (const auto &[row, point] : {std::pair{kEndToEndRowGet, &getRow},
                                     std::pair{kEndToEndRowSend, &sendRow}}) {
      const RCPtr<LMenuListBoxItem> item =
          popup->GetMenuItemControl(popup->GetItemControlIndex(row));
      ASSERT_FALSE(item.IsNull()) << "row " << row;
      *point = CentreOf(*item);
    }
    Click(*file);
    Window().ProcessLayoutQueue(INT32_MAX);
  }

  // A transfer dialog made headlessly from the descriptor as the view makes it.
  void DialogPoints(const wchar_t *name, int32_t slot, const wchar_t *action,
                    STransferDialogPoints &points) {
    const RCPtr<LRootWindow> window =
        mServices.CreateRootWindowByName(name, false, true, false, false);
    ASSERT_FALSE(window.IsNull());
    CFakeWindowServices &native = *mServices.mNativesByName.back();
    points.title = Narrow(String(native.mTitle.c_str()));
    window->ProcessLayoutQueue(INT32_MAX);
    const RCPtr<LControl> &root = window->GetRootControl();
    ASSERT_FALSE(root.IsNull());
    const RCPtr<LControl> &panel = root->GetChild(L"presetSlot");
    ASSERT_FALSE(panel.IsNull());
    auto *combo = dynamic_cast<LComboBox *>(panel->GetChild(L"comboBox").Get());
    ASSERT_NE(combo, nullptr);
    points.list = CentreOf(*combo);
    const RCPtr<LPixelBuffer<int32_t>> closed =
        PaintWindow(*window, native.mClientSize, Narrow(name) + "_closed");
    native.mCursor = points.list;
    window->OnMouseMove(points.list, 0, 0);
    native.mButtons = kButtonLeft;
    window->OnMouseButton(kMouseActionPress, kButtonLeft, 0, points.list, 0);
    native.mButtons = 0;
    window->OnMouseButton(kMouseActionRelease, kButtonLeft, 0, points.list, 0);
    ASSERT_TRUE(combo->IsDropDownShown());
    window->ProcessLayoutQueue(INT32_MAX);
    const RCPtr<LPixelBuffer<int32_t>> open =
        PaintWindow(*window, native.mClientSize, Narrow(name) + "_open");
    ASSERT_FALSE(closed.IsNull() || open.IsNull());
    const std::optional<SShownMark> mark = FindShownMark(*closed, *open, *combo->GetListBox());
    ASSERT_TRUE(mark.has_value()) << "the open list changes nothing in the window";
    points.listOpen = *mark;
    // The open list has the focus; while its scroll bar shows, the down arrow scrolls it a
    // step. It scrolls until the slot's row shows whole, which a click then chooses.
    const LListBox &list = *combo->GetListBox();
    const auto rowItem = [&] { return list.GetItemControl(list.GetItemControlIndex(slot)); };
    ASSERT_FALSE(rowItem().IsNull());
    ASSERT_EQ(Narrow(rowItem()->GetText()), "Project " + std::to_string(slot));
    const auto rowShown = [&] {
      const RCPtr<LListBoxItem> item = rowItem();
      if (item.IsNull() || !item->IsShown(true)) return false;
      const double top = item->GetRootPosition().y;
      const double listTop = list.GetRootPosition().y;
      return top >= listTop && top + item->GetRect().height <= listTop + list.GetRect().height;
    };
    for (int i = 0; i < 50 && !rowShown(); ++i) {
      window->DispatchKey(KeyCode::FromVirtualKey(kPadKeyDown, 0));
      window->ProcessKeyQueue(true);
      window->ProcessLayoutQueue(INT32_MAX);
      ++points.scrollSteps;
    }
    ASSERT_TRUE(rowShown()) << "row " << slot << " never showed";
    points.row = CentreOf(*rowItem());
    if (points.scrollSteps > 0) {
      const RCPtr<LPixelBuffer<int32_t>> scrolled =
          PaintWindow(*window, native.mClientSize, Narrow(name) + "_scrolled");
      ASSERT_FALSE(scrolled.IsNull());
      const std::optional<SShownMark> scrolledMark = FindShownMark(*open, *scrolled, list);
      ASSERT_TRUE(scrolledMark.has_value()) << "scrolling changes nothing in the list";
      points.listScrolled = *scrolledMark;
    }
    // The click on the row, headless too, chooses the slot.
    native.mCursor = points.row;
    window->OnMouseMove(points.row, 0, 0);
    native.mButtons = kButtonLeft;
    window->OnMouseButton(kMouseActionPress, kButtonLeft, 0, points.row, 0);
    native.mButtons = 0;
    window->OnMouseButton(kMouseActionRelease, kButtonLeft, 0, points.row, 0);
    ASSERT_FALSE(combo->IsDropDownShown());
    ASSERT_EQ(combo->GetSelectedIndex(), slot);
    const RCPtr<LControl> &button = root->GetChild(action);
    ASSERT_FALSE(button.IsNull());
    points.action = CentreOf(*button);
  }

  // A click at a point of an X window.
  static void ClickWindow(const std::string &window, PointT<int32_t> at) {
    ASSERT_TRUE(Xdotool({"mousemove", "--sync", "--window", window, Number(at.x), Number(at.y),
                         "click", "1"}));
  }

  // Waits until the window shows the mark's colour, open or closed.
  static void WaitForMark(const std::string &window, const SShownMark &mark, bool open) {
    std::vector<uint32_t> shown;
    const uint32_t wanted = open ? mark.open : mark.closed;
    ASSERT_TRUE(WaitForWindowPixels(std::stoul(window), {mark.at}, {wanted}, 2, kEndToEndWait,
                                    shown))
        << "at " << mark.at.x << ", " << mark.at.y << " the window shows "
        << ArgbText(shown.empty() ? 0 : shown[0]) << " instead of " << ArgbText(wanted);
  }

  // The visible window of the program with exactly this title; empty (with a failure) when it
  // did not come within the time xdotool is given.
  std::string FindWindow(const std::string &title) {
    std::string window;
    if (!Xdotool({"search", "--sync", "--all", "--onlyvisible", "--pid",
                  std::to_string(mEditorPid), "--name", "^" + title + "$"},
                 &window) ||
        window.empty()) {
      ADD_FAILURE() << "no window \"" << title << "\"";
      return {};
    }
    return window;
  }

  // Runs a transfer dialog: the File menu's row, the slot, the action, then the box that tells
  // the outcome, found by its title and dismissed with Return.
  void RunTransfer(LX11TopLevel &x11, const std::string &main, PointT<int32_t> menuTitle,
                   const SShownMark &menuOpen, PointT<int32_t> menuRow,
                   const STransferDialogPoints &dialog, const std::string &boxTitle) {
    ClickWindow(main, menuTitle);
    ASSERT_NO_FATAL_FAILURE(WaitForMark(main, menuOpen, true));
    ClickWindow(main, menuRow);
    const std::string window = FindWindow(dialog.title);
    ASSERT_FALSE(window.empty());
    // The dialog takes the keyboard focus as it shows, with a window manager or without (a
    // window without it closes a list as soon as it opens).
    ASSERT_TRUE(WaitForFocus(x11, window)) << "the dialog did not take the keyboard focus";
    ClickWindow(window, dialog.list);
    ASSERT_NO_FATAL_FAILURE(WaitForMark(window, dialog.listOpen, true));
    for (int32_t step = 0; step < dialog.scrollSteps; ++step) {
      ASSERT_TRUE(Xdotool({"key", "Down"}));
    }
    if (dialog.scrollSteps > 0) {
      ASSERT_NO_FATAL_FAILURE(WaitForMark(window, dialog.listScrolled, true));
    }
    ClickWindow(window, dialog.row);
    // The action, from the keyboard: Tab from the slot list to the dialog's button, Return.
    ASSERT_TRUE(Xdotool({"key", "Tab"}) && Xdotool({"key", "Return"}));
    const std::string box = FindWindow(boxTitle);
    ASSERT_FALSE(box.empty());
    // The box takes the focus too, and Return answers it with the pointer away from every
    // window: without a window manager the keys would otherwise reach the window under it.
    ASSERT_TRUE(Xdotool({"mousemove", "1590", "1190"}));
    ASSERT_TRUE(WaitForFocus(x11, box)) << "the box did not take the keyboard focus";
    ASSERT_TRUE(Xdotool({"key", "Return"}));
  }

  static bool WaitForFocus(LX11TopLevel &x11, const std::string &window) {
    const unsigned long id = std::stoul(window);
    return x11.WaitUntil([&] { return x11.GetFocusTopLevel() == id; }, kEndToEndWait);
  }

  Platform::Testing::TempFolder mHome;
  pid_t mEditorPid = -1;
};

// The JACK server the test runs on: the one JACK_DEFAULT_SERVER names, else the default one.
std::string JackServerVariable() {
  const char *server = std::getenv("JACK_DEFAULT_SERVER");
  return std::string("JACK_DEFAULT_SERVER=") +
         (server != nullptr && *server != '\0' ? server : "default");
}

TEST_F(EditorJackGuiTest, GetsSavesShowsAndSendsAProjectOfTheController) {
  // Everything the clicks need, from the headless windows.
  PointT<int32_t> fileMenu{};
  SShownMark menuOpen;
  PointT<int32_t> getRow{};
  PointT<int32_t> sendRow{};
  ASSERT_NO_FATAL_FAILURE(MenuPoints(fileMenu, menuOpen, getRow, sendRow));
  STransferDialogPoints getDialog;
  ASSERT_NO_FATAL_FAILURE(
      DialogPoints(DescriptorNames::kGetPresetDialogName, 3, L"getButton", getDialog));
  STransferDialogPoints sendDialog;
  ASSERT_NO_FATAL_FAILURE(
      DialogPoints(DescriptorNames::kSendPresetDialogName, 5, L"send", sendDialog));
  const LButton &pad1 = *Pad(0);
  const PointT<int32_t> pad1Centre = CentreOf(pad1);
  const uint32_t pad1Look = LookColourAt(
      pad1, {static_cast<int32_t>(pad1.GetRect().width / 2),
             static_cast<int32_t>(pad1.GetRect().height / 2)});

  // The controller under its own name: the editor looks for nothing else.
  CPeerProcess peer;
  ASSERT_EQ(peer.Start({"--emulate", "--slot", "all:pattern"}), "")
      << "start a JACK server: jackd -r -S -d dummy -r 48000 -p 128";
  ASSERT_EQ(peer.GetName(), "TRX88") << "another client holds the name TRX88 on the JACK server";
  const std::optional<Trx88Wire::ProjectBytes> slot3 = PeerSlot(peer, 3);
  ASSERT_TRUE(slot3.has_value());
  ASSERT_NE(PeerSlot(peer, 5), slot3);

  LX11TopLevel x11;
  ASSERT_TRUE(x11.IsOpen());
  x11.Watch();
  CEditorProcess editor(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), {}, "editor.log",
                        {JackServerVariable()});
  mEditorPid = editor.GetPid();
  const unsigned long mainId = x11.WaitForViewable(editor.GetPid(), kEndToEndWait);
  ASSERT_NE(mainId, 0u) << editor.ReadLog();
  const std::string main = std::to_string(mainId);

  // File, Get Project, "Project 3", "Get Project".
  ASSERT_NO_FATAL_FAILURE(
      RunTransfer(x11, main, fileMenu, menuOpen, getRow, getDialog, "Retrieve Project"))
      << editor.ReadLog();

  // Pad 1 shows slot 3's off colour under the pad's look.
  const std::vector<uint8_t> off = Trx88Wire::GetProjectValue(*slot3, 4);
  ASSERT_EQ(off.size(), 3u);
  const uint32_t offColour = 0xFF000000u | uint32_t{off[0]} << 16 | uint32_t{off[1]} << 8 | off[2];
  const uint32_t wanted = CompositeOver(pad1Look, offColour) & 0xFFFFFFu;
  std::vector<uint32_t> shown;
  EXPECT_TRUE(WaitForWindowPixels(mainId, {pad1Centre}, {wanted}, 3, kEndToEndWait, shown))
      << "pad 1 shows " << ArgbText(shown.empty() ? 0 : shown[0]) << ", expected "
      << ArgbText(wanted);

  // The dialog ended right after its box: the main window has the keys back, without a click.
  EXPECT_TRUE(WaitForFocus(x11, main))
      << "the keyboard focus is on " << x11.GetFocusTopLevel() << ", not on the main window";
  // Ctrl+S, the save dialog answered with a path typed into its name entry.
  const std::string folder = mHome / "saved";
  const std::string path = folder + "/Slot3.TRX88";
  CFileArrival arrival(folder, "Slot3.TRX88");
  ASSERT_TRUE(Xdotool({"key", "ctrl+s"}));
  const std::string save = FindWindow("Select Save Location");
  ASSERT_FALSE(save.empty()) << editor.ReadLog();
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", save}));
  ASSERT_TRUE(Xdotool({"key", "ctrl+a"}) && Xdotool({"type", "--delay", "10", path}) &&
              Xdotool({"key", "Return"}));
  ASSERT_TRUE(arrival.Wait(kEndToEndWait)) << "the project was not saved\n" << editor.ReadLog();
  const std::optional<Trx88Wire::ProjectBytes> saved =
      ProjectBytesOfFile(ReadProjectFileBytes(path));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(*saved, *slot3);

  // File, Send Project, "Project 5", "Send".
  ASSERT_NO_FATAL_FAILURE(
      RunTransfer(x11, main, fileMenu, menuOpen, sendRow, sendDialog, "Send Project Success"))
      << editor.ReadLog();
  EXPECT_NE(peer.WaitForLineWith("project-dump accepted slot=5", kEndToEndWait), "");
  EXPECT_EQ(PeerSlot(peer, 5), slot3);

  ASSERT_TRUE(x11.SendDeleteWindow(mainId));
  EXPECT_EQ(editor.WaitForExit(kEndToEndWait), std::optional<int>(0)) << editor.ReadLog();
  EXPECT_TRUE(peer.Stop()) << "the emulator did not end cleanly on SIGTERM";
}

}  // namespace
}  // namespace ZR::Testing
