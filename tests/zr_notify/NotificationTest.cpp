/*
 * Checks that equal notification texts share one id pointer, and that notifications can be
 * created, released and recycled without carrying anything over from their previous use. The id
 * table and the list of recycled notifications are reached through static calls and outlive a
 * single test. The fixture therefore turns recycling off after each test, which empties the list.
 * Reuse shows in addresses and reference counts, so the tests keep raw pointers for comparison and
 * watch how many owners a payload has.
 */
#include "ZRFramework/Notification/Notification.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "NotificationTestSupport.h"
#include "ZRFramework/Notification/NotificationID.h"
#include "ZRFramework/ObjectBase/Holder.h"

namespace ZR {
namespace {

using WString = StringT<wchar_t, char>;

TEST(NotificationIDTest, OneTextInternsToOnePointerCaseSensitively) {
  // Two separate arrays with the same characters have different addresses, so getting one id for
  // both proves that the table compares contents.
  const wchar_t first[] = L"NID_TEST_INTERN_A";
  const wchar_t second[] = L"NID_TEST_INTERN_A";
  const NotificationID id = InternNotificationID(first);
  ASSERT_NE(id, nullptr);
  EXPECT_NE(id, first);  // the table's own copy
  EXPECT_EQ(InternNotificationID(second), id);
  // An id is itself a readable text, so interning it again must find the existing entry and not
  // add a copy.
  EXPECT_EQ(InternNotificationID(id), id);
  const NotificationID lower = InternNotificationID(L"nid_test_intern_a");
  EXPECT_NE(lower, nullptr);
  EXPECT_NE(lower, id);
  EXPECT_GE(GetNotificationIDTable().IndexOf(id), 0);
  // IndexOf looks for the pointer and not the characters: first spells the same text as id but was
  // never handed out by the table, hence -1.
  EXPECT_EQ(GetNotificationIDTable().IndexOf(first), -1);
}

TEST(NotificationIDTest, NullAndEmptyTextsHaveNoId) {
  EXPECT_EQ(InternNotificationID(nullptr), nullptr);
  EXPECT_EQ(InternNotificationID(L""), nullptr);
}

TEST(NotificationIDTest, NamesComeOnlyFromInternedIds) {
  const NotificationID id = InternNotificationID(L"NID_TEST_NAME");
  EXPECT_TRUE(LNotification::GetName(id) == WString(L"NID_TEST_NAME"));
  // Same characters at another address: GetName accepts a pointer only if the table issued it, so
  // this array gets the empty name although its text is known.
  const wchar_t stranger[] = L"NID_TEST_NAME";
  EXPECT_TRUE(LNotification::GetName(stranger).IsEmpty());
  EXPECT_TRUE(LNotification::GetName(nullptr).IsEmpty());
}

TEST(NotificationIDTest, ThreadsInterningTheSameTextsGetTheSameIds) {
  constexpr int kThreads = 4;
  constexpr int kNames = 50;
  // The rows are sized before the threads start and each thread writes only to its own, so the
  // results need no lock. They are read after the joins.
  std::vector<std::vector<NotificationID>> ids(kThreads, std::vector<NotificationID>(kNames));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &ids] {
      for (int n = 0; n < kNames; ++n) {
        const std::wstring name = L"NID_TEST_THREADED_" + std::to_wstring(n);
        ids[t][n] = InternNotificationID(name.c_str());
      }
    });
  }
  for (std::thread &thread : threads) thread.join();
  // Compares the pointers element by element with those of thread 0; one text interned twice under
  // a race would show as two addresses.
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(ids[t], ids[0]);
}

class NotificationFixture : public ::testing::Test {
 protected:
  // The recycling switch is static, so without this a test would hand its setting and its recycled
  // notifications to the next one.
  void TearDown() override { LNotification::SetRecyclingEnabled(false); }
};

TEST_F(NotificationFixture, CreateGivesANewUnpostedNotificationWithIdAndPayload) {
  for (const bool recycling : {false, true}) {
    SCOPED_TRACE(recycling);
    LNotification::SetRecyclingEnabled(recycling);
    const RCPtr<LHolder<int>> payload = LHolder<int>::Create();
    const ConstNotificationRCPtr notification = LNotification::Create(L"NID_TEST_CREATE", payload);
    ASSERT_FALSE(notification.IsNull());
    EXPECT_EQ(notification->GetID(), InternNotificationID(L"NID_TEST_CREATE"));
    EXPECT_EQ(notification->GetPayload().Get(), payload.Get());
    EXPECT_FALSE(notification->IsPosted());
    EXPECT_TRUE(notification->GetName() == WString(L"NID_TEST_CREATE"));
  }
}

// A recycled notification must never come back with the id it had before: a text without an
// id gives no notification, and the recycled one stays for the next creator.
TEST_F(NotificationFixture, TextsWithoutAnIdGiveNoNotificationOnEveryPath) {
  struct Case {
    const char *name;
    bool recycling;
    bool recycledWaiting;
    const wchar_t *text;
  };
  const Case cases[] = {
      {"off, null", false, false, nullptr},
      {"off, empty", false, false, L""},
      {"on, nothing recycled, null", true, false, nullptr},
      {"on, recycled waiting, null", true, true, nullptr},
      {"on, recycled waiting, empty", true, true, L""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Switching off first empties the list, so each row starts from zero. The fourth row, for
    // instance, ends with one notification still waiting.
    LNotification::SetRecyclingEnabled(false);
    LNotification::SetRecyclingEnabled(c.recycling);
    // The returned temporary dies at the end of this statement, which puts one notification on the
    // list.
    if (c.recycledWaiting) LNotification::Create(L"NID_TEST_PREVIOUS");  // released at once
    const int32_t waiting = LNotification::GetRecycledCount();
    EXPECT_EQ(waiting, c.recycledWaiting ? 1 : 0);
    EXPECT_TRUE(LNotification::Create(c.text).IsNull());
    EXPECT_TRUE(LNotification::CreateNew(c.text).IsNull());
    // An unchanged count shows that a refused text takes nothing off the list: one waiting before
    // the two calls is still one after them.
    EXPECT_EQ(LNotification::GetRecycledCount(), waiting);
  }
}

TEST_F(NotificationFixture, TheLastReleaseRecyclesTheNotificationAndDropsItsPayloadAtOnce) {
  LNotification::SetRecyclingEnabled(true);
  const RCPtr<LHolder<int>> first = LHolder<int>::Create();
  ConstNotificationRCPtr notification = LNotification::Create(L"NID_TEST_FIRST", first);
  // Kept for comparing addresses later. It stays valid after the release because recycling keeps
  // the object instead of deleting it.
  const LNotification *object = notification.Get();
  EXPECT_EQ(first->GetRefCount(), 2);
  notification = nullptr;
  // The count falls from 2 to 1 on release, not at the next Create, so a waiting notification
  // never keeps a payload alive.
  EXPECT_EQ(first->GetRefCount(), 1);
  EXPECT_EQ(LNotification::GetRecycledCount(), 1);

  const RCPtr<LHolder<int>> second = LHolder<int>::Create();
  notification = LNotification::Create(L"NID_TEST_SECOND", second);
  EXPECT_EQ(notification.Get(), object);
  EXPECT_EQ(notification->GetID(), InternNotificationID(L"NID_TEST_SECOND"));
  EXPECT_EQ(notification->GetPayload().Get(), second.Get());
  // The reused object must start again with a single owner, whatever its count went through in its
  // previous use.
  EXPECT_EQ(notification->GetRefCount(), 1);
  EXPECT_EQ(LNotification::GetRecycledCount(), 0);
}

TEST_F(NotificationFixture, RecycledNotificationsAreReusedLastInFirstOut) {
  LNotification::SetRecyclingEnabled(true);
  ConstNotificationRCPtr a = LNotification::Create(L"NID_TEST_A");
  ConstNotificationRCPtr b = LNotification::Create(L"NID_TEST_B");
  const LNotification *objectA = a.Get();
  const LNotification *objectB = b.Get();
  // Releasing a and then b leaves b on top of the list, so b is the next to be reused.
  a = nullptr;
  b = nullptr;
  // The temporary takes b and returns it at the end of the statement, so the order is unchanged: c
  // then gets b, and d gets a.
  EXPECT_EQ(LNotification::Create(L"NID_TEST_C").Get(), objectB);  // released at once again
  const ConstNotificationRCPtr c = LNotification::Create(L"NID_TEST_C");
  const ConstNotificationRCPtr d = LNotification::Create(L"NID_TEST_D");
  EXPECT_EQ(c.Get(), objectB);
  EXPECT_EQ(d.Get(), objectA);
}

TEST_F(NotificationFixture, DisablingRecyclingDestroysTheRecycledAndLaterReleasesAtOnce) {
  LNotification::SetRecyclingEnabled(true);
  {
    // All three are alive together, so none can reuse another, and leaving the block recycles
    // three separate objects.
    const ConstNotificationRCPtr a = LNotification::Create(L"NID_TEST_A");
    const ConstNotificationRCPtr b = LNotification::Create(L"NID_TEST_B");
    const ConstNotificationRCPtr c = LNotification::Create(L"NID_TEST_C");
  }
  EXPECT_EQ(LNotification::GetRecycledCount(), 3);
  LNotification::SetRecyclingEnabled(false);
  EXPECT_EQ(LNotification::GetRecycledCount(), 0);
  const RCPtr<LHolder<int>> payload = LHolder<int>::Create();
  LNotification::Create(L"NID_TEST_A", payload);
  EXPECT_EQ(LNotification::GetRecycledCount(), 0);
  // With recycling off the temporary is destroyed at the end of its statement, and the payload is
  // back to the test's own reference.
  EXPECT_EQ(payload->GetRefCount(), 1);
}

// Threads creating and releasing at the same time share the recycled list: every notification
// they hold is theirs alone, with the id and payload they asked for.
TEST_F(NotificationFixture, ThreadsCreatingAndReleasingNeverShareANotification) {
  LNotification::SetRecyclingEnabled(true);
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &mismatches] {
      const std::wstring name = L"NID_TEST_RECYCLE_" + std::to_wstring(t);
      const NotificationID id = InternNotificationID(name.c_str());
      for (int round = 0; round < kRounds; ++round) {
        const RCPtr<LHolder<int>> payload = LHolder<int>::Create();
        *payload->GetValuePtr() = round;
        const ConstNotificationRCPtr held = LNotification::Create(id, payload);
        // Held at the same time as the first, so the two must be different objects. It has no
        // payload, so one left over from an earlier use would show here.
        const ConstNotificationRCPtr extra = LNotification::Create(id);
        if (held->GetID() != id || held->GetPayload().Get() != payload.Get() ||
            held.Get() == extra.Get() || !extra->GetPayload().IsNull()) {
          ++mismatches;
        }
      }
    });
  }
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace ZR
