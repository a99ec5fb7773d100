// The open and save dialogs on GtkFileChooserDialog, run modally in a nested main loop.
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZRFramework/Platform/Desktop.h"
#include "ZRFramework/Platform/FileDialogBackend.h"
#include "ZRFramework/Platform/FileDialogFilter.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Platform/ModalWindows.h"

namespace ZR::Platform {

namespace {

// GLib hands out strings that the receiver frees with g_free.
struct GFreeDeleter {
  void operator()(void *p) const { g_free(p); }
};
using GOwnedText = std::unique_ptr<char, GFreeDeleter>;

std::string TakeString(char *text) {
  GOwnedText owned(text);
  return owned ? std::string(owned.get()) : std::string();
}

// GTK takes only UTF-8 for texts it shows; a broken sequence is shown as a replacement mark.
std::string ValidUtf8(const std::string &text) {
  return TakeString(g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size())));
}

// What one dialog run needs in its response handler.
struct SDialogRun {
  GtkDialog *dialog = nullptr;
  GtkFileChooser *chooser = nullptr;
  FileDialogKind kind = FileDialogKind::Open;
  std::string extension;
  std::vector<std::string> chosen;
  guint resubmitSource = 0;
};

gboolean FilterMatches(const GtkFileFilterInfo *info, gpointer data) {
  const auto *filter = static_cast<const FileDialogFilter *>(data);
  return info->display_name != nullptr && FileDialogFilterMatches(*filter, info->display_name);
}

void AddFilters(GtkFileChooser *chooser, const std::string &filterText) {
  for (FileDialogFilter &filter : ParseFileDialogFilters(filterText)) {
    GtkFileFilter *gtkFilter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtkFilter, ValidUtf8(filter.description).c_str());
    // GTK's own patterns compare letters exactly; ours do not, as the user expects "*.TRX88"
    // to show "song.trx88" too.
    gtk_file_filter_add_custom(gtkFilter, GTK_FILE_FILTER_DISPLAY_NAME, FilterMatches,
                               new FileDialogFilter(std::move(filter)),
                               [](gpointer data) { delete static_cast<FileDialogFilter *>(data); });
    gtk_file_chooser_add_filter(chooser, gtkFilter);
  }
}

void ShowMissingFileMessage(GtkWindow *owner, const std::string &path) {
  const std::string name = TakeString(g_filename_display_basename(path.c_str()));
  GtkWidget *message =
      gtk_message_dialog_new(owner,
                             static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL |
                                                         GTK_DIALOG_DESTROY_WITH_PARENT),
                             GTK_MESSAGE_ERROR, GTK_BUTTONS_OK,
                             "The file \u201c%s\u201d does not exist.", name.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(message),
                                           "Check the file name and try again.");
  PrepareToolkitDialog(message);
  {
    const CModalWindowScope modal(message);
    gtk_dialog_run(GTK_DIALOG(message));
  }
  DestroyDialogHandingBackFocus(message);
}

// Open: every chosen file must exist. A name typed without extension that does not exist is
// taken with the default extension when that file exists.
bool AcceptOpen(SDialogRun &run) {
  std::vector<std::string> paths;
  GSList *files = gtk_file_chooser_get_filenames(run.chooser);
  for (GSList *item = files; item != nullptr; item = item->next) {
    paths.push_back(TakeString(static_cast<char *>(item->data)));
  }
  g_slist_free(files);
  if (paths.empty()) {
    return false;
  }
  for (std::string &path : paths) {
    if (FileExists(path)) {
      continue;
    }
    std::string withExtension = AppendDefaultExtension(path, run.extension);
    if (withExtension != path && FileExists(withExtension)) {
      path = std::move(withExtension);
      continue;
    }
    ShowMissingFileMessage(GTK_WINDOW(run.dialog), path);
    return false;
  }
  run.chosen = std::move(paths);
  return true;
}

gboolean ResubmitAccept(gpointer data) {
  auto *run = static_cast<SDialogRun *>(data);
  run->resubmitSource = 0;
  gtk_dialog_response(run->dialog, GTK_RESPONSE_ACCEPT);
  return G_SOURCE_REMOVE;
}

// Save: GTK has asked about replacing the name as typed. When the default extension has to be
// added, the name with it goes through the chooser once more, so that replacing an existing
// "name.TRX88" is confirmed too and never happens silently.
bool AcceptSave(SDialogRun &run) {
  const std::string path = TakeString(gtk_file_chooser_get_filename(run.chooser));
  if (path.empty()) {
    return false;
  }
  std::string withExtension = AppendDefaultExtension(path, run.extension);
  if (withExtension == path) {
    run.chosen = {path};
    return true;
  }
  if (g_utf8_validate(withExtension.c_str(), -1, nullptr)) {
    // The name entry reads a full path as typed, so the folder need not change.
    gtk_file_chooser_set_current_name(run.chooser, withExtension.c_str());
    if (run.resubmitSource == 0) {
      run.resubmitSource = g_idle_add(ResubmitAccept, &run);
    }
    return false;
  }
  // A name that is not UTF-8 cannot go through the name entry again: it takes the extension
  // only where that replaces no file, and otherwise stays as the user confirmed it.
  run.chosen = {FileExists(withExtension) ? path : std::move(withExtension)};
  return true;
}

void OnResponse(GtkDialog *dialog, gint response, gpointer data) {
  auto &run = *static_cast<SDialogRun *>(data);
  if (response != GTK_RESPONSE_ACCEPT) {
    return;
  }
  const bool accepted = run.kind == FileDialogKind::Open ? AcceptOpen(run) : AcceptSave(run);
  if (!accepted) {
    // The dialog stays open for another choice.
    g_signal_stop_emission_by_name(dialog, "response");
  }
}

class LGtkFileDialogBackend : public IFileDialogBackend {
 public:
  FileDialogResult RunFileDialog(const FileDialogRequest &request) override;
};

FileDialogResult LGtkFileDialogBackend::RunFileDialog(const FileDialogRequest &request) {
  if (!StartGtk()) {
    return FileDialogResult{FileDialogOutcome::Unavailable, {}};
  }
  const bool save = request.kind == FileDialogKind::Save;
  GtkWindow *parent = request.parentWindow ? GTK_WINDOW(request.parentWindow) : nullptr;
  GtkWidget *dialog = gtk_file_chooser_dialog_new(
      ValidUtf8(request.title).c_str(), parent,
      save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
      GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  // Kept alive until the end even if something destroys the window while it runs.
  g_object_ref(dialog);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  GtkFileChooser *chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (save) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  } else {
    gtk_file_chooser_set_select_multiple(chooser, request.multipleSelection ? TRUE : FALSE);
  }
  AddFilters(chooser, request.filter);
  if (!request.initialFolder.empty() && DirectoryExists(request.initialFolder)) {
    gtk_file_chooser_set_current_folder(chooser, request.initialFolder.c_str());
  }
  if (save && !request.initialFileName.empty()) {
    gtk_file_chooser_set_current_name(chooser, ValidUtf8(request.initialFileName).c_str());
  }

  SDialogRun run;
  run.dialog = GTK_DIALOG(dialog);
  run.chooser = chooser;
  run.kind = request.kind;
  run.extension = ParseDefaultExtension(request.defaultExtension);
  g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &run);

  PrepareToolkitDialog(dialog);
  gint response = GTK_RESPONSE_NONE;
  {
    const CModalWindowScope modal(dialog);
    response = gtk_dialog_run(GTK_DIALOG(dialog));
  }
  if (run.resubmitSource != 0) {
    g_source_remove(run.resubmitSource);
  }
  DestroyDialogHandingBackFocus(dialog);
  g_object_unref(dialog);
  gdk_display_flush(gdk_display_get_default());

  if (response == GTK_RESPONSE_ACCEPT && !run.chosen.empty()) {
    return FileDialogResult{FileDialogOutcome::Chosen, std::move(run.chosen)};
  }
  return FileDialogResult{FileDialogOutcome::Cancelled, {}};
}

}  // namespace

std::unique_ptr<IFileDialogBackend> CreateGtkFileDialogBackend() {
  return std::make_unique<LGtkFileDialogBackend>();
}

}  // namespace ZR::Platform
