/*
 * Tests a MIDI backend that lives in memory, where the test plugs in devices and plays their part.
 * What a device sends reaches the receiver of an opened and started input; what the program sends
 * through an output is kept by the device and passed to its handler. Failures and time are set by
 * the test, so results can be checked without waiting. The last part covers closing a port while a
 * delivery is running, from inside the receiver and from another thread.
 */
#include "ZRFramework/Platform/Midi/LoopbackMidiBackend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/support/MidiTestReceiver.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using namespace std::chrono_literals;

class LoopbackMidiBackendTest : public ::testing::Test {
 protected:
  // The backend reads its time from mNowMs, which is declared before it and so is ready when the
  // backend is built.
  LoopbackMidiBackendTest() : mBackend([this] { return mNowMs.load(); }) {}

  // A missing name is recorded as a failure and gives an empty entry, so the test carries on to
  // the result of its open call.
  MidiPortInfo Listed(MidiPortDirection direction, const std::string &name) {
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
    ADD_FAILURE() << name << " is not listed";
    return {};
  }

  // Delivers into the shared mReceiver. A failed open is recorded and returns null, hence the
  // check before Start.
  std::unique_ptr<IMidiInputPort> OpenStartedInput(const std::string &name) {
    std::unique_ptr<IMidiInputPort> input;
    EXPECT_EQ(mBackend.OpenInput(Listed(MidiPortDirection::kInput, name), mReceiver, input),
              MMSYSERR_NOERROR);
    if (input) {
      EXPECT_EQ(input->Start(), MMSYSERR_NOERROR);
    }
    return input;
  }

  std::atomic<uint64_t> mNowMs{1000};
  LLoopbackMidiBackend mBackend;
  MidiTestReceiver mReceiver;
};

// The numbers are inputs and outputs: the first device has a second input, and the keyboard has no
// output and is absent from that list. Two devices may share a name, and the later one does not
// get a number for it.
TEST_F(LoopbackMidiBackendTest, ListsDevicePortsByTheNamingRuleInPlugOrder) {
  mBackend.PlugDevice("TRX88", {2, 1, MidiSysExFraming::kStream});
  mBackend.PlugDevice("Keyboard", {1, 0, MidiSysExFraming::kStream});
  mBackend.PlugDevice("TRX88");
  std::vector<MidiPortInfo> inputs;
  std::vector<MidiPortInfo> outputs;
  EXPECT_EQ(mBackend.GetInputPorts(inputs), MMSYSERR_NOERROR);
  EXPECT_EQ(mBackend.GetOutputPorts(outputs), MMSYSERR_NOERROR);
  EXPECT_EQ(GetMidiPortNames(inputs),
            (std::vector<std::string>{"TRX88", "MIDIIN2 (TRX88)", "Keyboard", "TRX88"}));
  EXPECT_EQ(GetMidiPortNames(outputs), (std::vector<std::string>{"TRX88", "TRX88"}));
}

// The value returned by the device's send is the number of inputs reached, so 0 means that the
// message was dropped.
TEST_F(LoopbackMidiBackendTest, StartedInputGetsShortMessagesWithTimeSinceStart) {
  auto device = mBackend.PlugDevice("TRX88");
  std::unique_ptr<IMidiInputPort> input;
  ASSERT_EQ(mBackend.OpenInput(Listed(MidiPortDirection::kInput, "TRX88"), mReceiver, input),
            MMSYSERR_NOERROR);
  EXPECT_EQ(device->SendShortMessage(0x643C90), 0) << "input before Start is dropped";
  // The clock moves between opening at 1000 and starting at 5000. The expected 250 is 5250 - 5000,
  // which shows that time counts from Start and not from opening.
  mNowMs = 5000;
  ASSERT_EQ(input->Start(), MMSYSERR_NOERROR);
  mNowMs = 5250;
  EXPECT_EQ(device->SendShortMessage(0x643C90), 1);
  ASSERT_EQ(mReceiver.Shorts().size(), 1u);
  EXPECT_EQ(mReceiver.Shorts()[0].message, 0x643C90u);
  EXPECT_EQ(mReceiver.Shorts()[0].timeMs, 250u);
  EXPECT_EQ(input->Stop(), MMSYSERR_NOERROR);
  EXPECT_EQ(device->SendShortMessage(0x05C1), 0) << "input after Stop is dropped";
  EXPECT_EQ(input->GetDeviceName(), "TRX88");
}

// Both devices send the same message in pieces of 7. Stream framing passes the pieces on, 85 full
// ones and a last one of 5 bytes; buffer framing gathers them into 256, 256 and 88.
TEST_F(LoopbackMidiBackendTest, SysExReachesTheReceiverInTheDevicesFraming) {
  auto streamed = mBackend.PlugDevice("Streamed");
  auto buffered = mBackend.PlugDevice("Buffered", {1, 1, MidiSysExFraming::kBuffers});
  auto streamedInput = OpenStartedInput("Streamed");
  MidiTestReceiver bufferedReceiver;
  std::unique_ptr<IMidiInputPort> bufferedInput;
  ASSERT_EQ(mBackend.OpenInput(Listed(MidiPortDirection::kInput, "Buffered"), bufferedReceiver,
                               bufferedInput),
            MMSYSERR_NOERROR);
  bufferedInput->Start();
  EXPECT_EQ(streamedInput->GetSysExFraming(), MidiSysExFraming::kStream);
  EXPECT_EQ(bufferedInput->GetSysExFraming(), MidiSysExFraming::kBuffers);

  const std::vector<uint8_t> message = MakeSysEx(600);
  streamed->SendSysEx(message, 7);
  buffered->SendSysEx(message, 7);
  EXPECT_EQ(mReceiver.ChunkSizes().size(), 86u);  // 600 bytes in pieces of 7
  EXPECT_EQ(bufferedReceiver.ChunkSizes(), (std::vector<size_t>{256, 256, 88}));
  EXPECT_EQ(mReceiver.Messages(), std::vector<std::vector<uint8_t>>{message});
  EXPECT_EQ(bufferedReceiver.Messages(), std::vector<std::vector<uint8_t>>{message});
}

// The handler answers from inside the program's send call. The reply is checked without a wait, so
// it has to be delivered before that call returns.
TEST_F(LoopbackMidiBackendTest, DeviceSeesWhatTheProgramSendsAndCanAnswer) {
  auto device = mBackend.PlugDevice("TRX88");
  auto input = OpenStartedInput("TRX88");
  std::unique_ptr<IMidiOutputPort> output;
  ASSERT_EQ(mBackend.OpenOutput(Listed(MidiPortDirection::kOutput, "TRX88"), output),
            MMSYSERR_NOERROR);
  const std::vector<uint8_t> reply = MakeSysEx(40, 9);
  device->SetReceiveHandler([&](const LoopbackMidiMessage &message) {
    // The two short messages get no answer, which leaves exactly one reply to expect.
    if (!message.isShort) {
      device->SendSysEx(reply);
    }
  });
  // Extra bytes beyond those the status implies are not sent.
  EXPECT_EQ(output->SendShortMessage(0x12643C90), MMSYSERR_NOERROR);
  EXPECT_EQ(output->SendShortMessage(0x7705C1), MMSYSERR_NOERROR);
  const std::vector<uint8_t> request = MakeSysEx(1015);
  EXPECT_EQ(output->SendLongMessage(request.data(), request.size(), Testing::kWaitLimitMs),
            MMSYSERR_NOERROR);

  const std::vector<LoopbackMidiMessage> received = device->TakeReceived();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_TRUE(received[0].isShort);
  EXPECT_EQ(received[0].shortMessage, 0x643C90u);
  EXPECT_EQ(received[1].bytes, (std::vector<uint8_t>{0xC1, 0x05}));
  EXPECT_FALSE(received[2].isShort);
  EXPECT_EQ(received[2].bytes, request);
  EXPECT_EQ(mReceiver.Messages(), std::vector<std::vector<uint8_t>>{reply});
}

// 0x3C is a data byte without a status, and 0xF0 and 0xF7 belong to a SysEx, so none of them can
// be a short message. A long message of length 0 is refused in the same way.
TEST_F(LoopbackMidiBackendTest, RefusesWhatIsNoShortMessageOrNothing) {
  mBackend.PlugDevice("TRX88");
  std::unique_ptr<IMidiOutputPort> output;
  ASSERT_EQ(mBackend.OpenOutput(Listed(MidiPortDirection::kOutput, "TRX88"), output),
            MMSYSERR_NOERROR);
  for (uint32_t message : {0x3Cu, 0xF0u, 0xF7u}) {
    EXPECT_EQ(output->SendShortMessage(message), MMSYSERR_INVALPARAM) << message;
  }
  const uint8_t byte = 0xF0;
  EXPECT_EQ(output->SendLongMessage(&byte, 0, 100), MMSYSERR_INVALPARAM);
}

TEST_F(LoopbackMidiBackendTest, UnpluggedDeviceLeavesTheListsAndItsPortsGoDead) {
  auto device = mBackend.PlugDevice("TRX88");
  auto input = OpenStartedInput("TRX88");
  std::unique_ptr<IMidiOutputPort> output;
  // Kept past the unplugging, to be tried again as an entry of an old listing.
  const MidiPortInfo outputPort = Listed(MidiPortDirection::kOutput, "TRX88");
  ASSERT_EQ(mBackend.OpenOutput(outputPort, output), MMSYSERR_NOERROR);
  EXPECT_TRUE(input->IsValid());
  EXPECT_TRUE(output->IsValid());

  mBackend.UnplugDevice(device);
  std::vector<MidiPortInfo> ports;
  mBackend.GetInputPorts(ports);
  EXPECT_TRUE(ports.empty());
  EXPECT_FALSE(input->IsValid());
  EXPECT_FALSE(output->IsValid());
  EXPECT_EQ(device->SendShortMessage(0x643C90), 0);
  EXPECT_EQ(output->SendShortMessage(0x643C90), MMSYSERR_NODRIVER);

  // Plugged in again, it is a new device: the old ports stay dead, the listing opens it anew.
  auto again = mBackend.PlugDevice("TRX88");
  EXPECT_FALSE(input->IsValid());
  std::unique_ptr<IMidiOutputPort> reopened;
  // The new device has the same name, so a backend that looked up the name alone would open it
  // here.
  EXPECT_EQ(mBackend.OpenOutput(outputPort, reopened), MMSYSERR_BADDEVICEID)
      << "an entry of an old listing";
  EXPECT_EQ(mBackend.OpenOutput(Listed(MidiPortDirection::kOutput, "TRX88"), reopened),
            MMSYSERR_NOERROR);
}

// Sets one failure after another on the same device: a refused open gives no port, a failed Start
// leaves the input receiving nothing, and a failed send leaves nothing on the device.
TEST_F(LoopbackMidiBackendTest, PlaysOpenStartAndSendFailures) {
  auto device = mBackend.PlugDevice("TRX88");
  const MidiPortInfo port = Listed(MidiPortDirection::kInput, "TRX88");
  std::unique_ptr<IMidiInputPort> input;
  device->SetOpenResult(MMSYSERR_ALLOCATED);
  EXPECT_EQ(mBackend.OpenInput(port, mReceiver, input), MMSYSERR_ALLOCATED);
  EXPECT_EQ(input, nullptr);
  device->SetOpenResult(MMSYSERR_NOERROR);
  device->SetStartResult(MMSYSERR_ERROR);
  ASSERT_EQ(mBackend.OpenInput(port, mReceiver, input), MMSYSERR_NOERROR);
  EXPECT_EQ(input->Start(), MMSYSERR_ERROR);
  EXPECT_EQ(device->SendShortMessage(0xF8), 0);

  std::unique_ptr<IMidiOutputPort> output;
  ASSERT_EQ(mBackend.OpenOutput(Listed(MidiPortDirection::kOutput, "TRX88"), output),
            MMSYSERR_NOERROR);
  device->SetSendResult(MIDIERR_STILLPLAYING);
  const std::vector<uint8_t> message = MakeSysEx(8);
  EXPECT_EQ(output->SendLongMessage(message.data(), message.size(), Testing::kWaitLimitMs),
            MIDIERR_STILLPLAYING);
  EXPECT_TRUE(device->TakeReceived().empty());
}

// Closes one port by Close and the other by destroying it; both ways must lower the device's
// count.
TEST_F(LoopbackMidiBackendTest, CountsOpenPortsAndClosingEndsDelivery) {
  auto device = mBackend.PlugDevice("TRX88");
  auto input = OpenStartedInput("TRX88");
  std::unique_ptr<IMidiOutputPort> output;
  ASSERT_EQ(mBackend.OpenOutput(Listed(MidiPortDirection::kOutput, "TRX88"), output),
            MMSYSERR_NOERROR);
  EXPECT_EQ(device->GetOpenInputCount(), 1);
  EXPECT_EQ(device->GetOpenOutputCount(), 1);
  input->Close();
  output.reset();
  EXPECT_EQ(device->GetOpenInputCount(), 0);
  EXPECT_EQ(device->GetOpenOutputCount(), 0);
  EXPECT_EQ(device->SendShortMessage(0xF8), 0);
  EXPECT_FALSE(input->IsValid());
}

TEST_F(LoopbackMidiBackendTest, AReceiverMayCloseItsOwnPortFromInsideACall) {
  auto device = mBackend.PlugDevice("TRX88");
  auto input = OpenStartedInput("TRX88");
  // Close waits for running deliveries, but here it is called by the delivery itself. Waiting for
  // its own caller would never end, so this case has to be told apart.
  mReceiver.SetHook([&] { input->Close(); });
  // The message that triggers the close still counts as delivered; the next one finds the port
  // closed.
  EXPECT_EQ(device->SendShortMessage(0xF8), 1);
  EXPECT_EQ(device->SendShortMessage(0xF8), 0);
  EXPECT_EQ(mReceiver.Shorts().size(), 1u);
}

// The two threads go in fixed steps: the receiver reports that it is running, the test announces
// the close and calls it, and the receiver then watches whether Close returns while it is still
// inside its call.
TEST_F(LoopbackMidiBackendTest, CloseWaitsForADeliveryInProgressOnAnotherThread) {
  auto device = mBackend.PlugDevice("TRX88");
  auto input = OpenStartedInput("TRX88");
  std::mutex mutex;
  std::condition_variable changed;
  bool inCall = false;
  bool closing = false;
  bool closed = false;
  bool closedDuringCall = false;
  mReceiver.SetHook([&] {
    std::unique_lock<std::mutex> lock(mutex);
    inCall = true;
    changed.notify_all();
    // Holds the delivery until the close is about to begin, so that the time measured next is not
    // spent before it.
    changed.wait(lock, [&] { return closing; });
    // A Close that does not wait for this call would return within this time.
    closedDuringCall = changed.wait_for(lock, 100ms, [&] { return closed; });
  });
  std::thread deviceThread([&] { device->SendShortMessage(0xF8); });
  {
    std::unique_lock<std::mutex> lock(mutex);
    EXPECT_TRUE(changed.wait_for(lock, Testing::kWaitLimit, [&] { return inCall; }));
    closing = true;
  }
  changed.notify_all();
  // Called without the mutex, because the receiver needs that mutex to finish and Close waits for
  // the receiver.
  input->Close();
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Set after Close has returned. If the receiver sees it within its 100 ms, Close did not wait.
    closed = true;
  }
  changed.notify_all();
  deviceThread.join();
  EXPECT_FALSE(closedDuringCall) << "Close returned while the receiver still ran";
  EXPECT_EQ(device->SendShortMessage(0xF8), 0);
}

// The entries vary name and id separately, with an id of the wrong form, an unknown port, an
// unknown device and nothing at all. A refusal also has to leave the port pointer null.
TEST_F(LoopbackMidiBackendTest, PortsOfAnOldListingOrUnknownIdsAreRefused) {
  mBackend.PlugDevice("TRX88");
  std::unique_ptr<IMidiInputPort> input;
  const MidiPortInfo cases[] = {
      {"TRX88", "garbage"}, {"TRX88", "1:5"}, {"Other", "1:0"}, {"TRX88", "99:0"}, {"", ""}};
  for (const MidiPortInfo &port : cases) {
    EXPECT_EQ(mBackend.OpenInput(port, mReceiver, input), MMSYSERR_BADDEVICEID) << port.id;
    EXPECT_EQ(input, nullptr);
  }
}

}  // namespace
}  // namespace ZR
