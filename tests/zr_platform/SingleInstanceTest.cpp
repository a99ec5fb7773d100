// One editor per user and display: the lock's folder, the display's key in the names of the lock
// and the socket, the lock, and a second start handing its command line to the first through the
// socket, which the first serves from the GLib main loop; the second start's bounded wait for a
// first that does not listen yet, and idle or bad peers.
#include <fcntl.h>
#include <glib.h>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "ZRFramework/Platform/HandOverFrame.h"
#include "ZRFramework/Platform/SingleInstance.h"
#include "ZRFramework/Threads/Clock.h"
#include "tests/support/MainLoopPump.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Platform {
namespace {

using Testing::ReadText;
using ZR::Testing::PumpPending;
using ZR::Testing::PumpUntil;
using Testing::TempFolder;
using Testing::WriteText;

constexpr const char *kBase = "TestEditorPrevent";

// The permission bits of the entry itself (a link is not followed); 0 when there is none.
mode_t EntryModeOf(const std::string &path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

bool IsSocket(const std::string &path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// A socket file that nothing listens on, as a crashed instance leaves it.
void MakeStaleSocket(const std::string &path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
  close(fd);
}

// A connection to the socket that the test writes raw bytes on.
int ConnectRaw(const std::string &path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Whether the listener has closed the connection: reading gives its end (or a reset).
bool PeerClosed(int fd, std::string &answer) {
  pollfd entry{fd, POLLIN, 0};
  if (poll(&entry, 1, 0) <= 0) return false;
  char buffer[16];
  const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n > 0) {
    answer.append(buffer, static_cast<size_t>(n));
    return false;
  }
  return n == 0 || errno != EAGAIN;
}

class EnvironmentGuard {
 public:
  ~EnvironmentGuard() {
    for (const auto &[name, value] : mSaved) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  void Set(const std::string &name, const char *value) {
    if (!mSaved.count(name)) {
      const char *old = std::getenv(name.c_str());
      mSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> mSaved;
};

// ---- The folder ----

TEST(SingleInstanceFolderTest, TheRuntimeFolderWhenTheSessionHasOne) {
  TempFolder runtime;
  EnvironmentGuard environment;
  environment.Set("XDG_RUNTIME_DIR", (runtime.Path() + "/").c_str());
  EXPECT_EQ(GetSingleInstanceFolder("trx88-editor"), runtime.Path());
}

struct FallbackCase {
  const char *label;
  // Prepares what lies at the fallback's name before the call; nothing: the call makes it.
  std::function<void(const std::string &path, const TempFolder &tmp)> prepare;
  bool used;
  bool needsRoot = false;
};

class SingleInstanceFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(SingleInstanceFallbackTest, UsesOnlyAFolderOfTheUserThatNobodyElseCanEnter) {
  const FallbackCase &c = GetParam();
  if (c.needsRoot && getuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
  TempFolder tmp;
  EnvironmentGuard environment;
  environment.Set("XDG_RUNTIME_DIR", nullptr);
  environment.Set("TMPDIR", tmp.Path().c_str());
  const mode_t oldMask = umask(0022);
  const std::string expected = tmp / ("trx88-editor-" + std::to_string(getuid()));
  if (c.prepare) c.prepare(expected, tmp);
  const std::string folder = GetSingleInstanceFolder("trx88-editor");
  umask(oldMask);
  if (c.used) {
    EXPECT_EQ(folder, expected);
    EXPECT_EQ(EntryModeOf(expected), 0700u);
  } else {
    EXPECT_EQ(folder, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fallbacks, SingleInstanceFallbackTest,
    ::testing::Values(
        FallbackCase{"made", nullptr, true},
        FallbackCase{"made despite a umask that takes the owner's bits",
                     [](const std::string &, const TempFolder &) { umask(0277); }, true},
        FallbackCase{"already there",
                     [](const std::string &path, const TempFolder &) { mkdir(path.c_str(), 0700); },
                     true},
        FallbackCase{"open to others",
                     [](const std::string &path, const TempFolder &) {
                       mkdir(path.c_str(), 0700);
                       chmod(path.c_str(), 0755);
                     },
                     false},
        FallbackCase{"a link to a folder of the user",
                     [](const std::string &path, const TempFolder &tmp) {
                       mkdir((tmp / "elsewhere").c_str(), 0700);
                       ASSERT_EQ(symlink((tmp / "elsewhere").c_str(), path.c_str()), 0);
                     },
                     false},
        FallbackCase{"a file", [](const std::string &path,
                                  const TempFolder &) { WriteText(path, "x"); },
                     false},
        FallbackCase{"another user's",
                     [](const std::string &path, const TempFolder &) {
                       mkdir(path.c_str(), 0700);
                       ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
                     },
                     false, true}),
    [](const auto &info) {
      std::string name;
      for (const char *c = info.param.label; *c; ++c) name += std::isalnum(*c) ? *c : '_';
      return name;
    });

// ---- The display's key ----

TEST(SingleInstanceDisplayKeyTest, NamesOfOneDisplayGiveOneKeyAndOtherDisplaysOthers) {
  // Each line is one display, written in the ways a user or a login may write it.
  const std::vector<std::vector<std::string>> displays = {
      {":0", ":0.0", ":0.1", "unix:0", "unix:0.2", "unix/:0", ":00"},
      {":1", ":1.0", "unix/unix:1"},
      {":51"},
      {"host.example:0", "HOST.Example:0.2", "tcp/host.example:0", "inet6/host.example:0"},
      {"host.example:1"},
      {"other.example:0"},
      {"localhost:10.0", "localhost:10", "tcp/:10"},
      {"wayland-0"},
      {"wayland-1"},
      {""},
  };
  std::map<std::string, std::string> displayOfKey;
  for (const std::vector<std::string> &names : displays) {
    const std::string key = GetSingleInstanceDisplayKey(names[0]);
    for (const std::string &name : names) {
      EXPECT_EQ(GetSingleInstanceDisplayKey(name), key) << name << " and " << names[0];
    }
    const auto [known, added] = displayOfKey.emplace(key, names[0]);
    EXPECT_TRUE(added) << names[0] << " has the key of " << known->second;
  }
}

TEST(SingleInstanceDisplayKeyTest, IsAFewLettersAndDigitsWhateverTheNameHolds) {
  // The key becomes part of two file names in the runtime folder.
  const std::string names[] = {
      ":0", ":2147483647", "host.example:0", "wayland-0", "", "/", "..", "../../.ssh/x:0",
      "/tmp/.X11-unix/X0", "a/b:0", ":0/..", "host\nname:0", ":99999999999999999999",
      std::string(5000, 'x') + ":0", std::string("nul\0inside:0", 13), "\xff\xfe:1"};
  const auto isLetterOrDigit = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  for (const std::string &name : names) {
    const std::string key = GetSingleInstanceDisplayKey(name);
    EXPECT_TRUE(!key.empty() && key.size() <= 17 &&
                std::all_of(key.begin(), key.end(), isLetterOrDigit))
        << "key \"" << key << "\" of a name of " << name.size() << " bytes";
  }
}

// ---- The lock ----

TEST(SingleInstanceLockTest, OneHolderAtATimeUntilItEnds) {
  TempFolder folder;
  auto first = std::make_unique<LSingleInstanceLock>();
  EXPECT_EQ(first->Acquire(folder.Path(), kBase), LSingleInstanceLock::Result::Held);
  EXPECT_EQ(first->Acquire(folder.Path(), kBase), LSingleInstanceLock::Result::Held);
  EXPECT_EQ(EntryModeOf(folder / "TestEditorPrevent.lock"), 0600u);

  LSingleInstanceLock second;
  EXPECT_EQ(second.Acquire(folder.Path(), kBase), LSingleInstanceLock::Result::Busy);
  EXPECT_FALSE(second.IsHeld());
  first.reset();
  EXPECT_EQ(second.Acquire(folder.Path(), kBase), LSingleInstanceLock::Result::Held);
}

TEST(SingleInstanceLockTest, FailsWithoutAFolderOrThroughALink) {
  TempFolder folder;
  LSingleInstanceLock lock;
  EXPECT_EQ(lock.Acquire("", kBase), LSingleInstanceLock::Result::Failed);
  EXPECT_EQ(lock.Acquire(folder / "missing", kBase), LSingleInstanceLock::Result::Failed);
  WriteText(folder / "target", "keep");
  ASSERT_EQ(symlink((folder / "target").c_str(), (folder / "TestEditorPrevent.lock").c_str()), 0);
  EXPECT_EQ(lock.Acquire(folder.Path(), kBase), LSingleInstanceLock::Result::Failed);
  EXPECT_EQ(ReadText(folder / "target"), "keep");
}

// ---- Start-up and hand-over ----

// The clock of a second start that waits: time moves only by its pauses, and at a chosen time
// something happens on the test's thread (the first instance's), which the waiting start then
// sees. The start pauses until it has happened.
class CSteppedClock final : public IClock {
 public:
  uint32_t GetTime() override { return mNow.load(); }
  void Sleep(uint32_t milliseconds) override {
    mNow.fetch_add(milliseconds);
    if (mEventAt.has_value() && mNow.load() >= *mEventAt && !mEventAsked.exchange(true)) {
      g_main_context_wakeup(nullptr);
      mEventDone.get_future().wait_for(ZR::Testing::kWaitLimit);
    }
  }
  bool WaitFor(std::unique_lock<std::mutex> &, std::condition_variable &, uint32_t,
               const std::function<bool()> &ready) override {
    return ready();
  }

  // Called by the test's thread as it serves the loop: runs the event once it is due.
  void RunEventWhenDue(const std::function<void()> &event) {
    if (mEventAsked.load() && !mEventRun) {
      mEventRun = true;
      event();
      mEventDone.set_value();
    }
  }

  std::atomic<uint32_t> mNow{0};
  std::optional<uint32_t> mEventAt;

 private:
  std::atomic<bool> mEventAsked{false};
  bool mEventRun = false;
  std::promise<void> mEventDone;
};

class SingleInstanceTest : public ::testing::Test {
 protected:
  std::string SocketPath() const { return GetSingleInstanceSocketPath(mFolder.Path(), kBase); }

  void Hold() {
    ASSERT_EQ(mFirstLock->Acquire(mFolder.Path(), kBase), LSingleInstanceLock::Result::Held);
  }
  // Starts listening beside the first instance's lock and records what arrives.
  void Listen(const LSingleInstanceListener::SOptions &options = {}) {
    Hold();
    ASSERT_TRUE(mListener.Start(
        *mFirstLock, [this](const SHandOver &handOver) { mReceived.push_back(handOver); },
        options));
  }

  // A second start on another thread, while this one serves the loop (and runs the clock's
  // event, when there is one).
  StartRole SecondStart(const std::string &commandLine, std::string *whyNot = nullptr,
                        const std::function<void()> &event = nullptr) {
    StartRole role = StartRole::First;
    std::atomic<bool> done{false};
    std::thread second([&] {
      role = DecideStartRole(mFolder.Path(), kBase, commandLine, mSecondLock, whyNot);
      done.store(true);
      g_main_context_wakeup(nullptr);
    });
    EXPECT_TRUE(PumpUntil([&] {
      if (event) mClock.RunEventWhenDue(event);
      return done.load();
    }));
    second.join();
    return role;
  }

  TempFolder mFolder;
  std::unique_ptr<LSingleInstanceLock> mFirstLock = std::make_unique<LSingleInstanceLock>();
  LSingleInstanceLock mSecondLock;
  LSingleInstanceListener mListener;
  std::vector<SHandOver> mReceived;
  CSteppedClock mClock;
};

TEST_F(SingleInstanceTest, TheFirstStartTakesTheLock) {
  LSingleInstanceLock lock;
  EXPECT_EQ(DecideStartRole(mFolder.Path(), kBase, "trx88-editor", lock), StartRole::First);
  EXPECT_TRUE(lock.IsHeld());
}

TEST_F(SingleInstanceTest, WithoutAFolderEveryStartRunsAlone) {
  LSingleInstanceLock lock;
  EXPECT_EQ(DecideStartRole("", kBase, "trx88-editor", lock), StartRole::Alone);
  EXPECT_FALSE(lock.IsHeld());
}

TEST_F(SingleInstanceTest, ASecondStartHandsItsCommandLineOverAndEnds) {
  Listen();
  EXPECT_EQ(EntryModeOf(SocketPath()), 0600u);
  EXPECT_EQ(SecondStart("trx88-editor /home/u/song.TRX88"), StartRole::HandedOver);
  EXPECT_FALSE(mSecondLock.IsHeld());
  ASSERT_EQ(mReceived.size(), 1u);
  EXPECT_EQ(mReceived[0].payload, std::string("trx88-editor /home/u/song.TRX88") + '\0');
  EXPECT_FALSE(mReceived[0].IsCut());
}

TEST_F(SingleInstanceTest, ACommandLineTooLongForAFrameArrivesMarkedCut) {
  Listen();
  const std::string line = "trx88-editor " + std::string(100 * 1000 - 13, 'p');
  EXPECT_EQ(SecondStart(line), StartRole::HandedOver);
  ASSERT_EQ(mReceived.size(), 1u);
  EXPECT_TRUE(mReceived[0].IsCut());
  EXPECT_EQ(mReceived[0].payload.size(), kHandOverMaxPayload);
  EXPECT_EQ(mReceived[0].sentSize, 100 * 1000 + 1u);
}

// What a second start meets while the lock is held: the holder may start listening, or end,
// during the wait, or neither. The wait is bounded on the program's clock.
struct WaitCase {
  const char *label;
  bool staleSocket;          // a socket that nobody listens on lies there, as a crash leaves it
  std::optional<uint32_t> at;  // when the holder does something, on the start's clock
  bool listens;              // ... starts listening; else it ends (and lets go of the lock)
  StartRole role;
};

class SingleInstanceWaitTest : public SingleInstanceTest,
                               public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SingleInstanceWaitTest, ASecondStartWaitsForTheHolderWithinItsBound) {
  const WaitCase &c = GetParam();
  Hold();
  if (c.staleSocket) MakeStaleSocket(SocketPath());
  mClock.mEventAt = c.at;
  CAutoClock clock(mClock);
  std::string whyNot;
  const StartRole role = SecondStart("trx88-editor song.TRX88", &whyNot, [&] {
    if (c.listens) {
      mListener.Start(*mFirstLock,
                      [this](const SHandOver &handOver) { mReceived.push_back(handOver); });
    } else {
      mFirstLock.reset();
    }
  });
  EXPECT_EQ(role, c.role);
  EXPECT_EQ(mSecondLock.IsHeld(), c.role == StartRole::First);
  EXPECT_EQ(mReceived.size(), c.role == StartRole::HandedOver ? 1u : 0u);
  if (c.role == StartRole::NotHandedOver) {
    // It gave up at its bound, no earlier, and said why.
    EXPECT_GE(mClock.mNow.load(), kHandOverBound.count());
    EXPECT_LT(mClock.mNow.load(), kHandOverBound.count() + 2 * kHandOverRetryPauseMs);
    EXPECT_NE(whyNot.find("has not listened on " + SocketPath() + " for 5 s"), std::string::npos)
        << whyNot;
    EXPECT_EQ(IsSocket(SocketPath()), c.staleSocket);
  } else {
    EXPECT_LT(mClock.mNow.load(), kHandOverBound.count());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Holders, SingleInstanceWaitTest,
    ::testing::Values(WaitCase{"NeverListens", false, std::nullopt, false, StartRole::NotHandedOver},
                      WaitCase{"NeverListensOnItsStaleSocket", true, std::nullopt, false,
                               StartRole::NotHandedOver},
                      WaitCase{"ListensAMomentLater", false, 100, true, StartRole::HandedOver},
                      WaitCase{"ListensJustBeforeTheBound", true, 4980, true, StartRole::HandedOver},
                      WaitCase{"Ends", false, 1000, false, StartRole::First}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(SingleInstanceTest, AHolderThatNeverAnswersIsGivenUpOnAtTheBound) {
  // It listens, but its loop does not run (a first instance stuck in a long step).
  Listen();
  StartRole role = StartRole::First;
  std::string whyNot;
  std::thread second([&] {
    role = DecideStartRole(mFolder.Path(), kBase, "trx88-editor", mSecondLock, &whyNot,
                           std::chrono::milliseconds(300));
  });
  second.join();
  EXPECT_EQ(role, StartRole::NotHandedOver);
  EXPECT_NE(whyNot.find("has not taken the command line within 1 s"), std::string::npos) << whyNot;
  EXPECT_FALSE(mSecondLock.IsHeld());
}

// Another program of the user holding connections open without a word.
std::vector<int> ConnectIdle(const std::string &path, size_t count) {
  std::vector<int> idle;
  for (size_t i = 0; i < count; ++i) idle.push_back(ConnectRaw(path));
  PumpPending();
  return idle;
}

TEST_F(SingleInstanceTest, IdleConnectionsOfAnotherProgramDoNotShutALaterStartOut) {
  // Idle peers that would stay for long: a later start still gets in at once.
  LSingleInstanceListener::SOptions options;
  options.readTimeout = std::chrono::minutes(1);
  Listen(options);
  const std::vector<int> idle = ConnectIdle(SocketPath(), options.maxPeers);
  ASSERT_EQ(std::count(idle.begin(), idle.end(), -1), 0);
  EXPECT_EQ(SecondStart("trx88-editor"), StartRole::HandedOver);
  ASSERT_EQ(mReceived.size(), 1u);
  EXPECT_EQ(mReceived[0].payload, std::string("trx88-editor") + '\0');
  // The one that had waited longest made way; the others are still being waited for.
  std::string answer;
  EXPECT_TRUE(PeerClosed(idle[0], answer));
  for (size_t i = 1; i < idle.size(); ++i) EXPECT_FALSE(PeerClosed(idle[i], answer)) << i;
  EXPECT_EQ(answer, "");
  for (const int fd : idle) close(fd);
}

TEST_F(SingleInstanceTest, IdleConnectionsAreClosedWellWithinALaterStartsBound) {
  // Closed by the read time-out, which leaves a later start more than half its bound: how long
  // the closing takes in real time depends on the machine.
  EXPECT_LT(LSingleInstanceListener::SOptions().readTimeout, kHandOverBound / 2);
  Listen();
  const std::vector<int> idle = ConnectIdle(SocketPath(), LSingleInstanceListener::SOptions().maxPeers);
  std::string answer;
  EXPECT_TRUE(PumpUntil([&] {
    return std::all_of(idle.begin(), idle.end(), [&](int fd) { return PeerClosed(fd, answer); });
  }));
  EXPECT_EQ(answer, "");
  for (const int fd : idle) close(fd);
}

TEST_F(SingleInstanceTest, OnlyTheLockHolderReplacesAStaleSocket) {
  MakeStaleSocket(SocketPath());
  LSingleInstanceLock notHeld;
  EXPECT_FALSE(mListener.Start(notHeld, nullptr));
  EXPECT_TRUE(IsSocket(SocketPath()));

  Listen();
  EXPECT_EQ(SecondStart("again"), StartRole::HandedOver);
  EXPECT_EQ(mReceived.size(), 1u);
}

TEST_F(SingleInstanceTest, AFileInTheSocketsPlaceIsLeftAloneAndNothingListens) {
  WriteText(SocketPath(), "not a socket");
  Hold();
  EXPECT_FALSE(mListener.Start(*mFirstLock, nullptr));
  EXPECT_EQ(ReadText(SocketPath()), "not a socket");
}

TEST_F(SingleInstanceTest, StoppingRemovesOnlyTheListenersOwnSocket) {
  Listen();
  mListener.Stop();
  EXPECT_FALSE(IsSocket(SocketPath()));

  Listen();
  ASSERT_EQ(unlink(SocketPath().c_str()), 0);
  WriteText(SocketPath(), "someone else's");
  mListener.Stop();
  EXPECT_EQ(ReadText(SocketPath()), "someone else's");
}

struct BadPeerCase {
  const char *label;
  std::vector<uint8_t> bytes;
};

class SingleInstanceBadPeerTest : public SingleInstanceTest,
                                  public ::testing::WithParamInterface<BadPeerCase> {};

TEST_P(SingleInstanceBadPeerTest, IsClosedWithoutAnAnswerAndNothingIsPassedOn) {
  LSingleInstanceListener::SOptions options;
  options.readTimeout = std::chrono::milliseconds(100);
  Listen(options);
  const int fd = ConnectRaw(SocketPath());
  ASSERT_GE(fd, 0);
  const std::vector<uint8_t> &bytes = GetParam().bytes;
  ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  std::string answer;
  EXPECT_TRUE(PumpUntil([&] { return PeerClosed(fd, answer); }));
  close(fd);
  EXPECT_EQ(answer, "");
  EXPECT_TRUE(mReceived.empty());

  // The listener goes on serving well-formed peers.
  EXPECT_EQ(SecondStart("after"), StartRole::HandedOver);
  EXPECT_EQ(mReceived.size(), 1u);
}

std::vector<uint8_t> Header(uint32_t id, uint32_t count) {
  std::vector<uint8_t> bytes;
  for (uint32_t value : {id, count}) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
  }
  return bytes;
}

std::vector<uint8_t> CutFrameWithoutNul() {
  std::vector<uint8_t> bytes = Header(1125, kHandOverMaxPayload + 1);
  bytes.resize(bytes.size() + kHandOverMaxPayload, 'z');
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Peers, SingleInstanceBadPeerTest,
    ::testing::Values(BadPeerCase{"AnotherId", Header(7, 2)},
                      BadPeerCase{"CutWithoutANulAtTheEnd", CutFrameWithoutNul()},
                      BadPeerCase{"SilentAfterTheHeaderOfACutFrame",
                                  Header(1125, kHandOverMaxPayload + 1)},
                      BadPeerCase{"SilentAfterHalfAFrame", Header(1125, 100)},
                      BadPeerCase{"SilentFromTheStart", {}}),
    [](const auto &info) { return std::string(info.param.label); });

// A peer of another user: the test's listener sits in a folder and on a socket anyone may reach
// (the program's own are the user's alone), so that only the peer check stands in the way.
TEST_F(SingleInstanceTest, APeerOfAnotherUserIsClosedUnread) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to run a peer as another user";
  TempFolder open;
  ASSERT_EQ(chmod(open.Path().c_str(), 0755), 0);
  ASSERT_EQ(mFirstLock->Acquire(open.Path(), kBase), LSingleInstanceLock::Result::Held);
  LSingleInstanceListener::SOptions options;
  options.socketMode = 0666;
  ASSERT_TRUE(mListener.Start(
      *mFirstLock, [this](const SHandOver &handOver) { mReceived.push_back(handOver); },
      options));
  const std::string path = GetSingleInstanceSocketPath(open.Path(), kBase);

  for (const uid_t uid : {uid_t{65534}, getuid()}) {
    const pid_t child = fork();
    if (child == 0) {
      if (uid != getuid() && (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0)) {
        _exit(10);
      }
      _exit(static_cast<int>(
          SendToRunningInstance(path, "from " + std::to_string(uid), ZR::Testing::kWaitLimit)));
    }
    ASSERT_GT(child, 0);
    int status = -1;
    EXPECT_TRUE(PumpUntil([&] { return waitpid(child, &status, WNOHANG) == child; }));
    ASSERT_TRUE(WIFEXITED(status));
    const auto expected = uid == getuid() ? HandOverResult::Delivered : HandOverResult::NoAnswer;
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(expected)) << "peer of user " << uid;
  }
  ASSERT_EQ(mReceived.size(), 1u);
  EXPECT_EQ(mReceived[0].payload, "from 0" + std::string(1, '\0'));
}

TEST_F(SingleInstanceTest, TheReceiverMayStopTheListener) {
  Hold();
  ASSERT_TRUE(mListener.Start(*mFirstLock, [this](const SHandOver &handOver) {
    mReceived.push_back(handOver);
    mListener.Stop();
  }));
  EXPECT_EQ(SecondStart("one"), StartRole::HandedOver);
  EXPECT_EQ(mReceived.size(), 1u);
  EXPECT_FALSE(mListener.IsListening());
  EXPECT_FALSE(IsSocket(SocketPath()));
}

}  // namespace
}  // namespace ZR::Platform
