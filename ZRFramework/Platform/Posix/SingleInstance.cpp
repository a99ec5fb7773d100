// The single-instance lock, its folder and the sending side of the hand-over.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "ZRFramework/Platform/Folders.h"
#include "ZRFramework/Platform/HandOverFrame.h"
#include "ZRFramework/Platform/SingleInstance.h"
#include "ZRFramework/Threads/Clock.h"

namespace ZR::Platform {

namespace {

bool IsFolder(const char *path) {
  struct stat info {};
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

std::string GetTemporaryFolder() {
  const char *folder = std::getenv("TMPDIR");
  if (folder != nullptr && folder[0] == '/' && IsFolder(folder)) {
    return WithoutTrailingSlashes(folder);
  }
  return "/tmp";
}

// Milliseconds left until the deadline, at least 0.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for the event on the socket until the deadline; false on time-out or error.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    const int ready = poll(&entry, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 && (entry.revents & events) != 0;
  }
}

// An X display: on this machine (its local socket), or on a host reached over the network.
struct SXDisplay {
  bool local = false;
  std::string host;  // in lower case; empty for a local display
  unsigned long number = 0;
};

// A display or screen number as Xlib reads it: decimal digits, leading zeros not counting.
std::optional<unsigned long> ParseDisplayNumber(std::string_view text) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit)) return std::nullopt;
  const size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
  if (text.size() - first > 9) return std::nullopt;
  return std::stoul(std::string(text.substr(first)));
}

// "[protocol/][host]:number[.screen]"; nothing for a name of another form. A display reached
// over TCP ("localhost:10", as a remote login forwards one) counts as another host's.
std::optional<SXDisplay> ParseXDisplayName(std::string_view name) {
  const size_t colon = name.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view host = name.substr(0, colon);
  std::string_view protocol;
  if (const size_t slash = host.find('/'); slash != std::string_view::npos) {
    protocol = host.substr(0, slash);
    host = host.substr(slash + 1);
  }
  const std::string_view numbers = name.substr(colon + 1);
  const size_t dot = numbers.find('.');
  const std::optional<unsigned long> number = ParseDisplayNumber(numbers.substr(0, dot));
  if (!number || (dot != std::string_view::npos && !ParseDisplayNumber(numbers.substr(dot + 1)))) {
    return std::nullopt;
  }
  SXDisplay display;
  display.number = *number;
  if (protocol == "unix" || (protocol.empty() && (host.empty() || host == "unix"))) {
    display.local = true;
    return display;
  }
  if (!protocol.empty() && protocol != "tcp" && protocol != "inet" && protocol != "inet6") {
    return std::nullopt;
  }
  display.host = host.empty() ? "localhost" : std::string(host);
  for (char &c : display.host) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return display;
}

// FNV-1a: the same value for the same bytes in every run, build and process.
uint64_t HashDisplayName(std::string_view text) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : text) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

class CSocket {
 public:
  CSocket() : mFd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
  ~CSocket() {
    if (mFd >= 0) close(mFd);
  }
  CSocket(const CSocket &) = delete;
  CSocket &operator=(const CSocket &) = delete;
  int Get() const { return mFd; }

 private:
  int mFd;
};

}  // namespace

std::string GetSingleInstanceFolder(std::string_view fallbackPrefix) {
  const char *runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && IsFolder(runtime)) {
    return WithoutTrailingSlashes(runtime);
  }
  const std::string folder = GetTemporaryFolder() + "/" + std::string(fallbackPrefix) + "-" +
                             std::to_string(getuid());
  if (mkdir(folder.c_str(), 0700) == 0) {
    // The creation mode passed through the umask; the folder must be exactly the user's.
    chmod(folder.c_str(), 0700);
  }
  // Anyone may put something under this name in a shared temporary folder first: it is used
  // only when it is a real folder of this user that nobody else can enter.
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & 07777) != 0700) {
    return {};
  }
  return folder;
}

std::string GetSingleInstanceDisplayKey(std::string_view displayName) {
  const std::optional<SXDisplay> display = ParseXDisplayName(displayName);
  if (display && display->local) return "x" + std::to_string(display->number);
  // A name that is no X display's cannot equal the canonical form of one, which is one.
  const std::string canonical =
      display ? display->host + ":" + std::to_string(display->number) : std::string(displayName);
  char key[24];
  std::snprintf(key, sizeof key, "h%016llx",
                static_cast<unsigned long long>(HashDisplayName(canonical)));
  return key;
}

LSingleInstanceLock::~LSingleInstanceLock() {
  if (mFd >= 0) close(mFd);  // closing the last descriptor releases the lock
}

LSingleInstanceLock::Result LSingleInstanceLock::Acquire(const std::string &folder,
                                                         const std::string &baseName) {
  if (mFd >= 0) return Result::Held;
  if (folder.empty()) return Result::Failed;
  const std::string path = folder + "/" + baseName + ".lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Result::Failed;
  int locked;
  do {
    locked = flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? Result::Busy : Result::Failed;
  }
  mFd = fd;
  mFolder = folder;
  mBaseName = baseName;
  return Result::Held;
}

std::string GetSingleInstanceSocketPath(const std::string &folder, const std::string &baseName) {
  return folder + "/" + baseName + ".sock";
}

HandOverResult SendToRunningInstance(const std::string &socketPath, std::string_view utf8,
                                     std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socketPath.size() >= sizeof address.sun_path) return HandOverResult::NoListener;
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);

  CSocket connection;
  if (connection.Get() < 0) return HandOverResult::NoListener;
  int connected;
  do {
    connected = connect(connection.Get(), reinterpret_cast<const sockaddr *>(&address),
                        sizeof address);
  } while (connected != 0 && errno == EINTR);
  if (connected != 0) {
    // A full backlog means a listener that is busy, not a missing one.
    return errno == EAGAIN ? HandOverResult::NoAnswer : HandOverResult::NoListener;
  }

  const std::vector<uint8_t> frame = EncodeHandOverFrame(utf8);
  size_t sent = 0;
  while (sent < frame.size()) {
    const ssize_t n =
        send(connection.Get(), frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      if (!WaitFor(connection.Get(), POLLOUT, deadline)) return HandOverResult::NoAnswer;
    } else {
      return HandOverResult::NoAnswer;
    }
  }
  while (WaitFor(connection.Get(), POLLIN, deadline)) {
    uint8_t answer = 0;
    const ssize_t n = recv(connection.Get(), &answer, 1, 0);
    if (n == 1) return HandOverResult::Delivered;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    break;
  }
  return HandOverResult::NoAnswer;
}

StartRole DecideStartRole(const std::string &folder, const std::string &baseName,
                          std::string_view commandLineUtf8, LSingleInstanceLock &lock,
                          std::string *whyNot, std::chrono::milliseconds bound) {
  if (folder.empty()) return StartRole::Alone;
  const std::string socketPath = GetSingleInstanceSocketPath(folder, baseName);
  const uint32_t start = TimeGetTime();
  const auto waited = [&] { return std::chrono::milliseconds(TimeGetTime() - start); };
  HandOverResult last = HandOverResult::NoListener;
  for (;;) {
    // The holder may end meanwhile: its lock is then this start's to take.
    switch (lock.Acquire(folder, baseName)) {
      case LSingleInstanceLock::Result::Held:
        return StartRole::First;
      case LSingleInstanceLock::Result::Failed:
        return StartRole::Alone;
      case LSingleInstanceLock::Result::Busy:
        break;
    }
    // A holder that took the lock a moment ago may not listen yet, and one that is busy starting
    // answers once its loop runs: both are waited for, within the bound.
    last = SendToRunningInstance(socketPath, commandLineUtf8, bound - std::min(waited(), bound));
    if (last == HandOverResult::Delivered) return StartRole::HandedOver;
    if (waited() >= bound) break;
    Sleep(kHandOverRetryPauseMs);
  }
  if (whyNot != nullptr) {
    const std::string seconds = std::to_string((bound.count() + 999) / 1000);
    *whyNot = last == HandOverResult::NoListener
                  ? "another editor holds the lock but has not listened on " + socketPath +
                        " for " + seconds + " s"
                  : "another editor is running but has not taken the command line within " +
                        seconds + " s";
  }
  return StartRole::NotHandedOver;
}

}  // namespace ZR::Platform
