/*
 * Checks how the byte buffers size their blocks, keep their contents, fill ranges and behave when
 * the heap fails. The plain and the reference-counted buffers are instantiated on one global
 * counting allocator, so a test can tell from its counters whether an operation touched the heap,
 * and can make a chosen allocation fail. The fixture clears those counters before a test, and a
 * test that measures single steps clears them again itself. Resizing and filling run from tables
 * of cases; copying, locking and failure have tests of their own.
 */
#include "ZRFramework/Utilities/Storage/BufferT.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace ZR {
namespace {

// The heap, with every call counted, the blocks still out tracked, and one chosen call made to
// fail.
class CountingAllocator final : public IAllocator {
 public:
  void *Alloc(uint32_t size) override {
    ++allocs;
    return Track(Failing() ? nullptr : std::malloc(size));
  }
  void *AllocZeroed(uint32_t count, uint32_t size) override {
    ++allocs;
    return Track(Failing() ? nullptr : std::calloc(count, size));
  }
  // A failure returns null and leaves the old block valid, as std::realloc does. Size 0 goes
  // through Free, so it counts as a reallocation and, for a non-null block, a free, and it does
  // not use up the failure countdown.
  void *Realloc(void *block, uint32_t size) override {
    ++reallocs;
    if (size == 0) {
      Free(block);
      return nullptr;
    }
    return Failing() ? nullptr : std::realloc(block, size);
  }
  void Free(void *block) override {
    if (block != nullptr) {
      ++frees;
      --live;
    }
    std::free(block);
  }

  int Calls() const { return allocs + reallocs + frees; }
  // Leaves live alone: it is a running balance, and zeroing it while blocks are out would let
  // their later Free drive it negative.
  void Clear() {
    allocs = reallocs = frees = 0;
    failingCall = 0;
  }

  int allocs = 0, reallocs = 0, frees = 0;
  int live = 0;         // blocks allocated and not freed
  int failingCall = 0;  // when above 0: that many allocation calls from now, the last one fails

 private:
  // Counts down and fails once. With failingCall at 2, the first call lowers it to 1 and succeeds,
  // the second lowers it to 0 and fails, and after that the first test stops the countdown, so
  // later calls reach the heap again.
  bool Failing() { return failingCall > 0 && --failingCall == 0; }
  void *Track(void *block) {
    if (block != nullptr) ++live;
    return block;
  }
};

// The buffer templates take their allocator as a function in the argument list, so the counted
// buffers share this one instance and its counters.
CountingAllocator gCounting;
IAllocator *GetCountingAllocator() { return &gCounting; }

// In the resizing cases below, a new block is the requested size rounded up to a multiple of G,
// and K is the spare capacity that Resize tolerates before it shrinks.
template <uint32_t G, uint32_t K>
using Counted = BufferT<G, K, 8, char *, GetCountingAllocator>;
template <uint32_t G, uint32_t K>
using LCounted = LBufferT<G, K, 8, char *, GetCountingAllocator>;

class BufferFixture : public ::testing::Test {
 protected:
  void SetUp() override { gCounting.Clear(); }
};

// ---- Resizing rules ----

struct Step {
  enum Op { kSetSize, kResize } op;
  uint32_t size;
  uint32_t capacity;  // expected afterwards
  bool keepsBlock;    // no allocator call at all
};

struct ResizeCase {
  const char *name;
  std::function<std::unique_ptr<IBuffer, void (*)(IBuffer *)>()> make;
  std::vector<Step> steps;
  friend void PrintTo(const ResizeCase &c, std::ostream *os) { *os << c.name; }
};

template <uint32_t G, uint32_t K>
std::unique_ptr<IBuffer, void (*)(IBuffer *)> Make() {
  // The deleter casts back to the type that new created, so the delete does not depend on how
  // IBuffer declares its destructor.
  return {new Counted<G, K>, [](IBuffer *b) { delete dynamic_cast<Counted<G, K> *>(b); }};
}

class ResizeRules : public BufferFixture, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeRules, GrowToTheRoundedRequestAndShrinkOnlyPastTheTolerance) {
  const ResizeCase &c = GetParam();
  auto buffer = c.make();
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step &step = c.steps[i];
    // Cleared per step, so that Calls() below covers this one operation.
    gCounting.Clear();
    const uint32_t result =
        step.op == Step::kSetSize ? buffer->SetSize(step.size) : buffer->Resize(step.size);
    EXPECT_EQ(result, step.size) << "step " << i;
    EXPECT_EQ(buffer->GetSize(), step.size) << "step " << i;
    EXPECT_EQ(buffer->GetCapacity(), step.capacity) << "step " << i;
    EXPECT_EQ(gCounting.Calls() == 0, step.keepsBlock) << "step " << i;
    EXPECT_EQ(buffer->GetData() == nullptr, step.capacity == 0) << "step " << i;
  }
}

constexpr auto S = Step::kSetSize;
constexpr auto R = Step::kResize;

// Two rules meet in the rows. A block stays if the rounded request equals its capacity: with
// Make<4, 0>, 5 rounds to 8 and keeps the 8, while 4 gets a block of 4. Resize also keeps it while
// the capacity exceeds the unrounded size by no more than K: for Ring, 2048 - 1024 = 1024 is kept,
// but 2048 - 1023 = 1025 is past the tolerance and the block shrinks to 1024. Size 0 follows the
// same arithmetic, so with K at 128, 100 spare bytes stay and 200 are freed.
INSTANTIATE_TEST_SUITE_P(
    Buffers, ResizeRules,
    ::testing::Values(
        ResizeCase{"Text_1_128_ShrinksPast128Spare", Make<1, 128>,
                   {{S, 300, 300, false}, {R, 200, 300, true}, {R, 150, 150, false}}},
        ResizeCase{"Text_1_128_ResizeToZeroKeepsASmallBlock", Make<1, 128>,
                   {{S, 100, 100, false}, {R, 0, 100, true}, {R, 50, 100, true}}},
        ResizeCase{"Text_1_128_ResizeToZeroFreesALargeBlock", Make<1, 128>,
                   {{S, 200, 200, false}, {R, 0, 0, false}, {R, 0, 0, true}}},
        ResizeCase{"Bytes_1_0_EveryChangeReallocates", Make<1, 0>,
                   {{R, 5, 5, false}, {R, 6, 6, false}, {R, 5, 5, false}, {R, 5, 5, true}}},
        ResizeCase{"Words_4_0_KeepsUpToThreeSpare", Make<4, 0>,
                   {{R, 5, 8, false}, {R, 6, 8, true}, {R, 5, 8, true}, {R, 4, 4, false}}},
        ResizeCase{"Project_880_0", Make<880, 0>,
                   {{R, 1, 880, false},
                    {R, 880, 880, true},
                    {R, 881, 1760, false},
                    {R, 880, 880, false}}},
        ResizeCase{"Ring_1024_1024", Make<1024, 1024>,
                   {{R, 2048, 2048, false}, {R, 1024, 2048, true}, {R, 1023, 1024, false}}},
        ResizeCase{"SetSize_KeepsOnlyAnEqualRoundedCapacity", Make<4, 0>,
                   {{S, 6, 8, false}, {S, 7, 8, true}, {S, 3, 4, false}, {S, 0, 0, false},
                    {S, 0, 0, true}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BufferFixture, SetSizeKeepsTheOldBytesOnlyWhenTheBlockStays) {
  Counted<4, 0> buffer;
  buffer.SetSize(8);
  std::memcpy(buffer.GetData(), "abcdefgh", 8);
  buffer.SetSize(5);  // rounds to 8: same block, same bytes
  EXPECT_EQ(std::memcmp(buffer.GetData(), "abcde", 5), 0);
  EXPECT_EQ(buffer.GetTypedData(), buffer.GetData());
}

// With a step of 1 and no tolerance both later calls have to reallocate, so the bytes compared
// have survived a growing and a shrinking block.
TEST_F(BufferFixture, ResizeKeepsTheContents) {
  Counted<1, 0> buffer;
  buffer.Resize(4);
  std::memcpy(buffer.GetData(), "wxyz", 4);
  buffer.Resize(100);
  EXPECT_EQ(std::memcmp(buffer.GetData(), "wxyz", 4), 0);
  buffer.Resize(2);
  EXPECT_EQ(std::memcmp(buffer.GetData(), "wx", 2), 0);
}

TEST_F(BufferFixture, NewBufferIsEmpty) {
  Counted<1, 128> buffer;
  EXPECT_EQ(buffer.GetSize(), 0u);
  EXPECT_EQ(buffer.GetCapacity(), 0u);
  EXPECT_EQ(buffer.GetData(), nullptr);
  EXPECT_EQ(buffer.GetBytePointer(0), nullptr);
  EXPECT_EQ(buffer.FillBytes(0x55, 0, -1), S_OK);
  EXPECT_EQ(buffer.FillWords(0x55, 0, -1), S_OK);
}

TEST_F(BufferFixture, BytePointerOnlyInsideTheSize) {
  Counted<8, 0> buffer;
  buffer.SetSize(5);
  EXPECT_EQ(buffer.GetBytePointer(4), static_cast<uint8_t *>(buffer.GetData()) + 4);
  EXPECT_EQ(buffer.GetBytePointer(5), nullptr);  // inside the capacity, outside the size
}

// ---- Fills ----

struct BufferFillCase {
  const char *name;
  bool words;
  uint32_t offset;
  int32_t count;
  ZRRESULT result;
  const char *after;  // the 5 bytes afterwards, from "....." ('.' is 0x2E)
  friend void PrintTo(const BufferFillCase &c, std::ostream *os) { *os << c.name; }
};

class Fills : public BufferFixture, public ::testing::WithParamInterface<BufferFillCase> {};

TEST_P(Fills, WriteOnlyInsideTheBuffer) {
  const BufferFillCase &c = GetParam();
  Counted<1, 0> buffer;
  buffer.SetSize(5);
  std::memset(buffer.GetData(), '.', 5);
  // The word is stored low byte first, so 0x5958 appears in memory as 0x58 'X' and then 0x59 'Y'.
  const ZRRESULT result =
      c.words ? buffer.FillWords(0x5958 /* "XY" */, c.offset, c.count)
              : buffer.FillBytes('X', c.offset, c.count);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(std::string(static_cast<const char *>(buffer.GetData()), 5), c.after);
}

// Offsets are in bytes for the word fills too, and a count of -1 means up to the end. From offset
// 0, five bytes hold two words and the fifth keeps its dot; three words would need six bytes, so
// the fill is refused with nothing written. Offset 5 is the end and gives a valid empty range,
// while 6 is an error even with -1.
INSTANTIATE_TEST_SUITE_P(
    Buffers, Fills,
    ::testing::Values(
        BufferFillCase{"BytesToTheEnd", false, 2, -1, S_OK, "..XXX"},
        BufferFillCase{"BytesCounted", false, 1, 2, S_OK, ".XX.."},
        BufferFillCase{"BytesNoneAtTheEnd", false, 5, 0, S_OK, "....."},
        BufferFillCase{"BytesToTheEndFromTheEnd", false, 5, -1, S_OK, "....."},
        BufferFillCase{"BytesStartPastTheEnd", false, 6, -1, E_INVALIDARG, "....."},
        BufferFillCase{"BytesRangePastTheEnd", false, 2, 4, E_INVALIDARG, "....."},
        BufferFillCase{"WordsToTheEndLeaveTheOddByte", true, 0, -1, S_OK, "XYXY."},
        BufferFillCase{"WordsFromAnOddOffset", true, 1, -1, S_OK, ".XYXY"},
        BufferFillCase{"WordsOneCounted", true, 2, 1, S_OK, "..XY."},
        BufferFillCase{"WordsThreeDoNotFit", true, 0, 3, E_INVALIDARG, "....."},
        BufferFillCase{"WordsStartPastTheEnd", true, 6, -1, E_INVALIDARG, "....."}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- The reference-counted buffer ----

TEST_F(BufferFixture, ReserveIsKeptOnlyWithinTheTolerance) {
  // The reserve is judged by the spare room it leaves: 100 - 10 = 90 is within 128 and stays, 1000
  // - 10 = 990 is not and the capacity ends up at the bare 10.
  struct Case {
    uint32_t size, reserve, capacity;
  } cases[] = {{10, 1000, 10}, {10, 100, 100}, {10, 0, 10}, {0, 100, 100}, {0, 1000, 0}};
  for (const Case &c : cases) {
    RCPtr<LCounted<1, 128>> buffer(new LCounted<1, 128>(c.size, c.reserve, true));
    EXPECT_EQ(buffer->GetCapacity(), c.capacity) << c.size << "/" << c.reserve;
    EXPECT_EQ(buffer->GetSize(), c.size);
    const std::vector<char> zeros(c.size, 0);
    if (c.size != 0) {
      EXPECT_EQ(std::memcmp(buffer->GetData(), zeros.data(), c.size), 0);
    }
  }
}

// The copy has the requested size whatever the source can supply, and the rest is zero. From
// offset 2 of ten bytes, a copy of 20 gets 8 bytes and 12 zeros; offset 10 is the end, so nothing
// is copied.
TEST_F(BufferFixture, ResizedCopyTakesTheBytesFromTheOffsetOn) {
  RCPtr<LCounted<1, 128>> source(new LCounted<1, 128>(10, 0, true));
  std::memcpy(source->GetData(), "0123456789", 10);
  struct Case {
    uint32_t size, offset;
    std::string bytes;
  } cases[] = {{4, 2, "2345"},
               {20, 2, std::string("23456789") + std::string(12, '\0')},
               {8, 10, std::string(8, '\0')},
               {0, 0, ""}};
  for (const Case &c : cases) {
    RCPtr<LIBuffer> copy = source->CreateResizedCopy(c.size, c.offset);
    ASSERT_FALSE(copy.IsNull());
    EXPECT_NE(copy.Get(), static_cast<LIBuffer *>(source.Get()));
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(copy->GetSize(), c.size);
    EXPECT_EQ(std::string(static_cast<const char *>(copy->GetData()), c.size), c.bytes)
        << c.size << "/" << c.offset;
  }
}

TEST_F(BufferFixture, CopyOfALockedBufferIsAnEqualShareableBuffer) {
  RCPtr<LCounted<1, 128>> source(new LCounted<1, 128>(3, 0, false));
  std::memcpy(source->GetData(), "abc", 3);
  // Has to come before the second pointer is made, since the copy is taken while that pointer is
  // constructed.
  source->SetUnshareable(true);
  ConstRCPtr<LIBuffer> second(source);  // takes a copy, not the locked buffer
  ASSERT_NE(second.Get(), static_cast<LIBuffer *>(source.Get()));
  EXPECT_TRUE(second->IsShareable());
  EXPECT_EQ(second->GetSize(), 3u);
  EXPECT_EQ(std::memcmp(second->GetData(), "abc", 3), 0);
  EXPECT_EQ(source->GetRefCount(), 1);
}

// ---- Exhausted heap ----

TEST_F(BufferFixture, FailedAllocationRaisesBadAllocAndLeavesAConsistentBuffer) {
  Counted<1, 0> buffer;
  buffer.SetSize(4);
  std::memcpy(buffer.GetData(), "keep", 4);

  gCounting.failingCall = 1;
  try {
    buffer.Resize(64);
    FAIL() << "nothing raised";
  } catch (const std::bad_alloc &e) {
    EXPECT_STREQ(e.what(), "bad allocation");
  }
  // A failed reallocation keeps the old block and its bytes.
  EXPECT_EQ(buffer.GetSize(), 4u);
  EXPECT_EQ(buffer.GetCapacity(), 4u);
  EXPECT_EQ(std::memcmp(buffer.GetData(), "keep", 4), 0);

  // SetSize gives up the old block first; after a failure the buffer is empty, not dangling.
  gCounting.failingCall = 1;
  EXPECT_THROW(buffer.SetSize(64), std::bad_alloc);
  EXPECT_EQ(buffer.GetSize(), 0u);
  EXPECT_EQ(buffer.GetCapacity(), 0u);
  EXPECT_EQ(buffer.GetData(), nullptr);
  // The failure countdown has run out by now, so this succeeds and shows that the emptied buffer
  // can be used again.
  buffer.Resize(3);
  EXPECT_EQ(buffer.GetCapacity(), 3u);
}

// A reserve of 1000 takes two allocation calls, because the excess is cut back to 10 during
// construction. If the second fails, the first block must be released on the way out: the
// destructor of an object whose constructor threw does not run.
TEST_F(BufferFixture, FailedAllocationInConstructionRaisesBadAllocAndKeepsNothing) {
  using Text = LCounted<1, 128>;
  struct Case {
    uint32_t size, reserve;
    int failingCall;
  } cases[] = {{10, 0, 1}, {10, 100, 1}, {10, 1000, 1}, {10, 1000, 2}};
  for (const Case &c : cases) {
    gCounting.Clear();
    const int liveBefore = gCounting.live;
    gCounting.failingCall = c.failingCall;
    EXPECT_THROW({ Text buffer(c.size, c.reserve, true); }, std::bad_alloc)
        << c.reserve << " / call " << c.failingCall;
    EXPECT_EQ(gCounting.live, liveBefore);
  }
}

TEST_F(BufferFixture, SizeWhoseRoundingLeavesThe32BitRangeRaisesBadAlloc) {
  Counted<1024, 1024> buffer;
  // UINT32_MAX - 10 rounded up to a multiple of 1024 is 2^32, which wraps to 0 in 32 bits. The
  // zero call count below shows that the request is refused before the heap is asked.
  EXPECT_THROW(buffer.Resize(UINT32_MAX - 10), std::bad_alloc);
  EXPECT_EQ(buffer.GetCapacity(), 0u);
  EXPECT_EQ(gCounting.Calls(), 0);
}

TEST(SystemAllocator, IsTheOneHeapAllocator) {
  IAllocator *allocator = GetSystemAllocator();
  ASSERT_NE(allocator, nullptr);
  EXPECT_EQ(allocator, GetSystemAllocator());
  auto *zeroed = static_cast<uint8_t *>(allocator->AllocZeroed(4, 4));
  ASSERT_NE(zeroed, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(zeroed[i], 0);
  // Size 0 gives the block back, so it must not be freed again below.
  EXPECT_EQ(allocator->Realloc(zeroed, 0), nullptr);  // freed
  allocator->Free(nullptr);
}

}  // namespace
}  // namespace ZR
