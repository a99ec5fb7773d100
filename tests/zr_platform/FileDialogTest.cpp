// The file-dialog object over a scripted dialog backend: what each dialog is asked, what the
// object keeps of the answer, and the name-length refusal of the save dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZRFramework/System/FileDialog.h"
#include "tests/support/ApplicationServicesDouble.h"
#include "tests/support/ScriptedFileDialogBackend.h"
#include "tests/support/StringText.h"

namespace ZR {
namespace {

using Platform::FileDialogKind;
using Platform::FileDialogOutcome;
using Platform::FileDialogRequest;

using Testing::Narrow;
using Testing::W;

std::vector<std::wstring> Strings(const StringArrayT<wchar_t, char> &array) {
  std::vector<std::wstring> strings;
  for (int32_t i = 0; i < array.GetCount(); ++i) strings.push_back(W(*array.GetConstPtrAt(i)));
  return strings;
}

// The application services double with an active window.
class ServicesWithWindow : public Testing::CApplicationServicesDouble {
 public:
  void *GetActiveWindowHandle() override { return mWindow; }
  void *mWindow = nullptr;
};

// Installs a scripted backend and the services double for one test.
class FileDialogTest : public testing::Test {
 protected:
  FileDialogTest() : mServicesGuard(&mServices) {
    auto backend = std::make_unique<Platform::LScriptedFileDialogBackend>();
    mBackend = backend.get();
    mPrevious = Platform::SetFileDialogBackend(std::move(backend));
  }
  ~FileDialogTest() override { Platform::SetFileDialogBackend(std::move(mPrevious)); }

  const FileDialogRequest &LastRequest() const { return mBackend->GetRequests().back(); }

  ServicesWithWindow mServices;
  CAutoApplicationServices mServicesGuard;
  Platform::LScriptedFileDialogBackend *mBackend = nullptr;
  std::unique_ptr<Platform::IFileDialogBackend> mPrevious;
  const wchar_t *kFilter = L"TRX88 Project (*.TRX88)|*.TRX88|All Files (*.*)|*.*";
};

TEST_F(FileDialogTest, OpenDialogStartsInTheFolderAndMovesItToTheChosenFile) {
  int window = 0;
  mServices.mWindow = &window;
  const RCPtr<LFileDialog> dialog(new LFileDialog(L"/home/user/Presets"));
  mBackend->QueueChosen({"/home/user/Songs/\xC3\xA9t\xC3\xA9.TRX88"});
  ASSERT_EQ(dialog->ShowOpenDialog(kFilter, L"*.TRX88", L"Open Project", false), S_OK);
  EXPECT_EQ(LastRequest().kind, FileDialogKind::Open);
  EXPECT_EQ(LastRequest().title, "Open Project");
  EXPECT_EQ(LastRequest().initialFolder, "/home/user/Presets");
  EXPECT_EQ(LastRequest().filter, "TRX88 Project (*.TRX88)|*.TRX88|All Files (*.*)|*.*");
  EXPECT_EQ(LastRequest().defaultExtension, "*.TRX88");
  EXPECT_FALSE(LastRequest().multipleSelection);
  EXPECT_EQ(LastRequest().parentWindow, &window);
  EXPECT_EQ(W(dialog->GetFilePath()), L"/home/user/Songs/\u00E9t\u00E9.TRX88");
  EXPECT_EQ(W(dialog->GetFolderPath()), L"/home/user/Songs");
  EXPECT_TRUE(Strings(dialog->GetChosenFiles()).empty());

  // The next dialog starts where the last one ended; a file in the root folder is in "/".
  mBackend->QueueChosen({"/top.TRX88"});
  ASSERT_EQ(dialog->ShowOpenDialog(kFilter, L"*.TRX88", L"Open Project", false), S_OK);
  EXPECT_EQ(LastRequest().initialFolder, "/home/user/Songs");
  EXPECT_EQ(W(dialog->GetFolderPath()), L"/");
}

TEST_F(FileDialogTest, EachDialogHasItsOwnOptionsAndItsOwnChosenFiles) {
  const RCPtr<LFileDialog> dialog(new LFileDialog(L"/start"));
  mBackend->QueueChosen({"/data/a.TRX88", "/data/b.TRX88", "/data/c.TRX88"});
  ASSERT_EQ(dialog->ShowOpenDialog(kFilter, L"*.TRX88", L"Open", true), S_OK);
  EXPECT_TRUE(LastRequest().multipleSelection);
  EXPECT_EQ(Strings(dialog->GetChosenFiles()),
            (std::vector<std::wstring>{L"/data/a.TRX88", L"/data/b.TRX88", L"/data/c.TRX88"}));
  EXPECT_EQ(W(dialog->GetFolderPath()), L"/data");
  EXPECT_EQ(W(dialog->GetFilePath()), L"/data");  // several files are named by their folder

  // One file in a multiple selection: its path.
  mBackend->QueueChosen({"/other/d.TRX88"});
  ASSERT_EQ(dialog->ShowOpenDialog(kFilter, L"*.TRX88", L"Open", true), S_OK);
  EXPECT_EQ(Strings(dialog->GetChosenFiles()), std::vector<std::wstring>{L"/other/d.TRX88"});
  EXPECT_EQ(W(dialog->GetFilePath()), L"/other/d.TRX88");
  EXPECT_EQ(W(dialog->GetFolderPath()), L"/other");

  // A single-selection dialog after them allows one file only, and keeps no earlier choice.
  mBackend->QueueChosen({"/other/e.TRX88"});
  ASSERT_EQ(dialog->ShowOpenDialog(kFilter, L"*.TRX88", L"Open", false), S_OK);
  EXPECT_FALSE(LastRequest().multipleSelection);
  EXPECT_TRUE(Strings(dialog->GetChosenFiles()).empty());

  // A cancelled dialog keeps the folder; a save dialog after an open one is a save dialog.
  mBackend->QueueChosen({"/data/a.TRX88", "/data/b.TRX88"});
  ASSERT_EQ(dialog->ShowOpenDialog(kFilter, L"*.TRX88", L"Open", true), S_OK);
  mBackend->QueueCancelled();
  EXPECT_EQ(dialog->ShowSaveDialog(kFilter, L"*.TRX88", L"Save", -1), E_FAIL);
  EXPECT_EQ(LastRequest().kind, FileDialogKind::Save);
  EXPECT_FALSE(LastRequest().multipleSelection);
  EXPECT_EQ(LastRequest().initialFileName, "Untitled");
  EXPECT_TRUE(Strings(dialog->GetChosenFiles()).empty());
  EXPECT_EQ(W(dialog->GetFolderPath()), L"/data");
}

TEST_F(FileDialogTest, FailedDialogsKeepTheFolder) {
  const RCPtr<LFileDialog> dialog(new LFileDialog(L"/start"));
  mBackend->QueueCancelled();
  EXPECT_EQ(dialog->ShowOpenDialog(kFilter, L"*.TRX88", L"Open", false), E_FAIL);
  mBackend->QueueAnswer({FileDialogOutcome::Unavailable, {}});
  EXPECT_EQ(dialog->ShowOpenDialog(kFilter, L"*.TRX88", L"Open", false), E_FAIL);
  EXPECT_EQ(W(dialog->GetFolderPath()), L"/start");
  EXPECT_EQ(W(dialog->GetFilePath()), L"");
  EXPECT_EQ(mBackend->GetRequests().size(), 2u);
  EXPECT_EQ(mBackend->GetRequests().back().parentWindow, nullptr);
}

// A dialog made to follow kept choices stays in its folder until the caller keeps the chosen
// file's; a dialog that chose nothing leaves nothing to keep.
TEST_F(FileDialogTest, AFolderFollowingKeptChoicesMovesOnlyWhenTheChoiceIsKept) {
  const RCPtr<LFileDialog> dialog(
      new LFileDialog(L"/start", LFileDialog::EFolderFollows::kKeptChoice));
  mBackend->QueueChosen({"/proc/x.TRX88"});
  ASSERT_EQ(dialog->ShowSaveDialog(kFilter, L"*.TRX88", L"Save", -1), S_OK);
  EXPECT_EQ(W(dialog->GetFilePath()), L"/proc/x.TRX88");
  EXPECT_EQ(W(dialog->GetFolderPath()), L"/start");
  mBackend->QueueCancelled();
  EXPECT_EQ(dialog->ShowOpenDialog(kFilter, L"*.TRX88", L"Open", false), E_FAIL);
  EXPECT_EQ(LastRequest().initialFolder, "/start");

  const struct {
    const char *what;
    std::vector<std::string> answer;  // empty: cancelled
    bool save;
    int32_t maxFileNameLength;
    std::string kept;  // the folder after KeepChosenFolder
  } cases[] = {
      {"an opened file", {"/songs/a.TRX88"}, false, -1, "/songs"},
      {"several opened files", {"/many/a.TRX88", "/many/b.TRX88"}, false, -1, "/many"},
      {"a saved file", {"/saved/b.TRX88"}, true, -1, "/saved"},
      {"a file in the root folder", {"/c.TRX88"}, true, -1, "/"},
      {"a cancelled open dialog", {}, false, -1, "/start"},
      {"a cancelled save dialog", {}, true, -1, "/start"},
      {"a refused name", {"/long/seventeen-chars.x"}, true, 16, "/start"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // From the start folder, with a choice elsewhere made before and not kept.
    const RCPtr<LFileDialog> each(
        new LFileDialog(L"/start", LFileDialog::EFolderFollows::kKeptChoice));
    mBackend->QueueChosen({"/before/z.TRX88"});
    ASSERT_EQ(each->ShowOpenDialog(kFilter, L"*.TRX88", L"Open", false), S_OK);
    if (c.answer.empty()) {
      mBackend->QueueCancelled();
    } else {
      mBackend->QueueChosen(c.answer);
    }
    if (c.save) {
      each->ShowSaveDialog(kFilter, L"*.TRX88", L"Save", c.maxFileNameLength);
    } else {
      each->ShowOpenDialog(kFilter, L"*.TRX88", L"Open", c.answer.size() > 1);
    }
    EXPECT_EQ(W(each->GetFolderPath()), L"/start");
    each->KeepChosenFolder();
    EXPECT_EQ(Narrow(each->GetFolderPath()), c.kept);
    mBackend->QueueCancelled();
    each->ShowOpenDialog(kFilter, L"*.TRX88", L"Open", false);
    EXPECT_EQ(LastRequest().initialFolder, c.kept);
  }
}

TEST_F(FileDialogTest, SaveDialogRefusesNamesLongerThanTheMaximum) {
  const RCPtr<LFileDialog> dialog(new LFileDialog(L"/start"));
  EXPECT_EQ(dialog->ShowSaveDialog(kFilter, L"*.TRX88", L"Save", 0), E_INVALIDARG);
  EXPECT_TRUE(mBackend->GetRequests().empty());  // no dialog at all

  mBackend->QueueChosen({"/long/seventeen-chars.x"});  // 17 characters
  EXPECT_EQ(dialog->ShowSaveDialog(kFilter, L"*.TRX88", L"Save", 16), E_FAIL);
  ASSERT_EQ(mServices.GetMessageBoxes().size(), 1u);
  EXPECT_EQ(W(mServices.GetMessageBoxes()[0].text),
            L"The file length is larger than the maximum limit of 16 characters ");
  EXPECT_EQ(W(mServices.GetMessageBoxes()[0].caption), L"File Save Error");
  EXPECT_EQ(mServices.GetMessageBoxes()[0].type, MB_ICONERROR);
  EXPECT_EQ(W(dialog->GetFolderPath()), L"/start");

  mBackend->QueueChosen({"/ok/sixteen--chars.x"});  // 16 characters
  EXPECT_EQ(dialog->ShowSaveDialog(kFilter, L"*.TRX88", L"Save", 16), S_OK);
  EXPECT_EQ(W(dialog->GetFilePath()), L"/ok/sixteen--chars.x");
  EXPECT_EQ(W(dialog->GetFolderPath()), L"/ok");
  EXPECT_EQ(LastRequest().initialFolder, "/start");

  // A negative maximum means no limit; characters count, not bytes.
  mBackend->QueueChosen({"/any/" + std::string(40, 'n') + "\xE2\x82\xAC"});
  EXPECT_EQ(dialog->ShowSaveDialog(kFilter, L"*.TRX88", L"Save", -1), S_OK);
  mBackend->QueueChosen({"/any/\xE2\x82\xAC\xE2\x82\xAC"});
  EXPECT_EQ(dialog->ShowSaveDialog(kFilter, L"*.TRX88", L"Save", 2), S_OK);
  EXPECT_EQ(mServices.GetMessageBoxes().size(), 1u);
}

}  // namespace
}  // namespace ZR
