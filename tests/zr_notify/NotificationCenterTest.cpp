/*
 * Checks how notifications travel through a queue: PostNotification marks one as posted and stores
 * it, and ProcessNotifications later delivers it to the registered clients on the thread that
 * drains. The tests register recording clients, post, drain and compare the log, often with a hook
 * that acts on the queue from inside a delivery. They also cover the process-wide posted hook, the
 * manager that finds, drains and releases centres by name, and queues bound to a distributor of
 * their own. The boolean given to a drain asks for an idle notification at its end, and the
 * boolean it returns tells whether something is still queued.
 */
#include "ZRFramework/Notification/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "NotificationTestSupport.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Notification/NotificationNames.h"
#include "ZRFramework/Notification/NotificationQueue.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using notify_test::LRecordingClient;
using notify_test::LTestDistributor;
using notify_test::NameOf;
using notify_test::RecordingClientRCPtr;
using Log = std::vector<std::string>;
using WString = StringT<wchar_t, char>;

// The application centre with one client that logs "<name>" of everything it receives for the
// ids the test registers.
class CenterFixture : public ::testing::Test, public notify_test::NotificationSystemFixture {
 protected:
  // The client made here logs "client" for what it receives. Tests that compare notification names
  // call LogNames first, which puts another client in its place.
  void SetUp() override {
    mCenter = GetApplicationNotificationCenter();
    ASSERT_FALSE(mCenter.IsNull());
    mClient = LRecordingClient::Create("client", &mLog);
    mLogger = [this](const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &n) {
      mLog.push_back(NameOf(n));
    };
  }
  // Hooks set by the tests capture locals of the test body by reference, and those are gone by
  // now; taking the hook away keeps a later delivery from using them.
  void TearDown() override {
    if (!mClient.IsNull()) mClient->SetHook(nullptr);
  }

  void Listen(const wchar_t *text, uint32_t flags = 0) {
    mClient->RegisterNotification(NotificationDistributorRCPtr(mCenter), text, flags);
  }
  // The client logs only the notification's name.
  void LogNames() {
    // Replaces the client, so this has to come before Listen: registrations made earlier belong to
    // the client let go here. The new one gets no log of its own, which leaves mLogger as the sole
    // writer to mLog.
    mClient = LRecordingClient::Create("client", nullptr);
    mClient->SetHook([this](LRecordingClient &, auto &sender, auto &n) { mLogger(sender, n); });
  }
  // Gives back what the queue answers: the number of notifications it holds after taking this one,
  // or an error code when it refuses.
  int32_t Post(const wchar_t *text) { return mCenter->PostNotification(LNotification::Create(text)); }

  NotificationCenterRCPtr mCenter;
  RecordingClientRCPtr mClient;
  Log mLog;
  std::function<void(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &)> mLogger;
};

TEST_F(CenterFixture, NotificationsPostedOnAWorkerArriveOnTheDrainingThreadInOrder) {
  LogNames();
  for (const wchar_t *text : {L"NID_TEST_A", L"NID_TEST_B", L"NID_TEST_C"}) Listen(text);
  std::vector<ConstNotificationRCPtr> posted;
  std::thread::id deliveredOn;
  // SetHook replaces the hook that LogNames installed, so this one calls mLogger itself to keep
  // the names in the log.
  mClient->SetHook([&](LRecordingClient &, auto &sender, auto &n) {
    mLogger(sender, n);
    deliveredOn = std::this_thread::get_id();
    EXPECT_TRUE(n->IsPosted());  // marked while it is delivered
    EXPECT_EQ(sender.Get(), static_cast<LNotificationDistributor *>(mCenter.Get()));
  });
  std::thread worker([&] {
    for (const wchar_t *text : {L"NID_TEST_A", L"NID_TEST_B", L"NID_TEST_C"}) {
      posted.push_back(LNotification::Create(text));
      EXPECT_EQ(mCenter->PostNotification(posted.back()), static_cast<int32_t>(posted.size()));
    }
  });
  // The join comes before the drain: the order in the queue is then settled, and posted and mLog
  // are not touched by two threads at once.
  worker.join();
  EXPECT_FALSE(mCenter->ProcessNotifications(false));
  EXPECT_EQ(mLog, (Log{"NID_TEST_A", "NID_TEST_B", "NID_TEST_C"}));
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
  // The mark is taken off after delivery, which is what lets the same object be posted again.
  for (const ConstNotificationRCPtr &n : posted) EXPECT_FALSE(n->IsPosted());
  mLog.clear();
  EXPECT_FALSE(mCenter->ProcessNotifications(false));
  EXPECT_TRUE(mLog.empty());
}

TEST_F(CenterFixture, ThreeHundredPostsGrowTheRingAndAllArriveInOrder) {
  const NotificationID id = InternNotificationID(L"NID_TEST_COUNTED");
  Listen(id);
  std::vector<int> received;
  mClient->SetHook([&](LRecordingClient &, auto &, auto &n) {
    // The payload travels as a plain counted object, so it is cast back to the holder type it was
    // created with before the number is read.
    received.push_back(*RCPtr<LHolder<int>>::Downcast(n->GetPayload())->GetValuePtr());
  });
  for (int i = 0; i < 300; ++i) {
    const RCPtr<LHolder<int>> payload = LHolder<int>::Create();
    *payload->GetValuePtr() = i;
    // Nothing is drained in this loop, so the answer grows by one with each post: 1 for i = 0, 300
    // for i = 299.
    ASSERT_EQ(mCenter->PostNotification(LNotification::Create(id, payload)), i + 1);
  }
  EXPECT_EQ(mCenter->GetQueuedCount(), 300);
  // The ring has grown to one slot more than the 300 notifications it holds.
  EXPECT_EQ(mCenter->GetRingSlotCount(), 301);
  EXPECT_FALSE(mCenter->ProcessNotifications(false));
  ASSERT_EQ(received.size(), 300u);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(received[i], i);
}

TEST_F(CenterFixture, WhatAHandlerPostsWaitsForTheNextPass) {
  LogNames();
  Listen(L"NID_TEST_A");
  Listen(L"NID_TEST_D");
  // The first drain delivers A, whose handler posts D. D is not part of that pass, so the drain
  // returns true with D still queued, and the second drain delivers it and returns false.
  mClient->SetHook([&](LRecordingClient &, auto &sender, auto &n) {
    mLogger(sender, n);
    if (NameOf(n) == "NID_TEST_A") Post(L"NID_TEST_D");
  });
  Post(L"NID_TEST_A");
  EXPECT_TRUE(mCenter->ProcessNotifications(false));
  EXPECT_EQ(mLog, (Log{"NID_TEST_A"}));
  EXPECT_FALSE(mCenter->ProcessNotifications(false));
  EXPECT_EQ(mLog, (Log{"NID_TEST_A", "NID_TEST_D"}));
}

TEST_F(CenterFixture, AReentrantDrainDeliversOnlyTheIdleNotification) {
  LogNames();
  Listen(L"NID_TEST_A");
  Listen(L"NID_TEST_B");
  Listen(kNidIdle);
  bool nestedResult = false;
  // The outer drain starts with A and B. A's handler drains again, and that nested call skips B,
  // delivers the idle notification it was asked for and returns true. Back in the outer drain B
  // follows, then its own idle notification, which gives A, IDLE, B, IDLE.
  mClient->SetHook([&](LRecordingClient &, auto &sender, auto &n) {
    mLogger(sender, n);
    if (NameOf(n) == "NID_TEST_A") nestedResult = mCenter->ProcessNotifications(true);
  });
  Post(L"NID_TEST_A");
  Post(L"NID_TEST_B");
  EXPECT_FALSE(mCenter->ProcessNotifications(true));
  EXPECT_TRUE(nestedResult);  // B was still queued
  EXPECT_EQ(mLog, (Log{"NID_TEST_A", "NID_IDLE", "NID_TEST_B", "NID_IDLE"}));
}

TEST_F(CenterFixture, PostingRefusesNullAndAlreadyPostedNotifications) {
  const ConstNotificationRCPtr notification = LNotification::Create(L"NID_TEST_A");
  EXPECT_EQ(mCenter->PostNotification(nullptr), E_INVALIDARG);
  EXPECT_EQ(mCenter->PostNotification(notification), 1);
  // The first post left its mark on the object, so the second is refused and the count below stays
  // at 1.
  EXPECT_EQ(mCenter->PostNotification(notification), E_INVALIDARG);
  EXPECT_EQ(mCenter->GetQueuedCount(), 1);
  mCenter->ProcessNotifications(false);
  EXPECT_EQ(mCenter->PostNotification(notification), 1);  // delivered: it may go again
}

TEST_F(CenterFixture, UnboundAndDetachedQueuesRefuse) {
  const NotificationQueueRCPtr queue(new LNotificationQueue());
  const ConstNotificationRCPtr notification = LNotification::Create(L"NID_TEST_A");
  // Without a distributor there is nobody to deliver to. The refusal also leaves the notification
  // unmarked, so it can be posted once the queue is bound.
  EXPECT_EQ(queue->PostNotification(notification), E_FAIL);
  EXPECT_FALSE(notification->IsPosted());

  EXPECT_EQ(queue->SetDistributor(NotificationDistributorRCPtr(mCenter)), S_OK);
  // A queue is bound once: a second call fails even with the same distributor.
  EXPECT_EQ(queue->SetDistributor(NotificationDistributorRCPtr(mCenter)), E_FAIL);
  EXPECT_EQ(queue->PostNotification(notification), 1);
  queue->Detach();
  EXPECT_TRUE(queue->IsDetached());
  EXPECT_FALSE(notification->IsPosted());  // discarded
  EXPECT_EQ(queue->GetQueuedCount(), 0);
  // Detaching is final. The queue can be neither bound again nor posted to, and a refused
  // notification stays unmarked.
  EXPECT_EQ(queue->SetDistributor(NotificationDistributorRCPtr(mCenter)), E_FAIL);
  EXPECT_EQ(queue->PostNotification(notification), E_FAIL);
  EXPECT_FALSE(notification->IsPosted());
}

TEST_F(CenterFixture, AQueueOfAnotherDistributorDetachesItselfWhenLetGo) {
  Log log;
  const NotificationDistributorRCPtr distributor = LTestDistributor::Create();
  // With true as the last argument the client logs its own name and the notification's, as in
  // "x:NID_TEST_A".
  RecordingClientRCPtr client = LRecordingClient::Create("x", &log, true);
  client->RegisterNotification(distributor, L"NID_TEST_A");
  NotificationQueueRCPtr queue(new LNotificationQueue());
  queue->SetDistributor(distributor);
  EXPECT_EQ(queue->GetInternalRefCount(), 1);  // its posting receiver's reference
  queue->PostNotification(LNotification::Create(L"NID_TEST_A"));
  EXPECT_FALSE(queue->ProcessNotifications(true));
  EXPECT_EQ(log, (Log{"x:NID_TEST_A"}));

  const ConstNotificationRCPtr waiting = LNotification::Create(L"NID_TEST_A");
  queue->PostNotification(waiting);
  EXPECT_EQ(distributor->GetRefCount(), 4);  // ours, the queue's, the registration, the list
  // Letting go of the last handle detaches the queue, although its posting receiver still counted
  // as an internal reference. The waiting notification loses its mark without being delivered, so
  // the log keeps its one entry, and the queue's reference to the distributor goes, from 4 to 3.
  queue = nullptr;
  EXPECT_FALSE(waiting->IsPosted());
  EXPECT_EQ(distributor->GetRefCount(), 3);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(CenterFixture, ThePostingReceiverQueuesACopyOfWhatItReceives) {
  LogNames();
  Listen(L"NID_TEST_A");
  const RCPtr<LNotificationQueue::LPostingReceiver> receiver = mCenter->GetPostingReceiver();
  ASSERT_FALSE(receiver.IsNull());
  const RCPtr<LHolder<int>> payload = LHolder<int>::Create();
  const ConstNotificationRCPtr original = LNotification::Create(L"NID_TEST_A", payload);
  // The receiver accepts a null sender. It queues a copy, so the original stays unmarked and its
  // owner may still post it.
  receiver->ReceiveNotification(nullptr, original);
  EXPECT_FALSE(original->IsPosted());
  EXPECT_EQ(mCenter->GetQueuedCount(), 1);
  ConstRCPtr<LRefCountedObject> seenPayload;
  mClient->SetHook([&](LRecordingClient &, auto &sender, auto &n) {
    mLogger(sender, n);
    seenPayload = n->GetPayload();
  });
  mCenter->ProcessNotifications(false);
  EXPECT_EQ(mLog, (Log{"NID_TEST_A"}));
  // The addresses are equal: the copy refers to the same payload object instead of duplicating it.
  EXPECT_EQ(seenPayload.Get(), static_cast<const LRefCountedObject *>(payload.Get()));
  EXPECT_EQ(receiver->UnregisterNotification(NotificationDistributorRCPtr(mCenter),
                                             InternNotificationID(L"NID_TEST_A")),
            E_FAIL);
}

// Records the posted hook's calls: the thread and how many notifications the queue held then.
struct SPostedHookLog {
  std::mutex mutex;
  std::vector<std::pair<std::thread::id, int32_t>> calls;  // guarded by mutex
  // Has to be set before the hook is installed, because Record reads through it without a null
  // check.
  LNotificationQueue *queue = nullptr;

  // Takes the hook away when the test ends, however it ends.
  struct CInstalled {
    explicit CInstalled(SPostedHookLog &log) : log(log) {
      // The log's address serves twice: as the context handed to Record and as the key that
      // ResetPostedHook compares before it takes the hook away.
      LNotificationQueue::SetPostedHook(&SPostedHookLog::Record, &log);
    }
    ~CInstalled() { LNotificationQueue::ResetPostedHook(&log); }
    SPostedHookLog &log;
  };

  // Runs inside PostNotification on the posting thread, possibly on several threads at once, hence
  // the lock. It asks the queue for its count, so the queue must already be able to answer while
  // the hook is called.
  static void Record(void *context) {
    auto *log = static_cast<SPostedHookLog *>(context);
    std::lock_guard<std::mutex> lock(log->mutex);
    log->calls.emplace_back(std::this_thread::get_id(), log->queue->GetQueuedCount());
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls.size();
  }
};

TEST_F(CenterFixture, EveryNotificationAQueueTakesIsToldToThePostedHookOnThePostingThread) {
  SPostedHookLog log;
  log.queue = mCenter.Get();
  SPostedHookLog::CInstalled installed(log);

  ASSERT_EQ(Post(L"NID_TEST_A"), 1);
  ASSERT_EQ(log.Count(), 1u);
  // Reading calls without the mutex is fine here: the only posts so far came from this thread, and
  // the worker below is joined before the next look.
  EXPECT_EQ(log.calls[0].first, std::this_thread::get_id());
  EXPECT_EQ(log.calls[0].second, 1) << "told before it was queued";
  std::thread worker([&] { EXPECT_EQ(Post(L"NID_TEST_B"), 2); });
  // Taken before the join, because a joined std::thread no longer has the id of the thread it ran.
  const std::thread::id workerId = worker.get_id();
  worker.join();
  ASSERT_EQ(log.Count(), 2u);
  EXPECT_EQ(log.calls[1].first, workerId);

  // What no queue took is told to nobody.
  EXPECT_EQ(mCenter->PostNotification(nullptr), E_INVALIDARG);
  const NotificationQueueRCPtr unbound(new LNotificationQueue());
  EXPECT_EQ(unbound->PostNotification(LNotification::Create(L"NID_TEST_A")), E_FAIL);
  EXPECT_EQ(log.Count(), 2u);

  // Only the hook's own owner takes it away.
  int other = 0;
  // This context is not the one the hook was installed with, so the call changes nothing and the
  // post of C is still recorded as the third.
  LNotificationQueue::ResetPostedHook(&other);
  Post(L"NID_TEST_C");
  EXPECT_EQ(log.Count(), 3u);
  // The guard's destructor resets with the same context once more at the end of the test, when
  // there is no hook left to take away.
  LNotificationQueue::ResetPostedHook(&log);
  Post(L"NID_TEST_D");
  EXPECT_EQ(log.Count(), 3u);
  mCenter->DiscardAll();
}

TEST_F(CenterFixture, TakingThePostedHookAwayWaitsForTheCallsThatRun) {
  // A hook that stays inside its call until the test releases it. Entered tells the test that the
  // call has begun, released lets it go on, and returned is set as its last step.
  struct SBlockingHook {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;  // guarded by mutex
    bool released = false;
    std::atomic<bool> returned{false};

    static void Call(void *context) {
      auto *self = static_cast<SBlockingHook *>(context);
      std::unique_lock<std::mutex> lock(self->mutex);
      self->entered = true;
      self->changed.notify_all();
      // Bounded, so that a failing test cannot hang.
      self->changed.wait_for(lock, Testing::kWaitLimit, [&] { return self->released; });
      self->returned = true;
    }
  } hook;
  LNotificationQueue::SetPostedHook(&SBlockingHook::Call, &hook);
  std::thread poster([&] { Post(L"NID_TEST_A"); });
  {
    // Wait until the poster is inside the hook. A reset that came earlier could finish with no
    // call running and would prove nothing.
    std::unique_lock<std::mutex> lock(hook.mutex);
    EXPECT_TRUE(hook.changed.wait_for(lock, Testing::kWaitLimit, [&] { return hook.entered; }));
  }
  std::atomic<bool> resetCalled{false};
  auto resetting = std::async(std::launch::async, [&] {
    resetCalled = true;
    // The flag is read right after the reset has returned. It can be true only if the hook's call
    // got to its last step first, which is how the test sees that the reset waited.
    LNotificationQueue::ResetPostedHook(&hook);
    return hook.returned.load();
  });
  // The reset is under way before the short look whether it waits: a late start of its thread
  // cannot pass for waiting.
  EXPECT_TRUE(Testing::PollUntil([&] { return resetCalled.load(); }));
  // The hook is still held here, so a reset that waits cannot have finished within the 100 ms.
  EXPECT_EQ(resetting.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
      << "the hook was taken away while a call of it ran";
  {
    std::lock_guard<std::mutex> lock(hook.mutex);
    hook.released = true;
  }
  hook.changed.notify_all();
  EXPECT_TRUE(resetting.get()) << "the hook was taken away before its call returned";
  poster.join();
  mCenter->DiscardAll();
}

TEST_F(CenterFixture, CentresAreFoundByTheirExactName) {
  const NotificationCenterManagerRCPtr manager = LNotificationCenterManager::GetInstance();
  EXPECT_EQ(manager->GetCenterCount(), 1);  // "application", made by SetUp
  EXPECT_TRUE(mCenter->GetName() == WString(L"application"));
  EXPECT_EQ(manager->GetNotificationCenter(WString(L"application")).Get(), mCenter.Get());
  EXPECT_EQ(GetApplicationNotificationCenter().Get(), mCenter.Get());
  // The capital A makes it another name: the comparison heeds case, and asking for a name that is
  // not there creates a centre, which takes the count from 1 to 2.
  const NotificationCenterRCPtr other = manager->GetNotificationCenter(WString(L"Application"));
  EXPECT_NE(other.Get(), mCenter.Get());
  EXPECT_EQ(manager->GetCenterCount(), 2);
  EXPECT_TRUE(manager->GetNotificationCenter(WString()).IsNull());
  // Unlike GetNotificationCenter, the Find call creates nothing for an unknown name, and the empty
  // name above made no centre either, so the count stays at 2.
  EXPECT_TRUE(manager->FindNotificationCenter(WString(L"nothing")).IsNull());
  EXPECT_EQ(manager->GetCenterCount(), 2);
}

TEST_F(CenterFixture, ReleasingTheManagerUnregistersClientsAndDiscardsTheQueue) {
  LogNames();
  Listen(L"NID_TEST_A");
  Listen(L"NID_TEST_B");
  const ConstNotificationRCPtr waiting = LNotification::Create(L"NID_TEST_A");
  mCenter->PostNotification(waiting);
  EXPECT_EQ(mClient->GetRegistrationCount(), 2);
  // Kept as a bare address for the lookup below. A counted handle would hold the centre alive
  // beyond the manager's release.
  LNotificationDistributor *center = mCenter.Get();
  mCenter = nullptr;
  LNotificationCenterManager::ReleaseInstance();
  EXPECT_EQ(mClient->GetRegistrationCount(), 0);
  EXPECT_EQ(mClient->GetInternalRefCount(), 0);
  EXPECT_FALSE(LNotificationDistributor::IsRegisteredDistributor(center));
  EXPECT_FALSE(waiting->IsPosted());
  // What was still waiting is discarded, not delivered on the way out.
  EXPECT_TRUE(mLog.empty());
  // A new manager makes a new, empty application centre.
  EXPECT_EQ(GetApplicationNotificationCenter()->GetQueuedCount(), 0);
}

// A handler that raises must not leave the queue marked as processing: the next drain still
// delivers, the exit request included.
TEST_F(CenterFixture, AHandlerThatRaisesLeavesTheQueueWorking) {
  LogNames();
  Listen(L"NID_TEST_FAIL");
  Listen(L"NID_TEST_B");
  Listen(L"NID_APP_EXIT_REQ");
  mClient->SetHook([&](LRecordingClient &, auto &sender, auto &n) {
    mLogger(sender, n);
    if (NameOf(n) == "NID_TEST_FAIL") throw std::runtime_error("handler failed");
  });
  const ConstNotificationRCPtr failing = LNotification::Create(L"NID_TEST_FAIL");
  mCenter->PostNotification(failing);
  Post(L"NID_TEST_B");
  // The exception passes through the drain to its caller. FAIL counts as delivered by then: it has
  // lost its mark and is not repeated, while B stays queued.
  EXPECT_THROW(mCenter->ProcessNotifications(true), std::runtime_error);
  EXPECT_FALSE(failing->IsPosted());
  EXPECT_EQ(mCenter->GetQueuedCount(), 1);
  Post(L"NID_APP_EXIT_REQ");
  // The second drain starts with the B left over from the first and goes on to the exit request,
  // so the log has each of the three names once.
  EXPECT_FALSE(mCenter->ProcessNotifications(true));
  EXPECT_EQ(mLog, (Log{"NID_TEST_FAIL", "NID_TEST_B", "NID_APP_EXIT_REQ"}));
}

// What the handler of the first of three queued notifications does to its queue decides what
// becomes of the other two, which the drain has already taken for delivery: discarded or
// detached, they are never delivered and lose their posted mark at once; raised through, they
// stay queued ahead of what the handler posted.
TEST_F(CenterFixture, AHandlerDiscardingOrRaisingMidDrainDecidesWhatBecomesOfTheRest) {
  struct SCase {
    const char *name;
    void (*act)(LNotificationQueue &queue);
    bool raises;
    bool leftAfterFirst;  // what the first drain returns when it does not raise
    Log second;           // what the next drain delivers
  };
  // The handler of A acts on a queue that held A, B and C and also posts D. After a discard D
  // alone is left, so the first drain returns true and the second delivers D. A detached queue
  // refuses D and nothing is left. After a raise B, C and D remain, in that order.
  const SCase cases[] = {
      {"discard", [](LNotificationQueue &q) { q.DiscardAll(); }, false, true, {"NID_TEST_D"}},
      {"detach", [](LNotificationQueue &q) { q.Detach(); }, false, false, {}},
      {"raise", [](LNotificationQueue &) { throw std::runtime_error("failed"); }, true, true,
       {"NID_TEST_B", "NID_TEST_C", "NID_TEST_D"}},
  };
  LogNames();
  for (const wchar_t *text : {L"NID_TEST_A", L"NID_TEST_B", L"NID_TEST_C", L"NID_TEST_D"}) {
    Listen(text);
  }
  for (const SCase &c : cases) {
    SCOPED_TRACE(c.name);
    mLog.clear();
    const NotificationQueueRCPtr queue(new LNotificationQueue());
    ASSERT_EQ(queue->SetDistributor(NotificationDistributorRCPtr(mCenter)), S_OK);
    std::vector<ConstNotificationRCPtr> posted;
    for (const wchar_t *text : {L"NID_TEST_A", L"NID_TEST_B", L"NID_TEST_C"}) {
      posted.push_back(LNotification::Create(text));
      ASSERT_GT(queue->PostNotification(posted.back()), 0);
    }
    // Starts as true so that the check after the drain fails if the handler never got as far as
    // acting.
    bool restMarkedInHandler = true;
    mClient->SetHook([&](LRecordingClient &, auto &sender, auto &n) {
      mLogger(sender, n);
      if (NameOf(n) != "NID_TEST_A") return;
      // Discarding and detaching come before D is posted, to show what the queue does with a later
      // post. Raising has to come after it, since the throw ends the handler.
      if (!c.raises) {
        c.act(*queue);
        restMarkedInHandler = posted[1]->IsPosted() || posted[2]->IsPosted();
      }
      // After a discard it waits for the next drain; a detached queue refuses it.
      queue->PostNotification(LNotification::Create(L"NID_TEST_D"));
      if (c.raises) {
        EXPECT_EQ(queue->GetQueuedCount(), 3);  // B and C taken for this drain, D for the next
        c.act(*queue);
      }
    });
    if (c.raises) {
      EXPECT_THROW(queue->ProcessNotifications(false), std::runtime_error);
      // A was used up by the delivery that raised; B and C went back with their marks on, ahead of
      // D.
      EXPECT_EQ(queue->GetQueuedCount(), 3);
      EXPECT_TRUE(posted[1]->IsPosted() && posted[2]->IsPosted());
    } else {
      EXPECT_EQ(queue->ProcessNotifications(false), c.leftAfterFirst);
      EXPECT_FALSE(restMarkedInHandler);
    }
    EXPECT_EQ(mLog, (Log{"NID_TEST_A"}));
    mLog.clear();
    EXPECT_FALSE(queue->ProcessNotifications(false));
    EXPECT_EQ(mLog, c.second);
    for (const ConstNotificationRCPtr &n : posted) EXPECT_FALSE(n->IsPosted());
    queue->Detach();
  }
  // The hook refers to the queue, the posted list and the case of the loop's last round, which no
  // longer exist.
  mClient->SetHook(nullptr);
}

TEST_F(CenterFixture, APostedOnlyRegistrationGetsOnlyTheLastPostedOfItsId) {
  Log log;
  RecordingClientRCPtr statusBar = LRecordingClient::Create("status", &log);
  std::vector<ConstNotificationRCPtr> seenByStatus;
  statusBar->SetHook([&](LRecordingClient &, auto &, auto &n) { seenByStatus.push_back(n); });
  RecordingClientRCPtr plain = LRecordingClient::Create("plain", &log);
  plain->RegisterNotification(NotificationDistributorRCPtr(mCenter), L"NID_SET_STATUS_TEXT");
  statusBar->RegisterNotification(NotificationDistributorRCPtr(mCenter), L"NID_SET_STATUS_TEXT",
                                  kNotificationPostedOnly);

  // Delivered directly, without a queue, so the notification carries no posted mark and the
  // posted-only client is passed over.
  mCenter->Distribute(LNotification::Create(L"NID_SET_STATUS_TEXT"));
  EXPECT_EQ(log, (Log{"plain"}));

  log.clear();
  const ConstNotificationRCPtr first = LNotification::Create(L"NID_SET_STATUS_TEXT");
  const ConstNotificationRCPtr second = LNotification::Create(L"NID_SET_STATUS_TEXT");
  mCenter->PostNotification(first);
  mCenter->PostNotification(second);
  mCenter->ProcessNotifications(false);
  // Of two queued notifications with one id, the posted-only client gets just the later. The first
  // brings "plain" alone; the second brings "status" and then "plain", as the client registered
  // last receives first.
  EXPECT_EQ(log, (Log{"plain", "status", "plain"}));
  ASSERT_EQ(seenByStatus.size(), 1u);
  EXPECT_EQ(seenByStatus[0].Get(), second.Get());
  statusBar->SetHook(nullptr);
}

TEST_F(CenterFixture, TheIdlePassDrainsEveryCentreFromTheLastCreated) {
  const NotificationCenterManagerRCPtr manager = LNotificationCenterManager::GetInstance();
  const NotificationCenterRCPtr second = manager->GetNotificationCenter(WString(L"second"));
  Log log;
  RecordingClientRCPtr client = LRecordingClient::Create("", &log);
  client->SetHook([&](LRecordingClient &, auto &sender, auto &n) {
    // The client has already written its empty name as a new entry when the hook runs, so the hook
    // overwrites that last entry instead of adding one.
    log.back() = NameOf(n) + "@" +
                 std::string(static_cast<LNotificationCenter *>(sender.Get())
                                 ->GetName()
                                 .ToNarrow()
                                 .GetData());
    if (NameOf(n) == "NID_TEST_B") mCenter->PostNotification(LNotification::Create(L"NID_TEST_A"));
  });
  for (const NotificationCenterRCPtr &center : {mCenter, second}) {
    for (const wchar_t *text : {L"NID_TEST_A", L"NID_TEST_B", kNidIdle}) {
      client->RegisterNotification(NotificationDistributorRCPtr(center), text);
    }
  }
  mCenter->PostNotification(LNotification::Create(L"NID_TEST_A"));
  // The centre "second" was created last and is drained first: B, then its idle notification. B's
  // handler has meanwhile queued another A in the application centre, whose own turn then delivers
  // two A and the idle notification.
  second->PostNotification(LNotification::Create(L"NID_TEST_B"));
  // B's handler posts to the application centre, drained after it: nothing remains.
  EXPECT_FALSE(manager->ProcessAllQueues(true));
  EXPECT_EQ(log, (Log{"NID_TEST_B@second", "NID_IDLE@second", "NID_TEST_A@application",
                      "NID_TEST_A@application", "NID_IDLE@application"}));
  log.clear();
  mCenter->PostNotification(LNotification::Create(L"NID_TEST_A"));
  mCenter->PostNotification(LNotification::Create(L"NID_TEST_B"));
  // Now B's handler posts to the application centre while it is being drained.
  EXPECT_TRUE(manager->ProcessAllQueues(false));
  // The A posted by B's handler came too late for the pass running on its own centre, so it waits
  // there and the call reports that something is left.
  EXPECT_EQ(mCenter->GetQueuedCount(), 1);
  client->SetHook(nullptr);
}

}  // namespace
}  // namespace ZR
