// The JACK backend against a running JACK server (scripts/test starts one): with the test peer
// program as the controller, and with clients of this process playing devices and strangers.
#include "ZRFramework/Platform/Jack/JackMidiBackend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ZRFramework/Midi/MidiBackendSelection.h"
#include "ZRFramework/Platform/Alsa/AlsaMidiBackend.h"
#include "ZRFramework/Platform/Jack/JackMidiClient.h"
#include "ZRFramework/Platform/Midi/MidiBytes.h"
#include "ZRFramework/Threads/Clock.h"
#include "tests/support/ManualClock.h"
#include "tests/support/MidiTestReceiver.h"
#include "tests/support/trx88_peer/PeerProcess.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using PeerProcess = ZR::Testing::CPeerProcess;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Upper bound for a single wait. It is reached when something failed, so it costs no time in a
// passing run.
constexpr auto kWait = Testing::kWaitLimit;

// A JACK server in its default, asynchronous mode drops the events of a cycle now and then when
// a client is late (one started with -S does not). A transfer that lost events is therefore
// repeated, a few times at most: these tests are to fail for our faults, not for the server's.
constexpr int kAttempts = 3;
// An attempt whose events were lost ends after its share of the wait.
constexpr auto kAttemptWait = Testing::kWaitLimit / kAttempts;

// Runs the transfer until it reports success, at most kAttempts times. The callable may therefore
// run again after a partial delivery: it has to clear what it collected, count from a fresh
// starting point or build its objects anew.
template <class Transfer>
bool TransferredWithinAttempts(Transfer transfer) {
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (transfer()) {
      return true;
    }
    std::fprintf(stderr, "attempt %d of a JACK transfer lost events\n", attempt);
  }
  return false;
}

// JACK client names are shared by everything on the server. The process id keeps parallel test
// programs apart, and the counter keeps apart the clients of one process.
std::string UniqueName(const std::string &base) {
  static std::atomic<int> counter{0};
  return base + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// Writes two digits per byte, high half first, so 0x3C becomes "3C". The peer takes its start-up
// message in this form on its command line.
std::string Hex(const std::vector<uint8_t> &bytes) {
  static const char *digits = "0123456789ABCDEF";
  std::string text;
  for (uint8_t byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0xF];
  }
  return text;
}

// Holds the backend under test, a second JACK client that acts as the outside world, and a
// receiver for input. The mutex and condition variable turn the helper's connection callbacks into
// wake-ups for WaitUntil.
class JackMidiBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A missing server fails the test instead of skipping it, so a run without JACK cannot pass
    // unnoticed.
    ASSERT_TRUE(mBackend.IsServerConnected())
        << "no JACK server runs; start one with: jackd -r -d dummy -r 48000 -p 128";
    std::string error;
    // A client of this process that plays devices and strangers, and tells when connections
    // change anywhere in the graph.
    mHelper = LJackMidiClient::Open(UniqueName("zr-midi-test"), false, &error);
    ASSERT_NE(mHelper, nullptr) << error;
    // The handler takes the mutex and lets it go at once. That is enough to keep a notification
    // from falling between a waiter's look at its condition and the start of its wait, where it
    // would be lost.
    mHelper->SetConnectionHandler([this] {
      { std::lock_guard<std::mutex> lock(mGraphMutex); }
      mGraphChanged.notify_all();
    });
  }

  // The handler uses the mutex and the condition variable, which are declared after mHelper and so
  // are destroyed before it. Taking the handler off here keeps a late callback from touching them.
  void TearDown() override {
    if (mHelper) {
      mHelper->SetConnectionHandler({});
    }
  }

  // Waits, bounded, until the condition holds, looking again whenever a connection changes.
  template <class Condition>
  bool WaitUntil(Condition condition, Clock::duration timeout = kWait) {
    // The condition is looked at before the deadline, so it gets at least one look even with a
    // timeout of zero. It runs with mGraphMutex held and must not take that mutex itself.
    const auto deadline = Clock::now() + timeout;
    std::unique_lock<std::mutex> lock(mGraphMutex);
    while (!condition()) {
      if (Clock::now() >= deadline) {
        return false;
      }
      // The short limit makes this a poll as well, which covers changes that come without a
      // connection callback, such as a port that merely appears.
      mGraphChanged.wait_for(lock, 20ms);
    }
    return true;
  }

  // Takes a fresh listing on each call and returns the first port of that name, so it can be used
  // inside WaitUntil to watch a port come or go.
  std::optional<MidiPortInfo> Find(MidiPortDirection direction, const std::string &name) {
    std::vector<MidiPortInfo> ports;
    if (direction == MidiPortDirection::kInput) {
      mBackend.GetInputPorts(ports);
    } else {
      mBackend.GetOutputPorts(ports);
    }
    for (const MidiPortInfo &port : ports) {
      if (port.name == name) {
        return port;
      }
    }
    return std::nullopt;
  }

  // For ports that must be there. A missing one is recorded as a failure, and an empty entry is
  // returned so that the test goes on to its next check instead of reading an empty optional.
  MidiPortInfo Listed(MidiPortDirection direction, const std::string &name) {
    const std::optional<MidiPortInfo> port = Find(direction, name);
    EXPECT_TRUE(port.has_value()) << name << " is not listed";
    return port.value_or(MidiPortInfo{});
  }

  LJackMidiBackend mBackend;
  std::shared_ptr<LJackMidiClient> mHelper;
  std::mutex mGraphMutex;
  std::condition_variable mGraphChanged;
  MidiTestReceiver mReceiver;
};

// An input is opened first, because without a port of our own in the graph the check that none is
// listed would prove nothing.
TEST_F(JackMidiBackendTest, ListsThePeersPortsUnderItsClientNameAndNeverItsOwn) {
  PeerProcess peer;
  ASSERT_EQ(peer.Start({"--name", UniqueName("TRX88")}), "");
  const MidiPortInfo input = Listed(MidiPortDirection::kInput, peer.GetName());
  const MidiPortInfo output = Listed(MidiPortDirection::kOutput, peer.GetName());
  std::unique_ptr<IMidiInputPort> opened;
  ASSERT_EQ(mBackend.OpenInput(input, mReceiver, opened), MMSYSERR_NOERROR);
  EXPECT_TRUE(opened->IsValid());

  const std::string own = mBackend.GetClientName();
  EXPECT_EQ(own.find("TRX88"), std::string::npos);
  for (MidiPortDirection direction : {MidiPortDirection::kInput, MidiPortDirection::kOutput}) {
    std::vector<MidiPortInfo> ports;
    direction == MidiPortDirection::kInput ? mBackend.GetInputPorts(ports)
                                           : mBackend.GetOutputPorts(ports);
    for (const MidiPortInfo &port : ports) {
      // rfind with position 0 looks at the start of the string alone, so a result of 0 means that
      // the id begins with our client name and a colon.
      EXPECT_NE(port.id.rfind(own + ":", 0), 0u) << "our own port is listed: " << port.id;
    }
  }
}

// Sends one long message through the output and expects the same bytes back on the input, so a
// single test covers both directions.
TEST_F(JackMidiBackendTest, ExchangesA1015ByteSysExWithThePeerBothWaysWhole) {
  PeerProcess peer;
  ASSERT_EQ(peer.Start({"--name", UniqueName("TRX88")}), "");
  std::unique_ptr<IMidiInputPort> input;
  ASSERT_EQ(mBackend.OpenInput(Listed(MidiPortDirection::kInput, peer.GetName()), mReceiver,
                               input),
            MMSYSERR_NOERROR);
  ASSERT_EQ(input->Start(), MMSYSERR_NOERROR);
  std::unique_ptr<IMidiOutputPort> output;
  ASSERT_EQ(mBackend.OpenOutput(Listed(MidiPortDirection::kOutput, peer.GetName()), output),
            MMSYSERR_NOERROR);
  // The peer echoes only a message it received whole, and we take back only a whole one.
  const std::vector<uint8_t> message = MakeSysEx(1015, 9);
  EXPECT_TRUE(TransferredWithinAttempts([&] {
    // Counted anew in each attempt, so that a message from an earlier one is not taken for the
    // answer to this one.
    const size_t before = mReceiver.Messages().size();
    EXPECT_EQ(output->SendLongMessage(message.data(), message.size(), Testing::kWaitLimitMs),
              MMSYSERR_NOERROR);
    return mReceiver.WaitForMessages(before + 1, kAttemptWait) &&
           mReceiver.Messages().back() == message;
  })) << "the peer's echo did not come back whole";
  // A SysEx cut up wrongly could leave pieces that look like short messages; none may appear.
  EXPECT_TRUE(mReceiver.Shorts().empty());
  EXPECT_TRUE(peer.Stop()) << "the peer did not end cleanly on SIGTERM";
}

TEST_F(JackMidiBackendTest, ThePeerSendsItsStartUpMessageOnceConnected) {
  const std::vector<uint8_t> startUp = MakeSysEx(1015, 5);
  // The message is sent on connecting, so sending it again takes a new peer. Peer, receiver and
  // ports are therefore made inside the attempt.
  EXPECT_TRUE(TransferredWithinAttempts([&] {
    PeerProcess peer;
    EXPECT_EQ(peer.Start({"--name", UniqueName("TRX88"), "--send", Hex(startUp)}), "");
    // Declared before the input port, so that it outlives the port that delivers into it.
    MidiTestReceiver receiver;
    std::unique_ptr<IMidiInputPort> input;
    std::unique_ptr<IMidiOutputPort> output;
    if (mBackend.OpenInput(Listed(MidiPortDirection::kInput, peer.GetName()), receiver, input) !=
            MMSYSERR_NOERROR ||
        input->Start() != MMSYSERR_NOERROR ||
        mBackend.OpenOutput(Listed(MidiPortDirection::kOutput, peer.GetName()), output) !=
            MMSYSERR_NOERROR) {
      // The ASSERT macros return without a value and cannot be used in a lambda that returns bool,
      // hence the recorded failure and the explicit return.
      ADD_FAILURE() << "the peer's ports did not open";
      return false;
    }
    // The peer sends once both of its ports are connected.
    const bool whole =
        receiver.WaitForMessages(1, kAttemptWait) && receiver.Messages()[0] == startUp;
    input.reset();
    output.reset();
    EXPECT_TRUE(peer.Stop()) << "the peer did not end cleanly on SIGTERM";
    return whole;
  })) << "the peer's start-up message did not come whole";
}

// Both ports are valid before the peer stops, so the later checks show a change. The listing is
// polled because the server removes a client's ports in its own time.
TEST_F(JackMidiBackendTest, ThePeersPortsVanishWhenItExits) {
  PeerProcess peer;
  ASSERT_EQ(peer.Start({"--name", UniqueName("TRX88")}), "");
  const std::string name = peer.GetName();
  std::unique_ptr<IMidiInputPort> input;
  std::unique_ptr<IMidiOutputPort> output;
  ASSERT_EQ(mBackend.OpenInput(Listed(MidiPortDirection::kInput, name), mReceiver, input),
            MMSYSERR_NOERROR);
  ASSERT_EQ(mBackend.OpenOutput(Listed(MidiPortDirection::kOutput, name), output),
            MMSYSERR_NOERROR);
  ASSERT_TRUE(input->IsValid());
  ASSERT_TRUE(output->IsValid());

  ASSERT_TRUE(peer.Stop());
  EXPECT_TRUE(WaitUntil([&] {
    return !Find(MidiPortDirection::kInput, name) && !Find(MidiPortDirection::kOutput, name);
  })) << "the peer's ports are still listed";
  EXPECT_FALSE(input->IsValid());
  EXPECT_FALSE(output->IsValid());
}

// Two clients are connected to one input here, the peer as the chosen device and the helper as a
// stranger. The backend must cut the stranger off, drop what it sent meanwhile, and keep the
// device's connection working.
TEST_F(JackMidiBackendTest, CutsAStrangersConnectionToItsInputAndNeverPassesItsInput) {
  PeerProcess peer;
  ASSERT_EQ(peer.Start({"--name", UniqueName("TRX88")}), "");
  std::unique_ptr<IMidiInputPort> input;
  std::unique_ptr<IMidiOutputPort> output;
  ASSERT_EQ(mBackend.OpenInput(Listed(MidiPortDirection::kInput, peer.GetName()), mReceiver,
                               input),
            MMSYSERR_NOERROR);
  ASSERT_EQ(input->Start(), MMSYSERR_NOERROR);
  ASSERT_EQ(mBackend.OpenOutput(Listed(MidiPortDirection::kOutput, peer.GetName()), output),
            MMSYSERR_NOERROR);

  // Our input port, as another client sees it.
  std::string ownInput;
  // The argument false asks for ports that can be written to, which is how a client's input looks
  // from outside. The backend is foreign to the helper, so its ports are in this list.
  for (const JackPortEntry &entry : mHelper->ListForeignMidiPorts(false)) {
    if (entry.clientName == mBackend.GetClientName()) {
      ownInput = entry.fullName;
    }
  }
  ASSERT_FALSE(ownInput.empty());
  auto stranger = mHelper->RegisterOutput("stranger");
  ASSERT_NE(stranger, nullptr);
  // A note-on rather than a SysEx, so that a leak would show among the short messages, where the
  // peer's echo leaves nothing.
  const std::vector<uint8_t> junk = {0x90, 0x01, 0x01};
  ASSERT_EQ(mHelper->Connect(stranger->GetFullName(), ownInput), 0);
  // Whatever the stranger sends while it is connected must not come through.
  EXPECT_EQ(mHelper->Send(*stranger, junk.data(), junk.size(), 3, true, 10000), MMSYSERR_NOERROR);
  // The cut comes some time after the connection is made, so it is waited for.
  EXPECT_TRUE(WaitUntil([&] { return mHelper->GetConnectionCount(*stranger) == 0; }))
      << "the stranger's connection was not cut";

  // The device still gets through.
  const std::vector<uint8_t> message = MakeSysEx(1015, 1);
  EXPECT_TRUE(TransferredWithinAttempts([&] {
    const size_t before = mReceiver.Messages().size();
    EXPECT_EQ(output->SendLongMessage(message.data(), message.size(), Testing::kWaitLimitMs),
              MMSYSERR_NOERROR);
    return mReceiver.WaitForMessages(before + 1, kAttemptWait) &&
           mReceiver.Messages().back() == message;
  })) << "the device's echo did not come back after the stranger was cut off";
  EXPECT_TRUE(input->IsValid());
  // Looked at last, after the echo has come back, which gives anything leaked earlier time to
  // arrive.
  EXPECT_TRUE(mReceiver.Shorts().empty()) << "input of the stranger came through";
  mHelper->Unregister(stranger);
}

// The helper plays the device. The sizes put the event borders in awkward places: 1 splits
// everything, 7 cuts through messages at changing points, and 256 puts the note-on and the start
// of the SysEx into one event.
TEST_F(JackMidiBackendTest, InputOfAnyEventSizesArrivesAsMessagesAndRealTimeBytes) {
  auto device = mHelper->RegisterOutput("device-out");
  ASSERT_NE(device, nullptr);
  std::unique_ptr<IMidiInputPort> input;
  ASSERT_EQ(mBackend.OpenInput(Listed(MidiPortDirection::kInput, mHelper->GetName()), mReceiver,
                               input),
            MMSYSERR_NOERROR);
  ASSERT_EQ(input->Start(), MMSYSERR_NOERROR);

  // A note-on, then the message with a clock byte after every 100th byte, all cut into events of
  // 1, 7 and 256 bytes.
  const std::vector<uint8_t> message = MakeSysEx(1015, 7);
  std::vector<uint8_t> stream{0x90, 0x3C, 0x64};
  size_t clocks = 0;
  for (size_t i = 0; i < message.size(); ++i) {
    stream.push_back(message[i]);
    // The clock bytes follow indices 99, 199 and so on up to 999, which makes 10 for 1015 bytes.
    // MIDI allows real-time bytes inside a SysEx, so they must come out as short messages and
    // leave the SysEx unbroken.
    if (i % 100 == 99) {
      stream.push_back(0xF8);
      ++clocks;
    }
  }
  for (size_t eventSize : {size_t{1}, size_t{7}, size_t{256}}) {
    EXPECT_TRUE(TransferredWithinAttempts([&] {
      // Without this, a repeated attempt would count what the failed one had already delivered.
      mReceiver.Clear();
      EXPECT_EQ(mHelper->Send(*device, stream.data(), stream.size(), eventSize, false, 10000),
                MMSYSERR_NOERROR);
      if (!mReceiver.WaitForMessages(1, kAttemptWait) ||
          !mReceiver.WaitForShorts(1 + clocks, kAttemptWait)) {
        return false;
      }
      // Expected are 11 short messages, the note-on and 10 clocks. The note-on has to be the
      // first, so the loop checks from index 1.
      const std::vector<MidiTestReceiver::Short> shorts = mReceiver.Shorts();
      bool clocksOnly = shorts.size() == 1 + clocks;
      for (size_t i = 1; i < shorts.size(); ++i) {
        clocksOnly = clocksOnly && shorts[i].message == 0xF8u;
      }
      // A short message is packed with its status in the lowest byte: 0x90, 0x3C, 0x64 gives
      // 0x643C90.
      return mReceiver.Messages() == std::vector<std::vector<uint8_t>>{message} &&
             shorts.front().message == 0x643C90u && clocksOnly;
    })) << "events of " << eventSize << " bytes";
  }
  mHelper->Unregister(device);
}

// Looks at the raw events as a receiving device gets them, before any parser joins them, since the
// borders themselves are what is tested.
TEST_F(JackMidiBackendTest, SysExLeavesInEventsOfAtMost256Bytes) {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::vector<uint8_t>> events;
  auto device = mHelper->RegisterInput(
      "device-in", [&](const uint8_t *bytes, size_t count, uint64_t, bool) {
        {
          // The handler is called from outside the test's thread, so the list is guarded here,
          // where it is cleared and where it is compared.
          std::lock_guard<std::mutex> lock(mutex);
          events.emplace_back(bytes, bytes + count);
        }
        changed.notify_all();
      });
  ASSERT_NE(device, nullptr);
  std::unique_ptr<IMidiOutputPort> output;
  ASSERT_EQ(mBackend.OpenOutput(Listed(MidiPortDirection::kOutput, mHelper->GetName()), output),
            MMSYSERR_NOERROR);
  const std::vector<uint8_t> message = MakeSysEx(1015, 3);
  // The SysEx gives 256, 256, 256 and 247 bytes. The short message sent after it must follow as an
  // event of its own and not be joined to the last piece.
  const std::vector<std::vector<uint8_t>> expected = {
      {message.begin(), message.begin() + 256},
      {message.begin() + 256, message.begin() + 512},
      {message.begin() + 512, message.begin() + 768},
      {message.begin() + 768, message.end()},
      {0x90, 0x3C, 0x7F}};
  EXPECT_TRUE(TransferredWithinAttempts([&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      events.clear();
    }
    EXPECT_EQ(output->SendLongMessage(message.data(), message.size(), Testing::kWaitLimitMs),
              MMSYSERR_NOERROR);
    EXPECT_EQ(output->SendShortMessage(0x7F3C90), MMSYSERR_NOERROR);
    std::unique_lock<std::mutex> lock(mutex);
    // The wait ends at five events or more, but the comparison wants exactly these five in this
    // order, so a surplus event fails the attempt too.
    return changed.wait_for(lock, kAttemptWait, [&] { return events.size() >= 5; }) &&
           events == expected;
  }));
  // The handler writes to locals of this test, so its port is removed before they go.
  mHelper->Unregister(device);
}

// The short names of a backend's own ports as other clients see them: its inputs (writable) or
// its outputs (readable), sorted.
std::vector<std::string> OwnPortNames(LJackMidiClient &observer, const LJackMidiBackend &backend,
                                      MidiPortDirection direction) {
  std::vector<std::string> names;
  // Full names have the form client:port. Cutting off the client part and the colon turns such a
  // name into "in" or "out-2", which can be compared between clients of different names.
  const std::string prefix = backend.GetClientName() + ":";
  for (const JackPortEntry &entry :
       observer.ListForeignMidiPorts(direction == MidiPortDirection::kOutput)) {
    if (entry.clientName == backend.GetClientName()) {
      names.push_back(entry.fullName.substr(prefix.size()));
    }
  }
  // The order in which the server lists ports does not matter to the callers, so the names are
  // sorted for a plain comparison.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(JackMidiBackendTest, OurPortsKeepTheirNamesThroughReconnectionsAndNewRuns) {
  auto deviceOut = mHelper->RegisterOutput("device-out");
  auto deviceIn = mHelper->RegisterInput("device-in", {});
  ASSERT_NE(deviceOut, nullptr);
  ASSERT_NE(deviceIn, nullptr);
  const MidiPortInfo from = Listed(MidiPortDirection::kInput, mHelper->GetName());
  const MidiPortInfo to = Listed(MidiPortDirection::kOutput, mHelper->GetName());
  using Names = std::vector<std::string>;
  // Waits until both lists match exactly. An empty list is a real expectation: it says that the
  // closed port is gone from the graph.
  auto shows = [&](const LJackMidiBackend &backend, const Names &inputs, const Names &outputs) {
    return WaitUntil([&] {
      return OwnPortNames(*mHelper, backend, MidiPortDirection::kInput) == inputs &&
             OwnPortNames(*mHelper, backend, MidiPortDirection::kOutput) == outputs;
    });
  };

  // A controller unplugged and plugged in again, ten times over: the ports are closed and
  // opened anew each time.
  for (int replug = 1; replug <= 10; ++replug) {
    std::unique_ptr<IMidiInputPort> input;
    std::unique_ptr<IMidiOutputPort> output;
    ASSERT_EQ(mBackend.OpenInput(from, mReceiver, input), MMSYSERR_NOERROR);
    ASSERT_EQ(mBackend.OpenOutput(to, output), MMSYSERR_NOERROR);
    EXPECT_TRUE(shows(mBackend, {"in"}, {"out"})) << "connection " << replug;
    input.reset();
    output.reset();
    // The old names have to be gone before the next round, or a name still in use could push the
    // new port to a numbered one.
    EXPECT_TRUE(shows(mBackend, {}, {})) << "connection " << replug;
  }

  // Two inputs at once: the second takes the first free number, and a name comes free again
  // when its port closes.
  std::unique_ptr<IMidiInputPort> first;
  std::unique_ptr<IMidiInputPort> second;
  std::unique_ptr<IMidiInputPort> third;
  ASSERT_EQ(mBackend.OpenInput(from, mReceiver, first), MMSYSERR_NOERROR);
  ASSERT_EQ(mBackend.OpenInput(from, mReceiver, second), MMSYSERR_NOERROR);
  EXPECT_TRUE(shows(mBackend, {"in", "in-2"}, {}));
  first.reset();
  EXPECT_TRUE(shows(mBackend, {"in-2"}, {}));
  // "in" is free while "in-2" is still taken, so this port gets "in"; a counter that went on
  // counting would give "in-3".
  ASSERT_EQ(mBackend.OpenInput(from, mReceiver, third), MMSYSERR_NOERROR);
  EXPECT_TRUE(shows(mBackend, {"in", "in-2"}, {}));
  second.reset();
  third.reset();

  // The next run of the program (another client of its own) names its ports the same.
  LJackMidiBackend nextRun;
  ASSERT_TRUE(nextRun.IsServerConnected());
  // With different client names the full port names differ, so both backends can have an "in" on
  // the same server.
  ASSERT_NE(nextRun.GetClientName(), mBackend.GetClientName());
  std::unique_ptr<IMidiInputPort> input;
  std::unique_ptr<IMidiOutputPort> output;
  ASSERT_EQ(nextRun.OpenInput(from, mReceiver, input), MMSYSERR_NOERROR);
  ASSERT_EQ(nextRun.OpenOutput(to, output), MMSYSERR_NOERROR);
  EXPECT_TRUE(shows(nextRun, {"in"}, {"out"}));
  input.reset();
  output.reset();
  mHelper->Unregister(deviceOut);
  mHelper->Unregister(deviceIn);
}

// The helper's port must show in the listing, which proves that the backend is connected to this
// server and not just labelled as JACK.
TEST_F(JackMidiBackendTest, ForcingJackGivesAJackBackendOnTheRunningServer) {
  auto device = mHelper->RegisterOutput("device-out");
  ASSERT_NE(device, nullptr);
  const auto backend = CreateDefaultMidiBackend("jack");
  EXPECT_STREQ(backend->GetKindName(), "jack");
  std::vector<MidiPortInfo> ports;
  EXPECT_EQ(backend->GetInputPorts(ports), MMSYSERR_NOERROR);
  EXPECT_TRUE(std::any_of(ports.begin(), ports.end(), [&](const MidiPortInfo &port) {
    return port.name == mHelper->GetName();
  })) << "the device of this test does not show";
  mHelper->Unregister(device);
}

TEST_F(JackMidiBackendTest, AnUnknownForcedValueFallsBackToTheAutomaticChoice) {
  // With a server running, the automatic choice is JACK wherever the ALSA sequencer is missing.
  const std::string expected = CanOpenAlsaSequencer() ? "alsa" : "jack";
  // The value holds a control character besides being unknown, and must still lead to the ordinary
  // choice.
  EXPECT_EQ(CreateDefaultMidiBackend("bogus\x1b[2J")->GetKindName(), expected);
}

// The process callback stops inside one input port (a frozen cycle) until the test lets it go.
class HoldingProbe : public LJackMidiClient::IProcessProbe {
 public:
  explicit HoldingProbe(std::string portName) : mPortName(std::move(portName)) {}

  // Called inside the process callback, so waiting here stalls that client's cycle. Ports other
  // than the named one pass straight through. Once released, the flag stays set, and later cycles
  // no longer stop here.
  void OnInputPortHeld(const LJackMidiClient::Port &port) override {
    if (port.GetFullName() != mPortName) {
      return;
    }
    std::unique_lock<std::mutex> lock(mMutex);
    mHolding = true;
    mChanged.notify_all();
    // Bounded, so that a failed test cannot freeze the server's graph for good.
    mChanged.wait_for(lock, kWait, [&] { return mReleased; });
    mHolding = false;
  }
  // Returns true once the callback is stopped inside the port, which is the state the test has to
  // reach before it unregisters.
  bool WaitUntilHolding() {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, kWait, [&] { return mHolding; });
  }
  // Also works before the callback has arrived: the flag is then already set and the wait ends at
  // once.
  void Release() {
    std::lock_guard<std::mutex> lock(mMutex);
    mReleased = true;
    mChanged.notify_all();
  }

 private:
  const std::string mPortName;
  std::mutex mMutex;  // guards the flags
  std::condition_variable mChanged;
  bool mHolding = false;
  bool mReleased = false;
};

// A callback is frozen inside a port while another thread unregisters that port. Unregister must
// wait, give up after its grace period with a log line, and leave the port in the graph until the
// callback has let go.
TEST_F(JackMidiBackendTest, APortTheProcessCallbackHoldsStaysRegisteredUntilItIsLetGo) {
  // With the manual clock, the grace period passes when the test advances it, so the check that
  // Unregister is waiting does not race against real time.
  CManualClock clock;
  CAutoClock installed(clock);
  std::string error;
  const std::shared_ptr<LJackMidiClient> client =
      LJackMidiClient::Open(UniqueName("zr-retire"), false, &error);
  ASSERT_NE(client, nullptr) << error;
  const std::shared_ptr<LJackMidiClient::Port> port = client->RegisterInput("held", {});
  ASSERT_NE(port, nullptr);
  const std::string name = port->GetFullName();
  HoldingProbe probe(name);
  client->SetProcessProbe(&probe);
  ASSERT_TRUE(probe.WaitUntilHolding()) << "the process callback never reached the port";

  ::testing::internal::CaptureStderr();
  std::atomic<bool> called{false};
  // Needs a thread of its own, because the call blocks until the clock is advanced further down.
  auto unregistering = std::async(std::launch::async, [&] {
    called = true;
    client->Unregister(port);
  });
  // The waiting Unregister holds no lock that the client's other callers need.
  const std::shared_ptr<LJackMidiClient::Port> other = client->RegisterOutput("other");
  EXPECT_NE(other, nullptr);
  // Under way before the look whether it waits: a late start cannot pass for waiting.
  EXPECT_TRUE(Testing::PollUntil([&] { return called.load(); }));
  EXPECT_EQ(unregistering.wait_for(0s), std::future_status::timeout)
      << "Unregister did not wait for the callback";
  // Past the grace on the manual clock, Unregister returns with the port still held.
  bool returned = false;
  const auto deadline = Testing::WaitDeadline();
  while (!returned && Clock::now() < deadline) {
    // Advanced repeatedly, as Unregister may read its starting time after the first step, and that
    // step would then not count towards the grace period.
    clock.Advance(LJackMidiClient::kCallbackGraceMs);
    returned = unregistering.wait_for(20ms) == std::future_status::ready;
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(returned) << "Unregister did not give up within its bound";
  // Asked through the helper, because what counts is the server's view and not the client's own
  // records.
  EXPECT_TRUE(mHelper->PortExists(name)) << "the port was unregistered while a callback held it";
  EXPECT_NE(log.find(name), std::string::npos) << log;

  probe.Release();
  EXPECT_TRUE(WaitUntil([&] { return !mHelper->PortExists(name); }))
      << "the retired port was not unregistered once the callback let go";
  // The probe is a local declared after the client and is destroyed before it, so the client must
  // let go of the pointer first.
  client->SetProcessProbe(nullptr);
  client->Unregister(other);
}

}  // namespace
}  // namespace ZR
