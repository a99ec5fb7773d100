// The controller emulator as a program of its own on a running JACK server (scripts/test starts
// one): this process plays the editor's side through the JACK MIDI backend, and reads back what
// the emulator stored through its command lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "ZRFramework/Platform/Jack/JackMidiBackend.h"
#include "tests/support/trx88_emulator/Trx88Wire.h"
#include "tests/support/MidiTestReceiver.h"
#include "tests/support/trx88_peer/PeerProcess.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using EmulatorProcess = ZR::Testing::CPeerProcess;

using namespace std::chrono_literals;
using namespace Trx88Wire;
using Clock = std::chrono::steady_clock;

constexpr auto kWait = Testing::kWaitLimit;
// A JACK server in its default, asynchronous mode may drop the events of a late cycle; an
// exchange is tried a few times so that these tests fail for our faults, not for the server's.
constexpr int kAttempts = 3;
// The attempts share the whole limit, so an exchange that gets no reply waits about as long in
// total as a single wait would.
constexpr auto kAttemptWait = kWait / kAttempts;

// The process id keeps test programs running side by side apart, and the counter does so for
// emulators within one process. Process 4242 gets "TRX88-4242-1" first and "TRX88-4242-2" next.
std::string UniqueName(const std::string &base) {
  static std::atomic<int> counter{0};
  return base + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// Holds the editor's end of the connection. A test starts its emulator first, then calls OpenPorts
// with the emulator's name, and after that talks through Exchange or mOutput. The ports are
// declared after the backend and the receiver, so they are destroyed before them, and the receiver
// outlives the input that delivers to it.
class Trx88EmulatorJackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test's body from running, so no emulator is started
    // without a server.
    ASSERT_TRUE(mBackend.IsServerConnected())
        << "no JACK server runs; start one with: jackd -r -S -d dummy -r 48000 -p 128";
  }

  // The emulator has to be running, since its ports are looked up in the backend's current lists
  // by their exact name. The method returns void because the ASSERT macros leave it with a plain
  // return.
  void OpenPorts(const std::string &name) {
    std::vector<MidiPortInfo> inputs;
    std::vector<MidiPortInfo> outputs;
    mBackend.GetInputPorts(inputs);
    mBackend.GetOutputPorts(outputs);
    auto byName = [&](const MidiPortInfo &port) { return port.name == name; };
    const auto input = std::find_if(inputs.begin(), inputs.end(), byName);
    const auto output = std::find_if(outputs.begin(), outputs.end(), byName);
    ASSERT_NE(input, inputs.end()) << name << " has no input port";
    ASSERT_NE(output, outputs.end()) << name << " has no output port";
    // The receiver is attached before Start, so there is a place for the first data that comes in.
    ASSERT_EQ(mBackend.OpenInput(*input, mReceiver, mInput), MMSYSERR_NOERROR);
    ASSERT_EQ(mInput->Start(), MMSYSERR_NOERROR);
    ASSERT_EQ(mBackend.OpenOutput(*output, mOutput), MMSYSERR_NOERROR);
  }

  // Sends the message and returns the reply (the first message that comes back).
  Message Exchange(const Message &message) {
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
      // Leftovers of an earlier exchange would otherwise be taken for this reply. A late answer to
      // the previous attempt still counts, which does no harm, as the same message was sent.
      mReceiver.Clear();
      // EXPECT is used because a method that returns a value cannot contain ASSERT.
      EXPECT_EQ(mOutput->SendLongMessage(message.data(), message.size(), Testing::kWaitLimitMs),
                MMSYSERR_NOERROR);
      if (mReceiver.WaitForMessages(1, kAttemptWait)) {
        return mReceiver.Messages().front();
      }
      std::fprintf(stderr, "attempt %d of a JACK exchange got no reply\n", attempt);
    }
    // An empty message equals no real reply, so the caller's comparison fails as well.
    return {};
  }

  LJackMidiBackend mBackend;
  MidiTestReceiver mReceiver;
  std::unique_ptr<IMidiInputPort> mInput;
  std::unique_ptr<IMidiOutputPort> mOutput;
};

TEST_F(Trx88EmulatorJackTest, AnswersInquiryAndRequestAndStoresASentDump) {
  EmulatorProcess emulator;
  // Start gives back an empty string when it worked, and otherwise a text that the failed check
  // prints.
  ASSERT_EQ(emulator.Start({"--name", UniqueName("TRX88"), "--firmware", "11.12", "--slot",
                            "3:pattern", "--knobs", "project:chunk=100,clock"}),
            "");
  OpenPorts(emulator.GetName());

  const Message reply = Exchange(BuildDeviceInquiry());
  ASSERT_EQ(reply.size(), 35u);
  // Bytes 5 to 12 of the reply: four that identify the device, then the version, with 11.12 sent
  // as the four digits 1, 1, 1, 2.
  EXPECT_EQ(Message(reply.begin() + 5, reply.begin() + 13),
            (Message{0x47, 0x53, 0x00, 0x19, 1, 1, 1, 2}));
  EXPECT_NE(emulator.WaitForLineWith("device-inquiry accepted", kWait), "");

  EXPECT_EQ(Exchange(BuildProjectRequest(3)), BuildProjectDump(3, MakePatternProject(3)));
  // The dump is 1015 bytes long, so chunks of 100 make ten full pieces and one of 15, with 10 gaps
  // between them. Exchange clears the receiver before each attempt, so clocks of an earlier try
  // are not counted.
  EXPECT_EQ(mReceiver.ShortMessages(), std::vector<uint32_t>(10, 0xF8))
      << "a clock byte between every two of the 11 pieces";

  const ProjectBytes project = MakePatternProject(55);
  const Message dump = BuildProjectDump(5, project);
  bool stored = false;
  // A dump gets no reply, so Exchange cannot be used and the emulator's log line shows that it
  // arrived. Sending it again does no harm, as it puts the same bytes into the same slot.
  for (int attempt = 1; attempt <= kAttempts && !stored; ++attempt) {
    ASSERT_EQ(mOutput->SendLongMessage(dump.data(), dump.size(), Testing::kWaitLimitMs),
              MMSYSERR_NOERROR);
    stored = emulator.WaitForLineWith("project-dump accepted slot=5", kAttemptWait) != "";
  }
  ASSERT_TRUE(stored) << "the emulator did not take the dump";
  EXPECT_EQ(emulator.Ask("slot 5", "SLOT "), "SLOT 5 " + ToHex(project));
  // At the start slot 3 alone was filled, so the neighbour of the stored slot must still hold the
  // default.
  EXPECT_EQ(emulator.Ask("slot 6", "SLOT "), "SLOT 6 " + ToHex(MakeDefaultProject()));

  // The ports are closed while the emulator is still running, and then it is told to end.
  mInput.reset();
  mOutput.reset();
  EXPECT_TRUE(emulator.Stop()) << "the emulator did not end cleanly on SIGTERM";
}

TEST_F(Trx88EmulatorJackTest, RefusesABrokenDumpAndTakesCommandsOnItsInput) {
  EmulatorProcess emulator;
  ASSERT_EQ(emulator.Start({"--name", UniqueName("TRX88"), "--emulate"}), "");
  OpenPorts(emulator.GetName());

  // Slot 2 gets pattern 9, while the broken dump below carries pattern 1, so storing any of that
  // dump would show.
  EXPECT_EQ(emulator.Ask("fill 2:pattern=9", "OK"), "OK");
  EXPECT_EQ(emulator.Ask("knobs all:nonsense", "ERROR"),
            "ERROR unknown knob or bad value \"nonsense\"");
  EXPECT_EQ(emulator.Ask("slot 128", "ERROR"), "ERROR slot needs a number 0..127");

  Message broken = BuildProjectDump(2, MakePatternProject(1));
  // Removing one data byte turns 1015 bytes into 1014, the length that the log line below has to
  // name. The start and end bytes stay, so it still arrives as a complete message.
  broken.erase(broken.begin() + 600);
  bool heard = false;
  for (int attempt = 1; attempt <= kAttempts && !heard; ++attempt) {
    ASSERT_EQ(mOutput->SendLongMessage(broken.data(), broken.size(), Testing::kWaitLimitMs),
              MMSYSERR_NOERROR);
    heard = emulator.WaitForLineWith("project-dump rejected slot=2 problem: 1014 bytes long",
                                     kAttemptWait) != "";
  }
  EXPECT_TRUE(heard) << "the broken dump was not logged";
  // The slot is read back both by command and by a MIDI request, so the two views are shown to
  // agree.
  EXPECT_EQ(emulator.Ask("slot 2", "SLOT "), "SLOT 2 " + ToHex(MakePatternProject(9)));
  EXPECT_EQ(Exchange(BuildProjectRequest(2)), BuildProjectDump(2, MakePatternProject(9)));

  mInput.reset();
  mOutput.reset();
  EXPECT_TRUE(emulator.Stop()) << "the emulator did not end cleanly on SIGTERM";
}

}  // namespace
}  // namespace ZR
