// Debug output: messages per flush, their size limit, and where they go (standard error, the
// console, UDP datagrams with the announcement).
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "UdpTestSupport.h"
#include "ZRFramework/System/DebugOutput.h"

namespace ZR {
namespace {

using Testing::FakeResolver;
using Testing::LoopbackReceiver;





// Records datagrams instead of sending them.
class RecordingSender final : public IDebugDatagramSender {
 public:
  // Kept outside the sender because the link takes ownership of the sender; the test goes on
  // reading the log through its own object.
  struct SLog {
    std::vector<std::string> opens;  // "address:port"
    std::vector<std::string> datagrams;
    int failingOpens = 0;  // the next opens that fail
  };
  explicit RecordingSender(SLog &log) : mLog(&log) {}

  int Open(const std::string &dottedAddress, int port) override {
    mLog->opens.push_back(dottedAddress + ":" + std::to_string(port));
    // A failing open is already in the log at this point, so opens counts attempts and not
    // successes. The counter runs down to 0, after which opens succeed; a non-zero return is the
    // error number.
    if (mLog->failingOpens > 0) {
      --mLog->failingOpens;
      return EMFILE;
    }
    return 0;
  }
  int Send(std::string_view bytes) override {
    // Copies the bytes, as the view need not stay valid after the call.
    mLog->datagrams.emplace_back(bytes);
    return 0;
  }

 private:
  // Not owned: the log must outlive the sender.
  SLog *mLog;
};

// The announcement is three datagrams, with the address alone in the middle one.
const std::vector<std::string> Announcement(const std::string &address) {
  return {"*** APPLICATION Launched on ", address, "***\n"};
}

// Takes the first list by value, so it can be extended and returned without touching the caller's.
std::vector<std::string> Join(std::vector<std::string> first,
                              const std::vector<std::string> &then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// A debug output whose datagrams are recorded and whose debugger messages are collected.
class DebugOutputFixture : public testing::Test {
 protected:
  DebugOutputFixture()
      : mResolver({{"localhost", "127.0.0.1"}, {"studio-pc", "192.0.2.7"}}, "studio-pc"),
        mOutput(
            [this](std::string_view text) { mDebuggerMessages.emplace_back(text); },
            std::make_unique<LDebugUdpLink>(mResolver, std::make_unique<RecordingSender>(mLog))) {}

  // The order of these members matters: mOutput is built from the resolver, the log and the
  // message list, so it is declared last. It is then constructed after them and destroyed before
  // them.
  FakeResolver mResolver;
  RecordingSender::SLog mLog;
  std::vector<std::string> mDebuggerMessages;
  LDebugOutput mOutput;
};

TEST_F(DebugOutputFixture, EachFlushIsOneMessageToTheDebuggerUntilUdpIsSet) {
  // std::endl adds the newline and flushes, so the newline is part of the first message;
  // std::flush adds nothing.
  mOutput.GetStream() << "value " << 42 << std::endl;
  mOutput.GetStream() << std::flush;  // nothing pending: no message
  mOutput.GetWideStream() << L"Gr\u00FC\u00DFe " << 7 << std::flush;
  // The literal is split after \x9F because a hex escape takes in all hex digits that follow and
  // would swallow the e.
  EXPECT_EQ(mDebuggerMessages, (std::vector<std::string>{"value 42\n",
                                                         "Gr\xC3\xBC\xC3\x9F"
                                                         "e 7"}));
  EXPECT_TRUE(mLog.datagrams.empty());
  // -1 is the port reported while no target is set.
  EXPECT_EQ(mOutput.GetUdpPort(), -1);
}

TEST_F(DebugOutputFixture, LongTextsGoOutInMessagesOfAtMost1023Characters) {
  // Written at once: two full messages while it is written, the rest at the flush.
  mOutput.GetStream() << std::string(2500, 'n');
  // 2500 characters hold two full messages of 1023; the remaining 454 stay pending until the
  // flush.
  ASSERT_EQ(mDebuggerMessages.size(), 2u);
  mOutput.GetStream() << std::flush;
  EXPECT_EQ(mDebuggerMessages,
            (std::vector<std::string>{std::string(1023, 'n'), std::string(1023, 'n'),
                                      std::string(454, 'n')}));
  mDebuggerMessages.clear();

  // Character by character the limit holds too.
  for (int i = 0; i < 1500; ++i) mOutput.GetStream().put('c');
  mOutput.GetStream().flush();
  // 1500 characters written singly split at the same place: 1023 and 477.
  EXPECT_EQ(mDebuggerMessages,
            (std::vector<std::string>{std::string(1023, 'c'), std::string(477, 'c')}));
  mDebuggerMessages.clear();

  // Wide text counts characters, not the bytes of its UTF-8 form.
  mOutput.GetWideStream() << std::wstring(1100, L'\u00E9') << std::flush;
  ASSERT_EQ(mDebuggerMessages.size(), 2u);
  // U+00E9 takes two bytes in UTF-8, so 1023 characters make 2046 bytes and the other 77 make 154.
  // A limit counted in bytes would have cut the text into three messages.
  EXPECT_EQ(mDebuggerMessages[0].size(), 2046u);
  EXPECT_EQ(mDebuggerMessages[1].size(), 154u);
}

TEST_F(DebugOutputFixture, FirstUdpMessageIsPrecededByTheAnnouncementOnly) {
  ASSERT_TRUE(mOutput.SetUdpTarget("localhost", 9999));
  mOutput.GetStream() << std::flush;  // an empty flush sends nothing, not even the announcement
  EXPECT_TRUE(mLog.datagrams.empty());
  mOutput.GetStream() << "first" << std::flush;
  mOutput.GetWideStream() << L"second \u20AC" << std::flush;
  mOutput.GetStream() << std::flush;
  // One open for both messages: the socket stays open between them.
  EXPECT_EQ(mLog.opens, (std::vector<std::string>{"127.0.0.1:9999"}));
  // The three announcement datagrams come once, before the first text, and are not repeated for
  // the second. The wide text leaves as UTF-8, with U+20AC as three bytes.
  EXPECT_EQ(mLog.datagrams, Join(Announcement("127.0.0.1"), {"first", "second \xE2\x82\xAC"}));
  // Once a target is set, the text goes to UDP instead of the debugger, not to both.
  EXPECT_TRUE(mDebuggerMessages.empty());
}

TEST_F(DebugOutputFixture, HostThatDoesNotResolveFallsBackToTheLocalComputer) {
  // Setting the target succeeds even for a name that cannot be resolved; only the address used in
  // the end differs.
  ASSERT_TRUE(mOutput.SetUdpTarget("no-such-host.invalid", 4000));
  mOutput.GetStream() << "text" << std::flush;
  // The order of the questions is the fallback itself: first the given host, then the computer's
  // own name, which the fixture maps to 192.0.2.7.
  EXPECT_EQ(mResolver.mAsked, (std::vector<std::string>{"no-such-host.invalid", "studio-pc"}));
  EXPECT_EQ(mLog.opens, (std::vector<std::string>{"192.0.2.7:4000"}));
  EXPECT_EQ(mLog.datagrams, Join(Announcement("192.0.2.7"), {"text"}));
  EXPECT_EQ(mOutput.GetUdpLink().GetAddressText(), "192.0.2.7");
}

TEST(DebugUdpLinkTest, WithoutAnyResolvableNameTheTargetIsTheLoopbackAddress) {
  FakeResolver resolver({}, std::nullopt);
  // Declared before the link so that it is still there when the link destroys its sender.
  RecordingSender::SLog log;
  LDebugUdpLink link(resolver, std::make_unique<RecordingSender>(log));
  // A null host names no computer, and this resolver has no local name either, so neither step of
  // the fallback yields an address.
  link.SendText(nullptr, 5000, "a");
  EXPECT_EQ(log.opens, (std::vector<std::string>{"127.0.0.1:5000"}));
  EXPECT_EQ(log.datagrams, Join(Announcement("127.0.0.1"), {"a"}));
}

TEST(DebugUdpLinkTest, FailedSocketSendsNothingAndIsTriedAgainOnTheNextMessage) {
  FakeResolver resolver({{"localhost", "127.0.0.1"}}, std::nullopt);
  RecordingSender::SLog log;
  log.failingOpens = 1;
  LDebugUdpLink link(resolver, std::make_unique<RecordingSender>(log));
  // The open fails here, so this text is dropped and not queued: the second message is not
  // preceded by it.
  link.SendText("localhost", 5000, "lost");
  EXPECT_FALSE(link.IsOpen());
  EXPECT_TRUE(log.datagrams.empty());
  link.SendText("localhost", 5000, "kept");
  EXPECT_TRUE(link.IsOpen());
  EXPECT_EQ(log.opens.size(), 2u);
  // The failed attempt did not use up the announcement; it comes with the first message that finds
  // an open socket.
  EXPECT_EQ(log.datagrams, Join(Announcement("127.0.0.1"), {"kept"}));
  // The name was looked up once.
  EXPECT_EQ(resolver.mAsked, (std::vector<std::string>{"localhost"}));
}

TEST(DebugOutputTest, RefusesPortsOutsideTheUdpRange) {
  std::vector<std::string> messages;
  LDebugOutput output([&messages](std::string_view text) { messages.emplace_back(text); },
                      std::make_unique<LDebugUdpLink>());
  // 0 and 65536 lie just outside the valid range of 1 to 65535. Cut to 16 bits, 65536 and 1 << 30
  // would both become 0, so the check has to see the full value.
  for (const int32_t port : {0, -1, 65536, 1 << 30}) {
    EXPECT_FALSE(output.SetUdpTarget("localhost", port)) << port;
  }
  EXPECT_EQ(output.GetUdpPort(), -1);
  // A refused target leaves the output as it was, and text still reaches the debugger callback.
  output.GetStream() << "still here" << std::flush;
  EXPECT_EQ(messages, std::vector<std::string>{"still here"});
}

TEST(DebugOutputTest, UdpDatagramsArriveOnALoopbackPort) {
  LoopbackReceiver receiver;
  std::vector<std::string> messages;
  LDebugOutput output([&messages](std::string_view text) { messages.emplace_back(text); },
                      std::make_unique<LDebugUdpLink>());
  // The receiver already has its port here. UDP does not keep datagrams for a port that nobody has
  // bound, so it must exist before the first write.
  ASSERT_TRUE(output.SetUdpTarget("localhost", receiver.Port()));
  output.GetStream() << "debug text " << 1 << std::endl;
  for (const std::string &expected : Join(Announcement("127.0.0.1"), {"debug text 1\n"})) {
    // A datagram that never arrives shows up as "<nothing>" in the comparison, so the loop needs
    // no separate check.
    EXPECT_EQ(receiver.Receive().value_or("<nothing>"), expected);
  }
  const std::string big(1500, 'u');
  output.GetStream() << big << std::flush;
  // The 1500 characters arrive as two datagrams of 1023 and 477, in order, and with no second
  // announcement in front.
  EXPECT_EQ(receiver.Receive().value_or("<nothing>"), big.substr(0, 1023));
  EXPECT_EQ(receiver.Receive().value_or("<nothing>"), big.substr(1023));
  EXPECT_FALSE(receiver.HasPending());
  EXPECT_TRUE(messages.empty());
}

TEST(DebugOutputTest, ConsoleShowsTextAsItIsWritten) {
  Platform::Testing::TempFolder folder;
  const std::string path = folder / "console.txt";
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0);
  // Keeps a copy of the real standard error, which the dup2 below would otherwise close.
  const int saved = dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(dup2(file, STDERR_FILENO), STDERR_FILENO);

  std::vector<std::string> messages;
  LDebugOutput output([&messages](std::string_view text) { messages.emplace_back(text); },
                      std::make_unique<LDebugUdpLink>());
  output.OpenConsole();
  output.GetStream() << "narrow ";
  output.GetWideStream() << L"wide \u00E9";
  // Read while both texts are still unflushed; a buffering stream would leave the file empty or
  // short.
  const std::string shown = Platform::Testing::ReadText(path);  // no flush in between

  // Standard error is put back before the checks, so that later output of the process does not
  // land in the temporary file.
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(file);
  EXPECT_EQ(shown, "narrow wide \xC3\xA9");
  // With the console open, the narrow stream is std::cerr itself and not a stream that copies to
  // it.
  EXPECT_EQ(&output.GetStream(), &std::cerr);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace ZR
