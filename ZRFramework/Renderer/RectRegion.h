#pragma once
// A set of pixels as a list of integer rectangles: the dirty region of a root window, the update
// region of a paint, and the clip regions of looks and parts.
//
// Rectangles are given by their edges, right and bottom exclusive, so (0, 0, 10, 5) covers 10 x 5
// pixels. Regions built only with AddRect and SubtractRect never hold overlapping rectangles;
// AddRegion may add overlaps. The order of the rectangles means nothing.
//
// Regions come and go on every paint, so their nodes are recycled through one process-wide pool
// (the only part that is shared between threads; a region itself belongs to one thread).
#include <cstdint>
#include <vector>

#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"

namespace ZR {

// A rectangle by its edges; right and bottom are exclusive.
struct EdgeRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  bool operator==(const EdgeRect &) const = default;
  bool IsEmpty() const { return left >= right || top >= bottom; }
};

class RectRegion {
 public:
  struct Node {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    Node *next;

    bool operator==(const Node &) const = default;
  };

  // How many nodes live, the most that ever lived at once, and how many pool slots are free.
  struct PoolStatistics {
    int32_t liveNodes;
    int32_t highestLiveNodes;
    int32_t freePoolSlots;
  };
  static constexpr int32_t kPoolSize = 512;

  RectRegion() = default;
  ~RectRegion() { Clear(); }
  // A copy is made explicitly with AddRegion.
  RectRegion(const RectRegion &) = delete;
  RectRegion &operator=(const RectRegion &) = delete;
  RectRegion(RectRegion &&other) noexcept : mHead(other.mHead) { other.mHead = nullptr; }
  RectRegion &operator=(RectRegion &&other) noexcept;

  // Adds the pixels of a rectangle; an empty rectangle changes nothing.
  void AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void AddRect(const EdgeRect &rect) { AddRect(rect.left, rect.top, rect.right, rect.bottom); }
  // x, y, width, height, each edge rounded by adding a half and truncating (computed in float):
  // (-0.7, 0.4, 2.2, 1.6) gives the edges (0, 0, 2, 2). Edges saturate at the 32-bit range.
  void AddRectF(const RectT<float> &rect);
  // The same rounding in double precision.
  void AddRect(const RectT<double> &rect);
  // Copies of the other region's rectangles, overlaps with this region's included.
  void AddRegion(const RectRegion &other);

  // Removes the pixels of a rectangle. The removed pieces are moved to collect when it is given
  // (they are not merged with what collect holds), else freed.
  void SubtractRect(const EdgeRect &rect, RectRegion *collect = nullptr);
  // SubtractRect for every rectangle of the other region, in its order.
  void Subtract(const RectRegion &other, RectRegion *collect = nullptr);
  // Keeps only the pixels that the other region covers too.
  void IntersectWith(const RectRegion &other);
  // Moves every rectangle; edges saturate at the 32-bit range, and a rectangle squeezed empty
  // there is dropped.
  void Offset(int32_t dx, int32_t dy);
  // The same pixels, usually in fewer rectangles: cut into horizontal bands, touching neighbours
  // in a band joined, equal rectangles of touching bands joined. One call does one round of
  // joining; it does not promise the fewest rectangles.
  void Optimize();

  // The smallest rectangle around every node; (0, 0, 0, 0) and false when empty.
  bool GetBounds(EdgeRect &bounds) const;
  int32_t GetCount() const;
  bool IsEmpty() const { return mHead == nullptr; }
  // Whether the rectangle (x, y, width, height) moved by offset, clamped to 0 .. 2^31 - 1 and
  // rounded, overlaps some rectangle of the region.
  bool IntersectsRect(const RectT<double> &rect, const PointT<double> &offset) const;
  void Clear();

  // The nodes in list order, for walking the rectangles.
  const Node *GetFirst() const { return mHead; }
  std::vector<EdgeRect> GetRects() const;

  // Overlap with positive length both ways; touching edges do not overlap.
  static bool Overlaps(const EdgeRect &a, const EdgeRect &b);

  // The node pool. AllocNode returns a zeroed node.
  static Node *AllocNode();
  static void FreeNode(Node *node);
  static PoolStatistics GetPoolStatistics();

 private:
  Node *PushFront(int32_t left, int32_t top, int32_t right, int32_t bottom);

  Node *mHead = nullptr;
};

}  // namespace ZR
