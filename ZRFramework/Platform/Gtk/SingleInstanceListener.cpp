// The first instance's side of the hand-over socket, served from the GLib main loop.
#include <glib-unix.h>
#include <glib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include "ZRFramework/Platform/HandOverFrame.h"
#include "ZRFramework/Platform/SingleInstance.h"
#include "ZRFramework/System/DebugOutput.h"

namespace ZR::Platform {

struct LSingleInstanceListener::SPeer {
  LSingleInstanceListener *listener = nullptr;
  int fd = -1;
  guint watch = 0;
  guint timer = 0;
  LHandOverFrameReader reader;
};

// The GLib callbacks, with access to the listener's members.
struct SListenerLoop {
  static gboolean OnAcceptReady(gint, GIOCondition, gpointer data);
  static gboolean OnPeerReady(gint, GIOCondition, gpointer data);
  static gboolean OnPeerTimeout(gpointer data);

  static void Accept(LSingleInstanceListener &listener);
  static void ReadPeer(LSingleInstanceListener::SPeer &peer);
  static void ClosePeer(LSingleInstanceListener::SPeer &peer);
};

namespace {

void LogLine(const std::string &text) {
  GetDebugOutput().GetStream() << "Single instance: " << text << std::endl;
}

}  // namespace

gboolean SListenerLoop::OnAcceptReady(gint, GIOCondition, gpointer data) {
  Accept(*static_cast<LSingleInstanceListener *>(data));
  return G_SOURCE_CONTINUE;
}

gboolean SListenerLoop::OnPeerReady(gint, GIOCondition, gpointer data) {
  ReadPeer(*static_cast<LSingleInstanceListener::SPeer *>(data));
  return G_SOURCE_CONTINUE;  // ReadPeer removes the source when it is done with the peer
}

gboolean SListenerLoop::OnPeerTimeout(gpointer data) {
  auto &peer = *static_cast<LSingleInstanceListener::SPeer *>(data);
  peer.timer = 0;  // this source ends with the return below
  LogLine("a peer sent no complete frame in time and was closed");
  ClosePeer(peer);
  return G_SOURCE_REMOVE;
}

void SListenerLoop::Accept(LSingleInstanceListener &listener) {
  int fd;
  do {
    fd = accept4(listener.mFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  } while (fd < 0 && (errno == EINTR || errno == ECONNABORTED));
  // EAGAIN: nothing waiting; anything else: try at the next wake-up. A further connection
  // waiting keeps the socket readable, and the loop comes back for it.
  if (fd < 0) return;
  // Only the user's own processes may hand anything over; another user's peer is closed
  // without a byte of it read.
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
      credentials.uid != getuid()) {
    close(fd);
    LogLine("refused a peer of another user");
    return;
  }
  // Peers that send their frame are served as they come, so the ones still waiting are idle:
  // the one that has waited longest makes way, and idle connections cannot shut a later start
  // out.
  if (listener.mPeers.size() >= std::max<size_t>(listener.mOptions.maxPeers, 1)) {
    LogLine("too many peers at once; the one idle longest was closed");
    ClosePeer(*listener.mPeers.front());
  }
  auto peer = std::make_unique<LSingleInstanceListener::SPeer>();
  peer->listener = &listener;
  peer->fd = fd;
  peer->watch = g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                              &OnPeerReady, peer.get());
  peer->timer = g_timeout_add(static_cast<guint>(listener.mOptions.readTimeout.count()),
                              &OnPeerTimeout, peer.get());
  LSingleInstanceListener::SPeer &added = *peer;
  listener.mPeers.push_back(std::move(peer));
  // A later start has written its frame before we get here: it is read now. The receiver may
  // stop or destroy the listener, so nothing of it is touched after this.
  ReadPeer(added);
}

void SListenerLoop::ReadPeer(LSingleInstanceListener::SPeer &peer) {
  uint8_t buffer[4096];
  while (peer.reader.GetState() == LHandOverFrameReader::State::NeedMore) {
    const ssize_t n = read(peer.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;  // the rest comes later (or the timer ends it)
    if (n <= 0) {
      LogLine("a peer closed before its frame was complete");
      ClosePeer(peer);
      return;
    }
    peer.reader.Feed(buffer, static_cast<size_t>(n));
  }
  if (peer.reader.GetState() == LHandOverFrameReader::State::Refused) {
    LogLine("refused a peer's frame");
    ClosePeer(peer);
    return;
  }
  // The answer tells the sender it may end; it is one byte into an empty socket buffer.
  const uint8_t answer = 1;
  while (send(peer.fd, &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno == EINTR) {
  }
  SHandOver handOver;
  handOver.payload = peer.reader.GetPayload();
  handOver.sentSize = peer.reader.GetSentSize();
  LSingleInstanceListener &listener = *peer.listener;
  // The receiver may stop or destroy the listener: nothing of it is touched afterwards.
  const LSingleInstanceListener::Receiver receiver = listener.mReceiver;
  ClosePeer(peer);
  if (receiver) {
    try {
      receiver(handOver);
    } catch (const std::exception &error) {
      LogLine(std::string("the receiver of a hand-over failed: ") + error.what());
    } catch (...) {
      LogLine("the receiver of a hand-over failed");
    }
  }
}

void SListenerLoop::ClosePeer(LSingleInstanceListener::SPeer &peer) {
  if (peer.watch != 0) g_source_remove(peer.watch);
  if (peer.timer != 0) g_source_remove(peer.timer);
  close(peer.fd);
  auto &peers = peer.listener->mPeers;
  const auto found = std::find_if(peers.begin(), peers.end(),
                                  [&](const auto &entry) { return entry.get() == &peer; });
  if (found != peers.end()) peers.erase(found);  // deletes the peer
}

LSingleInstanceListener::LSingleInstanceListener() = default;
LSingleInstanceListener::~LSingleInstanceListener() { Stop(); }

bool LSingleInstanceListener::Start(const LSingleInstanceLock &lock, Receiver receiver) {
  return Start(lock, std::move(receiver), SOptions{});
}

bool LSingleInstanceListener::Start(const LSingleInstanceLock &lock, Receiver receiver,
                                    const SOptions &options) {
  Stop();
  if (!lock.IsHeld()) return false;
  const std::string path = GetSingleInstanceSocketPath(lock.GetFolder(), lock.GetBaseName());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  // Holding the lock means no other instance listens here: a socket in the way is stale.
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0) {
    if (!S_ISSOCK(info.st_mode) || unlink(path.c_str()) != 0) return false;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  if (bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
      chmod(path.c_str(), options.socketMode) != 0 || lstat(path.c_str(), &info) != 0 ||
      listen(fd, 8) != 0) {
    close(fd);
    unlink(path.c_str());
    return false;
  }
  mFd = fd;
  mPath = path;
  mDevice = info.st_dev;
  mInode = info.st_ino;
  mReceiver = std::move(receiver);
  mOptions = options;
  mWatch = g_unix_fd_add(fd, G_IO_IN, &SListenerLoop::OnAcceptReady, this);
  return true;
}

void LSingleInstanceListener::Stop() {
  while (!mPeers.empty()) SListenerLoop::ClosePeer(*mPeers.back());
  if (mFd < 0) return;
  g_source_remove(mWatch);
  mWatch = 0;
  close(mFd);
  mFd = -1;
  struct stat info {};
  if (lstat(mPath.c_str(), &info) == 0 && info.st_dev == mDevice && info.st_ino == mInode) {
    unlink(mPath.c_str());
  }
  mPath.clear();
  mReceiver = nullptr;
}

}  // namespace ZR::Platform
