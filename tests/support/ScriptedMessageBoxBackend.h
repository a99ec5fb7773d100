#pragma once
// A message-box backend for tests: it keeps every request and answers with queued answers; a box
// without a queued answer is dismissed as the user would by closing it (its close answer, else
// its default button).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "ZRFramework/Platform/MessageBoxBackend.h"

namespace ZR::Testing {

class CScriptedMessageBoxBackend : public Platform::IMessageBoxBackend {
 public:
  void QueueAnswer(int32_t answer) { mAnswers.push_back(answer); }

  int32_t RunMessageBox(const Platform::SMessageBoxRequest &request) override {
    mRequests.push_back(request);
    if (!mAnswers.empty()) {
      const int32_t answer = mAnswers.front();
      mAnswers.pop_front();
      return answer;
    }
    const std::vector<Platform::SMessageBoxButton> buttons =
        Platform::GetMessageBoxButtons(request.style);
    if (buttons.empty()) return 0;
    return Platform::GetMessageBoxCloseAnswer(request.style).value_or(buttons.front().answer);
  }

  const std::vector<Platform::SMessageBoxRequest> &GetRequests() const { return mRequests; }
  size_t GetPendingAnswerCount() const { return mAnswers.size(); }

 private:
  std::deque<int32_t> mAnswers;
  std::vector<Platform::SMessageBoxRequest> mRequests;
};

}  // namespace ZR::Testing
