// The MIDI manager against the controller emulator on the loopback MIDI backend: the firmware
// check, getting and sending projects, the waits, unplugging, replies that must be ignored, the
// framing of System Exclusive messages and the worker that watches the devices.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "ZRFramework/Midi/MidiBackendSelection.h"
#include "ZRFramework/Midi/MidiComm.h"
#include "ZRFramework/Midi/MidiNotificationNames.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Platform/Midi/LoopbackMidiBackend.h"
#include "ZRFramework/Threads/Clock.h"
#include "tests/support/ManualClock.h"
#include "tests/support/trx88_emulator/Trx88LoopbackEmulator.h"
#include "tests/trx88_engine/AppEngineFixture.h"
#include "tests/trx88_engine/MidiManagerTestSupport.h"
#include "tests/support/WaitLimits.h"

namespace trx88_engine_test {
namespace {

using namespace std::chrono_literals;
using ZR::LMidiManager;
using ZR::RCPtr;
using SteadyClock = std::chrono::steady_clock;
using String = ZR::StringT<wchar_t, char>;

constexpr auto kWait = ZR::Testing::kWaitLimit;

ZR::Trx88EmulatorOptions PatternSlots() {
  ZR::Trx88EmulatorOptions options;
  options.initialSlots = ZR::Trx88SlotContents::kPattern;
  return options;
}

ZR::Trx88ReplyKnobs Silent() {
  ZR::Trx88ReplyKnobs knobs;
  knobs.silent = true;
  return knobs;
}

bool IsSysEx(const Bytes &bytes) { return !bytes.empty() && bytes[0] == 0xF0; }

// Waits, bounded, until the condition holds; for the worker's own periodic passes, which give no
// signal of their own.
template <class Condition>
bool Eventually(Condition condition, std::chrono::milliseconds limit = kWait) {
  const auto deadline = SteadyClock::now() + limit;
  while (!condition()) {
    if (SteadyClock::now() >= deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// A device operation run on a thread of its own while a manual clock is installed, so that the
// test decides when its reply wait runs out.
class TimedOperation {
 public:
  template <class Operation>
  TimedOperation(ZR::CManualClock &clock, Operation operation)
      : mClock(clock), mResult(std::async(std::launch::async, operation)) {}

  // Moves the clock past the reply wait until the operation has returned; its result, or
  // INT32_MIN when it did not return.
  int32_t RunOutTheWait() {
    mClock.WaitForWaiters(1);
    const auto deadline = ZR::Testing::WaitDeadline();
    while (SteadyClock::now() < deadline) {
      mClock.Advance(LMidiManager::kReplyWaitMs);
      if (mResult.wait_for(50ms) == std::future_status::ready) return mResult.get();
    }
    return INT32_MIN;
  }
  bool HasReturned() { return mResult.wait_for(0ms) == std::future_status::ready; }
  // The operation's result once it returns with the clock left where it is, so that its reply
  // wait never runs out however slowly the machine delivers the reply; INT32_MIN when it did
  // not return within the test's wait limit.
  int32_t ResultWithoutRunningOutTheWait() {
    if (mResult.wait_until(ZR::Testing::WaitDeadline()) != std::future_status::ready) {
      return INT32_MIN;
    }
    return mResult.get();
  }

  // An operation left waiting (after a failed assertion) is let out before its thread is
  // joined.
  ~TimedOperation() {
    const auto deadline = ZR::Testing::WaitDeadline();
    while (SteadyClock::now() < deadline && mResult.valid() && !HasReturned()) {
      mClock.Advance(LMidiManager::kReplyWaitMs);
      mResult.wait_for(50ms);
    }
  }
  TimedOperation(const TimedOperation &) = delete;
  TimedOperation &operator=(const TimedOperation &) = delete;

 private:
  ZR::CManualClock &mClock;
  std::future<int32_t> mResult;
};

// An initialised engine in the services double, a loopback backend for the process's comm
// object, and the controller emulator plugged into it with pattern projects in its slots.
class MidiManagerFixture : public EngineFixture {
 protected:
  MidiManagerFixture()
      : mTrx88(std::make_unique<ZR::LTrx88LoopbackEmulator>(mBackend, PatternSlots())) {
    ZR::GetApplicationNotificationCenter()->DiscardAll();
  }

  void TearDown() override {
    ReleaseManager();
    mTrx88.reset();
    ZR::SetMidiCommBackend(nullptr);
    mClockInstalled.reset();
    mClock.reset();
  }

  // A manual clock for the rest of the test. It outlives the manager and its comm object: their
  // threads may begin a wait on it while it is installed.
  ZR::CManualClock &UseManualClock() {
    mClock = std::make_unique<ZR::CManualClock>();
    mClockInstalled = std::make_unique<ZR::CAutoClock>(*mClock);
    return *mClock;
  }

  void CreateManager(std::shared_ptr<ZR::IMidiBackend> backend) {
    ZR::SetMidiCommBackend(backend);
    LMidiManager::Create(mManager);
    ASSERT_FALSE(mManager.IsNull());
    const RCPtr<ZR::LMidiComm> comm = RCPtr<ZR::LMidiComm>::Downcast(mManager->GetMidiComm());
    ASSERT_FALSE(comm.IsNull());
    ASSERT_EQ(&comm->GetBackend(), backend.get())
        << "the comm object of an earlier test is still alive";
    mWatcher = CaptureWatcher::Watch(mManager->GetMidiComm());
  }

  // Lets the manager go and checks that it let go of the comm object too, which is then
  // destroyed here, so that the next manager gets a comm object on its own backend.
  void ReleaseManager() {
    if (!mWatcher.IsNull()) mWatcher->UnregisterAll();
    mWatcher.Reset();
    if (mManager.IsNull()) return;
    RCPtr<ZR::LMidiCommInterface> comm = mManager->GetMidiComm();
    mManager->Stop();
    mManager->ClosePorts();
    mManager.Reset();
    // A delivery still under way holds the comm object for a moment; the process-wide
    // pointer's reference is an internal one.
    EXPECT_TRUE(Eventually([&] { return comm->GetRefCount() - comm->GetInternalRefCount() == 1; }))
        << "something still holds the comm object";
    comm.Reset();
  }

  ZR::LTrx88Emulator &Emulator() { return mTrx88->Emulator(); }

  // The emulator's slot as the engine's values must read after a get.
  Wire::ProjectBytes Slot(int slot) { return Emulator().GetSlot(slot); }

  size_t CountReceived(ZR::Trx88MessageType type) {
    size_t count = 0;
    for (const ZR::Trx88ReceivedMessage &message : Emulator().GetReceived()) {
      count += message.type == type ? 1 : 0;
    }
    return count;
  }

  std::shared_ptr<ZR::LLoopbackMidiBackend> mBackend = std::make_shared<ZR::LLoopbackMidiBackend>();
  std::unique_ptr<ZR::LTrx88LoopbackEmulator> mTrx88;
  RCPtr<LMidiManager> mManager;
  RCPtr<CaptureWatcher> mWatcher;
  std::unique_ptr<ZR::CManualClock> mClock;
  std::unique_ptr<ZR::CAutoClock> mClockInstalled;
};

// The manager created with the controller plugged in.
class MidiManagerTest : public MidiManagerFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(CreateManager(mBackend)); }
};

// Tests that create the manager themselves.
class MidiManagerCreateTest : public MidiManagerFixture {};

// ---- Creation ----

TEST_F(MidiManagerTest, OpensTheControllersPortsAtCreation) {
  EXPECT_TRUE(mManager->ArePortsOpen());
  EXPECT_EQ(mManager->GetInputPortName(), String(L"TRX88"));
  EXPECT_EQ(mManager->GetOutputPortName(), String(L"TRX88"));
  EXPECT_EQ(mManager->GetDeviceConnectionState(), LMidiManager::kDeviceAvailable);
  // Open already: nothing changes.
  EXPECT_EQ(mManager->OpenPorts(), 1);
  EXPECT_EQ(mManager->ClosePorts(), 0);
  EXPECT_FALSE(mManager->ArePortsOpen());
  EXPECT_TRUE(mManager->GetInputPortName().IsEmpty());
  EXPECT_TRUE(mManager->GetOutputPortName().IsEmpty());
  EXPECT_EQ(mManager->OpenPorts(), 0);
  EXPECT_TRUE(mManager->ArePortsOpen());
  EXPECT_EQ(mManager->ReservedOperation(0), E_NOTIMPL);
}

// Neither an absent controller nor a machine without any MIDI system makes Create fail: the
// manager is there, and every device operation says "not connected".
TEST_F(MidiManagerCreateTest, AnAbsentControllerIsNeverACreateFailure) {
  struct Case {
    const char *name;
    std::shared_ptr<ZR::IMidiBackend> backend;
  };
  mTrx88->Unplug();
  const Case cases[] = {
      {"controller unplugged", mBackend},
      {"no MIDI system", ZR::CreateMidiBackend(ZR::MidiBackendKind::kNone)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(CreateManager(c.backend));
    bool usable = true;
    EXPECT_FALSE(mManager->ArePortsOpen());
    EXPECT_EQ(mManager->GetDeviceConnectionState(), LMidiManager::kDeviceAbsent);
    EXPECT_EQ(mManager->IsDeviceFirmwareVersionUseable(usable), -1);
    EXPECT_FALSE(usable);
    EXPECT_EQ(mManager->GetPresetFromMidiDevice(3), -1);
    EXPECT_EQ(mManager->SendPresetToMidiDevice(5), -1);
    EXPECT_EQ(mManager->SendNonPresetParameterToDevice(L"GlobalSettings"), -1);
    EXPECT_EQ(mManager->RequestNonPresetParameterFromDevice(L"GlobalSettings"), -1);
    EXPECT_EQ(
        mManager->SendMidiMessage(MessageOf({0xF0, 0x47, 0x00, 0x53, 0x17, 0x00, 0x00, 0xF7})), -1);
    EXPECT_EQ(mManager->OpenPorts(), -1);
    EXPECT_FALSE(mManager->ArePortsOpen());
    EXPECT_TRUE(mManager->GetInputPortName().IsEmpty());
    ReleaseManager();
  }
  // Plugged in later, the controller is found by the next operation.
  ASSERT_NO_FATAL_FAILURE(CreateManager(mBackend));
  mTrx88->Plug();
  EXPECT_EQ(mManager->GetPresetFromMidiDevice(3), 0);
  ExpectProject(Slot(3));
}

TEST_F(MidiManagerCreateTest, LettingTheStartedManagerGoEndsIt) {
  ASSERT_NO_FATAL_FAILURE(CreateManager(mBackend));
  const ZR::NotificationCenterRCPtr center = ZR::GetApplicationNotificationCenter();
  const RCPtr<ZR::LNotificationClientPool> pool = center->GetClientPool(
      ZR::InternNotificationID(ZR::kNidMidiInputDeviceConnectionStatusChanged));
  ASSERT_FALSE(pool.IsNull());
  // Compared by identity only, also once the manager is gone.
  const ZR::LNotificationClient *client = mManager.Get();
  ASSERT_GE(pool->FindClient(client), 0);
  EXPECT_EQ(mManager->Start(), 0);
  EXPECT_EQ(mManager->GetPresetFromMidiDevice(3), 0);
  RCPtr<ZR::LMidiCommInterface> comm = mManager->GetMidiComm();
  mWatcher->UnregisterAll();
  mWatcher.Reset();
  // Its worker's reference does not keep it: the last outside holder's release (here, or a
  // delivery that was just ending) unregisters it, ends its worker and lets go of the comm
  // object and its ports.
  mManager.Reset();
  EXPECT_TRUE(Eventually([&] { return pool->FindClient(client) < 0; }));
  EXPECT_TRUE(Eventually([&] { return comm->GetRefCount() - comm->GetInternalRefCount() == 1; }));
}

// ---- Firmware ----

TEST_F(MidiManagerTest, FirmwareDecidesWhetherTransfersRun) {
  struct Case {
    const char *firmware;
    bool usable;
  };
  const Case cases[] = {
      {"11.13", true}, {"11.12", false}, {"11.20", true},
      {"12.00", true}, {"10.99", false}, {"0,0,0,0", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.firmware);
    Emulator().SetFirmware(*Wire::FirmwareVersion::Parse(c.firmware));
    Emulator().ClearReceived();
    bool usable = !c.usable;
    EXPECT_EQ(mManager->IsDeviceFirmwareVersionUseable(usable), 0);
    EXPECT_EQ(usable, c.usable);
    const int32_t expected = c.usable ? 0 : -2;
    EXPECT_EQ(mManager->GetPresetFromMidiDevice(3), expected);
    const int32_t sent = mManager->SendPresetToMidiDevice(5);
    if (c.usable) {
      EXPECT_GE(sent, 0);
    } else {
      EXPECT_EQ(sent, -2);
    }
    EXPECT_EQ(mManager->SendNonPresetParameterToDevice(L"GlobalSettings"), expected);
    EXPECT_EQ(mManager->RequestNonPresetParameterFromDevice(L"GlobalSettings"), expected);
    // Too old a controller is asked for nothing and sent nothing.
    const size_t transfers = c.usable ? 1 : 0;
    EXPECT_EQ(CountReceived(ZR::Trx88MessageType::kProjectRequest), transfers);
    EXPECT_EQ(CountReceived(ZR::Trx88MessageType::kProjectDump), transfers);
    EXPECT_EQ(CountReceived(ZR::Trx88MessageType::kDeviceInquiry), 5u);
  }
}

// ---- Get and send ----

TEST_F(MidiManagerTest, GetWritesTheSlotsProjectIntoTheEngine) {
  const Array<ParamValue> settingsBefore =
      ValuesOf(Wire::kFirstSettingsId, Wire::kSettingsValueCount);
  EXPECT_EQ(mManager->GetPresetFromMidiDevice(3), 0);
  ExpectProject(Slot(3));
  // The global settings are not part of a project.
  EXPECT_TRUE(
      SameValues(ValuesOf(Wire::kFirstSettingsId, Wire::kSettingsValueCount), settingsBefore));
  const std::vector<ZR::Trx88ReceivedMessage> received = Emulator().GetReceived();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].type, ZR::Trx88MessageType::kDeviceInquiry);
  EXPECT_EQ(received[1].type, ZR::Trx88MessageType::kProjectRequest);
  EXPECT_EQ(received[1].slot, 3);

  // Another slot replaces every value again.
  EXPECT_EQ(mManager->GetPresetFromMidiDevice(127), 0);
  ExpectProject(Slot(127));
}

TEST_F(MidiManagerTest, SendPutsTheEnginesProjectIntoTheSlot) {
  SetProject(Wire::MakePatternProject(77));
  ASSERT_NE(Slot(5), Wire::MakePatternProject(77));
  EXPECT_GE(mManager->SendPresetToMidiDevice(5), 0);
  ASSERT_TRUE(Emulator().WaitForReceived(2, kWait));
  const std::vector<ZR::Trx88ReceivedMessage> received = Emulator().GetReceived();
  ASSERT_EQ(received.back().type, ZR::Trx88MessageType::kProjectDump);
  EXPECT_TRUE(received.back().accepted) << received.back().problem;
  EXPECT_EQ(received.back().slot, 5);
  ExpectProject(Slot(5));
  // The other slots keep theirs.
  EXPECT_EQ(Slot(4), Wire::MakePatternProject(4));
  EXPECT_EQ(Slot(6), Wire::MakePatternProject(6));
}

// Refused before anything goes out: a slot that does not fit a data byte, and a get or send
// without an engine to read from or write into.
TEST_F(MidiManagerTest, RefusesWhatCannotBeTransferredBeforeAnyTraffic) {
  struct Case {
    const char *name;
    int32_t slot;
    bool engine;
    int32_t expected;
  };
  const Case cases[] = {
      {"slot 128", 128, true, E_INVALIDARG},
      {"slot -1", -1, true, E_INVALIDARG},
      {"no engine", 3, false, E_FAIL},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    services.mEngine = c.engine ? engine : RCPtr<ZR::LPresetEditorAppEngine>();
    EXPECT_EQ(mManager->GetPresetFromMidiDevice(c.slot), c.expected);
    EXPECT_EQ(mManager->SendPresetToMidiDevice(c.slot), c.expected);
  }
  services.mEngine = engine;
  EXPECT_EQ(Emulator().GetReceivedCount(), 0u);
}

TEST_F(MidiManagerTest, RawMessagesGoOutUnchanged) {
  // The global-settings request; the controller answers it with its settings dump.
  const Bytes request = Wire::BuildSettingsRequest();
  EXPECT_GE(mManager->SendMidiMessage(MessageOf(request)), 0);
  ASSERT_TRUE(mWatcher->WaitFor(IsSysEx, 1));
  EXPECT_EQ(mWatcher->GetCaptured()[0].bytes, Wire::BuildSettingsDump(Emulator().GetSettings()));
  const std::vector<ZR::Trx88ReceivedMessage> received = Emulator().GetReceived();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].bytes, request);
  EXPECT_EQ(received[0].type, ZR::Trx88MessageType::kSettingsRequest);
}

// ---- Waits and replies that are not taken ----

TEST_F(MidiManagerTest, NoReplyGivesMinusThreeAfterTheWait) {
  struct Case {
    const char *name;
    ZR::Trx88ReplyKind silentKind;
  };
  const Case cases[] = {
      {"inquiry unanswered", ZR::Trx88ReplyKind::kInquiryReply},
      {"project request unanswered", ZR::Trx88ReplyKind::kProjectDump},
  };
  const Array<ParamValue> before = AllValues();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Emulator().SetAllKnobs({});
    Emulator().SetKnobs(c.silentKind, Silent());
    const auto start = SteadyClock::now();
    EXPECT_EQ(mManager->GetPresetFromMidiDevice(3), -3);
    const auto waited = SteadyClock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(LMidiManager::kReplyWaitMs));
    EXPECT_LT(waited, kWait);
    if (c.silentKind == ZR::Trx88ReplyKind::kInquiryReply) {
      bool usable = true;
      EXPECT_EQ(mManager->IsDeviceFirmwareVersionUseable(usable), -3);
      EXPECT_FALSE(usable);
      EXPECT_EQ(mManager->SendPresetToMidiDevice(5), -3);
      EXPECT_EQ(CountReceived(ZR::Trx88MessageType::kProjectRequest), 0u);
      EXPECT_EQ(CountReceived(ZR::Trx88MessageType::kProjectDump), 0u);
    }
    EXPECT_TRUE(SameValues(AllValues(), before));
  }
}

// Replies the controller gets wrong are no replies: the operation runs into its wait and the
// engine keeps its values. A different device id in the inquiry reply is still a reply.
TEST_F(MidiManagerTest, MalformedRepliesAreIgnored) {
  struct Case {
    const char *name;
    ZR::Trx88ReplyKind kind;
    ZR::Trx88Malformation malformation;
    int offset;
    int32_t expected;
  };
  using M = ZR::Trx88Malformation;
  using K = ZR::Trx88ReplyKind;
  const Case cases[] = {
      {"inquiry reply one byte short", K::kInquiryReply, M::kTooShort, -1, -3},
      {"inquiry reply one byte long", K::kInquiryReply, M::kTooLong, -1, -3},
      {"inquiry reply of another kind", K::kInquiryReply, M::kWrongHeaderByte, -1, -3},
      {"inquiry reply of another maker", K::kInquiryReply, M::kWrongHeaderByte, 5, -3},
      {"inquiry reply from another device id", K::kInquiryReply, M::kWrongHeaderByte, 2, 0},
      {"dump one byte short", K::kProjectDump, M::kTooShort, -1, -3},
      {"dump one byte long", K::kProjectDump, M::kTooLong, -1, -3},
      {"dump with another command", K::kProjectDump, M::kWrongHeaderByte, -1, -3},
      {"dump of another maker", K::kProjectDump, M::kWrongHeaderByte, 1, -3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Array<ParamValue> before = AllValues();
    ZR::Trx88ReplyKnobs knobs;
    knobs.malformation = c.malformation;
    knobs.wrongByteOffset = c.offset;
    Emulator().SetAllKnobs({});
    Emulator().SetKnobs(c.kind, knobs);
    EXPECT_EQ(mManager->GetPresetFromMidiDevice(3), c.expected);
    if (c.expected == 0) {
      ExpectProject(Slot(3));
    } else {
      EXPECT_TRUE(SameValues(AllValues(), before));
    }
  }
}

// A dump in small pieces takes thousands of deliveries, longer than the reply wait on a slow
// machine: the gets run under a manual clock that is never moved, so that only a reply that is
// not taken can fail them.
TEST_F(MidiManagerTest, RepliesInPiecesWithClockBytesBetweenAreTaken) {
  struct Case {
    size_t chunkSize;
    bool clock;
  };
  const Case cases[] = {{7, true}, {1, false}, {256, true}, {1000, true}};
  ZR::CManualClock &clock = UseManualClock();
  int slot = 10;
  for (const Case &c : cases) {
    SCOPED_TRACE("pieces of " + std::to_string(c.chunkSize));
    ZR::Trx88ReplyKnobs knobs;
    knobs.chunkSize = c.chunkSize;
    knobs.clockBetweenChunks = c.clock;
    Emulator().SetAllKnobs(knobs);
    const int asked = ++slot;
    TimedOperation get(clock, [&] { return mManager->GetPresetFromMidiDevice(asked); });
    EXPECT_EQ(get.ResultWithoutRunningOutTheWait(), 0);
    ExpectProject(Slot(asked));
  }
}

// One request takes one dump: copies that follow it never overwrite what the user changed
// afterwards, and do not answer the next request.
TEST_F(MidiManagerTest, DuplicatedRepliesAreIgnored) {
  ZR::Trx88ReplyKnobs knobs;
  knobs.duplicates = 2;
  Emulator().SetAllKnobs(knobs);
  EXPECT_EQ(mManager->GetPresetFromMidiDevice(3), 0);
  ExpectProject(Slot(3));
  const Variant edited = Variant::FromByte(static_cast<uint8_t>(Slot(3)[0] ^ 0x55));
  SetValue(0, edited);
  ASSERT_TRUE(mWatcher->WaitFor(IsDumpLike, 3));
  ASSERT_TRUE(mWatcher->WaitFor(IsInquiryReplyLike, 3));
  EXPECT_TRUE(ValuesOf(0, 1).GetConstData()[0].value.IsEqual(edited));

  EXPECT_EQ(mManager->GetPresetFromMidiDevice(4), 0);
  ExpectProject(Slot(4));
}

// A dump that comes after its get gave up finds nobody waiting for it.
TEST_F(MidiManagerTest, ALateDumpAfterATimedOutGetChangesNothing) {
  Emulator().SetKnobs(ZR::Trx88ReplyKind::kProjectDump, Silent());
  const Array<ParamValue> before = AllValues();
  EXPECT_EQ(mManager->GetPresetFromMidiDevice(3), -3);
  // The controller answers at last.
  mTrx88->GetDevice()->SendSysEx(Wire::BuildProjectDump(3, Slot(3)));
  ASSERT_TRUE(mWatcher->WaitFor(IsDumpLike, 1));
  EXPECT_TRUE(SameValues(AllValues(), before));
}

// A get takes only the dump of the slot it asked for: the late answer to an earlier get for
// another slot, arriving while this one waits, is not its project.
TEST_F(MidiManagerTest, ADumpOfAnotherSlotDuringAGetIsNotTaken) {
  Emulator().SetKnobs(ZR::Trx88ReplyKind::kProjectDump, Silent());
  const Array<ParamValue> before = AllValues();
  TimedOperation get(UseManualClock(), [&] { return mManager->GetPresetFromMidiDevice(4); });
  ASSERT_TRUE(Emulator().WaitForReceived(2, kWait));  // the inquiry, then the request
  mTrx88->GetDevice()->SendSysEx(Wire::BuildProjectDump(3, Slot(3)));
  ASSERT_TRUE(mWatcher->WaitFor(IsDumpLike, 1));
  EXPECT_FALSE(get.HasReturned());
  EXPECT_EQ(get.RunOutTheWait(), -3);
  EXPECT_TRUE(SameValues(AllValues(), before));
}

// The firmware check waits for an inquiry reply only: a dump arriving meanwhile (the late answer
// to an earlier get) is not taken.
TEST_F(MidiManagerTest, ADumpDuringTheFirmwareCheckChangesNothing) {
  Emulator().SetKnobs(ZR::Trx88ReplyKind::kInquiryReply, Silent());
  const Array<ParamValue> before = AllValues();
  bool usable = false;
  TimedOperation check(UseManualClock(),
                       [&] { return mManager->IsDeviceFirmwareVersionUseable(usable); });
  ASSERT_TRUE(Emulator().WaitForReceived(1, kWait));
  mTrx88->GetDevice()->SendSysEx(Wire::BuildProjectDump(3, Slot(3)));
  ASSERT_TRUE(mWatcher->WaitFor(IsDumpLike, 1));
  EXPECT_FALSE(check.HasReturned());
  EXPECT_EQ(check.RunOutTheWait(), -3);
  EXPECT_TRUE(SameValues(AllValues(), before));
}

// Only the controller's own input port answers: a dump captured on another port of the comm
// object while a get waits is not taken.
TEST_F(MidiManagerTest, ADumpFromAnotherPortIsNotTaken) {
  const std::shared_ptr<ZR::LLoopbackMidiDevice> other = mBackend->PlugDevice("Other Synth");
  RCPtr<ZR::LRefCountedObject> otherPort;
  ASSERT_EQ(mManager->GetMidiComm()->OpenCapturePort(L"Other Synth", otherPort, false), 0);
  Emulator().SetKnobs(ZR::Trx88ReplyKind::kProjectDump, Silent());
  const Array<ParamValue> before = AllValues();
  TimedOperation get(UseManualClock(), [&] { return mManager->GetPresetFromMidiDevice(3); });
  ASSERT_TRUE(Emulator().WaitForReceived(2, kWait));  // the inquiry, then the request
  other->SendSysEx(Wire::BuildProjectDump(3, Wire::MakePatternProject(99)));
  ASSERT_TRUE(mWatcher->WaitFor(IsDumpLike, 1));
  EXPECT_EQ(mWatcher->GetCaptured().back().source, reinterpret_cast<uintptr_t>(otherPort.Get()));
  EXPECT_FALSE(get.HasReturned());
  EXPECT_EQ(get.RunOutTheWait(), -3);
  EXPECT_TRUE(SameValues(AllValues(), before));
  otherPort.Reset();
  mBackend->UnplugDevice(other);
}

// ---- Unplugging ----

TEST_F(MidiManagerTest, UnplugGivesMinusOneAndReplugWorksAgain) {
  EXPECT_EQ(mManager->GetPresetFromMidiDevice(3), 0);
  mTrx88->Unplug();
  EXPECT_EQ(mManager->GetPresetFromMidiDevice(4), -1);
  EXPECT_FALSE(mManager->ArePortsOpen());
  EXPECT_TRUE(mManager->GetInputPortName().IsEmpty());
  EXPECT_EQ(mManager->SendPresetToMidiDevice(5), -1);
  bool usable = true;
  EXPECT_EQ(mManager->IsDeviceFirmwareVersionUseable(usable), -1);

  mTrx88->Plug();
  EXPECT_EQ(mManager->GetPresetFromMidiDevice(4), 0);
  ExpectProject(Slot(4));
  EXPECT_TRUE(mManager->ArePortsOpen());
  SetProject(Wire::MakePatternProject(55));
  EXPECT_GE(mManager->SendPresetToMidiDevice(5), 0);
  EXPECT_EQ(Slot(5), Wire::MakePatternProject(55));
}

// The started worker checks the devices every 500 ms; the user-interface thread's idle pass
// (played here by the test) then closes the ports when the controller goes and reopens them
// when it comes back.
TEST_F(MidiManagerTest, TheWorkerFollowsTheControllerComingAndGoing) {
  const ZR::NotificationCenterRCPtr center = ZR::GetApplicationNotificationCenter();
  auto idlePass = [&] { center->ProcessNotifications(false); };
  EXPECT_EQ(mManager->Stop(), 1);
  EXPECT_EQ(mManager->Start(), 0);
  EXPECT_EQ(mManager->Start(), 1);

  mTrx88->Unplug();
  EXPECT_TRUE(Eventually([&] {
    idlePass();
    return !mManager->ArePortsOpen();
  }));
  mTrx88->Plug();
  EXPECT_TRUE(Eventually([&] {
    idlePass();
    return mManager->ArePortsOpen();
  }));
  EXPECT_EQ(mManager->Stop(), 0);
  EXPECT_EQ(mManager->Stop(), 1);
  EXPECT_EQ(mManager->GetPresetFromMidiDevice(3), 0);
}

// ---- Stopping ----

// The loopback backend, except that while frozen a listing of input ports does not return: a
// MIDI system that hangs in the middle of the worker's device check.
class FreezingBackend final : public ZR::IMidiBackend {
 public:
  explicit FreezingBackend(std::shared_ptr<ZR::IMidiBackend> inner) : mInner(std::move(inner)) {}

  void Freeze() {
    std::lock_guard<std::mutex> lock(mMutex);
    mFrozen = true;
  }
  void Thaw() {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mFrozen = false;
    }
    mChanged.notify_all();
  }
  bool WaitUntilStuck() {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, kWait, [&] { return mStuck; });
  }

  const char *GetKindName() const override { return mInner->GetKindName(); }
  MMRESULT GetInputPorts(std::vector<ZR::MidiPortInfo> &ports) override {
    {
      std::unique_lock<std::mutex> lock(mMutex);
      if (mFrozen) {
        mStuck = true;
        mChanged.notify_all();
        // Bounded in real time, so that a failed test cannot leave the worker stuck for good.
        mChanged.wait_for(lock, 2 * kWait, [&] { return !mFrozen; });
      }
    }
    return mInner->GetInputPorts(ports);
  }
  MMRESULT GetOutputPorts(std::vector<ZR::MidiPortInfo> &ports) override {
    return mInner->GetOutputPorts(ports);
  }
  MMRESULT OpenInput(const ZR::MidiPortInfo &port, ZR::IMidiInputReceiver &receiver,
                     std::unique_ptr<ZR::IMidiInputPort> &opened) override {
    return mInner->OpenInput(port, receiver, opened);
  }
  MMRESULT OpenOutput(const ZR::MidiPortInfo &port,
                      std::unique_ptr<ZR::IMidiOutputPort> &opened) override {
    return mInner->OpenOutput(port, opened);
  }

 private:
  const std::shared_ptr<ZR::IMidiBackend> mInner;
  std::mutex mMutex;  // guards the flags
  std::condition_variable mChanged;
  bool mFrozen = false;
  bool mStuck = false;
};

// The exit stops the manager: a device check stuck in the MIDI system holds it up for at most
// the stop's limit, and then it goes on, with the fact logged.
TEST_F(MidiManagerCreateTest, StopGivesUpOnADeviceCheckThatNeverReturns) {
  const auto backend = std::make_shared<FreezingBackend>(mBackend);
  ZR::CManualClock &clock = UseManualClock();
  ASSERT_NO_FATAL_FAILURE(CreateManager(backend));
  backend->Freeze();
  EXPECT_EQ(mManager->Start(), 0);
  ASSERT_TRUE(backend->WaitUntilStuck()) << "the worker's pass never began";

  const size_t waiters = clock.GetWaiterCount();
  ::testing::internal::CaptureStderr();
  std::future<int32_t> stopping = std::async(std::launch::async, [&] { return mManager->Stop(); });
  ASSERT_TRUE(clock.WaitForWaiters(waiters + 1)) << "Stop does not wait on the clock";
  clock.Advance(LMidiManager::kStopTimeLimitMs - 1);
  ASSERT_TRUE(clock.SettleWaiters());
  EXPECT_EQ(stopping.wait_for(0ms), std::future_status::timeout) << "Stop gave up early";
  clock.Advance(1);
  const bool returned = stopping.wait_for(kWait) == std::future_status::ready;
  const std::string log = ::testing::internal::GetCapturedStderr();
  backend->Thaw();
  ASSERT_TRUE(returned) << "Stop waits for ever for the stuck pass";
  EXPECT_EQ(stopping.get(), E_FAIL);
  EXPECT_NE(log.find("did not end within 10000 ms"), std::string::npos) << log;
  // Shutting down goes on: the manager counts as stopped and its ports close.
  EXPECT_EQ(mManager->Stop(), 1);
  EXPECT_EQ(mManager->ClosePorts(), 0);
  EXPECT_FALSE(mManager->ArePortsOpen());
}

// ---- Framing ----

TEST_F(MidiManagerTest, SendSysExFramesTheMessageInPlace) {
  struct Case {
    const char *name;
    Bytes message;
    int32_t expected;  // 1: the byte count of what went out
    Bytes sent;        // empty: nothing went out
  };
  const Case cases[] = {
      {"a lone data byte", {0x13}, 1, {0xF0, 0x13, 0xF7}},
      {"framed already", {0xF0, 0x13, 0x01, 0xF7}, 1, {0xF0, 0x13, 0x01, 0xF7}},
      {"no F7", {0xF0, 0x13, 0x01}, 1, {0xF0, 0x13, 0x01, 0xF7}},
      {"no F0", {0x13, 0x01, 0xF7}, 1, {0xF0, 0x13, 0x01, 0xF7}},
      {"a lone F0", {0xF0}, E_FAIL, {}},
      {"a lone F7", {0xF7}, E_FAIL, {}},
      {"empty", {}, E_FAIL, {}},
  };
  const std::shared_ptr<ZR::LLoopbackMidiDevice> device = mTrx88->GetDevice();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    device->TakeReceived();
    ZR::MidiMessage message = MessageOf(c.message);
    const int32_t result = mManager->SendSysEx(message);
    const std::vector<ZR::LoopbackMidiMessage> received = device->TakeReceived();
    if (c.sent.empty()) {
      EXPECT_EQ(result, c.expected);
      EXPECT_TRUE(received.empty());
    } else {
      EXPECT_EQ(result, static_cast<int32_t>(c.sent.size()));
      ASSERT_EQ(received.size(), 1u);
      EXPECT_EQ(received[0].bytes, c.sent);
      EXPECT_EQ(BytesOf(message), c.sent);
    }
  }
  // Nothing goes out on closed ports; an empty message is refused all the same.
  mManager->ClosePorts();
  ZR::MidiMessage lone = MessageOf({0x13});
  EXPECT_EQ(mManager->SendSysEx(lone), -1);
  ZR::MidiMessage empty;
  EXPECT_EQ(mManager->SendSysEx(empty), E_FAIL);
  EXPECT_EQ(mManager->SendDeviceInquiry(), E_FAIL);
  EXPECT_TRUE(device->TakeReceived().empty());
}

}  // namespace
}  // namespace trx88_engine_test
