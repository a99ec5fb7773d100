#pragma once
// Test support for the UDP debug output: a receiver on a free loopback port and a host resolver
// that knows a fixed set of names.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ZRFramework/Platform/UdpSender.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Testing {

// A UDP socket bound to a free loopback port that receives with a bounded wait.
class LoopbackReceiver {
 public:
  LoopbackReceiver() {
    mSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    EXPECT_GE(mSocket, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    EXPECT_EQ(bind(mSocket, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    socklen_t length = sizeof(address);
    EXPECT_EQ(getsockname(mSocket, reinterpret_cast<sockaddr *>(&address), &length), 0);
    mPort = ntohs(address.sin_port);
  }
  ~LoopbackReceiver() { close(mSocket); }
  LoopbackReceiver(const LoopbackReceiver &) = delete;
  LoopbackReceiver &operator=(const LoopbackReceiver &) = delete;

  int Port() const { return mPort; }

  // The next datagram, or nothing after the tests' wait limit.
  std::optional<std::string> Receive() {
    pollfd ready{mSocket, POLLIN, 0};
    if (poll(&ready, 1, ZR::Testing::kWaitLimitMs) != 1) {
      return std::nullopt;
    }
    std::vector<char> buffer(65536);
    const ssize_t got = recv(mSocket, buffer.data(), buffer.size(), 0);
    if (got < 0) {
      return std::nullopt;
    }
    return std::string(buffer.data(), static_cast<size_t>(got));
  }

  // Whether a datagram is waiting right now.
  bool HasPending() {
    pollfd ready{mSocket, POLLIN, 0};
    return poll(&ready, 1, 0) == 1;
  }

 private:
  int mSocket = -1;
  int mPort = 0;
};

// Knows a fixed set of names and records what it was asked.
class FakeResolver final : public Platform::IHostResolver {
 public:
  FakeResolver(std::map<std::string, std::string> names, std::optional<std::string> localName)
      : mNames(std::move(names)), mLocalName(std::move(localName)) {}

  std::optional<std::string> ResolveIPv4(const std::string &name) override {
    mAsked.push_back(name);
    const auto found = mNames.find(name);
    return found == mNames.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
  std::optional<std::string> GetLocalHostName() override { return mLocalName; }

  std::vector<std::string> mAsked;

 private:
  std::map<std::string, std::string> mNames;
  std::optional<std::string> mLocalName;
};

}  // namespace ZR::Testing
