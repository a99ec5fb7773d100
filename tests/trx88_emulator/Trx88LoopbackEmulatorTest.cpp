/*
 * Drives an emulated MIDI device over an in-memory loopback backend, from the side of a program
 * that has opened its ports. The fixture sends a message through the output port, the emulator
 * records it and answers, and the receiver attached to the input port collects the reply for
 * comparison with bytes built by the wire helpers. Replies can be chunked, delayed, duplicated or
 * suppressed through knobs, and the device can be unplugged and plugged in again. Ports must be
 * opened before anything is sent, and opened anew after an unplug.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/trx88_emulator/Trx88LoopbackEmulator.h"
#include "tests/support/MidiTestReceiver.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using namespace std::chrono_literals;
using namespace Trx88Wire;

constexpr auto kWait = Testing::kWaitLimit;

// Slots start out filled with a pattern seeded by the slot number, so a test can tell what slot 3
// must return by calling MakePatternProject(3).
Trx88EmulatorOptions PatternOptions() {
  Trx88EmulatorOptions options;
  options.initialSlots = Trx88SlotContents::kPattern;
  return options;
}

// The program's side: the "TRX88" ports of the loopback backend, opened as the editor opens them.
class Trx88LoopbackEmulatorTest : public ::testing::Test {
 protected:
  // The emulator takes the backend in its constructor, so mBackend has to stay declared before
  // mTrx88: members are initialised in declaration order, whatever this list says.
  Trx88LoopbackEmulatorTest()
      : mBackend(std::make_shared<LLoopbackMidiBackend>()), mTrx88(mBackend, PatternOptions()) {}

  bool IsListed(MidiPortDirection direction) {
    std::vector<MidiPortInfo> ports;
    direction == MidiPortDirection::kInput ? mBackend->GetInputPorts(ports)
                                           : mBackend->GetOutputPorts(ports);
    return std::any_of(ports.begin(), ports.end(),
                       [](const MidiPortInfo &port) { return port.name == "TRX88"; });
  }

  // Returns void because the ASSERT macros need that; results go to mInput and mOutput.
  void OpenPorts() {
    std::vector<MidiPortInfo> inputs;
    std::vector<MidiPortInfo> outputs;
    mBackend->GetInputPorts(inputs);
    mBackend->GetOutputPorts(outputs);
    // Comparing the whole list proves there is exactly one port in each direction, which makes the
    // [0] accesses below valid.
    ASSERT_EQ(GetMidiPortNames(inputs), std::vector<std::string>{"TRX88"});
    ASSERT_EQ(GetMidiPortNames(outputs), std::vector<std::string>{"TRX88"});
    ASSERT_EQ(mBackend->OpenInput(inputs[0], mReceiver, mInput), MMSYSERR_NOERROR);
    ASSERT_EQ(mInput->Start(), MMSYSERR_NOERROR);
    ASSERT_EQ(mBackend->OpenOutput(outputs[0], mOutput), MMSYSERR_NOERROR);
  }

  // As the transport sends System Exclusive: in pieces of at most 256 bytes.
  MMRESULT Send(const Message &message) {
    // A project dump of 1015 bytes goes out as 256, 256, 256 and 247 bytes. The first failing
    // piece ends the loop and its error is returned, so later pieces are not sent.
    for (size_t start = 0; start < message.size(); start += 256) {
      const size_t count = std::min<size_t>(256, message.size() - start);
      const MMRESULT result =
          mOutput->SendLongMessage(message.data() + start, count, Testing::kWaitLimitMs);
      if (result != MMSYSERR_NOERROR) {
        return result;
      }
    }
    return MMSYSERR_NOERROR;
  }

  // Sends the message and waits for one more message back.
  Message Exchange(const Message &message) {
    // Counted before sending, because the reply may already be there when Send returns. Taking the
    // count later could make the wait look for a second reply. On a timeout the test is marked as
    // failed and an empty message comes back.
    const size_t before = mReceiver.Messages().size();
    EXPECT_EQ(Send(message), MMSYSERR_NOERROR);
    if (!mReceiver.WaitForMessages(before + 1, kWait)) {
      ADD_FAILURE() << "no reply";
      return {};
    }
    return mReceiver.Messages()[before];
  }

  // Members are destroyed in reverse order: the ports go first, then the emulator, then the
  // receiver that the input port was opened with. Keep the receiver above mInput.
  std::shared_ptr<LLoopbackMidiBackend> mBackend;
  MidiTestReceiver mReceiver;
  LTrx88LoopbackEmulator mTrx88;
  std::unique_ptr<IMidiInputPort> mInput;
  std::unique_ptr<IMidiOutputPort> mOutput;
};

TEST_F(Trx88LoopbackEmulatorTest, AnswersTheProgramsInquiryWithItsFirmware) {
  mTrx88.Emulator().SetFirmware(*FirmwareVersion::Parse("11.12"));
  OpenPorts();
  const Message reply = Exchange({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
  ASSERT_EQ(reply.size(), 35u);
  // The first five bytes are the reply's frame and header; the next four identify the device, and
  // the last four are the firmware digits, so "11.12" shows up as 1, 1, 1, 2.
  EXPECT_EQ(Message(reply.begin() + 5, reply.begin() + 13),
            (Message{0x47, 0x53, 0x00, 0x19, 1, 1, 1, 2}));
  EXPECT_TRUE(mTrx88.Emulator().GetReceived().back().accepted);
}

TEST_F(Trx88LoopbackEmulatorTest, GivesAndTakesProjectsThroughThePorts) {
  OpenPorts();
  EXPECT_EQ(Exchange(BuildProjectRequest(3)), BuildProjectDump(3, MakePatternProject(3)));

  // The seed differs from the slot number, so reading this project back from slot 5 shows that the
  // dump replaced the initial pattern.
  const ProjectBytes project = MakePatternProject(1234);
  ASSERT_EQ(Send(BuildProjectDump(5, project)), MMSYSERR_NOERROR);
  // The device takes what is sent on the sending thread: it is stored when the send returns.
  EXPECT_EQ(mTrx88.Emulator().GetSlot(5), project);
  const Trx88ReceivedMessage logged = mTrx88.Emulator().GetReceived().back();
  EXPECT_EQ(logged.type, Trx88MessageType::kProjectDump);
  EXPECT_TRUE(logged.accepted);
  EXPECT_EQ(logged.slot, 5);
  EXPECT_EQ(Exchange(BuildProjectRequest(5)), BuildProjectDump(5, project));

  const SettingsBytes settings = MakeSettingsBlock(PatternSettingsValues(2));
  ASSERT_EQ(Send(BuildSettingsDump(settings)), MMSYSERR_NOERROR);
  EXPECT_EQ(Exchange(BuildSettingsRequest()), BuildSettingsDump(settings));
}

TEST_F(Trx88LoopbackEmulatorTest, RepliesComeInTheAskedChunksWithClocksBetween) {
  Trx88ReplyKnobs knobs;
  knobs.chunkSize = 100;
  knobs.clockBetweenChunks = true;
  mTrx88.Emulator().SetKnobs(Trx88ReplyKind::kProjectDump, knobs);
  OpenPorts();
  EXPECT_EQ(Exchange(BuildProjectRequest(8)), BuildProjectDump(8, MakePatternProject(8)));
  // A dump of 1015 bytes in chunks of 100 makes ten full chunks and one of 15. That leaves ten
  // gaps, each filled by one MIDI timing clock (0xF8), and the clocks must not end up inside the
  // reassembled message.
  std::vector<size_t> chunks(10, 100);
  chunks.push_back(15);
  EXPECT_EQ(mReceiver.ChunkSizes(), chunks);
  EXPECT_EQ(mReceiver.ShortMessages(), std::vector<uint32_t>(10, 0xF8));
}

TEST_F(Trx88LoopbackEmulatorTest, ADelayedReplyComesNoSoonerThanAsked) {
  Trx88ReplyKnobs knobs;
  knobs.delayMs = 150;
  mTrx88.Emulator().SetKnobs(Trx88ReplyKind::kInquiryReply, knobs);
  OpenPorts();
  // Taken before the send, so the measured span covers the whole delay. Only the lower limit is
  // checked, since a busy machine may add to it.
  const auto sent = std::chrono::steady_clock::now();
  EXPECT_EQ(Exchange(BuildDeviceInquiry()).size(), 35u);
  EXPECT_GE(std::chrono::steady_clock::now() - sent, 150ms);
}

TEST_F(Trx88LoopbackEmulatorTest, DuplicatedAndSilentReplies) {
  OpenPorts();
  Trx88ReplyKnobs knobs;
  // Counts the extra copies: 1 means the reply arrives twice.
  knobs.duplicates = 1;
  mTrx88.Emulator().SetAllKnobs(knobs);
  ASSERT_EQ(Send(BuildSettingsRequest()), MMSYSERR_NOERROR);
  // Exchange would return after the first copy; waiting for the emulator to go idle lets both
  // arrive before they are compared.
  ASSERT_TRUE(mTrx88.WaitUntilIdle(kWait));
  const Message dump = BuildSettingsDump(MakeDefaultSettings());
  EXPECT_EQ(mReceiver.Messages(), (std::vector<Message>{dump, dump}));

  mReceiver.Clear();
  // The duplicate count is still 1 here, so this also shows that silence wins over duplication.
  knobs.silent = true;
  mTrx88.Emulator().SetAllKnobs(knobs);
  ASSERT_EQ(Send(BuildDeviceInquiry()), MMSYSERR_NOERROR);
  ASSERT_TRUE(mTrx88.WaitUntilIdle(kWait));
  EXPECT_TRUE(mReceiver.Messages().empty());
  EXPECT_TRUE(mTrx88.Emulator().GetReceived().back().accepted) << "heard, but not answered";
}

TEST_F(Trx88LoopbackEmulatorTest, UnplugTakesThePortsAwayAndPlugBringsTheSameDeviceBack) {
  // Seed 70 is in the slot and seed 71 is in the dump that gets cut off, so the last check can
  // tell whether any of the partial dump was stored.
  mTrx88.Emulator().FillSlotWithPattern(7, 70);
  OpenPorts();
  // Half a message is on its way when the cable goes.
  const Message dump = BuildProjectDump(7, MakePatternProject(71));
  ASSERT_EQ(mOutput->SendLongMessage(dump.data(), 300, Testing::kWaitLimitMs), MMSYSERR_NOERROR);

  mTrx88.Unplug();
  EXPECT_FALSE(mTrx88.IsPlugged());
  EXPECT_EQ(mTrx88.GetDevice(), nullptr);
  EXPECT_FALSE(IsListed(MidiPortDirection::kInput));
  EXPECT_FALSE(IsListed(MidiPortDirection::kOutput));
  EXPECT_FALSE(mInput->IsValid());
  EXPECT_FALSE(mOutput->IsValid());
  EXPECT_NE(Send(BuildDeviceInquiry()), MMSYSERR_NOERROR);
  // The inquiry that just failed left no entry in the log, so the newest one is still the 300
  // bytes cut off by the unplug.
  const Trx88ReceivedMessage cut = mTrx88.Emulator().GetReceived().back();
  EXPECT_EQ(cut.type, Trx88MessageType::kIncomplete);
  EXPECT_EQ(cut.bytes.size(), 300u);

  mTrx88.Plug();
  EXPECT_TRUE(IsListed(MidiPortDirection::kInput));
  EXPECT_TRUE(IsListed(MidiPortDirection::kOutput));
  mInput.reset();
  mOutput.reset();
  OpenPorts();
  EXPECT_EQ(Exchange(BuildProjectRequest(7)), BuildProjectDump(7, MakePatternProject(70)))
      << "the slots outlive the cable";
}

TEST_F(Trx88LoopbackEmulatorTest, AReplyStillWaitingAtTheUnplugIsLost) {
  Trx88ReplyKnobs knobs;
  knobs.delayMs = 100;
  mTrx88.Emulator().SetAllKnobs(knobs);
  OpenPorts();
  // The delay keeps the reply pending while the unplug follows at once. The emulator must still
  // become idle afterwards, with the reply dropped.
  ASSERT_EQ(Send(BuildDeviceInquiry()), MMSYSERR_NOERROR);
  mTrx88.Unplug();
  ASSERT_TRUE(mTrx88.WaitUntilIdle(kWait));
  EXPECT_TRUE(mReceiver.Messages().empty());
}

TEST(Trx88LoopbackEmulatorLifetimeTest, StartsUnpluggedWhenAskedAndUnplugsWhenDestroyed) {
  auto backend = std::make_shared<LLoopbackMidiBackend>();
  std::vector<MidiPortInfo> ports;
  {
    // The last argument starts the emulator without ports. The inner scope ends its life while the
    // backend lives on, so the port list can be read after the destructor has run.
    LTrx88LoopbackEmulator trx88(backend, {}, false);
    backend->GetOutputPorts(ports);
    EXPECT_TRUE(ports.empty());
    trx88.Plug();
    trx88.Plug();
    backend->GetOutputPorts(ports);
    EXPECT_EQ(GetMidiPortNames(ports), std::vector<std::string>{"TRX88"}) << "plugged once";
  }
  // The vector still holds the port from the previous call, so the check also relies on
  // GetOutputPorts replacing the old contents.
  backend->GetOutputPorts(ports);
  EXPECT_TRUE(ports.empty());
}

}  // namespace
}  // namespace ZR
