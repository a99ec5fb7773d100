// The GTK open and save dialogs, answered from the keyboard as a user would (through xdotool)
// while the dialog runs modally in a child process.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/GuiChild.h"
#include "tests/support/TempFolder.h"
#include "ZRFramework/Platform/FileDialogBackend.h"
#include "tests/support/WaitLimits.h"
#include "tests/zr_platform/MainContextSources.h"

namespace ZR::Platform {
namespace {

using Testing::HasDisplay;
using Testing::LGuiChild;
using Testing::LMainContextSourceCount;
using Testing::PrepareGtkEnvironment;
using Testing::TempFolder;
using Testing::WriteText;
using Testing::Xdotool;

constexpr int kDialogSeconds = ZR::Testing::kWaitLimitSeconds;

// The result crosses from the child as the outcome's digit and the paths, each ended by NUL.
std::string Serialize(const FileDialogResult &result) {
  std::string text(1, static_cast<char>('0' + static_cast<int>(result.outcome)));
  for (const std::string &path : result.paths) {
    text += path;
    text += '\0';
  }
  return text;
}

FileDialogResult Deserialize(const std::string &text) {
  FileDialogResult result;
  if (text.empty()) {
    return result;
  }
  result.outcome = static_cast<FileDialogOutcome>(text[0] - '0');
  size_t start = 1;
  for (size_t end = text.find('\0', start); end != std::string::npos;
       end = text.find('\0', start)) {
    result.paths.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

enum class StepKind {
  TypePath,      // in the chooser: Ctrl+L, select all, type the path in the folder, Enter
  PressKey,      // in the chooser
  AnswerPrompt,  // a key in the untitled message that the chooser opens (replace, not found)
};

struct Step {
  StepKind kind;
  std::string text;
};

struct DialogCase {
  const char *label;
  FileDialogKind kind;
  std::vector<Step> steps;
  FileDialogOutcome outcome;
  std::vector<std::string> chosenNames;
  friend void PrintTo(const DialogCase &c, std::ostream *os) { *os << c.label; }
};


// Waits for a visible window of the process whose title matches the expression.
std::string WaitForWindow(pid_t pid, const std::string &titleExpression) {
  std::string window;
  Xdotool({"search", "--sync", "--all", "--onlyvisible", "--pid", std::to_string(pid), "--name",
           titleExpression},
          &window);
  return window;
}

class GtkFileDialogTest : public ::testing::TestWithParam<DialogCase> {
 protected:
  void SetUp() override {
    if (!HasDisplay()) {
      GTEST_SKIP() << "needs an X display: run under xvfb-run";
    }
    WriteText(mFolder / "existing.TRX88", "old");
    WriteText(mFolder / "song.TRX88", "song");
    WriteText(mFolder / "notes.txt", "notes");
  }

  bool RunStep(pid_t pid, const std::string &chooser, const Step &step) {
    switch (step.kind) {
      case StepKind::TypePath:
        return Xdotool({"windowfocus", "--sync", chooser}) && Xdotool({"key", "ctrl+l"}) &&
               Xdotool({"key", "ctrl+a"}) &&
               Xdotool({"type", "--delay", "10", mFolder / step.text}) &&
               Xdotool({"key", "Return"});
      case StepKind::PressKey:
        return Xdotool({"windowfocus", "--sync", chooser}) && Xdotool({"key", step.text});
      case StepKind::AnswerPrompt: {
        const std::string prompt = WaitForWindow(pid, "^$");
        return !prompt.empty() && Xdotool({"windowfocus", "--sync", prompt}) &&
               Xdotool({"key", step.text});
      }
    }
    return false;
  }

  TempFolder mFolder;
};

TEST_P(GtkFileDialogTest, ReturnsWhatTheUserTyped) {
  const DialogCase &c = GetParam();
  FileDialogRequest request;
  request.kind = c.kind;
  request.title = std::string("ZR dialog ") + c.label;
  request.initialFolder = mFolder.Path();
  request.initialFileName = "Untitled";
  request.filter = "TRX88 Project (*.TRX88)|*.TRX88|All Files (*.*)|*.*";
  request.defaultExtension = "*.TRX88";

  LGuiChild child([&request] {
    PrepareGtkEnvironment();
    return Serialize(GetFileDialogBackend().RunFileDialog(request));
  });
  ASSERT_GT(child.GetPid(), 0);
  const std::string chooser = WaitForWindow(child.GetPid(), "^" + request.title + "$");
  ASSERT_FALSE(chooser.empty());
  for (const Step &step : c.steps) {
    ASSERT_TRUE(RunStep(child.GetPid(), chooser, step)) << step.text;
  }
  std::string text;
  ASSERT_TRUE(child.Finish(kDialogSeconds, text)) << "the dialog did not close";

  const FileDialogResult result = Deserialize(text);
  EXPECT_EQ(result.outcome, c.outcome);
  std::vector<std::string> expected;
  for (const std::string &name : c.chosenNames) {
    expected.push_back(mFolder / name);
  }
  EXPECT_EQ(result.paths, expected);
  EXPECT_EQ(Testing::ReadText(mFolder / "existing.TRX88"), "old");
}

INSTANTIATE_TEST_SUITE_P(
    GtkFileDialog, GtkFileDialogTest,
    ::testing::Values(
        DialogCase{"OpenExistingFile",
                   FileDialogKind::Open,
                   {{StepKind::TypePath, "existing.TRX88"}},
                   FileDialogOutcome::Chosen,
                   {"existing.TRX88"}},
        DialogCase{"OpenNameWithoutExtension",
                   FileDialogKind::Open,
                   {{StepKind::TypePath, "song"}},
                   FileDialogOutcome::Chosen,
                   {"song.TRX88"}},
        DialogCase{"OpenMissingFileIsRefused",
                   FileDialogKind::Open,
                   {{StepKind::TypePath, "missing.TRX88"},
                    {StepKind::AnswerPrompt, "Return"},
                    {StepKind::TypePath, "existing.TRX88"}},
                   FileDialogOutcome::Chosen,
                   {"existing.TRX88"}},
        DialogCase{"OpenCancelled",
                   FileDialogKind::Open,
                   {{StepKind::PressKey, "Escape"}},
                   FileDialogOutcome::Cancelled,
                   {}},
        DialogCase{"SaveProposedNameInInitialFolder",
                   FileDialogKind::Save,
                   {{StepKind::PressKey, "Return"}},
                   FileDialogOutcome::Chosen,
                   {"Untitled.TRX88"}},
        DialogCase{"SaveNewNameGetsExtension",
                   FileDialogKind::Save,
                   {{StepKind::TypePath, "newname"}},
                   FileDialogOutcome::Chosen,
                   {"newname.TRX88"}},
        DialogCase{"SaveOverExistingFileAsksFirst",
                   FileDialogKind::Save,
                   {{StepKind::TypePath, "existing.TRX88"},
                    {StepKind::AnswerPrompt, "Escape"},  // keep it: the chooser stays open
                    {StepKind::TypePath, "existing.TRX88"},
                    {StepKind::AnswerPrompt, "Return"}},  // replace
                   FileDialogOutcome::Chosen,
                   {"existing.TRX88"}},
        DialogCase{"SaveNameWhoseExtendedFileExistsAsks",
                   FileDialogKind::Save,
                   {{StepKind::TypePath, "existing"}, {StepKind::AnswerPrompt, "Return"}},
                   FileDialogOutcome::Chosen,
                   {"existing.TRX88"}},
        DialogCase{"SaveCancelled",
                   FileDialogKind::Save,
                   {{StepKind::PressKey, "Escape"}},
                   FileDialogOutcome::Cancelled,
                   {}}),
    [](const auto &info) { return info.param.label; });

// A project saved and opened again, as a user does it many times in a session: the save dialog
// and the open dialog, a path typed into each. Whatever they attach to the main loop is gone
// once they are. (The first dialog of the process is not counted: it leaves what lives as long
// as the process, GTK's own event source, say.) GTK's inline completion of a typed path left a
// finished source behind for each character typed, which every later pass of the main loop
// walked.
TEST(GtkFileDialogSources, ARoundOfDialogsLeavesNoSourceInTheMainLoop) {
  if (!HasDisplay()) {
    GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }
  TempFolder folder;
  struct SDialog {
    FileDialogKind kind;
    std::string title;
    std::string typed;
  };
  WriteText(folder / "first.TRX88", "project");
  const std::vector<SDialog> dialogs = {
      {FileDialogKind::Open, "ZR open 1", "first.TRX88"},
      {FileDialogKind::Save, "ZR save 2", "second"},
      {FileDialogKind::Open, "ZR open 2", "second.TRX88"},
  };
  LGuiChild child([&] {
    PrepareGtkEnvironment();
    std::unique_ptr<LMainContextSourceCount> count;
    std::string failures;
    for (size_t i = 0; i < dialogs.size(); ++i) {
      if (i == 1) count = std::make_unique<LMainContextSourceCount>();
      FileDialogRequest request;
      request.kind = dialogs[i].kind;
      request.title = dialogs[i].title;
      request.initialFolder = folder.Path();
      request.initialFileName = "Untitled";
      request.filter = "TRX88 Project (*.TRX88)|*.TRX88";
      request.defaultExtension = "*.TRX88";
      const FileDialogResult result = GetFileDialogBackend().RunFileDialog(request);
      if (result.outcome != FileDialogOutcome::Chosen || result.paths.size() != 1) {
        failures += dialogs[i].title + " chose nothing; ";
        continue;
      }
      // The program writes the project where the save dialog says.
      if (request.kind == FileDialogKind::Save) Testing::WriteText(result.paths[0], "project");
    }
    count->Stop();
    return failures + "left in the main loop: " + count->DescribeLeft(ZR::Testing::kWaitLimit);
  });
  ASSERT_GT(child.GetPid(), 0);
  for (const SDialog &dialog : dialogs) {
    const std::string chooser = WaitForWindow(child.GetPid(), "^" + dialog.title + "$");
    ASSERT_FALSE(chooser.empty()) << dialog.title;
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", chooser}) && Xdotool({"key", "ctrl+l"}) &&
                Xdotool({"key", "ctrl+a"}) &&
                Xdotool({"type", "--delay", "10", folder / dialog.typed}) &&
                Xdotool({"key", "Return"}))
        << dialog.title;
  }
  std::string text;
  ASSERT_TRUE(child.Finish(kDialogSeconds, text)) << "a dialog did not close";
  EXPECT_EQ(text, "left in the main loop: 0");
}

}  // namespace
}  // namespace ZR::Platform
