// A Get from a controller that takes every request and answers none, in the global settings
// dialog and in the get-project dialog, on real windows (GTK on an X server) with the controller
// emulator on a loopback backend and the manual clock: the child process opens the dialog over
// an owner window, a thread of its own clicks the dialog's Get button with xdotool and, while
// the user-interface thread waits for each reply, reads the cursor the display shows under the
// pointer (XFixes) before it moves the clock past the wait; during the first wait it sends the
// dialog the window manager's close request. The box that follows is read and answered once it
// shows.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/UI/DescriptorNames.h"
#include "Panel/UI/PresetEditorCommon/GetPresetFromMidiDeviceDlg.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Platform/MessageBoxBackend.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/System/OSWindow.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/EditorServicesDouble.h"
#include "tests/support/GuiChild.h"
#include "tests/support/MainLoopPump.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ProgramFactoryTestSupport.h"
#include "tests/support/WaitLimits.h"
#include "tests/trx88_ui/GlobalSettingsTestSupport.h"

// Last: Xlib's macros would clash with the framework's names.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <gdk/gdkx.h>

namespace ZR::Testing {
namespace {

using Platform::Testing::HasDisplay;
using Platform::Testing::LGuiChild;
using Platform::Testing::Xdotool;

constexpr const char kWaitCursorName[] = "zr-test-wait";
constexpr const char kArrowCursorName[] = "zr-test-arrow";
constexpr int kGetTries = 4;

// A cursor of the toolkit's that the display knows by a name of the test's.
GdkCursor *MakeNamedCursor(const char *name, guint32 rgba) {
  GdkPixbuf *pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 16, 16);
  gdk_pixbuf_fill(pixbuf, rgba);
  GdkDisplay *display = gdk_display_get_default();
  GdkCursor *cursor = gdk_cursor_new_from_pixbuf(display, pixbuf, 0, 0);
  g_object_unref(pixbuf);
  XFixesSetCursorName(gdk_x11_display_get_xdisplay(display), gdk_x11_cursor_get_xcursor(cursor),
                      name);
  return cursor;
}

// The name of the cursor the display shows now, read on a connection of its own; "no name" for
// one without.
std::string ShownCursorName() {
  Display *display = XOpenDisplay(nullptr);
  if (display == nullptr) return "no display";
  std::string name = "no name";
  if (XFixesCursorImage *image = XFixesGetCursorImage(display)) {
    if (image->atom != 0) {
      char *text = XGetAtomName(display, image->atom);
      name = text;
      XFree(text);
    }
    XFree(image);
  }
  XCloseDisplay(display);
  return name;
}

// The window manager's request to close a window, as the close box sends it.
void SendCloseRequest(unsigned long window) {
  Display *display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
}

// Moves the pointer to a point of a window, on a connection of its own.
void WarpPointer(unsigned long window, PointT<int32_t> at) {
  Display *display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  XWarpPointer(display, 0, window, 0, 0, 0, 0, at.x, at.y);
  XSync(display, False);
  XCloseDisplay(display);
}

// The editor's services double over real windows: a root window made by name gets a dialog
// window of its own over the owner, and message boxes are the toolkit's, owned by the innermost
// dialog; mBeforeBox runs before each box shows.
class CRealWindowsServices : public CEditorServicesDouble {
 public:
  RCPtr<LRootWindow> OpenOwner() {
    RCPtr<LRootWindow> root = Open(L"ZRSilentGetOwner", {0, 0, 900, 700}, nullptr);
    if (!root.IsNull()) mWindows.front()->Show(Platform::SW_SHOWNORMAL);
    return root;
  }

  RCPtr<LRootWindow> CreateRootWindowByName(const StringT<wchar_t, char> &name, bool, bool,
                                            bool minimizeBox, bool maximizeBox) override {
    const RCPtr<LControlDescriptor> descriptor =
        mControlFactory.IsNull() ? nullptr : mControlFactory->GetDescriptor(name, nullptr);
    if (descriptor.IsNull() || descriptor->GetLayout().IsNull() || mWindows.empty()) {
      return nullptr;
    }
    const LLayoutDescriptor &layout = *descriptor->GetLayout();
    const RectT<int32_t> frame{40, 40, static_cast<int32_t>(layout.sizeX.absoluteOffset),
                               static_cast<int32_t>(layout.sizeY.absoluteOffset)};
    const RCPtr<LRootWindow> root =
        Open(name, frame, mWindows.front()->GetNativeHandle(), minimizeBox, maximizeBox);
    if (root.IsNull() || root->CreateRootControl(name) != S_OK) return nullptr;
    root->ProcessLayoutQueue(INT32_MAX);
    return root;
  }

  int32_t ShowMessageBox(const StringT<wchar_t, char> &text, const StringT<wchar_t, char> &caption,
                         uint32_t type) override {
    mApplication.ShowMessageBox(text, caption, type);
    Platform::SMessageBoxRequest request;
    request.text = ToUtf8(text);
    request.caption = ToUtf8(caption);
    request.style = type;
    const std::vector<RCPtr<OSWindow>> modal = OSWindow::GetModalWindows();
    request.owner = modal.empty() ? nullptr : modal.back()->GetNativeHandle();
    if (mBeforeBox) mBeforeBox();
    return Platform::GetMessageBoxBackend().RunMessageBox(request);
  }

  // One idle pass of the root windows, as the application runs them.
  void IdleRootWindows() {
    const std::vector<RCPtr<IRootWindow>> windows = mRootWindows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      if (auto *window = dynamic_cast<LRootWindow *>(it->Get())) window->ProcessKeyQueue(true);
    }
  }

  void CloseAll() {
    for (const RCPtr<OSWindow> &window : mWindows) window->DeleteWindow();
    mWindows.clear();
    OSWindow::ReleaseDeletedWindows();
  }

  std::function<void()> mBeforeBox;

 private:
  RCPtr<LRootWindow> Open(const StringT<wchar_t, char> &title, const RectT<int32_t> &frame,
                          NativeWindowHandle parent, bool minimizeBox = true,
                          bool maximizeBox = true) {
    RCPtr<OSWindow> window(new OSWindow());
    SWindowCreateParams params;
    params.title = title;
    params.frame = frame;
    params.parent = parent;
    params.resizable = parent == nullptr;
    params.dialog = parent != nullptr;
    params.minimizeBox = minimizeBox;
    params.maximizeBox = maximizeBox;
    if (!window->CreateEx(params)) return nullptr;
    window->CreateRenderer(kRendererTypeGDI);
    if (mMeasurementRenderer.IsNull()) mMeasurementRenderer = window->GetRenderer();
    mWindows.push_back(window);
    return RCPtr<LRootWindow>(dynamic_cast<LRootWindow *>(window->GetRootWindow().Get()));
  }

  std::vector<RCPtr<OSWindow>> mWindows;
};

// Notes that a dialog was closed.
class LClosedWatcher : public LNotificationClient {
 public:
  void ReceiveNotification(const NotificationDistributorRCPtr &,
                           const ConstNotificationRCPtr &) override {
    mClosed = true;
  }
  bool mClosed = false;
};

struct SSilentGet {
  const char *name;
  const wchar_t *dialog;
  const wchar_t *button;
  Trx88ReplyKind silent;
  // The messages the emulator has received once the request of a try (from 1) reached it.
  size_t (*receivedByRequest)(int request);
};

void PrintTo(const SSilentGet &get, std::ostream *out) { *out << get.name; }

unsigned long XidOf(GtkWidget *window) {
  return gdk_x11_window_get_xid(gtk_widget_get_window(window));
}

// The toolkit's box over a window, once it is made.
GtkWindow *BoxOver(GtkWidget *window) {
  GtkWindow *box = nullptr;
  GList *windows = gtk_window_list_toplevels();
  for (GList *item = windows; item != nullptr; item = item->next) {
    if (GTK_IS_MESSAGE_DIALOG(item->data) &&
        gtk_window_get_transient_for(GTK_WINDOW(item->data)) == GTK_WINDOW(window)) {
      box = GTK_WINDOW(item->data);
    }
  }
  g_list_free(windows);
  return box;
}

// The child: the dialog run modally over its owner. Its report, one line per step.
std::string RunSilentGetInChild(const SSilentGet &get) {
  CManualClock clock{1000};
  const CAutoClock useClock(clock);
  CRealWindowsServices services;
  CAutoApplicationServices installed(&services);
  RegisterGDIRenderer();
  GdkCursor *wait = MakeNamedCursor(kWaitCursorName, 0xFF00FFFF);
  GdkCursor *arrow = MakeNamedCursor(kArrowCursorName, 0x00FF00FF);
  services.mCursors[L"UI_CURSOR_WAIT"] = wait;
  services.mCursors[L"UI_CURSOR_ARROW"] = arrow;
  std::string out;
  {
    trx88_ui_settings_test::CEmulatedController controller;
    services.mControlFactory =
        ProcessProgramFactory(L"Tests", RegisterStandardAndEditorClasses, ELookSource::kNone);
    services.mEngine = LPresetEditorAppEngine::Create();
    services.mEngine->Initialize(0);
    services.mMidiManager = RCPtr<LMidiManager>(controller.CreateManager().Get());
    Trx88ReplyKnobs silent;
    silent.silent = true;
    controller.Emulator().SetKnobs(get.silent, silent);

    // The dialog opens over an owner that is on the screen.
    const RCPtr<LRootWindow> owner = services.OpenOwner();
    if (owner.IsNull()) return "no owner";
    auto *ownerWindow = GTK_WIDGET(owner->GetWindowServices()->GetNativeHandle());
    if (!PumpUntil([ownerWindow] { return gtk_widget_get_mapped(ownerWindow) != FALSE; })) {
      return "the owner did not show";
    }
    const RCPtr<LDialog> dialog = LDialog::CreateDialog(get.dialog);
    if (dialog.IsNull()) return "no dialog";
    if (auto *getDialog = dynamic_cast<LGetPresetFromMidiDeviceDlg *>(dialog.Get())) {
      getDialog->SetRetryParams(kGetTries, 250);
      const RCPtr<LControl> &slot = dialog->GetChild(L"presetSlot");
      auto *list =
          dynamic_cast<LComboBox *>(slot.IsNull() ? nullptr : slot->GetChild(L"comboBox").Get());
      if (list != nullptr) list->SetSelectedIndex(1);
    }
    const RCPtr<LClosedWatcher> watcher(new LClosedWatcher());
    watcher->RegisterNotification(NotificationDistributorRCPtr(dialog.Get()), kNidDialogClosed);
    auto *dialogWindow =
        GTK_WIDGET(dialog->GetRootWindowSlot()->GetWindowServices()->GetNativeHandle());
    const RCPtr<LControl> &button = dialog->GetChild(get.button);
    if (button.IsNull()) return "no button";
    const PointT<double> origin = button->GetRootPosition();
    const PointT<int32_t> centre{static_cast<int32_t>(origin.x + button->GetRect().width / 2),
                                 static_cast<int32_t>(origin.y + button->GetRect().height / 2)};

    // Shown: the thread may click.
    struct SShown {
      std::promise<unsigned long> window;
      bool told = false;
    } shown;
    g_signal_connect(dialogWindow, "map-event",
                     G_CALLBACK(+[](GtkWidget *widget, GdkEvent *, gpointer data) -> gboolean {
                       auto &state = *static_cast<SShown *>(data);
                       if (!state.told) state.window.set_value(XidOf(widget));
                       state.told = true;
                       return FALSE;
                     }),
                     &shown);
    std::vector<std::string> waits;
    std::thread user([&] {
      std::future<unsigned long> mapped = shown.window.get_future();
      if (mapped.wait_for(kWaitLimit) != std::future_status::ready) return;
      const unsigned long window = mapped.get();
      if (!Xdotool({"mousemove", "--sync", "--window", std::to_string(window),
                    std::to_string(centre.x), std::to_string(centre.y), "click", "1"})) {
        return;
      }
      for (int request = 1; request <= kGetTries; ++request) {
        // Once the request is out the only timed wait is the one for its reply.
        if (!controller.Emulator().WaitForReceived(get.receivedByRequest(request), kWaitLimit) ||
            !clock.WaitForWaiters(1)) {
          waits.push_back("no wait for request " + std::to_string(request));
          return;
        }
        waits.push_back(ShownCursorName());
        if (request == 1) SendCloseRequest(window);
        clock.Advance(LMidiManager::kReplyWaitMs);
      }
    });

    // The box: once it shows, what the dialog shows beside it, then OK. A dialog the close
    // request did not reach is ended here, so that the run ends either way.
    std::string atTheBox = "no box";
    bool closedBeforeTheBox = false;
    bool boxAnswered = false;
    struct SBoxWatch {
      GtkWidget *owner;
      std::function<void()> onShown;
    } boxWatch{dialogWindow, {}};
    boxWatch.onShown = [&] {
      GtkWindow *box = BoxOver(dialogWindow);
      if (box == nullptr || boxAnswered) return;
      gdk_display_sync(gdk_display_get_default());
      // A corner of the dialog, which the box (centred on it) leaves free.
      WarpPointer(XidOf(dialogWindow), {2, 2});
      atTheBox = ShownCursorName();
      closedBeforeTheBox = watcher->mClosed;
      boxAnswered = true;
      gtk_dialog_response(GTK_DIALOG(box), IDOK);
    };
    services.mBeforeBox = [&] {
      g_idle_add(+[](gpointer data) -> gboolean {
        auto &watch = *static_cast<SBoxWatch *>(data);
        GtkWindow *box = BoxOver(watch.owner);
        if (box == nullptr) return G_SOURCE_REMOVE;
        if (gtk_widget_get_mapped(GTK_WIDGET(box))) {
          watch.onShown();
        } else {
          g_signal_connect(box, "map-event",
                           G_CALLBACK(+[](GtkWidget *, GdkEvent *, gpointer inner) -> gboolean {
                             static_cast<SBoxWatch *>(inner)->onShown();
                             return FALSE;
                           }),
                           &watch);
        }
        return G_SOURCE_REMOVE;
      }, &boxWatch);
    };
    bool ended = false;
    services.mOnIdle = [&] {
      if (boxAnswered && !watcher->mClosed && !ended) {
        ended = true;
        dialog->EndDialog(7);
      }
      services.IdleRootWindows();
    };

    const int32_t result = dialog->RunModal();
    user.join();
    for (size_t i = 0; i < waits.size(); ++i) {
      out += "wait " + std::to_string(i + 1) + ": " + waits[i] + "\n";
    }
    out += "at the box: " + atTheBox + "\n";
    out += std::string("closed before the box: ") + (closedBeforeTheBox ? "yes" : "no") + "\n";
    out += "end: " + std::to_string(result) + "\n";
    watcher->UnregisterAll();
    services.mOnIdle = nullptr;
    services.mBeforeBox = nullptr;
    services.CloseAll();
    services.mMidiManager.Reset();
    controller.Release();
    services.mEngine.Reset();
    services.mControlFactory = nullptr;
  }
  services.mCursors.clear();
  g_object_unref(wait);
  g_object_unref(arrow);
  return out;
}

const SSilentGet kSilentGets[] = {
    {"settings", DescriptorNames::kGlobalSettingsDialogName, L"buttonGet",
     Trx88ReplyKind::kSettingsDump,
     // The firmware check once, then the requests.
     [](int request) { return static_cast<size_t>(1 + request); }},
    {"project", DescriptorNames::kGetPresetDialogName, L"getButton", Trx88ReplyKind::kProjectDump,
     // Each try checks the firmware before its request.
     [](int request) { return static_cast<size_t>(2 * request); }},
};

class SilentGetGuiTest : public ::testing::TestWithParam<SSilentGet> {};

// From the click to the box the dialog shows the wait cursor, on the display while the user-
// interface thread waits; the box comes with the dialog's normal cursor; and the close request
// made during the first wait is carried out when the waits end, not dropped while the box shows.
TEST_P(SilentGetGuiTest, TheWaitShowsUntilTheBoxAndACloseMadeMeanwhileIsCarriedOut) {
  if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  const SSilentGet get = GetParam();
  LGuiChild child([get] {
    Platform::Testing::PrepareGtkEnvironment();
    return Platform::StartGtk() ? RunSilentGetInChild(get) : std::string("no display");
  });
  std::string text;
  if (!child.Finish(kWaitLimitSeconds, text)) text += "[the child did not end normally]";
  std::string expected;
  for (int request = 1; request <= kGetTries; ++request) {
    expected += "wait " + std::to_string(request) + ": " + kWaitCursorName + "\n";
  }
  expected += std::string("at the box: ") + kArrowCursorName + "\n";
  expected += "closed before the box: yes\nend: 2\n";
  EXPECT_EQ(text, expected);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, SilentGetGuiTest, ::testing::ValuesIn(kSilentGets),
                         [](const ::testing::TestParamInfo<SSilentGet> &info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ZR::Testing
