#pragma once
// The system's open and save dialogs as the program uses them. One object remembers one folder:
// it starts in the folder given at construction, and a successful dialog moves it to the folder
// of the chosen file, at once or, for an object made to follow kept choices only, once the
// caller says it wrote or read that file (KeepChosenFolder): a save that failed must not leave
// the next dialog in a folder where nothing could be written. Each dialog is set up afresh from
// its own arguments, and the list of chosen files is emptied when a dialog starts, so that
// nothing of one dialog leaks into the next. The dialogs are modal to the application's active
// window. User-interface thread only.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LFileDialog : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;

  // When the folder of a chosen file becomes the folder the next dialog starts in.
  enum class EFolderFollows {
    kEveryChoice,  // as the dialog ends with the file chosen
    kKeptChoice,   // only through KeepChosenFolder
  };

  // The dialogs start in folder.
  explicit LFileDialog(const String &folder,
                       EFolderFollows follows = EFolderFollows::kEveryChoice);

  // filter: description and pattern pairs separated by "|" ("Projects (*.TRX88)|*.TRX88|All
  // Files (*.*)|*.*"); defaultExtension as "*.TRX88", appended to a typed name that has none.
  // 0 when the user chose a file, E_FAIL otherwise. With multipleSelection, several files may be
  // chosen: their full paths are the chosen files and the file path is then their folder.
  ZRRESULT ShowOpenDialog(const String &filter, const String &defaultExtension, const String &title,
                          bool multipleSelection);
  // Proposes "Untitled"; asks before replacing a file. 0 when the user chose a name that is
  // accepted; E_FAIL when the dialog was cancelled or the file name is longer than
  // maxFileNameLength (shown in a message box; negative: no limit); E_INVALIDARG for a maximum
  // of 0, without a dialog.
  ZRRESULT ShowSaveDialog(const String &filter, const String &defaultExtension, const String &title,
                          int32_t maxFileNameLength);

  // The file chosen in the last dialog was written or read: its folder becomes the current
  // folder. Nothing when the last dialog chose no file (cancelled, failed or refused).
  void KeepChosenFolder();

  // The path chosen last.
  String GetFilePath() const { return mPath; }
  // The current folder, where the next dialog starts.
  const String &GetFolderPath() const { return mFolder; }
  // The full paths chosen in the last dialog that allowed several files.
  const StringArrayT<wchar_t, char> &GetChosenFiles() const { return mChosenFiles; }

 private:
  String mPath;
  String mFolder;
  EFolderFollows mFollows;
  // The folder of the last dialog's chosen file until it is kept; empty when that dialog chose
  // none.
  String mChosenFolder;
  StringArrayT<wchar_t, char> mChosenFiles;
};

}  // namespace ZR
