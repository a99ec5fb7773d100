/* A GTK 3 module for the start-up benchmark. Loaded into a program through GTK_MODULES (by its
 * absolute path), it ends the program right after the first frame that painted the whole of a
 * top-level window has reached the X server: once that frame's drawing is done, a round trip to
 * the server (every request before it has been carried out) and then _exit(0), so that nothing
 * of the program's shut-down is counted.
 *
 * Before it ends the program it writes one line to the file descriptor named by the
 * environment variable ZR_STARTUP_FRAME_FD: the moment on CLOCK_MONOTONIC, in nanoseconds, and
 * the window's size, "<ns> <width> <height>\n". The same module goes into every program the
 * benchmark compares, so what it costs is the same for each. */
#include <gtk/gtk.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static gboolean gWholeWindowDrawn = FALSE;

/* After the window (and every child through it) has drawn: did this draw cover all of it? */
static gboolean OnDrawn(GtkWidget *window, cairo_t *graphics, gpointer unused) {
  (void)unused;
  GdkRectangle clip;
  if (gdk_cairo_get_clip_rectangle(graphics, &clip) && clip.x <= 0 && clip.y <= 0 &&
      clip.x + clip.width >= gtk_widget_get_allocated_width(window) &&
      clip.y + clip.height >= gtk_widget_get_allocated_height(window)) {
    gWholeWindowDrawn = TRUE;
  }
  return FALSE;
}

/* The frame clock's last phase: the frame has been drawn and handed to the X connection. */
static void OnAfterPaint(GdkFrameClock *clock, gpointer data) {
  (void)clock;
  GtkWidget *window = GTK_WIDGET(data);
  if (!gWholeWindowDrawn) return;
  gdk_display_sync(gtk_widget_get_display(window));
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char *fd = getenv("ZR_STARTUP_FRAME_FD");
  if (fd != NULL) {
    char line[96];
    const int length = snprintf(line, sizeof line, "%lld %d %d\n",
                                (long long)now.tv_sec * 1000000000LL + now.tv_nsec,
                                gtk_widget_get_allocated_width(window),
                                gtk_widget_get_allocated_height(window));
    if (length > 0 && write(atoi(fd), line, (size_t)length) != length) _exit(3);
  }
  _exit(0);
}

/* Every top-level window that is mapped is watched from its first frame on. */
static gboolean OnMapped(GSignalInvocationHint *hint, guint count, const GValue *values,
                         gpointer unused) {
  (void)hint;
  (void)unused;
  if (count < 1) return TRUE;
  GObject *object = g_value_get_object(&values[0]);
  if (!GTK_IS_WINDOW(object) ||
      gtk_window_get_window_type(GTK_WINDOW(object)) != GTK_WINDOW_TOPLEVEL ||
      g_object_get_data(object, "zr-startup-watched") != NULL) {
    return TRUE;
  }
  GtkWidget *window = GTK_WIDGET(object);
  GdkFrameClock *clock = gtk_widget_get_frame_clock(window);
  if (clock == NULL) return TRUE;
  g_object_set_data(object, "zr-startup-watched", window);
  g_signal_connect_after(window, "draw", G_CALLBACK(OnDrawn), NULL);
  g_signal_connect(clock, "after-paint", G_CALLBACK(OnAfterPaint), window);
  return TRUE;
}

G_MODULE_EXPORT void gtk_module_init(gint *argc, gchar ***argv) {
  (void)argc;
  (void)argv;
  /* The widget classes register their signals when they are first used: now, for the look-up. */
  g_type_class_ref(GTK_TYPE_WINDOW);
  g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, OnMapped, NULL, NULL);
}
