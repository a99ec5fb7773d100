// UDP datagrams on the loopback interface, and the choice of the debug target's address.
#include <arpa/inet.h>
#include <cerrno>
#include <map>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "UdpTestSupport.h"
#include "ZRFramework/Platform/UdpSender.h"

namespace ZR::Platform {
namespace {

using ZR::Testing::FakeResolver;
using ZR::Testing::LoopbackReceiver;



// Sends texts through LUdpSender to a real socket on the loopback interface, then checks how
// ChooseDebugTargetAddress picks the address that a sender is opened with. The sending tests read
// each datagram back from a LoopbackReceiver, whose free port the system assigns. The address
// tests mostly use a FakeResolver with fixed names, so their results do not depend on the
// computer's network setup.
TEST(UdpSenderTest, SendsEachTextAsOneDatagramWithoutTerminator) {
  LoopbackReceiver receiver;
  LUdpSender sender;
  ASSERT_EQ(sender.Open("127.0.0.1", receiver.Port()), 0);
  EXPECT_TRUE(sender.IsOpen());
  const std::string longText(1023, 'x');
  for (const std::string &text : {std::string("*** APPLICATION Launched on "), std::string("127.0.0.1"),
                                  std::string("***\n"), longText}) {
    ASSERT_EQ(sender.Send(text), 0);
    const std::optional<std::string> got = receiver.Receive();
    ASSERT_TRUE(got.has_value()) << "no datagram within five seconds";
    EXPECT_EQ(*got, text);
  }
  // Each text was matched by one receive, so an empty queue here shows that no text left an extra
  // datagram behind.
  EXPECT_FALSE(receiver.HasPending());
}

TEST(UdpSenderTest, ReachesLocalhostThroughTheSystemResolver) {
  LoopbackReceiver receiver;
  // This uses the computer's real resolver; the name must become a numeric address first, because
  // Open refuses "localhost" itself with EINVAL.
  const std::string address = ChooseDebugTargetAddress("localhost", GetSystemHostResolver());
  EXPECT_EQ(address, "127.0.0.1");
  LUdpSender sender;
  ASSERT_EQ(sender.Open(address, receiver.Port()), 0);
  ASSERT_EQ(sender.Send("debug text"), 0);
  EXPECT_EQ(receiver.Receive().value_or("<nothing>"), "debug text");
}

TEST(UdpSenderTest, RefusesWhatIsNotAnAddressOrPortAndSendsNothingWhenClosed) {
  LUdpSender sender;
  EXPECT_EQ(sender.Send("x"), EBADF);
  // The ports lie just outside 1 to 65535 or below zero; the hosts are a name, an empty text and
  // an address with three parts instead of four.
  for (const auto &[address, port] : std::vector<std::pair<std::string, int>>{
           {"127.0.0.1", 0}, {"127.0.0.1", -1}, {"127.0.0.1", 65536}, {"localhost", 9}, {"", 9},
           {"1.2.3", 9}}) {
    SCOPED_TRACE(address + ":" + std::to_string(port));
    EXPECT_EQ(sender.Open(address, port), EINVAL);
    EXPECT_FALSE(sender.IsOpen());
  }
  // No receiver is needed on this port, since opening a UDP sender involves no handshake.
  ASSERT_EQ(sender.Open("127.0.0.1", 9), 0);
  sender.Close();
  EXPECT_FALSE(sender.IsOpen());
  EXPECT_EQ(sender.Send("x"), EBADF);
}



struct TargetCase {
  const char *label;
  const char *host;
  bool localNameKnown;  // the local computer's name resolves
  bool localNameGiven;  // the system gives a local name at all
  const char *expected;
};

TEST(DebugTargetAddressTest, FallsBackToTheLocalComputerThenToLoopback) {
  const TargetCase cases[] = {
      {"host resolves", "watcher", true, true, "192.168.1.20"},
      {"host unknown", "nosuchhost", true, true, "10.0.0.5"},
      {"no host given", "", true, true, "10.0.0.5"},
      {"host and local name unknown", "nosuchhost", false, true, "127.0.0.1"},
      {"no local name", "nosuchhost", false, false, "127.0.0.1"},
  };
  for (const TargetCase &c : cases) {
    SCOPED_TRACE(c.label);
    std::map<std::string, std::string> names{{"watcher", "192.168.1.20"}};
    if (c.localNameKnown) {
      names["workstation"] = "10.0.0.5";
    }
    FakeResolver resolver(names, c.localNameGiven ? std::optional<std::string>("workstation")
                                                  : std::nullopt);
    EXPECT_EQ(ChooseDebugTargetAddress(c.host, resolver), c.expected);
  }
}

TEST(DebugTargetAddressTest, AnEmptyHostIsNotLookedUp) {
  FakeResolver resolver({}, std::optional<std::string>("workstation"));
  ChooseDebugTargetAddress("", resolver);
  // The resolver records every name it is asked for, so a lookup of the empty host would show up
  // as an extra entry before "workstation".
  EXPECT_EQ(resolver.mAsked, std::vector<std::string>{"workstation"});
}

}  // namespace
}  // namespace ZR::Platform
