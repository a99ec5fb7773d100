// The device status checker: one notification per appearance and per disappearance, to the
// "application" centre, also when two threads check at once.
#include "ZRFramework/Midi/MidiDeviceStatusChecker.h"

#include <gtest/gtest.h>

#include <barrier>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "tests/zr_midi/TransportTestSupport.h"

namespace ZR {
namespace {

using namespace midi_test;
using String = StringT<wchar_t, char>;

Array<String> Names(std::initializer_list<const wchar_t *> texts) {
  Array<String> names;
  for (const wchar_t *text : texts) names.AddItem(String(text));
  return names;
}

// The narrow spelling of the two names registered in SetUp, as a Received entry holds them. The
// two spellings must be changed together.
constexpr const char *kInputChanged = "NID_MIDI_INPUT_DEVICE_CONNECTION_STATUS_CHANGED";
constexpr const char *kOutputChanged = "NID_MIDI_OUTPUT_DEVICE_CONNECTION_STATUS_CHANGED";

class MidiDeviceStatusCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mCentre = GetApplicationNotificationCenter();
    // The application's centre is shared and not made for this fixture, so notifications left
    // waiting in it are dropped here and again in TearDown. Otherwise one test could count the
    // posts of another.
    mCentre->DiscardAll();
    for (const wchar_t *name : {L"NID_MIDI_INPUT_DEVICE_CONNECTION_STATUS_CHANGED",
                                L"NID_MIDI_OUTPUT_DEVICE_CONNECTION_STATUS_CHANGED"}) {
      mPosted->RegisterNotification(NotificationDistributorRCPtr(mCentre.Get()), name);
    }
  }
  void TearDown() override {
    mPosted->UnregisterAll();
    mCentre->DiscardAll();
  }

  // What the checks posted since the last call, delivered as the user-interface thread would.
  std::vector<Received> Posted() {
    // Posts wait in the centre until processed, so the recorder would still be empty if it were
    // read first.
    mCentre->ProcessNotifications(false);
    return mPosted->Take();
  }

  // Watches the same names as inputs and as outputs. A name is probed when it is added and later
  // checks report differences from that state, so a test has to plug in its devices before calling
  // this if they are to count as present.
  RCPtr<LMidiDeviceStatusChecker> Watching(std::initializer_list<const wchar_t *> names,
                                           bool duplicatesAllowed = false) {
    RCPtr<LMidiDeviceStatusChecker> checker =
        LMidiDeviceStatusChecker::Create(mLoopback.Comm(), duplicatesAllowed);
    checker->SetInputDevices(Names(names));
    checker->SetOutputDevices(Names(names));
    return checker;
  }

  LoopbackComm mLoopback;
  NotificationCenterRCPtr mCentre;
  RecordingReceiverRCPtr mPosted = LRecordingReceiver::Create();
};

TEST_F(MidiDeviceStatusCheckerTest, ADeviceThatGoesAndComesBackIsReportedOnceEachWay) {
  auto device = mLoopback.Backend().PlugDevice("TRX88");
  const RCPtr<LMidiDeviceStatusChecker> checker = Watching({L"TRX88"});
  EXPECT_TRUE(Posted().empty()) << "adding a device posted";
  EXPECT_TRUE(checker->CheckInputDevices());
  EXPECT_TRUE(checker->CheckOutputDevices());
  EXPECT_TRUE(Posted().empty()) << "nothing changed";

  // The status in the notification is 1 for a device that went and 0 for one that came back.
  struct Step {
    bool plugged;
    int32_t status;
  };
  for (const Step step : {Step{false, 1}, Step{true, 0}, Step{false, 1}}) {
    if (step.plugged) {
      device = mLoopback.Backend().PlugDevice("TRX88");
    } else {
      mLoopback.Backend().UnplugDevice(device);
    }
    // The first pass finds the change. The other two must post nothing and still return the
    // current state, so six checks give two notifications, the input's first because inputs are
    // checked first.
    for (int check = 0; check < 3; ++check) {
      EXPECT_EQ(checker->CheckInputDevices(), step.plugged);
      EXPECT_EQ(checker->CheckOutputDevices(), step.plugged);
    }
    const std::vector<Received> posted = Posted();
    ASSERT_EQ(posted.size(), 2u) << "status " << step.status;
    EXPECT_EQ(posted[0].name, kInputChanged);
    EXPECT_EQ(posted[1].name, kOutputChanged);
    for (const Received &entry : posted) {
      EXPECT_EQ(entry.status, step.status);
      EXPECT_EQ(entry.portName, "TRX88");
    }
  }
}

TEST_F(MidiDeviceStatusCheckerTest, ANameAlreadyWatchedKeepsItsEntry) {
  auto device = mLoopback.Backend().PlugDevice("TRX88");
  const RCPtr<LMidiDeviceStatusChecker> checker = Watching({L"TRX88"});
  mLoopback.Backend().UnplugDevice(device);
  // Probed absent now, but the entry stays "present": the next check reports the change.
  checker->SetInputDevices(Names({L"TRX88", L"TRX88"}));
  EXPECT_FALSE(checker->CheckInputDevices());
  const std::vector<Received> posted = Posted();
  // The count tells two mistakes apart. None would mean that the entry was replaced by one already
  // marked absent, so the check saw no change; two would mean that the name was added again.
  ASSERT_EQ(posted.size(), 1u) << "a name was watched twice, or its entry was replaced";
  EXPECT_EQ(posted[0].status, 1);
}

TEST_F(MidiDeviceStatusCheckerTest, TwoDevicesOfTheWatchedNameCountAsAbsentUnlessAllowed) {
  mLoopback.Backend().PlugDevice("TRX88");
  mLoopback.Backend().PlugDevice("TRX88");
  const RCPtr<LMidiDeviceStatusChecker> strict = Watching({L"TRX88"});
  EXPECT_FALSE(strict->IsDevicePresent());
  // A probe answers for the name as it stands now, whatever the flag beside it says: the lenient
  // checker below returns true for the same entry.
  EXPECT_FALSE(strict->ProbeOutputDevice({L"TRX88", false}));
  EXPECT_FALSE(strict->ProbeInputDevice({L"TRX88", false}));
  EXPECT_FALSE(strict->CheckOutputDevices());

  const RCPtr<LMidiDeviceStatusChecker> lenient = Watching({L"TRX88"}, true);
  EXPECT_TRUE(lenient->IsDevicePresent());
  EXPECT_TRUE(lenient->ProbeOutputDevice({L"TRX88", false}));
  EXPECT_TRUE(lenient->CheckOutputDevices());
}

TEST_F(MidiDeviceStatusCheckerTest, WithNothingWatchedChecksPassAndNoDeviceIsPresent) {
  mLoopback.Backend().PlugDevice("TRX88");
  // With an empty list the two questions have opposite answers. A check passes because no watched
  // device is missing, while IsDevicePresent is false because no watched name was found, although
  // a device is plugged in.
  const RCPtr<LMidiDeviceStatusChecker> checker = Watching({});
  EXPECT_TRUE(checker->CheckInputDevices());
  EXPECT_TRUE(checker->CheckOutputDevices());
  EXPECT_FALSE(checker->IsDevicePresent());
  EXPECT_TRUE(Posted().empty());
}

TEST_F(MidiDeviceStatusCheckerTest, IsDevicePresentLooksAtTheNamesAndOpensNothing) {
  const auto device = mLoopback.Backend().PlugDevice("TRX88");
  const RCPtr<LMidiDeviceStatusChecker> checker = Watching({L"TRX88"});
  // Set after Watching, so that the entry was added as present. The failing open then counts as a
  // disappearance and gives the one post expected below, although the device is still listed.
  device->SetOpenResult(MMSYSERR_ALLOCATED);  // listed, but it will not open
  EXPECT_TRUE(checker->IsDevicePresent());
  EXPECT_FALSE(checker->CheckOutputDevices());
  EXPECT_EQ(Posted().size(), 1u);
}

TEST_F(MidiDeviceStatusCheckerTest, ProbingADeviceTheApplicationHoldsLeavesItOpen) {
  const auto device = mLoopback.Backend().PlugDevice("TRX88");
  const RecordingReceiverRCPtr receiver = mLoopback.Register();
  const RCPtr<LRefCountedObject> input = mLoopback.OpenCapture(L"TRX88");
  const RCPtr<LRefCountedObject> output = mLoopback.OpenRender(L"TRX88");
  const RCPtr<LMidiDeviceStatusChecker> checker = Watching({L"TRX88"});
  EXPECT_TRUE(checker->CheckInputDevices());
  EXPECT_TRUE(checker->CheckOutputDevices());
  // The probes ran on a device that was already open in both directions. The counts staying at one
  // show that they opened nothing further and that their end did not close the application's
  // ports.
  EXPECT_EQ(device->GetOpenInputCount(), 1);
  EXPECT_EQ(device->GetOpenOutputCount(), 1);
  EXPECT_EQ(device->SendShortMessage(0xF8), 1) << "the application's port stopped";
  EXPECT_TRUE(receiver->WaitForCount(1));

  // A probe of a device nobody holds opens it only for the probe.
  const auto other = mLoopback.Backend().PlugDevice("Keyboard");
  // This name is not on the watch list: a probe works for any name and leaves the list alone. The
  // count of zero afterwards shows that the port opened for it was closed again.
  EXPECT_TRUE(checker->ProbeInputDevice({L"Keyboard", false}));
  EXPECT_EQ(other->GetOpenInputCount(), 0);
}

// A comm object whose input probes wait, bounded, for a second probe to come along, so that two
// checks that are not kept apart surely overlap (the thread sanitizer then reports their race on
// the present flags; without it they may post one change twice).
class LRendezvousComm : public LMidiComm {
 public:
  explicit LRendezvousComm(std::shared_ptr<IMidiBackend> backend) : LMidiComm(std::move(backend)) {}

  ZRRESULT OpenCapturePort(const String &name, RCPtr<LRefCountedObject> &port,
                           bool ambiguityAllowed) override {
    // The real open comes first and without the lock, so two probes can be inside it at the same
    // moment. Its result is not looked at before the meeting: a failed open waits as well, which
    // the unplugged round of the test depends on.
    const ZRRESULT result = LMidiComm::OpenCapturePort(name, port, ambiguityAllowed);
    std::unique_lock<std::mutex> lock(mMutex);
    // Outside a meeting a probe returns at once, so adding the device to the checker is not held
    // up.
    if (mMeeting) {
      ++mArrived;
      mChanged.notify_all();
      // With the checks one after the other, the first probe waits here in vain.
      mChanged.wait_for(lock, std::chrono::milliseconds(200), [&] { return mArrived >= 2; });
    }
    return result;
  }
  // The count starts again at zero for each round. Left at 2, it would let the first probe of the
  // next round pass without waiting for the other.
  void Meet(bool meeting) {
    std::lock_guard<std::mutex> lock(mMutex);
    mMeeting = meeting;
    mArrived = 0;
  }

 private:
  std::mutex mMutex;  // guards mMeeting and mArrived
  std::condition_variable mChanged;
  bool mMeeting = false;
  int mArrived = 0;
};

TEST_F(MidiDeviceStatusCheckerTest, ChecksOnTwoThreadsAtOnceReportEachChangeOnce) {
  // Built on the fixture's backend, so devices plugged in through mLoopback are visible to it.
  // Watching is not used here because it would tie the checker to the fixture's ordinary comm
  // object.
  const RCPtr<LRendezvousComm> comm(new LRendezvousComm(mLoopback.SharedBackend()));
  auto device = mLoopback.Backend().PlugDevice("TRX88");
  const RCPtr<LMidiDeviceStatusChecker> checker = LMidiDeviceStatusChecker::Create(comm, false);
  // Inputs are enough, since OpenCapturePort is where the two probes meet.
  checker->SetInputDevices(Names({L"TRX88"}));
  // The device is already plugged in, so the first round takes it away and the second brings it
  // back.
  for (const bool plug : {false, true}) {
    if (plug) {
      device = mLoopback.Backend().PlugDevice("TRX88");
    } else {
      mLoopback.Backend().UnplugDevice(device);
    }
    // The worker's periodic check and the user-interface thread's state query, at once.
    comm->Meet(true);
    // Holds each thread until the other has arrived, so that starting the worker does not give the
    // main thread a head start.
    std::barrier start(2);
    std::thread worker([&] {
      start.arrive_and_wait();
      checker->CheckInputDevices();
    });
    start.arrive_and_wait();
    checker->CheckInputDevices();
    // Both checks must have finished before the meeting is ended and the posts are counted.
    worker.join();
    comm->Meet(false);
    const std::vector<Received> posted = Posted();
    ASSERT_EQ(posted.size(), 1u) << (plug ? "plugged" : "unplugged");
    EXPECT_EQ(posted[0].status, plug ? 0 : 1);
  }
}

}  // namespace
}  // namespace ZR
