// UDP datagrams through POSIX sockets.
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ZRFramework/Platform/UdpSender.h"

namespace ZR::Platform {

namespace {

// Finds an IPv4 address for debug text and sends datagrams to it. ChooseDebugTargetAddress turns a
// host name into dotted text through an IHostResolver, of which the class here is the system's.
// LUdpSender::Open parses such text and keeps the socket, address and port that Send uses until
// Close. Open and Send return 0 or an errno value.
class LSystemHostResolver final : public IHostResolver {
 public:
  std::optional<std::string> ResolveIPv4(const std::string &name) override {
    if (name.empty()) {
      return std::nullopt;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
      return std::nullopt;
    }
    std::optional<std::string> text;
    // Stops at the first address that converts to text; the copy in text outlives the list freed
    // below.
    for (const addrinfo *entry = found; entry != nullptr && !text; entry = entry->ai_next) {
      if (entry->ai_family == AF_INET && entry->ai_addr != nullptr) {
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ai_addr);
        char buffer[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &address->sin_addr, buffer, sizeof(buffer)) != nullptr) {
          text = buffer;
        }
      }
    }
    freeaddrinfo(found);
    return text;
  }

  std::optional<std::string> GetLocalHostName() override {
    char buffer[HOST_NAME_MAX + 1] = {};
    // A name that was cut may come without its final zero, so the last byte is kept out of reach
    // and stays zero.
    if (gethostname(buffer, sizeof(buffer) - 1) != 0 || buffer[0] == '\0') {
      return std::nullopt;
    }
    return std::string(buffer);
  }
};

}  // namespace

IHostResolver &GetSystemHostResolver() {
  static LSystemHostResolver resolver;
  return resolver;
}

// Tries the given name, then this machine's own name, then loopback, so a failed lookup still
// leaves a target.
std::string ChooseDebugTargetAddress(const std::string &hostName, IHostResolver &resolver) {
  if (!hostName.empty()) {
    if (auto address = resolver.ResolveIPv4(hostName)) {
      return *address;
    }
  }
  if (auto localName = resolver.GetLocalHostName()) {
    if (auto address = resolver.ResolveIPv4(*localName)) {
      return *address;
    }
  }
  return "127.0.0.1";
}

LUdpSender::~LUdpSender() { Close(); }

int LUdpSender::Open(const std::string &dottedAddress, int port) {
  // Closing first means that a failed Open leaves the sender closed, even if it had a working
  // target before.
  Close();
  in_addr address{};
  if (port < 1 || port > 65535 || inet_pton(AF_INET, dottedAddress.c_str(), &address) != 1) {
    return EINVAL;
  }
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (fd < 0) {
    return errno;
  }
  mSocket = fd;
  mAddress = address.s_addr;
  // The port is stored in network byte order, as sockaddr_in needs it; inet_pton has already put
  // the address in that order.
  mPort = htons(static_cast<uint16_t>(port));
  return 0;
}

int LUdpSender::Send(const void *data, size_t size) {
  if (mSocket < 0) {
    return EBADF;
  }
  sockaddr_in destination{};
  destination.sin_family = AF_INET;
  destination.sin_port = mPort;
  destination.sin_addr.s_addr = mAddress;
  ssize_t sent = -1;
  do {
    sent = sendto(mSocket, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr *>(&destination),
                  sizeof(destination));
  } while (sent < 0 && errno == EINTR);
  if (sent < 0) {
    return errno;
  }
  return static_cast<size_t>(sent) == size ? 0 : EMSGSIZE;
}

void LUdpSender::Close() {
  if (mSocket >= 0) {
    close(mSocket);
    // Makes a second Close, such as the destructor's, do nothing instead of closing a descriptor
    // number that may have been reused.
    mSocket = -1;
  }
}

}  // namespace ZR::Platform
