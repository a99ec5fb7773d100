// The root module: set-up, reads and writes by id offline and online, the connection notice,
// device-side values, connecting, and the change reporting.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "DeviceControl/GeneratedCode/Engine/Src/RootModule.h"
#include "tests/trx88_device/ModelTestSupport.h"

namespace trx88_test {
namespace {

using ZR::LRootModule;

using RootModuleTest = RootFixture;

// The connection notice's value: [state as Int64, the connected flag as Bool].
void ExpectConnectionNotice(const ParamValue &change, int64_t state, bool connected) {
  EXPECT_EQ(change.id, -4);
  EXPECT_EQ(change.extra.GetType(), VariantType::Empty);
  // This ASSERT leaves only the helper, not the calling test. It keeps the two index reads below
  // from running on a value that is no pair.
  ASSERT_EQ(change.value.GetArrayCount(), 2u);
  Variant member;
  change.value.GetArrayElement(0, member);
  // The state is widened on its way through: a test below writes it as a 32-bit 7 and still gets
  // an Int64 back.
  EXPECT_EQ(member.GetType(), VariantType::Int64);
  EXPECT_EQ(member.GetInt64(), state);
  change.value.GetArrayElement(1, member);
  EXPECT_EQ(member.GetType(), VariantType::Bool);
  EXPECT_EQ(member.GetBool(), connected);
}

TEST_F(RootModuleTest, SetupRegistersWithTheLinkAfterTheDefaults) {
  // The order matters: the fake link delivers nothing without a receiver, so the receiver has to
  // be in place before notifications are switched on.
  EXPECT_EQ(link->calls,
            (std::vector<std::string>{"SetReceiver", "EnableNotifications(on)", "Activate"}));
  // The cast gives the address of the receiver base inside the root, which need not equal the
  // address of the root object itself.
  EXPECT_EQ(link->receiver, static_cast<ZR::DeviceCommunicationReceiver *>(root.Get()));
  EXPECT_TRUE(root->IsOffline());
  EXPECT_EQ(root->GetParamCache().Get(), cache.Get());
  EXPECT_EQ(root->GetDeviceCommunication().Get(), link.Get());
}

TEST_F(RootModuleTest, ReleasingTheRootLeavesTheLinkWithoutReceiver) {
  // Drops the calls recorded during set-up, so that only those made by the release remain.
  link->calls.clear();
  root.Reset();
  // The root first stops notifications and disconnects, and only then takes itself out as
  // receiver. The link outlives it here and must not keep a pointer to a destroyed object.
  EXPECT_EQ(link->calls, (std::vector<std::string>{"EnableNotifications(off)", "DisconnectDevice",
                                                   "SetReceiver"}));
  EXPECT_EQ(link->receiver, nullptr);
}

TEST_F(RootModuleTest, OfflineWritesGoToTheCacheAndReportEachChange) {
  // The steps run in order on one cache, so a row depends on those before it: "sameValue" is
  // unreported only because "newValue" stored 7. An empty value is accepted but not reported. The
  // 32-bit 8 after the U8 8 counts as a change because the type is part of the comparison.
  const struct {
    const char *name;
    int32_t id;
    Variant value;
    int32_t result;
    bool reported;
  } steps[] = {
      {"newValue", 5, U8(7), 0, true},
      {"sameValue", 5, U8(7), 0, false},
      {"otherValue", 5, U8(8), 0, true},
      {"emptyValue", 5, Variant(), 0, false},
      {"sameNumberOtherType", 5, Variant(int32_t{8}), 0, true},
      {"pastTheTable", 630, U8(1), -1, false},
      {"pseudo", -3, U8(1), -1, false},
      {"special", -200, U8(1), -1, false},
  };
  for (const auto &step : steps) {
    SCOPED_TRACE(step.name);
    recorder.notices.clear();
    EXPECT_EQ(root->SetParamValueByID(ParamDescriptor(step.id), step.value), step.result);
    // An ASSERT, since the lines below read the one notice directly.
    ASSERT_EQ(recorder.notices.size(), step.reported ? 1u : 0u);
    if (step.reported) {
      const ParamValue change = recorder.OnlyChange();
      EXPECT_EQ(change.id, step.id);
      EXPECT_EQ(change.extra.GetType(), VariantType::Empty);
      EXPECT_TRUE(change.value.IsEqual(step.value));
      EXPECT_EQ(recorder.notices[0].reason, 0);
      EXPECT_TRUE(Cached(step.id).IsEqual(step.value));
    }
  }
  EXPECT_TRUE(link->sent.empty()) << "offline, nothing goes to the device";
}

TEST_F(RootModuleTest, OfflineReadsComeFromTheCacheAndNegativeIdsFromTheLink) {
  // The value goes straight into the cache, past the root, so reading 44 back shows where the root
  // looks.
  cache->SetParamValue(ParamDescriptor(600), U8(44), false);
  Variant value;
  EXPECT_EQ(root->GetParamValueByID(ParamDescriptor(600), value), 0);
  EXPECT_TRUE(value.IsEqual(U8(44)));

  // Outside the table the read is refused, like the write.
  value = U8(1);
  // The variant still holds 1 from the line above; a refused read must clear it and not leave an
  // old value that looks like an answer.
  EXPECT_EQ(root->GetParamValueByID(ParamDescriptor(630), value), -1);
  EXPECT_EQ(value.GetType(), VariantType::Empty);

  Variant maker;
  maker.SetText("Tavik Dazodavavoza");
  link->answers[-9] = maker;
  EXPECT_EQ(root->GetParamValueByID(ParamDescriptor(-9), value), 0);
  EXPECT_STREQ(value.GetText(), "Tavik Dazodavavoza");
  // No answer is prepared for -3, so the link fails the read, and the text from the previous read
  // must be gone.
  EXPECT_EQ(root->GetParamValueByID(ParamDescriptor(-3), value), E_FAIL);
  EXPECT_EQ(value.GetType(), VariantType::Empty);
}

TEST_F(RootModuleTest, ConnectionNoticeComesBackBeforeTheWriteReturns) {
  // Offline comes first because the loop goes online in its second pass and does not return.
  for (const bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    if (online) GoOnline();
    recorder.notices.clear();
    EXPECT_EQ(root->SetParamValueByID(ParamDescriptor(-4), Variant(int64_t{1234})), 0);
    // The notice is looked at right after the write, on the same thread and without waiting, so it
    // has to arrive inside the call.
    ExpectConnectionNotice(recorder.OnlyChange(), 1234, true);
    EXPECT_EQ(recorder.notices[0].reason, 0);
  }

  // A link whose connected flag is down still delivers; the write then answers 1.
  link->linkUp = false;
  recorder.notices.clear();
  EXPECT_EQ(root->SetParamValueByID(ParamDescriptor(-4), Variant(int32_t{7})), 1);
  ExpectConnectionNotice(recorder.OnlyChange(), 7, false);

  // Without a receiver nothing is delivered.
  link->receiver = nullptr;
  recorder.notices.clear();
  // The answer is 1 here as well as in the delivered case above, so the result alone does not tell
  // whether the notice arrived.
  EXPECT_EQ(root->SetParamValueByID(ParamDescriptor(-4), Variant(int32_t{7})), 1);
  EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(RootModuleTest, OnlineWritesGoThroughTheOwnerAndOnToTheLink) {
  GoOnline();
  link->setResult = 1;
  // Online, the caller gets the link's own result, here 1. The cache is updated and the change
  // reported as well.
  EXPECT_EQ(root->SetParamValueByID(ParamDescriptor(5), U8(9)), 1) << "the link's answer";
  EXPECT_TRUE(Cached(5).IsEqual(U8(9)));
  ASSERT_EQ(recorder.notices.size(), 1u);
  ASSERT_EQ(link->sent.size(), 1u);
  EXPECT_EQ(link->sent[0].id, 5);

  // The same value again: nothing to report, but the device still gets it.
  EXPECT_EQ(root->SetParamValueByID(ParamDescriptor(5), U8(9)), 1);
  EXPECT_EQ(recorder.notices.size(), 1u);
  EXPECT_EQ(link->sent.size(), 2u);

  // Online, ids that no module owns are refused with E_FAIL, where the offline path answers -1 for
  // 630, -3 and -200. None of them may reach the link.
  for (int32_t id : {700, 630, -3, -200}) {
    EXPECT_EQ(root->SetParamValueByID(ParamDescriptor(id), U8(1)), E_FAIL) << id;
  }
  EXPECT_EQ(link->sent.size(), 2u);
}

TEST_F(RootModuleTest, OnlineReadsGoThroughTheOwner) {
  GoOnline();
  cache->SetParamValue(ParamDescriptor(513), U8(64), false);
  Variant value;
  EXPECT_EQ(root->GetParamValueByID(ParamDescriptor(513), value), 0);
  EXPECT_TRUE(value.IsEqual(U8(64)));
  value = U8(1);
  EXPECT_EQ(root->GetParamValueByID(ParamDescriptor(700), value), E_FAIL);
  // As offline, a refused read clears the variant that held 1.
  EXPECT_EQ(value.GetType(), VariantType::Empty);
}

TEST_F(RootModuleTest, ConnectingAsksForEveryValueOnlyWhenItSucceeds) {
  link->calls.clear();
  link->connectResult = -1;
  EXPECT_EQ(root->ConnectDevice(Variant(int32_t{1})), -1);
  EXPECT_TRUE(root->IsOffline());
  // The old connection is dropped before the new attempt, even if that attempt then fails. After a
  // failure no values are requested.
  EXPECT_EQ(link->calls, (std::vector<std::string>{"DisconnectDevice", "ConnectDevice"}));

  link->calls.clear();
  link->connectResult = 3;
  // Success is not only 0: the link's positive 3 counts as connected and is passed on to the
  // caller.
  EXPECT_EQ(root->ConnectDevice(Variant(int32_t{1})), 3);
  EXPECT_FALSE(root->IsOffline());
  EXPECT_EQ(link->calls, (std::vector<std::string>{"DisconnectDevice", "ConnectDevice",
                                                   "RequestParamRanges", "RequestParamValue"}));
  ZR::ParamRange range;
  ASSERT_EQ(link->requestedRanges.GetArrayCount(), 1u);
  ASSERT_EQ(link->requestedRanges.GetRange(0, range), 0);
  EXPECT_EQ(range.first, 0);
  // The first id 0 and the count 630 cover ids 0 to 629, the whole table, in a single range.
  EXPECT_EQ(range.count, 630);
  // Id -8 is negative and so outside that range, which is why it needs a request of its own.
  EXPECT_EQ(link->requestedIds, (std::vector<int32_t>{-8}));

  // A later failure goes back offline.
  link->connectResult = E_FAIL;
  // The root was online from the success before, so this shows that a failed attempt ends that
  // state too.
  EXPECT_EQ(root->ConnectDevice(Variant(int32_t{1})), E_FAIL);
  EXPECT_TRUE(root->IsOffline());

  link->calls.clear();
  EXPECT_EQ(root->StopDeviceNotifications(), 0);
  EXPECT_EQ(link->calls, (std::vector<std::string>{"EnableNotifications(off)"}));
}

TEST_F(RootModuleTest, DeviceValuesAreStoredWhenTheyChangeAndNeverSentBack) {
  GoOnline();
  link->Deliver(MakeList({{600, U8(0)}}));
  EXPECT_TRUE(recorder.notices.empty()) << "CV source 2 already holds 0";

  link->Deliver(MakeList({{600, U8(3)}, {601, U8(3)}, {5, U8(9)}}));
  // The three values arrive in one list, but changes are reported one by one: 600 and 5 give a
  // notice each, and 601 gives none.
  ASSERT_EQ(recorder.notices.size(), 2u) << "601 already held 3";
  EXPECT_EQ(recorder.notices[0].changes[0].id, 600);
  EXPECT_EQ(recorder.notices[1].changes[0].id, 5);
  EXPECT_EQ(recorder.notices[1].reason, 0);
  EXPECT_TRUE(Cached(600).IsEqual(U8(3)));
  // Values that came from the device must not go back to it, or each change would be echoed.
  EXPECT_TRUE(link->sent.empty());
}

TEST_F(RootModuleTest, DeviceValuesNoModuleOwnsAreReportedNotStored) {
  // A malformed element (two members) counts as id -1 with an empty value.
  Variant badElement;
  // The id this element seems to carry, 3, must not be used; it is reported under -1.
  const Variant members[] = {U8(1), Variant(int32_t{3})};
  badElement.SetArray(members, 2);
  ParamValues list = MakeList({{700, U8(1)}, {-200, U8(2)}, {-9, U8(3)}});
  Variant elements[4];
  // The three well-formed elements are taken out of the list again, so that the malformed one can
  // be added as the fourth and the array rebuilt.
  for (uint32_t i = 0; i < 3; ++i) list.GetArrayElement(i, elements[i]);
  elements[3] = badElement;
  static_cast<Variant &>(list).SetArray(elements, 4);

  link->Deliver(list);
  // Each element gives its own notice, in list order, and the malformed one at the end does not
  // spoil those before it.
  ASSERT_EQ(recorder.notices.size(), 4u);
  const int32_t ids[] = {700, -200, -9, -1};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(recorder.notices[i].changes[0].id, ids[i]);
    EXPECT_EQ(recorder.notices[i].reason, 0);
  }
  EXPECT_EQ(recorder.notices[3].changes[0].value.GetType(), VariantType::Empty);
}

// A root that counts the connection events it passes down.
class CountingRootModule : public LRootModule {
 public:
  static RCPtr<CountingRootModule> Create() {
    RCPtr<CountingRootModule> root(new CountingRootModule());
    // Done here and not in the constructor, so that it runs on a complete object that is already
    // held by a reference.
    root->CreateDeviceModule();
    return root;
  }
  void OnDeviceConnected() override {
    ++connected;
    // The base call does the actual passing down; an override that only counted would stop the
    // event at the root.
    LRootModule::OnDeviceConnected();
  }
  int connected = 0;

 private:
  CountingRootModule() : LRootModule(true) {}
};

TEST_F(RootModuleTest, ATrueConnectedFlagIsAnnouncedDownTheTree) {
  const RCPtr<CountingRootModule> counting = CountingRootModule::Create();
  // The fake link holds a single receiver, so this set-up takes over from the fixture's root. Each
  // delivery below therefore gives one notice and not two.
  counting->Setup(&ChangeRecorder::Record, &recorder, cache, link, 0);
  link->Deliver(MakeList({{-2, Variant(true)}}));
  EXPECT_EQ(counting->connected, 1);
  ASSERT_EQ(recorder.notices.size(), 1u);
  EXPECT_EQ(recorder.notices[0].changes[0].id, -2);

  link->Deliver(MakeList({{-2, Variant(false)}}));
  // A false flag is reported like any other value, which is the second notice, but it does not
  // announce a connection, so the count stays at 1.
  EXPECT_EQ(counting->connected, 1);
  EXPECT_EQ(recorder.notices.size(), 2u);
}

TEST_F(RootModuleTest, RootWithoutLinkOrCallbackStaysUsable) {
  const RCPtr<ZR::LParamCache> ownCache = ZR::LParamCache::Create(630);
  const RCPtr<LRootModule> alone = LRootModule::Create(true);
  // Neither a callback nor a link is given. The offline write and read below need only the cache.
  ASSERT_EQ(alone->Setup(nullptr, nullptr, ownCache, nullptr, 0), 0);
  EXPECT_EQ(alone->SetParamValueByID(ParamDescriptor(5), U8(9)), 0);
  Variant value;
  EXPECT_EQ(alone->GetParamValueByID(ParamDescriptor(5), value), 0);
  EXPECT_TRUE(value.IsEqual(U8(9)));
  // A negative id is answered by the link, so without one the read fails, as connecting does
  // further down.
  EXPECT_EQ(alone->GetParamValueByID(ParamDescriptor(-2), value), -1);
  EXPECT_EQ(alone->SetParamValueByID(ParamDescriptor(-4), Variant(int32_t{1})), 1);
  EXPECT_EQ(alone->ConnectDevice(Variant(int32_t{1})), -1);
  EXPECT_TRUE(alone->IsOffline());
}

// Device-side values and by-id writes reach the cache from different threads; two writers of the
// same new value must not both see it as a change. The pad is written directly too, the way a
// part that holds a module reaches the root without the by-id lock.
TEST_F(RootModuleTest, ConcurrentWritersOfOneValueReportOneChange) {
  const RCPtr<ICustomPad> pad = root->GetDeviceModule()->GetCustomPadModule(2);
  constexpr int kWriters = 4;
  // Whether two writers meet between comparing and storing depends on timing, so one round would
  // prove little.
  constexpr int kRounds = 200;
  for (int round = 0; round < kRounds; ++round) {
    recorder.notices.clear();
    // The round number gives a value that differs from the previous round's, so in each round
    // exactly one writer should find a change.
    const Variant value(int32_t{round});
    // The latch holds the threads until all have arrived, so that they write as close together as
    // possible. Its count must equal the number of threads started, or they would wait forever.
    std::latch start(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
      // w is captured by value because the loop changes it while the threads run. The rest is
      // captured by reference, which holds because the threads are joined before the round ends.
      writers.emplace_back([&, w] {
        start.arrive_and_wait();
        // Writers 0 and 2 go through the root by id, 1 and 3 straight to the pad, so both ways
        // compete for the same value.
        if (w % 2 == 0) {
          root->SetParamValueByID(ParamDescriptor(17), value);
        } else {
          pad->SetParamValueLocal(ParamDescriptor(17), value, true);
        }
      });
    }
    // All writers must be done before the notices are read. It also has to come before the ASSERT,
    // because leaving the test with a joinable thread would end the program.
    for (std::thread &writer : writers) writer.join();
    ASSERT_EQ(recorder.notices.size(), 1u) << "round " << round;
  }
}

}  // namespace
}  // namespace trx88_test
