#pragma once
// Test doubles and helpers shared by the parameter-model tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DeviceControl/GeneratedCode/Engine/Inc/IDeviceCommunication.h"
#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "DeviceControl/GeneratedCode/Engine/Src/RootModule.h"
#include "ZRFramework/ObjectBase/Variant.h"
#include "tests/trx88_device/DefaultsTable.h"

namespace trx88_test {

using ZR::ParamDescriptor;
using ZR::ParamValue;
using ZR::ParamValues;
using ZR::RCPtr;
using ZR::Variant;
using ZR::VariantType;

inline Variant U8(uint8_t value) { return Variant::FromByte(value); }

// An array value of the elements.
inline Variant ArrayOf(const std::vector<Variant> &elements) {
  Variant array;
  array.SetArray(elements.data(), static_cast<uint32_t>(elements.size()));
  return array;
}

// The text of what fn raises; empty when it raises nothing.
inline std::string RaisedText(const std::function<void()> &fn) {
  try {
    fn();
  } catch (const std::exception &e) {
    return e.what();
  }
  return "";
}

// The text of a logic error raised in a model source file.
inline std::string LogicErrorText(const char *detail, const char *function, const char *file,
                                  int line) {
  std::string text = "Logic Error : ";
  if (detail != nullptr) text += std::string(detail) + " : ";
  return text + function + " : " + file + " : Line " + std::to_string(line);
}

// Whether value is the expected default: a UInt8, or an array of three UInt8.
inline testing::AssertionResult MatchesDefault(const Variant &value,
                                               const ExpectedDefault &expected) {
  if (expected.size == 1) {
    if (value.GetType() == VariantType::UInt8 && value.GetUInt8() == expected.bytes[0]) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "id " << expected.id << ": type " << static_cast<int>(value.GetType()) << " value "
           << value.GetInt64() << ", expected UInt8 " << int{expected.bytes[0]};
  }
  if (value.GetType() != VariantType::Array || value.GetArrayCount() != 3) {
    return testing::AssertionFailure() << "id " << expected.id << ": not a colour array";
  }
  for (uint32_t i = 0; i < 3; ++i) {
    Variant component;
    value.GetArrayElement(i, component);
    if (component.GetType() != VariantType::UInt8 || component.GetUInt8() != expected.bytes[i]) {
      return testing::AssertionFailure()
             << "id " << expected.id << ": component " << i << " is " << component.GetInt64()
             << ", expected " << int{expected.bytes[i]};
    }
  }
  return testing::AssertionSuccess();
}

// The elements of a ParamValues list.
inline std::vector<ParamValue> ReadParamValues(const ParamValues &list) {
  std::vector<ParamValue> out;
  for (uint32_t i = 0; i < list.GetArrayCount(); ++i) {
    ParamValue value;
    EXPECT_EQ(list.GetParamValue(i, value.value, value.id, value.extra), 0);
    out.push_back(value);
  }
  return out;
}

// Keeps every change the root reports, with its reason.
struct ChangeRecorder {
  struct Notice {
    std::vector<ParamValue> changes;
    int32_t reason;
  };
  std::vector<Notice> notices;
  int32_t answer = 0;

  static int32_t Record(void *context, const ZR::IArray<ParamValue> &changes, int32_t reason) {
    auto *self = static_cast<ChangeRecorder *>(context);
    Notice notice{{}, reason};
    for (int32_t i = 0; i < changes.GetCount(); ++i) {
      notice.changes.push_back(*changes.GetConstPtrAt(static_cast<uint32_t>(i)));
    }
    self->notices.push_back(notice);
    return self->answer;
  }

  // The one change of the only notice; fails the test otherwise.
  ParamValue OnlyChange() const {
    EXPECT_EQ(notices.size(), 1u);
    if (notices.size() != 1) return ParamValue();
    EXPECT_EQ(notices[0].changes.size(), 1u);
    return notices[0].changes.empty() ? ParamValue() : notices[0].changes[0];
  }
};

// A device link that records what the model asks of it. NotifyConnectionState delivers its
// notice to the receiver at once, as the link does.
class FakeDeviceCommunication : public ZR::IDeviceCommunication {
 public:
  struct SentValue {
    int32_t id;
    Variant value;
  };

  void SetReceiver(ZR::DeviceCommunicationReceiver *newReceiver) override {
    calls.push_back("SetReceiver");
    receiver = newReceiver;
  }
  ZR::DeviceCommunicationReceiver *GetReceiver() const override { return receiver; }
  void EnableNotifications(bool enable) override {
    calls.push_back(enable ? "EnableNotifications(on)" : "EnableNotifications(off)");
  }
  void Activate() override { calls.push_back("Activate"); }
  int32_t DisconnectDevice() override {
    calls.push_back("DisconnectDevice");
    return -1;
  }
  int32_t ConnectDevice(const Variant &) override {
    calls.push_back("ConnectDevice");
    return connectResult;
  }
  int32_t RequestParamRanges(const ZR::ParamRanges &ranges) override {
    calls.push_back("RequestParamRanges");
    requestedRanges = ranges;
    return 0;
  }
  int32_t RequestParamValue(const ParamDescriptor &descriptor) override {
    calls.push_back("RequestParamValue");
    requestedIds.push_back(descriptor.id);
    return 0;
  }
  int32_t GetParamValue(const ParamDescriptor &descriptor, Variant &value) override {
    calls.push_back("GetParamValue");
    const auto answer = answers.find(descriptor.id);
    if (answer == answers.end()) {
      value.DetachValue();
      return E_FAIL;
    }
    value = answer->second;
    return 0;
  }
  int32_t SetParamValue(const ParamDescriptor &descriptor, const Variant &value) override {
    calls.push_back("SetParamValue");
    sent.push_back({descriptor.id, value});
    return setResult;
  }
  bool NotifyConnectionState(int64_t state) override {
    calls.push_back("NotifyConnectionState");
    if (receiver == nullptr) return false;
    const Variant members[] = {Variant(state), Variant(linkUp)};
    Variant notice;
    notice.SetArray(members, 2);
    ParamValues list;
    list.SetFromParamValue(ParamDescriptor(ZR::kParamIDConnectionNotice), notice);
    receiver->OnDeviceParamValues(list);
    return linkUp;
  }

  // Hands a list to the receiver as the link's worker would.
  void Deliver(const ParamValues &values) { receiver->OnDeviceParamValues(values); }

  ZR::DeviceCommunicationReceiver *receiver = nullptr;
  std::vector<std::string> calls;
  std::vector<SentValue> sent;
  std::vector<int32_t> requestedIds;
  ZR::ParamRanges requestedRanges;
  std::map<int32_t, Variant> answers;
  int32_t connectResult = -1;
  int32_t setResult = 0;
  bool linkUp = true;
};

// A ParamValues list of (id, value) pairs with empty extras.
inline ParamValues MakeList(const std::vector<std::pair<int32_t, Variant>> &items) {
  std::vector<ParamValue> records;
  for (const auto &[id, value] : items) records.emplace_back(ParamDescriptor(id), value);
  ParamValues list;
  list.SetParamValues(records.data(), static_cast<uint32_t>(records.size()));
  return list;
}

// A root set up with first id 0 (unless given), a fresh cache and a recording link.
class RootFixture : public testing::Test {
 public:
  void SetUpRoot(int32_t firstParamID = 0) {
    root = ZR::LRootModule::Create(true);
    ASSERT_EQ(root->Setup(&ChangeRecorder::Record, &recorder, cache, link, firstParamID), 0);
  }
  void SetUp() override { SetUpRoot(); }

  // A successful connect puts the root online.
  void GoOnline() {
    link->connectResult = 0;
    ASSERT_EQ(root->ConnectDevice(Variant(int32_t{1})), 0);
    ASSERT_FALSE(root->IsOffline());
    link->calls.clear();
  }

  Variant Cached(int32_t index) const {
    Variant value;
    EXPECT_EQ(cache->GetParamValue(ParamDescriptor(index), value), 0);
    return value;
  }

  RCPtr<FakeDeviceCommunication> link{new FakeDeviceCommunication};
  RCPtr<ZR::LParamCache> cache = ZR::LParamCache::Create(630);
  ChangeRecorder recorder;
  RCPtr<ZR::LRootModule> root;
};

}  // namespace trx88_test
