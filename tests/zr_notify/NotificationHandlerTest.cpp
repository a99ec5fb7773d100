/*
 * Exercises a notification handler table through a small owner class that logs which of its
 * methods ran. A sender distributes a notification, the owner's ReceiveNotification passes it to
 * the table's Dispatch, and the answer decides whether the base step is logged too. The tests
 * compare that log, in order, with the expected lines and check entry and registration counts
 * beside it, because a table entry and a registration with the sender are separate things that can
 * exist without each other. GoogleTest builds a new fixture for each test, so the fixture's owner
 * and log start out empty.
 */
#include "ZRFramework/Notification/NotificationHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NotificationTestSupport.h"

namespace ZR::notify_test {

using Log = std::vector<std::string>;

// A receiving class as the framework writes them: a handler table filled after creation,
// dispatch first, the base class's handling for whatever the table does not handle.
class LHandlerOwner : public LNotificationClient {
 public:
  using Table = LNotificationHandler<LHandlerOwner>;

  // Works in two steps because the table needs a pointer to its owner, so the owner has to exist
  // first. The constructor is private, which keeps other code from making an owner without its
  // table.
  static RCPtr<LHandlerOwner> Create(Log *log) {
    RCPtr<LHandlerOwner> owner(new LHandlerOwner(log));
    owner->mHandlerRCPtr = RCPtr<Table>(new Table(owner.Get()));
    return owner;
  }

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override {
    // An empty result means the table had no matching entry, and only a present one may be
    // dereferenced, hence the order of the test below. Nothing after this call touches
    // mHandlerRCPtr, since the handler that just ran may have dropped the table.
    const std::optional<NHRESULT> result = mHandlerRCPtr->Dispatch(sender, notification);
    if (!result || *result == NH_FORWARD_TO_BASE) mLog->push_back("base:" + NameOf(notification));
  }

  // Answers 1, which differs from NH_FORWARD_TO_BASE, so ReceiveNotification adds no "base:" line.
  // The prefix tells OnFirst and OnSecond apart when both were offered for the same key.
  NHRESULT OnFirst(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &n) {
    mLog->push_back("first:" + NameOf(n));
    return 1;
  }
  NHRESULT OnSecond(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &n) {
    mLog->push_back("second:" + NameOf(n));
    return 1;
  }
  // Leaves two log lines for one notification: its own "forward:" line, then the "base:" line that
  // ReceiveNotification adds on seeing this answer.
  NHRESULT OnForward(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &n) {
    mLog->push_back("forward:" + NameOf(n));
    return NH_FORWARD_TO_BASE;
  }

  // Not handler methods: what a button's handler calls directly. Reload answers S_OK, which a
  // handler method would have meant as NH_FORWARD_TO_BASE.
  void Clear() { mLog->push_back("clear"); }
  ZRRESULT Reload() {
    mLog->push_back("reload");
    return S_OK;
  }
  // Lets go of the owner's reference to the table. ReceiveNotification uses the table without
  // checking for null, so nothing should be sent to the owner afterwards.
  void DropTable() { mHandlerRCPtr = nullptr; }

  const RCPtr<Table> &GetHandler() const { return mHandlerRCPtr; }

 private:
  explicit LHandlerOwner(Log *log) : mLog(log) {}

  // Borrowed, not owned: the log has to outlive the owner.
  Log *mLog;
  RCPtr<Table> mHandlerRCPtr;
};

namespace {

constexpr const wchar_t *kValueChange = L"NID_VALUE_CHANGE";

class HandlerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    mOwner = LHandlerOwner::Create(&mLog);
    mChildA = LTestDistributor::Create();
    mChildB = LTestDistributor::Create();
  }
  // Goes through the owner on each call, so it needs an owner whose table has not been dropped.
  LHandlerOwner::Table &Table() { return *mOwner->GetHandler(); }
  // Makes a new notification for each call. Delivery happens inside Distribute, which is why the
  // tests can read the log on the very next line.
  void Send(const NotificationDistributorRCPtr &from, const wchar_t *text = kValueChange) {
    from->Distribute(LNotification::Create(text));
  }

  // Declared before mOwner, which holds a plain pointer to it: members are destroyed in reverse
  // order, so the log goes last.
  Log mLog;
  RCPtr<LHandlerOwner> mOwner;
  NotificationDistributorRCPtr mChildA;
  NotificationDistributorRCPtr mChildB;
};

TEST_F(HandlerFixture, TheFirstMethodAddedForASenderAndIdStays) {
  EXPECT_EQ(Table().AddHandler(&LHandlerOwner::OnFirst, mChildA, kValueChange), S_OK);
  // The second call reports S_OK although its method is not taken. It still has an effect, because
  // it changes the flags of the existing registration to 0x4.
  EXPECT_EQ(Table().AddHandler(&LHandlerOwner::OnSecond, mChildA, kValueChange, 0x4), S_OK);
  EXPECT_EQ(Table().GetEntryCount(), 1);
  EXPECT_EQ(mOwner->GetRegistrationCount(), 1);
  uint32_t flags = 0;
  EXPECT_EQ(mChildA->GetRegistrationFlags(RCPtr<LNotificationClient>(mOwner), kValueChange, flags),
            S_OK);
  EXPECT_EQ(flags, 0x4u);  // the registration's flags follow the latest call
  Send(mChildA);
  EXPECT_EQ(mLog, (Log{"first:NID_VALUE_CHANGE"}));
}

TEST_F(HandlerFixture, EntriesAreKeyedBySenderAndIdAndDecideWhatReachesTheBase) {
  Table().AddHandler(&LHandlerOwner::OnFirst, mChildA, kValueChange);
  Table().AddHandler(&LHandlerOwner::OnForward, mChildA, L"NID_TEST_FORWARDED");
  // Without this registration the notification from B would never reach the owner, and the "other
  // sender" case could not show that a missing entry leads to the base.
  mOwner->RegisterNotification(mChildB, kValueChange);  // registered, but no entry for B
  struct Case {
    const char *name;
    NotificationDistributorRCPtr from;
    const wchar_t *text;
    Log expected;
  };
  const Case cases[] = {
      {"handled", mChildA, kValueChange, {"first:NID_VALUE_CHANGE"}},
      {"other sender", mChildB, kValueChange, {"base:NID_VALUE_CHANGE"}},
      {"forwarded", mChildA, L"NID_TEST_FORWARDED",
       {"forward:NID_TEST_FORWARDED", "base:NID_TEST_FORWARDED"}},
  };
  // In the second case the ID matches an entry but the sender does not, so Dispatch finds nothing
  // and only the base line appears.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    mLog.clear();
    Send(c.from, c.text);
    EXPECT_EQ(mLog, c.expected);
  }
  // A null notification gives an empty result, the same answer as for a missing entry, and not an
  // error code.
  EXPECT_FALSE(Table().Dispatch(mChildA, nullptr).has_value());
}

TEST_F(HandlerFixture, ReceiverEntriesTakeOnlyWhatIsHandedOverDirectly) {
  EXPECT_EQ(Table().RegisterHandlerOnReceiver(&LHandlerOwner::OnFirst, L"NID_SIBLING_KEY"), S_OK);
  EXPECT_EQ(mOwner->GetRegistrationCount(), 0);
  // The null sender stands for a direct hand-over, and this is the call that the receiver entry
  // answers with "first:".
  mOwner->ReceiveNotification(nullptr, LNotification::Create(L"NID_SIBLING_KEY"));
  // RegisterHandlerOnReceiver made no registration, so one is added here. The same ID then arrives
  // with A as its sender, does not match the receiver entry and falls to the base.
  mOwner->RegisterNotification(mChildA, L"NID_SIBLING_KEY");
  Send(mChildA, L"NID_SIBLING_KEY");
  EXPECT_EQ(mLog, (Log{"first:NID_SIBLING_KEY", "base:NID_SIBLING_KEY"}));
}

TEST_F(HandlerFixture, RefusedEntriesLeaveTheTableAsItWas) {
  // A missing sender and a missing ID are told apart by their codes: E_INVALIDARG for the null
  // sender, E_FAIL for an empty or null ID text.
  EXPECT_EQ(Table().AddHandler(&LHandlerOwner::OnFirst, nullptr, kValueChange), E_INVALIDARG);
  EXPECT_EQ(Table().AddHandler(&LHandlerOwner::OnFirst, mChildA, L""), E_FAIL);
  EXPECT_EQ(Table().RegisterHandlerOnReceiver(&LHandlerOwner::OnFirst, nullptr), E_FAIL);
  EXPECT_EQ(Table().GetEntryCount(), 0);
  EXPECT_EQ(mOwner->GetRegistrationCount(), 0);

  EXPECT_EQ(Table().RegisterHandler(&LHandlerOwner::OnFirst, mChildA, kValueChange), S_OK);
  // Removal needs both halves of the key: B with the right ID removes nothing, A removes the entry
  // once, and a repeat finds nothing left.
  EXPECT_FALSE(Table().RemoveHandler(mChildB, kValueChange));
  EXPECT_TRUE(Table().RemoveHandler(mChildA, kValueChange));
  EXPECT_FALSE(Table().RemoveHandler(mChildA, kValueChange));
  EXPECT_EQ(mOwner->GetRegistrationCount(), 1);  // the registration is the caller's to drop
  Send(mChildA);
  EXPECT_EQ(mLog, (Log{"base:NID_VALUE_CHANGE"}));
}

TEST_F(HandlerFixture, ADisablerSilencesOneEntryAndRestoresItAsTheLatestRegistration) {
  Log log;
  Table().AddHandler(&LHandlerOwner::OnFirst, mChildA, kValueChange, 0x4);
  RecordingClientRCPtr sibling = LRecordingClient::Create("sibling", &log);
  sibling->RegisterNotification(mChildA, kValueChange);
  // Fetched once and read after each change, so the indexes below show how the owner moves within
  // one pool: 0 at first, -1 while disabled, and 1 once restored behind the sibling.
  const LNotificationDistributor::ClientPoolRCPtr pool =
      mChildA->GetClientPool(InternNotificationID(kValueChange));
  EXPECT_EQ(pool->FindClient(mOwner.Get()), 0);
  {
    // The constructor takes the owner's registration away and the destructor puts it back, so the
    // inner block marks exactly how long the entry is silent.
    CAutoNotificationDisabler<LHandlerOwner> disabler(mOwner->GetHandler(), mChildA, kValueChange);
    EXPECT_EQ(pool->FindClient(mOwner.Get()), -1);
    EXPECT_EQ(mOwner->GetRegistrationCount(), 0);
    Send(mChildA);
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(log, (Log{"sibling"}));
  }
  EXPECT_EQ(pool->FindClient(mOwner.Get()), 1);  // now the last: it receives first
  uint32_t flags = 0;
  mChildA->GetRegistrationFlags(RCPtr<LNotificationClient>(mOwner), kValueChange, flags);
  EXPECT_EQ(flags, 0x4u);
  log.clear();
  // Runs when the sibling receives. One line already in mLog by then proves that the owner, at the
  // higher index, was served before it.
  sibling->SetHook([this](LRecordingClient &, auto &, auto &) {
    EXPECT_EQ(mLog.size(), 1u);  // the owner came first
  });
  Send(mChildA);
  EXPECT_EQ(mLog, (Log{"first:NID_VALUE_CHANGE"}));
  EXPECT_EQ(log, (Log{"sibling"}));
  sibling->SetHook(nullptr);
}

TEST_F(HandlerFixture, ADisablerForAnEntryThatDoesNotExistRaisesLine245) {
  Table().AddHandler(&LHandlerOwner::OnFirst, mChildA, kValueChange);
  try {
    // The owner has an entry for A but none for B, so the constructor throws. The FAIL below is
    // reached only if it does not.
    CAutoNotificationDisabler<LHandlerOwner> disabler(mOwner->GetHandler(), mChildB, kValueChange);
    FAIL() << "nothing raised";
  } catch (const FailedResultException &e) {
    // The whole text is compared, including the line number within the header, so moving the
    // raising line there means changing this string and the test's name. 80004005 is E_FAIL in
    // hexadecimal.
    EXPECT_STREQ(e.what(),
                 "Failed Result : ZRRESULT = 80004005 : "
                 "ZR::CAutoNotificationDisabler<class ZR::notify_test::LHandlerOwner>::"
                 "CAutoNotificationDisabler : ZRFramework/Notification/NotificationHandler.h : "
                 "Line 245");
  }
  // An object whose constructor throws is not destroyed, so no restoring step runs. The entry and
  // registration for A must therefore be untouched by the failed attempt.
  EXPECT_EQ(mOwner->GetRegistrationCount(), 1);
  EXPECT_EQ(Table().GetEntryCount(), 1);
}

// What a table accepts, beyond handler methods.
using Sender = const NotificationDistributorRCPtr &;
using Received = const ConstNotificationRCPtr &;
// Checked at compile time: a member without parameters and a callable taking sender and
// notification are accepted, while a callable wanting an int is refused.
static_assert(NotificationHandlerFor<decltype(&LHandlerOwner::Clear), LHandlerOwner>);
static_assert(NotificationHandlerFor<decltype([](Sender, Received) { return 1; }), LHandlerOwner>);
static_assert(!NotificationHandlerFor<decltype([](int) {}), LHandlerOwner>);

TEST_F(HandlerFixture, EveryFormOfHandlerIsCalledAndItsResultDecidesWhatReachesTheBase) {
  using Add = std::function<ZRRESULT(LHandlerOwner::Table &, const wchar_t *)>;
  Log *log = &mLog;
  const NotificationDistributorRCPtr childA = mChildA;
  // Turns the sender a handler was given into text, so that the log can show that the right sender
  // was passed on. It holds its own reference to child A.
  const auto from = [childA](Sender sender) { return sender.Get() == childA.Get() ? "A" : "?"; };
  struct Case {
    const char *name;
    Add add;
    Log expected;
  };
  const Case cases[] = {
      {"handler method",
       [&](LHandlerOwner::Table &t, const wchar_t *text) {
         return t.AddHandler(&LHandlerOwner::OnFirst, mChildA, text);
       },
       {"first:NID_TEST_FORM"}},
      {"member taking nothing",
       [&](LHandlerOwner::Table &t, const wchar_t *text) {
         return t.AddHandler(&LHandlerOwner::Clear, mChildA, text);
       },
       {"clear"}},
      {"member whose result code is dropped",
       [&](LHandlerOwner::Table &t, const wchar_t *text) {
         // Reload returns S_OK, yet no "base:" line is expected: the result of a member that is
         // not a handler method is ignored and the notification counts as handled.
         return t.AddHandler(&LHandlerOwner::Reload, mChildA, text);
       },
       {"reload"}},
      {"lambda taking nothing",
       [&](LHandlerOwner::Table &t, const wchar_t *text) {
         return t.AddHandler([log] { log->push_back("lambda"); }, mChildA, text);
       },
       {"lambda"}},
      {"lambda that handles",
       [&](LHandlerOwner::Table &t, const wchar_t *text) {
         return t.AddHandler(
             [log, from](Sender sender, Received n) {
               log->push_back(std::string("handled from ") + from(sender) + ":" + NameOf(n));
               return 1;
             },
             mChildA, text);
       },
       {"handled from A:NID_TEST_FORM"}},
      {"lambda that forwards",
       [&](LHandlerOwner::Table &t, const wchar_t *text) {
         // With the full parameter list the lambda's return value counts as it does for a handler
         // method, so this one adds the base line.
         return t.AddHandler(
             [log](Sender, Received) {
               log->push_back("forwarded");
               return NH_FORWARD_TO_BASE;
             },
             mChildA, text);
       },
       {"forwarded", "base:NID_TEST_FORM"}},
      {"lambda answering nothing",
       [&](LHandlerOwner::Table &t, const wchar_t *text) {
         // Returning nothing counts as handled, even when the lambda takes both parameters.
         return t.AddHandler([log](Sender, Received) { log->push_back("void"); }, mChildA, text);
       },
       {"void"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    mLog.clear();
    // A new owner for each case, because the cases share one sender and ID. In a shared table the
    // first case's entry would stay and answer for the later ones.
    const RCPtr<LHandlerOwner> owner = LHandlerOwner::Create(&mLog);
    ASSERT_EQ(c.add(*owner->GetHandler(), L"NID_TEST_FORM"), S_OK);
    EXPECT_EQ(owner->GetRegistrationCount(), 1);
    Send(mChildA, L"NID_TEST_FORM");
    EXPECT_EQ(mLog, c.expected);
    mLog.clear();
    // The owner is registered with A only, so this does not reach it at all and even the base line
    // is absent.
    Send(mChildB, L"NID_TEST_FORM");  // the entry is for A alone
    EXPECT_TRUE(mLog.empty());
  }
}

TEST_F(HandlerFixture, LambdasAndMembersServeAsReceiverEntriesAndAreRefusedLikeMethods) {
  EXPECT_EQ(Table().RegisterHandlerOnReceiver([this] { mLog.push_back("direct"); },
                                              L"NID_SIBLING_KEY"),
            S_OK);
  EXPECT_EQ(Table().RegisterHandlerOnReceiver(&LHandlerOwner::Clear, L"NID_TEST_DIRECT"), S_OK);
  EXPECT_EQ(mOwner->GetRegistrationCount(), 0);
  mOwner->ReceiveNotification(nullptr, LNotification::Create(L"NID_SIBLING_KEY"));
  mOwner->ReceiveNotification(nullptr, LNotification::Create(L"NID_TEST_DIRECT"));
  EXPECT_EQ(mLog, (Log{"direct", "clear"}));

  // Offered only in calls that must be refused; "never" in a log would show that one of them was
  // taken.
  const auto never = [this] { mLog.push_back("never"); };
  EXPECT_EQ(Table().AddHandler(never, nullptr, kValueChange), E_INVALIDARG);
  EXPECT_EQ(Table().AddHandler(never, mChildA, L""), E_FAIL);
  EXPECT_EQ(Table().RegisterHandlerOnReceiver(never, nullptr), E_FAIL);
  // These are the two receiver entries added above, so the three refused calls left nothing
  // behind.
  EXPECT_EQ(Table().GetEntryCount(), 2);
  EXPECT_EQ(mOwner->GetRegistrationCount(), 0);
}

TEST_F(HandlerFixture, TheFirstEntryAddedStaysWhateverItsForm) {
  // Builds a handler that logs the given name. The inner lambda copies the pointer, so it stays
  // usable after this helper returns, as long as the name is a string literal.
  const auto lambda = [this](const char *name) {
    return [this, name] { mLog.push_back(name); };
  };
  struct Case {
    const char *name;
    std::function<void(const wchar_t *)> addBoth;
    Log expected;
  };
  const Case cases[] = {
      {"method, then lambda",
       [&](const wchar_t *text) {
         Table().AddHandler(&LHandlerOwner::OnFirst, mChildA, text);
         Table().AddHandler(lambda("second lambda"), mChildA, text);
       },
       {"first:NID_TEST_FIRST"}},
      {"lambda, then method",
       [&](const wchar_t *text) {
         Table().AddHandler(lambda("first lambda"), mChildA, text);
         Table().AddHandler(&LHandlerOwner::OnSecond, mChildA, text);
       },
       {"first lambda"}},
      {"lambda, then lambda",
       [&](const wchar_t *text) {
         Table().AddHandler(lambda("first lambda"), mChildA, text);
         // Other flags do not make this a different entry: the key is still sender and ID, so the
         // first lambda stays.
         Table().AddHandler(lambda("second lambda"), mChildA, text, 0x4);
       },
       {"first lambda"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    mLog.clear();
    c.addBoth(L"NID_TEST_FIRST");
    EXPECT_EQ(Table().GetEntryCount(), 1);
    Send(mChildA, L"NID_TEST_FIRST");
    EXPECT_EQ(mLog, c.expected);
    // Empties the table for the next case, whose first handler would otherwise lose to the one
    // left here. The registration stays, and adding again reuses it.
    EXPECT_TRUE(Table().RemoveHandler(mChildA, L"NID_TEST_FIRST"));
  }
}

// Two owners of one sender, one with a lambda entry and one with a handler method: the latest
// registered receives first, and a disabler restores the lambda entry, with its state, as the
// latest.
TEST_F(HandlerFixture, MixedFormsReceiveInRegistrationOrderAndADisablerKeepsALambdasState) {
  // The counter lives inside the stored lambda, so the number logged shows both how often it ran
  // and whether its state survived.
  Table().AddHandler(
      [this, count = 0]() mutable { mLog.push_back("lambda " + std::to_string(++count)); },
      mChildA, kValueChange, 0x4);
  // Registered after mOwner, so it receives first until the disabler puts mOwner's registration
  // back as the latest.
  const RCPtr<LHandlerOwner> later = LHandlerOwner::Create(&mLog);
  later->GetHandler()->AddHandler(&LHandlerOwner::OnFirst, mChildA, kValueChange);
  Send(mChildA);
  EXPECT_EQ(mLog, (Log{"first:NID_VALUE_CHANGE", "lambda 1"}));
  {
    CAutoNotificationDisabler<LHandlerOwner> disabler(mOwner->GetHandler(), mChildA, kValueChange);
    mLog.clear();
    Send(mChildA);
    EXPECT_EQ(mLog, (Log{"first:NID_VALUE_CHANGE"}));
  }
  mLog.clear();
  Send(mChildA);
  // "lambda 2" settles two points: 1 would mean the state was lost, and 3 would mean the lambda
  // also ran while disabled. The order is now reversed as well.
  EXPECT_EQ(mLog, (Log{"lambda 2", "first:NID_VALUE_CHANGE"}));
  uint32_t flags = 0;
  mChildA->GetRegistrationFlags(RCPtr<LNotificationClient>(mOwner), kValueChange, flags);
  EXPECT_EQ(flags, 0x4u);
}

TEST_F(HandlerFixture, RemovingAnEntryOrTheTableReleasesWhatItsLambdaCaptured) {
  auto removed = std::make_shared<int>(0);
  auto dropped = std::make_shared<int>(0);
  const std::weak_ptr<int> removedWatch = removed;
  const std::weak_ptr<int> droppedWatch = dropped;
  // Moving the pointers in leaves the test with weak references only, so a watch expires exactly
  // when the table lets go of the lambda.
  Table().AddHandler([state = std::move(removed)] { ++*state; }, mChildA, kValueChange);
  Table().AddHandler([state = std::move(dropped)] { ++*state; }, mChildB, kValueChange);
  Send(mChildA);
  EXPECT_EQ(*removedWatch.lock(), 1);

  EXPECT_TRUE(Table().RemoveHandler(mChildA, kValueChange));
  EXPECT_TRUE(removedWatch.expired());
  Send(mChildA);  // registered still, but no entry: the base
  EXPECT_EQ(mLog, (Log{"base:NID_VALUE_CHANGE"}));

  EXPECT_FALSE(droppedWatch.expired());
  mOwner->DropTable();
  EXPECT_TRUE(droppedWatch.expired());
}

// A handler may take away its own entry, or its owner's whole table, while it runs; what it
// captured stays until it returns.
TEST_F(HandlerFixture, AHandlerThatRemovesItsOwnEntryKeepsItsCapturedStateUntilItReturns) {
  struct Case {
    const char *name;
    std::function<void(LHandlerOwner &)> takeAway;
  };
  const Case cases[] = {
      {"its entry",
       [this](LHandlerOwner &owner) { owner.GetHandler()->RemoveHandler(mChildA, kValueChange); }},
      {"the table", [](LHandlerOwner &owner) { owner.DropTable(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    mLog.clear();
    const RCPtr<LHandlerOwner> owner = LHandlerOwner::Create(&mLog);
    auto state = std::make_shared<std::string>("captured");
    const std::weak_ptr<std::string> watch = state;
    // A plain pointer, because a counted one inside the lambda would close a ring from owner to
    // table to lambda and back, keeping all three alive.
    LHandlerOwner *plain = owner.Get();
    owner->GetHandler()->AddHandler(
        [this, plain, &c, &watch, state = std::move(state)] {
          // Comes first on purpose: the two lines after it use the captures once the entry or
          // table is gone, which works only if the running handler is still held.
          c.takeAway(*plain);
          EXPECT_FALSE(watch.expired());
          mLog.push_back(*state);
        },
        mChildA, kValueChange);
    Send(mChildA);
    EXPECT_EQ(mLog, (Log{"captured"}));
    // The other half of the rule: the captured state is kept for the length of the call and no
    // longer.
    EXPECT_TRUE(watch.expired());
  }
}

}  // namespace
}  // namespace ZR::notify_test
