// Message boxes on GtkMessageDialog, run modally in a nested main loop.
#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "ZRFramework/Platform/Desktop.h"
#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Platform/MessageBoxBackend.h"
#include "ZRFramework/Platform/ModalWindows.h"

namespace ZR::Platform {

namespace {

// GTK shows only UTF-8; a broken sequence is shown as a replacement mark.
std::string ValidUtf8(const std::string &text) {
  gchar *valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

GtkMessageType MessageTypeOf(uint32_t style) {
  switch (GetMessageBoxIcon(style)) {
    case MessageBoxIcon::Error:
      return GTK_MESSAGE_ERROR;
    case MessageBoxIcon::Question:
      return GTK_MESSAGE_QUESTION;
    case MessageBoxIcon::Warning:
      return GTK_MESSAGE_WARNING;
    case MessageBoxIcon::Information:
      return GTK_MESSAGE_INFO;
    case MessageBoxIcon::None:
      break;
  }
  return GTK_MESSAGE_OTHER;
}

struct SBoxRun {
  GMainLoop *loop = nullptr;
  gint response = GTK_RESPONSE_NONE;
  bool closable = false;
};

// Escape and the close box both arrive as the dialog's delete response: a box that has no answer
// for being dismissed ignores it and stays.
void OnResponse(GtkDialog *, gint response, gpointer data) {
  auto &run = *static_cast<SBoxRun *>(data);
  if (response == GTK_RESPONSE_DELETE_EVENT && !run.closable) return;
  run.response = response;
  g_main_loop_quit(run.loop);
}

// The dialog would destroy itself after its delete response; the box ends when this code says.
gboolean KeepWindow(GtkWidget *, GdkEvent *, gpointer) { return TRUE; }

void OnDestroy(GtkWidget *, gpointer data) { g_main_loop_quit(static_cast<SBoxRun *>(data)->loop); }

class LGtkMessageBoxBackend : public IMessageBoxBackend {
 public:
  int32_t RunMessageBox(const SMessageBoxRequest &request) override {
    const std::vector<SMessageBoxButton> buttons = GetMessageBoxButtons(request.style);
    if (buttons.empty() || !StartGtk()) return 0;
    const std::optional<int32_t> closeAnswer = GetMessageBoxCloseAnswer(request.style);

    GtkWindow *owner = request.owner != nullptr ? GTK_WINDOW(request.owner) : nullptr;
    GtkWidget *dialog =
        gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, MessageTypeOf(request.style),
                               GTK_BUTTONS_NONE, "%s", ValidUtf8(request.text).c_str());
    // Kept alive until the end even if something destroys the window while it runs.
    g_object_ref(dialog);
    gtk_window_set_title(GTK_WINDOW(dialog), ValidUtf8(request.caption).c_str());
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    if (owner != nullptr) gtk_window_set_transient_for(GTK_WINDOW(dialog), owner);
    gtk_window_set_deletable(GTK_WINDOW(dialog), closeAnswer.has_value() ? TRUE : FALSE);
    for (const SMessageBoxButton &button : buttons) {
      gtk_dialog_add_button(GTK_DIALOG(dialog), button.label, button.answer);
    }
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), buttons.front().answer);
    // The default button starts with the focus, so that Return presses it.
    gtk_widget_grab_focus(
        gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), buttons.front().answer));

    // The dialog's own run loop would end at the delete response; this one ends only at an
    // answer the box takes (or when the box is destroyed).
    SBoxRun run;
    run.loop = g_main_loop_new(nullptr, FALSE);
    run.closable = closeAnswer.has_value();
    g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &run);
    g_signal_connect(dialog, "delete-event", G_CALLBACK(KeepWindow), &run);
    g_signal_connect(dialog, "destroy", G_CALLBACK(OnDestroy), &run);
    PrepareToolkitDialog(dialog);
    {
      const CModalWindowScope modal(dialog);
      gtk_window_present(GTK_WINDOW(dialog));
      g_main_loop_run(run.loop);
    }
    g_signal_handlers_disconnect_by_data(dialog, &run);
    g_main_loop_unref(run.loop);
    const gint response = run.response;
    DestroyDialogHandingBackFocus(dialog);
    g_object_unref(dialog);
    gdk_display_flush(gdk_display_get_default());

    for (const SMessageBoxButton &button : buttons) {
      if (response == button.answer) return button.answer;
    }
    // Dismissed (the only way out without a button), or the loop ended otherwise.
    return closeAnswer.value_or(0);
  }
};

}  // namespace

std::unique_ptr<IMessageBoxBackend> CreateGtkMessageBoxBackend() {
  return std::make_unique<LGtkMessageBoxBackend>();
}

}  // namespace ZR::Platform
