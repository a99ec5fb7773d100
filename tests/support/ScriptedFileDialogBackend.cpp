/*
 * Answers wait in a first-in, first-out queue: the Queue methods append through QueueAnswer, and
 * each RunFileDialog takes one from the front.
 */
#include "tests/support/ScriptedFileDialogBackend.h"

#include <utility>

namespace ZR::Platform {

void LScriptedFileDialogBackend::QueueAnswer(FileDialogResult answer) {
  mAnswers.push_back(std::move(answer));
}

void LScriptedFileDialogBackend::QueueChosen(std::vector<std::string> paths) {
  QueueAnswer(FileDialogResult{FileDialogOutcome::Chosen, std::move(paths)});
}

void LScriptedFileDialogBackend::QueueCancelled() {
  QueueAnswer(FileDialogResult{FileDialogOutcome::Cancelled, {}});
}

FileDialogResult LScriptedFileDialogBackend::RunFileDialog(const FileDialogRequest &request) {
  // Recorded before the queue is checked, so a dialog cancelled for want of an answer is listed
  // too.
  mRequests.push_back(request);
  if (mAnswers.empty()) {
    return FileDialogResult{FileDialogOutcome::Cancelled, {}};
  }
  // Moved out first, because pop_front destroys the element.
  FileDialogResult answer = std::move(mAnswers.front());
  mAnswers.pop_front();
  return answer;
}

}  // namespace ZR::Platform
