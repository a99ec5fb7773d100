#include "ZRFramework/Platform/GtkStartup.h"

#include <gtk/gtk.h>

namespace ZR::Platform {

bool StartGtk() {
  static const bool started = [] {
    // gtk_init would otherwise set the locale from the environment, and with it the decimal
    // separator of every number the program formats or parses.
    gtk_disable_setlocale();
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  return started;
}

}  // namespace ZR::Platform
