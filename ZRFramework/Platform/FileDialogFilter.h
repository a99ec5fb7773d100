#pragma once
// The filter and default-extension texts that callers hand to the open and save dialogs.
#include <string>
#include <string_view>
#include <vector>

namespace ZR::Platform {

// One entry of a dialog's file-type list: the text shown and the patterns ("*.TRX88") of the
// file names it lets through.
struct FileDialogFilter {
  std::string description;
  std::vector<std::string> patterns;

  friend bool operator==(const FileDialogFilter &, const FileDialogFilter &) = default;
};

// Reads a filter text of description and pattern pairs separated by "|", such as
// "Project Files (*.TRX88)|*.TRX88|All Files (*.*)|*.*". A pair's pattern may list several
// patterns separated by ";" ("*.TRX88;*.xyz"); spaces around them are dropped. A trailing "|",
// a description without a pattern and a pair without any pattern are left out.
std::vector<FileDialogFilter> ParseFileDialogFilters(std::string_view filterText);

// A file name passes a filter when it matches one of its patterns, wildcards and case as the
// folder listing treats them ("*.*" lets every name through).
bool FileDialogFilterMatches(const FileDialogFilter &filter, std::string_view fileName);

// The extension in a default-extension text as callers pass it: the text after its last "."
// ("*.TRX88" and ".TRX88" give "TRX88"; "TRX88" is taken whole). Empty when that text is empty
// or is itself a pattern ("*.*"), so nothing is ever appended from it.
std::string ParseDefaultExtension(std::string_view text);

// Whether the last component of a path has an extension: a "." in the file name.
bool FileNameHasExtension(std::string_view path);

// The path with "." and the extension appended when its file name has no extension and the
// extension is not empty; otherwise the path unchanged.
std::string AppendDefaultExtension(std::string_view path, std::string_view extension);

}  // namespace ZR::Platform
