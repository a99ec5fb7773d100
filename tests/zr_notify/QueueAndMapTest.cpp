/*
 * Checks three containers: a growing ring queue of counted references, a hashed list that finds
 * entries by a key computed from them, and a map whose keys are objects compared by address. LItem
 * gives each object a number, to check order and lookup, and can set a flag when destroyed, to
 * check that a container lets go of its references. Expected misses are recognised by address,
 * because the lookups return a given fallback or a shared null reference.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <stdexcept>
#include <string>

#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/Wrapper.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/HashedList.h"
#include "ZRFramework/Utilities/Storage/RCPtrMap.h"
#include "ZRFramework/Utilities/Storage/RCPtrQueue.h"

namespace ZR {
namespace {

using WString = StringT<wchar_t, char>;

// A numbered object that says when it goes.
class LItem : public virtual LRefCountedObject {
 public:
  // The flag is written by the destructor through a plain pointer, so it must outlive the last
  // reference to the item.
  explicit LItem(int value, bool *destroyed = nullptr) : mValue(value), mDestroyed(destroyed) {}
  ~LItem() override {
    if (mDestroyed != nullptr) *mDestroyed = true;
  }
  int GetValue() const { return mValue; }
  // A map pair takes its text from its key, so this number is what the pair's ToString is expected
  // to return.
  StringT<wchar_t, char> ToString() const override {
    return StringT<wchar_t, char>::FromInt64(mValue, -1);
  }

 private:
  int mValue;
  bool *mDestroyed;
};

using ItemRCPtr = RCPtr<LItem>;

// ---- RCPtrQueue ----

TEST(RCPtrQueueTest, FillsTheFirstBlockThenGrowsByOneSlotPerEnqueueKeepingTheOrder) {
  Mutex lock;
  RCPtrQueue<LItem, 256, Mutex> queue(&lock);
  EXPECT_EQ(queue.GetCount(), 0);
  EXPECT_EQ(queue.GetSlotCount(), 256);
  // A ring keeps one slot free, so 256 slots hold 255 items. Item 256 needs a 257th slot and item
  // 257 a 258th. Enqueue returns the count including the new item.
  for (int i = 1; i <= 255; ++i) EXPECT_EQ(queue.Enqueue(ItemRCPtr(new LItem(i))), i);
  EXPECT_EQ(queue.GetSlotCount(), 256);
  EXPECT_EQ(queue.Enqueue(ItemRCPtr(new LItem(256))), 256);
  EXPECT_EQ(queue.GetSlotCount(), 257);
  EXPECT_EQ(queue.Enqueue(ItemRCPtr(new LItem(257))), 257);
  EXPECT_EQ(queue.GetSlotCount(), 258);
  ItemRCPtr out;
  for (int i = 1; i <= 257; ++i) {
    queue.Dequeue(out);
    ASSERT_FALSE(out.IsNull());
    EXPECT_EQ(out->GetValue(), i);
  }
  EXPECT_EQ(queue.GetCount(), 0);
}

// Enqueues and dequeues in random runs against a plain deque, for small rings that wrap and
// grow with the head on either side of the tail.
TEST(RCPtrQueueTest, RandomRunsMatchAPlainQueueWhateverTheWrapAndGrowth) {
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 random(20240611);
  for (int run = 0; run < 200; ++run) {
    // Three slots hold two items, so bursts of up to four soon force growth, with head and tail at
    // varying positions.
    RCPtrQueue<LItem, 3, Mutex> queue;  // no lock: one thread
    std::deque<int> expected;
    int next = 0;
    for (int step = 0; step < 60; ++step) {
      const int burst = static_cast<int>(random() % 5);
      if (random() % 2 == 0) {
        for (int i = 0; i < burst; ++i) {
          ASSERT_EQ(queue.Enqueue(ItemRCPtr(new LItem(next))),
                    static_cast<int32_t>(expected.size() + 1));
          expected.push_back(next++);
        }
      } else {
        // Stops when the model is empty, because Dequeue on an empty queue raises instead of
        // returning null.
        for (int i = 0; i < burst && !expected.empty(); ++i) {
          ItemRCPtr out;
          queue.Dequeue(out);
          ASSERT_FALSE(out.IsNull());
          ASSERT_EQ(out->GetValue(), expected.front());
          expected.pop_front();
        }
      }
      ASSERT_EQ(queue.GetCount(), static_cast<int32_t>(expected.size()));
      // Strictly greater, since one slot must stay free after each step, whether the ring has just
      // grown or not.
      ASSERT_GT(queue.GetSlotCount(), queue.GetCount());
    }
  }
}

TEST(RCPtrQueueTest, GrowthWhileTheHeadIsAboveTheTailKeepsTheOrder) {
  RCPtrQueue<LItem, 4, Mutex> queue;
  ItemRCPtr out;
  // Move head and tail round the ring: head 3, tail 2 after these, the ring full.
  for (int i = 0; i < 3; ++i) queue.Enqueue(ItemRCPtr(new LItem(i)));
  for (int i = 0; i < 3; ++i) queue.Dequeue(out);
  for (int i = 10; i < 13; ++i) queue.Enqueue(ItemRCPtr(new LItem(i)));
  ASSERT_EQ(queue.GetSlotCount(), 4);
  // The three queued items wrap past the end of the ring, so the new slot cannot simply be added
  // behind them: 10 to 13 must still come out in order.
  EXPECT_EQ(queue.Enqueue(ItemRCPtr(new LItem(13))), 4);
  EXPECT_EQ(queue.GetSlotCount(), 5);
  for (int i = 10; i <= 13; ++i) {
    queue.Dequeue(out);
    EXPECT_EQ(out->GetValue(), i);
  }
}

TEST(RCPtrQueueTest, ASingleSlotRingStillKeepsEveryItem) {
  // With one slot that must stay free there is no room for any item, so even the first Enqueue has
  // to grow the ring.
  RCPtrQueue<LItem, 1, Mutex> queue;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(queue.Enqueue(ItemRCPtr(new LItem(i))), i + 1);
  ItemRCPtr out;
  for (int i = 0; i < 5; ++i) {
    queue.Dequeue(out);
    EXPECT_EQ(out->GetValue(), i);
  }
}

TEST(RCPtrQueueTest, DequeueOnAnEmptyQueueRaisesLine113AndLeavesOutNull) {
  struct Case {
    const char *name;
    // The queue type differs from row to row, so each row brings a function without captures that
    // builds its own queue and returns the message as text.
    std::string (*run)();
    std::string function;
  };
  using Wrapped = LWrapper<Array<int>, LRefCountedObject>;
  const Case cases[] = {
      {"notifications",
       [] {
         RCPtrQueue<LNotification, 256, Mutex> queue;
         NotificationRCPtr out(nullptr);
         try {
           queue.Dequeue(out);
         } catch (const std::runtime_error &e) {
           if (!out.IsNull()) return std::string("out not null");
           return std::string(e.what());
         }
         return std::string("nothing raised");
       },
       "ZR::RCPtrQueue<class ZR::LNotification,256,class ZR::Mutex>::Dequeue"},
      {"wrapped values",
       [] {
         RCPtrQueue<Wrapped, 256, Mutex> queue;
         // Starts with an object in out, so finding it null afterwards proves that Dequeue clears
         // it before raising.
         RCPtr<Wrapped> out(new Wrapped());
         try {
           queue.Dequeue(out);
         } catch (const std::runtime_error &e) {
           if (!out.IsNull()) return std::string("out not null");
           return std::string(e.what());
         }
         return std::string("nothing raised");
       },
       "ZR::RCPtrQueue<class ZR::LWrapper<class ZR::Array<int>,class "
       "ZR::LRefCountedObject>,256,class ZR::Mutex>::Dequeue"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The whole message is compared, including the spelling of the type names and the line number,
    // so a change to any of them fails here.
    EXPECT_EQ(c.run(), "Runtime Error : " + c.function +
                               " : ZRFramework/Utilities/Storage/RCPtrQueue.h : Line 113");
  }
}

TEST(RCPtrQueueTest, ADequeuedItemIsHeldOnlyByItsConsumer) {
  RCPtrQueue<LItem, 256, Mutex> queue;
  bool destroyed = false;
  queue.Enqueue(ItemRCPtr(new LItem(7, &destroyed)));  // the producer keeps no reference
  ItemRCPtr out;
  queue.Dequeue(out);
  // A count of 1 shows that the slot gave up its reference. Had it kept one, the item would
  // outlive its consumer.
  EXPECT_EQ(out->GetRefCount(), 1);
  EXPECT_FALSE(destroyed);
  out = nullptr;
  EXPECT_TRUE(destroyed);
}

TEST(RCPtrQueueTest, DestroyingTheQueueReleasesWhatIsStillQueued) {
  // Declared outside the block because the items write to these flags while the queue is being
  // destroyed.
  bool destroyed[3] = {};
  {
    RCPtrQueue<LItem, 2, Mutex> queue;
    for (int i = 0; i < 3; ++i) queue.Enqueue(ItemRCPtr(new LItem(i, &destroyed[i])));
    ItemRCPtr out;
    // Item 0 moves to out, so the queue's destructor has items 1 and 2 left to release.
    queue.Dequeue(out);
  }
  EXPECT_TRUE(destroyed[1]);
  EXPECT_TRUE(destroyed[2]);
}

// ---- HashedList ----

int GetIntKey(const int &entry) { return entry / 1000; }  // entries carry their key in thousands

using IntList = HashedList<int, int, &GetIntKey, 8, &GetBits<8, 4, int>>;

TEST(HashedListTest, BucketFunctionsTakeTheirBitsOfTheKey) {
  struct Case {
    int key;
    uint32_t shift4;
    uint32_t shift0;
  };
  // The first function takes bits 4 to 11 of the key: 16 and 24 both give 1, and 4112 gives 257,
  // which is 1 in eight bits. The second takes the low eight bits, so 24 stays 24. Negative keys
  // use their two's complement bits: -16 ends in F0.
  const Case cases[] = {
      {16, 1, 16}, {24, 1, 24}, {16 + 4096, 1, 16}, {15, 0, 15}, {-16, 0xFF, 0xF0}, {-1, 0xFF, 0xFF},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    // The extra parentheses keep the macro from splitting its arguments at the commas of the
    // template.
    EXPECT_EQ((GetBits<8, 4, int>(c.key)), c.shift4);
    EXPECT_EQ((GetBits<8, 0, int32_t>(c.key)), c.shift0);
  }
}

TEST(HashedListTest, AddFindReplaceAndRemoveByKeyIncludingKeysOfOneBucket) {
  IntList list;
  EXPECT_TRUE(list.Add(16000));
  EXPECT_TRUE(list.Add(24000));         // same bucket as key 16
  EXPECT_TRUE(list.Add((16 + 4096) * 1000));  // and this one too
  EXPECT_TRUE(list.Add(-16000));
  EXPECT_EQ(list.GetCount(), 4);

  int fallback = -1;
  EXPECT_EQ(*list.Find(24, &fallback), 24000);
  EXPECT_EQ(*list.Find(16 + 4096, &fallback), (16 + 4096) * 1000);
  // Find returns the address it was given when the key is absent, so a miss is checked by pointer
  // and not by value.
  EXPECT_EQ(list.Find(32, &fallback), &fallback);

  // Integer division gives 24001 the key 24, so it takes the place of 24000. Add returns true only
  // when the key is new.
  EXPECT_FALSE(list.Add(24001));  // key 24 present: replaced
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(*list.Find(24, &fallback), 24001);

  EXPECT_FALSE(list.Remove(99));
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_TRUE(list.Remove(16));
  EXPECT_FALSE(list.Remove(16));
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.Find(16, &fallback), &fallback);
  // Key 24 shares its bucket with the removed key 16 and must still be reachable after the
  // removal.
  EXPECT_EQ(*list.Find(24, &fallback), 24001);

  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Find(-16, &fallback), &fallback);
}

TEST(HashedListTest, PairsNameTheKeyType) {
  // The text is the name of the key's type and ignores its value: both 5 and 3 give the same.
  EXPECT_TRUE(IntList::KeyToString(5) == WString(L"int"));
  const IntList::PairType pair(3, 3000);
  EXPECT_TRUE(pair.ToString() == WString(L"int"));
}

// ---- RCPtrMap ----

using ItemMap = RCPtrMap<LItem, LItem, 8>;

TEST(RCPtrMapTest, KeysAreObjectsByIdentity) {
  ItemMap map;
  const ItemRCPtr a(new LItem(1));
  const ItemRCPtr lookalike(new LItem(1));
  // A miss returns a reference to one shared null, so its address tells a missing key from a
  // stored null value.
  EXPECT_EQ(&map.GetValue(a), &NullRCPtr<LItem>);

  EXPECT_TRUE(map.SetValue(a, ItemRCPtr(new LItem(100))));
  EXPECT_EQ(map.GetValue(a)->GetValue(), 100);
  EXPECT_EQ(&map.GetValue(lookalike), &NullRCPtr<LItem>);
  EXPECT_TRUE(map.SetValue(lookalike, ItemRCPtr(new LItem(200))));
  EXPECT_EQ(map.GetCount(), 2);
  EXPECT_EQ(map.GetValue(lookalike)->GetValue(), 200);

  // The map's handle is the address of the LRefCountedObject part. That is a virtual base and may
  // lie elsewhere than the LItem itself, so the cast to it must come first.
  const uintptr_t handle = reinterpret_cast<uintptr_t>(static_cast<LRefCountedObject *>(a.Get()));
  ASSERT_FALSE(map.FindPair(handle).IsNull());
  EXPECT_TRUE(map.FindPair(handle)->ToString() == WString(L"1"));
  EXPECT_TRUE(map.RemovePair(handle));
  EXPECT_FALSE(map.RemovePair(handle));
  EXPECT_EQ(&map.FindPair(handle), &NullRCPtr<ItemMap::PairType>);
  EXPECT_EQ(map.GetCount(), 1);
}

TEST(RCPtrMapTest, ReplacingAKeysValueReleasesTheOldPairAndValue) {
  ItemMap map;
  const ItemRCPtr key(new LItem(1));
  bool oldValueDestroyed = false;
  EXPECT_TRUE(map.SetValue(key, ItemRCPtr(new LItem(10, &oldValueDestroyed))));
  // SetValue returns false for a key already present. The pair held the only reference to the old
  // value, so replacing it must destroy that value at once.
  EXPECT_FALSE(map.SetValue(key, ItemRCPtr(new LItem(20))));
  EXPECT_TRUE(oldValueDestroyed);
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_EQ(map.GetValue(key)->GetValue(), 20);
  // A third reference here would mean that the replaced pair is still alive and holding the key.
  EXPECT_EQ(key->GetRefCount(), 2);  // ours and the pair's
}

TEST(RCPtrMapTest, TheNullKeyIsAKeyOfItsOwnWithAnEmptyText) {
  ItemMap map;
  EXPECT_TRUE(map.SetValue(nullptr, ItemRCPtr(new LItem(5))));
  EXPECT_EQ(map.GetValue(nullptr)->GetValue(), 5);
  // The null key has handle 0, and the pair must produce its text without calling into a key
  // object.
  ASSERT_FALSE(map.FindPair(0).IsNull());
  EXPECT_TRUE(map.FindPair(0)->ToString().IsEmpty());
}

}  // namespace
}  // namespace ZR
