#pragma once
// The system's open and save dialogs as the file-dialog object uses them. Texts and paths are
// UTF-8 (paths as the file system spells them).
#include <memory>
#include <string>
#include <vector>

namespace ZR::Platform {

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  std::string title;
  // The folder the dialog starts in; the system's choice when empty or not a folder.
  std::string initialFolder;
  // The name the save dialog proposes ("Untitled"); the open dialog ignores it.
  std::string initialFileName;
  // Description and pattern pairs separated by "|" (see ParseFileDialogFilters).
  std::string filter;
  // As callers pass it, "*.TRX88": its extension is appended to a chosen name that has none.
  std::string defaultExtension;
  // Open dialogs only: the user may choose several files.
  bool multipleSelection = false;
  // The owner's native window (a GtkWindow), or null for a dialog without owner.
  void *parentWindow = nullptr;
};

enum class FileDialogOutcome {
  Chosen,     // paths holds the chosen file or files
  Cancelled,  // the user closed the dialog without choosing
  Unavailable // no dialog could be shown (no display)
};

struct FileDialogResult {
  FileDialogOutcome outcome = FileDialogOutcome::Cancelled;
  // Full paths, in the order the dialog gave them; empty unless a file was chosen.
  std::vector<std::string> paths;
};

class IFileDialogBackend {
 public:
  virtual ~IFileDialogBackend() = default;
  // Runs the dialog modally and returns when the user has chosen or cancelled. A chosen open
  // file exists; a chosen save name carries the default extension when it had none, and the
  // user has agreed to replace it when it exists.
  virtual FileDialogResult RunFileDialog(const FileDialogRequest &request) = 0;
};

// The GTK file chooser (GtkFileChooserDialog).
std::unique_ptr<IFileDialogBackend> CreateGtkFileDialogBackend();

// The backend the program's file dialogs use: the GTK one unless another was installed.
// User-interface thread only.
IFileDialogBackend &GetFileDialogBackend();
// Installs a backend (null: back to the GTK one) and returns the one installed before, if any.
std::unique_ptr<IFileDialogBackend> SetFileDialogBackend(
    std::unique_ptr<IFileDialogBackend> backend);

}  // namespace ZR::Platform
