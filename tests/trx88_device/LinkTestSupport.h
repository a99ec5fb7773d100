#pragma once
// Helpers of the device-link tests: a receiver that records what the link delivers and can hold
// the link's worker inside a delivery, and bounded waits.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "DeviceControl/GeneratedCode/Engine/Inc/IDeviceCommunication.h"
#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "ZRFramework/ObjectBase/Variant.h"
#include "tests/support/WaitLimits.h"

namespace trx88_test {

// How long a test waits for another thread before it fails.
inline constexpr std::chrono::milliseconds kWaitLimit = ZR::Testing::kWaitLimit;

// The (id, value) pairs of a ParamValues list, in order; extras must be empty.
struct Delivered {
  std::vector<std::pair<int32_t, ZR::Variant>> items;
  std::thread::id thread;
};

class RecordingReceiver : public ZR::DeviceCommunicationReceiver {
 public:
  void OnDeviceParamValues(const ZR::ParamValues &values) override {
    Delivered delivered;
    delivered.thread = std::this_thread::get_id();
    for (uint32_t i = 0; i < values.GetArrayCount(); ++i) {
      ZR::Variant value;
      int32_t id = -1;
      ZR::Variant extra;
      EXPECT_EQ(values.GetParamValue(i, value, id, extra), 0);
      EXPECT_EQ(extra.GetType(), ZR::VariantType::Empty);
      delivered.items.emplace_back(id, value);
    }
    std::unique_lock<std::mutex> lock(mMutex);
    mLists.push_back(delivered);
    ++mEntered;
    mChanged.notify_all();
    // Held here while the test keeps the gate closed.
    mChanged.wait(lock, [this] { return mGateOpen; });
    const std::function<void()> after = mAfterDelivery;
    lock.unlock();
    if (after) after();
    if (throwOnDelivery) throw std::runtime_error("receiver refused the values");
  }
  ZRRESULT OnDeviceRequest(int32_t, int32_t, const ZR::Variant &) override { return E_FAIL; }

  // Deliveries wait inside the receiver until the gate opens again.
  void CloseGate() {
    std::lock_guard<std::mutex> lock(mMutex);
    mGateOpen = false;
  }
  void OpenGate() {
    std::lock_guard<std::mutex> lock(mMutex);
    mGateOpen = true;
    mChanged.notify_all();
  }
  // Runs on the delivering thread after each delivery has passed the gate.
  void SetAfterDelivery(std::function<void()> after) {
    std::lock_guard<std::mutex> lock(mMutex);
    mAfterDelivery = std::move(after);
  }
  // Waits until count deliveries have begun; false when the limit passed first.
  bool WaitForDeliveries(size_t count) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, kWaitLimit, [&] { return mEntered >= count; });
  }
  std::vector<Delivered> Lists() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLists;
  }
  // The first id of each delivered list, in order.
  std::vector<int32_t> FirstIds() {
    std::vector<int32_t> ids;
    for (const Delivered &list : Lists())
      ids.push_back(list.items.empty() ? -1 : list.items[0].first);
    return ids;
  }

  bool throwOnDelivery = false;  // set before any delivery

 private:
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::vector<Delivered> mLists;         // guarded by mMutex
  size_t mEntered = 0;                   // guarded by mMutex
  bool mGateOpen = true;                 // guarded by mMutex
  std::function<void()> mAfterDelivery;  // guarded by mMutex
};

// A ParamValues list of one element (id, Int32 value) with an empty extra.
inline ZR::ParamValues OneValue(int32_t id, int32_t value) {
  ZR::ParamValues list;
  list.SetFromParamValue(ZR::ParamDescriptor(id), ZR::Variant(value));
  return list;
}

// Waits, for at most kWaitLimit, until done() holds, yielding between looks: for state of
// another thread that signals no event of its own.
inline bool WaitUntil(const std::function<bool()> &done) {
  const auto limit = std::chrono::steady_clock::now() + kWaitLimit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace trx88_test
