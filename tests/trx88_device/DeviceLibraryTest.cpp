// The library table, where the library is looked for, and the device link with a library: a fake
// libHubLinkAgent.so that the test suite builds into this executable's folder records every call.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DeviceControl/GeneratedCode/Engine/Src/DeviceCommunication.h"
#include "DeviceControl/GeneratedCode/Engine/Src/HubLinkAgentInterface.h"
#include "ZRFramework/ObjectBase/VariantSerialization.h"
#include "ZRFramework/Platform/Folders.h"
#include "ZRFramework/Platform/SharedLibrary.h"
#include "ZRFramework/Threads/Clock.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "tests/support/ManualClock.h"
#include "tests/support/MemoryRegistryBackend.h"
#include "tests/trx88_device/LinkTestSupport.h"
#include "tests/trx88_device/ModelTestSupport.h"
#include "tests/trx88_device/fake_library/FakeLibraryRecorder.h"

namespace trx88_test {
namespace {

using ZR::Array;
using ZR::GUID;
using ZR::HubLinkAgentInterface;
using ZR::ParamDescriptor;
using ZR::RCPtr;
using ZR::Variant;
using ZR::VariantType;
using Link = ZR::LDeviceCommunicationInterfaceT<1>;
using Names = std::vector<std::string>;

// The folder the fake library is built into: this program's own.
std::string FakeFolder() { return ZR::Platform::GetProgramFolder(); }
// The build of the fake that leaves HLNK_GetDeviceInfo out.
std::string PartialFakeFolder() { return FakeFolder() + "/partial_library"; }

Variant Text(const char *text) {
  Variant value;
  value.SetText(text);
  return value;
}

// The header words of each element record of an array value: (length, format, type code).
std::vector<std::vector<uint32_t>> RecordHeaders(const Variant &array) {
  std::vector<std::vector<uint32_t>> headers;
  for (ZR::ValueRecordWalker walker(array); walker.AtRecord(); walker.Next()) {
    const uint8_t *record = walker.GetRecord();
    headers.push_back({ZR::ReadValueRecordWord(record), ZR::ReadValueRecordWord(record + 4),
                       ZR::ReadValueRecordWord(record + 8)});
  }
  return headers;
}

// A link that has loaded the fake library from folder, with a recording receiver.
class DeviceLibraryTest : public testing::Test {
 protected:
  explicit DeviceLibraryTest(std::string folder = FakeFolder()) : mFolder(std::move(folder)) {}

  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(FakeLibraryPath(mFolder)))
        << "the fake library was not built beside the test: " << FakeLibraryPath(mFolder);
    mScopedFolder.emplace(mFolder);
    // The test's own handle installs the observer and keeps the library loaded until the link
    // has loaded it too.
    const HubLinkFakeObserver observer = library.Observer();
    std::unique_ptr<ZR::Platform::SharedLibrary> handle =
        OpenFakeLibrary(FakeLibraryPath(mFolder), &observer);
    ASSERT_NE(handle, nullptr);
    link = Link::Create();
    link->SetReceiver(&receiver);
    link->EnableNotifications(true);
    ASSERT_EQ(link->LoadDeviceLibrary(), 0);
    handle.reset();
    ASSERT_FALSE(library.unloaded.load());
  }

  void TearDown() override {
    receiver.OpenGate();
    link.Reset();
    if (!library.unloaded.load()) {
      // Something still holds the library: the observer must not outlive this test.
      OpenFakeLibrary(FakeLibraryPath(mFolder), nullptr);
      ADD_FAILURE() << "the library was not unloaded when the link went";
    }
  }

  // Connects device through the link and forgets the calls so far.
  void Connect(const Variant &device) {
    ASSERT_EQ(link->ConnectDevice(device), 0);
    library.ClearCalls();
  }

  // The one call the library received; fails the test when there was not exactly one.
  LibraryCall OnlyCall() {
    const std::vector<LibraryCall> calls = library.Calls();
    EXPECT_EQ(calls.size(), 1u);
    library.ClearCalls();
    return calls.empty() ? LibraryCall() : calls[0];
  }

  FakeLibraryRecorder library;
  RecordingReceiver receiver;
  RCPtr<Link> link;

 private:
  const std::string mFolder;
  std::optional<ZR::ScopedDeviceLibraryFolder> mScopedFolder;
};

// Every operation reaches its own entry point, with the current device and the arguments
// unchanged, and hands back the entry point's answer.
TEST_F(DeviceLibraryTest, PassesEachOperationToItsEntryPoint) {
  const Variant device = Text("device-1");
  ASSERT_EQ(link->ConnectDevice(device), 0);
  int first = 0;
  int second = 0;
  ZR::DeviceInfoRecord record;
  const Variant other = Text("device-2");
  const struct {
    const char *entryPoint;
    std::function<int32_t()> call;
    const Variant *device;  // the device the library must receive
  } cases[] = {
      {"HLNK_RequestParamRanges", [&] { return link->RequestParamRanges(ZR::ParamRanges()); },
       &device},
      {"HLNK_RequestParamValues", [&] { return link->RequestParamValues(ZR::ParamDescriptors()); },
       &device},
      {"HLNK_GetParamRanges", [&] { return link->GetParamRanges(&first, &second); }, &device},
      {"HLNK_GetParamValues", [&] { return link->GetParamValues(&first, &second); }, &device},
      {"HLNK_SetParamValues", [&] { return link->SetParamValues(ZR::ParamValues()); }, &device},
      {"HLNK_DisconnectDevice", [&] { return link->DisconnectDevice(); }, &device},
      {"HLNK_GetDeviceInfo", [&] { return link->GetDeviceInfo(other, record); }, &other},
      {"HLNK_GetParamValue",
       [&] {
         Variant value;
         return link->GetParamValue(ParamDescriptor(17), value);
       },
       &device},
      {"HLNK_SetParamValue", [&] { return link->SetParamValue(ParamDescriptor(17), device); },
       &device},
  };
  int32_t answer = 40;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.entryPoint);
    library.ClearCalls();
    library.SetAnswer(c.entryPoint, ++answer);
    EXPECT_EQ(c.call(), answer);
    const LibraryCall call = OnlyCall();
    EXPECT_EQ(call.name, c.entryPoint);
    EXPECT_TRUE(call.device.IsEqual(*c.device));
  }

  // The current device stays after a disconnect.
  library.SetAnswer("HLNK_IsDeviceConnected", 0);
  EXPECT_TRUE(link->IsDeviceConnected(kConnectionCheckArguments));
  LibraryCall call = OnlyCall();
  EXPECT_EQ(call.name, "HLNK_IsDeviceConnected");
  EXPECT_TRUE(call.device.IsEqual(device));
  EXPECT_EQ(call.integers, (std::vector<int32_t>{1, 500}));
  library.SetAnswer("HLNK_IsDeviceConnected", 1);
  EXPECT_FALSE(link->IsDeviceConnected(kConnectionCheckArguments));
  library.ClearCalls();

  link->GetParamRanges(&first, &second);
  call = OnlyCall();
  EXPECT_EQ(call.pointer, &first);
  EXPECT_EQ(call.second, &second);

  library.SetAnswer("HLNK_GetDeviceInfo", 0);
  library.availableByte = 7;
  EXPECT_EQ(link->GetDeviceInfo(other, record), 0);
  call = OnlyCall();
  EXPECT_EQ(call.pointer, record.bytes);
  EXPECT_EQ(call.integers, (std::vector<int32_t>{0}));
  EXPECT_EQ(record.bytes[ZR::kDeviceInfoAvailableByte], 7);
}

// Lists cross the boundary as array values whose elements are value records.
TEST_F(DeviceLibraryTest, PassesListsAsValueRecords) {
  Connect(Text("device-1"));

  ZR::ParamRanges ranges;
  const ZR::ParamRange all{0, 630};
  ranges.SetRanges(&all, 1);
  ASSERT_EQ(link->RequestParamRanges(ranges), 0);
  LibraryCall call = OnlyCall();
  ASSERT_EQ(call.argument.GetType(), VariantType::Array);
  // One record of 12 + 16 + 16 bytes: an array of two Int32 records.
  EXPECT_EQ(
      RecordHeaders(call.argument),
      (std::vector<std::vector<uint32_t>>{{44, 1, static_cast<uint32_t>(VariantType::Array)}}));
  ZR::ParamRanges received;
  static_cast<Variant &>(received) = call.argument;
  ZR::ParamRange range;
  ASSERT_EQ(received.GetRange(0, range), 0);
  EXPECT_EQ(range.first, 0);
  EXPECT_EQ(range.count, 630);

  // One descriptor travels as a one-element descriptor list [id, extra].
  ASSERT_EQ(link->RequestParamValue(ParamDescriptor(ZR::kParamIDLibraryValue)), 0);
  call = OnlyCall();
  EXPECT_EQ(call.name, "HLNK_RequestParamValues");
  ZR::ParamDescriptors descriptors;
  static_cast<Variant &>(descriptors) = call.argument;
  ASSERT_EQ(descriptors.GetArrayCount(), 1u);
  int32_t id = 0;
  Variant extra(int32_t{1});
  ASSERT_EQ(descriptors.GetParamDescriptor(0, id, extra), 0);
  EXPECT_EQ(id, ZR::kParamIDLibraryValue);
  EXPECT_EQ(extra.GetType(), VariantType::Empty);

  const ZR::ParamValue records[] = {{ParamDescriptor(3), Variant(uint8_t{9})},
                                    {ParamDescriptor(4, Text("key")), Text("colour")},
                                    {ParamDescriptor(600), Variant(int32_t{-5})}};
  ZR::ParamValues values;
  values.SetParamValues(records, 3);
  ASSERT_EQ(link->SetParamValues(values), 0);
  call = OnlyCall();
  EXPECT_TRUE(call.argument.IsEqual(values));
  EXPECT_EQ(RecordHeaders(call.argument).size(), 3u);

  ASSERT_EQ(link->SetParamValue(ParamDescriptor(5, Text("extra")), Variant(uint16_t{300})), 0);
  call = OnlyCall();
  EXPECT_EQ(call.descriptorId, 5);
  EXPECT_TRUE(call.descriptorExtra.IsEqual(Text("extra")));
  EXPECT_TRUE(call.argument.IsEqual(Variant(uint16_t{300})));
}

// With a library, the pseudo-parameters are the library's like any id; only a connection
// notice stays with the link.
TEST_F(DeviceLibraryTest, HandsPseudoParametersToTheLibrary) {
  Connect(Text("device-1"));
  library.value = Text("from the library");
  library.SetAnswer("HLNK_GetParamValue", 3);
  library.SetAnswer("HLNK_SetParamValue", 4);
  for (const int32_t id : {ZR::kParamIDConnected, ZR::kParamIDLibraryValue, ZR::kParamIDMakerName,
                           ZR::kParamIDProductName}) {
    SCOPED_TRACE(id);
    Variant value;
    EXPECT_EQ(link->GetParamValue(ParamDescriptor(id), value), 3);
    EXPECT_STREQ(value.GetText(), "from the library");
    LibraryCall call = OnlyCall();
    EXPECT_EQ(call.name, "HLNK_GetParamValue");
    EXPECT_EQ(call.descriptorId, id);

    EXPECT_EQ(link->SetParamValue(ParamDescriptor(id), Variant(int32_t{1})), 4);
    call = OnlyCall();
    EXPECT_EQ(call.name, "HLNK_SetParamValue");
    EXPECT_EQ(call.descriptorId, id);
  }

  EXPECT_EQ(link->SetParamValue(ParamDescriptor(ZR::kParamIDConnectionNotice), Variant(int64_t{2})),
            0);
  EXPECT_TRUE(library.Calls().empty());
  ASSERT_EQ(receiver.Lists().size(), 1u);
  EXPECT_EQ(receiver.Lists()[0].items[0].first, ZR::kParamIDConnectionNotice);

  // The value the library keeps travels under -8 with an empty extra.
  Variant kept;
  EXPECT_EQ(link->GetParamValueFromDevice(kept), 3);
  LibraryCall call = OnlyCall();
  EXPECT_EQ(call.descriptorId, ZR::kParamIDLibraryValue);
  EXPECT_EQ(call.descriptorExtra.GetType(), VariantType::Empty);
  EXPECT_EQ(link->SetParamValueOnDevice(Text("keep")), 4);
  call = OnlyCall();
  EXPECT_EQ(call.descriptorId, ZR::kParamIDLibraryValue);
  EXPECT_TRUE(call.argument.IsEqual(Text("keep")));
}

TEST_F(DeviceLibraryTest, ConnectsWithTheValueCallbackAndReportsAFailedConnect) {
  const Variant device = Text("device-1");
  library.SetAnswer("HLNK_ConnectDevice", -5);
  EXPECT_EQ(link->ConnectDevice(device), -5);
  const LibraryCall call = OnlyCall();
  EXPECT_EQ(call.name, "HLNK_ConnectDevice");
  EXPECT_TRUE(call.device.IsEqual(device));
  EXPECT_NE(library.GetCallback(), nullptr);
  EXPECT_EQ(library.GetCallbackContext(), static_cast<void *>(link.Get()));
}

// The library may call back on any thread; the list is copied before the call returns and
// delivered by the link's worker.
TEST_F(DeviceLibraryTest, DeliversValuesTheLibraryCallsBackWith) {
  Connect(Text("device-1"));
  const HLNK_ValueCallback callback = library.GetCallback();
  void *context = library.GetCallbackContext();
  ASSERT_NE(callback, nullptr);
  std::thread::id libraryThread;
  std::thread([&] {
    libraryThread = std::this_thread::get_id();
    callback(context, 99, nullptr);  // nothing to copy: ignored
    for (int32_t i = 1; i <= 3; ++i) {
      std::unique_ptr<ZR::ParamValues> values(new ZR::ParamValues(OneValue(i, 100 + i)));
      callback(context, 99, values.get());
      // The library's own value goes away as soon as the callback returns.
    }
  }).join();
  ASSERT_TRUE(receiver.WaitForDeliveries(3));
  const std::vector<Delivered> lists = receiver.Lists();
  ASSERT_EQ(lists.size(), 3u);
  for (int32_t i = 1; i <= 3; ++i) {
    const Delivered &list = lists[static_cast<size_t>(i - 1)];
    EXPECT_NE(list.thread, libraryThread);
    EXPECT_NE(list.thread, std::this_thread::get_id());
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].first, i);
    EXPECT_EQ(list.items[0].second.GetInt32(), 100 + i);
  }
}

TEST_F(DeviceLibraryTest, ShutDownDisconnectsReleasesAllOnceAndUnloads) {
  const uint32_t tablesBefore = HubLinkAgentInterface::GetInstanceCount();
  Connect(Text("device-1"));
  EXPECT_EQ(link->LoadDeviceLibrary(), 1);
  EXPECT_EQ(HubLinkAgentInterface::GetLoadedCount(), 1u);
  link.Reset();
  EXPECT_EQ(library.releaseAllCount.load(), 1);
  EXPECT_TRUE(library.unloaded.load());
  const std::vector<LibraryCall> calls = library.Calls();
  EXPECT_EQ(library.Names(), (Names{"HLNK_DisconnectDevice", "HLNK_ReleaseAll", "unloaded"}));
  ASSERT_FALSE(calls.empty());
  EXPECT_TRUE(calls[0].device.IsEqual(Text("device-1")));
  EXPECT_EQ(HubLinkAgentInterface::GetInstanceCount(), tablesBefore - 1);
  EXPECT_EQ(HubLinkAgentInterface::GetLoadedCount(), 0u);
}

TEST_F(DeviceLibraryTest, ConnectedDeviceIsGivenEvenWhenTheLibraryDoesNotReportItConnected) {
  Connect(Text("device-1"));
  const struct {
    int32_t connectedAnswer;
    int32_t result;
  } cases[] = {{0, 0}, {1, -3}, {-1, -3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.connectedAnswer);
    library.SetAnswer("HLNK_IsDeviceConnected", c.connectedAnswer);
    Variant device;
    EXPECT_EQ(link->GetConnectedDevice(device), c.result);
    EXPECT_TRUE(device.IsEqual(Text("device-1")));
  }
}

TEST_F(DeviceLibraryTest, FindDevicesDecodesTheLibraryList) {
  const Variant found = ArrayOf({Text("a"), Variant(int32_t{2})});
  const struct {
    const char *name;
    int32_t answer;
    Variant output;
    int32_t result;
    int32_t count;
  } cases[] = {
      {"two devices", 0, found, 0, 2},       {"positive answer", 5, found, 0, 2},
      {"failure", -2, found, E_FAIL, 0},     {"no array", 0, Text("x"), 0, 0},
      {"empty array", 0, ArrayOf({}), 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    library.SetAnswer("HLNK_FindDevices", c.answer);
    library.devices = c.output;
    Array<Variant> devices;
    devices.AddItem(Text("stale"));
    EXPECT_EQ(link->FindDevices(Array<GUID>(), devices), c.result);
    ASSERT_EQ(devices.GetCount(), c.count);
    if (c.count == 2) {
      EXPECT_STREQ(devices.GetConstPtrAt(0)->GetText(), "a");
      EXPECT_EQ(devices.GetConstPtrAt(1)->GetInt32(), 2);
    }
    const LibraryCall call = OnlyCall();
    EXPECT_EQ(call.pointer, nullptr);
    EXPECT_EQ(call.count, 0u);
  }

  Array<GUID> filter;
  filter.AddItem(GUID{1, 2, 3, {4}});
  filter.AddItem(GUID{5, 6, 7, {8}});
  Array<Variant> devices;
  library.SetAnswer("HLNK_FindDevices", 0);
  EXPECT_EQ(link->FindDevices(filter, devices), 0);
  const LibraryCall call = OnlyCall();
  EXPECT_EQ(call.pointer, filter.GetConstData());
  EXPECT_EQ(call.count, 2u);
}

TEST_F(DeviceLibraryTest, FindRemoteDevicesHandsBackTheLibraryAnswer) {
  const Variant found = ArrayOf({Text("remote")});
  const struct {
    const char *name;
    int32_t answer;
    Variant output;
    int32_t count;  // of the list afterwards; it held one stale device before
  } cases[] = {
      {"found", 0, found, 1},
      {"direct answer", 1, found, 1},
      {"failure leaves the list", -7, ArrayOf({}), 1},
      {"no array empties the list", 2, Text("x"), 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    library.SetAnswer("HLNK_FindRemoteDevices", c.answer);
    library.devices = c.output;
    Array<Variant> devices;
    devices.AddItem(Text("stale"));
    EXPECT_EQ(link->FindRemoteDevices(Array<GUID>(), devices), c.answer);
    ASSERT_EQ(devices.GetCount(), c.count);
    if (c.count == 1) {
      EXPECT_STREQ(devices.GetConstPtrAt(0)->GetText(), c.answer < 0 ? "stale" : "remote");
    }
    const LibraryCall call = OnlyCall();
    EXPECT_EQ(call.integers, (std::vector<int32_t>{1, 0, 1, 1, 0, 0}));
  }
}

TEST_F(DeviceLibraryTest, WaitForRemoteListChangePollsEveryQuarterSecondUntilTheTimeOut) {
  ZR::CManualClock clock(1000);
  const ZR::CAutoClock installed(clock);
  // A link of its own, whose worker waits on this clock and ends before it.
  const RCPtr<Link> waiting = Link::Create();
  ASSERT_EQ(waiting->LoadDeviceLibrary(), 0);
  // The fixture's link goes now, its worker with it, while the library stays loaded by the
  // link above: started before this clock, that worker took the clock up at its next wait and
  // could still be in it when the clock went at the end of the test.
  link.Reset();
  const Variant before = ArrayOf({Text("one")});
  const Variant after = ArrayOf({Text("one"), Text("two")});
  const struct {
    const char *name;
    uint32_t timeOut;
    int changeAtPoll;  // 0: never
    int failAtPoll;    // 0: never
    int32_t result;
    int polls;
    uint32_t elapsed;
  } cases[] = {
      {"unchanged", 1500, 0, 0, 1, 7, 1500},
      {"new device at the second poll", 1500, 2, 0, 0, 2, 250},
      {"changed at once", 1500, 1, 0, 0, 1, 0},
      {"time-out 0 polls once", 0, 0, 0, 1, 1, 0},
      {"time-out between polls", 600, 0, 0, 1, 4, 750},
      {"library fails", 1500, 0, 3, E_FAIL, 3, 500},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    library.ClearCalls();
    library.remoteList = [&](int poll) {
      return c.changeAtPoll != 0 && poll >= c.changeAtPoll ? after : before;
    };
    library.SetAnswer("HLNK_FindRemoteDevices", 0);
    if (c.failAtPoll != 0) {
      // The answer is read after the output is written; a failing poll is the last.
      library.remoteList = [&](int poll) {
        if (poll == c.failAtPoll) library.SetAnswer("HLNK_FindRemoteDevices", -1);
        return before;
      };
    }
    Array<Variant> devices;
    devices.AddItem(Text("one"));
    const uint32_t start = clock.GetTime();
    EXPECT_EQ(
        waiting->WaitForRemoteDeviceListChange(Array<GUID>(), devices, c.timeOut, {1, 1, 0, 0, 0}),
        c.result);
    EXPECT_EQ(clock.GetTime() - start, c.elapsed);
    const std::vector<LibraryCall> calls = library.Calls();
    ASSERT_EQ(calls.size(), static_cast<size_t>(c.polls));
    for (const LibraryCall &call : calls) {
      EXPECT_EQ(call.integers, (std::vector<int32_t>{0, 1, 1, 0, 0, 0}));
    }
    if (c.result == 0) {
      ASSERT_EQ(devices.GetCount(), 2);
      EXPECT_STREQ(devices.GetConstPtrAt(1)->GetText(), "two");
    }
  }
  library.remoteList = nullptr;
}

TEST(DeviceLibraryTables, KeepTheLibraryLoadedUntilTheLastGoes) {
  const std::string path = FakeLibraryPath(FakeFolder());
  FakeLibraryRecorder library;
  const HubLinkFakeObserver observer = library.Observer();
  std::unique_ptr<ZR::Platform::SharedLibrary> handle = OpenFakeLibrary(path, &observer);
  ASSERT_NE(handle, nullptr);
  auto first = std::make_unique<HubLinkAgentInterface>();
  auto second = std::make_unique<HubLinkAgentInterface>();
  ASSERT_TRUE(first->Load(path));
  ASSERT_TRUE(second->Load(path));
  EXPECT_FALSE(second->Load(path));
  handle.reset();
  EXPECT_EQ(HubLinkAgentInterface::GetLoadedCount(), 2u);

  first.reset();
  EXPECT_EQ(library.releaseAllCount.load(), 0);
  EXPECT_FALSE(library.unloaded.load());
  Variant found;
  EXPECT_EQ(second->FindDevices(nullptr, 0, &found), 0);

  second.reset();
  EXPECT_EQ(library.releaseAllCount.load(), 1);
  EXPECT_TRUE(library.unloaded.load());
  EXPECT_EQ(library.Names(), (Names{"HLNK_FindDevices", "HLNK_ReleaseAll", "unloaded"}));
}

class PartialDeviceLibraryTest : public DeviceLibraryTest {
 protected:
  PartialDeviceLibraryTest() : DeviceLibraryTest(PartialFakeFolder()) {}
};

// A library without one entry point is no error: only that operation is unavailable.
TEST_F(PartialDeviceLibraryTest, OnlyTheMissingEntryPointAnswersMinusOne) {
  Connect(Text("device-1"));
  ZR::DeviceInfoRecord record;
  EXPECT_EQ(link->GetDeviceInfo(Text("device-1"), record), -1);
  EXPECT_TRUE(library.Calls().empty());
  Array<Variant> devices;
  EXPECT_EQ(link->FindDevices(Array<GUID>(), devices), 0);
  EXPECT_EQ(link->DisconnectDevice(), 0);
  EXPECT_EQ(library.Names(), (Names{"HLNK_FindDevices", "HLNK_DisconnectDevice"}));
}

// The registry step asks for a sub key that no key can have, so however the registry is filled
// the library comes from the program's folder.
TEST(DeviceLibraryLocation, RegistryNeverGivesThePath) {
  ZR::CMemoryRegistryBackend registry;
  const ZR::CAutoRegistryBackend installed(registry);
  const std::wstring drivers = L"Software\\Corvane\\Audio\\Drivers";
  for (const wchar_t *key : {L"", L"\\HubLink", L"\\x"}) {
    const std::wstring path = drivers + key;
    ASSERT_TRUE(registry.SetStringValue(ZR::kRegistryLocalMachine, path, L"SoftwarePath", L"/tmp"));
    ASSERT_TRUE(
        registry.SetStringValue(ZR::kRegistryLocalMachine, path, L"DeviceInterfaceLib", L"x.so"));
  }
  EXPECT_EQ(ZR::FindDeviceLibraryPath(), FakeLibraryPath(FakeFolder()));
  const ZR::ScopedDeviceLibraryFolder folder("/opt/editor");
  EXPECT_EQ(ZR::FindDeviceLibraryPath(), "/opt/editor/libHubLinkAgent.so");
  // The registry was asked: the key was opened to list its sub keys.
  EXPECT_GT(registry.GetOpenCount(), 0u);
}

}  // namespace
}  // namespace trx88_test
