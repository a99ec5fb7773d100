/*
 * Checks direct delivery: a distributor keeps a pool of registered clients for each notification
 * id, and Distribute walks that pool from the latest registration down to the first. Clients log
 * what they receive and may run a hook that registers, unregisters, distributes again or raises in
 * the middle of a walk, and the expected logs show who is still reached. The other tests follow
 * the bookkeeping that clients and distributors share, that is flags, registration counts and
 * internal references, and through it how long each side lives. The last one runs deliveries
 * against a second thread that keeps changing the pool.
 */
#include "ZRFramework/Notification/NotificationDistributor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "NotificationTestSupport.h"

namespace ZR {
namespace {

using notify_test::LRecordingClient;
using notify_test::LTestDistributor;
using notify_test::RecordingClientRCPtr;
using Log = std::vector<std::string>;

constexpr const wchar_t *kValueChange = L"NID_VALUE_CHANGE";

// Three clients A, B, C registered in that order with one distributor for "NID_VALUE_CHANGE".
class DistributorFixture : public ::testing::Test {
 protected:
  // The order of registration fixes the places in the pool and in mClients: A is 0, B is 1, C is
  // 2. Some tests call this again to start each case with a fresh distributor.
  void SetUp() override {
    mDistributor = LTestDistributor::Create();
    for (const char *name : {"A", "B", "C"}) {
      RecordingClientRCPtr client = LRecordingClient::Create(name, &mLog);
      ASSERT_NE(client->RegisterNotification(mDistributor, kValueChange), nullptr);
      mClients.push_back(client);
    }
  }
  // Some hooks hold a counted reference to the distributor, which is dropped here along with the
  // hook.
  void TearDown() override {
    for (const RecordingClientRCPtr &client : mClients) client->SetHook(nullptr);
  }

  LRecordingClient &Client(size_t index) { return *mClients[index]; }
  ConstNotificationRCPtr ValueChange() { return LNotification::Create(kValueChange); }
  ZRRESULT Distribute() { return mDistributor->Distribute(ValueChange()); }

  Log mLog;
  NotificationDistributorRCPtr mDistributor;
  std::vector<RecordingClientRCPtr> mClients;
};

TEST_F(DistributorFixture, TheLatestRegisteredClientReceivesFirst) {
  EXPECT_EQ(Distribute(), S_OK);
  // The walk goes from place 2 down to 0.
  EXPECT_EQ(mLog, (Log{"C", "B", "A"}));
}

// Notifications of different ids one after the other, including an id that was registered
// after the others had been delivered: each reaches the clients of its own id only.
TEST_F(DistributorFixture, NotificationsOfChangingIdsReachOnlyTheirOwnClients) {
  constexpr const wchar_t *kOther = L"NID_OTHER_CHANGE";
  const RecordingClientRCPtr other = LRecordingClient::Create("D", &mLog);
  ASSERT_NE(other->RegisterNotification(mDistributor, kOther), nullptr);
  const wchar_t *const sequence[] = {kValueChange, kOther, kOther, kValueChange, L"NID_NOBODY"};
  for (const wchar_t *id : sequence) mDistributor->Distribute(LNotification::Create(id));
  // The sequence is value, other, other, value, nobody. Each value notification gives C, B, A and
  // each other one gives D, while the last has no client and adds nothing.
  EXPECT_EQ(mLog, (Log{"C", "B", "A", "D", "D", "C", "B", "A"}));
  mLog.clear();
  const RecordingClientRCPtr late = LRecordingClient::Create("E", &mLog);
  ASSERT_NE(late->RegisterNotification(mDistributor, L"NID_LATE_CHANGE"), nullptr);
  mDistributor->Distribute(LNotification::Create(L"NID_LATE_CHANGE"));
  mDistributor->Distribute(LNotification::Create(kOther));
  EXPECT_EQ(mLog, (Log{"E", "D"}));
  other->UnregisterAll();
  late->UnregisterAll();
}

// Clients that change the registrations while they receive: whoever registers meanwhile waits
// for the next notification, whoever is removed before its turn is skipped, nobody else.
TEST_F(DistributorFixture, RegistrationsChangedDuringADeliveryAffectOnlyThoseChanged) {
  struct Case {
    const char *name;
    size_t actor;   // the client whose handler acts
    int action;     // 0 unregister target, 1 register a new client D
    size_t target;  // for 0
    Log first;
    Log second;
  };
  // The first log is the delivery during which the actor acts, the second the one after it. When C
  // removes A, A's turn has not come and it is skipped at once. When B removes C, C has received
  // already and is missing only from the second. D, registered by B during the walk, receives
  // nothing until the second, where it comes first as the newest.
  const Case cases[] = {
      {"C unregisters A", 2, 0, 0, {"C", "B"}, {"C", "B"}},
      {"C unregisters itself", 2, 0, 2, {"C", "B", "A"}, {"B", "A"}},
      {"C unregisters B", 2, 0, 1, {"C", "A"}, {"C", "A"}},
      {"B unregisters C, who already received", 1, 0, 2, {"C", "B", "A"}, {"B", "A"}},
      {"B registers D", 1, 1, 0, {"C", "B", "A"}, {"D", "C", "B", "A"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the fixture between cases: hooks go first, then the old clients, and SetUp makes a
    // new distributor, so no registration changed by one case reaches the next.
    TearDown();
    mLog.clear();
    mClients.clear();
    SetUp();
    RecordingClientRCPtr d = LRecordingClient::Create("D", &mLog);
    LRecordingClient *target = mClients[c.target].Get();
    LRecordingClient *newcomer = d.Get();
    NotificationDistributorRCPtr distributor = mDistributor;
    // Limits the change to the actor's first delivery. The second delivery then only shows its
    // result, without another removal or registration.
    bool acted = false;
    // The clients are captured as bare pointers. In the case where C removes itself, a counted
    // handle in C's own hook would make C hold itself alive.
    Client(c.actor).SetHook([&, target, newcomer, distributor](LRecordingClient &, auto &, auto &) {
      if (acted) return;
      acted = true;
      if (c.action == 0) {
        target->RemoveRegistration(distributor, InternNotificationID(kValueChange));
      } else {
        newcomer->RegisterNotification(distributor, kValueChange);
      }
    });
    Distribute();
    EXPECT_EQ(mLog, c.first);
    mLog.clear();
    Distribute();
    EXPECT_EQ(mLog, c.second);
    d->UnregisterAll();
  }
}

// A client that distributes the same id again while it receives starts a nested delivery; the
// outer one must still reach every client below it, also when the nested one removes some.
TEST_F(DistributorFixture, ANestedDeliveryOfTheSameIdLetsNobodyMissTheOuterOne) {
  struct Case {
    const char *name;
    bool nestedRemovesA;
    Log expected;
  };
  // C receives 1 and distributes 2 before it returns, so all of 2 is delivered inside C's turn for
  // 1, and then the outer walk goes on with B and A. If B removes A while it handles 2, A is gone
  // from both walks and gets neither.
  const Case cases[] = {
      {"nested delivery only", false, {"C:1", "C:2", "B:2", "A:2", "B:1", "A:1"}},
      {"B removes A inside the nested one", true, {"C:1", "C:2", "B:2", "B:1"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    mLog.clear();
    mClients.clear();
    SetUp();
    Log log;
    const NotificationID inner = InternNotificationID(L"NID_VALUE_CHANGE");
    ConstNotificationRCPtr first = LNotification::Create(kValueChange);
    ConstNotificationRCPtr second = LNotification::Create(kValueChange);
    // Both notifications have the same id, so the object's address is what tells the outer from
    // the nested one.
    auto tag = [&](const ConstNotificationRCPtr &n) { return n.Get() == first.Get() ? "1" : "2"; };
    LRecordingClient *a = mClients[0].Get();
    LNotificationDistributor *distributor = mDistributor.Get();
    for (const RecordingClientRCPtr &client : mClients) {
      client->SetHook([&, a, distributor, inner](LRecordingClient &self, auto &,
                                                const ConstNotificationRCPtr &n) {
        log.push_back(self.GetName() + ":" + tag(n));
        // Acting on the first notification only keeps C from distributing again when the nested
        // one reaches it, which would never end.
        if (self.GetName() == "C" && n.Get() == first.Get()) distributor->Distribute(second);
        if (self.GetName() == "B" && n.Get() == second.Get() && c.nestedRemovesA) {
          a->RemoveRegistration(NotificationDistributorRCPtr(distributor), inner);
        }
      });
    }
    EXPECT_EQ(mDistributor->Distribute(first), S_OK);
    EXPECT_EQ(log, c.expected);
    // Outer and nested walk have both signed off: the pool counts no delivery as running.
    EXPECT_EQ(mDistributor->GetClientPool(inner)->GetActiveDeliveryCount(), 0);
  }
}

TEST_F(DistributorFixture, WalkingAPoolWithDeliverAtReportsWhereTheWalkStands) {
  const LNotificationDistributor::ClientPoolRCPtr pool =
      mDistributor->GetClientPool(InternNotificationID(kValueChange));
  ASSERT_FALSE(pool.IsNull());
  const ConstNotificationRCPtr notification = ValueChange();
  // C removes A (below it) while it receives: the walk stands one lower afterwards.
  LRecordingClient *a = mClients[0].Get();
  NotificationDistributorRCPtr distributor = mDistributor;
  Client(2).SetHook([a, distributor](LRecordingClient &, auto &, auto &) {
    a->RemoveRegistration(distributor, InternNotificationID(kValueChange));
  });
  // C at place 2 is called and removes A at place 0 during the call. B and C move down by one, so
  // the walk that stood at 2 now stands at 1, and a caller that goes on from the returned place
  // misses nobody.
  EXPECT_EQ(pool->DeliverAt(mDistributor, 2, notification), 1);
  EXPECT_EQ(pool->DeliverAt(mDistributor, 0, notification), 0);  // B, now at 0
  EXPECT_EQ(pool->DeliverAt(mDistributor, 5, notification), 2);  // past the end: the count
  // A negative place calls nobody and comes back unchanged. Neither of the two calls outside the
  // range added to the log.
  EXPECT_EQ(pool->DeliverAt(mDistributor, -1, notification), -1);
  EXPECT_EQ(mLog, (Log{"C", "B"}));
  EXPECT_EQ(pool->GetActiveDeliveryCount(), 0);
}

TEST_F(DistributorFixture, RegisteringAgainReplacesTheFlagsAndKeepsThePlace) {
  LRecordingClient &a = Client(0);
  EXPECT_EQ(a.GetRegistrationCount(), 1);
  EXPECT_EQ(a.GetInternalRefCount(), 1);
  // S_FALSE tells that the client was registered already. Its flags still become 0x10, without a
  // second registration or reference.
  EXPECT_EQ(mDistributor->RegisterClient(RecordingClientRCPtr(&a), kValueChange, 0x10), S_FALSE);
  EXPECT_EQ(a.RegisterNotification(mDistributor, kValueChange, 0x20),
            InternNotificationID(kValueChange));
  EXPECT_EQ(a.GetRegistrationCount(), 1);
  EXPECT_EQ(a.GetInternalRefCount(), 1);
  EXPECT_EQ(mDistributor->GetRegistrationCount(), 3);
  uint32_t flags = 0;
  EXPECT_EQ(mDistributor->GetRegistrationFlags(RecordingClientRCPtr(&a), kValueChange, flags), S_OK);
  // The later flags replace the earlier ones; a combination of the two would read 0x30.
  EXPECT_EQ(flags, 0x20u);
  EXPECT_EQ(mDistributor->GetClientPool(InternNotificationID(kValueChange))
                ->FindClient(&a),
            0);
  // B and C registered with flags 0, so the union over the pool is A's 0x20 alone. The dropped
  // 0x10 must not linger in it.
  EXPECT_EQ(mDistributor->GetClientPool(InternNotificationID(kValueChange))->GetFlagsUnion(),
            0x20u);
}

TEST_F(DistributorFixture, RefusalsAndAbsencesAnswerWithoutChangingAnything) {
  RecordingClientRCPtr lone = LRecordingClient::Create("lone", &mLog);
  uint32_t flags = 0;
  EXPECT_EQ(lone->RegisterNotification(mDistributor, L""), nullptr);
  EXPECT_EQ(lone->RegisterNotification(nullptr, kValueChange), nullptr);
  EXPECT_EQ(lone->GetRegistrationCount(), 0);
  EXPECT_EQ(mDistributor->RegisterClient(nullptr, kValueChange, 0), E_INVALIDARG);
  // A missing id is answered differently from a missing client: S_FALSE here, E_INVALIDARG above.
  // Unregistering, in contrast, treats an empty id as an invalid argument.
  EXPECT_EQ(mDistributor->RegisterClient(lone, nullptr, 0), S_FALSE);
  EXPECT_EQ(mDistributor->UnregisterClient(lone, kValueChange), S_FALSE);
  EXPECT_EQ(mDistributor->UnregisterClient(lone, L""), E_INVALIDARG);
  EXPECT_EQ(mDistributor->UnregisterClient(nullptr, kValueChange), E_INVALIDARG);
  EXPECT_EQ(mDistributor->UnregisterClientFromAll(nullptr), E_INVALIDARG);
  // The client is valid but not registered, and the answer is the same E_FAIL as for a null id.
  EXPECT_EQ(mDistributor->GetRegistrationFlags(lone, kValueChange, flags), E_FAIL);
  EXPECT_EQ(mDistributor->GetRegistrationFlags(lone, nullptr, flags), E_FAIL);
  EXPECT_EQ(lone->RemoveRegistration(mDistributor, InternNotificationID(kValueChange)), S_FALSE);
  EXPECT_EQ(Client(0).RemoveRegistration(nullptr, InternNotificationID(kValueChange)),
            E_INVALIDARG);
  EXPECT_EQ(mDistributor->Distribute(nullptr), E_INVALIDARG);
  EXPECT_EQ(mDistributor->Distribute(LNotification::Create(L"NID_TEST_NOBODY")), S_FALSE);
  EXPECT_EQ(mDistributor->GetRegistrationCount(), 3);
  EXPECT_TRUE(mLog.empty());
}

TEST_F(DistributorFixture, APoolThatLostEveryRegistrationDeliversNothing) {
  for (RecordingClientRCPtr &client : mClients) {
    EXPECT_EQ(client->RemoveRegistration(mDistributor, InternNotificationID(kValueChange)), S_OK);
    EXPECT_EQ(client->GetRegistrationCount(), 0);
    EXPECT_EQ(client->GetInternalRefCount(), 0);
    // The client forgets a distributor once its last registration there is gone.
    EXPECT_EQ(client->GetDistributors().GetCount(), 0);
  }
  EXPECT_EQ(Distribute(), S_FALSE);
  EXPECT_EQ(mDistributor->GetRegistrationCount(), 0);
  // With the last registration the distributor also left the process-wide list, so the one
  // reference counted below is the fixture's own.
  EXPECT_FALSE(LNotificationDistributor::IsRegisteredDistributor(mDistributor.Get()));
  EXPECT_EQ(mDistributor->GetRefCount(), 1);
  EXPECT_EQ(mDistributor->GetInternalRefCount(), 0);
}

TEST_F(DistributorFixture, RegistrationsAreTheDistributorsOwnInternalReferences) {
  EXPECT_TRUE(LNotificationDistributor::IsRegisteredDistributor(mDistributor.Get()));
  // One per registration and one for the process-wide list.
  EXPECT_EQ(mDistributor->GetInternalRefCount(), 4);
  // The total includes the internal ones: 4 of those and the fixture's handle make 5. Removing B's
  // registration takes one from both counts.
  EXPECT_EQ(mDistributor->GetRefCount(), 5);
  EXPECT_EQ(mClients[1]->RemoveRegistration(mDistributor, InternNotificationID(kValueChange)),
            S_OK);
  EXPECT_EQ(mDistributor->GetInternalRefCount(), 3);
  EXPECT_EQ(mDistributor->GetRefCount(), 4);
}

TEST(DistributorLifetimeTest, AClientLetGoByItsLastHolderLeavesEveryDistributorAndGoes) {
  Log log;
  const NotificationDistributorRCPtr first = LTestDistributor::Create();
  const NotificationDistributorRCPtr second = LTestDistributor::Create();
  bool destroyed = false;
  RecordingClientRCPtr client = LRecordingClient::Create("X", &log);
  client->SetDestroyedFlag(&destroyed);
  client->RegisterNotification(first, L"NID_TEST_ONE");
  client->RegisterNotification(first, L"NID_TEST_TWO");
  client->RegisterNotification(second, L"NID_TEST_ONE");
  EXPECT_EQ(client->GetRegistrationCount(), 3);
  // Three registrations, but two distributors: the first is listed once although it has two ids.
  EXPECT_EQ(client->GetDistributors().GetCount(), 2);
  EXPECT_EQ(first->GetRegistrationCount(), 2);
  // The registrations are internal references and do not keep the client alive. Letting go of the
  // last outside handle removes all three and destroys it before the assignment is over.
  client = nullptr;
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(first->GetRegistrationCount(), 0);
  EXPECT_EQ(second->GetRegistrationCount(), 0);
  EXPECT_EQ(first->GetRefCount(), 1);
  EXPECT_EQ(first->GetInternalRefCount(), 0);
}

TEST(DistributorLifetimeTest, ADistributorLetGoStaysUntilItsLastClientLeaves) {
  Log log;
  bool destroyed = false;
  NotificationDistributorRCPtr distributor = LTestDistributor::Create(&destroyed);
  RecordingClientRCPtr client = LRecordingClient::Create("X", &log);
  client->RegisterNotification(distributor, L"NID_TEST_ONE");
  // Serves only as an address to look up, both while the distributor lives and after it has gone.
  LNotificationDistributor *raw = distributor.Get();
  // The registration and the list still refer to the distributor, so it outlives its last outside
  // handle.
  distributor = nullptr;
  EXPECT_FALSE(destroyed);
  EXPECT_TRUE(LNotificationDistributor::IsRegisteredDistributor(raw));
  // One registration is removed, and with it goes the last reference, so the distributor is
  // destroyed within this call.
  EXPECT_EQ(client->UnregisterAll(), 1);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(LNotificationDistributor::IsRegisteredDistributor(raw));
  EXPECT_EQ(client->GetInternalRefCount(), 0);
}

TEST(DistributorLifetimeTest, UnregisterAllClientsAsksEachClientThroughItsBookkeeping) {
  Log log;
  const NotificationDistributorRCPtr distributor = LTestDistributor::Create();
  RecordingClientRCPtr a = LRecordingClient::Create("A", &log);
  RecordingClientRCPtr b = LRecordingClient::Create("B", &log);
  a->RegisterNotification(distributor, L"NID_TEST_ONE");
  a->RegisterNotification(distributor, L"NID_TEST_TWO");
  b->RegisterNotification(distributor, L"NID_TEST_TWO");
  EXPECT_EQ(distributor->UnregisterAllClients(), S_OK);
  EXPECT_EQ(distributor->GetRegistrationCount(), 0);
  // The removal has to show on the clients' side too: no registration, reference or distributor
  // entry is left, although A was in two pools and B in one.
  for (const RecordingClientRCPtr &client : {a, b}) {
    EXPECT_EQ(client->GetRegistrationCount(), 0);
    EXPECT_EQ(client->GetInternalRefCount(), 0);
    EXPECT_EQ(client->GetDistributors().GetCount(), 0);
  }
  EXPECT_EQ(distributor->GetRefCount(), 1);
}

TEST_F(DistributorFixture, AClientThatRaisesStopsTheDeliveryAndLeavesThePoolUsable) {
  bool raise = true;
  Client(1).SetHook([&raise](LRecordingClient &, auto &, auto &) {
    if (raise) throw std::runtime_error("handler failed");
  });
  EXPECT_THROW(Distribute(), std::runtime_error);
  // B is in the log because a client writes its entry before it runs its hook. The exception then
  // ends the walk, and A below it is not reached.
  EXPECT_EQ(mLog, (Log{"C", "B"}));
  // The count of running deliveries must drop even when a handler raises, or the pool would seem
  // busy from then on.
  EXPECT_EQ(mDistributor->GetClientPool(InternNotificationID(kValueChange))
                ->GetActiveDeliveryCount(),
            0);
  raise = false;
  mLog.clear();
  EXPECT_EQ(Distribute(), S_OK);
  EXPECT_EQ(mLog, (Log{"C", "B", "A"}));
}

// Deliveries on one thread while another registers and unregisters: each delivery reaches
// the clients that stay registered throughout, exactly once.
TEST(DistributorThreadsTest, DeliveryRunsWhileAnotherThreadRegistersAndUnregisters) {
  const NotificationDistributorRCPtr distributor = LTestDistributor::Create();
  // Atomic because the hook runs on the delivering thread while the other thread works on the same
  // pool; the total is read after the join.
  std::atomic<int> steadyReceived{0};
  RecordingClientRCPtr steady = LRecordingClient::Create("steady", nullptr);
  steady->SetHook([&](LRecordingClient &, auto &, auto &) { ++steadyReceived; });
  steady->RegisterNotification(distributor, kValueChange);
  std::atomic<bool> done{false};
  std::thread churn([&] {
    while (!done.load()) {
      // A new client in each round, so the pool grows and shrinks above the steady one at
      // unpredictable moments of a walk. What the transient clients receive is not counted, since
      // it depends on timing.
      RecordingClientRCPtr transient = LRecordingClient::Create("transient", nullptr);
      transient->RegisterNotification(distributor, kValueChange);
      transient->RemoveRegistration(distributor, InternNotificationID(kValueChange));
    }
  });
  constexpr int kDeliveries = 3000;
  for (int i = 0; i < kDeliveries; ++i) distributor->Distribute(LNotification::Create(kValueChange));
  done = true;
  churn.join();
  // Equality checks both directions: a walk that lost its place would give fewer than 3000, one
  // that visited the steady client twice would give more.
  EXPECT_EQ(steadyReceived.load(), kDeliveries);
  // The steady client's registration alone is left; each transient one was removed before its
  // round ended.
  EXPECT_EQ(distributor->GetRegistrationCount(), 1);
  steady->UnregisterAll();
}

}  // namespace
}  // namespace ZR
