#pragma once
// Growable raw memory blocks with a resizing rule fixed at compile time.
//
// Every capacity is a multiple of Granularity. Resize grows to exactly the rounded request (the
// granularity is the only headroom) and shrinks only when more than the tolerance would be
// spare, the tolerance being the larger of ShrinkSlack and Granularity - 1. SetSize never keeps
// spare capacity and never copies, for callers that overwrite the contents anyway.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/Allocator.h"
#include "ZRFramework/Utilities/Storage/Buffer.h"

namespace ZR {

namespace detail {
// Both fills check their range the same way; the count they may write, or -1 for a bad range.
inline int64_t FillRange(uint32_t size, uint32_t offset, int32_t count, uint32_t unit) {
  if (count < 0) {
    if (offset > size) return -1;
    return (size - offset) / unit;
  }
  if (uint64_t{offset} + uint64_t{static_cast<uint32_t>(count)} * unit > size) return -1;
  return count;
}

inline ZRRESULT FillBytesOf(const IBuffer &buffer, uint8_t value, uint32_t offset, int32_t count) {
  const int64_t n = FillRange(buffer.GetSize(), offset, count, 1);
  if (n < 0) return E_INVALIDARG;
  if (n > 0) std::memset(buffer.GetBytePointer(offset), value, static_cast<size_t>(n));
  return S_OK;
}

inline ZRRESULT FillWordsOf(const IBuffer &buffer, uint16_t value, uint32_t offset, int32_t count) {
  const int64_t n = FillRange(buffer.GetSize(), offset, count, 2);
  if (n < 0) return E_INVALIDARG;
  uint8_t *out = static_cast<uint8_t *>(buffer.GetData()) + offset;
  // Two words at a time as one 32-bit pattern, the odd last word alone. The offset may be odd.
  const uint32_t pair = uint32_t{value} | (uint32_t{value} << 16);
  int64_t i = 0;
  for (; i + 2 <= n; i += 2) std::memcpy(out + 2 * i, &pair, 4);
  if (i < n) std::memcpy(out + 2 * i, &value, 2);
  return S_OK;
}
}  // namespace detail

template <uint32_t Granularity, uint32_t ShrinkSlack, uint32_t Alignment = 8, class T = char *,
          IAllocator *(*GetAllocator)() = GetSystemAllocator>
class BufferT : public virtual IBuffer {
  static_assert(Granularity >= 1, "a granularity of at least one byte");
  static_assert(Alignment <= alignof(std::max_align_t), "the heap's blocks give this alignment");
  static_assert(std::is_pointer_v<T>, "the data pointer is a plain pointer");

 public:
  // The largest spare capacity that Resize keeps without reallocating.
  static constexpr uint32_t kTolerance = std::max(ShrinkSlack, Granularity - 1);

  BufferT() = default;
  BufferT(const BufferT &) = delete;
  BufferT &operator=(const BufferT &) = delete;
  virtual ~BufferT() {
    if (mBlock != nullptr) GetAllocator()->Free(mBlock);
    mData = nullptr;
    mSize = 0;
    mBlock = nullptr;
    mCapacity = 0;
  }

  uint32_t GetSize() const override { return mSize; }
  uint32_t GetCapacity() const override { return mCapacity; }
  void *GetData() const override { return mBlock; }
  // The contents through the buffer's own element pointer type.
  T GetTypedData() const { return mData; }

  uint32_t SetSize(uint32_t size) override {
    if (size != 0) {
      const uint32_t capacity = RoundUp(size);
      if (capacity != mCapacity) {
        if (mBlock != nullptr) GetAllocator()->Free(mBlock);
        Forget();
        void *block = GetAllocator()->Alloc(capacity);
        if (block == nullptr) ZR_RAISE(BadAlloc, nullptr, "ZR::BufferT::SetSize");
        Adopt(block, capacity);
      }
      mSize = size;
    } else if (mCapacity != 0) {
      GetAllocator()->Free(mBlock);
      Forget();
    }
    return mSize;
  }

  uint32_t Resize(uint32_t size) override {
    if (mCapacity == 0) return SetSize(size);
    ReallocFor(size);
    mSize = size;
    return size;
  }

  ZRRESULT FillBytes(uint8_t value, uint32_t offset, int32_t count) override {
    return detail::FillBytesOf(*this, value, offset, count);
  }
  ZRRESULT FillWords(uint16_t value, uint32_t offset, int32_t count) override {
    return detail::FillWordsOf(*this, value, offset, count);
  }

 protected:
  // The capacity the buffer asks for when it must hold size bytes.
  static uint32_t RoundUp(uint32_t size) {
    uint64_t rounded;
    if constexpr ((Granularity & (Granularity - 1)) == 0) {
      rounded = (uint64_t{size} + Granularity - 1) & ~uint64_t{Granularity - 1};
    } else {
      rounded = (uint64_t{size} + Granularity - 1) / Granularity * Granularity;
    }
    // A request whose rounded size does not fit the 32-bit capacity cannot be allocated.
    if (rounded > UINT32_MAX) ZR_RAISE(BadAlloc, nullptr, "ZR::BufferT::RoundUp");
    return static_cast<uint32_t>(rounded);
  }

  // Replaces the block when size exceeds the capacity or leaves more than the tolerance spare;
  // the contents are kept. A failed reallocation leaves the buffer as it was.
  void ReallocFor(uint32_t size) {
    if (size <= mCapacity && mCapacity - size <= kTolerance) return;
    const uint32_t capacity = RoundUp(size);
    void *block = GetAllocator()->Realloc(mBlock, capacity);
    if (block == nullptr && capacity != 0) ZR_RAISE(BadAlloc, nullptr, "ZR::BufferT::Resize");
    Adopt(block, capacity);
  }

  void Adopt(void *block, uint32_t capacity) {
    mBlock = block;
    mData = static_cast<T>(block);
    mCapacity = capacity;
  }
  void Forget() {
    mData = nullptr;
    mSize = 0;
    mBlock = nullptr;
    mCapacity = 0;
  }

  T mData = nullptr;       // where the contents start: the block itself
  uint32_t mSize = 0;      // bytes in use, at most the capacity
  void *mBlock = nullptr;  // the allocator's block, null exactly when the capacity is 0
  uint32_t mCapacity = 0;  // bytes allocated
};

// A BufferT that is reference-counted, so that strings can share it until one of them writes.
template <uint32_t Granularity, uint32_t ShrinkSlack, uint32_t Alignment = 8, class T = char *,
          IAllocator *(*GetAllocator)() = GetSystemAllocator>
class LBufferT : public BufferT<Granularity, ShrinkSlack, Alignment, T, GetAllocator>,
                 public LIBuffer {
  using Base = BufferT<Granularity, ShrinkSlack, Alignment, T, GetAllocator>;

 public:
  // size bytes, zero-filled when asked. A reserve above the size is allocated first and kept
  // only when it leaves no more than the tolerance spare.
  LBufferT(uint32_t size, uint32_t reserve, bool zeroFill) {
    if (size < reserve) {
      void *block = GetAllocator()->Alloc(reserve);
      if (block == nullptr) ZR_RAISE(BadAlloc, nullptr, "ZR::LBufferT::LBufferT");
      this->Adopt(block, reserve);
    }
    if (this->mCapacity == 0) {
      Base::SetSize(size);
    } else {
      this->ReallocFor(size);
      this->mSize = size;
    }
    if (size != 0 && zeroFill) std::memset(this->mBlock, 0, size);
  }

  RCPtr<LRefCountedObject> CreateCopy() const override {
    RCPtr<LBufferT> copy(new LBufferT(this->mSize, 0, true));
    if (this->mSize != 0) std::memcpy(copy->mBlock, this->mBlock, this->mSize);
    return RCPtr<LRefCountedObject>(copy);
  }

  RCPtr<LIBuffer> CreateResizedCopy(uint32_t size, uint32_t offset) const override {
    RCPtr<LBufferT> copy(new LBufferT(size, 0, true));
    if (offset < this->mSize) {
      const uint32_t count = std::min(size, this->mSize - offset);
      if (count != 0) {
        std::memcpy(copy->mBlock, static_cast<const uint8_t *>(this->mBlock) + offset, count);
      }
    }
    return RCPtr<LIBuffer>(copy);
  }
};

}  // namespace ZR
