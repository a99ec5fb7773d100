#include "ZRFramework/Notification/NotificationHandler.h"

#include <gtest/gtest.h>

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

  static RCPtr<LHandlerOwner> Create(Log *log) {
    RCPtr<LHandlerOwner> owner(new LHandlerOwner(log));
    owner->mHandlerRCPtr = RCPtr<Table>(new Table(owner.Get()));
    return owner;
  }

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override {
    const std::optional<NHRESULT> result = mHandlerRCPtr->Dispatch(sender, notification);
    if (!result || *result == NH_FORWARD_TO_BASE) mLog->push_back("base:" + NameOf(notification));
  }

  NHRESULT OnFirst(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &n) {
    mLog->push_back("first:" + NameOf(n));
    return 1;
  }
  NHRESULT OnSecond(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &n) {
    mLog->push_back("second:" + NameOf(n));
    return 1;
  }
  NHRESULT OnForward(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &n) {
    mLog->push_back("forward:" + NameOf(n));
    return NH_FORWARD_TO_BASE;
  }

  const RCPtr<Table> &GetHandler() const { return mHandlerRCPtr; }

 private:
  explicit LHandlerOwner(Log *log) : mLog(log) {}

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
  LHandlerOwner::Table &Table() { return *mOwner->GetHandler(); }
  void Send(const NotificationDistributorRCPtr &from, const wchar_t *text = kValueChange) {
    from->Distribute(LNotification::Create(text));
  }

  Log mLog;
  RCPtr<LHandlerOwner> mOwner;
  NotificationDistributorRCPtr mChildA;
  NotificationDistributorRCPtr mChildB;
};

TEST_F(HandlerFixture, TheFirstMethodAddedForASenderAndIdStays) {
  EXPECT_EQ(Table().AddHandler(&LHandlerOwner::OnFirst, mChildA, kValueChange), S_OK);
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
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    mLog.clear();
    Send(c.from, c.text);
    EXPECT_EQ(mLog, c.expected);
  }
  EXPECT_FALSE(Table().Dispatch(mChildA, nullptr).has_value());
}

TEST_F(HandlerFixture, ReceiverEntriesTakeOnlyWhatIsHandedOverDirectly) {
  EXPECT_EQ(Table().RegisterHandlerOnReceiver(&LHandlerOwner::OnFirst, L"NID_SIBLING_KEY"), S_OK);
  EXPECT_EQ(mOwner->GetRegistrationCount(), 0);
  mOwner->ReceiveNotification(nullptr, LNotification::Create(L"NID_SIBLING_KEY"));
  mOwner->RegisterNotification(mChildA, L"NID_SIBLING_KEY");
  Send(mChildA, L"NID_SIBLING_KEY");
  EXPECT_EQ(mLog, (Log{"first:NID_SIBLING_KEY", "base:NID_SIBLING_KEY"}));
}

TEST_F(HandlerFixture, RefusedEntriesLeaveTheTableAsItWas) {
  EXPECT_EQ(Table().AddHandler(&LHandlerOwner::OnFirst, nullptr, kValueChange), E_INVALIDARG);
  EXPECT_EQ(Table().AddHandler(&LHandlerOwner::OnFirst, mChildA, L""), E_FAIL);
  EXPECT_EQ(Table().RegisterHandlerOnReceiver(&LHandlerOwner::OnFirst, nullptr), E_FAIL);
  EXPECT_EQ(Table().GetEntryCount(), 0);
  EXPECT_EQ(mOwner->GetRegistrationCount(), 0);

  EXPECT_EQ(Table().RegisterHandler(&LHandlerOwner::OnFirst, mChildA, kValueChange), S_OK);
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
  const LNotificationDistributor::ClientPoolRCPtr pool =
      mChildA->GetClientPool(InternNotificationID(kValueChange));
  EXPECT_EQ(pool->FindClient(mOwner.Get()), 0);
  {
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
    CAutoNotificationDisabler<LHandlerOwner> disabler(mOwner->GetHandler(), mChildB, kValueChange);
    FAIL() << "nothing raised";
  } catch (const FailedResultException &e) {
    EXPECT_STREQ(e.what(),
                 "Failed Result : ZRRESULT = 80004005 : "
                 "ZR::CAutoNotificationDisabler<class ZR::notify_test::LHandlerOwner>::"
                 "CAutoNotificationDisabler : ZRFramework/Notification/NotificationHandler.h : "
                 "Line 245");
  }
  EXPECT_EQ(mOwner->GetRegistrationCount(), 1);
  EXPECT_EQ(Table().GetEntryCount(), 1);
}

}  // namespace
}  // namespace ZR::notify_test
