/*
 * Turns an open or save request into one blocking call to the platform's dialog backend and turns
 * the answer back into a path, a list of files and a folder. Both dialogs clear the previous
 * results, build a UTF-8 request that starts in the current folder, run it, and store results once
 * a path was chosen. The chosen folder is held apart from the current one, so the current folder
 * moves either at once or when KeepChosenFolder is called afterwards.
 */
#include "ZRFramework/System/FileDialog.h"

#include <string>
#include <vector>

#include "ZRFramework/Platform/FileDialogBackend.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Utilities/Storage/FilePaths.h"
#include "ZRFramework/Utilities/Storage/TextFormat.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// The folder of a chosen path; a file in the root folder is in "/".
String FolderOf(const String &path) {
  const String folder = GetFolderFromPath(path);
  // For "/a.txt" the folder text comes back empty, and without this step the root would look like
  // no folder at all. A bare "a.txt" still gives an empty folder.
  if (folder.IsEmpty() && path.StartsWith(String(L"/"))) return String(L"/");
  return folder;
}

Platform::FileDialogRequest MakeRequest(Platform::FileDialogKind kind, const String &filter,
                                        const String &defaultExtension, const String &title,
                                        const String &folder) {
  Platform::FileDialogRequest request;
  request.kind = kind;
  request.title = ToUtf8(title);
  request.initialFolder = ToUtf8(folder);
  request.filter = ToUtf8(filter);
  request.defaultExtension = ToUtf8(defaultExtension);
  IApplicationServices *services = GetApplicationServices();
  // Without application services the request carries a null parent window.
  request.parentWindow = services != nullptr ? services->GetActiveWindowHandle() : nullptr;
  return request;
}

}  // namespace

LFileDialog::LFileDialog(const String &folder, EFolderFollows follows)
    : mFolder(folder), mFollows(follows) {}

// The pending folder is not cleared, so a second call changes nothing. An empty one leaves the
// current folder as it was.
void LFileDialog::KeepChosenFolder() {
  if (!mChosenFolder.IsEmpty()) mFolder = mChosenFolder;
}

ZRRESULT LFileDialog::ShowOpenDialog(const String &filter, const String &defaultExtension,
                                     const String &title, bool multipleSelection) {
  mPath = String();
  mChosenFiles.RemoveAll();
  mChosenFolder = String();
  Platform::FileDialogRequest request =
      MakeRequest(Platform::FileDialogKind::Open, filter, defaultExtension, title, mFolder);
  request.multipleSelection = multipleSelection;
  const Platform::FileDialogResult result = Platform::GetFileDialogBackend().RunFileDialog(request);
  // The path was emptied before the dialog ran, so a cancelled open leaves it empty, while the
  // current folder stays.
  if (result.outcome != Platform::FileDialogOutcome::Chosen || result.paths.empty()) return E_FAIL;

  const String first = FromUtf8(result.paths.front());
  mChosenFolder = FolderOf(first);
  if (mFollows == EFolderFollows::kEveryChoice) mFolder = mChosenFolder;
  mPath = first;
  if (multipleSelection) {
    // One chosen file gives a list of one and keeps its full path as the file path. Without
    // multiple selection the list stays empty.
    for (const std::string &path : result.paths) mChosenFiles.AddItem(FromUtf8(path));
    // Several files are named by their folder.
    if (result.paths.size() > 1) mPath = mChosenFolder;
  }
  return S_OK;
}

ZRRESULT LFileDialog::ShowSaveDialog(const String &filter, const String &defaultExtension,
                                     const String &title, int32_t maxFileNameLength) {
  // This returns before the resets below, so the results of the previous dialog stay in place.
  if (maxFileNameLength == 0) return E_INVALIDARG;
  mPath = String(L"Untitled");
  mChosenFiles.RemoveAll();
  mChosenFolder = String();
  Platform::FileDialogRequest request =
      MakeRequest(Platform::FileDialogKind::Save, filter, defaultExtension, title, mFolder);
  request.initialFileName = "Untitled";
  const Platform::FileDialogResult result = Platform::GetFileDialogBackend().RunFileDialog(request);
  if (result.outcome != Platform::FileDialogOutcome::Chosen || result.paths.empty()) return E_FAIL;

  mPath = FromUtf8(result.paths.front());
  // The limit counts the file name without its folder: with a maximum of 31, a name of 31
  // characters passes and one of 32 is refused. After a refusal the path still holds the refused
  // name, but the chosen folder is empty, so KeepChosenFolder does nothing.
  if (maxFileNameLength > 0 && GetFileNameFromPath(mPath).GetLength() > maxFileNameLength) {
    IApplicationServices *services = GetApplicationServices();
    if (services != nullptr) {
      const std::wstring message = FormatText(
          L"The file length is larger than the maximum limit of %d characters ", maxFileNameLength);
      services->ShowMessageBox(String(message.c_str()), String(L"File Save Error"), MB_ICONERROR);
    }
    return E_FAIL;
  }
  mChosenFolder = FolderOf(mPath);
  if (mFollows == EFolderFollows::kEveryChoice) mFolder = mChosenFolder;
  return S_OK;
}

}  // namespace ZR
