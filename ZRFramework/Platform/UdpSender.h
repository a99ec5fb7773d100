#pragma once
// UDP datagrams to one IPv4 destination, for watching the program's debug text on another
// computer; and the name resolution that picks the destination.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZR::Platform {

// Name resolution, replaceable in tests so that a host that does not resolve can be simulated
// without touching the network.
class IHostResolver {
 public:
  virtual ~IHostResolver() = default;
  // The first IPv4 address of the name, as dotted text; nothing when it does not resolve.
  virtual std::optional<std::string> ResolveIPv4(const std::string &name) = 0;
  // The name of the local computer; nothing when the system does not give one.
  virtual std::optional<std::string> GetLocalHostName() = 0;
};

// The system's resolver (getaddrinfo, gethostname). One per process.
IHostResolver &GetSystemHostResolver();

// The dotted address of a debug target: that of the host name when one is given and resolves,
// else that of the local computer's name, else "127.0.0.1".
std::string ChooseDebugTargetAddress(const std::string &hostName, IHostResolver &resolver);

// One UDP socket with a fixed destination. Not locked: one thread at a time.
class LUdpSender {
 public:
  LUdpSender() = default;
  ~LUdpSender();
  LUdpSender(const LUdpSender &) = delete;
  LUdpSender &operator=(const LUdpSender &) = delete;

  // Creates the socket for the dotted IPv4 address and the port (1 to 65535). 0 or the errno
  // (EINVAL for an address or port that is not one). An open sender is closed first.
  int Open(const std::string &dottedAddress, int port);
  bool IsOpen() const { return mSocket >= 0; }
  // Sends the bytes as one datagram, without any terminator. 0 or the errno.
  int Send(const void *data, size_t size);
  int Send(std::string_view text) { return Send(text.data(), text.size()); }
  void Close();

 private:
  int mSocket = -1;
  uint32_t mAddress = 0;  // network byte order
  uint16_t mPort = 0;     // network byte order
};

}  // namespace ZR::Platform
