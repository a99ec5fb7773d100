// The device link without a library, as this program runs it: the pseudo-parameters it answers
// itself, the connection notice, the library operations that have nothing to call, and the
// queue and worker that deliver device-side values.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "DeviceControl/GeneratedCode/Engine/Src/DeviceCommunication.h"
#include "DeviceControl/GeneratedCode/Engine/Src/HubLinkAgentInterface.h"
#include "ZRFramework/Platform/Folders.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "tests/trx88_device/LinkTestSupport.h"

namespace trx88_test {
namespace {

using ZR::Array;
using ZR::GUID;
using ZR::ParamDescriptor;
using ZR::RCPtr;
using ZR::Variant;
using ZR::VariantType;
using Link = ZR::LDeviceCommunicationInterfaceT<1>;

// A link that says when it is destroyed.
class WatchedLink : public Link {
 public:
  // The worker is started only after the constructor has finished and a reference holds the
  // object, so its thread does not meet a half-built WatchedLink.
  static RCPtr<WatchedLink> Create(std::atomic<bool> &destroyed) {
    RCPtr<WatchedLink> link(new WatchedLink(destroyed));
    link->StartWorker();
    return link;
  }
  // Runs before the base class's destructor, so the flag goes up as soon as destruction begins. A
  // flag that is still false therefore shows that the link is whole.
  ~WatchedLink() override { mDestroyed.store(true); }

 private:
  explicit WatchedLink(std::atomic<bool> &destroyed) : mDestroyed(destroyed) {}
  // Refers to the test's own flag, which must outlive the link: the tests declare the flag before
  // the link pointer.
  std::atomic<bool> &mDestroyed;
};

// Fixture with a link on which LoadDeviceLibrary is not called, so the link has no library table
// at all. The receiver is declared before the link because the link is given its address: members
// are destroyed in reverse order, so the link pointer goes first.
class DeviceLinkTest : public testing::Test {
 protected:
  void SetUp() override {
    link = Link::Create();
    link->SetReceiver(&receiver);
    link->EnableNotifications(true);
  }
  void TearDown() override {
    // The gate must open before the link is released: a worker still held inside a delivery would
    // keep the release waiting.
    receiver.OpenGate();
    // A link whose worker failed to finish would hang here; leave it to the process instead.
    if (HasFatalFailure()) new RCPtr<Link>(link);
    link.Reset();
  }

  RecordingReceiver receiver;
  RCPtr<Link> link;
};

// Two kinds of refusal are told apart here. The library's value gets -1, the same answer as a
// library operation with nothing to call, while ids that the link cannot answer get E_FAIL. The
// connection notice is among the latter: it can be written but not read.
TEST_F(DeviceLinkTest, AnswersItsPseudoParametersWithoutALibrary) {
  struct Case {
    int32_t id;
    int32_t result;
    VariantType type;
    const char *text;
  } cases[] = {
      {ZR::kParamIDConnected, 0, VariantType::Bool, nullptr},
      {ZR::kParamIDMakerName, 0, VariantType::Text, "Tavik Dazodavavoza"},
      {ZR::kParamIDProductName, 0, VariantType::Text, "TRX88 Project Editor"},
      {ZR::kParamIDLibraryValue, -1, VariantType::Empty, nullptr},
      {ZR::kParamIDConnectionNotice, E_FAIL, VariantType::Empty, nullptr},
      {-3, E_FAIL, VariantType::Empty, nullptr},
      {-200, E_FAIL, VariantType::Empty, nullptr},
      {5, E_FAIL, VariantType::Empty, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    // Starts as an Int32, so finding the type Empty after a refused read proves that the call
    // cleared the value and did not just leave it alone.
    Variant value(int32_t{99});
    EXPECT_EQ(link->GetParamValue(ParamDescriptor(c.id), value), c.result);
    ASSERT_EQ(value.GetType(), c.type);
    if (c.type == VariantType::Bool) {
      EXPECT_TRUE(value.GetBool());
    }
    if (c.text != nullptr) {
      EXPECT_STREQ(value.GetText(), c.text);
    }
  }
}

// Being readable does not make an id writable: the connected flag and the maker name can be read
// without a library, yet writing them gives E_FAIL. Only the library's value gives -1, as it does
// on reading.
TEST_F(DeviceLinkTest, RefusesWritesWithoutALibrary) {
  const struct {
    int32_t id;
    int32_t result;
  } cases[] = {{ZR::kParamIDLibraryValue, -1},
               {5, E_FAIL},
               {ZR::kParamIDConnected, E_FAIL},
               {ZR::kParamIDMakerName, E_FAIL},
               {-200, E_FAIL}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(link->SetParamValue(ParamDescriptor(c.id), Variant(int32_t{1})), c.result);
  }
  // A refused write must not turn into a notice to the receiver either.
  EXPECT_TRUE(receiver.Lists().empty());
}

// Covers both ways to send the notice: a write to its id, and a direct call to
// NotifyConnectionState. Neither goes through the queue, so the lists are read below without
// waiting for the worker.
TEST_F(DeviceLinkTest, ConnectionNoticeReachesTheReceiverAtOnceOnTheCallingThread) {
  EXPECT_EQ(link->SetParamValue(ParamDescriptor(ZR::kParamIDConnectionNotice), Variant(int32_t{7})),
            0);
  EXPECT_TRUE(link->NotifyConnectionState(int64_t{-3}));

  const std::vector<Delivered> lists = receiver.Lists();
  ASSERT_EQ(lists.size(), 2u);
  const int64_t states[] = {7, -3};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(lists[i].thread, std::this_thread::get_id());
    ASSERT_EQ(lists[i].items.size(), 1u);
    EXPECT_EQ(lists[i].items[0].first, ZR::kParamIDConnectionNotice);
    const Variant &notice = lists[i].items[0].second;
    // The notice is an array of two: the state, then a Bool. The state is widened on the way, so
    // the Int32 7 that was written arrives as an Int64 7. The Bool is true for 7 and for -3 alike,
    // so it does not follow the state's sign.
    ASSERT_EQ(notice.GetArrayCount(), 2u);
    Variant state;
    Variant connected;
    notice.GetArrayElement(0, state);
    notice.GetArrayElement(1, connected);
    EXPECT_EQ(state.GetType(), VariantType::Int64);
    EXPECT_EQ(state.GetInt64(), states[i]);
    EXPECT_EQ(connected.GetType(), VariantType::Bool);
    EXPECT_TRUE(connected.GetBool());
  }

  // With no receiver there is nobody to tell, and both ways report failure. The count stays at the
  // two earlier lists.
  link->SetReceiver(nullptr);
  EXPECT_EQ(link->SetParamValue(ParamDescriptor(ZR::kParamIDConnectionNotice), Variant(int32_t{7})),
            E_FAIL);
  EXPECT_FALSE(link->NotifyConnectionState(1));
  EXPECT_EQ(receiver.Lists().size(), 2u);
}

// Beyond the answer -1, this pins down what happens to output arguments, which differs between the
// calls at the end.
TEST_F(DeviceLinkTest, LibraryOperationsAnswerMinusOneWithoutALibrary) {
  const Variant device(int32_t{42});
  const struct {
    const char *name;
    std::function<int32_t()> call;
  } cases[] = {
      {"ConnectDevice", [&] { return link->ConnectDevice(device); }},
      {"DisconnectDevice", [&] { return link->DisconnectDevice(); }},
      {"RequestParamRanges", [&] { return link->RequestParamRanges(ZR::ParamRanges()); }},
      {"RequestParamValues", [&] { return link->RequestParamValues(ZR::ParamDescriptors()); }},
      {"RequestParamValue", [&] { return link->RequestParamValue(ParamDescriptor(3)); }},
      {"GetParamRanges", [&] { return link->GetParamRanges(nullptr, nullptr); }},
      {"GetParamValues", [&] { return link->GetParamValues(nullptr, nullptr); }},
      {"SetParamValues", [&] { return link->SetParamValues(ZR::ParamValues()); }},
      {"GetDeviceInfo",
       [&] {
         ZR::DeviceInfoRecord record;
         return link->GetDeviceInfo(device, record);
       }},
      {"GetParamValueFromDevice",
       [&] {
         Variant value;
         return link->GetParamValueFromDevice(value);
       }},
      {"SetParamValueOnDevice", [&] { return link->SetParamValueOnDevice(device); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), -1);
  }
  EXPECT_FALSE(link->IsDeviceConnected(kConnectionCheckArguments));

  // The output is left untouched on failure: the 5 put in beforehand is still there.
  Variant connected(int32_t{5});
  EXPECT_EQ(link->GetConnectedDevice(connected), -1);
  EXPECT_EQ(connected.GetInt32(), 5);

  const Array<GUID> filter;
  Array<Variant> devices;
  // One device is put in first to show which calls keep the caller's list. The two remote searches
  // leave it at one entry, whereas FindDevices empties it even though it fails, so the order of
  // these calls matters.
  devices.AddItem(device);
  EXPECT_EQ(link->FindRemoteDevices(filter, devices), -1);
  EXPECT_EQ(devices.GetCount(), 1);
  EXPECT_EQ(link->WaitForRemoteDeviceListChange(filter, devices, 1500, kRemoteSearchArguments), -1);
  EXPECT_EQ(devices.GetCount(), 1);
  EXPECT_EQ(link->FindDevices(filter, devices), -1);
  EXPECT_EQ(devices.GetCount(), 0);
}

// Where the library would be taken from: a path is never cut short, and one that cannot be
// formed means there is no library.
TEST(DeviceLibraryPath, IsTheFolderJoinedWithTheFileNameOrNothing) {
  // With the slash this is 5001 characters, more than Linux's usual PATH_MAX of 4096, so a path
  // built in a buffer of that size could not hold it.
  const std::string longFolder = "/" + std::string(5000, 'x');
  // A folder that ends in a slash gets no second one, and the root folder gives a single leading
  // slash. An empty or relative folder gives an empty path.
  const struct {
    std::string folder;
    std::string path;
  } cases[] = {
      {"/opt/editor", "/opt/editor/libHubLinkAgent.so"},
      {"/opt/editor/", "/opt/editor/libHubLinkAgent.so"},
      {"/", "/libHubLinkAgent.so"},
      {longFolder, longFolder + "/libHubLinkAgent.so"},
      {"", ""},
      {"relative/folder", ""},
  };
  for (const auto &c : cases) {
    // Only the first 40 characters go into the trace, so that a failure with the long folder stays
    // readable.
    SCOPED_TRACE(c.folder.substr(0, 40));
    const ZR::ScopedDeviceLibraryFolder folder(c.folder);
    EXPECT_EQ(ZR::FindDeviceLibraryPath(), c.path);
  }
}

TEST_F(DeviceLinkTest, LoadingWhereNoLibraryLiesLeavesEveryLibraryOperationUnavailable) {
  // Compared with the count before, not with zero, so the check does not depend on other tables in
  // the process.
  const uint32_t loadedBefore = ZR::HubLinkAgentInterface::GetLoadedCount();
  for (const std::string &folder :
       {ZR::Platform::GetProgramFolder() + "/no-library-here", std::string()}) {
    SCOPED_TRACE(folder);
    // A link of its own for each folder, because the first load leaves a table behind and a second
    // load on the same link answers 1.
    const RCPtr<Link> other = Link::Create();
    const ZR::ScopedDeviceLibraryFolder scoped(folder);
    // Finding no library still answers 0, so this result does not tell whether a library was
    // loaded. The loaded count does: it stays where it was.
    EXPECT_EQ(other->LoadDeviceLibrary(), 0);
    EXPECT_EQ(other->LoadDeviceLibrary(), 1);
    EXPECT_EQ(ZR::HubLinkAgentInterface::GetLoadedCount(), loadedBefore);
    // The table exists, so every read goes to it, and it has nothing to call.
    Variant value;
    // A link that never tried to load answers this id itself with 0 and true. After a load, even
    // one that found nothing, the same read gives -1.
    EXPECT_EQ(other->GetParamValue(ParamDescriptor(ZR::kParamIDConnected), value), -1);
    EXPECT_EQ(other->ConnectDevice(Variant(int32_t{1})), -1);
    EXPECT_FALSE(other->IsDeviceConnected(kConnectionCheckArguments));
  }
}

TEST_F(DeviceLinkTest, DeliversQueuedValuesInArrivalOrderOnItsWorker) {
  // Id and value differ (3 travels with 30), so a list whose parts were mixed up would show as
  // well as one out of order.
  for (int32_t i = 1; i <= 5; ++i) link->QueueDeviceParamValues(OneValue(i, 10 * i));
  ASSERT_TRUE(receiver.WaitForDeliveries(5));
  const std::vector<Delivered> lists = receiver.Lists();
  ASSERT_EQ(lists.size(), 5u);
  for (int32_t i = 1; i <= 5; ++i) {
    const Delivered &list = lists[static_cast<size_t>(i - 1)];
    EXPECT_NE(list.thread, std::this_thread::get_id());
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].first, i);
    EXPECT_EQ(list.items[0].second.GetInt32(), 10 * i);
  }
}

TEST_F(DeviceLinkTest, ListsArrivingDuringADeliveryFollowInOrder) {
  receiver.CloseGate();
  link->QueueDeviceParamValues(OneValue(1, 0));
  // Returns while the gate is still closed, so from here the worker is known to be held inside the
  // first delivery. Without this wait the worker might not have taken list 1 yet, and the count of
  // 3 below would not be certain.
  ASSERT_TRUE(receiver.WaitForDeliveries(1));
  for (int32_t i = 2; i <= 4; ++i) link->QueueDeviceParamValues(OneValue(i, 0));
  EXPECT_EQ(link->GetQueuedCount(), 3);
  receiver.OpenGate();
  ASSERT_TRUE(receiver.WaitForDeliveries(4));
  EXPECT_EQ(receiver.FirstIds(), (std::vector<int32_t>{1, 2, 3, 4}));
}

// A full ring grows by one slot for each further list; nothing is dropped.
TEST_F(DeviceLinkTest, QueueGrowsInsteadOfDroppingLists) {
  // With delivery off the worker leaves the lists in the ring, which makes the counts below exact:
  // 300 lists waiting in 301 slots.
  link->EnableNotifications(false);
  constexpr int32_t kWaiting = 300;
  for (int32_t i = 0; i < kWaiting; ++i) link->QueueDeviceParamValues(OneValue(i, i));
  EXPECT_EQ(link->GetQueuedCount(), kWaiting);
  EXPECT_EQ(link->GetQueueSlotCount(), kWaiting + 1);
  EXPECT_TRUE(receiver.Lists().empty());

  link->EnableNotifications(true);
  // Switching delivery on does not send the waiting lists by itself; this further list sets them
  // going, and 301 deliveries follow. It may need one more slot if it arrives before the worker
  // has taken anything, hence the lower bound at the end.
  link->QueueDeviceParamValues(OneValue(kWaiting, kWaiting));
  ASSERT_TRUE(receiver.WaitForDeliveries(kWaiting + 1));
  std::vector<int32_t> expected;
  for (int32_t i = 0; i <= kWaiting; ++i) expected.push_back(i);
  EXPECT_EQ(receiver.FirstIds(), expected);
  // The ring keeps the slots it grew.
  EXPECT_GE(link->GetQueueSlotCount(), kWaiting + 1);
}

TEST_F(DeviceLinkTest, SwitchingDeliveryOffWaitsForTheRunningPass) {
  receiver.CloseGate();
  link->QueueDeviceParamValues(OneValue(1, 0));
  ASSERT_TRUE(receiver.WaitForDeliveries(1));

  std::atomic<bool> offReturned{false};
  // Runs on a thread of its own because the call blocks until the held delivery ends, and this
  // thread is the one that opens the gate.
  std::future<void> off = std::async(std::launch::async, [&] {
    link->EnableNotifications(false);
    offReturned.store(true);
  });
  // Delivery is marked off before the call starts to wait. List 2 may be queued only after that
  // mark is seen, or it could still count as arriving while delivery was on.
  ASSERT_TRUE(WaitUntil([&] { return !link->AreNotificationsEnabled(); }));
  // Taken by the running pass after delivery went off: dropped.
  link->QueueDeviceParamValues(OneValue(2, 0));
  EXPECT_FALSE(offReturned.load());

  receiver.OpenGate();
  ASSERT_EQ(off.wait_for(kWaitLimit), std::future_status::ready);
  // List 2 has left the queue without reaching the receiver, which is why the final ids are 1, 3
  // and 4.
  EXPECT_EQ(link->GetQueuedCount(), 0);

  // While delivery is off, lists wait; they go out with the next list after it is on again.
  link->QueueDeviceParamValues(OneValue(3, 0));
  EXPECT_EQ(link->GetQueuedCount(), 1);
  link->EnableNotifications(true);
  link->QueueDeviceParamValues(OneValue(4, 0));
  ASSERT_TRUE(receiver.WaitForDeliveries(3));
  EXPECT_EQ(receiver.FirstIds(), (std::vector<int32_t>{1, 3, 4}));
}

// A receiver may switch delivery off from inside a delivery without waiting for itself.
TEST_F(DeviceLinkTest, ReceiverSwitchingDeliveryOffDoesNotWaitForItself) {
  receiver.CloseGate();
  link->QueueDeviceParamValues(OneValue(1, 0));
  ASSERT_TRUE(receiver.WaitForDeliveries(1));
  link->QueueDeviceParamValues(OneValue(2, 0));
  // Set while the worker is held at the gate, so it is in place before the first delivery ends. It
  // then runs on the worker's own thread, where waiting for the running pass would never end.
  receiver.SetAfterDelivery([this] { link->EnableNotifications(false); });
  receiver.OpenGate();
  // Were the worker stuck waiting for itself, list 2 would stay queued and this would fail. An
  // empty queue means that the pass went on and dropped list 2, as the ids below confirm.
  ASSERT_TRUE(WaitUntil([&] { return link->GetQueuedCount() == 0; }));
  receiver.SetAfterDelivery(nullptr);
  EXPECT_EQ(receiver.FirstIds(), (std::vector<int32_t>{1}));
}

// The receiver throws on each delivery, so the arrival of the second list shows that the first
// exception was caught. One that escaped the worker's thread would normally end the whole program.
TEST_F(DeviceLinkTest, ReceiverThatThrowsDoesNotStopDelivery) {
  receiver.throwOnDelivery = true;
  link->QueueDeviceParamValues(OneValue(1, 0));
  link->QueueDeviceParamValues(OneValue(2, 0));
  ASSERT_TRUE(receiver.WaitForDeliveries(2));
  EXPECT_EQ(receiver.FirstIds(), (std::vector<int32_t>{1, 2}));
}

TEST(DeviceLinkShutDown, ReleasingTheLastReferenceWaitsForTheRunningDelivery) {
  RecordingReceiver receiver;
  std::atomic<bool> destroyed{false};
  RCPtr<WatchedLink> link = WatchedLink::Create(destroyed);
  link->SetReceiver(&receiver);
  link->EnableNotifications(true);
  receiver.CloseGate();
  link->QueueDeviceParamValues(OneValue(1, 0));
  ASSERT_TRUE(receiver.WaitForDeliveries(1));
  link->QueueDeviceParamValues(OneValue(2, 0));

  // Alive until the delivery it waits for has ended.
  const WatchedLink *raw = link.Get();
  // Released on another thread because Reset blocks until the held delivery ends.
  std::future<void> release = std::async(std::launch::async, [&] { link.Reset(); });
  // Delivery going off is the sign that the release has begun. Only then does a destroyed flag
  // that is still false prove that the release is waiting.
  ASSERT_TRUE(WaitUntil([&] { return !raw->AreNotificationsEnabled(); }));
  EXPECT_FALSE(destroyed.load());
  receiver.OpenGate();
  ASSERT_EQ(release.wait_for(kWaitLimit), std::future_status::ready);
  EXPECT_TRUE(destroyed.load());
  // List 2 was queued before the release but is dropped, not delivered late to a receiver that may
  // be about to go.
  EXPECT_EQ(receiver.FirstIds(), (std::vector<int32_t>{1}));
}

// EnableNotifications is not called here: a new link starts with delivery off, so the three lists
// stay queued until the link goes. Releasing it must neither hang on them nor hand them to the
// receiver.
TEST(DeviceLinkShutDown, ReleasesListsThatWereNeverDelivered) {
  RecordingReceiver receiver;
  std::atomic<bool> destroyed{false};
  RCPtr<WatchedLink> link = WatchedLink::Create(destroyed);
  link->SetReceiver(&receiver);
  for (int32_t i = 0; i < 3; ++i) link->QueueDeviceParamValues(OneValue(i, i));
  EXPECT_EQ(link->GetQueuedCount(), 3);
  link.Reset();
  EXPECT_TRUE(destroyed.load());
  EXPECT_TRUE(receiver.Lists().empty());
}

}  // namespace
}  // namespace trx88_test
