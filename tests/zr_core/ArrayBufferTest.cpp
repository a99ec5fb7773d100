/*
 * Checks three array classes that keep plain values in raw storage: one on a heap block, one that
 * holds short contents inside the object, and one with a fixed limit of eight. The tests act
 * through the shared array interface, with one helper loading the elements and another copying
 * them out for comparison with a vector. Tables drive the single operations and the fills; the
 * other tests follow capacity, data pointers and zeroing as arrays grow and shrink. One allocator
 * object is shared through a plain function, so a test that makes it fail has to switch it back.
 */
#include "ZRFramework/Utilities/Storage/ArrayBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "ZRFramework/Utilities/Storage/ArrayBufferM.h"
#include "ZRFramework/Utilities/Storage/MidiMessage.h"
#include "ZRFramework/Utilities/Storage/SimpleFixedArray.h"

namespace ZR {
namespace {

template <class T>
std::vector<T> Items(IArray<T> &array) {
  std::vector<T> items;
  for (int32_t i = 0; i < array.GetCount(); ++i) items.push_back(*array.GetItemPtr(i));
  return items;
}

// Starts from a count of zero and appends one value at a time, so loading an array also runs its
// growth step by step.
template <class T>
void Fill(IArray<T> &array, const std::vector<T> &values) {
  array.SetCount(0);
  for (T value : values) array.AddItem(value);
}

// The heap, with a switch that makes every allocation fail.
class FailingAllocator final : public IAllocator {
 public:
  void *Alloc(uint32_t size) override { return failing ? nullptr : std::malloc(size); }
  void *AllocZeroed(uint32_t count, uint32_t size) override {
    return failing ? nullptr : std::calloc(count, size);
  }
  // Size zero releases the block and is handled before the switch is looked at, so an array can
  // give up its memory even while allocations fail. It is spelled out because the C library leaves
  // realloc with size zero to the implementation.
  void *Realloc(void *block, uint32_t size) override {
    if (size == 0) {
      std::free(block);
      return nullptr;
    }
    // A null result leaves the old block allocated and unchanged, as realloc itself does on
    // failure, so the caller still owns it.
    return failing ? nullptr : std::realloc(block, size);
  }
  void Free(void *block) override { std::free(block); }

  bool failing = false;
};
FailingAllocator gFailing;
// The array template takes its allocator as a function, which is why the object has to be
// reachable without any argument.
IAllocator *GetFailingAllocator() { return &gFailing; }

// ---- ArrayBuffer ----

using IntBuffer = ArrayBuffer<int, 1, 0>;

struct BufferCase {
  const char *name;
  std::vector<int> start;
  enum Op { kSetCount, kInsertItems, kRemoveItems, kInsertItem, kAddItem } op;
  uint32_t index;
  // The element for kInsertItem and kAddItem, a number of elements for the other operations.
  int32_t value;
  int32_t result;
  std::vector<int> after;
};

class ArrayBufferOperationTest : public ::testing::TestWithParam<BufferCase> {};

TEST_P(ArrayBufferOperationTest, GivesTheResultAndTheElements) {
  const BufferCase &c = GetParam();
  IntBuffer array;
  Fill<int>(array, c.start);
  int32_t result = 0;
  switch (c.op) {
    case BufferCase::kSetCount: result = array.SetCount(c.value); break;
    case BufferCase::kInsertItems: result = array.InsertItems(c.index, c.value); break;
    case BufferCase::kRemoveItems: result = array.RemoveItems(c.index, c.value); break;
    case BufferCase::kInsertItem: result = array.InsertItem(c.index, c.value); break;
    case BufferCase::kAddItem: result = array.AddItem(c.value); break;
  }
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(Items<int>(array), c.after);
}

// A count of zero is accepted at any index: InsertItems(5, 0) on four elements returns 4, while
// InsertItems(5, 1) gives E_INVALIDARG. Single inserts and appends return the new count here, so
// adding 4 to {1} returns 2, not the index 1.
const BufferCase kBufferCases[] = {
    {"SetCountOnEmptyGivesZeros", {}, BufferCase::kSetCount, 0, 3, 3, {0, 0, 0}},
    {"InsertItemsOpensZeros", {7, 8}, BufferCase::kInsertItems, 1, 2, 4, {7, 0, 0, 8}},
    {"InsertItemsAtTheEnd", {7, 8}, BufferCase::kInsertItems, 2, 1, 3, {7, 8, 0}},
    {"InsertNothingAnywhere", {7, 0, 0, 8}, BufferCase::kInsertItems, 5, 0, 4, {7, 0, 0, 8}},
    {"InsertItemsPastTheEnd", {7, 0, 0, 8}, BufferCase::kInsertItems, 5, 1, E_INVALIDARG,
     {7, 0, 0, 8}},
    {"RemoveItemsMiddle", {7, 0, 0, 8}, BufferCase::kRemoveItems, 1, 2, 2, {7, 8}},
    {"RemoveNothingAnywhere", {7, 8}, BufferCase::kRemoveItems, 3, 0, 2, {7, 8}},
    {"RemoveItemsPastTheEnd", {7, 8}, BufferCase::kRemoveItems, 1, 2, E_INVALIDARG, {7, 8}},
    {"InsertItemReturnsTheNewCount", {1, 2}, BufferCase::kInsertItem, 2, 5, 3, {1, 2, 5}},
    {"InsertItemInFront", {1, 2}, BufferCase::kInsertItem, 0, 5, 3, {5, 1, 2}},
    {"InsertItemPastTheEnd", {1, 2}, BufferCase::kInsertItem, 3, 5, E_INVALIDARG, {1, 2}},
    {"AddItemReturnsTheNewCount", {1}, BufferCase::kAddItem, 0, 4, 2, {1, 4}},
};
// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ArrayBufferOperationTest, ::testing::ValuesIn(kBufferCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A refused removal must leave the output variable alone; 42 is a value that no element has.
TEST(ArrayBufferTest, RemoveItemChecksTheIndexBeforeReading) {
  IntBuffer array;
  int out = 42;
  EXPECT_EQ(array.RemoveLastItem(out), E_INVALIDARG);
  Fill<int>(array, {1, 2});
  EXPECT_EQ(array.RemoveItem(2, out), E_INVALIDARG);
  EXPECT_EQ(out, 42);
  EXPECT_EQ(array.RemoveItem(0, out), 1);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(Items<int>(array), (std::vector<int>{2}));
}

TEST(ArrayBufferTest, ProjectBlockIsOneZeroedAllocation) {
  ArrayBuffer<unsigned char, 880, 0> array;
  EXPECT_EQ(array.SetCount(880), 880);
  // Capacity is counted in bytes, which for this element type equals the element count.
  EXPECT_EQ(array.GetCapacity(), 880u);
  for (int i = 0; i < 880; ++i) ASSERT_EQ(*array.GetItemPtr(i), 0) << i;
  EXPECT_EQ(array.SetCount(1), 1);
  EXPECT_EQ(array.GetCapacity(), 880u);  // 879 spare bytes are tolerated
  // Zero is the exception to keeping spare room: the block is released and the data pointer
  // becomes null.
  EXPECT_EQ(array.SetCount(0), 0);
  EXPECT_EQ(array.GetCapacity(), 0u);
  EXPECT_EQ(array.GetData(), nullptr);
}

TEST(ArrayBufferTest, GrowingWithinTheKeptBlockClearsOldElements) {
  ArrayBuffer<int, 4, 0> array;
  Fill<int>(array, {1, 2, 3, 4});
  EXPECT_EQ(array.SetCount(1), 1);
  EXPECT_EQ(array.GetCapacity(), 16u);  // kept: three spare elements are within the step
  // The count goes from 1 back to 4 inside the same 16 bytes. The old 2, 3 and 4 would reappear if
  // growth cleared only newly allocated memory.
  EXPECT_EQ(array.SetCount(4), 4);
  EXPECT_EQ(Items<int>(array), (std::vector<int>{1, 0, 0, 0}));

  ArrayBuffer<double, 1, 0> doubles;
  doubles.AddItem(1.5);
  EXPECT_EQ(doubles.SetCount(3), 3);
  EXPECT_EQ(Items<double>(doubles), (std::vector<double>{1.5, 0.0, 0.0}));
}

// Only an old element is read after growing from two to three; nothing is asserted about the value
// of the new one.
TEST(ArrayBufferTest, ResizeItemsKeepsElementsAndReportsTheCount) {
  IntBuffer array;
  Fill<int>(array, {3, 4});
  EXPECT_EQ(array.ResizeItems(3), 3);
  EXPECT_EQ(*array.GetItemPtr(1), 4);
  EXPECT_EQ(array.ResizeItems(-1), E_INVALIDARG);
}

TEST(ArrayBufferTest, CopiesHoldTheirOwnBlock) {
  IntBuffer array;
  Fill<int>(array, {1, 2, 3});
  IntBuffer copy(array);
  // Different data pointers show a deep copy, so neither array can change or release the other's
  // elements.
  EXPECT_NE(copy.GetData(), array.GetData());
  EXPECT_EQ(Items<int>(copy), (std::vector<int>{1, 2, 3}));
  IntBuffer assigned;
  assigned = copy;
  EXPECT_EQ(Items<int>(assigned), (std::vector<int>{1, 2, 3}));
}

TEST(ArrayBufferTest, SevenByteConstructorAppendsInOrder) {
  ArrayBuffer<signed char, 1, 0> bytes(1, 2, 3, 4, 5, 6, 7);
  EXPECT_EQ(Items<signed char>(bytes), (std::vector<signed char>{1, 2, 3, 4, 5, 6, 7}));
}

// Growth has to obtain its memory before it alters the count or shifts elements; otherwise the
// failed insertion at 0 would leave {1, 2} damaged.
TEST(ArrayBufferTest, ExhaustedHeapRaisesBadAllocAndKeepsTheElements) {
  ArrayBuffer<int, 1, 0, 1, 8, GetFailingAllocator> array;
  Fill<int>(array, {1, 2});
  gFailing.failing = true;
  EXPECT_THROW(array.AddItem(3), std::bad_alloc);
  EXPECT_THROW(array.InsertItems(0, 2), std::bad_alloc);
  // Heap requests work again from here, so the exception below can come only from the size check.
  gFailing.failing = false;
  EXPECT_EQ(Items<int>(array), (std::vector<int>{1, 2}));

  // A count whose byte size does not fit the buffer is refused before any allocation.
  try {
    // With four-byte elements this is 0x7FFFFFFF * 4 = 0x1FFFFFFFC bytes, more than the
    // allocator's 32-bit size argument can carry.
    array.SetCount(0x7FFFFFFF);
    FAIL() << "no exception";
  } catch (const std::bad_alloc &e) {
    // The standard leaves this text to the implementation, so the test pins the exact wording as
    // part of the array's behaviour.
    EXPECT_STREQ(e.what(), "bad allocation");
  }
  EXPECT_EQ(array.GetCount(), 2);
}

// ---- ArrayBufferM ----

using Message = ArrayBufferM<signed char, 3, 1, 0>;
// 0x90 is 144, beyond a signed char, so it is stored as -112. Without the cast the braced lists
// below would be rejected as narrowing.
constexpr signed char kNoteOn = static_cast<signed char>(0x90);

// Tells inline storage from a heap block. The range is half open: an address just past the object
// counts as outside.
bool IsInside(const void *pointer, const void *object, size_t size) {
  const auto *p = static_cast<const unsigned char *>(pointer);
  const auto *o = static_cast<const unsigned char *>(object);
  return p >= o && p < o + size;
}

TEST(ArrayBufferMTest, ShortMessagesStayInline) {
  Message message;
  EXPECT_TRUE(IsInside(message.GetData(), &message, sizeof(message)));
  for (signed char byte : std::vector<signed char>{kNoteOn, 0x3C, 0x7F}) {
    message.AddItem(byte);
  }
  EXPECT_EQ(message.GetCount(), 3);
  // Capacity covers the heap block only, so three inline elements still report zero.
  EXPECT_EQ(message.GetCapacity(), 0u);
  EXPECT_TRUE(IsInside(message.GetData(), &message, sizeof(message)));

  // The fourth element exceeds the three inline places and moves the whole content to a block.
  message.AddItem(0x10);
  EXPECT_EQ(message.GetCount(), 4);
  EXPECT_EQ(message.GetCapacity(), 4u);
  EXPECT_FALSE(IsInside(message.GetData(), &message, sizeof(message)));
  EXPECT_EQ(Items<signed char>(message),
            (std::vector<signed char>{kNoteOn, 0x3C, 0x7F, 0x10}));

  // Two elements remain, which fit inline again, so the block is given up and the bytes move back
  // into the object.
  EXPECT_EQ(message.RemoveItems(1, 2), 2);
  EXPECT_EQ(message.GetCapacity(), 0u);
  EXPECT_TRUE(IsInside(message.GetData(), &message, sizeof(message)));
  EXPECT_EQ(Items<signed char>(message), (std::vector<signed char>{kNoteOn, 0x10}));
}

// Working at the front shifts all elements each time, and six elements cross the inline limit of
// three in both directions. The vector repeats each step as the reference.
TEST(ArrayBufferMTest, ElementsSurviveEveryMoveBetweenInlineAndBlock) {
  ArrayBufferM<int, 3, 1, 0> array;
  std::vector<int> expected;
  for (int i = 1; i <= 6; ++i) {
    array.InsertItem(0, i);
    expected.insert(expected.begin(), i);
    ASSERT_EQ(Items<int>(array), expected) << i;
  }
  int out = 0;
  while (array.GetCount() > 0) {
    // The vector still has its old size here, hence the minus one. The assertion must end the test
    // on failure, since a removal that does nothing would keep the loop running forever.
    ASSERT_EQ(array.RemoveItem(0, out), static_cast<int32_t>(expected.size()) - 1);
    EXPECT_EQ(out, expected.front());
    expected.erase(expected.begin());
    ASSERT_EQ(Items<int>(array), expected);
  }
  EXPECT_EQ(array.GetCapacity(), 0u);
}

TEST(ArrayBufferMTest, GrowingInlineClearsTheNewElements) {
  Message message;
  Fill<signed char>(message, {5, 6, 7});
  // Emptying the message can leave 5, 6 and 7 in the inline bytes, so the next growth has to clear
  // them.
  message.SetCount(0);
  EXPECT_EQ(message.SetCount(2), 2);
  EXPECT_EQ(Items<signed char>(message), (std::vector<signed char>{0, 0}));
  // And into a block, the inline elements come along and the rest is zero.
  *message.GetItemPtr(0) = 9;
  EXPECT_EQ(message.SetCount(5), 5);
  EXPECT_EQ(Items<signed char>(message), (std::vector<signed char>{9, 0, 0, 0, 0}));
}

struct FillCase {
  const char *name;
  int32_t count;  // elements before the fill
  bool words;
  uint32_t offset;
  // The number of units to fill, where -1 means as many whole units as fit up to the end.
  int32_t fillCount;
  ZRRESULT result;
  std::vector<signed char> after;
};

class ArrayBufferMFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(ArrayBufferMFillTest, FillsActOnTheElementsWhereverTheyAre) {
  const FillCase &c = GetParam();
  Message message;
  message.SetCount(c.count);
  // Both bytes of the word are 1, so the expected elements do not depend on byte order.
  const ZRRESULT result = c.words ? message.FillWords(0x0101, c.offset, c.fillCount)
                                  : message.FillBytes(1, c.offset, c.fillCount);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(Items<signed char>(message), c.after);
}

// The limit is the element count, not the storage: two bytes at offset 1 would fit the three
// inline places but pass the count of 2. Filling three bytes with words writes one whole word and
// leaves the odd last byte at zero.
const FillCase kFillCases[] = {
    {"InlineBytesToTheEnd", 3, false, 1, -1, S_OK, {0, 1, 1}},
    {"InlineBytesPastTheCount", 2, false, 1, 2, E_INVALIDARG, {0, 0}},
    {"InlineBytesNothingAtTheEnd", 2, false, 2, 0, S_OK, {0, 0}},
    {"InlineWordsToTheEnd", 3, true, 0, -1, S_OK, {1, 1, 0}},
    {"InlineWordsPastTheCount", 3, true, 2, 1, E_INVALIDARG, {0, 0, 0}},
    {"BlockBytes", 4, false, 2, 2, S_OK, {0, 0, 1, 1}},
    {"BlockWordsPastTheEnd", 4, true, 2, 2, E_INVALIDARG, {0, 0, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ArrayBufferMFillTest, ::testing::ValuesIn(kFillCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ArrayBufferMTest, EightByteConstructorAndCopies) {
  Message message(1, 2, 3, 4, 5, 6, 7, 8);
  EXPECT_EQ(Items<signed char>(message), (std::vector<signed char>{1, 2, 3, 4, 5, 6, 7, 8}));
  Message copy(message);
  EXPECT_EQ(Items<signed char>(copy), Items<signed char>(message));

  MidiMessage noteOn;
  Fill<signed char>(noteOn, {kNoteOn, 0x3C, 0x7F});
  MidiMessage copied(noteOn);
  // The copy's data pointer must lead into the copy itself; one taken over from the source would
  // still lead into noteOn.
  EXPECT_TRUE(IsInside(copied.GetData(), &copied, sizeof(copied)));
  EXPECT_EQ(Items<signed char>(copied), Items<signed char>(noteOn));
}

// ---- SimpleFixedArray ----

TEST(SimpleFixedArrayTest, NeverHoldsMoreThanEight) {
  SimpleFixedArray<signed char, 8> array(6);
  EXPECT_NE(array.GetData(), nullptr);
  EXPECT_EQ(array.GetMaxCount(), 8);
  // InsertItems refuses what does not fit, 6 + 3 = 9, and changes nothing, whereas SetCount below
  // cuts 12 down to 8.
  EXPECT_EQ(array.InsertItems(0, 3), E_INVALIDARG);
  EXPECT_EQ(array.GetCount(), 6);
  EXPECT_EQ(array.SetCount(12), 8);

  SimpleFixedArray<signed char, 8> empty(0);
  EXPECT_NE(empty.GetData(), nullptr);
  ArrayBuffer<signed char, 1, 0> nine;
  nine.SetCount(9);
  // The failure is not rolled back: the array has already grown to its limit of eight when the
  // call reports E_FAIL.
  EXPECT_EQ(empty.AddItems(nine), E_FAIL);
  EXPECT_EQ(empty.GetCount(), 8);

  SimpleFixedArray<signed char, 8> clamped(12);
  EXPECT_EQ(clamped.GetCount(), 8);
}

TEST(SimpleFixedArrayTest, InsertAndRemoveMoveTheElements) {
  SimpleFixedArray<signed char, 8> array(0);
  Fill<signed char>(array, {1, 2, 3});
  // The opened places are written before the comparison, so the test does not rely on what they
  // hold after the insertion.
  EXPECT_EQ(array.InsertItems(1, 2), 5);
  *array.GetItemPtr(1) = 8;
  *array.GetItemPtr(2) = 9;
  EXPECT_EQ(Items<signed char>(array), (std::vector<signed char>{1, 8, 9, 2, 3}));
  EXPECT_EQ(array.RemoveItems(0, 2), 3);
  EXPECT_EQ(Items<signed char>(array), (std::vector<signed char>{9, 2, 3}));
  EXPECT_EQ(array.RemoveItems(2, 2), E_INVALIDARG);
  // Removing nothing succeeds even at an index past the end and returns the unchanged count.
  EXPECT_EQ(array.RemoveItems(7, 0), 3);
  signed char out = 42;
  EXPECT_EQ(array.RemoveItem(3, out), E_INVALIDARG);
  EXPECT_EQ(out, 42);
  EXPECT_EQ(array.RemoveLastItem(out), 2);
  EXPECT_EQ(out, 3);
}

}  // namespace
}  // namespace ZR
