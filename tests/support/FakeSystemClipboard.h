#pragma once
// The desktop's clipboard for headless tests: this program and "another program" take turns as
// its owner. Every change of owner counts in the sequence number; losing the clipboard to the
// other program calls the loss handler. Reads are counted, so that a test sees whether the cache
// answered.
#include <functional>
#include <optional>
#include <string>

#include "ZRFramework/Platform/SystemClipboard.h"

namespace ZR::Testing {

class CFakeSystemClipboard : public Platform::ISystemClipboard {
 public:
  enum class Content { Empty, Text, PrivateMark, Image };

  Content mContent = Content::Empty;
  std::string mText;
  bool mOwned = false;      // this program owns the clipboard
  bool mWritable = true;    // false: every write fails
  uint32_t mSequence = 7;
  int mReads = 0;
  int mWrites = 0;
  // Runs inside a write, before it takes the clipboard (a re-entrant call, a loss notice).
  std::function<void()> mDuringWrite;

  // Another program copies text or an image.
  void OtherProgramCopies(const std::string &text) { TakeByOther(Content::Text, text); }
  void OtherProgramCopiesImage() { TakeByOther(Content::Image, {}); }

  uint32_t GetSequenceNumber() override { return mSequence; }
  bool HasPrivateMark() override { return mContent == Content::PrivateMark; }
  bool HasText() override { return mContent == Content::Text; }
  std::optional<std::string> ReadText() override {
    ++mReads;
    if (mContent != Content::Text) return std::nullopt;
    return mText;
  }
  bool WriteText(const std::string &utf8) override { return Write(Content::Text, utf8); }
  bool WritePrivateMark() override { return Write(Content::PrivateMark, {}); }
  void SetOwnershipLostHandler(std::function<void()> handler) override {
    mLostHandler = std::move(handler);
  }

 private:
  bool Write(Content content, const std::string &text) {
    ++mWrites;
    if (mDuringWrite) mDuringWrite();
    if (!mWritable) return false;
    mContent = content;
    mText = text;
    mOwned = true;
    ++mSequence;
    return true;
  }
  void TakeByOther(Content content, const std::string &text) {
    const bool wasOwned = mOwned;
    mOwned = false;
    mContent = content;
    mText = text;
    ++mSequence;
    if (wasOwned && mLostHandler) mLostHandler();
  }

  std::function<void()> mLostHandler;
};

}  // namespace ZR::Testing
