/*
 * Checks the operations that the array classes share through their interface, then what is
 * particular to the vector-like array and to the string array with its search. The shared tests
 * are typed: each body runs once per class in the type list, on an array built empty by a helper
 * that hides the differing constructors. Elements are read back by walking positions, so that
 * helper relies on the iteration functions tested here as well. Tables cover single operations and
 * searches, and the remaining tests deal with exceptions, copying and equality.
 */
#include "ZRFramework/Utilities/Storage/Array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/ObjectBase/Pair.h"
#include "ZRFramework/Utilities/Storage/ArrayBuffer.h"
#include "ZRFramework/Utilities/Storage/ArrayBufferM.h"
#include "ZRFramework/Utilities/Storage/SimpleFixedArray.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"

namespace ZR {
namespace {

using WString = StringT<wchar_t, char>;

// Needs only the read-only interface, so it serves all the classes here. The count bounds the
// walk, and on an empty array the null position is not read.
template <class T>
std::vector<T> Items(const IConstIterable<T> &array) {
  std::vector<T> items;
  const T *position = array.ConstBegin().position;
  for (int32_t i = 0; i < array.GetCount(); ++i) {
    items.push_back(array.GetConstAtPosition(position));
    position = array.Advance(position, +1);
  }
  return items;
}

// Takes the concrete class, not the interface, so A is deduced from the argument and the same
// helper serves all the types in the list.
template <class A>
void Fill(A &array, const std::vector<int> &values) {
  array.SetCount(0);
  for (int value : values) array.AddItem(value);
}

// ---- The interface's own operations, on every array class of plain values ----

template <class A>
class InterfaceTest : public ::testing::Test {};

using ValueArrays = ::testing::Types<Array<int>, ArrayBuffer<int, 1, 0>, ArrayBuffer<int, 4, 4>,
                                     ArrayBufferM<int, 3, 1, 0>, SimpleFixedArray<int, 8>>;

template <class A>
A MakeArray() {
  // Must be decided at compile time: the branch not taken is discarded, so a class lacking one of
  // the two constructors still compiles.
  if constexpr (std::is_constructible_v<A, uint32_t>) {
    return A(0);
  } else {
    return A();
  }
}

// The test framework calls GetName for each listed type to label its tests.
class ArrayNames {
 public:
  template <class A>
  static std::string GetName(int) {
    if constexpr (std::is_same_v<A, Array<int>>) return "Array";
    if constexpr (std::is_same_v<A, ArrayBuffer<int, 1, 0>>) return "ArrayBuffer_1_0";
    if constexpr (std::is_same_v<A, ArrayBuffer<int, 4, 4>>) return "ArrayBuffer_4_4";
    if constexpr (std::is_same_v<A, ArrayBufferM<int, 3, 1, 0>>) return "ArrayBufferM_3";
    // Also the answer for any type not matched above, so a class added to the list needs its own
    // line or it will carry this label.
    return "SimpleFixedArray_8";
  }
};
TYPED_TEST_SUITE(InterfaceTest, ValueArrays, ArrayNames);

TYPED_TEST(InterfaceTest, EmptyArrayHasOnlyNullPositions) {
  TypeParam array = MakeArray<TypeParam>();
  EXPECT_EQ(array.GetCount(), 0);
  EXPECT_EQ(array.GetFirstPosition(), nullptr);
  EXPECT_EQ(array.GetEndPosition(), nullptr);
  EXPECT_EQ(array.GetLastPosition(), nullptr);
  EXPECT_EQ(array.GetREndPosition(), nullptr);
  EXPECT_EQ(array.ConstBegin().position, array.ConstEnd().position);
  // A null position stays null whatever the step, so walking an empty array does no pointer
  // arithmetic.
  EXPECT_EQ(array.Advance(nullptr, 5), nullptr);
}

TYPED_TEST(InterfaceTest, AdvanceStopsAtEitherEnd) {
  TypeParam array = MakeArray<TypeParam>();
  Fill(array, {1, 2, 3});
  const int *first = array.GetFirstPosition();
  const int *last = array.GetLastPosition();
  EXPECT_EQ(first, array.GetConstData());
  EXPECT_EQ(last, array.GetConstData() + 2);
  EXPECT_EQ(array.Advance(first, -1), array.GetREndPosition());
  // A step that is too long is clamped to the position before the first element, just as +3 from
  // the last one below lands on the end position.
  EXPECT_EQ(array.Advance(first, -5), array.GetREndPosition());
  EXPECT_EQ(array.Advance(last, +3), array.GetEndPosition());
  EXPECT_EQ(array.Advance(first, +1), first + 1);
  EXPECT_EQ(array.ConstRBegin().step, -1);

  // A reverse walk visits the elements from the last to the first.
  std::vector<int> reversed;
  // The loop ends by meeting the reverse end exactly, which works because Advance from the first
  // element returns that very position.
  for (const int *p = array.ConstRBegin().position; p != array.ConstREnd().position;
       p = array.Advance(p, -1)) {
    reversed.push_back(array.GetConstAtPosition(p));
  }
  EXPECT_EQ(reversed, (std::vector<int>{3, 2, 1}));
}

TYPED_TEST(InterfaceTest, SwapChecksBothIndexes) {
  TypeParam array = MakeArray<TypeParam>();
  Fill(array, {1, 2});
  EXPECT_EQ(array.Swap(0, 0), S_OK);
  EXPECT_EQ(Items<int>(array), (std::vector<int>{1, 2}));
  // The index equal to the count is tried on each side in turn, since checking only one argument
  // would let the other through.
  EXPECT_EQ(array.Swap(0, 2), E_INVALIDARG);
  EXPECT_EQ(array.Swap(2, 0), E_INVALIDARG);
  EXPECT_EQ(array.Swap(1, 0), S_OK);
  EXPECT_EQ(Items<int>(array), (std::vector<int>{2, 1}));
}

// The source grows while it is being read. The number to copy has to be fixed beforehand, or the
// loop would chase its own end, and the source address must be taken after any reallocation. Three
// elements double to six, within the limit of eight of the fixed array.
TYPED_TEST(InterfaceTest, AddItemsOfItselfDoublesTheArray) {
  TypeParam array = MakeArray<TypeParam>();
  Fill(array, {4, 5, 6});
  EXPECT_EQ(array.AddItems(array), 6);
  EXPECT_EQ(Items<int>(array), (std::vector<int>{4, 5, 6, 4, 5, 6}));
  Fill(array, {7});
  EXPECT_EQ(array.AppendItems(array), 2);
  EXPECT_EQ(Items<int>(array), (std::vector<int>{7, 7}));
}

TYPED_TEST(InterfaceTest, AssignFromAnotherClassGivesTheSameSequence) {
  TypeParam array = MakeArray<TypeParam>();
  // Five elements are longer than the source's four, so a leftover 9 would show if the old content
  // were not dropped.
  Fill(array, {9, 9, 9, 9, 9});
  Array<int> source;
  Fill(source, {1, 2, 3, 4});
  EXPECT_EQ(array.Assign(source), 4);
  EXPECT_EQ(Items<int>(array), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(array.RemoveAll(), S_OK);
  EXPECT_EQ(array.GetCount(), 0);
}

// Emptying the target before reading the source would lose everything here, because both are the
// same object.
TYPED_TEST(InterfaceTest, AssigningAnArrayToItselfKeepsIt) {
  TypeParam array = MakeArray<TypeParam>();
  Fill(array, {1, 2});
  EXPECT_EQ(array.Assign(array), 2);
  EXPECT_EQ(Items<int>(array), (std::vector<int>{1, 2}));
}

// AddItem itself is not uniform: Array returns the new element's index and ArrayBuffer the new
// count. The helper evens this out, so a third element gives 2 on each class.
TYPED_TEST(InterfaceTest, AddAndGetIndexGivesTheIndexOnEveryClass) {
  TypeParam array = MakeArray<TypeParam>();
  Fill(array, {1, 2});
  EXPECT_EQ(AddAndGetIndex<int>(array, 3), 2);
  EXPECT_EQ(Items<int>(array), (std::vector<int>{1, 2, 3}));
}

TYPED_TEST(InterfaceTest, InsertingAnElementOfTheArrayItselfCopiesItFirst) {
  TypeParam array = MakeArray<TypeParam>();
  Fill(array, {1, 2, 3});
  // The argument refers to storage that the insertion shifts. Read after the shift, place 2 would
  // hold 2 instead of 3, and after a reallocation the address would be stale.
  array.InsertItem(0, *array.GetConstPtrAt(2));
  EXPECT_EQ(Items<int>(array), (std::vector<int>{3, 1, 2, 3}));
}

// AddItems of an empty array returns the count without touching the storage.
class SetCountSpy : public Array<int> {
 public:
  // Counts the calls and passes them on, so the array behaves as usual. Calls made inside the base
  // class are counted too, as the function is virtual.
  int32_t SetCount(int32_t count) override {
    ++calls;
    return Array<int>::SetCount(count);
  }
  int calls = 0;
};

TEST(ArrayTest, AddItemsOfAnEmptyArrayLeavesTheCountAlone) {
  SetCountSpy array;
  array.AddItem(1);
  Array<int> empty;
  EXPECT_EQ(array.AddItems(empty), 1);
  EXPECT_EQ(array.AppendItems(empty), 1);
  // Zero also covers the first AddItem, which therefore does not go through SetCount.
  EXPECT_EQ(array.calls, 0);
}

// ---- Array<T> ----

struct ArrayCase {
  const char *name;
  std::vector<int> start;
  enum Op { kInsertItem, kInsertItems, kRemoveItems, kSetCount, kAddItem } op;
  uint32_t index;
  int32_t value;  // the element, the count or the new count
  // An index for kInsertItem and kAddItem, the new count for the other operations, or
  // E_INVALIDARG.
  int32_t result;
  std::vector<int> after;
};

class ArrayOperationTest : public ::testing::TestWithParam<ArrayCase> {};

TEST_P(ArrayOperationTest, GivesTheResultAndTheElements) {
  const ArrayCase &c = GetParam();
  Array<int> array;
  Fill(array, c.start);
  int32_t result = 0;
  switch (c.op) {
    case ArrayCase::kInsertItem: result = array.InsertItem(c.index, c.value); break;
    case ArrayCase::kInsertItems: result = array.InsertItems(c.index, c.value); break;
    case ArrayCase::kRemoveItems: result = array.RemoveItems(c.index, c.value); break;
    case ArrayCase::kSetCount: result = array.SetCount(c.value); break;
    case ArrayCase::kAddItem: result = array.AddItem(c.value); break;
  }
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(Items<int>(array), c.after);
}

// The rules for a count of zero are stricter than in ArrayBuffer. InsertItems accepts it up to the
// end, so index 2 of two elements works and index 3 fails, while RemoveItems refuses it already at
// index 2.
const ArrayCase kArrayCases[] = {
    {"InsertItemAtTheEndReturnsTheIndex", {1, 2, 3}, ArrayCase::kInsertItem, 3, 4, 3, {1, 2, 3, 4}},
    {"InsertItemInFront", {1, 2, 3}, ArrayCase::kInsertItem, 0, 9, 0, {9, 1, 2, 3}},
    {"InsertItemPastTheEnd", {1, 2, 3}, ArrayCase::kInsertItem, 5, 9, E_INVALIDARG, {1, 2, 3}},
    {"AddItemReturnsTheIndex", {1, 2, 3, 4}, ArrayCase::kAddItem, 0, 7, 4, {1, 2, 3, 4, 7}},
    {"InsertItemsOpensZeros", {1, 2}, ArrayCase::kInsertItems, 1, 2, 4, {1, 0, 0, 2}},
    {"InsertItemsNothingPastTheEnd", {1, 2}, ArrayCase::kInsertItems, 3, 0, E_INVALIDARG, {1, 2}},
    {"InsertItemsNothingAtTheEnd", {1, 2}, ArrayCase::kInsertItems, 2, 0, 2, {1, 2}},
    {"InsertItemsNegativeCount", {1, 2}, ArrayCase::kInsertItems, 0, -1, E_INVALIDARG, {1, 2}},
    {"RemoveItemsNothingAtTheEnd", {1, 2}, ArrayCase::kRemoveItems, 2, 0, E_INVALIDARG, {1, 2}},
    {"RemoveItemsPastTheEnd", {1, 2}, ArrayCase::kRemoveItems, 0, 3, E_INVALIDARG, {1, 2}},
    {"RemoveItemsMiddle", {1, 2, 3, 4}, ArrayCase::kRemoveItems, 1, 2, 2, {1, 4}},
    {"SetCountGrowsWithZeros", {1, 2}, ArrayCase::kSetCount, 0, 5, 5, {1, 2, 0, 0, 0}},
    {"SetCountShrinks", {1, 2, 0, 0, 0}, ArrayCase::kSetCount, 0, 1, 1, {1}},
    {"SetCountNegative", {1, 2}, ArrayCase::kSetCount, 0, -1, E_INVALIDARG, {1, 2}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ArrayOperationTest, ::testing::ValuesIn(kArrayCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ArrayTest, EmptyArrayHasNoData) {
  Array<int> array;
  EXPECT_EQ(array.GetData(), nullptr);
  EXPECT_EQ(array.GetConstData(), nullptr);
  // The largest value of the signed 32-bit type used for counts.
  EXPECT_EQ(array.GetMaxCount(), 0x7FFFFFFF);
}

TEST(ArrayTest, RemoveItemHandsOutTheElement) {
  Array<int> array;
  Fill(array, {5, 6});
  int out = 0;
  // The return value is the number of elements left, not the index removed.
  EXPECT_EQ(array.RemoveItem(0, out), 1);
  EXPECT_EQ(out, 5);
  EXPECT_EQ(Items<int>(array), (std::vector<int>{6}));
}

// Array throws where ArrayBuffer returns E_INVALIDARG, so callers cannot swap the two classes
// without changing their error handling. The check comes first, leaving both the output and the
// elements untouched.
TEST(ArrayTest, CheckedAccessRaisesTheStandardOutOfRangeBeforeAnyChange) {
  Array<int> array;
  int out = 42;
  try {
    array.RemoveLastItem(out);
    FAIL() << "no exception";
  } catch (const std::out_of_range &e) {
    EXPECT_STREQ(e.what(), "invalid vector subscript");
  }
  EXPECT_EQ(out, 42);

  Fill(array, {1, 2});
  EXPECT_THROW(array.RemoveItem(2, out), std::out_of_range);
  // The cast gives 0xFFFFFFFF. A signed comparison would see -1, find it below the count and let
  // it pass.
  EXPECT_THROW(array.RemoveItem(static_cast<uint32_t>(-1), out), std::out_of_range);
  EXPECT_THROW(array.GetPtrAt(2), std::out_of_range);
  // The cast to const makes the call on a read-only view, as code holding a const reference would.
  EXPECT_THROW(static_cast<const Array<int> &>(array).GetConstPtrAt(2), std::out_of_range);
  EXPECT_EQ(out, 42);
  EXPECT_EQ(Items<int>(array), (std::vector<int>{1, 2}));
  // GetItemPtr does no range check, so its callers must keep the index below the count.
  EXPECT_EQ(array.GetItemPtr(1), array.GetData() + 1);  // the unchecked accessor
}

TEST(ArrayTest, CopiesAreIndependentAndStringsShareTheirCharacters) {
  Array<WString> array;
  array.AddItem(WString(L"one"));
  array.SetCount(2);
  EXPECT_TRUE(array.GetConstPtrAt(1)->IsEmpty());

  Array<WString> copy(array);
  // Equal pointers show that copying an element shares its characters instead of duplicating them.
  // The assignment below gives the copy's element another string, and the original must still read
  // "one".
  EXPECT_EQ(copy.GetConstPtrAt(0)->GetData(), array.GetConstPtrAt(0)->GetData());
  *copy.GetPtrAt(0) = WString(L"changed");
  EXPECT_TRUE(*array.GetConstPtrAt(0) == WString(L"one"));

  Array<WString> assigned;
  assigned = array;
  Array<WString> &same = assigned;
  // This is self-assignment through a second name; both elements have to survive it.
  assigned = same;
  EXPECT_EQ(assigned.GetCount(), 2);

  // The cast selects the constructor that takes the interface; without it the copy constructor
  // would be chosen.
  Array<WString> fromInterface(static_cast<const IConstIterable<WString> &>(copy));
  EXPECT_TRUE(*fromInterface.GetConstPtrAt(0) == WString(L"changed"));
}

// Pair members are plain numbers, so they would hold arbitrary values if growth did not
// value-initialise the new elements.
TEST(ArrayTest, PairsStartValueInitialised) {
  Array<Pair<unsigned int, unsigned char>> pairs;
  pairs.SetCount(2);
  EXPECT_EQ(pairs.GetConstPtrAt(1)->first, 0u);
  EXPECT_EQ(pairs.GetConstPtrAt(1)->second, 0u);
  pairs.InsertItem(0, Pair<unsigned int, unsigned char>(7, 8));
  EXPECT_EQ(pairs.GetConstPtrAt(0)->first, 7u);
  EXPECT_EQ(pairs.GetConstPtrAt(0)->second, 8u);
}

// A value whose equality depends on its type as well, as variants compare.
struct TypedValue {
  int type = 0;
  int value = 0;
  // Comparing value alone would make {1, 1} and {2, 1} equal, which the next test rules out.
  bool IsEqual(const TypedValue &other) const { return type == other.type && value == other.value; }
};

TEST(ArrayTest, IsEqualComparesCountsAndElementsPairwise) {
  Array<TypedValue> a;
  Array<TypedValue> b;
  EXPECT_TRUE(a.IsEqual(b));
  a.AddItem({1, 1});
  EXPECT_FALSE(a.IsEqual(b));
  b.AddItem({2, 1});  // same value, another type
  EXPECT_FALSE(a.IsEqual(b));
  *b.GetPtrAt(0) = {1, 1};
  EXPECT_TRUE(a.IsEqual(b));

  Array<int> ints;
  ArrayBuffer<int, 1, 0> buffer;
  Fill(ints, {1, 2});
  Fill(buffer, {1, 2});
  // Equality depends on the sequence, not on the class: a vector-like array and a byte-block array
  // with the same numbers match.
  EXPECT_TRUE(ints.IsEqual(buffer));
  *buffer.GetItemPtr(1) = 3;
  EXPECT_FALSE(ints.IsEqual(buffer));
}

// ---- StringArrayT ----

struct FindCase {
  const char *name;
  const wchar_t *text;
  bool caseSensitive;
  uint32_t start;
  // The position counted from the beginning of the array, not from start, or -1 when nothing
  // matches.
  int32_t index;
};

class StringArrayFindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(StringArrayFindTest, FindsTheFirstMatchFromStart) {
  const FindCase &c = GetParam();
  // The first two elements differ only in case, so the flag decides between index 0 and 1 when
  // searching for "abc".
  StringArrayT<wchar_t, char> array(std::vector<WString>{L"Abc", L"abc", L"", L"x"});
  EXPECT_EQ(array.Find(WString(c.text), c.caseSensitive, c.start), c.index);
}

// The whole text must match: "ab" finds nothing although two elements begin with it. Empty text is
// an ordinary search that finds the empty element at 2, and a start at or past the count of 4
// gives -1 without an error.
const FindCase kFindCases[] = {
    {"CaseSensitive", L"abc", true, 0, 1},
    {"NotCaseSensitive", L"abc", false, 0, 0},
    {"NotCaseSensitiveFromTwo", L"abc", false, 2, -1},
    {"EmptyTextFindsTheEmptyElement", L"", true, 0, 2},
    {"EmptyTextNotCaseSensitive", L"", false, 0, 2},
    {"StartAtTheCount", L"x", true, 4, -1},
    {"StartPastTheCount", L"x", true, 9, -1},
    {"StartAtTheMatch", L"x", true, 3, 3},
    {"NoMatch", L"ab", false, 0, -1},
};
INSTANTIATE_TEST_SUITE_P(Cases, StringArrayFindTest, ::testing::ValuesIn(kFindCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StringArrayTest, EmptyArrayFindsNothing) {
  StringArrayT<wchar_t, char> array;
  // Even empty text finds nothing here, since there is no element to compare with.
  EXPECT_EQ(array.Find(WString(L""), true, 0), -1);
}

TEST(StringArrayTest, ElementsShareTheSourceBuffers) {
  const WString text(L"shared");
  StringArrayT<wchar_t, char> array(std::vector<WString>{text});
  // Passing through the vector and into the array copies the string object more than once, yet the
  // characters stay in the one buffer owned jointly with the source.
  EXPECT_EQ(array.GetConstPtrAt(0)->GetData(), text.GetData());
  // The same buffer matches at once, whatever the flag.
  EXPECT_EQ(array.Find(text, false, 0), 0);
}

}  // namespace
}  // namespace ZR
