// The session's end requests on GLib's main loop, and the display's loss on X11.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "ZRFramework/Platform/EndRequests.h"

namespace ZR::Platform {

struct LEndSignalWatch::SSource {
  LEndSignalWatch *watch = nullptr;
  int number = 0;
  guint id = 0;
};

LEndSignalWatch::LEndSignalWatch(Handler onSignal) : mOnSignal(std::move(onSignal)) {
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    auto source = std::make_unique<SSource>();
    source->watch = this;
    source->number = number;
    source->id = g_unix_signal_add_full(
        G_PRIORITY_HIGH, number,
        [](gpointer data) -> gboolean {
          // The watch's sources live as long as it does: its destructor removes them.
          const auto &entry = *static_cast<const SSource *>(data);
          // A copy: the handler may end the watch.
          const Handler handler = entry.watch->mOnSignal;
          const int signalNumber = entry.number;
          if (handler) handler(signalNumber);
          return G_SOURCE_CONTINUE;
        },
        source.get(), nullptr);
    mSources.push_back(std::move(source));
  }
}

LEndSignalWatch::~LEndSignalWatch() {
  for (const auto &source : mSources) {
    if (source->id != 0) g_source_remove(source->id);
  }
}

const char *LEndSignalWatch::GetSignalName(int signalNumber) {
  switch (signalNumber) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "another signal";
  }
}

void EndProcessNow() {
  std::fflush(nullptr);
  _exit(0);
}

void DismissToolkitDialogs() {
  GList *windows = gtk_window_list_toplevels();
  for (GList *item = windows; item != nullptr; item = item->next) {
    // Whoever runs the dialog holds a reference to it and learns of the end from its destroy.
    if (GTK_IS_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
      gtk_widget_destroy(GTK_WIDGET(item->data));
    }
  }
  g_list_free(windows);
}

namespace {

std::function<void()> &DisplayLostHandler() {
  static std::function<void()> handler;
  return handler;
}

XIOErrorHandler gToolkitHandler = nullptr;
bool gHandlerInstalled = false;

// Xlib calls this once a request or a read finds the connection gone; it must not return.
int OnDisplayLost(Display *) {
  static bool ending = false;
  if (!ending) {
    ending = true;
    std::fprintf(stderr, "%s: the connection to the display was lost; ending.\n",
                 g_get_prgname() != nullptr ? g_get_prgname() : "program");
    if (const std::function<void()> handler = DisplayLostHandler()) {
      try {
        handler();
      } catch (const std::exception &error) {
        std::fprintf(stderr, "ending without the display: %s\n", error.what());
      } catch (...) {
        std::fprintf(stderr, "ending without the display: unknown exception\n");
      }
    }
  }
  // Nothing of the toolkit may run again (it would only find the connection gone once more), so
  // the process ends here, without the static destructors.
  EndProcessNow();
}

}  // namespace

void SetDisplayLostHandler(std::function<void()> onLost) {
  GdkDisplay *display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
  const bool install = static_cast<bool>(onLost);
  DisplayLostHandler() = std::move(onLost);
  if (install && !gHandlerInstalled) {
    gToolkitHandler = XSetIOErrorHandler(&OnDisplayLost);
    gHandlerInstalled = true;
  } else if (!install && gHandlerInstalled) {
    XSetIOErrorHandler(gToolkitHandler);
    gHandlerInstalled = false;
  }
}

}  // namespace ZR::Platform
