/*
 * Checks a pool that hands out blocks of storage and keeps freed ones for reuse, last freed first.
 * The parameterised tests run the same single-threaded rules with and without the lock, following
 * the number of blocks the pool has made and how many of them are free. Later tests cover a
 * reference-counted class whose objects live in such a pool, and threads that take and return
 * blocks at the same time.
 */
#include "ZRFramework/Utilities/Storage/ReuseAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ZRFramework/ObjectBase/RefCountedObject.h"

namespace ZR {
namespace {

struct Block {
  char bytes[24];
};

// Every single-threaded rule holds with and without the pool's lock.
class ReuseAllocatorRules : public ::testing::TestWithParam<bool> {
 protected:
  // Each test gets a fresh fixture and so an empty pool, which lets the tests expect absolute
  // counts.
  ReuseAllocator<Block, 4> mPool{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Locking, ReuseAllocatorRules, ::testing::Values(false, true),
                         [](const auto &info) {
                           // These become part of the test names, where GoogleTest accepts
                           // letters, digits and underscores but no spaces.
                           return info.param ? "ThreadSafe" : "UiThreadOnly";
                         });

TEST_P(ReuseAllocatorRules, FirstBlockIsReusedAfterItWasFreed) {
  void *first = mPool.Alloc();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(mPool.GetBlockCount(), 1);
  // The block count covers blocks in use as well as free ones, so blocks minus free is the number
  // handed out: 1 - 0 here.
  EXPECT_EQ(mPool.GetFreeCount(), 0);
  mPool.Free(first);
  EXPECT_EQ(mPool.GetFreeCount(), 1);
  EXPECT_EQ(mPool.Alloc(), first);
  EXPECT_EQ(mPool.GetBlockCount(), 1);
}

TEST_P(ReuseAllocatorRules, LastFreedIsReusedFirst) {
  void *a = mPool.Alloc();
  void *b = mPool.Alloc();
  ASSERT_NE(a, b);
  mPool.Free(a);
  mPool.Free(b);
  EXPECT_EQ(mPool.Alloc(), b);
  EXPECT_EQ(mPool.Alloc(), a);
  EXPECT_EQ(mPool.GetBlockCount(), 2);
}

TEST_P(ReuseAllocatorRules, PoolGrowsToThePeakNumberAliveAndNoFurther) {
  for (const int peak : {1, 3, 100}) {
    ReuseAllocator<Block, 4> pool(GetParam());
    // The first round makes the blocks; the next two must be served from the freed ones, so the
    // count stays at the peak.
    for (int round = 0; round < 3; ++round) {
      std::vector<void *> alive;
      for (int i = 0; i < peak; ++i) {
        alive.push_back(pool.Alloc());
        // This also overwrites whatever the pool may have kept in the block while it was free, so
        // the pool cannot rely on those bytes once a block is out.
        std::memset(alive.back(), i, sizeof(Block));  // every block is writable in full
      }
      // A set drops duplicates, so its size equals the peak only if no address was handed out
      // twice.
      EXPECT_EQ(std::set<void *>(alive.begin(), alive.end()).size(), size_t(peak));
      for (void *block : alive) pool.Free(block);
      EXPECT_EQ(pool.GetBlockCount(), peak) << "peak " << peak << ", round " << round;
      EXPECT_EQ(pool.GetFreeCount(), peak);
    }
  }
}

TEST_P(ReuseAllocatorRules, MemoryThatIsNotThePoolsGoesBackToTheHeap) {
  // Stays out during the foreign release, so that the pool has a block of its own to tell apart
  // from the foreign one.
  void *own = mPool.Alloc();
  // Memory of the heap, at an address the pool has never seen; the address sanitizer reports a
  // release that does not match its allocation.
  void *foreign = ::operator new(sizeof(Block));
  mPool.Free(foreign);
  EXPECT_EQ(mPool.GetBlockCount(), 1);
  EXPECT_EQ(mPool.GetFreeCount(), 0);
  // Null is accepted and must not be counted as a free block.
  mPool.Free(nullptr);
  EXPECT_EQ(mPool.GetFreeCount(), 0);
  mPool.Free(own);
  EXPECT_EQ(mPool.GetFreeCount(), 1);
}

TEST_P(ReuseAllocatorRules, BlockFreedTwiceIsHandedOutOnce) {
  void *block = mPool.Alloc();
  mPool.Free(block);
  // The second call must change nothing. A block listed twice would be handed to two owners by the
  // next two calls of Alloc.
  mPool.Free(block);
  EXPECT_EQ(mPool.GetFreeCount(), 1);
  void *first = mPool.Alloc();
  void *second = mPool.Alloc();
  EXPECT_EQ(first, block);
  EXPECT_NE(second, block);
  EXPECT_EQ(mPool.GetBlockCount(), 2);
}

struct Fragile {
  explicit Fragile(bool fail) {
    if (fail) throw std::runtime_error("no");
  }
  int value = 3;
};

TEST_P(ReuseAllocatorRules, StorageComesBackWhenTheConstructorRaises) {
  ReuseAllocator<Fragile, 4> pool(GetParam());
  // New takes a block before it runs the constructor, so when that raises the block must go back:
  // one made, one free. The next New then uses it.
  EXPECT_THROW(pool.New(true), std::runtime_error);
  EXPECT_EQ(pool.GetBlockCount(), 1);
  EXPECT_EQ(pool.GetFreeCount(), 1);
  Fragile *made = pool.New(false);
  EXPECT_EQ(made->value, 3);
  EXPECT_EQ(pool.GetFreeCount(), 0);
  // Free deals with the storage alone, so the destructor has to be run by hand first.
  made->~Fragile();
  pool.Free(made);
}

// ---- A pooled class ----

class LPooledValue : public virtual LRefCountedObject,
                     public ReusePooledT<LPooledValue, 4, true> {
 public:
  static RCPtr<LPooledValue> Create(int value) {
    return RCPtr<LPooledValue>(GetPool().New(value));
  }
  // Public so that a test can make one on the heap, as code that bypasses Create would.
  explicit LPooledValue(int value) : mValue(value) {}
  int mValue;
};

TEST(ReusePooled, LastReleaseReturnsTheObjectToItsPool) {
  auto &pool = LPooledValue::GetPool();
  void *address;
  {
    RCPtr<LPooledValue> value = LPooledValue::Create(7);
    EXPECT_EQ(value->mValue, 7);
    // Only the address is kept, for the comparison below; the object is gone at the end of this
    // block.
    address = value.Get();
  }
  // The pool belongs to the class and is shared by the tests of this program, so the counts are
  // compared with a reading taken here and not with fixed numbers.
  const int32_t blocks = pool.GetBlockCount();
  const int32_t free = pool.GetFreeCount();
  ASSERT_GE(free, 1);
  RCPtr<LPooledValue> again = LPooledValue::Create(8);
  EXPECT_EQ(static_cast<void *>(again.Get()), address);
  EXPECT_EQ(again->mValue, 8);
  EXPECT_EQ(pool.GetBlockCount(), blocks);
  EXPECT_EQ(pool.GetFreeCount(), free - 1);
}

TEST(ReusePooled, ObjectMadeWithPlainNewGoesBackToTheHeap) {
  auto &pool = LPooledValue::GetPool();
  const int32_t blocks = pool.GetBlockCount();
  const int32_t free = pool.GetFreeCount();
  { RCPtr<LPooledValue> heapValue(new LPooledValue(1)); }
  EXPECT_EQ(pool.GetBlockCount(), blocks);
  EXPECT_EQ(pool.GetFreeCount(), free) << "the heap object did not join the pool";
}

TEST(ReusePooled, ObjectReleasedDuringExitStillFindsItsPool) {
  // Destroyed with the other static objects after main has returned; the pool is never
  // destroyed, so the release finds it intact whatever the order of destruction.
  static RCPtr<LPooledValue> releasedAtExit;
  // The release happens after the test has reported its result, so a fault there would show when
  // the program exits and not as a failed expectation.
  releasedAtExit = LPooledValue::Create(9);
  EXPECT_EQ(releasedAtExit->mValue, 9);
}

TEST(ReuseAllocator, ThreadSafePoolNeverHandsOneBlockToTwoOwners) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 5000;
  ReuseAllocator<Block, 16> pool(true);
  std::mutex heldMutex;
  std::set<void *> held;  // guarded by heldMutex: the blocks handed out and not yet freed
  std::atomic<int> sharedBlocks{0};
  std::atomic<int> corrupted{0};

  auto work = [&](int thread) {
    for (int round = 0; round < kRounds; ++round) {
      auto *block = static_cast<Block *>(pool.Alloc());
      {
        std::lock_guard<std::mutex> guard(heldMutex);
        // insert reports false when the address is already in the set, which means another thread
        // still owns this block.
        if (!held.insert(block).second) sharedBlocks.fetch_add(1);
      }
      std::memset(block->bytes, thread, sizeof(block->bytes));
      // Gives the other threads a chance to write between filling and checking. Each fills with
      // its own number, 1 to 4, so a foreign byte shows a shared block.
      std::this_thread::yield();
      for (char byte : block->bytes) {
        if (byte != static_cast<char>(thread)) {
          corrupted.fetch_add(1);
          break;
        }
      }
      {
        std::lock_guard<std::mutex> guard(heldMutex);
        // Must come before Free: once freed, the block may go to another thread at once, and
        // finding it still listed would be counted as sharing.
        held.erase(block);
      }
      pool.Free(block);
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) threads.emplace_back(work, i + 1);
  for (auto &thread : threads) thread.join();

  EXPECT_EQ(sharedBlocks.load(), 0);
  EXPECT_EQ(corrupted.load(), 0);
  // Each thread holds at most one block at a time, so four threads never need more than four,
  // however many rounds they run.
  EXPECT_LE(pool.GetBlockCount(), kThreads) << "never more blocks than owners at one time";
  EXPECT_EQ(pool.GetFreeCount(), pool.GetBlockCount());
}

}  // namespace
}  // namespace ZR
