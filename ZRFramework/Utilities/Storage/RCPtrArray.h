#pragma once
// The modifiable list of reference-counted objects: the same storage and ownership as
// ConstRCPtrArray, seen in addition as an IArray of RCPtr<T>. Both views see the same elements;
// the modifiable one comes first, so calls on an RCPtrArray use it unless the caller goes
// through the ConstRCPtrArray base on purpose.
#include <cstdint>
#include <utility>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/ConstRCPtrArray.h"
#include "ZRFramework/Utilities/Storage/IArray.h"

namespace ZR {

namespace detail {
// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct RCPtrArrayErrorLines {
  static constexpr int kRemoveItemOutOfRange = 175;
};
}  // namespace detail

template <class T, uint32_t GrowBy = 1, uint32_t ShrinkSlack = 0,
          IAllocator *(*GetAllocator)() = GetSystemAllocator>
class RCPtrArray : public IArray<RCPtr<T>>,
                   public ConstRCPtrArray<T, GrowBy, ShrinkSlack, GetAllocator> {
  using ModView = IArray<RCPtr<T>>;

 public:
  using ConstView = ConstRCPtrArray<T, GrowBy, ShrinkSlack, GetAllocator>;
  using Element = RCPtr<T>;

  // The modifiable view answers every name that both views have.
  using ModView::AddItem;
  using ModView::AddItems;
  using ModView::Advance;
  using ModView::AppendItems;
  using ModView::Assign;
  using ModView::Begin;
  using ModView::ConstBegin;
  using ModView::ConstEnd;
  using ModView::ConstRBegin;
  using ModView::ConstREnd;
  using ModView::End;
  using ModView::GetAtPosition;
  using ModView::GetConstAtPosition;
  using ModView::GetConstItemPtr;
  using ModView::GetConstPtrAt;
  using ModView::GetEndPosition;
  using ModView::GetFirstPosition;
  using ModView::GetItemPtr;
  using ModView::GetLastPosition;
  using ModView::GetMaxCount;
  using ModView::GetPtrAt;
  using ModView::GetREndPosition;
  using ModView::kMaxCount;
  using ModView::RBegin;
  using ModView::RemoveAll;
  using ModView::REnd;
  // Both views' overloads of the operations declared here.
  using ConstView::GetData;
  using ConstView::InsertItem;
  using ConstView::RemoveItem;
  using ConstView::RemoveLastItem;

  explicit RCPtrArray(int32_t initialCount = 0, int32_t initialCapacity = 0)
      : ConstView(initialCount, initialCapacity) {}
  // Starts empty, then holds the source's objects in the same order, each with one more
  // reference.
  RCPtrArray(const RCPtrArray &other) : ModView(), ConstView() {
    ConstView::SetCount(0);
    this->AddItems(other);
  }
  RCPtrArray &operator=(const RCPtrArray &other) {
    this->Assign(other);
    return *this;
  }
  ~RCPtrArray() override = default;

  // One storage answers both views.
  int32_t GetCount() const override { return ConstView::GetCount(); }
  Element *GetData() override { return reinterpret_cast<Element *>(this->mData); }
  const Element *GetConstData() const override {
    return reinterpret_cast<const Element *>(this->mData);
  }
  int32_t SetCount(int32_t count) override { return ConstView::SetCount(count); }
  int32_t InsertItems(uint32_t index, int32_t count) override {
    return ConstView::InsertItems(index, count);
  }
  int32_t RemoveItems(uint32_t index, int32_t count) override {
    return ConstView::RemoveItems(index, count);
  }
  // E_INVALIDARG when either index is not below the count.
  ZRRESULT Swap(uint32_t first, uint32_t second) override { return ConstView::Swap(first, second); }

  // Element index, or the element type's NullRCPtr past the end.
  const Element &GetItemOrNull(uint32_t index) const {
    if (index >= static_cast<uint32_t>(GetCount())) return NullRCPtr<T>;
    return GetConstData()[index];
  }

  // Stores item in a new element before index and returns index; E_INVALIDARG past the end.
  int32_t InsertItem(uint32_t index, const Element &item) override {
    const Element kept(item);  // item may be an element that InsertItems moves
    const int32_t result = ConstView::InsertItems(index, 1);
    if (result < 0) return result;
    GetData()[index] = kept;
    return static_cast<int32_t>(index);
  }

  // As the const view's, with this view's text on an index not below the count.
  int32_t RemoveItem(uint32_t index, Element &out) override {
    if (index >= static_cast<uint32_t>(GetCount())) {
      ZR_RAISE_AT_LINE(
          OutOfRange, nullptr,
          (detail::PointerArrayFunctionName<T, GrowBy, ShrinkSlack>("RCPtrArray", "RemoveItem")),
          detail::RCPtrArrayErrorLines::kRemoveItemOutOfRange);
    }
    Element taken(std::move(GetData()[index]));
    this->CloseGap(index);
    out = std::move(taken);
    return GetCount();
  }

  int32_t RemoveLastItem(Element &out) override {
    out = NullRCPtr<T>;
    const int32_t count = GetCount();
    if (count == 0) return E_FAIL;
    Element taken(std::move(GetData()[count - 1]));
    const int32_t result = ConstView::SetCount(count - 1);
    out = std::move(taken);
    return result;
  }
};

}  // namespace ZR
