// The process-wide file-dialog backend and the scripted one that other tests install.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ZRFramework/Platform/FileDialogBackend.h"
#include "tests/support/ScriptedFileDialogBackend.h"

namespace ZR::Platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Installs a scripted backend, sends three requests through the process-wide accessor and checks
// that the queued answers come back in order while each request is recorded. The previous backend
// is held during the test and put back at the end, so other tests in the process find it again.
TEST(FileDialogBackend, InstalledScriptedBackendAnswersInOrderAndKeepsTheRequests) {
  auto owned = std::make_unique<LScriptedFileDialogBackend>();
  // Taken before ownership moves to SetFileDialogBackend. It remains usable because the installed
  // backend is this same object.
  LScriptedFileDialogBackend &scripted = *owned;
  scripted.QueueChosen({"/a/one.TRX88", "/a/two.TRX88"});
  scripted.QueueCancelled();
  std::unique_ptr<IFileDialogBackend> previous = SetFileDialogBackend(std::move(owned));

  FileDialogRequest open;
  open.title = "Open";
  open.multipleSelection = true;
  FileDialogRequest save;
  save.kind = FileDialogKind::Save;
  save.initialFileName = "Untitled";

  const FileDialogResult first = GetFileDialogBackend().RunFileDialog(open);
  EXPECT_EQ(first.outcome, FileDialogOutcome::Chosen);
  EXPECT_THAT(first.paths, ElementsAre("/a/one.TRX88", "/a/two.TRX88"));
  const FileDialogResult second = GetFileDialogBackend().RunFileDialog(save);
  EXPECT_EQ(second.outcome, FileDialogOutcome::Cancelled);
  // Nothing queued: the dialog is cancelled rather than answered with a stale path.
  const FileDialogResult third = GetFileDialogBackend().RunFileDialog(open);
  EXPECT_EQ(third.outcome, FileDialogOutcome::Cancelled);
  EXPECT_THAT(third.paths, IsEmpty());

  ASSERT_EQ(scripted.GetRequests().size(), 3u);
  EXPECT_TRUE(scripted.GetRequests()[0].multipleSelection);
  EXPECT_EQ(scripted.GetRequests()[1].kind, FileDialogKind::Save);
  EXPECT_EQ(scripted.GetRequests()[1].initialFileName, "Untitled");
  // Both queued answers are used up, and the third request was recorded although none was left for
  // it.
  EXPECT_EQ(scripted.GetPendingAnswerCount(), 0u);

  std::unique_ptr<IFileDialogBackend> restored = SetFileDialogBackend(std::move(previous));
  // The swap hands the scripted backend back, which also keeps it alive for this comparison.
  EXPECT_EQ(restored.get(), &scripted);
}

}  // namespace
}  // namespace ZR::Platform
