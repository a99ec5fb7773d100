/* The baseline of the start-up benchmark: an empty GTK 3 window with a 1190 x 725 drawing area,
 * not resizable, that ends when it is asked to close. */
#include <gtk/gtk.h>

int main(int argc, char **argv) {
  gtk_disable_setlocale();
  if (!gtk_init_check(&argc, &argv)) return 0;
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Empty");
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  GtkWidget *area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, 1190, 725);
  gtk_container_add(GTK_CONTAINER(window), area);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
