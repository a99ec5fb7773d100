#pragma once
// A sequence that stays cheap to change at any place however long it grows. The interning
// registries keep their objects in one, and a large skin tree puts hundreds of thousands of
// objects into a registry, so no operation may walk or move the whole sequence: the elements
// sit in blocks of at most kBlockCapacity, an insertion or a removal moves the neighbours in its
// block only, and a table from each element's key to its block lets an element be taken out
// without searching for it. Where each block starts is worked out again only when an index is
// asked for, and blocks left empty or small by removals are joined at the next insertion, so
// that a run of removals (a tree being released) costs each removal the same however long the
// sequence is. Asking for an index writes those starts, so even reading is for the one thread
// that owns the sequence.
//
// KeyOf{}(element) gives an element's key, which no other element of the sequence has.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ZR {

template <class E, class KeyOf>
class BlockListT {
 public:
  static constexpr size_t kBlockCapacity = 512;

  BlockListT() = default;
  BlockListT(const BlockListT &) = delete;
  BlockListT &operator=(const BlockListT &) = delete;

  int32_t GetCount() const { return mCount; }

  // The element at an index below the count.
  const E &GetAt(int32_t index) const {
    const Block &block = *mBlocks[FindBlock(index)];
    return block.items[static_cast<size_t>(index - block.start)];
  }

  // The element with the key, or null.
  const E *Find(const void *key) const {
    const auto place = mPlaces.find(key);
    if (place == mPlaces.end()) return nullptr;
    const Block &block = *place->second.block;
    return &block.items[OffsetIn(block, key)];
  }

  // The index of the element with the key, or -1.
  int32_t IndexOf(const void *key) const {
    const auto place = mPlaces.find(key);
    if (place == mPlaces.end()) return -1;
    Refresh();
    const Block &block = *place->second.block;
    return block.start + static_cast<int32_t>(OffsetIn(block, key));
  }

  // A number that the owner keeps with the element of the key, which must be there.
  int32_t &TagOf(const void *key) { return mPlaces.find(key)->second.tag; }

  // Stores the element before index (0 to the count); its key must not be there yet.
  void Insert(int32_t index, E element) {
    Tidy();
    if (mBlocks.empty()) AddBlock(0);
    const bool atEnd = index >= mCount;
    const size_t ordinal = atEnd ? mBlocks.size() - 1 : FindBlock(index);
    Block &block = *mBlocks[ordinal];
    const size_t offset = atEnd ? block.items.size() : static_cast<size_t>(index - block.start);
    const void *key = KeyOf{}(element);
    block.items.insert(block.items.begin() + static_cast<std::ptrdiff_t>(offset), std::move(element));
    mPlaces[key] = Place{&block, 0};
    ++mCount;
    mStaleFrom = std::min(mStaleFrom, ordinal + 1);
    if (block.items.size() > kBlockCapacity) Split(ordinal, atEnd);
  }

  // Moves the element with the key into out, which is empty, and closes its place; false when
  // no element has the key.
  bool Remove(const void *key, E &out) {
    const auto place = mPlaces.find(key);
    if (place == mPlaces.end()) return false;
    Block &block = *place->second.block;
    const size_t offset = OffsetIn(block, key);
    out = std::move(block.items[offset]);
    block.items.erase(block.items.begin() + static_cast<std::ptrdiff_t>(offset));
    mPlaces.erase(place);
    --mCount;
    // When the block's ordinal is out of date, the block lies where everything is out of date
    // already, and that is where Tidy starts.
    mStaleFrom = std::min(mStaleFrom, block.ordinal + 1);
    mShrunkFrom = std::min(mShrunkFrom, block.ordinal);
    return true;
  }

  // Calls visit with each element, first to last.
  template <class F>
  void ForEach(F visit) const {
    for (const std::unique_ptr<Block> &block : mBlocks) {
      for (const E &item : block->items) visit(item);
    }
  }

  // Empties the sequence, handing each element to take, first to last. Elements that taking
  // them adds are taken too.
  template <class F>
  void TakeAll(F take) {
    while (mCount > 0) {
      std::vector<std::unique_ptr<Block>> blocks = std::move(mBlocks);
      mBlocks.clear();
      mPlaces.clear();
      mCount = 0;
      mStaleFrom = 0;
      mShrunkFrom = kNone;
      for (const std::unique_ptr<Block> &block : blocks) {
        for (E &item : block->items) take(std::move(item));
      }
    }
  }

 private:
  struct Block {
    std::vector<E> items;
    // Right for the blocks before mStaleFrom.
    int32_t start = 0;     // the index of the first element
    size_t ordinal = 0;    // the position in mBlocks
  };
  struct Place {
    Block *block = nullptr;
    int32_t tag = 0;
  };

  static size_t OffsetIn(const Block &block, const void *key) {
    size_t offset = 0;
    while (KeyOf{}(block.items[offset]) != key) ++offset;
    return offset;
  }

  void AddBlock(size_t ordinal) {
    auto block = std::make_unique<Block>();
    block->items.reserve(kBlockCapacity + 1);
    block->ordinal = ordinal;
    mBlocks.insert(mBlocks.begin() + static_cast<std::ptrdiff_t>(ordinal), std::move(block));
    mStaleFrom = std::min(mStaleFrom, ordinal);
  }

  // Starts and ordinals of the blocks from mStaleFrom on.
  void Refresh() const {
    for (size_t ordinal = mStaleFrom; ordinal < mBlocks.size(); ++ordinal) {
      Block &block = *mBlocks[ordinal];
      block.ordinal = ordinal;
      if (ordinal == 0) {
        block.start = 0;
      } else {
        const Block &before = *mBlocks[ordinal - 1];
        block.start = before.start + static_cast<int32_t>(before.items.size());
      }
    }
    mStaleFrom = mBlocks.size();
  }

  // The ordinal of the block that holds an index below the count. Blocks that removals have
  // emptied may still be there: the last block starting at or before the index holds it.
  size_t FindBlock(int32_t index) const {
    Refresh();
    if (mLastFound < mBlocks.size()) {
      const Block &last = *mBlocks[mLastFound];
      if (index >= last.start && index - last.start < static_cast<int32_t>(last.items.size())) {
        return mLastFound;
      }
    }
    const auto after = std::upper_bound(
        mBlocks.begin(), mBlocks.end(), index,
        [](int32_t wanted, const std::unique_ptr<Block> &block) { return wanted < block->start; });
    mLastFound = static_cast<size_t>(after - mBlocks.begin()) - 1;
    return mLastFound;
  }

  // Drops the blocks that removals have emptied and joins neighbours that fit in half a block
  // together, from the block before the first one removals have changed on, so that the blocks
  // stay at most four times as many as full ones would be.
  void Tidy() {
    if (mShrunkFrom == kNone) return;
    const size_t first = std::min(mShrunkFrom, mStaleFrom);
    const size_t from = first == 0 ? 0 : first - 1;
    mShrunkFrom = kNone;
    size_t kept = from;
    for (size_t ordinal = from; ordinal < mBlocks.size(); ++ordinal) {
      Block &block = *mBlocks[ordinal];
      if (block.items.empty()) continue;
      if (kept > 0) {
        Block &before = *mBlocks[kept - 1];
        if (before.items.size() + block.items.size() <= kBlockCapacity / 2) {
          MoveTail(block, 0, before);
          continue;
        }
      }
      if (ordinal != kept) std::swap(mBlocks[kept], mBlocks[ordinal]);
      ++kept;
    }
    mBlocks.resize(kept);
    mStaleFrom = std::min(mStaleFrom, from);
    Refresh();
  }

  // An overfull block gives its second half to a new block after it; one filled by appending
  // gives only its last element, so that appending leaves full blocks behind.
  void Split(size_t ordinal, bool atEnd) {
    AddBlock(ordinal + 1);
    Block &full = *mBlocks[ordinal];
    const size_t keep = atEnd ? full.items.size() - 1 : full.items.size() / 2;
    MoveTail(full, keep, *mBlocks[ordinal + 1]);
  }

  // Moves the elements of from, from offset first on, to the end of to.
  void MoveTail(Block &from, size_t first, Block &to) {
    const auto begin = from.items.begin() + static_cast<std::ptrdiff_t>(first);
    for (auto item = begin; item != from.items.end(); ++item) {
      mPlaces.find(KeyOf{}(*item))->second.block = &to;
      to.items.push_back(std::move(*item));
    }
    from.items.erase(begin, from.items.end());
  }

  static constexpr size_t kNone = SIZE_MAX;

  std::vector<std::unique_ptr<Block>> mBlocks;
  std::unordered_map<const void *, Place> mPlaces;
  int32_t mCount = 0;
  // The first block whose start and ordinal may be out of date: the one after a block whose
  // count changed, or a new one.
  mutable size_t mStaleFrom = 0;
  // The first block that removals may have emptied or left small (kNone: none), by its ordinal
  // at the time.
  size_t mShrunkFrom = kNone;
  // The block that the last index looked for lay in: lists are mostly walked in order.
  mutable size_t mLastFound = 0;
};

}  // namespace ZR
