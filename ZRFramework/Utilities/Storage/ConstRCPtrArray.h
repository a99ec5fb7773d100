#pragma once
// A list of reference-counted objects: one object pointer per element in a growable block, each
// non-null element holding exactly one reference on its object. Seen through IArray, the
// elements are ConstRCPtr<T>s, so every interface operation that copies an element takes a
// reference on the new object and drops the one on the old.
//
// GrowBy is the capacity's granularity in elements and ShrinkSlack the number of spare elements
// tolerated before the block shrinks: a (1, 0) array always has capacity = count; a (256, 256)
// array grows 256 elements at a time and gives room back only when more than 256 would be
// spare. A null element is a valid, empty slot.
//
// RemoveItem past the end is the one array operation that raises the framework's "Out of
// Range"; the insertions answer E_INVALIDARG. Running out of memory raises "Bad Alloc" before
// anything changes.
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/Allocator.h"
#include "ZRFramework/Utilities/Storage/BufferT.h"
#include "ZRFramework/Utilities/Storage/IArray.h"

namespace ZR {

namespace detail {
// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct ConstRCPtrArrayErrorLines {
  static constexpr int kRemoveItemOutOfRange = 217;
};


// "ZR::<array><class ZR::X,1,0>::RemoveItem".
template <class T, uint32_t GrowBy, uint32_t ShrinkSlack>
std::string PointerArrayFunctionName(const char *array, const char *function) {
  return std::string("ZR::") + array + "<" + TemplateArgText<T>() + "," +
         std::to_string(GrowBy) + "," + std::to_string(ShrinkSlack) + ">::" + function;
}

}  // namespace detail

template <class T, uint32_t GrowBy = 1, uint32_t ShrinkSlack = 0,
          IAllocator *(*GetAllocator)() = GetSystemAllocator>
class ConstRCPtrArray
    : public IArray<ConstRCPtr<T>>,
      public BufferT<sizeof(T *) * GrowBy, sizeof(T *) * ShrinkSlack, 8, T **, GetAllocator> {
  static_assert(GrowBy >= 1, "at least one element per allocation step");
  // The block holds raw object pointers and is seen as reference pointers: the two must be the
  // same thing in memory.
  static_assert(sizeof(ConstRCPtr<T>) == sizeof(T *) && sizeof(RCPtr<T>) == sizeof(T *));
  static_assert(std::is_standard_layout_v<ConstRCPtr<T>> && std::is_standard_layout_v<RCPtr<T>>);

 public:
  using Element = ConstRCPtr<T>;
  using BufferType =
      BufferT<sizeof(T *) * GrowBy, sizeof(T *) * ShrinkSlack, 8, T **, GetAllocator>;
  // The buffer's untyped view stays reachable beside the array's typed one.
  using BufferType::GetData;

  // initialCount null elements. A larger initialCapacity is allocated first and kept only as
  // far as the capacity rule tolerates spare room.
  explicit ConstRCPtrArray(int32_t initialCount = 0, int32_t initialCapacity = 0) {
    const int32_t count = initialCount > 0 ? initialCount : 0;
    if (initialCapacity > count) this->SetSize(BytesFor(initialCapacity));
    this->Resize(BytesFor(count));
    if (count != 0) std::memset(static_cast<void *>(this->mData), 0, BytesFor(count));
  }
  // The same objects in the same order, each with one more reference.
  ConstRCPtrArray(const ConstRCPtrArray &other) : ConstRCPtrArray() { this->AddItems(other); }
  ConstRCPtrArray &operator=(const ConstRCPtrArray &other) {
    this->Assign(other);
    return *this;
  }
  // Releases the elements from the first to the last, then frees the block.
  ~ConstRCPtrArray() override {
    // Checked here rather than at the class, so that a class may hold a list of its own kind
    // (a control's children), whose type is complete only after the class body.
    static_assert(std::is_base_of_v<LRefCountedObject, T>, "elements are reference-counted objects");
    ConstRCPtrArray::SetCount(0);
  }

  int32_t GetCount() const override { return static_cast<int32_t>(this->mSize / sizeof(T *)); }
  Element *GetData() override { return reinterpret_cast<Element *>(this->mData); }
  const Element *GetConstData() const override {
    return reinterpret_cast<const Element *>(this->mData);
  }

  // Exchanges the two stored pointers, with no reference traffic.
  ZRRESULT Swap(uint32_t first, uint32_t second) override {
    const auto count = static_cast<uint32_t>(GetCount());
    if (first >= count || second >= count) return E_INVALIDARG;
    std::swap(this->mData[first], this->mData[second]);
    return S_OK;
  }

  // Stores item in a new element before index and returns index; E_INVALIDARG past the end.
  int32_t InsertItem(uint32_t index, const Element &item) override {
    const Element kept(item);  // item may be an element that InsertItems moves
    const int32_t result = InsertItems(index, 1);
    if (result < 0) return result;
    GetData()[index] = kept;
    return static_cast<int32_t>(index);
  }

  // Moves element index, with its reference, into out (releasing what out held) and closes
  // the gap; returns the new count. Raises "Out of Range" for an index not below the count,
  // changing nothing.
  int32_t RemoveItem(uint32_t index, Element &out) override {
    if (index >= static_cast<uint32_t>(GetCount())) {
      ZR_RAISE_AT_LINE(OutOfRange, nullptr,
                       (detail::PointerArrayFunctionName<T, GrowBy, ShrinkSlack>("ConstRCPtrArray",
                                                                                 "RemoveItem")),
                       detail::ConstRCPtrArrayErrorLines::kRemoveItemOutOfRange);
    }
    Element taken(std::move(GetData()[index]));
    CloseGap(index);
    out = std::move(taken);
    return GetCount();
  }

  // out becomes null (releasing what it held), then takes the last element; E_FAIL when empty.
  int32_t RemoveLastItem(Element &out) override {
    out = NullRCPtr<T>;
    const int32_t count = GetCount();
    if (count == 0) return E_FAIL;
    Element taken(std::move(GetData()[count - 1]));
    const int32_t result = SetCount(count - 1);
    out = std::move(taken);
    return result;
  }

  int32_t SetCount(int32_t count) override {
    const int32_t old = GetCount();
    if (count < 0) return E_INVALIDARG;
    if (count < old) return RemoveItems(static_cast<uint32_t>(count), old - count);
    if (count > old) {
      this->Resize(BytesFor(count));
      ClearSlots(static_cast<uint32_t>(old), static_cast<uint32_t>(count - old));
    }
    return count;
  }

  // Opens count null elements before index; returns the new count, E_INVALIDARG past the end.
  // A count of 0 returns the count whatever the index.
  int32_t InsertItems(uint32_t index, int32_t count) override {
    const int32_t old = GetCount();
    if (count == 0) return old;
    if (count < 0 || index > static_cast<uint32_t>(old)) return E_INVALIDARG;
    if (int64_t{old} + count > IArray<Element>::kMaxCount) return E_INVALIDARG;
    const int32_t total = old + count;
    if (index == static_cast<uint32_t>(old)) return SetCount(total);
    this->Resize(BytesFor(total));
    std::memmove(this->mData + index + count, this->mData + index, (old - index) * sizeof(T *));
    ClearSlots(index, static_cast<uint32_t>(count));
    return total;
  }

  // Takes the elements out one at a time, each released as the next one is taken; a range
  // past the end raises "Out of Range" when it reaches the end, the elements before it staying
  // removed.
  int32_t RemoveItems(uint32_t index, int32_t count) override {
    if (count < 0) return E_INVALIDARG;
    // A range that ends at the end (emptying the array, cutting its tail) is released from its
    // first element to its last in place and the array shortened once: closing the gap after
    // each one moved the rest of the array each time, so that releasing a long list (a skin's
    // look list) took time growing with the square of its length.
    const int32_t old = GetCount();
    if (index <= static_cast<uint32_t>(old) && int64_t{index} + count == old) {
      for (int32_t i = 0; i < count; ++i) {
        const Element released(std::move(GetData()[index + static_cast<uint32_t>(i)]));
      }
      this->Resize(BytesFor(static_cast<int32_t>(index)));
      return GetCount();
    }
    Element taken;
    for (int32_t i = 0; i < count; ++i) ConstRCPtrArray::RemoveItem(index, taken);
    return GetCount();
  }

  // Element index, or the element type's NullRCPtr past the end: for accessors that hand out
  // a pointer by reference and may have nothing to hand out.
  const Element &GetItemOrNull(uint32_t index) const {
    if (index >= static_cast<uint32_t>(GetCount())) return NullRCPtr<T>;
    return GetConstData()[index];
  }

  // The index of the first element holding this very object, or -1.
  int32_t IndexOf(const T *item) const {
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) {
      if (this->mData[i] == item) return i;
    }
    return -1;
  }
  int32_t IndexOf(const Element &item) const { return IndexOf(item.Get()); }

 protected:
  // The byte size of count elements; a size the 32-bit buffer cannot hold cannot be allocated.
  static uint32_t BytesFor(int32_t count) {
    const uint64_t bytes = uint64_t(count > 0 ? count : 0) * sizeof(T *);
    if (bytes > UINT32_MAX) ZR_RAISE(BadAlloc, nullptr, "ZR::ConstRCPtrArray::Resize");
    return static_cast<uint32_t>(bytes);
  }

  void ClearSlots(uint32_t index, uint32_t count) {
    if (count != 0) std::memset(static_cast<void *>(this->mData + index), 0, count * sizeof(T *));
  }

  // Element index has been emptied: the elements after it move down and the array loses its
  // last element. The emptied last slot is cleared first, so that the array stays whole even
  // if giving the room back fails.
  void CloseGap(uint32_t index) {
    const auto count = static_cast<uint32_t>(GetCount());
    std::memmove(this->mData + index, this->mData + index + 1, (count - index - 1) * sizeof(T *));
    this->mData[count - 1] = nullptr;
    this->Resize(BytesFor(static_cast<int32_t>(count - 1)));
  }
};

}  // namespace ZR
