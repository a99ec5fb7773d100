/*
 * Drives the reference-counted pointer arrays and watches reference counts and destructions. Items
 * write their id to the fixture's log when they die, which shows who still held a reference and in
 * what order they were given up. One array is used through its own type, through its const-pointer
 * base and through the IArray interfaces, which share the same elements. Further parts cover
 * capacity, the exact text of range errors, and a heap that fails on demand.
 */
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/ObjectBase/Wrapper.h"
#include "ZRFramework/Utilities/Storage/ConstRCPtrArray.h"
#include "ZRFramework/Utilities/Storage/LRCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"

// An interface of the device model, which lives outside the framework's namespace.
class IArrayTestPad : public virtual ZR::LRefCountedObject {};

namespace ZR {

// Records its id in a log when it is destroyed. Outside the anonymous namespace, so that error
// texts name it plainly.
class LArrayTestItem : public virtual LRefCountedObject {
 public:
  // The log is borrowed and has to outlive the item, whose destructor writes to it. A null log
  // turns the record off.
  LArrayTestItem(int id, std::vector<int> *log) : mId(id), mLog(log) {}
  ~LArrayTestItem() override {
    if (mLog != nullptr) mLog->push_back(mId);
  }
  int GetId() const { return mId; }

  // Adding 1000 to the id lets a test tell a copy from its original, while both report to the same
  // log.
  RCPtr<LRefCountedObject> CreateCopy() const override {
    return RCPtr<LRefCountedObject>(new LArrayTestItem(mId + 1000, mLog));
  }

 private:
  int mId;
  std::vector<int> *mLog;
};

namespace {

using Item = LArrayTestItem;
using ItemArray = RCPtrArray<Item, 1, 0>;
using ConstItemArray = ConstRCPtrArray<Item, 1, 0>;

class PointerArrayTest : public ::testing::Test {
 protected:
  // The returned pointer holds the new item's first reference, so an item that nobody stores dies
  // with it.
  RCPtr<Item> Make(int id) { return RCPtr<Item>(new Item(id, &destroyed)); }

  // Fills array with new items of the given ids; the array holds their only references.
  template <class A>
  void FillWithNew(A &array, std::initializer_list<int> ids) {
    for (int id : ids) array.AddItem(Make(id));
  }

  // Gives the ids in index order, with 0 for a null element. Test items therefore use ids other
  // than 0.
  template <class A>
  static std::vector<int> Ids(A &array) {
    std::vector<int> ids;
    for (int32_t i = 0; i < array.GetCount(); ++i) {
      const Item *item = array.GetConstItemPtr(i)->Get();
      ids.push_back(item == nullptr ? 0 : item->GetId());
    }
    return ids;
  }

  // Belongs to the fixture, so it is still there when arrays and items local to a test body are
  // destroyed.
  std::vector<int> destroyed;
};

// ---- Construction and the interface ----

TEST_F(PointerArrayTest, NewArrayIsEmpty) {
  ItemArray array;
  EXPECT_EQ(array.GetCount(), 0);
  EXPECT_EQ(array.GetData(), nullptr);
  EXPECT_EQ(array.GetFirstPosition(), nullptr);
  EXPECT_EQ(array.GetCapacity(), 0u);
  const RCPtr<Item> item = Make(1);
  EXPECT_EQ(array.IndexOf(item), -1);
  EXPECT_EQ(array.GetMaxCount(), 0x7FFFFFFF);
}

TEST_F(PointerArrayTest, InitialCountGivesNullElements) {
  ItemArray array(3, 10);
  EXPECT_EQ(array.GetCount(), 3);
  EXPECT_EQ(Ids(array), (std::vector<int>{0, 0, 0}));
  // A (1, 0) array gives a larger initial capacity back at once.
  EXPECT_EQ(array.GetCapacity(), 3 * sizeof(void *));

  // A (16, 16) array keeps the rounded capacity when no more than 16 elements are spare.
  RCPtrArray<Item, 16, 16> kept(17, 20);
  // 20 is rounded up to 32, the next multiple of 16. 17 elements leave 15 spare, within the slack
  // of 16.
  EXPECT_EQ(kept.GetCapacity(), 32 * sizeof(void *));
  RCPtrArray<Item, 16, 16> givenBack(0, 20);
  // With no elements all 32 places are spare, more than 16, so the block is released.
  EXPECT_EQ(givenBack.GetCapacity(), 0u);
}

TEST_F(PointerArrayTest, EachElementHoldsOneReference) {
  const RCPtr<Item> item = Make(1);
  {
    // The count starts at 1 for the local pointer. Two elements make it 3 and the copied array 5.
    // Clearing out and then emptying the copy bring it to 2, and the end of the block, which
    // destroys the array, back to 1.
    ItemArray array;
    EXPECT_EQ(array.AddItem(item), 0);
    EXPECT_EQ(array.AddItem(item), 1);  // AddItem answers the index
    EXPECT_EQ(item->GetRefCount(), 3);
    EXPECT_EQ(array.IndexOf(item), 0);
    EXPECT_EQ(array.IndexOf(item.Get()), 0);

    ItemArray copy(array);
    EXPECT_EQ(item->GetRefCount(), 5);
    EXPECT_EQ(Ids(copy), (std::vector<int>{1, 1}));

    RCPtr<Item> out;
    // RemoveItem answers how many elements are left, not an index as AddItem does.
    EXPECT_EQ(array.RemoveItem(0, out), 1);
    EXPECT_EQ(item->GetRefCount(), 5);  // the reference moved into out
    out.Reset();
    EXPECT_EQ(item->GetRefCount(), 4);
    copy.RemoveAll();
    EXPECT_EQ(item->GetRefCount(), 2);
  }
  EXPECT_EQ(item->GetRefCount(), 1);
}

TEST_F(PointerArrayTest, DestroyingReleasesTheElementsFirstToLast) {
  {
    ItemArray array;
    FillWithNew(array, {1, 2, 3});
    EXPECT_TRUE(destroyed.empty());
  }
  EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 3}));
}

TEST_F(PointerArrayTest, SetCountAppendsNullsOrReleasesInIndexOrder) {
  ItemArray array;
  FillWithNew(array, {1, 2, 3, 4});
  EXPECT_EQ(array.SetCount(6), 6);
  EXPECT_EQ(Ids(array), (std::vector<int>{1, 2, 3, 4, 0, 0}));
  // Shrinking from 6 to 1 drops items 2, 3 and 4 and two nulls; the nulls leave no trace in the
  // log.
  EXPECT_EQ(array.SetCount(1), 1);
  EXPECT_EQ(destroyed, (std::vector<int>{2, 3, 4}));
  // A negative count is refused with an error code, not an exception, and the array keeps its
  // element.
  EXPECT_EQ(array.SetCount(-1), E_INVALIDARG);
  EXPECT_EQ(Ids(array), (std::vector<int>{1}));
}

// One call of InsertItems on an array of items 1, 2 and 3. The field result is the new count or an
// error code, and after lists the ids with 0 for the opened places.
struct InsertCase {
  const char *name;
  uint32_t index;
  int32_t count;
  int32_t result;
  std::vector<int> after;
};

class PointerArrayInsertTest : public PointerArrayTest,
                               public ::testing::WithParamInterface<InsertCase> {};

TEST_P(PointerArrayInsertTest, InsertItemsOpensNullElements) {
  const InsertCase &c = GetParam();
  ItemArray array;
  FillWithNew(array, {1, 2, 3});
  EXPECT_EQ(array.InsertItems(c.index, c.count), c.result);
  EXPECT_EQ(Ids(array), c.after);
  // Making room moves the existing elements without releasing them.
  EXPECT_TRUE(destroyed.empty());
}

// An index equal to the count is allowed and appends. A count of 0 succeeds even with an index
// past the end, so the index matters just when there is something to insert.
const InsertCase kInsertCases[] = {
    {"PastTheEnd", 4, 1, E_INVALIDARG, {1, 2, 3}},
    {"NothingPastTheEnd", 5, 0, 3, {1, 2, 3}},
    {"TwoAtTheEnd", 3, 2, 5, {1, 2, 3, 0, 0}},
    {"TwoInFront", 0, 2, 5, {0, 0, 1, 2, 3}},
    {"OneInTheMiddle", 1, 1, 4, {1, 0, 2, 3}},
    {"NegativeCount", 0, -1, E_INVALIDARG, {1, 2, 3}},
};
INSTANTIATE_TEST_SUITE_P(Cases, PointerArrayInsertTest, ::testing::ValuesIn(kInsertCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PointerArrayTest, InsertItemStoresAtTheIndexAndAnswersIt) {
  ItemArray array;
  FillWithNew(array, {1, 2});
  EXPECT_EQ(array.InsertItem(1, Make(5)), 1);
  EXPECT_EQ(array.InsertItem(4, Make(6)), E_INVALIDARG);
  EXPECT_EQ(destroyed, (std::vector<int>{6}));  // refused, so nobody holds it
  // The base class view works on the same elements but takes and gives pointers to const items.
  ConstItemArray &constView = array;
  EXPECT_EQ(constView.InsertItem(0, ConstRCPtr<Item>(Make(7))), 0);
  EXPECT_EQ(Ids(array), (std::vector<int>{7, 1, 5, 2}));
  // An element of the array itself, inserted while the block moves.
  EXPECT_EQ(array.InsertItem(0, *array.GetPtrAt(3)), 0);
  EXPECT_EQ(Ids(array), (std::vector<int>{2, 7, 1, 5, 2}));
}

TEST_F(PointerArrayTest, SwapExchangesWithoutReferenceTraffic) {
  ItemArray array;
  FillWithNew(array, {1, 2, 3});
  // Read through the stored pointer, without taking another reference that would change the count.
  const int32_t before = array.GetPtrAt(0)->Get()->GetRefCount();
  EXPECT_EQ(array.Swap(0, 2), S_OK);
  EXPECT_EQ(Ids(array), (std::vector<int>{3, 2, 1}));
  // Item 1 is now at index 2 and has the same count, as the two pointers changed places and no
  // reference was added.
  EXPECT_EQ(array.GetPtrAt(2)->Get()->GetRefCount(), before);
  EXPECT_EQ(array.Swap(0, 5), E_INVALIDARG);
  ConstItemArray &constView = array;
  // The bad index is tried in both positions, since each has to be checked before anything moves.
  EXPECT_EQ(constView.Swap(5, 0), E_INVALIDARG);
  EXPECT_EQ(Ids(array), (std::vector<int>{3, 2, 1}));
}

TEST_F(PointerArrayTest, RemoveLastItemOnAnEmptyArrayClearsOut) {
  ItemArray array;
  // Out starts with an item, so its destruction shows that even a failed call clears the pointer.
  RCPtr<Item> out = Make(9);
  EXPECT_EQ(array.RemoveLastItem(out), E_FAIL);
  EXPECT_TRUE(out.IsNull());
  EXPECT_EQ(destroyed, (std::vector<int>{9}));

  FillWithNew(array, {1, 2});
  EXPECT_EQ(array.RemoveLastItem(out), 1);
  EXPECT_EQ(out->GetId(), 2);
  // The array's reference moved into out, which is now the sole holder.
  EXPECT_EQ(out->GetRefCount(), 1);

  ConstRCPtr<Item> constOut;
  ConstItemArray &constView = array;
  EXPECT_EQ(constView.RemoveLastItem(constOut), 0);
  EXPECT_EQ(constOut->GetId(), 1);
  // The failed call clears constOut and so destroys item 1. Item 2 is missing from the log because
  // out still holds it.
  EXPECT_EQ(constView.RemoveLastItem(constOut), E_FAIL);
  EXPECT_TRUE(constOut.IsNull());
  EXPECT_EQ(destroyed, (std::vector<int>{9, 1}));
}

TEST_F(PointerArrayTest, ItemOrNullPastTheEndIsTheNullPointer) {
  ItemArray array;
  FillWithNew(array, {1, 2});
  EXPECT_EQ(array.GetItemOrNull(1)->GetId(), 2);
  // The answer is a reference, so past the end it has to refer to something that outlives the
  // call: the shared NullRCPtr object, as the address check proves.
  const RCPtr<Item> &past = array.GetItemOrNull(2);
  EXPECT_EQ(&past, &NullRCPtr<Item>);
  EXPECT_TRUE(past.IsNull());
  // -1 as an unsigned index is the largest one there is. It must fail the range check and not wrap
  // round to an element.
  const ConstRCPtr<Item> &constPast =
      static_cast<const ConstItemArray &>(array).GetItemOrNull(static_cast<uint32_t>(-1));
  EXPECT_TRUE(constPast.IsNull());
}

TEST_F(PointerArrayTest, InterfaceFormsCopyWithReferences) {
  ItemArray source;
  FillWithNew(source, {1, 2});
  ItemArray target;
  FillWithNew(target, {7});
  IArray<RCPtr<Item>> &modifiable = target;
  // AddItems and AppendItems both append here and answer the new count: 1 + 2 = 3, then 5. Each
  // source item then has three references, one in source and two in target.
  EXPECT_EQ(modifiable.AddItems(source), 3);
  EXPECT_EQ(modifiable.AppendItems(source), 5);
  EXPECT_EQ(Ids(target), (std::vector<int>{7, 1, 2, 1, 2}));
  EXPECT_EQ(source.GetPtrAt(0)->Get()->GetRefCount(), 3);

  IArray<ConstRCPtr<Item>> &readOnly = target;
  // Assign replaces the contents, so item 7 dies and the source items drop from three references
  // to two.
  EXPECT_EQ(readOnly.Assign(static_cast<ConstItemArray &>(source)), 2);
  EXPECT_EQ(destroyed, (std::vector<int>{7}));
  EXPECT_EQ(source.GetPtrAt(0)->Get()->GetRefCount(), 2);
  EXPECT_EQ(readOnly.RemoveAll(), S_OK);
  EXPECT_EQ(source.GetPtrAt(0)->Get()->GetRefCount(), 1);

  // Walking positions sees the same elements through either view.
  FillWithNew(target, {4, 5});
  // A position is a pointer to an element. Advancing from the last one gives the end position,
  // which marks where to stop and must not be read.
  const ConstRCPtr<Item> *position = readOnly.GetFirstPosition();
  EXPECT_EQ(readOnly.GetConstAtPosition(position)->GetId(), 4);
  position = readOnly.Advance(position, 1);
  EXPECT_EQ(readOnly.GetConstAtPosition(position)->GetId(), 5);
  EXPECT_EQ(readOnly.Advance(position, 1), readOnly.GetEndPosition());
}

TEST_F(PointerArrayTest, StoringAnUnshareableObjectStoresItsPrivateCopy) {
  RCPtr<Item> item = Make(1);
  // While this flag is set, the array calls on CreateCopy and stores the result: id 1 becomes
  // 1001, and the original keeps its single reference.
  item->SetUnshareable(true);
  ItemArray array;
  array.AddItem(item);
  EXPECT_EQ(Ids(array), (std::vector<int>{1001}));
  EXPECT_EQ(item->GetRefCount(), 1);
  item->SetUnshareable(false);
}

// ---- Growth ----

TEST_F(PointerArrayTest, RingArraysGrowAndShrinkInSteps) {
  // Capacity grows to multiples of 256 and shrinks once more than 256 places are spare. 257
  // elements need 512 places; going back to 256 leaves exactly 256 spare and changes nothing,
  // while 255 would leave 257 spare and gives half the block back. The gap keeps a count that
  // swings around a boundary from reallocating at each step.
  RCPtrArray<Item, 256, 256> array;
  const uint32_t pointer = sizeof(void *);
  EXPECT_EQ(array.SetCount(256), 256);
  EXPECT_EQ(array.GetCapacity(), 256 * pointer);
  EXPECT_EQ(array.SetCount(257), 257);
  EXPECT_EQ(array.GetCapacity(), 512 * pointer);
  EXPECT_EQ(array.SetCount(256), 256);
  EXPECT_EQ(array.GetCapacity(), 512 * pointer);  // 256 spare elements stay
  EXPECT_EQ(array.SetCount(255), 255);
  EXPECT_EQ(array.GetCapacity(), 256 * pointer);
  EXPECT_EQ(array.SetCount(0), 0);
  EXPECT_EQ(array.GetCapacity(), 256 * pointer);  // within the slack even when empty
  // The block still exists, yet an empty array has no first position, so a null position does not
  // mean that no memory is held.
  EXPECT_EQ(array.GetFirstPosition(), nullptr);

  // With step 1 and no slack the capacity follows the count exactly, and an empty array holds no
  // block.
  ItemArray exact;
  FillWithNew(exact, {1, 2, 3});
  EXPECT_EQ(exact.GetCapacity(), 3 * pointer);
  exact.SetCount(0);
  EXPECT_EQ(exact.GetCapacity(), 0u);
  EXPECT_EQ(exact.GetData(), nullptr);
}

// ---- Out of range ----

TEST_F(PointerArrayTest, RemoveItemPastTheEndChangesNothing) {
  ItemArray array;
  FillWithNew(array, {1, 2});
  // RemoveItem throws before it touches out, so item 9 survives. This differs from RemoveLastItem,
  // which clears its out pointer when the array is empty.
  RCPtr<Item> out = Make(9);
  EXPECT_THROW(array.RemoveItem(2, out), std::out_of_range);
  EXPECT_THROW(array.RemoveItem(static_cast<uint32_t>(-1), out), std::out_of_range);
  ConstRCPtr<Item> constOut(out);
  EXPECT_THROW(static_cast<ConstItemArray &>(array).RemoveItem(2, constOut), std::out_of_range);
  EXPECT_EQ(out->GetId(), 9);
  EXPECT_EQ(constOut->GetId(), 9);
  EXPECT_EQ(Ids(array), (std::vector<int>{1, 2}));
  EXPECT_TRUE(destroyed.empty());
}

// Removes at the index equal to the count, the first one past the end, and gives back the text of
// the exception. The fallback text turns a missing exception into an ordinary mismatch of strings.
template <class A, class P>
std::string RemovePastTheEndText(A &array, P &out) {
  try {
    array.RemoveItem(static_cast<uint32_t>(array.GetCount()), out);
  } catch (const std::out_of_range &e) {
    return e.what();
  }
  return "no exception";
}

// Builds the whole expected message, including the line number that the array reports, so a change
// of the reported line has to be repeated in the tests that call this.
std::string OutOfRangeText(const char *function, const char *header, int line) {
  return std::string("Out of Range : ") + function + " : ZRFramework/Utilities/Storage/" +
         header + ".h : Line " + std::to_string(line);
}

TEST_F(PointerArrayTest, OutOfRangeTextsNameTheInstance) {
  // The type through which the call is made decides the name in the text: the same object reports
  // RCPtrArray directly and ConstRCPtrArray through its base.
  ItemArray items;
  RCPtr<Item> item;
  EXPECT_EQ(RemovePastTheEndText(items, item),
            OutOfRangeText("ZR::RCPtrArray<class ZR::LArrayTestItem,1,0>::RemoveItem",
                           "RCPtrArray", 175));
  ConstRCPtr<Item> constItem;
  EXPECT_EQ(RemovePastTheEndText(static_cast<ConstItemArray &>(items), constItem),
            OutOfRangeText("ZR::ConstRCPtrArray<class ZR::LArrayTestItem,1,0>::RemoveItem",
                           "ConstRCPtrArray", 217));

  // The defaults 1 and 0 are spelled out although they are not written here, and a type of the
  // global namespace gets no ZR prefix.
  RCPtrArray<IArrayTestPad> pads;
  RCPtr<IArrayTestPad> pad;
  EXPECT_EQ(RemovePastTheEndText(pads, pad),
            OutOfRangeText("ZR::RCPtrArray<class IArrayTestPad,1,0>::RemoveItem", "RCPtrArray",
                           175));

  using Wrapped = LWrapper<StringArrayT<wchar_t, char>, LRefCountedObject>;
  RCPtrArray<Wrapped, 256, 256> ring;
  RCPtr<Wrapped> wrapped;
  EXPECT_EQ(RemovePastTheEndText(ring, wrapped),
            OutOfRangeText("ZR::RCPtrArray<class ZR::LWrapper<class ZR::StringArrayT<wchar_t,char>,"
                           "class ZR::LRefCountedObject>,256,256>::RemoveItem",
                           "RCPtrArray", 175));
}

// A demangled type name and the form it must take inside an error text.
struct SpellingCase {
  const char *demangled;
  const char *spelled;
};

TEST(PointerArrayTextTest, TemplateArgumentsAreSpelledAsInFunctionNames) {
  // Class types inside angle brackets get "class" in front, the blank after a comma goes, and a
  // star gets a blank before it. Numbers and built-in types stay as they are, and a name that
  // already starts with "class" does not get a second one.
  const SpellingCase cases[] = {
      {"class ZR::LCustomFader", "class ZR::LCustomFader"},
      {"class ICustomPad", "class ICustomPad"},
      {"class ZR::LWrapper<ZR::ParamValues, ZR::LRefCountedObject>",
       "class ZR::LWrapper<class ZR::ParamValues,class ZR::LRefCountedObject>"},
      {"class ZR::TThreadPool<ZR::RetriggerableThreader>::LWorkerParams",
       "class ZR::TThreadPool<class ZR::RetriggerableThreader>::LWorkerParams"},
      {"class ZR::StringT<wchar_t, char>", "class ZR::StringT<wchar_t,char>"},
      {"class ZR::X<unsigned int, 3, ZR::Y*>", "class ZR::X<unsigned int,3,class ZR::Y *>"},
  };
  for (const SpellingCase &c : cases) {
    EXPECT_EQ(detail::SpellTemplateArguments(c.demangled), c.spelled);
  }
}

TEST_F(PointerArrayTest, RemoveItemsPastTheEndStopsThereWithTheConstText) {
  // Both views must report the const class, which differs from RemoveItem, where the view decides
  // the name.
  for (bool throughConstView : {false, true}) {
    SCOPED_TRACE(throughConstView ? "const view" : "modifiable view");
    // The array of the previous round logged item 1 when it went out of scope, so the log has to
    // be emptied.
    destroyed.clear();
    ItemArray array;
    FillWithNew(array, {1, 2});
    IArray<RCPtr<Item>> &modifiable = array;
    IArray<ConstRCPtr<Item>> &readOnly = array;
    std::string text = "no exception";
    try {
      if (throughConstView) {
        readOnly.RemoveItems(1, 3);
      } else {
        modifiable.RemoveItems(1, 3);
      }
    } catch (const std::out_of_range &e) {
      text = e.what();
    }
    EXPECT_EQ(text, OutOfRangeText("ZR::ConstRCPtrArray<class ZR::LArrayTestItem,1,0>::RemoveItem",
                                   "ConstRCPtrArray", 217));
    // The removal is not undone when it fails: index 1 was valid, so item 2 is gone before the
    // next step finds the end and throws.
    EXPECT_EQ(Ids(array), (std::vector<int>{1}));
    EXPECT_EQ(destroyed, (std::vector<int>{2}));
  }
}

// ---- Exhausted heap ----

class FailingPointerAllocator final : public IAllocator {
 public:
  void *Alloc(uint32_t size) override { return failing ? nullptr : std::malloc(size); }
  void *AllocZeroed(uint32_t count, uint32_t size) override {
    return failing ? nullptr : std::calloc(count, size);
  }
  void *Realloc(void *block, uint32_t size) override {
    // Size 0 is a release and is handled before the flag is looked at, so memory can be given back
    // while the heap counts as exhausted. Free ignores the flag for the same reason.
    if (size == 0) {
      std::free(block);
      return nullptr;
    }
    return failing ? nullptr : std::realloc(block, size);
  }
  void Free(void *block) override { std::free(block); }
  bool failing = false;
};
// The array takes its allocator as a function in its template arguments and not as an object, so
// the state lives in this global. Arrays made with this function share the flag, and a test has to
// switch it off again.
FailingPointerAllocator gFailingPointers;
IAllocator *GetFailingPointerAllocator() { return &gFailingPointers; }

TEST_F(PointerArrayTest, ExhaustedHeapRaisesBadAllocWithNothingChanged) {
  RCPtrArray<Item, 1, 0, GetFailingPointerAllocator> array;
  FillWithNew(array, {1, 2});
  const RCPtr<Item> item = Make(3);
  gFailingPointers.failing = true;
  // These four calls need a larger block. The allocation has to come before changes to elements or
  // counts, or the checks below would find a half-finished array or an extra reference to item 3.
  EXPECT_THROW(array.AddItem(item), std::bad_alloc);
  EXPECT_THROW(array.InsertItem(0, item), std::bad_alloc);
  EXPECT_THROW(array.InsertItems(1, 4), std::bad_alloc);
  EXPECT_THROW(array.SetCount(5), std::bad_alloc);
  gFailingPointers.failing = false;
  EXPECT_EQ(Ids(array), (std::vector<int>{1, 2}));
  EXPECT_EQ(item->GetRefCount(), 1);

  // The same failure on the very first allocation, where there is no old block to fall back on.
  RCPtrArray<Item, 1, 0, GetFailingPointerAllocator> fresh;
  gFailingPointers.failing = true;
  EXPECT_THROW(fresh.AddItem(item), std::bad_alloc);
  gFailingPointers.failing = false;
  EXPECT_EQ(fresh.GetCount(), 0);
  EXPECT_EQ(fresh.GetData(), nullptr);

  // A count whose block would not fit 32 bits is refused before allocating.
  try {
    // The allocator works again at this point, so the refusal comes from the size check. Even with
    // pointers of 4 bytes the block would need almost 8 GiB, and a size cut to 32 bits would
    // allocate far too little.
    array.SetCount(0x7FFFFFFF);
    FAIL() << "no exception";
  } catch (const std::bad_alloc &e) {
    EXPECT_STREQ(e.what(), "bad allocation");
  }
  EXPECT_EQ(array.GetCount(), 2);
}

// ---- LRCPtrArray ----

TEST_F(PointerArrayTest, SharedArrayCarriesItsTextAndReleasesElementsBeforeItsTag) {
  RCPtr<LRCPtrArray<Item, 1, 0>> array(new LRCPtrArray<Item, 1, 0>());
  EXPECT_TRUE(array->ToString().IsEmpty());
  array->SetText(L"choices");
  EXPECT_TRUE((array->ToString() == StringT<wchar_t, char>(L"choices")));
  FillWithNew(*array, {1, 2});
  // The tag is a further reference held by the array object beside its elements; item 3 tells in
  // the log when it is released.
  array->SetTag(ConstRCPtr<LRefCountedObject>(Make(3)));

  // A pointer to const counts as a full owner, so the array outlives the reset of the first
  // pointer and dies with the second.
  ConstRCPtr<LRCPtrArray<Item, 1, 0>> second(array);
  EXPECT_EQ(array->GetRefCount(), 2);
  array.Reset();
  EXPECT_TRUE(destroyed.empty());
  second.Reset();
  EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace ZR
