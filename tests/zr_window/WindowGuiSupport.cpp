#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace ZR::Testing {

unsigned long XidOfGtkWindow(void *gtkWindow) {
  GdkWindow *window = gtk_widget_get_window(GTK_WIDGET(gtkWindow));
  return window != nullptr ? gdk_x11_window_get_xid(window) : 0;
}

}  // namespace ZR::Testing
