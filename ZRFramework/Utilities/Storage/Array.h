#pragma once
// The general-purpose value array: an IArray over a standard vector, whose elements are copied,
// constructed and destroyed by their own type's operations. Copying an Array copies its
// elements by value (strings still share their characters until written).
//
// Bad indexes: InsertItem, InsertItems and RemoveItems answer E_INVALIDARG; the checked
// element access (GetConstPtrAt, GetPtrAt, and through it RemoveItem and RemoveLastItem) raises
// std::out_of_range ("invalid vector subscript") before anything changes.
#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/IArray.h"

namespace ZR {

namespace detail {
// Elements that IsEqual can compare: by their own IsEqual (Variant's) or by ==.
template <class T>
concept ComparableElement = requires(const T &a, const T &b) {
  { a.IsEqual(b) } -> std::convertible_to<bool>;
}
|| std::equality_comparable<T>;

// Element equality for IsEqual: a value type's own IsEqual when it has one (Variant's), else ==.
template <class T>
bool ElementsEqual(const T &a, const T &b) {
  if constexpr (requires {
                  { a.IsEqual(b) } -> std::convertible_to<bool>;
                }) {
    return a.IsEqual(b);
  } else {
    return a == b;
  }
}

[[noreturn]] inline void RaiseInvalidVectorSubscript() {
  throw std::out_of_range("invalid vector subscript");
}
}  // namespace detail

template <class T>
class Array : public IArray<T> {
  static_assert(!std::is_same_v<T, bool>, "a vector of bool has no element addresses");

 public:
  Array() = default;
  Array(const Array &other) = default;
  Array(Array &&other) noexcept = default;
  // Empty, then Assign(other).
  explicit Array(const IConstIterable<T> &other) { this->Assign(other); }
  Array &operator=(const Array &other) {
    if (this != &other) mItems = other.mItems;
    return *this;
  }
  Array &operator=(Array &&other) noexcept = default;
  virtual ~Array() = default;

  int32_t GetCount() const override { return static_cast<int32_t>(mItems.size()); }

  const T *GetConstPtrAt(uint32_t index) const override {
    if (index >= mItems.size()) detail::RaiseInvalidVectorSubscript();
    return &mItems[index];
  }
  T *GetPtrAt(uint32_t index) override {
    if (index >= mItems.size()) detail::RaiseInvalidVectorSubscript();
    return &mItems[index];
  }

  // Inserts a copy before index (at the end when index is the count) and returns index.
  int32_t InsertItem(uint32_t index, const T &item) override {
    if (index > mItems.size()) return E_INVALIDARG;
    mItems.insert(mItems.begin() + index, item);
    return static_cast<int32_t>(index);
  }

  int32_t SetCount(int32_t count) override {
    if (count < 0) return E_INVALIDARG;
    mItems.resize(static_cast<size_t>(count));
    return GetCount();
  }

  // E_INVALIDARG when index is past the count, even for a count of 0.
  int32_t InsertItems(uint32_t index, int32_t count) override {
    if (index > mItems.size() || count < 0) return E_INVALIDARG;
    if (int64_t{GetCount()} + count > IArray<T>::kMaxCount) return E_INVALIDARG;
    mItems.insert(mItems.begin() + index, static_cast<size_t>(count), T());
    return GetCount();
  }

  // E_INVALIDARG when index is not below the count or the range runs past it, even for a count
  // of 0.
  int32_t RemoveItems(uint32_t index, int32_t count) override {
    if (index >= mItems.size() || count < 0 || uint64_t{index} + uint64_t(count) > mItems.size()) {
      return E_INVALIDARG;
    }
    mItems.erase(mItems.begin() + index, mItems.begin() + index + count);
    return GetCount();
  }

  T *GetData() override { return mItems.empty() ? nullptr : mItems.data(); }
  const T *GetConstData() const override { return mItems.empty() ? nullptr : mItems.data(); }

  // Same count and pairwise equal elements, walking both forward (two empty arrays are equal).
  // Elements compare by their type's IsEqual when it has one, else by ==.
  // (A member template, so that arrays of elements without equality can still be instantiated.)
  template <class U = T>
  requires detail::ComparableElement<U>
  bool IsEqual(const IConstIterable<T> &other) const {
    if (other.GetCount() != GetCount()) return false;
    const T *position = other.ConstBegin().position;
    for (const T &item : mItems) {
      if (!detail::ElementsEqual(item, other.GetConstAtPosition(position))) return false;
      position = other.Advance(position, +1);
    }
    return true;
  }

 private:
  std::vector<T> mItems;
};

}  // namespace ZR
