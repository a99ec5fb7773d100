// The comm object on a running JACK server (scripts/test starts one), with the test peer program
// as the controller, opened by its name "TRX88": System Exclusive both ways, the controller's
// disappearance, and a stranger's connection to our input.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ZRFramework/Midi/MidiComm.h"
#include "ZRFramework/Midi/MidiDeviceStatusChecker.h"
#include "ZRFramework/Midi/MidiNotificationNames.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Platform/Jack/JackMidiBackend.h"
#include "ZRFramework/Platform/Jack/JackMidiClient.h"
#include "ZRFramework/Utilities/Storage/MidiMessage.h"
#include "tests/support/MidiTestReceiver.h"
#include "tests/zr_midi/TransportTestSupport.h"
#include "tests/support/trx88_peer/PeerProcess.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using namespace midi_test;
using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// A JACK server in its asynchronous mode drops a cycle's events now and then when a client is
// late; a transfer that lost events is repeated a few times at most, so that these tests fail
// for our faults and not the server's.
constexpr int kAttempts = 3;
// An attempt whose events were lost ends after its share of the wait.
constexpr auto kAttemptWait = Testing::kWaitLimit / kAttempts;

template <class Transfer>
bool TransferredWithinAttempts(Transfer transfer) {
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (transfer()) return true;
    std::fprintf(stderr, "attempt %d of a JACK transfer lost events\n", attempt);
  }
  return false;
}

MidiMessage MessageOf(const Bytes &bytes) {
  MidiMessage message;
  for (uint8_t byte : bytes) message.AddItem(static_cast<signed char>(byte));
  return message;
}

class MidiTransportJackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mBackend->IsServerConnected())
        << "no JACK server runs; start one with: jackd -r -S -d dummy -r 48000 -p 128";
    std::string error;
    // Plays the stranger, and tells when the graph changes anywhere.
    mHelper = LJackMidiClient::Open("zr-transport-test", false, &error);
    ASSERT_NE(mHelper, nullptr) << error;
    mHelper->SetConnectionHandler([this] {
      { std::lock_guard<std::mutex> lock(mGraphMutex); }
      mGraphChanged.notify_all();
    });
    ASSERT_EQ(mPeer.Start({}), "");
    ASSERT_EQ(mPeer.GetName(), "TRX88");
  }

  void TearDown() override {
    if (mHelper) mHelper->SetConnectionHandler({});
  }

  // Waits, bounded, until the condition holds, looking again whenever the graph changes.
  template <class Condition>
  bool WaitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    std::unique_lock<std::mutex> lock(mGraphMutex);
    while (!condition()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      mGraphChanged.wait_for(lock, 20ms);
    }
    return true;
  }

  // Sends the message to the controller and waits for its echo, whole.
  bool Echoed(const RCPtr<LRefCountedObject> &output, const Bytes &message) {
    return TransferredWithinAttempts([&] {
      mReceiver->Take();
      EXPECT_EQ(mComm->SendMidiMessage(output, MessageOf(message)),
                static_cast<int32_t>(message.size()));
      return mReceiver->WaitUntil(
          [&](const std::vector<Received> &received) {
            for (const Received &entry : received) {
              if (entry.bytes == message) return true;
            }
            return false;
          },
          kAttemptWait);
    });
  }

  std::shared_ptr<LJackMidiBackend> mBackend = std::make_shared<LJackMidiBackend>();
  RCPtr<LMidiComm> mComm = LMidiComm::Create(mBackend);
  std::shared_ptr<LJackMidiClient> mHelper;
  std::mutex mGraphMutex;
  std::condition_variable mGraphChanged;
  ZR::Testing::CPeerProcess mPeer{ZR_TRX88_PEER_PATH};
  RecordingReceiverRCPtr mReceiver = [this] {
    RecordingReceiverRCPtr receiver = LRecordingReceiver::Create();
    receiver->RegisterNotification(NotificationDistributorRCPtr(mComm.Get()),
                                   kNidMidiDataCaptured);
    return receiver;
  }();
};

TEST_F(MidiTransportJackTest, ExchangesA1015ByteSysExWithTheControllerBothWaysWhole) {
  RCPtr<LRefCountedObject> input;
  RCPtr<LRefCountedObject> output;
  ASSERT_EQ(mComm->OpenCapturePort(L"TRX88", input, false), S_OK);
  ASSERT_EQ(mComm->OpenRenderPort(L"TRX88", output, false), S_OK);
  // The peer echoes only a message that reached it whole, and the port delivers only whole ones.
  EXPECT_TRUE(Echoed(output, MakeSysEx(1015, 9))) << "the controller's echo did not come back";
  for (const Received &entry : mReceiver->Take()) {
    EXPECT_EQ(entry.portName, "TRX88");
    EXPECT_EQ(entry.source, reinterpret_cast<uintptr_t>(input.Get()));
  }
  EXPECT_TRUE(mPeer.Stop()) << "the peer did not end cleanly";
}

TEST_F(MidiTransportJackTest, SeesTheControllerVanishWhenThePeerExits) {
  NotificationCenterRCPtr centre = GetApplicationNotificationCenter();
  centre->DiscardAll();
  const RecordingReceiverRCPtr posted = LRecordingReceiver::Create();
  for (const wchar_t *name : {kNidMidiInputDeviceConnectionStatusChanged,
                              kNidMidiOutputDeviceConnectionStatusChanged}) {
    posted->RegisterNotification(NotificationDistributorRCPtr(centre.Get()), name);
  }
  RCPtr<LRefCountedObject> input;
  ASSERT_EQ(mComm->OpenCapturePort(L"TRX88", input, false), S_OK);
  Array<StringT<wchar_t, char>> names;
  names.AddItem(L"TRX88");
  const RCPtr<LMidiDeviceStatusChecker> checker = LMidiDeviceStatusChecker::Create(mComm, false);
  checker->SetInputDevices(names);
  checker->SetOutputDevices(names);
  EXPECT_TRUE(checker->IsDevicePresent());
  EXPECT_TRUE(checker->CheckInputDevices());
  EXPECT_TRUE(checker->CheckOutputDevices());

  ASSERT_TRUE(mPeer.Stop());
  EXPECT_TRUE(WaitUntil([&] { return !checker->IsDevicePresent(); }))
      << "the controller's ports are still listed";
  for (int check = 0; check < 2; ++check) {
    EXPECT_FALSE(checker->CheckInputDevices());
    EXPECT_FALSE(checker->CheckOutputDevices());
  }
  centre->ProcessNotifications(false);
  const std::vector<Received> changes = posted->Take();
  ASSERT_EQ(changes.size(), 2u) << "each disappearance is reported exactly once";
  for (const Received &entry : changes) {
    EXPECT_EQ(entry.status, 1);
    EXPECT_EQ(entry.portName, "TRX88");
  }
  // The port the application holds notices too.
  const RecordingReceiverRCPtr portChanges = LRecordingReceiver::Create();
  portChanges->RegisterNotification(NotificationDistributorRCPtr(mComm.Get()),
                                    kNidMidiInputConnectionStatusChanged);
  EXPECT_EQ(mComm->RefreshCapturePort(input), S_FALSE);
  const std::vector<Received> closed = portChanges->Take();
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].connected, 0);
  posted->UnregisterAll();
  portChanges->UnregisterAll();
}

TEST_F(MidiTransportJackTest, AStrangersConnectionToOurInputIsCutAndItsInputNeverArrives) {
  RCPtr<LRefCountedObject> input;
  RCPtr<LRefCountedObject> output;
  ASSERT_EQ(mComm->OpenCapturePort(L"TRX88", input, false), S_OK);
  ASSERT_EQ(mComm->OpenRenderPort(L"TRX88", output, false), S_OK);
  // Our input port as another client sees it.
  std::string ownInput;
  for (const JackPortEntry &entry : mHelper->ListForeignMidiPorts(false)) {
    if (entry.clientName == mBackend->GetClientName()) ownInput = entry.fullName;
  }
  ASSERT_FALSE(ownInput.empty());
  const auto stranger = mHelper->RegisterOutput("stranger");
  ASSERT_NE(stranger, nullptr);
  ASSERT_EQ(mHelper->Connect(stranger->GetFullName(), ownInput), 0);
  const Bytes junk = {0x90, 0x01, 0x01};
  EXPECT_EQ(mHelper->Send(*stranger, junk.data(), junk.size(), 3, true, 10000), MMSYSERR_NOERROR);
  EXPECT_TRUE(WaitUntil([&] { return mHelper->GetConnectionCount(*stranger) == 0; }))
      << "the stranger's connection was not cut";

  // The controller still gets through, and nothing of the stranger's came.
  EXPECT_TRUE(Echoed(output, MakeSysEx(1015, 1)))
      << "the controller's echo did not come after the stranger was cut off";
  for (const Received &entry : mReceiver->Take()) {
    EXPECT_NE(entry.bytes, junk) << "the stranger's input came through";
  }
  mHelper->Unregister(stranger);
}

}  // namespace
}  // namespace ZR
