// Throughput of the notification system: posting to one centre and draining it, the same
// through GLib's idle sources (g_idle_add, how the program's main loop would carry them without
// the centres: the floor) and through a plain mutex-and-deque queue, direct distribution to
// 1, 10 and 100 clients, and registrations with many distributors.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/Notification/NotificationDistributor.h"
#include "ZRFramework/Notification/NotificationQueue.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "bench/support/Floors.h"

namespace ZR {
namespace {

constexpr int kBatch = 1000;  // notifications posted before each drain

// Counts what it receives and reads the payload, as a real handler would.
class LCountingClient : public LNotificationClient {
 public:
  void ReceiveNotification(const NotificationDistributorRCPtr &,
                           const ConstNotificationRCPtr &notification) override {
    const ConstRCPtr<LRefCountedObject> &payload = notification->GetPayload();
    if (const auto *holder = dynamic_cast<const LHolder<int> *>(payload.Get())) {
      mSum += *holder->GetValuePtr();
    }
    ++mCount;
  }
  int64_t mCount = 0;
  int64_t mSum = 0;
};

class LPlainDistributor : public LNotificationDistributor {};

// One centre, one client; each iteration posts a batch with a payload each and drains it.
// Argument: recycling off (0), on (1), or on with a posted hook installed (2: as in the
// application, whose hook wakes its idle pass; here the hook only counts, so that the figure is
// the notification system's own share).
void BM_CentrePostAndDrain(benchmark::State &state) {
  LNotification::SetRecyclingEnabled(state.range(0) != 0);
  static int64_t sWakes = 0;
  const bool hooked = state.range(0) == 2;
  if (hooked) LNotificationQueue::SetPostedHook([](void *) { ++sWakes; }, &sWakes);
  LNotificationCenterManager::ReleaseInstance();
  const NotificationCenterRCPtr center = GetApplicationNotificationCenter();
  const RCPtr<LCountingClient> client(new LCountingClient());
  const NotificationID id = InternNotificationID(L"NID_BENCH_VALUE");
  client->RegisterNotification(NotificationDistributorRCPtr(center), id);
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      // The payload is handed over, as the engine's posts hand over theirs (and g_idle_add
      // below its box): the notification holds the one reference.
      RCPtr<LHolder<int>> payload = LHolder<int>::Create();
      *payload->GetValuePtr() = i;
      center->PostNotification(LNotification::Create(L"NID_BENCH_VALUE", std::move(payload)));
    }
    center->ProcessNotifications(false);
  }
  benchmark::DoNotOptimize(client->mSum);
  state.SetItemsProcessed(state.iterations() * kBatch);
  client->UnregisterAll();
  LNotificationCenterManager::ReleaseInstance();
  LNotification::SetRecyclingEnabled(false);
  if (hooked) {
    LNotificationQueue::ResetPostedHook(&sWakes);
    if (sWakes < state.iterations() * kBatch) state.SkipWithError("a post did not call the hook");
  }
}
BENCHMARK(BM_CentrePostAndDrain)->Arg(0)->Arg(1)->Arg(2);

// The floor: the same items (a counted payload each) posted from the UI thread with g_idle_add
// to the default main context and drained by iterating it, as GLib delivers them: in posting
// order, each payload released after its delivery.
void BM_GLibIdleAddPostAndDrain(benchmark::State &state) {
  GMainContext *context = g_main_context_default();
  // Nothing else may be pending on the context.
  while (g_main_context_iteration(context, FALSE)) {
  }
  static int64_t sCount = 0;
  static int64_t sSum = 0;
  sCount = 0;
  sSum = 0;
  const auto deliver = [](gpointer data) -> gboolean {
    const int *payload = static_cast<const int *>(data);
    sSum += *payload;
    ++sCount;
    return G_SOURCE_REMOVE;
  };
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      int *payload = g_rc_box_new(int);
      *payload = i;
      g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, deliver, payload, g_rc_box_release);
    }
    while (g_main_context_iteration(context, FALSE)) {
    }
  }
  benchmark::DoNotOptimize(sSum);
  if (sCount != state.iterations() * kBatch) state.SkipWithError("GLib lost or added items");
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_GLibIdleAddPostAndDrain);
ZR_BENCHMARK_FLOOR("BM_CentrePostAndDrain/1", "BM_GLibIdleAddPostAndDrain", 0.5);
ZR_BENCHMARK_FLOOR("BM_CentrePostAndDrain/2", "BM_GLibIdleAddPostAndDrain", 0.5);

// The baseline: the same messages (an id and a reference-counted payload) through a deque
// guarded by a mutex, delivered to one callback.
struct PlainMessage {
  const wchar_t *id;
  std::shared_ptr<const int> payload;
};

void BM_MutexDequePostAndDrain(benchmark::State &state) {
  std::mutex lock;
  std::deque<PlainMessage> queue;
  int64_t count = 0;
  int64_t sum = 0;
  const std::function<void(const PlainMessage &)> receiver = [&](const PlainMessage &message) {
    if (message.payload) sum += *message.payload;
    ++count;
  };
  const wchar_t *id = InternNotificationID(L"NID_BENCH_VALUE");
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      PlainMessage message{id, std::make_shared<const int>(i)};
      std::lock_guard<std::mutex> guard(lock);
      queue.push_back(std::move(message));
    }
    size_t pending;
    {
      std::lock_guard<std::mutex> guard(lock);
      pending = queue.size();
    }
    for (; pending > 0; --pending) {
      PlainMessage message;
      {
        std::lock_guard<std::mutex> guard(lock);
        message = std::move(queue.front());
        queue.pop_front();
      }
      receiver(message);
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MutexDequePostAndDrain);

// One notification distributed at once to n registered clients; items are deliveries.
void BM_DistributeDirect(benchmark::State &state) {
  const int clients = static_cast<int>(state.range(0));
  const NotificationDistributorRCPtr distributor(new LPlainDistributor());
  std::vector<RCPtr<LCountingClient>> registered;
  for (int i = 0; i < clients; ++i) {
    registered.emplace_back(new LCountingClient());
    registered.back()->RegisterNotification(distributor, L"NID_BENCH_VALUE");
  }
  const ConstNotificationRCPtr notification = LNotification::Create(L"NID_BENCH_VALUE");
  for (auto _ : state) distributor->Distribute(notification);
  state.SetItemsProcessed(state.iterations() * clients);
  for (const RCPtr<LCountingClient> &client : registered) client->UnregisterAll();
}
BENCHMARK(BM_DistributeDirect)->Arg(1)->Arg(10)->Arg(100);

// n distributors, each given a client's registration and then relieved of it in the order they
// were made, as a window's controls are made and closed; items are distributors. A distributor's
// first registration enters it in the process-wide list and its last takes it out, so the cost
// per distributor must not grow with how many others are listed: 10,000 may take at most one and
// a half times as long per distributor as 100.
void BM_RegisterManyDistributors(benchmark::State &state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<NotificationDistributorRCPtr> distributors;
  std::vector<RCPtr<LCountingClient>> clients;
  for (int i = 0; i < count; ++i) {
    distributors.emplace_back(new LPlainDistributor());
    clients.emplace_back(new LCountingClient());
  }
  const NotificationID id = InternNotificationID(L"NID_BENCH_VALUE");
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) clients[i]->RegisterNotification(distributors[i], id);
    for (int i = 0; i < count; ++i) clients[i]->RemoveRegistration(distributors[i], id);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RegisterManyDistributors)->Arg(100)->Arg(10000);
ZR_BENCHMARK_FLOOR("BM_RegisterManyDistributors/10000", "BM_RegisterManyDistributors/100", 150.0);

}  // namespace
}  // namespace ZR
