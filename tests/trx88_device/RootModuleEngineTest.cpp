// The engine's value traffic: the values posted at start-up, change notices of one, two and
// more values, writes that change something and writes that do not, the link's pseudo-parameters
// read through the engine, value requests and their throttle, and the device operations without
// a device-control library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DeviceControl/GeneratedCode/Engine/Src/EngineNotificationNames.h"
#include "tests/support/ManualClock.h"
#include "tests/trx88_device/RootModuleEngineDoubles.h"

namespace trx88_test {
namespace {

using ZR::ParamDescriptors;
using ZR::ParamRange;

// Tests build the engine through MakeEngine and read its notices with recorder->Drain(). Start-up
// leaves the list of defaults waiting, so a test about later notices drains once first; otherwise
// that list would be the first notice it reads.
class EngineTest : public EngineFixtureBase {};

// The descriptors of ids, with empty extras.
ParamDescriptors DescriptorsOf(const std::vector<int32_t> &ids) {
  std::vector<Variant> elements;
  for (int32_t id : ids) {
    // A descriptor is a two-member array, the id and then the extra. For ids {5, 600} the list
    // becomes [[5, empty], [600, empty]].
    const Variant members[] = {Variant(id), Variant()};
    elements.emplace_back();
    elements.back().SetArray(members, 2);
  }
  ParamDescriptors list;
  // With no ids the count is 0 and data() may be null, which is how the "Empty" case builds its
  // list.
  list.SetArray(elements.data(), static_cast<uint32_t>(elements.size()));
  return list;
}

TEST_F(EngineTest, InitializePostsEveryDefaultOnceAsOneList) {
  MakeEngine({});
  const auto notices = recorder->Drain();
  ASSERT_EQ(notices.size(), 1u);
  const StateChange change = ReadStateChange(notices[0]);
  ASSERT_EQ(change.kind, "list");
  // An ASSERT, because the loop below indexes the list up to this count.
  ASSERT_EQ(change.changes.size(), size_t{kExpectedDefaultCount});
  for (int32_t i = 0; i < kExpectedDefaultCount; ++i) {
    const PostedChange &posted = change.changes[static_cast<size_t>(i)];
    // The position must equal the id, so one pass checks order, gaps and duplicates. It stops at
    // the first mismatch, since comparing further values against the wrong defaults would say
    // nothing.
    ASSERT_EQ(posted.id, i);
    EXPECT_EQ(posted.extra.GetType(), VariantType::Empty) << "id " << i;
    EXPECT_TRUE(MatchesDefault(posted.value, kExpectedDefaults[i]));
  }
  EXPECT_TRUE(recorder->Drain().empty()) << "posted once only";
}

TEST_F(EngineTest, InitializeWiresTheModelFromTheFirstId) {
  MakeEngine({});
  EXPECT_EQ(engine->GetFirstParamID(), 0);
  // The root is compared by address, so the model root is cast to the reference-counted base
  // first.
  EXPECT_EQ(engine->GetRootModule().Get(),
            static_cast<ZR::LRefCountedObject *>(engine->GetModelRoot().Get()));
  EXPECT_TRUE(engine->GetModelRoot()->IsOffline()) << "the root works on its cache";
  EXPECT_TRUE(engine->QueryReady());
  Variant value;
  // Reading one default back through the engine shows that the model behind it is the one that was
  // filled at start-up.
  EXPECT_EQ(engine->GetParamValue(ParamDescriptor(600), value), 0);
  EXPECT_TRUE(MatchesDefault(value, kExpectedDefaults[600]));
}

// One row of the table below. The ids go in as one change notice, and postedIds leaves out those
// in passThrough. For "none" no notice exists, so kind then only fixes the expected number of
// notices at 0.
struct NotifyCase {
  const char *name;
  std::vector<int32_t> ids;
  std::set<int32_t> passThrough;
  const char *kind;                // "none", "pair" or "list"
  std::vector<int32_t> postedIds;  // in order, over all notices
};

class NotifyParamValues : public EngineTest, public testing::WithParamInterface<NotifyCase> {};

TEST_P(NotifyParamValues, PostOnePairPerValueForOneOrTwoAndOneListForMore) {
  const NotifyCase &c = GetParam();
  LTestEngine::Options options;
  options.passThrough = c.passThrough;
  MakeEngine(options);
  recorder->Drain();

  EXPECT_EQ(engine->NotifyParamValuesChanged(DescriptorsOf(c.ids)), 0);
  const auto notices = recorder->Drain();
  // Ids are collected across notices, so two pairs and one list are compared with the expected
  // order in the same way.
  std::vector<int32_t> postedIds;
  for (const auto &notice : notices) {
    const StateChange change = ReadStateChange(notice);
    EXPECT_EQ(change.kind, c.kind);
    for (const PostedChange &posted : change.changes) {
      postedIds.push_back(posted.id);
      EXPECT_EQ(posted.extra.GetType(), VariantType::Empty);
      // The descriptors carry ids but no values, so the engine has to look the values up itself.
      // Nothing was written before, so it must find the defaults.
      EXPECT_TRUE(MatchesDefault(posted.value, kExpectedDefaults[posted.id]));
    }
  }
  // Pairs travel one to a notice and a list travels whole: "Two" expects 2 notices, "Three"
  // expects 1, and "ThreeWithOnePassThrough" expects 2 because only 5 and 4 remain. The
  // std::string wrappers make this compare text, not pointers.
  const size_t expectedNotices = std::string(c.kind) == "pair"   ? c.postedIds.size()
                                 : std::string(c.kind) == "list" ? 1
                                                                 : 0;
  EXPECT_EQ(notices.size(), expectedNotices);
  EXPECT_EQ(postedIds, c.postedIds);
}

// The last argument turns the row's name into part of the test name, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    All, NotifyParamValues,
    testing::Values(NotifyCase{"Empty", {}, {}, "none", {}},
                    NotifyCase{"One", {600}, {}, "pair", {600}},
                    NotifyCase{"Two", {5, 600}, {}, "pair", {5, 600}},
                    NotifyCase{"Three", {5, 600, 4}, {}, "list", {5, 600, 4}},
                    NotifyCase{
                        "Range", {512, 513, 514, 515, 516}, {}, "list", {512, 513, 514, 515, 516}},
                    // The count that decides is the count after pass-through ids are skipped.
                    NotifyCase{"ThreeWithOnePassThrough", {5, 600, 4}, {600}, "pair", {5, 4}},
                    NotifyCase{"OnlyPassThrough", {600}, {600}, "none", {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EngineTest, NotifyParamValuesChangedIgnoresAValueThatIsNoList) {
  MakeEngine({});
  recorder->Drain();
  ParamDescriptors notAList;
  // The cast reaches the Variant underneath, so the descriptor list can be overwritten with a
  // plain number. The engine answers 0 and posts nothing.
  static_cast<Variant &>(notAList) = Variant(int32_t{5});
  EXPECT_EQ(engine->NotifyParamValuesChanged(notAList), 0);
  EXPECT_TRUE(recorder->Drain().empty());
}

TEST_F(EngineTest, AWriteThatChangesAValuePostsOnePairAndTheSameWriteNothing) {
  MakeEngine({});
  recorder->Drain();

  EXPECT_EQ(engine->SetParamValue(ParamDescriptor(5), U8(9)), 0);
  auto notices = recorder->Drain();
  ASSERT_EQ(notices.size(), 1u);
  const StateChange change = ReadStateChange(notices[0]);
  EXPECT_EQ(change.kind, "pair");
  ASSERT_EQ(change.changes.size(), 1u);
  EXPECT_EQ(change.changes[0].id, 5);
  EXPECT_EQ(change.changes[0].extra.GetType(), VariantType::Empty);
  EXPECT_TRUE(change.changes[0].value.IsEqual(U8(9)));

  // Writing the value already held still returns 0. The result tells that the write was accepted,
  // not that something changed; only the notice tells that.
  EXPECT_EQ(engine->SetParamValue(ParamDescriptor(5), U8(9)), 0);
  EXPECT_TRUE(recorder->Drain().empty());
  Variant value;
  EXPECT_EQ(engine->GetParamValue(ParamDescriptor(5), value), 0);
  EXPECT_TRUE(value.IsEqual(U8(9)));
}

TEST_F(EngineTest, WritesAreRefusedUntilTheEngineIsConnected) {
  LTestEngine::Options options;
  options.connected = false;
  MakeEngine(options);
  recorder->Drain();
  EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::kDeviceNotConnected);
  // Id 5 and the value are ones a connected engine accepts, so E_FAIL here comes from the
  // connection state alone.
  EXPECT_EQ(engine->SetParamValue(ParamDescriptor(5), U8(9)), E_FAIL);
  EXPECT_TRUE(recorder->Drain().empty());
  Variant value;
  // The read's result is left unchecked; what counts is that the refused write did not reach the
  // stored value.
  engine->GetParamValue(ParamDescriptor(5), value);
  EXPECT_TRUE(MatchesDefault(value, kExpectedDefaults[5]));
}

TEST_F(EngineTest, AFailedWriteMakesTheEngineLookAtTheConnectionAgain) {
  MakeEngine({});
  recorder->Drain();
  // The root refuses an id beyond the table; without a library the link has no device, so
  // the state falls from connected to not connected, and later writes are refused.
  EXPECT_EQ(engine->SetParamValue(ParamDescriptor(630), U8(1)), -1);
  const auto notices = recorder->Drain();
  EXPECT_EQ(PostedStates(notices), std::vector<int32_t>{0});
  // One notice in total: the state change is posted, and the failed write adds no value notice of
  // its own.
  EXPECT_EQ(notices.size(), 1u);
  // This write would succeed on a connected engine. It answers E_FAIL, not the -1 above, because
  // it is now refused for the state and not for the id.
  EXPECT_EQ(engine->SetParamValue(ParamDescriptor(5), U8(9)), E_FAIL);
}

// A row gives the expected result and type of one read; a null text means there is no text to
// compare.
struct PseudoCase {
  const char *name;
  int32_t id;
  int32_t result;
  VariantType type;
  const char *text;  // for Text values
};

TEST_F(EngineTest, PseudoParametersAreAnsweredByTheLinkWithoutALibrary) {
  MakeEngine({});
  const PseudoCase cases[] = {
      {"connected", ZR::kParamIDConnected, 0, VariantType::Bool, nullptr},
      {"maker", ZR::kParamIDMakerName, 0, VariantType::Text, "Tavik Dazodavavoza"},
      {"product", ZR::kParamIDProductName, 0, VariantType::Text, "TRX88 Project Editor"},
      {"library value", ZR::kParamIDLibraryValue, -1, VariantType::Empty, nullptr},
      {"connection notice", ZR::kParamIDConnectionNotice, E_FAIL, VariantType::Empty, nullptr},
      {"unused", -3, E_FAIL, VariantType::Empty, nullptr},
  };
  for (const PseudoCase &c : cases) {
    SCOPED_TRACE(c.name);
    // The variant starts with a number so that a failing read has something to clear. The rows
    // that expect Empty would not pass if the old 77 were left in place.
    Variant value(int32_t{77});
    EXPECT_EQ(engine->GetParamValue(ParamDescriptor(c.id), value), c.result);
    EXPECT_EQ(value.GetType(), c.type);
    if (c.type == VariantType::Bool) {
      // The connected flag reads true although there is no library, so it does not tell whether a
      // device is there.
      EXPECT_TRUE(value.GetBool());
    }
    if (c.text != nullptr) {
      EXPECT_STREQ(value.GetText(), c.text);
    }
  }
}

TEST_F(EngineTest, AConnectionNoticeWrittenThroughTheEngineComesBackAsAChange) {
  MakeEngine({});
  recorder->Drain();
  // The number written is not echoed as it is: 1234 comes back as the two-member array [Int64
  // 1234, Bool true], the second member being the link's connected flag.
  EXPECT_EQ(
      engine->SetParamValue(ParamDescriptor(ZR::kParamIDConnectionNotice), Variant(int64_t{1234})),
      0);
  const auto notices = recorder->Drain();
  ASSERT_EQ(notices.size(), 1u);
  const StateChange change = ReadStateChange(notices[0]);
  ASSERT_EQ(change.kind, "pair");
  EXPECT_EQ(change.changes[0].id, ZR::kParamIDConnectionNotice);
  const Variant &notice = change.changes[0].value;
  // An ASSERT, because both members are read by index right after it.
  ASSERT_EQ(notice.GetArrayCount(), 2u);
  Variant state;
  Variant linkUp;
  notice.GetArrayElement(0, state);
  notice.GetArrayElement(1, linkUp);
  EXPECT_EQ(state.GetType(), VariantType::Int64);
  EXPECT_EQ(state.GetInt64(), 1234);
  EXPECT_EQ(linkUp.GetType(), VariantType::Bool);
  EXPECT_TRUE(linkUp.GetBool());
}

TEST_F(EngineTest, GetParamValuesFillsFromTheStartIndexAndGrowsTheArray) {
  MakeEngine({});
  ZR::Array<ParamValue> out;
  out.AddItem(ParamValue(ParamDescriptor(99), U8(1)));
  // A start index of -1 fills from the front. The element with id 99 is overwritten, and the array
  // ends with exactly the ten ids 512 to 521.
  EXPECT_EQ(engine->GetParamValues(ParamRange{512, 10}, out, -1), 0);
  ASSERT_EQ(out.GetCount(), 10);
  for (uint32_t k = 0; k < 10; ++k) {
    const ParamValue &element = *out.GetConstPtrAt(k);
    EXPECT_EQ(element.id, int32_t(512 + k));
    EXPECT_EQ(element.extra.GetType(), VariantType::Empty);
    EXPECT_TRUE(MatchesDefault(element.value, kExpectedDefaults[512 + k]));
  }

  ZR::Array<ParamValue> partial;
  partial.AddItem(ParamValue(ParamDescriptor(7), U8(70)));
  partial.AddItem(ParamValue(ParamDescriptor(8), U8(80)));
  // The start index 3 lies past the two existing elements. They stay, index 2 becomes a gap with
  // id -1 and no value, and the ten values follow, so the count is 3 + 10 = 13.
  EXPECT_EQ(engine->GetParamValues(ParamRange{512, 10}, partial, 3), 0);
  ASSERT_EQ(partial.GetCount(), 13);
  EXPECT_EQ(partial.GetConstPtrAt(0)->id, 7);
  EXPECT_TRUE(partial.GetConstPtrAt(1)->value.IsEqual(U8(80)));
  const ParamValue &gap = *partial.GetConstPtrAt(2);
  EXPECT_EQ(gap.id, -1);
  EXPECT_EQ(gap.value.GetType(), VariantType::Empty);
  // Index 3 holds id 512, so index k holds 512 + (k - 3) = 509 + k, up to id 521 at index 12.
  for (uint32_t k = 3; k < 13; ++k) EXPECT_EQ(partial.GetConstPtrAt(k)->id, int32_t(509 + k));

  // A read that fails leaves its element empty; a range that cannot fit an array is refused.
  ZR::Array<ParamValue> beyond;
  // The range covers 629, the last id of the table, and 630, just past it. The call still returns
  // 0, so a caller has to look at the element itself to see that a read failed.
  EXPECT_EQ(engine->GetParamValues(ParamRange{629, 2}, beyond, 0), 0);
  ASSERT_EQ(beyond.GetCount(), 2);
  EXPECT_EQ(beyond.GetConstPtrAt(1)->id, 630);
  EXPECT_EQ(beyond.GetConstPtrAt(1)->value.GetType(), VariantType::Empty);
  // 5 + 0x7FFFFFFF does not fit a signed 32-bit count. The refusal comes before the array is
  // touched, so it keeps its two elements.
  EXPECT_EQ(engine->GetParamValues(ParamRange{0, 0x7FFFFFFF}, beyond, 5), E_INVALIDARG);
  EXPECT_EQ(beyond.GetCount(), 2);
}

TEST_F(EngineTest, RequestsWaitForTheConnectionAndGoAtMostOncePerInterval) {
  ZR::CManualClock clock(1000);
  ZR::CAutoClock useClock(clock);
  // The link shares the manual clock with the engine, so time moves only where the test advances
  // it, and the steps below can hit the interval to the millisecond.
  const RCPtr<LFakeEngineLink> link(new LFakeEngineLink(nullptr, &clock));
  LTestEngine::Options options;
  options.link = link;
  options.connected = false;
  MakeEngine(options);
  using Sent = std::vector<std::pair<int32_t, int32_t>>;

  EXPECT_EQ(engine->GetParamRequestInterval(), 67u);
  // A result of 1 means the request was kept but not sent; 0 means a send took place and went
  // well.
  EXPECT_EQ(engine->RequestParamValue(ParamDescriptor(9)), 1) << "not connected: kept";
  EXPECT_TRUE(link->RequestSends().empty());

  engine->SetDeviceConnectionState(LRootModuleEngine::kDeviceConnected);
  // This send at 1000 also carries the request for 9 that was kept while the engine was not
  // connected.
  EXPECT_EQ(engine->RequestParamValue(ParamDescriptor(4)), 0);
  clock.Advance(30);
  // At 1030 the interval has not passed, so the request is only kept. Its extra 2 makes it a
  // different entry from the earlier request for 9, whose extra is empty.
  EXPECT_EQ(engine->RequestParamValue(ParamDescriptor(9, Variant(int32_t{2}))), 1);
  clock.Advance(37);
  EXPECT_EQ(engine->RequestParamValue(ParamDescriptor(9, Variant(int32_t{1}))), 1)
      << "67 ms after the send is not more than the interval";
  // At 1068, 68 ms after the send, the interval is exceeded and what has gathered goes out
  // together.
  clock.Advance(1);
  EXPECT_EQ(engine->RequestParamValue(ParamDescriptor(4)), 0) << "a duplicate is kept once";
  link->requestResult = -5;
  clock.Advance(68);
  // At 1136 the interval has passed again, and the link's negative answer is handed back
  // unchanged.
  EXPECT_EQ(engine->RequestParamValue(ParamDescriptor(-3)), -5);

  // Sent requests stay in the collection: 9 with an empty extra was asked for once, yet it is part
  // of all three sends. An empty extra shows as 0 in these pairs.
  const std::vector<Sent> sends = link->RequestSends();
  ASSERT_EQ(sends.size(), 3u);
  EXPECT_EQ(sends[0], (Sent{{4, 0}, {9, 0}}));
  // Sorted by id, then extra; -3 sorts last as an unsigned id.
  EXPECT_EQ(sends[1], (Sent{{4, 0}, {9, 0}, {9, 1}, {9, 2}}));
  EXPECT_EQ(sends[2], (Sent{{4, 0}, {9, 0}, {9, 1}, {9, 2}, {-3, 0}}));

  // Even with an interval of 0 the elapsed time must be more than the interval, so the clock has
  // to move by 1 ms before the next send.
  engine->SetParamRequestInterval(0);
  clock.Advance(1);
  link->requestResult = 3;
  // A positive link answer such as 3 is reported as plain success, while the -5 above came
  // through.
  EXPECT_EQ(engine->RequestParamValue(ParamDescriptor(4)), 0);
  EXPECT_EQ(link->RequestSends().size(), 4u);
  engine.Reset();  // before the clock goes
}

TEST_F(EngineTest, ChangeRequestsPostedToTheApplicationAreWrittenInTheIdlePass) {
  MakeEngine({});
  recorder->Drain();
  const auto center = ZR::GetApplicationNotificationCenter();
  center->PostNotification(ZR::LNotification::Create(
      kNidParamModuleChangeReq,
      RCPtr<ParamModuleStatePair>(new ParamModuleStatePair(ParamDescriptor(600), U8(3)))));
  // The second request carries a bare number in place of a descriptor and value pair. The engine
  // has to tell the payload types apart and ignore this one.
  const auto holder = ZR::LHolder<int32_t>::Create();
  *holder->GetValuePtr() = 601;
  center->PostNotification(ZR::LNotification::Create(kNidParamModuleChangeReq, holder));

  // The write happens in the drain; its own notice waits for the next one.
  EXPECT_TRUE(recorder->Drain().empty());
  Variant value;
  engine->GetParamValue(ParamDescriptor(600), value);
  EXPECT_TRUE(value.IsEqual(U8(3)));
  const auto notices = recorder->Drain();
  // Exactly one notice, for 600; the request with the other payload led to no write and so to no
  // notice.
  ASSERT_EQ(notices.size(), 1u);
  const StateChange change = ReadStateChange(notices[0]);
  ASSERT_EQ(change.changes.size(), 1u);
  EXPECT_EQ(change.changes[0].id, 600);
  engine->GetParamValue(ParamDescriptor(601), value);
  EXPECT_TRUE(MatchesDefault(value, kExpectedDefaults[601])) << "another payload changes nothing";
}

TEST_F(EngineTest, LettingTheEngineGoUnregistersAndDestroysIt) {
  MakeEngine({});
  engine.Reset();
  // The fixture's reference was the one just dropped, so this succeeds only if neither the
  // notification center nor a waiting notice keeps the engine alive.
  EXPECT_TRUE(life->WaitForDestruction());
  // Nobody handles the request any more, and nothing breaks.
  ZR::GetApplicationNotificationCenter()->PostNotification(ZR::LNotification::Create(
      kNidParamModuleChangeReq,
      RCPtr<ParamModuleStatePair>(new ParamModuleStatePair(ParamDescriptor(600), U8(3)))));
  // The first drain takes what was already waiting, including the request. A handler still at work
  // would have written the value there and left a change notice for the second drain.
  recorder->Drain();
  EXPECT_TRUE(recorder->Drain().empty());
}

TEST_F(EngineTest, DeviceOperationsFailWithoutALibraryAndNeverStartTheWorker) {
  MakeEngine({});
  recorder->Drain();

  ZR::Array<Variant> devices;
  devices.AddItem(Device(1));
  // FindDevices empties the caller's list even when it fails, unlike UpdateRemoteDeviceList below,
  // which leaves it as it was.
  EXPECT_EQ(engine->FindDevices(devices), -1);
  EXPECT_EQ(devices.GetCount(), 0);
  devices.AddItem(Device(1));
  EXPECT_EQ(engine->UpdateRemoteDeviceList(devices), -1);
  EXPECT_EQ(devices.GetCount(), 1) << "a failed update leaves the caller's list alone";
  ZR::DeviceInfoRecord record;
  EXPECT_EQ(engine->GetDeviceInfo(Device(1), record), -1);
  EXPECT_FALSE(engine->IsDeviceAvailable(Device(1)));
  EXPECT_FALSE(engine->IsSelectedDeviceAvailable());

  // The application's engine starts connected: a connect attempt falls back to not connected.
  EXPECT_EQ(engine->ConnectDevice(Device(1), true), -1);
  // The preset number shows that the engine clears the variant when no device is selected.
  Variant selected(int32_t{5});
  engine->GetConnectedDevice(selected);
  EXPECT_EQ(selected.GetType(), VariantType::Empty);
  EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::kDeviceNotConnected);
  // Falling from connected to not connected posts state 0 once. The disconnect that follows finds
  // the state already there.
  EXPECT_EQ(PostedStates(recorder->Drain()), std::vector<int32_t>{0});
  EXPECT_EQ(engine->DisconnectDevice(), -1);
  EXPECT_TRUE(recorder->Drain().empty()) << "no change, no post";

  EXPECT_EQ(engine->EnableRemoteDeviceDiscovery(true), -1);
  EXPECT_EQ(engine->EnableRemoteDeviceDiscovery(true), -1) << "discovery stayed off";
  // Switching discovery off while it is off counts as success, although switching it on failed
  // twice.
  EXPECT_EQ(engine->EnableRemoteDeviceDiscovery(false), 0);
  EXPECT_EQ(life->RunsStarted(), 0);
}

TEST_F(EngineTest, AnEmptyDeviceIsNotAvailableWithoutAskingTheLink) {
  const RCPtr<LFakeEngineLink> link(new LFakeEngineLink(nullptr, nullptr));
  link->available = {1};
  LTestEngine::Options options;
  options.link = link;
  MakeEngine(options);
  // The link knows device 1, but an empty device is answered by the engine alone, which the
  // request count of 0 confirms.
  EXPECT_FALSE(engine->IsDeviceAvailable(Variant()));
  EXPECT_EQ(link->InfoRequests(), 0);
  EXPECT_TRUE(engine->IsDeviceAvailable(Device(1)));
  EXPECT_FALSE(engine->IsDeviceAvailable(Device(2)));
  // Each of the two real devices cost one request, whether or not it was found.
  EXPECT_EQ(link->InfoRequests(), 2);
}

}  // namespace
}  // namespace trx88_test
