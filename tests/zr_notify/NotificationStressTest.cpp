/*
 * Checks that a notification queue filled by several threads and drained by one loses, repeats and
 * reorders nothing within a thread. Each producer packs its number and a running sequence into the
 * payload, and a client's hook on the draining thread compares them with what it expects next. The
 * producers signal once half of everything is posted, and only then does draining begin. The test
 * runs twice, with notification recycling off and on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "NotificationTestSupport.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/Threads/Event.h"
#include "ZRFramework/Threads/ThreadConstants.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using notify_test::LRecordingClient;
using notify_test::RecordingClientRCPtr;

constexpr int kThreads = 4;
constexpr int kPerThread = 10000;

// Four threads post to "application" while this thread drains, as workers do while the UI
// thread's idle pass runs. The drain starts only once every thread has posted half of its
// notifications, so the ring has grown far past its first block while posting goes on.
class NotificationStressTest : public ::testing::TestWithParam<bool> {
 protected:
  // The manager is shared by the whole process, so it is released before and after each run to
  // keep queued items and registrations from carrying over. The recycling switch is static too and
  // is set back.
  NotificationStressTest() { LNotificationCenterManager::ReleaseInstance(); }
  ~NotificationStressTest() override {
    LNotificationCenterManager::ReleaseInstance();
    LNotification::SetRecyclingEnabled(false);
  }
};

TEST_P(NotificationStressTest, EveryPostArrivesOnceInPostingOrderPerThread) {
  LNotification::SetRecyclingEnabled(GetParam());
  const NotificationCenterRCPtr center = GetApplicationNotificationCenter();
  const NotificationID id = InternNotificationID(L"NID_TEST_STRESS");

  // Plain integers are enough here, because the hook runs inside ProcessAllQueues, which only this
  // thread calls.
  std::vector<int> nextExpected(kThreads, 0);
  int received = 0;
  int outOfOrder = 0;
  RecordingClientRCPtr client = LRecordingClient::Create("drain", nullptr);
  client->SetHook([&](LRecordingClient &, auto &, const ConstNotificationRCPtr &n) {
    const auto holder = RCPtr<LHolder<uint32_t>>::Downcast(n->GetPayload());
    const uint32_t value = *holder->GetValuePtr();
    const uint32_t thread = value >> 24;
    const int sequence = static_cast<int>(value & 0xFFFFFF);
    // The thread number is checked first because it indexes the vector. After a gap the expected
    // number stands still: if 7 is lost, then 8, 9 and all later ones from that thread count as
    // out of order.
    if (thread >= static_cast<uint32_t>(kThreads) || sequence != nextExpected[thread]) {
      ++outOfOrder;
    } else {
      ++nextExpected[thread];
    }
    ++received;
  });
  client->RegisterNotification(NotificationDistributorRCPtr(center), id);

  std::atomic<int> halfway{0};
  std::atomic<int> refused{0};
  Event allHalfway(false);
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // Tested before posting number 5000, so each thread has posted 0 to 4999 by then.
        // fetch_add returns the old value, so the fourth thread sees 3 + 1 and sets the event.
        if (i == kPerThread / 2 && halfway.fetch_add(1) + 1 == kThreads) allHalfway.Set();
        // The thread number goes in the top 8 bits and the sequence in the lower 24, which 10000
        // fits easily: thread 2 at 5000 gives 0x02001388.
        const RCPtr<LHolder<uint32_t>> payload = LHolder<uint32_t>::Create();
        *payload->GetValuePtr() = (static_cast<uint32_t>(t) << 24) | static_cast<uint32_t>(i);
        if (center->PostNotification(LNotification::Create(id, payload)) < 1) ++refused;
      }
    });
  }
  ASSERT_EQ(allHalfway.Wait(2 * Testing::kWaitLimitMs), WAIT_OBJECT_0)
      << "producers did not get halfway";
  const int32_t slotsWhenDrainStarts = center->GetRingSlotCount();

  // Bounds the loop, so a lost notification ends in a failed count below and not in a test that
  // hangs.
  const auto deadline = std::chrono::steady_clock::now() + 2 * Testing::kWaitLimit;
  while (received + outOfOrder < kThreads * kPerThread &&
         std::chrono::steady_clock::now() < deadline) {
    // An idle pass that found nothing lets the producers run before the next one.
    if (!LNotificationCenterManager::GetInstance()->ProcessAllQueues(true)) {
      std::this_thread::yield();
    }
  }
  for (std::thread &producer : producers) producer.join();
  // Takes what was still posted if the loop ended at its deadline; after the joins nothing more
  // can arrive.
  LNotificationCenterManager::GetInstance()->ProcessAllQueues(true);

  // At least 4 * 5000 = 20000 notifications were waiting when draining began, and the ring must
  // have one slot more than that.
  EXPECT_GE(slotsWhenDrainStarts, kThreads * kPerThread / 2 + 1);
  EXPECT_EQ(refused.load(), 0);
  EXPECT_EQ(outOfOrder, 0);
  EXPECT_EQ(received, kThreads * kPerThread);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(nextExpected[t], kPerThread) << "thread " << t;
  EXPECT_EQ(center->GetQueuedCount(), 0);
  // The hook refers to local variables of this test, so it is cleared before they go.
  client->SetHook(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Recycling, NotificationStressTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace ZR
