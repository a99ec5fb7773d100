#pragma once
// The one interface through which sequences travel between parts of the framework.
//
// Four layers, each adding operations: IConstIterable (count and read-only walking),
// IIterable (mutable walking and element access), IIterableModifiable (swap, insert, remove,
// add, assign) and IArray (count setting, ranges, raw data, appending). IArray supplies every
// operation except GetCount, SetCount, InsertItems, RemoveItems and GetData in terms of those
// five, so that an array class only says how its storage grows and shrinks.
//
// Indexes are unsigned (a negative index is simply too large); counts and results are signed:
// a count or an index when 0 or more, a failure code (E_INVALIDARG, E_FAIL) when negative.
//
// A position is the address of an element, or null; every position of an empty array is null.
// Positions and element pointers stay valid until the next change of the count or the storage.
#include <algorithm>
#include <cstdint>

#include "ZRFramework/ObjectBase/ResultCodes.h"

namespace ZR {

template <class T>
class IConstIterable;

// A walk over an array: read the element with GetConstAtPosition/GetAtPosition of the array,
// move with position = array->Advance(position, step) until the position equals that of the
// matching end iterator.
template <class T>
struct ArrayIterator {
  const IConstIterable<T> *array = nullptr;
  const T *position = nullptr;
  int32_t step = 1;  // +1 forward, -1 reverse
};

template <class T>
class IConstIterable {
 public:
  using ElementType = T;

  virtual int32_t GetCount() const = 0;
  virtual int32_t GetMaxCount() const = 0;
  virtual ArrayIterator<T> ConstBegin() const = 0;
  virtual ArrayIterator<T> ConstEnd() const = 0;
  virtual ArrayIterator<T> ConstRBegin() const = 0;
  virtual ArrayIterator<T> ConstREnd() const = 0;
  virtual const T &GetConstAtPosition(const T *position) const = 0;
  virtual const T *GetConstPtrAt(uint32_t index) const = 0;
  virtual const T *GetConstItemPtr(uint32_t index) const = 0;
  // position moved by count elements, kept between the reverse end and the end.
  virtual const T *Advance(const T *position, int32_t count) const = 0;
  virtual const T *GetFirstPosition() const = 0;
  virtual const T *GetEndPosition() const = 0;
  virtual const T *GetLastPosition() const = 0;
  virtual const T *GetREndPosition() const = 0;

 protected:
  IConstIterable() = default;
  IConstIterable(const IConstIterable &) = default;
  IConstIterable &operator=(const IConstIterable &) = default;
  ~IConstIterable() = default;
};

template <class T>
class IIterable : public IConstIterable<T> {
 public:
  virtual ArrayIterator<T> Begin() = 0;
  virtual ArrayIterator<T> End() = 0;
  virtual ArrayIterator<T> RBegin() = 0;
  virtual ArrayIterator<T> REnd() = 0;
  virtual T &GetAtPosition(const T *position) = 0;
  virtual T *GetPtrAt(uint32_t index) = 0;
  virtual T *GetItemPtr(uint32_t index) = 0;

 protected:
  IIterable() = default;
  IIterable(const IIterable &) = default;
  IIterable &operator=(const IIterable &) = default;
  ~IIterable() = default;
};

template <class T>
class IIterableModifiable : public IIterable<T> {
 public:
  virtual ZRRESULT Swap(uint32_t first, uint32_t second) = 0;
  virtual ZRRESULT RemoveAll() = 0;
  virtual int32_t InsertItem(uint32_t index, const T &item) = 0;
  virtual int32_t RemoveItem(uint32_t index, T &out) = 0;
  virtual int32_t AddItems(const IConstIterable<T> &other) = 0;
  virtual int32_t AddItem(const T &item) = 0;
  virtual int32_t RemoveLastItem(T &out) = 0;
  virtual int32_t Assign(const IConstIterable<T> &other) = 0;

 protected:
  IIterableModifiable() = default;
  IIterableModifiable(const IIterableModifiable &) = default;
  IIterableModifiable &operator=(const IIterableModifiable &) = default;
  ~IIterableModifiable() = default;
};

template <class T>
class IArray : public IIterableModifiable<T> {
 public:
  static constexpr int32_t kMaxCount = 0x7FFFFFFF;

  // ---- Left to each array class ----

  int32_t GetCount() const override = 0;
  // Sets the count; new elements are empty (zero, null or default-constructed).
  virtual int32_t SetCount(int32_t count) = 0;
  // Opens count empty elements before index.
  virtual int32_t InsertItems(uint32_t index, int32_t count) = 0;
  virtual int32_t RemoveItems(uint32_t index, int32_t count) = 0;
  virtual const T *GetConstData() const { return const_cast<IArray *>(this)->GetData(); }
  // The first element; null when the array has no storage.
  virtual T *GetData() = 0;
  // Like AddItems, writing through the data pointer instead of walking positions.
  virtual int32_t AppendItems(const IConstIterable<T> &other) {
    const int32_t old = GetCount();
    const int32_t added = other.GetCount();
    const int32_t total = CombinedCount(old, added);
    if (total < 0) return E_FAIL;
    if (total <= old) return total;
    if (SetCount(total) != total) return E_FAIL;
    // Read only now: the storage may have moved, and other may be this array.
    T *out = GetData() + old;
    const T *position = other.ConstBegin().position;
    for (int32_t i = 0; i < added; ++i, ++out) {
      *out = other.GetConstAtPosition(position);
      position = other.Advance(position, 1);
    }
    return total;
  }

  // ---- Supplied here ----

  int32_t GetMaxCount() const override { return kMaxCount; }

  ArrayIterator<T> ConstBegin() const override { return {this, GetFirstPosition(), +1}; }
  ArrayIterator<T> ConstEnd() const override { return {this, GetEndPosition(), +1}; }
  ArrayIterator<T> ConstRBegin() const override { return {this, GetLastPosition(), -1}; }
  ArrayIterator<T> ConstREnd() const override { return {this, GetREndPosition(), -1}; }
  ArrayIterator<T> Begin() override { return ConstBegin(); }
  ArrayIterator<T> End() override { return ConstEnd(); }
  ArrayIterator<T> RBegin() override { return ConstRBegin(); }
  ArrayIterator<T> REnd() override { return ConstREnd(); }

  const T &GetConstAtPosition(const T *position) const override { return *position; }
  T &GetAtPosition(const T *position) override { return *const_cast<T *>(position); }

  // Unchecked: the index must be below the count.
  const T *GetConstPtrAt(uint32_t index) const override { return GetConstData() + index; }
  const T *GetConstItemPtr(uint32_t index) const override { return GetConstData() + index; }
  T *GetPtrAt(uint32_t index) override { return GetData() + index; }
  T *GetItemPtr(uint32_t index) override { return GetData() + index; }

  // The reverse-end position is one element before the first; positions are computed as
  // addresses so that stepping past either end never forms an out-of-range pointer.
  const T *Advance(const T *position, int32_t count) const override {
    if (GetCount() <= 0) return nullptr;
    const uintptr_t moved = reinterpret_cast<uintptr_t>(position) +
                            static_cast<uintptr_t>(static_cast<intptr_t>(count)) * sizeof(T);
    const uintptr_t rend = reinterpret_cast<uintptr_t>(GetREndPosition());
    if (moved <= rend) return GetREndPosition();
    const uintptr_t end = reinterpret_cast<uintptr_t>(GetEndPosition());
    return moved < end ? reinterpret_cast<const T *>(moved) : GetEndPosition();
  }
  const T *GetFirstPosition() const override { return PositionAt(0); }
  const T *GetEndPosition() const override { return PositionAt(GetCount()); }
  const T *GetLastPosition() const override { return PositionAt(GetCount() - int64_t{1}); }
  const T *GetREndPosition() const override { return PositionAt(-1); }

  ZRRESULT Swap(uint32_t first, uint32_t second) override {
    const auto count = static_cast<uint32_t>(GetCount());
    if (first >= count || second >= count) return E_INVALIDARG;
    if (first == second) return S_OK;
    T kept = *GetPtrAt(first);
    *GetPtrAt(first) = *GetPtrAt(second);
    *GetPtrAt(second) = kept;
    return S_OK;
  }

  ZRRESULT RemoveAll() override { return SetCount(0) == 0 ? S_OK : E_FAIL; }

  // Returns the InsertItems result: the new count.
  int32_t InsertItem(uint32_t index, const T &item) override {
    // item may be an element of this array, which InsertItems may move.
    T copy(item);
    const int32_t result = InsertItems(index, 1);
    if (result < 0) return result;
    *GetPtrAt(index) = copy;
    return result;
  }

  int32_t RemoveItem(uint32_t index, T &out) override {
    out = *GetPtrAt(index);
    return RemoveItems(index, 1);
  }

  int32_t AddItems(const IConstIterable<T> &other) override {
    const int32_t old = GetCount();
    const int32_t added = other.GetCount();
    const int32_t total = CombinedCount(old, added);
    if (total < 0) return E_FAIL;
    if (total <= old) return total;
    if (SetCount(total) != total) return E_FAIL;
    // Positions are read only now: the storage may have moved, and other may be this array,
    // which then ends with its elements twice.
    const T *out = Advance(Begin().position, old);
    const T *position = other.ConstBegin().position;
    for (int32_t i = 0; i < added; ++i) {
      GetAtPosition(out) = other.GetConstAtPosition(position);
      out = Advance(out, +1);
      position = other.Advance(position, +1);
    }
    return total;
  }

  int32_t AddItem(const T &item) override {
    return InsertItem(static_cast<uint32_t>(GetCount()), item);
  }

  int32_t RemoveLastItem(T &out) override {
    return RemoveItem(static_cast<uint32_t>(GetCount() - 1), out);
  }

  // Assigning an array to itself keeps it as it is.
  int32_t Assign(const IConstIterable<T> &other) override {
    if (static_cast<const IConstIterable<T> *>(this) == &other) return GetCount();
    SetCount(0);
    return AddItems(other);
  }

 protected:
  IArray() = default;
  IArray(const IArray &) = default;
  IArray &operator=(const IArray &) = default;
  ~IArray() = default;

  // old + added, or -1 when that passes the largest count.
  static int32_t CombinedCount(int32_t old, int32_t added) {
    const int64_t total = int64_t{old} + int64_t{std::max(added, 0)};
    return total > kMaxCount ? -1 : static_cast<int32_t>(total);
  }

 private:
  // The address of element index (-1 .. count) as a position; null for an empty array.
  const T *PositionAt(int64_t index) const {
    if (GetCount() <= 0) return nullptr;
    const uintptr_t data = reinterpret_cast<uintptr_t>(GetConstData());
    return reinterpret_cast<const T *>(data + static_cast<uintptr_t>(index * int64_t{sizeof(T)}));
  }
};

// Appends element and returns its index, whichever array class holds it (InsertItem answers
// the index on some classes and the new count on others).
template <class T>
int32_t AddAndGetIndex(IArray<T> &array, const T &element) {
  array.InsertItem(static_cast<uint32_t>(array.GetCount()), element);
  return array.GetCount() - 1;
}

}  // namespace ZR
