/*
 * Exercises intrusive reference counting by hand through AddRef and Release, then through the
 * smart pointers that do the same counting. The small classes here report their destruction
 * through an int or log that lives outside them, since an object can't be read once its last
 * reference is gone. An object has a total count and an internal count, and the difference is its
 * outside holders. When a release leaves only internal references, a hook gets the chance to drop
 * them and so end the object. The pointer tests add moving, copying of unshareable objects and
 * downcasts to that counting.
 */
#include "ZRFramework/ObjectBase/RefCountedObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ZRFramework/Utilities/Storage/StringT.h"
#include "tests/support/CaughtText.h"
#include "tests/zr_core/StringTestSupport.h"

namespace ZR {
namespace {

// Counts its destructions so that tests can see exactly when an object dies.
class Probe : public virtual LRefCountedObject {
 public:
  explicit Probe(int *destroyed = nullptr) : mDestroyed(destroyed) {}
  ~Probe() override {
    if (mDestroyed != nullptr) ++*mDestroyed;
  }

 private:
  // Not owned, and it must outlive the probe because the destructor writes through it. Null means
  // that nobody counts.
  int *mDestroyed;
};

class OtherProbe : public virtual LRefCountedObject {};

// What happened to a SelfHolder, readable after it died.
struct HolderLog {
  std::atomic<int> destroyed{0};
  std::atomic<int> hookCalls{0};
  std::atomic<bool> overlapped{false};
};

// Holds references to itself as internal references, and drops them in its hook when told to.
class SelfHolder : public virtual LRefCountedObject {
 public:
  explicit SelfHolder(HolderLog *log) : mLog(log) {}
  ~SelfHolder() override { ++mLog->destroyed; }

  // Storing the pointer raises the total count, and the adjustment then marks that reference as
  // internal. With one outside holder, two calls give a total of 3 with 2 internal, which leaves 1
  // outside.
  void AddInternalReference() {
    mSelf.emplace_back(this);
    AdjustInternalRefCount(+1);
  }
  ZRRESULT ReleaseInternalReferences() override {
    ++mLog->hookCalls;
    // exchange returns the previous value, so true here means that another hook call on this
    // object had not yet finished.
    if (mInHook.exchange(true)) mLog->overlapped = true;
    if (mHookDrops) {
      // The number has to be taken before clear() empties the vector.
      const auto dropped = static_cast<int32_t>(mSelf.size());
      // Each cleared pointer calls Release on this same object while the internal count still
      // includes it, so these releases arrive nested inside the hook.
      mSelf.clear();
      AdjustInternalRefCount(-dropped);
    }
    // This still writes to the object after its references to itself are gone, so the object has
    // to stay alive until the hook returns.
    mInHook = false;
    return LRefCountedObject::ReleaseInternalReferences();
  }

  // When false, the hook runs but keeps its references, so the object survives the release that
  // called it.
  bool mHookDrops = true;

 private:
  std::vector<RCPtr<SelfHolder>> mSelf;
  std::atomic<bool> mInHook{false};
  HolderLog *mLog;
};

// A value object that can be copied when it must not be shared.
class Copyable : public virtual LRefCountedObject {
 public:
  explicit Copyable(int value) : mValue(value) {}
  // Passes on only the value, so the copy starts with its own count and is shareable even when the
  // source is not.
  RCPtr<LRefCountedObject> CreateCopy() const override {
    return RCPtr<LRefCountedObject>(new Copyable(mValue));
  }
  int mValue;
};

// Its copy is of another class, which a pointer to BadCopy cannot hold.
class BadCopy : public virtual LRefCountedObject {
 public:
  explicit BadCopy(int *destroyed) : mDestroyed(destroyed) {}
  ~BadCopy() override { ++*mDestroyed; }
  RCPtr<LRefCountedObject> CreateCopy() const override {
    return RCPtr<LRefCountedObject>(new OtherProbe);
  }

 private:
  int *mDestroyed;
};

using Testing::CaughtText;

// ---- The object base ----

TEST(RefCountedObject, StartsWithoutHoldersAndShareableAlsoWhenCopied) {
  Probe original;
  // This reference is not given back: the object is on the stack, and a Release to zero would
  // destroy it a first time before the scope does.
  original.AddRef();
  original.SetUnshareable(true);
  const Probe copy(original);
  const Probe fresh;
  for (const Probe *object : {&fresh, &copy}) {
    EXPECT_EQ(object->GetRefCount(), 0);
    EXPECT_EQ(object->GetInternalRefCount(), 0);
    EXPECT_TRUE(object->IsShareable());
  }
  EXPECT_FALSE(original.IsShareable());
  EXPECT_EQ(original.GetRefCount(), 1);
}

TEST(RefCountedObject, LastReleaseDestroysWithoutCallingTheHook) {
  HolderLog log;
  auto *object = new SelfHolder(&log);
  EXPECT_EQ(object->AddRef(), 1);
  EXPECT_EQ(object->Release(), 0);
  EXPECT_EQ(log.destroyed, 1);
  // With no internal references there is nothing for the hook to drop, so the count goes from 1 to
  // 0 directly.
  EXPECT_EQ(log.hookCalls, 0);
}

TEST(RefCountedObject, HookRunsOnceWhenTheLastOutsideHolderReleases) {
  HolderLog log;
  auto *object = new SelfHolder(&log);
  object->AddRef();  // the outside holder
  object->AddInternalReference();
  object->AddInternalReference();
  ASSERT_EQ(object->GetRefCount(), 3);
  ASSERT_EQ(object->GetInternalRefCount(), 2);
  // The two nested releases from inside the hook do not call it again, and the same call ends
  // the object.
  EXPECT_EQ(object->Release(), 0);
  EXPECT_EQ(log.hookCalls, 1);
  EXPECT_EQ(log.destroyed, 1);
}

TEST(RefCountedObject, HookThatDropsNothingFreesTheLatchForALaterTry) {
  HolderLog log;
  auto *object = new SelfHolder(&log);
  object->AddRef();
  object->AddInternalReference();
  object->AddInternalReference();
  object->mHookDrops = false;
  // The total falls from 3 to 2, which equals the internal count, so the hook is called. It keeps
  // both references, and Release returns the 2 that remain.
  EXPECT_EQ(object->Release(), 2);
  EXPECT_EQ(log.hookCalls, 1);
  EXPECT_EQ(log.destroyed, 0);
  // The next last-outside release calls the hook again; this time it drops both references.
  object->mHookDrops = true;
  // Takes the total from 2 back to 3, which makes a new outside holder whose release can trigger
  // the hook again.
  object->AddRef();
  EXPECT_EQ(object->Release(), 0);
  EXPECT_EQ(log.hookCalls, 2);
  EXPECT_EQ(log.destroyed, 1);
}

TEST(RefCountedObject, HookIsNotCalledWhileOtherOutsideHoldersRemain) {
  HolderLog log;
  auto *object = new SelfHolder(&log);
  object->AddRef();
  object->AddRef();
  object->AddInternalReference();
  // Of 3 references 1 is internal, so this release leaves 2 with one outside holder among them.
  // The next one leaves 1, the internal one, and that calls the hook.
  EXPECT_EQ(object->Release(), 2);
  EXPECT_EQ(log.hookCalls, 0);
  EXPECT_EQ(object->Release(), 0);
  EXPECT_EQ(log.hookCalls, 1);
  EXPECT_EQ(log.destroyed, 1);
}

TEST(RefCountedObject, SetUnshareableNeedsASingleHolder) {
  Probe object;
  object.AddRef();
  object.SetUnshareable(true);
  EXPECT_FALSE(object.IsShareable());
  object.SetUnshareable(false);
  object.AddRef();
  // The object has two holders by now, so it can't become unshareable. The expected text contains
  // the source line of the throw, so moving that code means updating the number here.
  EXPECT_EQ(CaughtText([&] { object.SetUnshareable(true); }),
            "Runtime Error : ZR::LRefCountedObject::SetUnshareable : "
            "ZRFramework/ObjectBase/RefCountedObject.cpp : Line 31");
  // The refused call must leave the flag as it was. Setting it to false is accepted with two
  // holders, because that takes nothing away from them.
  EXPECT_TRUE(object.IsShareable());
  object.SetUnshareable(false);
  EXPECT_TRUE(object.IsShareable());
  EXPECT_THROW(object.SetUnshareable(true), std::runtime_error);
}

TEST(RefCountedObject, BaseOperationsThatAClassMustProvideRaiseLogicErrors) {
  Probe object;
  // These messages carry line numbers from the header, so an edit above those places changes the
  // expected text.
  EXPECT_EQ(CaughtText([&] { object.CreateCopy(); }),
            "Logic Error : CreateCopy() not implemented for RefCountedObject : "
            "ZR::LRefCountedObject::CreateCopy : ZRFramework/ObjectBase/RefCountedObject.h : "
            "Line 288");
  EXPECT_EQ(CaughtText([&] { object.Undo(); }),
            "Logic Error : Undo() not implemented for RefCountedObject : "
            "ZR::LRefCountedObject::Undo : ZRFramework/ObjectBase/RefCountedObject.h : Line 170");
  EXPECT_THROW(object.Undo(), std::logic_error);
}

TEST(RefCountedObject, ToStringNamesTheMostDerivedClass) {
  RCPtr<LRefCountedObject> object(new Probe);
  EXPECT_TRUE(object->ToString().IsEqual(
      L"LRefCountedObject::ToString() not overridden. Returning TypeName: "
      L"ZR::(anonymous namespace)::Probe"));
}

TEST(RefCountedObject, ConcurrentReleasesDestroyOnceAndNeverOverlapTheHook) {
  // Several outside holders and one internal reference, released at the same moment: the
  // object dies exactly once and at most one hook runs at a time.
  for (const int holders : {2, 8}) {
    for (int round = 0; round < 100; ++round) {
      HolderLog log;
      auto *object = new SelfHolder(&log);
      object->AddInternalReference();
      for (int i = 0; i < holders; ++i) object->AddRef();
      // The threads spin on this flag, so that their releases fall close together instead of being
      // spread out by thread creation.
      std::atomic<bool> go{false};
      std::vector<std::thread> threads;
      for (int i = 0; i < holders; ++i) {
        threads.emplace_back([&] {
          while (!go) std::this_thread::yield();
          object->Release();
        });
      }
      go = true;
      // The log and the flag are locals of this round that the threads use by reference, so all
      // threads must end before the log is judged and the round's scope closes.
      for (auto &t : threads) t.join();
      ASSERT_EQ(log.destroyed, 1) << holders << " holders, round " << round;
      ASSERT_FALSE(log.overlapped);
      // The internal reference can only go through the hook, so it ran at least once. More than
      // one call is allowed as long as they do not overlap.
      ASSERT_GE(log.hookCalls, 1);
    }
  }
}

// ---- The pointers ----

TEST(RCPtr, StoringAndCopyingCountsHolders) {
  int destroyed = 0;
  {
    RCPtr<Probe> first(new Probe(&destroyed));
    EXPECT_EQ(first->GetRefCount(), 1);
    RCPtr<Probe> second(first);
    EXPECT_EQ(second.Get(), first.Get());
    EXPECT_EQ(first->GetRefCount(), 2);
    ConstRCPtr<LRefCountedObject> base(first);
    EXPECT_EQ(first->GetRefCount(), 3);
    // A move hands over the reference without touching the count: first, base and moved are now
    // the three holders.
    RCPtr<Probe> moved(std::move(second));
    EXPECT_TRUE(second.IsNull());
    EXPECT_EQ(first->GetRefCount(), 3);
    // Moved into a pointer to a base class (a virtual one here): the same reference, handed on.
    ConstRCPtr<LRefCountedObject> movedToBase(std::move(moved));
    EXPECT_TRUE(moved.IsNull());
    EXPECT_EQ(movedToBase.Get(), static_cast<LRefCountedObject *>(first.Get()));
    EXPECT_EQ(first->GetRefCount(), 3);
    // A null source must come through the conversion to the virtual base as null.
    ConstRCPtr<LRefCountedObject> fromNull(RCPtr<Probe>{});
    EXPECT_TRUE(fromNull.IsNull());
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(RCPtr, AssigningTheSameObjectChangesNoCount) {
  RCPtr<Probe> a(new Probe);
  RCPtr<Probe> b(a);
  auto &self = a;
  a = self;
  EXPECT_EQ(a->GetRefCount(), 2);
  a = b;
  EXPECT_EQ(a->GetRefCount(), 2);
  // Assigning the raw pointer of the object already held must not add a reference either.
  a = b.Get();
  EXPECT_EQ(a->GetRefCount(), 2);
}

// Releasing the old node first would destroy it together with its child pointer, and the new node
// would die before it was held. Taking the reference first lifts the child's count from 1 to 2,
// and the old node's death brings it back to 1.
TEST(RCPtr, AssignmentReferencesTheNewObjectBeforeReleasingTheOld) {
  struct Node : public virtual LRefCountedObject {
    RCPtr<Node> child;
  };
  RCPtr<Node> pointer(new Node);
  pointer->child = new Node;
  Node *child = pointer->child.Get();
  // The old object is the only holder of the new one.
  pointer = pointer->child;
  EXPECT_EQ(pointer.Get(), child);
  EXPECT_EQ(child->GetRefCount(), 1);
}

TEST(RCPtr, UnshareableObjectIsCopiedForASecondHolder) {
  RCPtr<Copyable> first(new Copyable(7));
  first->SetUnshareable(true);
  // A second holder would make the object shared, so the pointer stores the result of CreateCopy
  // instead and the first object keeps its count of 1.
  RCPtr<Copyable> second(first);
  ASSERT_NE(second.Get(), first.Get());
  EXPECT_EQ(second->mValue, 7);
  EXPECT_TRUE(second->IsShareable());
  EXPECT_EQ(second->GetRefCount(), 1);
  EXPECT_EQ(first->GetRefCount(), 1);

  RCPtr<Copyable> third;
  third = first;
  EXPECT_NE(third.Get(), first.Get());
  EXPECT_EQ(first->GetRefCount(), 1);
}

TEST(RCPtr, FirstStoreOfAnUnshareableObjectKeepsIt) {
  auto *object = new Copyable(1);
  object->SetUnshareable(true);
  // The object has no holder yet, so this store does not share it and no copy is made.
  RCPtr<Copyable> only(object);
  EXPECT_EQ(only.Get(), object);
  EXPECT_EQ(object->GetRefCount(), 1);
}

TEST(RCPtr, MakingASharedObjectUnshareableFailsAndTheyKeepSharing) {
  RCPtr<Copyable> a(new Copyable(1));
  RCPtr<Copyable> b(a);
  EXPECT_THROW(a->SetUnshareable(true), std::runtime_error);
  EXPECT_EQ(a.Get(), b.Get());
  EXPECT_EQ(a->GetRefCount(), 2);
  EXPECT_TRUE(a->IsShareable());
}

TEST(RCPtr, CopyOfAnotherClassLeavesThePointerNullAndRaises) {
  int destroyed = 0;
  RCPtr<BadCopy> first(new BadCopy(&destroyed));
  first->SetUnshareable(true);
  RCPtr<BadCopy> second;
  // The assignment asks for a copy, gets an OtherProbe, and raises because that can't be held as a
  // BadCopy.
  const std::string text = CaughtText([&] { second = first; });
  EXPECT_EQ(text,
            "Logic Error : ZR::(anonymous namespace)::BadCopy : "
            "ZR::ConstRCPtr<class ZR::(anonymous namespace)::BadCopy,"
            "class ZR::(anonymous namespace)::BadCopy *>::Unshare : "
            "ZRFramework/ObjectBase/RefCountedObject.h : Line 445");
  EXPECT_TRUE(second.IsNull());
  EXPECT_EQ(first->GetRefCount(), 1);
  first.Reset();
  // One destruction in total: the original, which the failed assignment left with its single
  // holder.
  EXPECT_EQ(destroyed, 1);
}

TEST(RCPtr, DowncastGivesTheObjectOnlyWhenItIsOfTheTargetClass) {
  RCPtr<LRefCountedObject> probe(new Probe);
  RCPtr<LRefCountedObject> other(new OtherProbe);
  RCPtr<LRefCountedObject> null;

  RCPtr<Probe> found = RCPtr<Probe>::Downcast(probe);
  EXPECT_EQ(static_cast<LRefCountedObject *>(found.Get()), probe.Get());
  // The downcast pointer is a holder of its own, while a failed downcast below adds no reference.
  EXPECT_EQ(probe->GetRefCount(), 2);
  EXPECT_TRUE(RCPtr<Probe>::Downcast(other).IsNull());
  EXPECT_EQ(other->GetRefCount(), 1);
  EXPECT_TRUE(RCPtr<Probe>::Downcast(null).IsNull());
}

TEST(RCPtr, ResetReleasesAndLeavesNull) {
  int destroyed = 0;
  RCPtr<Probe> pointer;
  pointer.Reset();
  EXPECT_TRUE(pointer.IsNull());
  pointer = new Probe(&destroyed);
  pointer.Reset();
  EXPECT_TRUE(pointer.IsNull());
  EXPECT_EQ(destroyed, 1);
}

TEST(RCPtr, NullRCPtrStaysNullWhenUsedToClear) {
  RCPtr<Probe> pointer(new Probe);
  pointer = NullRCPtr<Probe>;
  EXPECT_TRUE(pointer.IsNull());
  const ConstRCPtr<Probe> &null = NullRCPtr<Probe>;
  EXPECT_TRUE(null.IsNull());
  EXPECT_TRUE(NullRCPtr<Probe> == nullptr);
}

TEST(RCPtr, EqualityIsIdentity) {
  // Both objects hold the value 1, so only a comparison of addresses can tell them apart.
  RCPtr<Copyable> a(new Copyable(1));
  RCPtr<Copyable> b(new Copyable(1));
  RCPtr<Copyable> c(a);
  EXPECT_TRUE(a == c);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(RCPtr<Copyable>() == nullptr);
}

TEST(RCPtr, CopiesOnManyThreadsKeepTheCountExact) {
  int destroyed = 0;
  RCPtr<Probe> shared(new Probe(&destroyed));
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // Capturing by value gives each thread its own holder. Every iteration then adds and drops two
    // references, and a single lost update would leave the final count different from 1 or destroy
    // the object early.
    threads.emplace_back([shared] {
      for (int n = 0; n < 2000; ++n) {
        RCPtr<Probe> copy(shared);
        ConstRCPtr<Probe> other;
        other = copy;
      }
    });
  }
  for (auto &t : threads) t.join();
  EXPECT_EQ(shared->GetRefCount(), 1);
  shared.Reset();
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace ZR
