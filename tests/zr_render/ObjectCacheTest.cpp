// The renderers' object caches: slots handed out in order, least-recently-used eviction with an
// empty slot taken first, invalidation, the sweep of unused objects and its five-minute timer,
// and the key of prepared bitmaps.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZRFramework/Renderer/BitmapCacheKey.h"
#include "ZRFramework/Renderer/CacheSweepTimer.h"
#include "ZRFramework/Renderer/PurgableObjectCache.h"
#include "ZRFramework/Threads/Clock.h"
#include "tests/support/ManualClock.h"

namespace ZR {
namespace {

// A device object that counts the live instances, so that tests see what a cache released.
class CDeviceObject : public LRefCountedObject {
 public:
  explicit CDeviceObject(int key) : mKey(key) { ++sLive; }
  ~CDeviceObject() override { --sLive; }
  int GetKey() const { return mKey; }
  static inline int sLive = 0;

 private:
  int mKey;
};

int KeyOf(const int &source) { return source; }
using IntCache = PurgableObjectCache<CDeviceObject, int, int, &KeyOf, 8, &GetBits<8, 4, int>>;
using Entry = IntCache::Entry;

// What a renderer does with a slot: use the object when there is one, else build it (unless
// told not to, as when drawing fails). Returns whether the object was found.
bool Use(IntCache &cache, int key, bool invalidate = false, bool build = true) {
  ConstRCPtr<CDeviceObject> &slot = cache.GetEntry(key, invalidate);
  if (!slot.IsNull()) {
    EXPECT_EQ(slot->GetKey(), key);
    return true;
  }
  if (build) slot = new CDeviceObject(key);
  return false;
}

// The key of each slot that holds an object, -1 for an empty slot, in slot order.
std::vector<int> Slots(const IntCache &cache) {
  std::vector<int> keys;
  for (int32_t i = 0; i < cache.GetCapacity(); ++i) {
    const Entry &entry = cache.GetSlot(i);
    keys.push_back(entry.IsEmpty() ? -1 : entry.mKey);
  }
  return keys;
}

std::string Describe(const std::vector<int> &keys) {
  std::string text;
  for (int key : keys) text += std::to_string(key) + " ";
  return text;
}

class ObjectCacheTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(CDeviceObject::sLive, 0) << "objects outlived their cache"; }
};

TEST_F(ObjectCacheTest, ANewKeyTakesTheEmptySlotElseTheLeastRecentlyUsedOne) {
  struct Request {
    int key;
    bool invalidate = false;
    bool build = true;
  };
  const struct {
    const char *name;
    int32_t capacity;
    std::vector<Request> requests;
    std::vector<bool> found;  // per request
    std::vector<int> slots;   // afterwards
  } cases[] = {
      {"slots are handed out in order while the cache fills",
       4,
       {{1}, {2}, {3}, {2}},
       {false, false, false, true},
       {1, 2, 3, -1}},
      {"the oldest entry makes room, then the next oldest",
       2,
       {{1}, {2}, {3}, {1}},
       {false, false, false, false},
       {3, 1}},
      {"a lookup makes an entry young again",
       3,
       {{1}, {2}, {3}, {1}, {4}, {5}},
       {false, false, false, true, false, false},
       {1, 4, 5}},
      {"an emptied slot is taken before an older full one",
       3,
       {{1}, {2}, {3}, {2, true, false}, {4}},
       {false, false, false, false, false},
       {1, 4, 3}},
      {"an invalidated key keeps its slot and gets a new object",
       2,
       {{1}, {2}, {1, true}, {1}, {2}},
       {false, false, false, true, true},
       {1, 2}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    IntCache cache(c.capacity);
    std::vector<bool> found;
    for (const Request &request : c.requests) {
      found.push_back(Use(cache, request.key, request.invalidate, request.build));
    }
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(Slots(cache), c.slots) << Describe(Slots(cache));
  }
}

// The eviction choice over slot states that lookups alone rarely produce (equal ages occur only
// when the use counter has wrapped, or when a caller fills a slot long after its lookup).
TEST_F(ObjectCacheTest, EvictionPrefersEmptyThenOldestThenFewerHitsThenLowerIndex) {
  struct Slot {
    bool full;
    uint32_t lastUse;
    uint32_t useCount;
  };
  const struct {
    const char *name;
    uint32_t useCounter;
    std::vector<Slot> slots;
    int32_t chosen;
  } cases[] = {
      {"the first empty slot, even before an older one",
       10,
       {{true, 5, 1}, {false, 0, 0}, {true, 1, 1}, {false, 0, 0}},
       1},
      {"the oldest slot", 10, {{true, 8, 1}, {true, 3, 9}, {true, 6, 1}}, 1},
      {"among equal ages the one with fewer hits",
       10,
       {{true, 3, 5}, {true, 3, 2}, {true, 3, 4}},
       1},
      {"among equal ages and hits the lowest index",
       10,
       {{true, 7, 2}, {true, 3, 2}, {true, 3, 2}},
       1},
      {"slot 0 when all were just used and it has the fewest hits",
       10,
       {{true, 10, 1}, {true, 10, 4}},
       0},
      {"a just-used slot 0 at the hit limit gives way to one with fewer hits",
       10,
       {{true, 10, 0xFFFFFFFFu}, {true, 10, 3}},
       1},
      {"ages are unsigned differences across the counter's wrap",
       10,
       {{true, 5, 1}, {true, 0xFFFFFFF0u, 1}},
       1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Entry> entries(c.slots.size());
    for (size_t i = 0; i < c.slots.size(); ++i) {
      if (c.slots[i].full) entries[i].mObject = new CDeviceObject(static_cast<int>(i));
      entries[i].mLastUse = c.slots[i].lastUse;
      entries[i].mUseCount = c.slots[i].useCount;
    }
    EXPECT_EQ(IntCache::FindReplaceableSlot(entries.data(), static_cast<int32_t>(entries.size()),
                                            c.useCounter),
              c.chosen);
  }
}

class ObjectCacheCapacityTest : public ::testing::TestWithParam<int32_t> {
 protected:
  void TearDown() override { EXPECT_EQ(CDeviceObject::sLive, 0); }
};

TEST_P(ObjectCacheCapacityTest, AFullCacheNeverGrowsAndReplacesItsOldestEntry) {
  const int32_t capacity = GetParam();
  IntCache cache(capacity);
  // Keys 16 apart land in consecutive buckets; 4096 apart in the same one.
  for (int32_t i = 0; i < capacity; ++i) EXPECT_FALSE(Use(cache, i * 4096 + (i % 3) * 16));
  for (int32_t i = 1; i < capacity; ++i) EXPECT_TRUE(Use(cache, i * 4096 + (i % 3) * 16));
  EXPECT_EQ(cache.GetCount(), capacity);

  EXPECT_FALSE(Use(cache, -1));
  EXPECT_EQ(cache.GetCount(), capacity);
  EXPECT_EQ(cache.GetSlot(0).mKey, -1);
  EXPECT_EQ(CDeviceObject::sLive, capacity);
  // The evicted key is no longer registered; every other key still is.
  EXPECT_FALSE(Use(cache, 0));
  EXPECT_TRUE(Use(cache, -1));
}

INSTANTIATE_TEST_SUITE_P(RendererCapacities, ObjectCacheCapacityTest,
                         ::testing::Values(16, 64, 256));

TEST_F(ObjectCacheTest, LookupsCountHitsAndRecordTheirTurn) {
  IntCache cache(4);
  Use(cache, 7);
  Use(cache, 8);
  Use(cache, 7);
  EXPECT_EQ(cache.GetUseCounter(), 3u);
  EXPECT_EQ(cache.GetSlot(0).mUseCount, 2u);
  EXPECT_EQ(cache.GetSlot(0).mLastUse, 3u);
  EXPECT_EQ(cache.GetSlot(1).mUseCount, 1u);
  EXPECT_EQ(cache.GetSlot(1).mLastUse, 2u);
  // Invalidation clears the record; the lookup itself then counts once.
  EXPECT_FALSE(Use(cache, 7, true));
  EXPECT_EQ(cache.GetSlot(0).mUseCount, 1u);
  EXPECT_EQ(cache.GetCount(), 2);
}

TEST_F(ObjectCacheTest, ASweepReleasesWhatWasNotUsedSinceThePreviousSweep) {
  IntCache cache(4);
  Use(cache, 1);
  Use(cache, 2);
  Use(cache, 3);
  cache.Sweep();  // everything was used after the previous (initial) mark
  EXPECT_EQ(Slots(cache), (std::vector<int>{1, 2, 3, -1}));

  Use(cache, 2);
  Use(cache, 3);
  cache.Sweep();
  EXPECT_EQ(Slots(cache), (std::vector<int>{-1, 2, 3, -1}));
  EXPECT_EQ(CDeviceObject::sLive, 2);
  // The swept key still has its slot: the lookup finds it empty and the count starts again.
  EXPECT_EQ(cache.GetCount(), 3);
  EXPECT_EQ(cache.GetSlot(0).mUseCount, 0u);
  EXPECT_FALSE(Use(cache, 1));
  EXPECT_EQ(cache.GetSlot(0).mUseCount, 1u);
  EXPECT_EQ(Slots(cache), (std::vector<int>{1, 2, 3, -1}));
}

TEST_F(ObjectCacheTest, TheLastSlotUsedBeforeASweepGoesWithTheNextSweepWhenUnusedSince) {
  IntCache cache(4);
  Use(cache, 1);
  Use(cache, 2);
  cache.Sweep();
  EXPECT_EQ(Slots(cache), (std::vector<int>{1, 2, -1, -1}));
  // Neither was used since: the one used last before the sweep goes as well.
  cache.Sweep();
  EXPECT_EQ(Slots(cache), (std::vector<int>{-1, -1, -1, -1}));
  EXPECT_EQ(CDeviceObject::sLive, 0);
}

TEST_F(ObjectCacheTest, AFullCacheGivesASweptSlotToANewKeyBeforeAnOlderOne) {
  IntCache cache(8);
  for (int key = 0; key < 8; ++key) Use(cache, key);
  Use(cache, 0);
  cache.Sweep();
  for (int key = 0; key < 8; ++key) {
    if (key != 3 && key != 7) Use(cache, key);
  }
  cache.Sweep();  // releases 3 and 7
  for (int key = 0; key < 8; ++key) {
    if (key != 3 && key != 7 && key != 0) Use(cache, key);
  }
  // Slot 0 is now the oldest slot that holds an object, but the swept slot 3 goes first.
  Use(cache, 100);
  EXPECT_EQ(Slots(cache), (std::vector<int>{0, 1, 2, 100, 4, 5, 6, -1}));
  Use(cache, 101);
  EXPECT_EQ(Slots(cache), (std::vector<int>{0, 1, 2, 100, 4, 5, 6, 101}));
  Use(cache, 102);
  EXPECT_EQ(Slots(cache), (std::vector<int>{102, 1, 2, 100, 4, 5, 6, 101}));
}

class CacheSweepTimerTest : public ObjectCacheTest {
 protected:
  CManualClock mClock{1000};
  CAutoClock mInstalled{mClock};
};

TEST_F(CacheSweepTimerTest, SweepsOnlyOnceMoreThanFiveMinutesHavePassed) {
  IntCache cache(4);
  CCacheSweepTimer timer;  // counts from 1000
  Use(cache, 1);
  Use(cache, 2);
  cache.Sweep();
  Use(cache, 2);  // key 1 is now the one not used since the sweep

  mClock.Advance(300000);
  EXPECT_FALSE(timer.SweepIfDue(cache));
  EXPECT_EQ(CDeviceObject::sLive, 2);
  mClock.Advance(1);
  EXPECT_TRUE(timer.SweepIfDue(cache));
  EXPECT_EQ(Slots(cache), (std::vector<int>{-1, 2, -1, -1}));
  EXPECT_EQ(timer.GetLastSweepTime(), 301001u);

  // Counting starts again at the sweep.
  mClock.Advance(300000);
  EXPECT_FALSE(timer.SweepIfDue(cache));
  mClock.Advance(1);
  EXPECT_TRUE(timer.SweepIfDue(cache));
}

TEST_F(CacheSweepTimerTest, TheIntervalIsMeasuredAcrossTheClocksWrap) {
  mClock.Advance(0xFFFFFFFFu - 1000 - 100);  // 100 ms before the 32-bit wrap
  IntCache first(2);
  IntCache second(2);
  CCacheSweepTimer timer;
  for (IntCache *cache : {&first, &second}) {
    Use(*cache, 1);
    Use(*cache, 2);
    cache->Sweep();
    Use(*cache, 2);
  }
  mClock.Advance(300000);
  EXPECT_FALSE(timer.SweepIfDue(first, second));
  mClock.Advance(1);
  EXPECT_TRUE(timer.SweepIfDue(first, second));
  // Both caches were swept.
  EXPECT_EQ(Slots(first), (std::vector<int>{-1, 2}));
  EXPECT_EQ(Slots(second), (std::vector<int>{-1, 2}));
}

// ---- The key of prepared bitmaps ----

class DeviceBitmap : public LRefCountedObject {};

TEST_F(ObjectCacheTest, APreparedBitmapIsKeyedByImageRectangleSizeAndResizeType) {
  BitmapObjectCache<DeviceBitmap> cache(256);
  using Key = CashableBitmapDescriptor<8>;
  const RectT<int32_t> whole{0, 0, 10, 10};

  // Fill the slot of the first key; every other key must find its own slot empty.
  cache.GetEntry(Key{7, whole, 30, 20, kResizeTile}, false) = new DeviceBitmap();
  const struct {
    const char *name;
    Key key;
    bool sameSlot;
  } cases[] = {
      {"the same image, rectangle, size and resize type", {7, whole, 30, 20, kResizeTile}, true},
      {"another resize type at the same size", {7, whole, 30, 20, kResizeStretch}, false},
      {"another fitting again", {7, whole, 30, 20, kResizeCenter}, false},
      {"another width", {7, whole, 31, 20, kResizeTile}, false},
      {"another height", {7, whole, 30, 21, kResizeTile}, false},
      {"another rectangle of the image", {7, {0, 0, 10, 9}, 30, 20, kResizeTile}, false},
      {"another image", {8, whole, 30, 20, kResizeTile}, false},
      {"another part of the destination", {7, whole, 30, 20, kResizeTile, {0, 0, 30, 10}}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!cache.GetEntry(c.key, false).IsNull(), c.sameSlot);
  }
  EXPECT_EQ(cache.GetCount(), 8);
  // The keys of one image are let go together.
  cache.GetEntry(Key{8, whole, 30, 20, kResizeTile}, false) = new DeviceBitmap();
  cache.ReleaseWhere([](const Key &key) { return key.image == 7; });
  EXPECT_TRUE(cache.GetEntry(Key{7, whole, 30, 20, kResizeTile}, false).IsNull());
  EXPECT_FALSE(cache.GetEntry(Key{8, whole, 30, 20, kResizeTile}, false).IsNull());
}

TEST_F(ObjectCacheTest, CutOutsOfOneImageShareABucketButNotAKey) {
  using Key = CashableBitmapDescriptor<8>;
  const Key leftKey{300, {0, 0, 20, 20}, 20, 20, kResizeStretch};
  const Key rightKey{300, {20, 0, 20, 20}, 20, 20, kResizeStretch};
  EXPECT_EQ(Key::GetHashBits(leftKey), Key::GetHashBits(rightKey));
  EXPECT_EQ(Key::GetHashBits(leftKey), Key::GetHashBits(Key{300, {0, 0, 40, 20}, 1, 1, kResizeTile}));
  EXPECT_FALSE(leftKey == rightKey);
  EXPECT_NE(Key::GetHashBits(leftKey), Key::GetHashBits(Key{301, {0, 0, 20, 20}, 20, 20, kResizeStretch}));
  EXPECT_LT(Key::GetHashBits(leftKey), 256u);
}

}  // namespace
}  // namespace ZR
