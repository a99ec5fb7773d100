// What a capture port makes of the device's input: short messages with their times, and System
// Exclusive joined from chunks of any size (stream devices) or from 256-byte buffers (buffer
// devices), with the size cap and the restart on a new 0xF0.
#include "ZRFramework/Midi/MidiCapturePort.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "ZRFramework/Platform/Midi/MidiBytes.h"
#include "tests/support/MidiTestReceiver.h"
#include "tests/zr_midi/TransportTestSupport.h"

namespace ZR {
namespace {

using namespace midi_test;
using Bytes = std::vector<uint8_t>;

class MidiCapturePortTest : public ::testing::Test {
 protected:
  // Plugs the device and opens its input; what arrives goes to mReceiver.
  void Open(MidiSysExFraming framing) {
    mDevice = mLoopback.Backend().PlugDevice("TRX88", {1, 1, framing});
    mPort = mLoopback.OpenCapture(L"TRX88");
    ASSERT_FALSE(mPort.IsNull());
  }

  // Everything delivered so far: a marker short message is sent and waited for, so that every
  // record the input before it made has been delivered too.
  std::vector<Bytes> DeliveredSoFar() {
    mDevice->SendShortMessage(kMarker);
    EXPECT_TRUE(mReceiver->WaitUntil([](const std::vector<Received> &received) {
      return !received.empty() && received.back().bytes == Bytes{0xFE};
    })) << "the marker did not come";
    std::vector<Bytes> delivered;
    for (const Received &entry : mReceiver->Take()) delivered.push_back(entry.bytes);
    if (!delivered.empty()) delivered.pop_back();
    return delivered;
  }

  static constexpr uint32_t kMarker = 0xFE;  // active sensing, one byte

  LoopbackComm mLoopback;
  RecordingReceiverRCPtr mReceiver = mLoopback.Register();
  std::shared_ptr<LLoopbackMidiDevice> mDevice;
  RCPtr<LRefCountedObject> mPort;
};

TEST_F(MidiCapturePortTest, ShortMessagesArriveWithTheLengthOfTheirStatusAndTheirTime) {
  mLoopback.SetNow(5000);
  Open(MidiSysExFraming::kStream);
  struct Case {
    uint32_t packed;
    uint64_t atMs;
    Bytes bytes;
  };
  const Case cases[] = {
      {0x643C90, 5000, {0x90, 0x3C, 0x64}},  // note-on
      {0x0005C1, 6500, {0xC1, 0x05}},        // program change
      {0x0000F8, 7000, {0xF8}},              // clock
      {0x0010F2, 7001, {0xF2, 0x10, 0x00}},  // song position
      {0x00007F, 7002, {0x7F}},              // a lone data byte
  };
  for (const Case &c : cases) {
    mLoopback.SetNow(c.atMs);
    mDevice->SendShortMessage(c.packed);
  }
  ASSERT_TRUE(mReceiver->WaitForCount(std::size(cases)));
  const std::vector<Received> received = mReceiver->Take();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(received[i].bytes, cases[i].bytes) << i;
    EXPECT_DOUBLE_EQ(received[i].time, static_cast<double>(cases[i].atMs - 5000) / 1000.0) << i;
    EXPECT_EQ(received[i].portName, "TRX88");
    EXPECT_EQ(received[i].source, reinterpret_cast<uintptr_t>(mPort.Get()));
  }
}

TEST_F(MidiCapturePortTest, SysExFromChunksOfAnySizeWithRealTimeBytesBetweenArrivesWhole) {
  Open(MidiSysExFraming::kStream);
  const Bytes message = MakeSysEx(1015, 3);
  std::mt19937 random(88);
  for (size_t chunk : {size_t{1}, size_t{7}, size_t{256}, size_t{0}}) {
    // Chunk 0: sizes from 1 to 300 at random. A clock byte follows every chunk but the last.
    size_t sent = 0;
    size_t clocks = 0;
    while (sent < message.size()) {
      const size_t size =
          chunk != 0 ? chunk : std::uniform_int_distribution<size_t>(1, 300)(random);
      const size_t take = std::min(size, message.size() - sent);
      mDevice->SendSysExData(std::span<const uint8_t>(message).subspan(sent, take));
      sent += take;
      if (sent < message.size()) {
        mDevice->SendShortMessage(0xF8);
        ++clocks;
      }
    }
    const std::vector<Bytes> delivered = DeliveredSoFar();
    // The clocks come as they came, the message once it is complete.
    std::vector<Bytes> expected(clocks, Bytes{0xF8});
    expected.push_back(message);
    EXPECT_EQ(delivered, expected) << "chunks of " << (chunk != 0 ? std::to_string(chunk) : "random")
                                   << " bytes";
  }
}

TEST_F(MidiCapturePortTest, SysExInStreamChunksIsCompleteOnlyWithItsLastByte) {
  // A short chunk does not end a stream message: the rest follows.
  Open(MidiSysExFraming::kStream);
  mDevice->SendSysExData(Bytes{0xF0, 0x01, 0x02});
  EXPECT_TRUE(DeliveredSoFar().empty()) << "a short chunk ended the message";
  mDevice->SendSysExData(Bytes{0x03, 0xF7});
  EXPECT_EQ(DeliveredSoFar(), (std::vector<Bytes>{{0xF0, 0x01, 0x02, 0x03, 0xF7}}));
}

TEST_F(MidiCapturePortTest, SysExInBuffersIsCompleteWithABufferNotFullOrEndingInF7) {
  Open(MidiSysExFraming::kBuffers);
  const Bytes of100 = MakeSysEx(100, 1);
  const Bytes of600 = MakeSysEx(600, 2);
  const Bytes of256 = MakeSysEx(256, 3);
  Bytes open256 = MakeSysEx(256, 4);
  open256.back() = 0x11;
  const Bytes tail = {0x22, 0x33, 0xF7};
  Bytes joined = open256;
  joined.insert(joined.end(), tail.begin(), tail.end());
  Bytes truncated = {0xF0, 0x01, 0x02};  // not full: complete without its 0xF7

  struct Step {
    const char *what;
    std::vector<Bytes> buffers;
    std::vector<Bytes> expected;
  };
  const Step steps[] = {
      {"100 bytes in one buffer", {of100}, {of100}},
      {"600 bytes in 256 + 256 + 88", {of600}, {of600}},
      {"exactly 256 ending in F7", {of256}, {of256}},
      {"256 without F7 waits", {open256}, {}},
      {"the next buffer completes it", {tail}, {joined}},
      {"a short buffer not starting with F0", {{0x01, 0x02, 0xF7}}, {}},
      {"a short buffer ends a message without F7", {truncated}, {truncated}},
  };
  for (const Step &step : steps) {
    for (const Bytes &buffer : step.buffers) mDevice->SendSysEx(buffer);
    EXPECT_EQ(DeliveredSoFar(), step.expected) << step.what;
  }
}

TEST_F(MidiCapturePortTest, AMessageGrowingPast64KiBIsDroppedWithItsRest) {
  Open(MidiSysExFraming::kStream);
  Bytes huge = MakeSysEx(64 * 1024 + 10, 5);
  mDevice->SendSysEx(huge, 1000);
  EXPECT_TRUE(DeliveredSoFar().empty()) << "a message past the cap was delivered";
  // The largest message that fits still arrives, and so does the next ordinary one.
  const Bytes largest = MakeSysEx(64 * 1024, 6);
  const Bytes next = MakeSysEx(20, 7);
  mDevice->SendSysEx(largest, 1000);
  mDevice->SendSysEx(next, 7);
  EXPECT_EQ(DeliveredSoFar(), (std::vector<Bytes>{largest, next}));
}

TEST_F(MidiCapturePortTest, AnF0WhilePendingDropsThePendingMessageAndStartsAnew) {
  for (MidiSysExFraming framing : {MidiSysExFraming::kStream, MidiSysExFraming::kBuffers}) {
    Open(framing);
    Bytes unfinished = MakeSysEx(300, 8);
    unfinished.resize(256);  // a full buffer, no 0xF7: pending
    const Bytes fresh = MakeSysEx(40, 9);
    mDevice->SendSysExData(unfinished);
    mDevice->SendSysExData(fresh);
    EXPECT_EQ(DeliveredSoFar(), (std::vector<Bytes>{fresh}))
        << (framing == MidiSysExFraming::kStream ? "stream" : "buffers");
    mPort = nullptr;
    mLoopback.Backend().UnplugDevice(mDevice);
  }
}

TEST_F(MidiCapturePortTest, ClosingForgetsAHalfJoinedMessage) {
  Open(MidiSysExFraming::kStream);
  mDevice->SendSysExData(Bytes{0x01, 0x02});  // no start: ignored
  mDevice->SendSysExData(Bytes{0xF0, 0x01, 0x02});
  auto *port = dynamic_cast<LMidiCapturePort *>(mPort.Get());
  ASSERT_NE(port, nullptr);
  // Reopened as a refresh would: the continuation of the old message must not complete anything.
  ASSERT_EQ(port->Open(), MMSYSERR_NOERROR);
  ASSERT_EQ(port->Start(), MMSYSERR_NOERROR);
  mDevice->SendSysExData(Bytes{0x03, 0xF7});
  EXPECT_TRUE(DeliveredSoFar().empty());
}

}  // namespace
}  // namespace ZR
