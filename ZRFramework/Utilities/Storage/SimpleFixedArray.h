#pragma once
// An array of at most N plain values with no heap at all: a count and room for N elements.
// Elements that become part of the array keep whatever the storage held (zeros at first); the
// owner writes them through GetItemPtr.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/IArray.h"

namespace ZR {

template <class T, uint32_t N>
class SimpleFixedArray : public IArray<T> {
  static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes");

 public:
  // A count above N is held to N.
  explicit SimpleFixedArray(uint32_t count) : mCount(std::min(count, N)) {}
  SimpleFixedArray(const SimpleFixedArray &) = default;
  SimpleFixedArray &operator=(const SimpleFixedArray &) = default;

  int32_t GetCount() const override { return static_cast<int32_t>(mCount); }
  int32_t GetMaxCount() const override { return static_cast<int32_t>(N); }
  T *GetData() override { return mItems; }
  const T *GetConstData() const override { return mItems; }

  // The smaller of count and N.
  int32_t SetCount(int32_t count) override {
    if (count < 0) return E_INVALIDARG;
    mCount = std::min(static_cast<uint32_t>(count), N);
    return GetCount();
  }

  int32_t InsertItems(uint32_t index, int32_t count) override {
    if (count == 0) return GetCount();
    if (count < 0 || index > mCount || uint64_t{mCount} + uint64_t(count) > N) return E_INVALIDARG;
    const uint32_t old = mCount;
    if (index == old) return SetCount(static_cast<int32_t>(old) + count);
    mCount = old + static_cast<uint32_t>(count);
    std::memmove(mItems + index + count, mItems + index, (old - index) * sizeof(T));
    return GetCount();
  }

  int32_t RemoveItems(uint32_t index, int32_t count) override {
    if (count == 0) return GetCount();
    if (count < 0 || uint64_t{index} + uint64_t(count) > mCount) return E_INVALIDARG;
    const uint32_t tail = mCount - index - static_cast<uint32_t>(count);
    std::memmove(mItems + index, mItems + index + count, tail * sizeof(T));
    return SetCount(static_cast<int32_t>(mCount) - count);
  }

  // E_INVALIDARG, with out and the array untouched, for an index not below the count.
  int32_t RemoveItem(uint32_t index, T &out) override {
    if (index >= mCount) return E_INVALIDARG;
    return IArray<T>::RemoveItem(index, out);
  }

 private:
  uint32_t mCount;
  T mItems[N] = {};  // zeroed once, so that no element is ever read unset
};

}  // namespace ZR
