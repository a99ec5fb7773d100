// The MIDI manager end to end on a running JACK server (scripts/test starts one): the controller
// emulator runs as a program of its own (trx88_peer --emulate) under the controller's name, the
// manager finds it through the JACK backend, gets a project from one slot and sends one to
// another, and the emulator's command lines tell what it holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "ZRFramework/Midi/MidiComm.h"
#include "ZRFramework/Platform/Jack/JackMidiBackend.h"
#include "tests/trx88_engine/EngineTestSupport.h"

extern char **environ;

namespace trx88_engine_test {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kWait = 10s;
// A JACK server may drop the events of a disturbed cycle. Like the dialogs, the test repeats an
// exchange that got no answer a few times, so that it fails for the manager's faults and not the
// server's.
constexpr int kAttempts = 3;
constexpr auto kAttemptWait = 3s;

// The emulator program with pipes to its standard input and from its standard output.
class EmulatorProgram {
 public:
  EmulatorProgram() = default;
  EmulatorProgram(const EmulatorProgram &) = delete;
  EmulatorProgram &operator=(const EmulatorProgram &) = delete;

  // Empty when the program runs and has said READY; otherwise what went wrong.
  std::string Start(const std::vector<std::string> &arguments) {
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) return "pipe failed";
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
      ::close(toChild[0]);
      ::close(toChild[1]);
      return "pipe failed";
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    std::vector<std::string> all{ZR_TRX88_PEER_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&mPid, ZR_TRX88_PEER_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    mInput = toChild[1];
    mOutput = fromChild[0];
    if (spawned != 0) {
      mPid = -1;
      return "the emulator could not be started";
    }
    const std::string line = WaitForLine("READY ", kWait);
    if (line.empty()) return "the emulator did not say READY (is a JACK server running?)";
    mName = line.substr(6);
    return {};
  }

  // Sends a command line; the first answer line that starts with prefix (RECEIVED lines in
  // between are skipped), or empty.
  std::string Ask(const std::string &command, const std::string &prefix) {
    const std::string line = command + "\n";
    if (::write(mInput, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
    return WaitForLine(prefix, kWait);
  }

  // The first line from now on that starts with prefix or contains text; empty at the limit.
  std::string WaitForLine(const std::string &prefix, SteadyClock::duration limit) {
    return Find([&](const std::string &l) { return l.rfind(prefix, 0) == 0; }, limit);
  }
  std::string WaitForLineWith(const std::string &text, SteadyClock::duration limit) {
    return Find([&](const std::string &l) { return l.find(text) != std::string::npos; }, limit);
  }

  // Ends the program with SIGTERM (a client killed outright disturbs the server for a while);
  // true when it exited with status 0.
  bool Stop() {
    if (mPid <= 0) return false;
    ::kill(mPid, SIGTERM);
    const auto deadline = SteadyClock::now() + kWait;
    std::string rest;
    while (ReadLine(deadline, rest)) {
    }
    if (!mEnded) ::kill(mPid, SIGKILL);
    int status = 0;
    ::waitpid(mPid, &status, 0);
    mPid = -1;
    return mEnded && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  ~EmulatorProgram() {
    Stop();
    for (int fd : {mInput, mOutput}) {
      if (fd >= 0) ::close(fd);
    }
  }

  const std::string &GetName() const { return mName; }

 private:
  template <class Match>
  std::string Find(Match match, SteadyClock::duration limit) {
    const auto deadline = SteadyClock::now() + limit;
    std::string line;
    while (ReadLine(deadline, line)) {
      if (match(line)) return line;
    }
    return {};
  }

  // One line without its newline; false at the deadline or the end of the output.
  bool ReadLine(SteadyClock::time_point deadline, std::string &line) {
    line.clear();
    for (;;) {
      const size_t newline = mBuffer.find('\n');
      if (newline != std::string::npos) {
        line = mBuffer.substr(0, newline);
        mBuffer.erase(0, newline + 1);
        return true;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
      if (left.count() <= 0 || mEnded || mOutput < 0) return false;
      pollfd descriptor{mOutput, POLLIN, 0};
      if (::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[4096];
      const ssize_t n = ::read(mOutput, chunk, sizeof chunk);
      if (n <= 0) {
        mEnded = true;
        return false;
      }
      mBuffer.append(chunk, static_cast<size_t>(n));
    }
  }

  pid_t mPid = -1;
  int mInput = -1;
  int mOutput = -1;
  bool mEnded = false;
  std::string mBuffer;
  std::string mName;
};

// The slot's 880 bytes from the emulator's answer to "slot N".
std::optional<Wire::ProjectBytes> AskSlot(EmulatorProgram &emulator, int slot) {
  const std::string prefix = "SLOT " + std::to_string(slot) + " ";
  const std::string line = emulator.Ask("slot " + std::to_string(slot), prefix);
  if (line.empty()) return std::nullopt;
  const std::optional<std::vector<uint8_t>> bytes = Wire::FromHex(line.substr(prefix.size()));
  if (!bytes || bytes->size() != Wire::kProjectSize) return std::nullopt;
  Wire::ProjectBytes project;
  std::copy(bytes->begin(), bytes->end(), project.begin());
  return project;
}

class MidiManagerJackTest : public EngineFixture {
 protected:
  void SetUp() override {
    // A write to an emulator that has died must fail the test, not end it.
    ::signal(SIGPIPE, SIG_IGN);
    ASSERT_TRUE(mBackend->IsServerConnected())
        << "no JACK server runs; start one with: jackd -r -S -d dummy -r 48000 -p 128";
    // Under the controller's own name: the manager looks for nothing else.
    ASSERT_EQ(mEmulator.Start({"--emulate", "--slot", "all:pattern"}), "");
    ASSERT_EQ(mEmulator.GetName(), "TRX88")
        << "another client holds the name TRX88 on this JACK server";
    ZR::SetMidiCommBackend(mBackend);
    ZR::LMidiManager::Create(mManager);
    ASSERT_FALSE(mManager.IsNull());
    const auto comm = ZR::RCPtr<ZR::LMidiComm>::Downcast(mManager->GetMidiComm());
    ASSERT_EQ(&comm->GetBackend(), mBackend.get());
    ASSERT_TRUE(mManager->ArePortsOpen()) << "the emulator's ports were not found";
  }

  void TearDown() override {
    if (!mManager.IsNull()) {
      ZR::RCPtr<ZR::LMidiCommInterface> comm = mManager->GetMidiComm();
      mManager->ClosePorts();
      mManager.Reset();
      // The comm object goes with its last holder here, so that the next test's manager gets
      // one on its own backend; a delivery still under way holds it for a moment.
      const auto deadline = SteadyClock::now() + kWait;
      while (comm->GetRefCount() - comm->GetInternalRefCount() > 1 &&
             SteadyClock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
      }
      EXPECT_EQ(comm->GetRefCount() - comm->GetInternalRefCount(), 1);
    }
    ZR::SetMidiCommBackend(nullptr);
    EXPECT_TRUE(mEmulator.Stop()) << "the emulator did not end cleanly on SIGTERM";
  }

  std::shared_ptr<ZR::LJackMidiBackend> mBackend = std::make_shared<ZR::LJackMidiBackend>();
  EmulatorProgram mEmulator;
  ZR::RCPtr<ZR::LMidiManager> mManager;
};

TEST_F(MidiManagerJackTest, GetsAProjectFromASlot) {
  int32_t result = -3;
  for (int attempt = 1; attempt <= kAttempts && result == -3; ++attempt) {
    result = mManager->GetPresetFromMidiDevice(3);
    if (result == -3) std::fprintf(stderr, "attempt %d of a get got no answer\n", attempt);
  }
  ASSERT_EQ(result, 0);
  const std::optional<Wire::ProjectBytes> slot = AskSlot(mEmulator, 3);
  ASSERT_TRUE(slot.has_value());
  ExpectProject(*slot);
}

TEST_F(MidiManagerJackTest, SendsAProjectToASlot) {
  SetProject(Wire::MakePatternProject(77));
  bool stored = false;
  for (int attempt = 1; attempt <= kAttempts && !stored; ++attempt) {
    const int32_t result = mManager->SendPresetToMidiDevice(5);
    if (result == -3) continue;  // the firmware check got no answer
    ASSERT_GE(result, 0);
    stored = mEmulator.WaitForLineWith("project-dump accepted slot=5", kAttemptWait) != "";
  }
  ASSERT_TRUE(stored) << "the emulator did not take the dump";
  const std::optional<Wire::ProjectBytes> slot = AskSlot(mEmulator, 5);
  ASSERT_TRUE(slot.has_value());
  ExpectProject(*slot);
  EXPECT_EQ(*slot, Wire::MakePatternProject(77));
}

}  // namespace
}  // namespace trx88_engine_test
