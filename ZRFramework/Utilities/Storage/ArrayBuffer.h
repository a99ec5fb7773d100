#pragma once
// Arrays of plain values in one contiguous block with an exactly controlled growth rule: the
// elements are the bytes of the array's own BufferT. GrowBy is the number of elements per
// allocation step and ShrinkSlack the number of spare elements tolerated before the block
// shrinks. Elements are moved with memory moves and new ones are zero-filled, so T is always a
// type that is copied bit by bit.
//
// Bad indexes answer E_INVALIDARG; with a count of 0, InsertItems and RemoveItems return the
// count for any index. InsertItem returns the new count (AddAndGetIndex gives the index).
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/Allocator.h"
#include "ZRFramework/Utilities/Storage/BufferT.h"
#include "ZRFramework/Utilities/Storage/IArray.h"

namespace ZR {

template <class T, uint32_t GrowBy, uint32_t ShrinkSlack, uint32_t Unused = 1,
          uint32_t Alignment = 8, IAllocator *(*GetAllocator)() = GetSystemAllocator>
class ArrayBuffer
    : public IArray<T>,
      public BufferT<GrowBy * sizeof(T), ShrinkSlack * sizeof(T), Alignment, T *, GetAllocator> {
  static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes");
  static_assert(GrowBy >= 1, "at least one element per allocation step");

 public:
  using BufferType =
      BufferT<GrowBy * sizeof(T), ShrinkSlack * sizeof(T), Alignment, T *, GetAllocator>;
  // The buffer's untyped view stays reachable beside the array's typed one.
  using BufferType::GetData;

  ArrayBuffer() = default;
  // A copy holds the same elements in a block of its own.
  ArrayBuffer(const ArrayBuffer &other) : IArray<T>(), BufferType() { this->AppendItems(other); }
  ArrayBuffer &operator=(const ArrayBuffer &other) {
    this->Assign(other);
    return *this;
  }

  // Seven elements appended in order (the byte messages are built this way).
  ArrayBuffer(T a, T b, T c, T d, T e, T f, T g) requires std::is_same_v<T, signed char> {
    for (T item : {a, b, c, d, e, f, g}) this->AddItem(item);
  }

  int32_t GetCount() const override { return static_cast<int32_t>(this->GetSize() / sizeof(T)); }
  T *GetData() override { return this->mData; }
  const T *GetConstData() const override { return this->mData; }

  // Sets the size to count elements with the buffer's Resize, keeping the elements and leaving
  // new ones unset; returns the resulting count.
  virtual int32_t ResizeItems(int32_t count) {
    if (count < 0) return E_INVALIDARG;
    return static_cast<int32_t>(this->Resize(BytesFor(count)) / sizeof(T));
  }

  int32_t SetCount(int32_t count) override {
    if (count < 0) return E_INVALIDARG;
    const int32_t old = GetCount();
    const int32_t result = ResizeItems(count);
    if (result >= 0 && count > old) {
      // Through the buffer's fills, which an array with inline elements answers itself.
      const uint32_t offset = static_cast<uint32_t>(old) * sizeof(T);
      if constexpr (sizeof(T) % 2 == 0) {
        this->FillWords(0, offset, -1);
      } else {
        this->FillBytes(0, offset, -1);
      }
    }
    return result;
  }

  int32_t InsertItems(uint32_t index, int32_t count) override {
    const int32_t old = GetCount();
    if (count == 0) return old;
    if (count < 0 || index > static_cast<uint32_t>(old)) return E_INVALIDARG;
    if (int64_t{old} + count > IArray<T>::kMaxCount) return E_INVALIDARG;
    const int32_t total = old + count;
    if (index == static_cast<uint32_t>(old)) return SetCount(total);
    const int32_t result = ResizeItems(total);
    if (result < 0) return result;
    T *data = GetData();
    std::memmove(data + index + count, data + index, (old - index) * sizeof(T));
    std::memset(static_cast<void *>(data + index), 0, static_cast<size_t>(count) * sizeof(T));
    return total;
  }

  int32_t RemoveItems(uint32_t index, int32_t count) override {
    const int32_t old = GetCount();
    if (count == 0) return old;
    if (count < 0 || uint64_t{index} + uint64_t(count) > static_cast<uint64_t>(old)) {
      return E_INVALIDARG;
    }
    T *data = GetData();
    const uint32_t tail = static_cast<uint32_t>(old) - index - static_cast<uint32_t>(count);
    std::memmove(data + index, data + index + count, tail * sizeof(T));
    return ResizeItems(old - count);
  }

  int32_t InsertItem(uint32_t index, const T &item) override {
    const T copy = item;  // item may live in the block that InsertItems moves
    const int32_t result = InsertItems(index, 1);
    if (result >= 0) *this->GetItemPtr(index) = copy;
    return result;
  }

  // E_INVALIDARG, with out and the array untouched, for an index not below the count.
  int32_t RemoveItem(uint32_t index, T &out) override {
    if (index >= static_cast<uint32_t>(GetCount())) return E_INVALIDARG;
    out = *this->GetItemPtr(index);
    return RemoveItems(index, 1);
  }

 protected:
  // The byte size of count elements; a size the 32-bit buffer cannot hold cannot be allocated.
  static uint32_t BytesFor(int32_t count) {
    const uint64_t bytes = uint64_t(count) * sizeof(T);
    if (bytes > UINT32_MAX) ZR_RAISE(BadAlloc, nullptr, "ZR::ArrayBuffer::ResizeItems");
    return static_cast<uint32_t>(bytes);
  }
};

}  // namespace ZR
