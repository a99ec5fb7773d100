// The file-dialog object on the real GTK dialogs, answered from the keyboard (xdotool) while they
// run modally in a child process: the path it returns and the folder it remembers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/GuiChild.h"
#include "tests/support/TempFolder.h"
#include "ZRFramework/System/FileDialog.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using Platform::Testing::HasDisplay;
using Platform::Testing::LGuiChild;
using Platform::Testing::PrepareGtkEnvironment;
using Platform::Testing::TempFolder;
using Platform::Testing::Xdotool;

constexpr int kDialogSeconds = ZR::Testing::kWaitLimitSeconds;

std::string Utf8(const StringT<wchar_t, char> &text) {
  return std::string(text.ToNarrow().GetData());
}


// Waits for the visible window of the process with exactly this title and focuses it.
std::string FocusWindow(pid_t pid, const std::string &title) {
  std::string window;
  if (!Xdotool({"search", "--sync", "--all", "--onlyvisible", "--pid", std::to_string(pid),
                "--name", "^" + title + "$"},
               &window) ||
      window.empty()) {
    return "";
  }
  return Xdotool({"windowfocus", "--sync", window}) ? window : "";
}

TEST(FileDialogGuiTest, RemembersTheFolderOfTheFileTheUserTyped) {
  if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  TempFolder start;
  const std::string songs = start / "Songs";
  ASSERT_EQ(mkdir(songs.c_str(), 0700), 0);
  Platform::Testing::WriteText(songs + "/song.TRX88", "song");

  // The child runs an open dialog and then a save dialog on one object and hands back each
  // result, path and folder, each ended by a NUL.
  const std::string startFolder = start.Path();
  LGuiChild child([&startFolder] {
    PrepareGtkEnvironment();
    const wchar_t *filter = L"TRX88 Project (*.TRX88)|*.TRX88|All Files (*.*)|*.*";
    const RCPtr<LFileDialog> dialog(new LFileDialog(startFolder.c_str()));
    std::string text;
    const ZRRESULT opened = dialog->ShowOpenDialog(filter, L"*.TRX88", L"ZR object open", false);
    text += std::to_string(opened) + '\0' + Utf8(dialog->GetFilePath()) + '\0' +
            Utf8(dialog->GetFolderPath()) + '\0';
    const ZRRESULT saved = dialog->ShowSaveDialog(filter, L"*.TRX88", L"ZR object save", -1);
    text += std::to_string(saved) + '\0' + Utf8(dialog->GetFilePath()) + '\0' +
            Utf8(dialog->GetFolderPath()) + '\0';
    return text;
  });
  ASSERT_GT(child.GetPid(), 0);

  // Open: the user types the path of a file in another folder.
  ASSERT_FALSE(FocusWindow(child.GetPid(), "ZR object open").empty());
  ASSERT_TRUE(Xdotool({"key", "ctrl+l"}) && Xdotool({"key", "ctrl+a"}) &&
              Xdotool({"type", "--delay", "10", songs + "/song.TRX88"}) &&
              Xdotool({"key", "Return"}));
  // Save: the dialog starts in the remembered folder; the user takes the proposed name, which
  // gets the default extension.
  ASSERT_FALSE(FocusWindow(child.GetPid(), "ZR object save").empty());
  ASSERT_TRUE(Xdotool({"key", "Return"}));

  std::string text;
  ASSERT_TRUE(child.Finish(kDialogSeconds, text)) << "the dialogs did not close";
  std::vector<std::string> fields;
  for (size_t begin = 0, end = text.find('\0'); end != std::string::npos;
       begin = end + 1, end = text.find('\0', begin)) {
    fields.push_back(text.substr(begin, end - begin));
  }
  EXPECT_EQ(fields, (std::vector<std::string>{"0", songs + "/song.TRX88", songs, "0",
                                              songs + "/Untitled.TRX88", songs}));
}

}  // namespace
}  // namespace ZR
