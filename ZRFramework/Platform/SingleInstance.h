#pragma once
// One running editor per user and display. The first start on a display holds a lock file for
// the life of its process and listens on a Unix socket beside the lock from the moment it holds
// it until its main window closes; a later start on the same display hands its command line
// over through that socket (HandOverFrame.h) and ends. Both files live in a folder only the user
// can reach: $XDG_RUNTIME_DIR, else a folder of the user's own in the temporary folder. That
// folder is the user's on every display of the machine (two desktops of one user side by side,
// a remote session beside a local one), so each display has its own pair of files: a start on
// another display must show its own editor where the user looks, not raise one where the user
// cannot see it. Without a usable folder or lock file the program runs on its own; a later start
// never runs as a second editor beside a holder of the lock.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ZR::Platform {

// The folder for the lock and the socket: $XDG_RUNTIME_DIR when it is an absolute path to a
// folder; else "<temporary folder>/<fallbackPrefix>-<uid>", made with mode 0700 when missing and
// used only when lstat shows a folder (not a link) owned by this user with mode 0700. Empty when
// neither can be used.
std::string GetSingleInstanceFolder(std::string_view fallbackPrefix);

// The part of the lock's and the socket's names that stands for the display the program shows
// on, named as the toolkit names it ($DISPLAY's form for X, the socket's name for Wayland).
// Names of one display give one key: a display on this machine, however written (":0", ":0.0",
// "unix:0", "unix/:0"), is "x<number>", whatever screen it names; any other name (a display on
// another host, a Wayland socket, or a name that is none of these) is "h" and 16 hexadecimal
// digits of a hash of its canonical form (the host in lower case, the display number) or of the
// name itself. The key is at most 17 letters and digits, whatever the name holds.
std::string GetSingleInstanceDisplayKey(std::string_view displayName);

// The lock file "<folder>/<baseName>.lock", held with flock for as long as the object lives.
class LSingleInstanceLock {
 public:
  enum class Result {
    Held,    // this process is the first instance
    Busy,    // another process holds the lock
    Failed,  // the lock file cannot be opened or locked
  };

  LSingleInstanceLock() = default;
  ~LSingleInstanceLock();
  LSingleInstanceLock(const LSingleInstanceLock &) = delete;
  LSingleInstanceLock &operator=(const LSingleInstanceLock &) = delete;

  // Tries once, without waiting. A lock already held by this object is kept (Held).
  Result Acquire(const std::string &folder, const std::string &baseName);
  bool IsHeld() const { return mFd >= 0; }
  const std::string &GetFolder() const { return mFolder; }
  const std::string &GetBaseName() const { return mBaseName; }

 private:
  int mFd = -1;
  std::string mFolder;
  std::string mBaseName;
};

// "<folder>/<baseName>.sock".
std::string GetSingleInstanceSocketPath(const std::string &folder, const std::string &baseName);

enum class HandOverResult {
  Delivered,   // the running instance read the frame and answered
  NoListener,  // nothing listens on the socket (it is missing, stale or cannot be named)
  NoAnswer,    // a listener took the connection but the frame or its answer did not get through
};

// Connects to the running instance's socket, sends the text in one frame and waits for the
// one-byte answer, all within the timeout.
HandOverResult SendToRunningInstance(const std::string &socketPath, std::string_view utf8,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(2));

// How long a later start waits for the holder of the lock to take its command line: the holder
// may have taken the lock a moment ago and not listen yet, or be busy starting.
inline constexpr std::chrono::milliseconds kHandOverBound{5000};
// The pause between two tries while the holder does not take the command line.
inline constexpr uint32_t kHandOverRetryPauseMs = 20;

// How a start goes on: first instance with the lock; handed over (end quietly); alone (no folder
// or lock file to be had: run without either); or not handed over (another instance holds the
// lock but did not take the command line within the bound: end without a second editor).
enum class StartRole { First, HandedOver, Alone, NotHandedOver };

// The decision a start makes: takes the lock in the folder, or, while it is busy, tries to hand
// the text over to the instance that holds it until that succeeds, the lock comes free (then
// this start is the first) or the bound passes on the program's clock (ZRFramework/Threads/
// Clock.h), pausing kHandOverRetryPauseMs between tries. An empty folder gives Alone. For
// NotHandedOver, whyNot (when given) receives the reason in words.
StartRole DecideStartRole(const std::string &folder, const std::string &baseName,
                          std::string_view commandLineUtf8, LSingleInstanceLock &lock,
                          std::string *whyNot = nullptr,
                          std::chrono::milliseconds bound = kHandOverBound);

// A command line handed over by a later start, as it arrived.
struct SHandOver {
  // The frame's bytes: the text and its NUL, or only the start of the text when it was cut.
  std::string payload;
  // The size of the sender's whole text with its NUL.
  uint32_t sentSize = 0;
  bool IsCut() const { return sentSize > payload.size(); }
};

// The first instance's side of the socket, served from the GLib main loop of the thread that
// starts it (the user-interface thread).
class LSingleInstanceListener {
 public:
  // Gets each hand-over that passed every check, whole or cut.
  using Receiver = std::function<void(const SHandOver &handOver)>;

  struct SOptions {
    // The socket's mode. Its folder is the user's own already; the file is the user's only too.
    mode_t socketMode = 0600;
    // How long one peer may take to send its frame. A later start writes its whole frame as
    // soon as it is connected, so a peer still silent after this is not one; it is well below
    // kHandOverBound, so that idle peers are gone before a later start gives up.
    std::chrono::milliseconds readTimeout = std::chrono::seconds(1);
    // Peers being read at one time. A further one takes the place of the one that has waited
    // longest: a peer that sends its frame is served at once, so those waiting are idle ones.
    size_t maxPeers = 4;
  };

  LSingleInstanceListener();
  ~LSingleInstanceListener();
  LSingleInstanceListener(const LSingleInstanceListener &) = delete;
  LSingleInstanceListener &operator=(const LSingleInstanceListener &) = delete;

  // Listens on the socket beside the held lock. A socket left there by an instance that ended
  // without removing it is removed first: only the lock's holder may do that, since a socket of
  // a live instance would otherwise be taken from it. False (nothing listening) when the lock
  // is not held, something other than a socket is in the way, or the socket cannot be made.
  // Peers of another user are closed unread; a peer's frame is read within the time limit and
  // the frame's cap, the peer gets a one-byte answer and the receiver the bytes.
  bool Start(const LSingleInstanceLock &lock, Receiver receiver);
  bool Start(const LSingleInstanceLock &lock, Receiver receiver, const SOptions &options);
  // Who gets the hand-overs from now on.
  void SetReceiver(Receiver receiver) { mReceiver = std::move(receiver); }
  // Stops listening and removes the socket (when it is still the one this listener made).
  void Stop();
  bool IsListening() const { return mFd >= 0; }
  const std::string &GetSocketPath() const { return mPath; }

  // One connection being read (defined where the loop serves it).
  struct SPeer;

 private:
  friend struct SListenerLoop;

  int mFd = -1;
  unsigned mWatch = 0;  // the GLib source of the listening socket
  std::string mPath;
  // The socket file this listener made, so that Stop never removes another one.
  dev_t mDevice = 0;
  ino_t mInode = 0;
  Receiver mReceiver;
  SOptions mOptions;
  std::vector<std::unique_ptr<SPeer>> mPeers;
};

}  // namespace ZR::Platform
