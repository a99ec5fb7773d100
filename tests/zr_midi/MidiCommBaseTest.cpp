// Delivery of captured data to the receivers registered with the comm object: order, filters,
// receivers that leave during a delivery, the data centre, and the pool's worker as the one
// delivering thread.
#include "ZRFramework/Midi/MidiCommBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ZRFramework/Midi/MidiNotificationNames.h"
#include "ZRFramework/Notification/NotificationCenter.h"
#include "tests/zr_midi/TransportTestSupport.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using namespace midi_test;

class MidiCommBaseTest : public ::testing::Test {
 protected:
  // Builds a record by hand, with no source port, for tests that call DispatchCapturedData
  // themselves. They read the receivers as soon as the call returns, so delivery has to be
  // finished by then.
  static RCPtr<LMidiCaptureNotificationData> Record(std::vector<uint8_t> bytes) {
    RCPtr<LMidiCaptureNotificationData> record =
        LMidiCaptureNotificationData::Create(nullptr, L"TRX88");
    record->SetBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    return record;
  }

  LoopbackComm mLoopback;
  // Must stay declared after mLoopback: members are initialised in declaration order, and this
  // reference is taken from it.
  LMidiComm &mComm = *mLoopback.Comm();
};

TEST_F(MidiCommBaseTest, WithNobodyRegisteredTheDispatchGives1AndLetsTheRecordGo) {
  const RCPtr<LMidiCaptureNotificationData> record = Record({0x90, 0x3C, 0x64});
  EXPECT_EQ(mComm.DispatchCapturedData(record), 1);
  // The one reference left is the test's own.
  EXPECT_EQ(record->GetRefCount(), 1) << "the dispatch kept a reference";
}

TEST_F(MidiCommBaseTest, ReceiversGetEachMessageLastRegisteredFirst) {
  std::vector<std::string> order;
  std::vector<RecordingReceiverRCPtr> receivers;
  for (const char *label : {"A", "B", "C"}) {
    receivers.push_back(mLoopback.Register(kNidMidiDataCaptured, label));
    // The hook runs on delivery and notes the label, so the vector ends up holding the order in
    // which the receivers were called: C, B, A for a registration of A, B, C.
    receivers.back()->SetHook([&order](LRecordingReceiver &self) {
      order.push_back(self.GetLabel());
    });
  }
  EXPECT_EQ(mComm.DispatchCapturedData(Record({0xF8})), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));
  const std::vector<Received> received = receivers[0]->Take();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].name, Narrow(kNidMidiDataCaptured));
  // The sender is compared as the distributor base of the comm object, whose address need not be
  // that of the object itself.
  EXPECT_EQ(received[0].sender, static_cast<LNotificationDistributor *>(&mComm));
  EXPECT_EQ(received[0].bytes, (std::vector<uint8_t>{0xF8}));
}

TEST_F(MidiCommBaseTest, AFilterKeepsFromItsReceiverOnlyWhatItRejects) {
  // A note-on and a clock byte go to three receivers: one without a filter, one that takes
  // note-ons only, one that takes nothing.
  const RecordingReceiverRCPtr open = mLoopback.Register();
  const RecordingReceiverRCPtr notes = mLoopback.Register();
  const RecordingReceiverRCPtr none = mLoopback.Register();
  // The list names the first bytes the filter lets through: {0x90} takes the note-on and rejects
  // the clock 0xF8, while an empty list rejects both.
  EXPECT_EQ(mComm.SetMidiFilter(notes.Get(), LFirstByteFilter::Create({0x90})), S_OK);
  EXPECT_EQ(mComm.SetMidiFilter(none.Get(), LFirstByteFilter::Create({})), S_OK);

  EXPECT_EQ(mComm.DispatchCapturedData(Record({0x90, 0x3C, 0x64})), 0);
  EXPECT_EQ(mComm.DispatchCapturedData(Record({0xF8})), 0) << "rejected by some, still 0";

  struct Case {
    const char *receiver;
    LRecordingReceiver *recorder;
    std::vector<std::vector<uint8_t>> expected;
  };
  const Case cases[] = {
      {"without a filter", open.Get(), {{0x90, 0x3C, 0x64}, {0xF8}}},
      {"note-ons only", notes.Get(), {{0x90, 0x3C, 0x64}}},
      {"nothing", none.Get(), {}},
  };
  for (const Case &c : cases) {
    std::vector<std::vector<uint8_t>> got;
    for (const Received &entry : c.recorder->Take()) got.push_back(entry.bytes);
    EXPECT_EQ(got, c.expected) << "receiver taking " << c.receiver;
  }
}

// The result 0 tells that somebody is registered, not that a receiver got the data. Here the one
// filter rejects the clock byte, the receiver stays at 0 messages, and the dispatch still gives 0
// instead of the 1 it gives with nobody registered.
TEST_F(MidiCommBaseTest, EveryFilterRejectingStillCountsAsADelivery) {
  const RecordingReceiverRCPtr receiver = mLoopback.Register();
  mComm.SetMidiFilter(receiver.Get(), LFirstByteFilter::Create({}));
  EXPECT_EQ(mComm.DispatchCapturedData(Record({0xF8})), 0);
  EXPECT_EQ(receiver->GetCount(), 0u);
}

TEST_F(MidiCommBaseTest, FiltersAreKeptAsPrivateCopiesAndCanBeReplacedAndRemoved) {
  const RecordingReceiverRCPtr receiver = mLoopback.Register();
  // Removing a filter where none was set succeeds and must leave no entry behind, hence the index
  // -1.
  EXPECT_EQ(mComm.SetMidiFilter(receiver.Get(), nullptr), S_OK);
  EXPECT_TRUE(mComm.GetMidiFilter(receiver.Get()).IsNull());
  EXPECT_EQ(mComm.FindMidiFilterEntry(receiver.Get()), -1) << "an empty filter made an entry";

  const RCPtr<LFirstByteFilter> given = LFirstByteFilter::Create({0x90});
  mComm.SetMidiFilter(receiver.Get(), given);
  const RCPtr<LIMidiFilter> kept = mComm.GetMidiFilter(receiver.Get());
  ASSERT_FALSE(kept.IsNull());
  // The two pointers have different types, so both are cast to a common base before their
  // addresses are compared.
  EXPECT_NE(static_cast<LRefCountedObject *>(kept.Get()),
            static_cast<LRefCountedObject *>(given.Get()))
      << "the receiver's filter object is shared with the comm object";
  // A count of 1 shows that the comm object holds no reference to the caller's filter, which the
  // caller may therefore change or release without touching the delivery.
  EXPECT_EQ(given->GetRefCount(), 1);

  // Setting a second filter replaces the first instead of adding to it: the note-on that {0x90}
  // let through is now rejected, and the clock comes through.
  mComm.SetMidiFilter(receiver.Get(), LFirstByteFilter::Create({0xF8}));
  EXPECT_EQ(mComm.DispatchCapturedData(Record({0x90, 0x01, 0x02})), 0);
  EXPECT_EQ(mComm.DispatchCapturedData(Record({0xF8})), 0);
  const std::vector<Received> filtered = receiver->Take();
  ASSERT_EQ(filtered.size(), 1u) << "the replaced filter still decides";
  EXPECT_EQ(filtered[0].bytes, (std::vector<uint8_t>{0xF8}));

  EXPECT_EQ(mComm.SetMidiFilter(receiver.Get(), nullptr), S_OK);
  EXPECT_TRUE(mComm.GetMidiFilter(receiver.Get()).IsNull());
  // The last filter took 0xF8 alone, so this note-on can arrive only if the filter is really gone.
  mComm.DispatchCapturedData(Record({0x90, 0x01, 0x02}));
  EXPECT_EQ(receiver->Take().size(), 1u) << "the removed filter still decides";
}

// Delivery goes from the last registered to the first, so the leaving receiver is called first and
// takes itself out while two others are still due. Its removal must not make the running dispatch
// skip either of them. The second dispatch then raises the first receiver to 2 and leaves the one
// that left at 1.
TEST_F(MidiCommBaseTest, AReceiverLeavingDuringItsDeliveryStopsNobodyRegisteredBeforeIt) {
  const RecordingReceiverRCPtr first = mLoopback.Register();
  const RecordingReceiverRCPtr second = mLoopback.Register();
  const RecordingReceiverRCPtr leaving = mLoopback.Register();
  leaving->SetHook([](LRecordingReceiver &self) { self.UnregisterAll(); });
  mComm.DispatchCapturedData(Record({0xF8}));
  EXPECT_EQ(leaving->GetCount(), 1u);
  EXPECT_EQ(second->GetCount(), 1u);
  EXPECT_EQ(first->GetCount(), 1u);
  mComm.DispatchCapturedData(Record({0xF8}));
  EXPECT_EQ(leaving->GetCount(), 1u) << "still registered after leaving";
  EXPECT_EQ(first->GetCount(), 2u);
}

TEST_F(MidiCommBaseTest, QueryExtensionIsNotImplementedAndClearsItsValue) {
  // Starts out nonzero so that the clearing can be seen.
  uint64_t value = 0x1234;
  EXPECT_EQ(mComm.QueryExtension(value), E_NOTIMPL);
  EXPECT_EQ(value, 0u);
}

TEST_F(MidiCommBaseTest, CapturedInputReachesTheReceiversInOrderOnThePoolsOneWorker) {
  const auto device = mLoopback.Backend().PlugDevice("TRX88");
  const RecordingReceiverRCPtr receiver = mLoopback.Register();
  const RCPtr<LRefCountedObject> port = mLoopback.OpenCapture(L"TRX88");
  ASSERT_FALSE(port.IsNull());
  // Short messages and System Exclusive messages, interleaved.
  constexpr int kMessages = 400;
  std::vector<std::vector<uint8_t>> sent;
  for (int i = 0; i < kMessages; ++i) {
    // One message in ten is System Exclusive, 40 of the 400. The two kinds enter through different
    // device calls, yet must come out in one common order.
    if (i % 10 == 9) {
      const std::vector<uint8_t> sysex = {0xF0, 0x7E, static_cast<uint8_t>(i & 0x7F), 0xF7};
      device->SendSysEx(sysex);
      sent.push_back(sysex);
    } else {
      const uint8_t note = static_cast<uint8_t>(i & 0x7F);
      // The packed form has the status lowest: note 5 gives 0x640590, which arrives as 0x90, 0x05,
      // 0x64.
      device->SendShortMessage(0x640090u | (static_cast<uint32_t>(note) << 8));
      sent.push_back({0x90, note, 0x64});
    }
  }
  // Delivery runs on another thread, so the records can be compared only after the full number has
  // been counted.
  ASSERT_TRUE(receiver->WaitForCount(kMessages));
  const std::vector<Received> received = receiver->Take();
  std::vector<std::vector<uint8_t>> got;
  for (const Received &entry : received) {
    got.push_back(entry.bytes);
    EXPECT_NE(entry.thread, std::this_thread::get_id()) << "delivered on the capturing thread";
    EXPECT_EQ(entry.thread, received.front().thread) << "delivered on more than one thread";
  }
  EXPECT_EQ(got, sent);
}

// A device floods its input while the one receiver is blocked: what waits for delivery stays
// within the bounds, the newest messages are dropped and counted, the burst is logged once when
// it begins and once when it is over, and the oldest messages arrive in order once the receiver
// goes on.
TEST_F(MidiCommBaseTest, AFloodWhileTheReceiverIsBlockedIsBoundedAndItsDropsCounted) {
  struct Case {
    const char *label;
    int messages;
    size_t sysExBytes;  // 0: short messages
    size_t admitted;    // the blocked one and what the bounds let wait behind it
  };
  const Case cases[] = {
      {"short messages, bounded by their number", 100000, 0,
       1 + LMidiCommBase::kMaxPendingCaptureMessages},
      {"System Exclusive, bounded by its bytes", 6000, 1024,
       1 + LMidiCommBase::kMaxPendingCaptureBytes / 1024},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    // Each case has a comm object of its own, so its drop count starts at 0, and the pointer lets
    // the case destroy that object before the records are checked.
    auto loopback = std::make_unique<LoopbackComm>();
    LMidiComm &comm = *loopback->Comm();
    const auto device = loopback->Backend().PlugDevice("TRX88");
    const RecordingReceiverRCPtr receiver = loopback->Register();
    // Shared with the hook: the receiver counts a message (what WaitForCount sees) before it
    // runs the hook on the delivering thread, so the hook's call for the last message may still
    // be under way when this case ends. On the stack, that call would find the next case's
    // state in the same place, block the old comm's worker in its stead and let the new one run.
    struct Gate {
      std::mutex mutex;
      std::condition_variable changed;
      bool blocked = false;
      bool released = false;
    };
    const auto gate = std::make_shared<Gate>();
    receiver->SetHook([gate](LRecordingReceiver &) {
      std::unique_lock<std::mutex> lock(gate->mutex);
      // Only the first message is held. The flag stays set, so later calls return at once and the
      // queue drains without stopping.
      if (gate->blocked) return;
      gate->blocked = true;
      gate->changed.notify_all();
      // The wait has a limit, so a failed assertion that leaves the gate unreleased cannot hold
      // the worker forever.
      gate->changed.wait_for(lock, 2 * Testing::kWaitLimit, [&] { return gate->released; });
    });
    RCPtr<LRefCountedObject> port = loopback->OpenCapture(L"TRX88");
    ASSERT_FALSE(port.IsNull());

    // Rebuilds message i from its number, so the same function serves for sending and for
    // checking. Short messages spread 14 bits of i over two data bytes: 300 gives 0x90, 0x2C,
    // 0x02. The masks keep data bytes below 0x80, where they cannot pass for a status byte.
    auto message = [&](int i) {
      if (c.sysExBytes == 0) {
        return std::vector<uint8_t>{0x90, static_cast<uint8_t>(i & 0x7F),
                                    static_cast<uint8_t>((i >> 7) & 0x7F)};
      }
      std::vector<uint8_t> sysEx(c.sysExBytes, static_cast<uint8_t>(i & 0x7F));
      sysEx.front() = 0xF0;
      sysEx.back() = 0xF7;
      return sysEx;
    };
    auto send = [&](int i) {
      const std::vector<uint8_t> bytes = message(i);
      if (c.sysExBytes == 0) {
        device->SendShortMessage(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16));
      } else {
        device->SendSysEx(bytes);
      }
    };
    send(0);
    {
      // The flood may start only once the receiver holds message 0. Until then that message could
      // still count against the bounds, and the number admitted would depend on timing.
      std::unique_lock<std::mutex> lock(gate->mutex);
      ASSERT_TRUE(gate->changed.wait_for(lock, kWait, [&] { return gate->blocked; }));
    }
    ::testing::internal::CaptureStderr();
    for (int i = 1; i < c.messages; ++i) send(i);
    // Message 0 has left the queue and the gate is closed, so nothing makes room during the flood.
    // The drops are therefore exact: the messages sent, less the one held and those the bounds let
    // wait.
    const uint64_t dropped = static_cast<uint64_t>(c.messages) - c.admitted;
    EXPECT_EQ(comm.GetDroppedCaptureCount(), dropped);

    {
      std::lock_guard<std::mutex> lock(gate->mutex);
      gate->released = true;
    }
    gate->changed.notify_all();
    ASSERT_TRUE(receiver->WaitForCount(c.admitted, Testing::kWaitLimit));
    // The burst's end was told as the last waiting message went out for delivery.
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Nothing more comes: a message sent now is the next one delivered.
    send(c.messages);
    // The late message raises the number received by one and leaves the drop count as it was,
    // which shows that the drained queue admits messages again.
    ASSERT_TRUE(receiver->WaitForCount(c.admitted + 1));
    EXPECT_EQ(comm.GetDroppedCaptureCount(), dropped);
    receiver->UnregisterAll();
    port.Reset();
    loopback.reset();
    // Taken after the port and the comm object are gone, so that a surplus delivery up to then
    // would show in the size.
    const std::vector<Received> received = receiver->Take();
    ASSERT_EQ(received.size(), c.admitted + 1);
    // The newest messages are the ones dropped, so those admitted are numbers 0 to admitted - 1
    // without a gap.
    for (size_t i = 0; i < c.admitted; ++i) {
      ASSERT_EQ(received[i].bytes, message(static_cast<int>(i))) << i;
    }
    EXPECT_EQ(received.back().bytes, message(c.messages));
    EXPECT_NE(log.find("arrives faster than it is handled"), std::string::npos) << log;
    EXPECT_NE(log.find(std::to_string(dropped) + " messages were dropped"), std::string::npos)
        << log;
    // Counting line ends catches a log line written for each dropped message, which the two
    // searches above would let pass.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << "one line as the burst begins, one "
                                                             "as it ends: "
                                                          << log;
  }
}

TEST_F(MidiCommBaseTest, WithADataCentreEachMessageIsAlsoPostedThere) {
  const NotificationCenterRCPtr center = LNotificationCenter::Create(L"midi data");
  // The exchange hands back the centre set before: null here, and this centre when it is taken out
  // at the end.
  EXPECT_TRUE(mComm.ExchangeNotificationCenter(center).IsNull());
  EXPECT_EQ(mComm.GetNotificationCenter().Get(), center.Get());
  const RecordingReceiverRCPtr queued = LRecordingReceiver::Create();
  // This receiver registers with the centre and the other with the comm object, so the two ways of
  // delivery can be told apart.
  queued->RegisterNotification(NotificationDistributorRCPtr(center.Get()),
                               kNidMidiDataCaptured);
  const RecordingReceiverRCPtr direct = mLoopback.Register();

  const auto device = mLoopback.Backend().PlugDevice("TRX88");
  const RCPtr<LRefCountedObject> port = mLoopback.OpenCapture(L"TRX88");
  device->SendShortMessage(0xF8);
  ASSERT_TRUE(direct->WaitForCount(1));
  EXPECT_EQ(queued->GetCount(), 0u) << "a posted notification was delivered at once";
  // Posted notifications wait in the centre until this call, which delivers them on the calling
  // thread. That is why the recorded thread is the test's own and not the pool's worker.
  center->ProcessNotifications(false);
  const std::vector<Received> posted = queued->Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].bytes, (std::vector<uint8_t>{0xF8}));
  EXPECT_EQ(posted[0].thread, std::this_thread::get_id());

  EXPECT_EQ(mComm.ExchangeNotificationCenter(nullptr).Get(), center.Get());
  queued->UnregisterAll();
}

TEST_F(MidiCommBaseTest, ThePoolIsNamedAfterTheCommObject) {
  EXPECT_EQ(Narrow(mComm.GetThreadPool()->ToString()), "MidiCommBaseThreadPool");
}

}  // namespace
}  // namespace ZR
