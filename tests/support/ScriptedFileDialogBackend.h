#pragma once
// A file-dialog backend for tests: it answers with queued results and keeps every request.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "ZRFramework/Platform/FileDialogBackend.h"

namespace ZR::Platform {

class LScriptedFileDialogBackend : public IFileDialogBackend {
 public:
  // Queues the answer of the next dialog that has none yet.
  void QueueAnswer(FileDialogResult answer);
  void QueueChosen(std::vector<std::string> paths);
  void QueueCancelled();

  // Records the request and returns the oldest queued answer as it stands; a dialog without a
  // queued answer is cancelled.
  FileDialogResult RunFileDialog(const FileDialogRequest &request) override;

  const std::vector<FileDialogRequest> &GetRequests() const { return mRequests; }
  size_t GetPendingAnswerCount() const { return mAnswers.size(); }

 private:
  std::deque<FileDialogResult> mAnswers;
  std::vector<FileDialogRequest> mRequests;
};

}  // namespace ZR::Platform
