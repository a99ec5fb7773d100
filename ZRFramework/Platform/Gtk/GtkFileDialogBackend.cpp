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

// ---- Inline completion of a typed path ----
//
// GTK's inline completion (the chooser's location entry, its name entry) checks what was typed
// from an idle source that it makes at each insertion and never lets go of: once the check has
// run, the finished source stays in the main loop's context, which walks it at every pass from
// then on. A session that typed paths into many dialogs made the idle program busy and every
// later dialog slower. While a dialog runs, the completion's own handler is kept blocked, and
// the same check runs from a source that goes once it has run, or with the completion.

constexpr char kInlineCheckSourceKey[] = "zr-inline-completion-check";
constexpr char kInlineStandInKey[] = "zr-inline-completion-stand-in";

// An entry whose completion's handler is stood in for: the completion, and its handler of the
// entry's insertions.
struct SInlineCompletionStandIn {
  GtkEntryCompletion *completion = nullptr;
  gulong handler = 0;
};

guint InsertTextSignal() { return g_signal_lookup("insert-text", GTK_TYPE_EDITABLE); }

constexpr GSignalMatchType kCompletionHandlerMatch =
    static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA);

gboolean RunInlineCompletionCheck(gpointer data) {
  auto *completion = static_cast<GtkEntryCompletion *>(data);
  // The source ends as this returns: its id is forgotten, not removed.
  g_object_steal_data(G_OBJECT(completion), kInlineCheckSourceKey);
  if (gtk_entry_completion_get_entry(completion) != nullptr) {
    gtk_entry_completion_complete(completion);
    gtk_entry_completion_insert_prefix(completion);
  }
  return G_SOURCE_REMOVE;
}

void RemoveInlineCompletionCheck(gpointer id) { g_source_remove(GPOINTER_TO_UINT(id)); }

// What GTK's handler does at an insertion: one check waits at a time, ahead of drawing.
void ScheduleInlineCompletionCheck(GtkEntryCompletion *completion) {
  if (!gtk_entry_completion_get_inline_completion(completion) ||
      g_object_get_data(G_OBJECT(completion), kInlineCheckSourceKey) != nullptr) {
    return;
  }
  const guint id =
      g_idle_add_full(G_PRIORITY_HIGH, &RunInlineCompletionCheck, completion, nullptr);
  g_object_set_data_full(G_OBJECT(completion), kInlineCheckSourceKey, GUINT_TO_POINTER(id),
                         &RemoveInlineCompletionCheck);
}

// Whether GTK's handler, held blocked here once, would run for this insertion: GTK blocks it
// itself round the text it inserts (the completed part), which is checked no further.
bool CompletionHandlerWouldRun(GtkEntry *entry, const SInlineCompletionStandIn &standIn) {
  g_signal_handler_unblock(entry, standIn.handler);
  const bool unblocked =
      g_signal_handler_find(entry,
                            static_cast<GSignalMatchType>(kCompletionHandlerMatch |
                                                          G_SIGNAL_MATCH_UNBLOCKED),
                            InsertTextSignal(), 0, nullptr, nullptr, standIn.completion) ==
      standIn.handler;
  g_signal_handler_block(entry, standIn.handler);
  return unblocked;
}

// At every insertion into an entry while a dialog runs, before the entry's handlers: GTK's
// handler of the entry's completion is blocked the first time, and its check scheduled here
// whenever that handler would have run.
gboolean OnInsertTextEmission(GSignalInvocationHint *, guint count, const GValue *values,
                              gpointer) {
  if (count == 0 || !G_VALUE_HOLDS_OBJECT(&values[0])) return TRUE;
  GObject *instance = G_OBJECT(g_value_get_object(&values[0]));
  if (!GTK_IS_ENTRY(instance)) return TRUE;
  GtkEntry *entry = GTK_ENTRY(instance);
  GtkEntryCompletion *completion = gtk_entry_get_completion(entry);
  if (completion == nullptr) return TRUE;
  auto *standIn =
      static_cast<SInlineCompletionStandIn *>(g_object_get_data(instance, kInlineStandInKey));
  if (standIn == nullptr || standIn->completion != completion) {
    // The completion's one handler of the entry's insertions; a toolkit without it is left as
    // it is.
    const gulong handler = g_signal_handler_find(entry, kCompletionHandlerMatch,
                                                 InsertTextSignal(), 0, nullptr, nullptr,
                                                 completion);
    standIn = new SInlineCompletionStandIn{completion, handler};
    g_object_set_data_full(instance, kInlineStandInKey, standIn, [](gpointer data) {
      delete static_cast<SInlineCompletionStandIn *>(data);
    });
    if (handler != 0) g_signal_handler_block(entry, handler);
  }
  if (standIn->handler != 0 && g_signal_handler_is_connected(entry, standIn->handler) &&
      CompletionHandlerWouldRun(entry, *standIn)) {
    ScheduleInlineCompletionCheck(completion);
  }
  return TRUE;
}

// Stands in for the inline completion's handler in the entries that take text while it lives
// (a dialog's whole life: its name is set as it is made).
class CInlineCompletionStandIn {
 public:
  CInlineCompletionStandIn()
      : mHook(g_signal_add_emission_hook(InsertTextSignal(), 0, &OnInsertTextEmission, nullptr,
                                         nullptr)) {}
  ~CInlineCompletionStandIn() { g_signal_remove_emission_hook(InsertTextSignal(), mHook); }
  CInlineCompletionStandIn(const CInlineCompletionStandIn &) = delete;
  CInlineCompletionStandIn &operator=(const CInlineCompletionStandIn &) = delete;

 private:
  gulong mHook;
};

class LGtkFileDialogBackend : public IFileDialogBackend {
 public:
  FileDialogResult RunFileDialog(const FileDialogRequest &request) override;
};

FileDialogResult LGtkFileDialogBackend::RunFileDialog(const FileDialogRequest &request) {
  if (!StartGtk()) {
    return FileDialogResult{FileDialogOutcome::Unavailable, {}};
  }
  const CInlineCompletionStandIn completion;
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
