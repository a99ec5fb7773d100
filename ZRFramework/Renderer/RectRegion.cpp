#include "ZRFramework/Renderer/RectRegion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <utility>

namespace ZR {

namespace {

// Up to kPoolSize nodes are recycled through one block without heap traffic; further nodes come
// from the heap one by one and go back to it.
struct NodePool {
  std::mutex mutex;
  RectRegion::Node *block = nullptr;              // guarded by mutex; allocated at first use
  int32_t freeSlots[RectRegion::kPoolSize] = {};  // guarded by mutex; a ring of block indexes
  int32_t ringStart = 0;                          // guarded by mutex
  int32_t ringCount = 0;                          // guarded by mutex
  int32_t liveNodes = 0;                          // guarded by mutex
  int32_t highestLiveNodes = 0;                   // guarded by mutex
};

// The pool is never destroyed: regions held by static objects may free their nodes during exit,
// after any teardown order would have taken the pool away. Its block stays reachable until the
// process ends.
NodePool &Pool() {
  static NodePool *const pool = new NodePool;
  return *pool;
}

EdgeRect EdgesOf(const RectRegion::Node &node) {
  return {node.left, node.top, node.right, node.bottom};
}

int32_t SaturateToInt32(double value) {
  if (!(value >= -2147483648.0)) return INT32_MIN;  // NaN too
  if (value > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

int32_t SaturatingAdd(int32_t a, int64_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(sum);
}

}  // namespace

// ---- Pool ----

RectRegion::Node *RectRegion::AllocNode() {
  NodePool &pool = Pool();
  Node *node = nullptr;
  {
    const std::lock_guard<std::mutex> lock(pool.mutex);
    if (pool.block == nullptr) {
      pool.block = new Node[kPoolSize];
      for (int32_t i = 0; i < kPoolSize; ++i) pool.freeSlots[i] = i;
      pool.ringStart = 0;
      pool.ringCount = kPoolSize;
    }
    if (pool.ringCount > 0) {
      node = &pool.block[pool.freeSlots[pool.ringStart]];
      pool.ringStart = (pool.ringStart + 1) % kPoolSize;
      --pool.ringCount;
    } else {
      node = new Node;
    }
    ++pool.liveNodes;
    pool.highestLiveNodes = std::max(pool.highestLiveNodes, pool.liveNodes);
  }
  *node = Node{0, 0, 0, 0, nullptr};
  return node;
}

void RectRegion::FreeNode(Node *node) {
  if (node == nullptr) return;
  NodePool &pool = Pool();
  const std::lock_guard<std::mutex> lock(pool.mutex);
  const bool inBlock = pool.block != nullptr && node >= pool.block && node < pool.block + kPoolSize;
  if (inBlock && pool.ringCount < kPoolSize) {
    pool.freeSlots[(pool.ringStart + pool.ringCount) % kPoolSize] =
        static_cast<int32_t>(node - pool.block);
    ++pool.ringCount;
  } else {
    delete node;
  }
  --pool.liveNodes;
}

RectRegion::PoolStatistics RectRegion::GetPoolStatistics() {
  NodePool &pool = Pool();
  const std::lock_guard<std::mutex> lock(pool.mutex);
  return {pool.liveNodes, pool.highestLiveNodes,
          pool.block == nullptr ? kPoolSize : pool.ringCount};
}

// ---- Region ----

RectRegion &RectRegion::operator=(RectRegion &&other) noexcept {
  if (this != &other) {
    Clear();
    mHead = std::exchange(other.mHead, nullptr);
  }
  return *this;
}

RectRegion::Node *RectRegion::PushFront(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Node *node = AllocNode();
  *node = Node{left, top, right, bottom, mHead};
  mHead = node;
  return node;
}

bool RectRegion::Overlaps(const EdgeRect &a, const EdgeRect &b) {
  const bool horizontal = a.left < b.left ? b.left < a.right : a.left < b.right;
  const bool vertical = a.top < b.top ? b.top < a.bottom : a.top < b.bottom;
  return horizontal && vertical;
}

void RectRegion::AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (left >= right || top >= bottom) return;
  SubtractRect({left, top, right, bottom});
  PushFront(left, top, right, bottom);
}

void RectRegion::AddRectF(const RectT<float> &rect) {
  const int32_t left = SaturateToInt32(std::trunc(rect.x + 0.5f));
  const int32_t top = SaturateToInt32(std::trunc(rect.y + 0.5f));
  const int32_t width = SaturateToInt32(std::trunc(rect.width + 0.5f));
  const int32_t height = SaturateToInt32(std::trunc(rect.height + 0.5f));
  AddRect(left, top, SaturatingAdd(left, width), SaturatingAdd(top, height));
}

void RectRegion::AddRect(const RectT<double> &rect) {
  const int32_t left = SaturateToInt32(std::trunc(rect.x + 0.5));
  const int32_t top = SaturateToInt32(std::trunc(rect.y + 0.5));
  const int32_t width = SaturateToInt32(std::trunc(rect.width + 0.5));
  const int32_t height = SaturateToInt32(std::trunc(rect.height + 0.5));
  AddRect(left, top, SaturatingAdd(left, width), SaturatingAdd(top, height));
}

void RectRegion::AddRegion(const RectRegion &other) {
  // Captured first: the copies go to the head, so adding a region to itself copies only what
  // was there before.
  const Node *source = other.mHead;
  for (; source != nullptr; source = source->next) {
    PushFront(source->left, source->top, source->right, source->bottom);
  }
}

void RectRegion::SubtractRect(const EdgeRect &rect, RectRegion *collect) {
  // An empty rectangle covers no pixel; cutting along its edges would only split rectangles and
  // hand empty pieces to collect.
  if (rect.IsEmpty()) return;
  Node *previous = nullptr;
  Node *q = mHead;
  while (q != nullptr) {
    Node *const next = q->next;
    if (!Overlaps(EdgesOf(*q), rect)) {
      previous = q;
      q = next;
      continue;
    }
    // The pieces of q outside rect go to the head, ahead of the walk, and are not visited again.
    const auto pushPiece = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
      Node *piece = PushFront(left, top, right, bottom);
      if (previous == nullptr) previous = piece;  // the first piece now precedes q
    };
    if (q->top < rect.top) {
      pushPiece(q->left, q->top, q->right, rect.top);
      q->top = rect.top;
    }
    if (rect.bottom < q->bottom) {
      pushPiece(q->left, rect.bottom, q->right, q->bottom);
      q->bottom = rect.bottom;
    }
    if (q->left < rect.left) {
      pushPiece(q->left, q->top, rect.left, q->bottom);
      q->left = rect.left;
    }
    if (rect.right < q->right) {
      pushPiece(rect.right, q->top, q->right, q->bottom);
      q->right = rect.right;
    }
    // q is now exactly the overlapping part.
    if (previous == nullptr) {
      mHead = next;
    } else {
      previous->next = next;
    }
    if (collect != nullptr) {
      q->next = collect->mHead;
      collect->mHead = q;
    } else {
      FreeNode(q);
    }
    q = next;
  }
}

void RectRegion::Subtract(const RectRegion &other, RectRegion *collect) {
  if (&other == this) {
    // Removing a region from itself removes everything; walking it while cutting it would not
    // terminate sensibly.
    if (collect != nullptr) {
      collect->AddRegion(*this);
    }
    Clear();
    return;
  }
  for (const Node *r = other.mHead; r != nullptr; r = r->next) SubtractRect(EdgesOf(*r), collect);
}

void RectRegion::IntersectWith(const RectRegion &other) {
  if (&other == this) return;
  RectRegion inside;
  Subtract(other, &inside);
  Clear();
  mHead = std::exchange(inside.mHead, nullptr);
}

void RectRegion::Offset(int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  Node *previous = nullptr;
  Node *node = mHead;
  while (node != nullptr) {
    Node *const next = node->next;
    node->left = SaturatingAdd(node->left, dx);
    node->right = SaturatingAdd(node->right, dx);
    node->top = SaturatingAdd(node->top, dy);
    node->bottom = SaturatingAdd(node->bottom, dy);
    if (node->left >= node->right || node->top >= node->bottom) {
      (previous == nullptr ? mHead : previous->next) = next;
      FreeNode(node);
    } else {
      previous = node;
    }
    node = next;
  }
}

bool RectRegion::GetBounds(EdgeRect &bounds) const {
  if (mHead == nullptr) {
    bounds = {};
    return false;
  }
  bounds = EdgesOf(*mHead);
  for (const Node *node = mHead->next; node != nullptr; node = node->next) {
    bounds.left = std::min(bounds.left, node->left);
    bounds.top = std::min(bounds.top, node->top);
    bounds.right = std::max(bounds.right, node->right);
    bounds.bottom = std::max(bounds.bottom, node->bottom);
  }
  return true;
}

int32_t RectRegion::GetCount() const {
  int32_t count = 0;
  for (const Node *node = mHead; node != nullptr; node = node->next) ++count;
  return count;
}

bool RectRegion::IntersectsRect(const RectT<double> &rect, const PointT<double> &offset) const {
  constexpr double kTolerance = 0x1p-52;
  const double x = rect.x + offset.x;
  const double y = rect.y + offset.y;
  const double x0 = std::max(0.0, x);
  const double x1 = std::min(2147483647.0, x + rect.width);
  if (!(x1 - x0 > kTolerance)) return false;
  const double y0 = std::max(0.0, y);
  const double y1 = std::min(2147483647.0, y + rect.height);
  if (!(y1 - y0 > kTolerance)) return false;
  const EdgeRect probe{RoundToInt32(x0), RoundToInt32(y0), RoundToInt32(x0 + (x1 - x0)),
                       RoundToInt32(y0 + (y1 - y0))};
  for (const Node *node = mHead; node != nullptr; node = node->next) {
    if (Overlaps(EdgesOf(*node), probe)) return true;
  }
  return false;
}

void RectRegion::Clear() {
  Node *node = std::exchange(mHead, nullptr);
  while (node != nullptr) {
    Node *const next = node->next;
    FreeNode(node);
    node = next;
  }
}

std::vector<EdgeRect> RectRegion::GetRects() const {
  std::vector<EdgeRect> rects;
  for (const Node *node = mHead; node != nullptr; node = node->next)
    rects.push_back(EdgesOf(*node));
  return rects;
}

// ---- Optimize ----
//
// The phases work on the nodes in list order held in a vector, which makes insertion after a
// given node and removal cheap to write; the list is relinked from it at the end.

namespace {

using NodeList = std::vector<RectRegion::Node *>;

// 1. Sorted by top, neighbours swapped until a pass swaps nothing (stable).
void SortByTop(NodeList &nodes) {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (size_t i = 1; i < nodes.size(); ++i) {
      if (nodes[i]->top < nodes[i - 1]->top) {
        std::swap(nodes[i], nodes[i - 1]);
        swapped = true;
      }
    }
  }
}

// 2. Cut into bands: afterwards every run of nodes with equal top has one bottom, and the runs do
// not overlap vertically.
void SplitIntoBands(NodeList &nodes) {
  int32_t cut = 0;
  const RectRegion::Node *remembered = nullptr;  // the first node of the next band, when it set cut
  for (size_t i = 0; i < nodes.size(); ++i) {
    RectRegion::Node *p = nodes[i];
    bool split = true;
    if (i == 0 || cut <= p->top || cut >= p->bottom) {
      cut = p->bottom;
      remembered = nullptr;
      size_t j = i + 1;
      for (; j < nodes.size() && nodes[j]->top == p->top; ++j)
        cut = std::min(cut, nodes[j]->bottom);
      if (j < nodes.size() && nodes[j]->top < cut) {
        cut = nodes[j]->top;
        remembered = nodes[j];
      }
      split = cut < p->bottom;
    }
    if (!split) continue;
    RectRegion::Node *lower = RectRegion::AllocNode();
    *lower = RectRegion::Node{p->left, cut, p->right, p->bottom, nullptr};
    p->bottom = cut;
    size_t at = i + 1;
    if (remembered != nullptr) {
      while (at < nodes.size() && nodes[at] != remembered) ++at;
      at = std::min(at + 1, nodes.size());
    } else {
      while (at < nodes.size() && nodes[at]->top < cut) ++at;
    }
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(at), lower);
  }
}

// 3. Within each band: ordered by left, touching neighbours joined.
void JoinWithinBands(NodeList &nodes) {
  size_t begin = 0;
  while (begin < nodes.size()) {
    size_t end = begin + 1;
    while (end < nodes.size() && nodes[end]->top == nodes[begin]->top) ++end;
    bool swapped = true;
    while (swapped) {
      swapped = false;
      size_t i = begin;
      while (i + 1 < end) {
        RectRegion::Node *a = nodes[i];
        RectRegion::Node *b = nodes[i + 1];
        if (b->right == a->left || b->left == a->right) {
          if (b->left < a->left) {
            a->left = b->left;
          } else {
            a->right = b->right;
          }
          RectRegion::FreeNode(b);
          nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i + 1));
          --end;
        } else if (b->left < a->left) {
          std::swap(nodes[i], nodes[i + 1]);
          swapped = true;
          ++i;
        } else {
          ++i;
        }
      }
    }
    begin = end;
  }
}

// 4. Equal rectangles of touching bands joined, band pair by band pair from the top; a band is
// now a run of nodes with equal bottom.
void JoinAcrossBands(NodeList &nodes) {
  const auto bandEnd = [&nodes](size_t begin) {
    size_t end = begin + 1;
    while (end < nodes.size() && nodes[end]->bottom == nodes[begin]->bottom) ++end;
    return end;
  };
  size_t upper = 0;
  while (upper < nodes.size()) {
    size_t upperEnd = bandEnd(upper);
    if (upperEnd >= nodes.size()) break;
    size_t lowerEnd = bandEnd(upperEnd);
    size_t scan = upperEnd;  // where the next upper node starts scanning the lower band
    size_t u = upper;
    while (u < upperEnd) {
      RectRegion::Node *node = nodes[u];
      size_t match = lowerEnd;
      for (size_t l = scan; l < lowerEnd; ++l) {
        const RectRegion::Node *candidate = nodes[l];
        if (candidate->top == node->bottom && candidate->left == node->left &&
            candidate->right == node->right) {
          match = l;
          break;
        }
      }
      if (match == lowerEnd) {
        scan = upperEnd;
        ++u;
        continue;
      }
      nodes[match]->top = node->top;
      RectRegion::FreeNode(node);
      nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(u));
      --upperEnd;
      --lowerEnd;
      --match;
      if (match + 1 == lowerEnd) break;  // the lower band's last node matched
      scan = match + 1;
    }
    upper = upperEnd;
  }
}

}  // namespace

void RectRegion::Optimize() {
  if (mHead == nullptr || mHead->next == nullptr) return;
  NodeList nodes;
  for (Node *node = mHead; node != nullptr; node = node->next) nodes.push_back(node);
  SortByTop(nodes);
  SplitIntoBands(nodes);
  JoinWithinBands(nodes);
  JoinAcrossBands(nodes);
  for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i]->next = nodes[i + 1];
  nodes.back()->next = nullptr;
  mHead = nodes.front();
}

}  // namespace ZR
