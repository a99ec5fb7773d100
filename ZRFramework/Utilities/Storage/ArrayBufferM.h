#pragma once
// An ArrayBuffer with room for InlineCount elements inside the object: while the count is at
// most InlineCount the elements live inline and the buffer holds no block, so short messages
// need no heap; above it they move into the buffer, and back again when the count falls.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/ArrayBuffer.h"

namespace ZR {

template <class T, uint32_t InlineCount, uint32_t GrowBy, uint32_t ShrinkSlack, uint32_t Unused = 1,
          uint32_t Alignment = 8, IAllocator *(*GetAllocator)() = GetSystemAllocator>
class ArrayBufferM : public ArrayBuffer<T, GrowBy, ShrinkSlack, Unused, Alignment, GetAllocator> {
  static_assert(InlineCount >= 1, "room for at least one inline element");
  using Base = ArrayBuffer<T, GrowBy, ShrinkSlack, Unused, Alignment, GetAllocator>;

 public:
  using Base::GetData;

  ArrayBufferM() = default;
  ArrayBufferM(const ArrayBufferM &other) : Base() { this->AppendItems(other); }
  ArrayBufferM &operator=(const ArrayBufferM &other) {
    this->Assign(other);
    return *this;
  }

  // Eight elements appended in order (the global-settings messages are built this way).
  ArrayBufferM(T a, T b, T c, T d, T e, T f, T g,
               T h) requires(std::is_same_v<T, signed char> &&InlineCount == 3) {
    for (T item : {a, b, c, d, e, f, g, h}) this->AddItem(item);
  }

  int32_t GetCount() const override {
    if (mInlineCount != 0) return static_cast<int32_t>(mInlineCount);
    return static_cast<int32_t>(this->GetSize() / sizeof(T));
  }
  T *GetData() override { return IsInline() ? mInline : this->mData; }
  const T *GetConstData() const override { return IsInline() ? mInline : this->mData; }

  int32_t ResizeItems(int32_t count) override {
    if (count < 0) return E_INVALIDARG;
    const auto wanted = static_cast<uint32_t>(count);
    const auto current = static_cast<uint32_t>(GetCount());
    if (current <= InlineCount && wanted <= InlineCount) {
      mInlineCount = wanted;
    } else if (current <= InlineCount) {
      // Into a block; SetSize raises before anything changes when there is no memory.
      this->SetSize(Base::BytesFor(count));
      if (current != 0) std::memcpy(this->mData, mInline, current * sizeof(T));
      mInlineCount = 0;
    } else if (wanted > InlineCount) {
      this->Resize(Base::BytesFor(count));
    } else {
      if (wanted != 0) std::memcpy(mInline, this->mData, wanted * sizeof(T));
      mInlineCount = wanted;
      this->SetSize(0);
    }
    return count;
  }

  // While the elements are inline, the fills act on them, with the array's bytes as the size.
  ZRRESULT FillBytes(uint8_t value, uint32_t offset, int32_t count) override {
    if (!IsInline()) return Base::FillBytes(value, offset, count);
    const int64_t n = detail::FillRange(InlineBytes(), offset, count, 1);
    if (n < 0) return E_INVALIDARG;
    if (n > 0) std::memset(InlineBytePointer() + offset, value, static_cast<size_t>(n));
    return S_OK;
  }
  ZRRESULT FillWords(uint16_t value, uint32_t offset, int32_t count) override {
    if (!IsInline()) return Base::FillWords(value, offset, count);
    const int64_t n = detail::FillRange(InlineBytes(), offset, count, 2);
    if (n < 0) return E_INVALIDARG;
    uint8_t *out = InlineBytePointer() + offset;
    for (int64_t i = 0; i < n; ++i) std::memcpy(out + 2 * i, &value, 2);
    return S_OK;
  }

 private:
  bool IsInline() const { return static_cast<uint32_t>(GetCount()) <= InlineCount; }
  uint32_t InlineBytes() const { return mInlineCount * sizeof(T); }
  uint8_t *InlineBytePointer() { return reinterpret_cast<uint8_t *>(mInline); }

  uint32_t mInlineCount = 0;  // elements held inline; 0 when they are in the buffer or none
  T mInline[InlineCount] = {};
};

}  // namespace ZR
