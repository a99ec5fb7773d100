// Regions against a brute-force pixel model: every operation on random rectangles must cover
// exactly the pixels that the same operation on a grid of booleans covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "ZRFramework/Renderer/RectRegion.h"

namespace ZR {

// Stands outside the unnamed namespace below because GoogleTest finds it by argument-dependent
// lookup, which would not look in there.
void PrintTo(const EdgeRect &r, std::ostream *out) {
  *out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

// The model's grid; random rectangles reach a little past it on every side so that clipping at
// the edges is exercised, and the grid covers all they can reach.
constexpr int32_t kLow = -4;
// Exclusive, as right and bottom edges are: pixels run from -4 to 43, which makes 48 to a side.
constexpr int32_t kHigh = 44;
constexpr int32_t kSize = kHigh - kLow;

// The reference that regions are checked against: one boolean a pixel, with no notion of
// rectangles. Two regions that cut the same area differently give equal models. A pixel covered
// twice looks like one covered once, which is why OverlappingPixels is a separate check.
class PixelModel {
 public:
  PixelModel() : mPixels(kSize * kSize, false) {}
  // Walks the node list itself rather than GetRects. Parts of a node outside the grid are dropped
  // by Set.
  explicit PixelModel(const RectRegion &region) : PixelModel() {
    for (const RectRegion::Node *n = region.GetFirst(); n != nullptr; n = n->next)
      Set(ToEdges(*n), true);
  }

  // Edges are half-open, so an empty or inverted rectangle runs no iteration and changes nothing.
  // Clamping the loop bounds keeps Index within the vector.
  void Set(const EdgeRect &r, bool value) {
    for (int32_t y = std::max(r.top, kLow); y < std::min(r.bottom, kHigh); ++y)
      for (int32_t x = std::max(r.left, kLow); x < std::min(r.right, kHigh); ++x) At(x, y) = value;
  }
  void IntersectWith(const PixelModel &other) {
    for (size_t i = 0; i < mPixels.size(); ++i) mPixels[i] = mPixels[i] && other.mPixels[i];
  }
  // Builds the moved picture in a fresh grid, since moving in place would read pixels already
  // overwritten. Pixels pushed off the grid are lost: with dx = 4, x = 43 would land on 47 and is
  // dropped. A model built from the moved region drops the same ones, so the two stay comparable.
  void Offset(int32_t dx, int32_t dy) {
    PixelModel moved;
    for (int32_t y = kLow; y < kHigh; ++y)
      for (int32_t x = kLow; x < kHigh; ++x)
        if (Get(x, y) && x + dx >= kLow && x + dx < kHigh && y + dy >= kLow && y + dy < kHigh)
          moved.At(x + dx, y + dy) = true;
    *this = moved;
  }
  bool Get(int32_t x, int32_t y) const { return mPixels[Index(x, y)]; }
  int32_t Count() const {
    return static_cast<int32_t>(std::count(mPixels.begin(), mPixels.end(), true));
  }
  bool AnyIn(const EdgeRect &r) const {
    for (int32_t y = std::max(r.top, kLow); y < std::min(r.bottom, kHigh); ++y)
      for (int32_t x = std::max(r.left, kLow); x < std::min(r.right, kHigh); ++x)
        if (Get(x, y)) return true;
    return false;
  }
  bool operator==(const PixelModel &other) const { return mPixels == other.mPixels; }

  static EdgeRect ToEdges(const RectRegion::Node &n) { return {n.left, n.top, n.right, n.bottom}; }

 private:
  // Row by row from the low corner: (-4, -4) is 0 and (43, 43) is 47 * 48 + 47 = 2303, the last
  // element. Coordinates outside the grid are not caught here, so callers clamp or test them
  // first.
  static size_t Index(int32_t x, int32_t y) {
    return static_cast<size_t>((y - kLow) * kSize + (x - kLow));
  }
  // std::vector<bool> packs its elements and hands out a proxy, so a plain bool & is not possible.
  std::vector<bool>::reference At(int32_t x, int32_t y) { return mPixels[Index(x, y)]; }

  std::vector<bool> mPixels;
};

// Pixels covered by more than one rectangle.
int32_t OverlappingPixels(const RectRegion &region) {
  // Unlike PixelModel this does not clip, so the region passed in must lie wholly within the grid.
  std::vector<int> hits(kSize * kSize, 0);
  int32_t overlapping = 0;
  // Counting at the moment a pixel gets its second hit counts it once, however many rectangles
  // cover it: three over one pixel add 1, not 2.
  for (const RectRegion::Node *n = region.GetFirst(); n != nullptr; n = n->next)
    for (int32_t y = n->top; y < n->bottom; ++y)
      for (int32_t x = n->left; x < n->right; ++x)
        if (++hits[static_cast<size_t>((y - kLow) * kSize + (x - kLow))] == 2) ++overlapping;
  return overlapping;
}

// Inverted rectangles count as empty too. The pixel model cannot show either kind, because they
// cover nothing.
bool HasEmptyRectangle(const RectRegion &region) {
  for (const RectRegion::Node *n = region.GetFirst(); n != nullptr; n = n->next)
    if (n->left >= n->right || n->top >= n->bottom) return true;
  return false;
}

std::string Describe(const RectRegion &region) {
  std::string text;
  for (const EdgeRect &r : region.GetRects())
    text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
            std::to_string(r.right) + "," + std::to_string(r.bottom) + ") ";
  return text;
}

// Draws from a seeded engine, so a failing seed gives the same rectangles when the test is run
// again with the same standard library.
class RandomRects {
 public:
  explicit RandomRects(uint32_t seed) : mEngine(seed) {}
  // Mostly small rectangles, some large; a few empty ones and some on shared edges.
  EdgeRect Next() {
    std::uniform_int_distribution<int32_t> coordinate(kLow, kHigh - 1);
    // An extent of 0 makes an empty rectangle, which the operations must take as doing nothing.
    std::uniform_int_distribution<int32_t> extent(0, 14);
    const int32_t left = coordinate(mEngine);
    const int32_t top = coordinate(mEngine);
    // Held at the grid's end: left 40 with extent 14 gives right 44, not 54. A braced list is
    // evaluated left to right, so the horizontal extent is drawn before the vertical one and the
    // sequence is fixed.
    return {left, top, std::min(kHigh, left + extent(mEngine)),
            std::min(kHigh, top + extent(mEngine))};
  }
  // Gives 0 to count - 1, so count must be at least 1.
  int32_t Pick(int32_t count) {
    return std::uniform_int_distribution<int32_t>(0, count - 1)(mEngine);
  }

 private:
  std::mt19937 mEngine;
};

// Takes a copy and puts it in a fixed order, so that tests can compare rectangles without
// depending on the order of the region's list.
std::vector<EdgeRect> Sorted(std::vector<EdgeRect> rects) {
  std::sort(rects.begin(), rects.end(), [](const EdgeRect &a, const EdgeRect &b) {
    return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
  });
  return rects;
}

// ---- Algebra against the model ----

class RegionAlgebra : public testing::TestWithParam<uint32_t> {};

// Region and model go through the same 60 steps, and what one step leaves is the input of the
// next. The checks are assertions that stop the test, since after the first difference the later
// steps would tell nothing new.
TEST_P(RegionAlgebra, AddAndSubtractCoverTheModelsPixelsWithoutOverlap) {
  RandomRects random(GetParam());
  RectRegion region;
  PixelModel model;
  for (int step = 0; step < 60; ++step) {
    const EdgeRect r = random.Next();
    // About one step in three subtracts, so the region tends to grow and there is something to
    // cut.
    if (random.Pick(3) == 0) {
      RectRegion removed;
      // Copied before the model is changed: the removed part is worked out from the pixels as they
      // were.
      PixelModel removedModel = model;
      region.SubtractRect(r, &removed);
      model.Set(r, false);
      // What was removed is exactly the part of the old pixels inside r.
      PixelModel inside;
      inside.Set(r, true);
      removedModel.IntersectWith(inside);
      ASSERT_TRUE(PixelModel(removed) == removedModel) << "step " << step;
    } else {
      region.AddRect(r);
      model.Set(r, true);
    }
    ASSERT_TRUE(PixelModel(region) == model) << "step " << step << ": " << Describe(region);
    ASSERT_EQ(OverlappingPixels(region), 0) << "step " << step;
    ASSERT_FALSE(HasEmptyRectangle(region)) << "step " << step;
  }
}

// Works on whole regions: a is built without overlap by AddRect, while b may cover a pixel more
// than once. Both the subtraction and the intersection are checked against the models of a and b
// taken beforehand.
TEST_P(RegionAlgebra, SubtractAndIntersectWithAnotherRegion) {
  RandomRects random(GetParam());
  for (int round = 0; round < 20; ++round) {
    RectRegion a;
    RectRegion b;
    for (int i = 0; i < 8; ++i) a.AddRect(random.Next());
    // b from AddRegion, so that it may hold overlapping rectangles.
    for (int i = 0; i < 5; ++i) {
      RectRegion piece;
      piece.AddRect(random.Next());
      b.AddRegion(piece);
    }
    const PixelModel modelA(a);
    const PixelModel modelB(b);

    RectRegion difference;
    // The operations change their region, so they run on regions filled from a, and a itself
    // serves again for the intersection.
    difference.AddRegion(a);
    RectRegion removed;
    difference.Subtract(b, &removed);
    PixelModel expectedRemoved = modelA;
    expectedRemoved.IntersectWith(modelB);
    PixelModel expectedDifference = modelA;
    for (const EdgeRect &r : b.GetRects()) expectedDifference.Set(r, false);
    EXPECT_TRUE(PixelModel(difference) == expectedDifference) << "round " << round;
    EXPECT_TRUE(PixelModel(removed) == expectedRemoved) << "round " << round;
    // A pixel of a that two rectangles of b cover must still be collected once.
    EXPECT_EQ(OverlappingPixels(removed), 0);

    RectRegion intersection;
    intersection.AddRegion(a);
    intersection.IntersectWith(b);
    // What Subtract removes and what IntersectWith keeps are the same pixels, those in both a and
    // b, so one expected model serves for both.
    EXPECT_TRUE(PixelModel(intersection) == expectedRemoved) << "round " << round;
    EXPECT_EQ(OverlappingPixels(intersection), 0);
    EXPECT_FALSE(HasEmptyRectangle(intersection));
  }
}

TEST_P(RegionAlgebra, OptimizeKeepsThePixelsAndNeverAddsOverlap) {
  RandomRects random(GetParam());
  for (int round = 0; round < 30; ++round) {
    RectRegion region;
    const int count = 1 + random.Pick(12);
    // Every third round builds its region through AddRegion, which does not cut away what is
    // already covered.
    const bool withOverlaps = round % 3 == 0;
    for (int i = 0; i < count; ++i) {
      if (withOverlaps) {
        RectRegion piece;
        piece.AddRect(random.Next());
        region.AddRegion(piece);
      } else {
        region.AddRect(random.Next());
      }
      if (random.Pick(4) == 0) region.SubtractRect(random.Next());
    }
    const PixelModel before(region);
    const int32_t overlapBefore = OverlappingPixels(region);
    // Taken before Optimize, so that a failure message shows the rectangles that went in.
    const std::string described = Describe(region);
    region.Optimize();
    ASSERT_TRUE(PixelModel(region) == before) << "round " << round << ": " << described;
    ASSERT_FALSE(HasEmptyRectangle(region)) << described;
    // A region that overlapped beforehand is held to its pixels alone; the overlap is checked
    // where there was none to start with.
    if (overlapBefore == 0) {
      ASSERT_EQ(OverlappingPixels(region), 0) << described;
    }
  }
}

TEST_P(RegionAlgebra, BoundsOffsetAndIntersectionTestFollowThePixels) {
  RandomRects random(GetParam());
  for (int round = 0; round < 30; ++round) {
    RectRegion region;
    for (int i = 0; i < 4; ++i) region.AddRect(random.Next());
    PixelModel model(region);

    EdgeRect bounds;
    // GetBounds returns false for a region without pixels, and bounds is not looked at then.
    ASSERT_EQ(region.GetBounds(bounds), model.Count() > 0);
    if (model.Count() > 0) {
      PixelModel outside = model;
      // Clearing the bounds must leave no pixel, which proves that they hold the whole region.
      // That alone would also pass for bounds that are too large, so the strips below, each one
      // pixel thick, prove that they are tight.
      outside.Set(bounds, false);
      EXPECT_EQ(outside.Count(), 0);
      // Each edge of the bounds touches a covered pixel.
      EXPECT_TRUE(model.AnyIn({bounds.left, bounds.top, bounds.left + 1, bounds.bottom}));
      EXPECT_TRUE(model.AnyIn({bounds.right - 1, bounds.top, bounds.right, bounds.bottom}));
      EXPECT_TRUE(model.AnyIn({bounds.left, bounds.top, bounds.right, bounds.top + 1}));
      EXPECT_TRUE(model.AnyIn({bounds.left, bounds.bottom - 1, bounds.right, bounds.bottom}));
    }

    // Probes are clamped to 0 and up, so the model answers only for probes there.
    for (int probe = 0; probe < 10; ++probe) {
      const EdgeRect r = random.Next();
      if (r.left < 0 || r.top < 0) continue;
      // Quarters and halves are exact in binary, so adding the offset gives back the whole numbers
      // of r and no rounding can blur the answer.
      const RectT<double> rect{r.left - 1.25, r.top + 0.5, double(r.right - r.left),
                               double(r.bottom - r.top)};
      // Moved by (1.25, -0.5) the probe lies exactly on r.
      EXPECT_EQ(region.IntersectsRect(rect, {1.25, -0.5}), !r.IsEmpty() && model.AnyIn(r));
    }

    // From -4 to 4, so that the region may be pushed past the grid, where both models drop the
    // same pixels.
    const int32_t dx = random.Pick(9) - 4;
    const int32_t dy = random.Pick(9) - 4;
    region.Offset(dx, dy);
    model.Offset(dx, dy);
    EXPECT_TRUE(PixelModel(region) == model);
  }
}

// Runs each RegionAlgebra test once for each seed. The seeds are fixed, so the runs do not vary
// between builds with one standard library.
INSTANTIATE_TEST_SUITE_P(FixedSeeds, RegionAlgebra, testing::Values(1u, 7u, 42u, 1234u, 99991u));

// ---- Rules on small cases ----

TEST(RectRegion, EmptyRectanglesAddAndRemoveNothing) {
  RectRegion region;
  region.AddRect(3, 3, 3, 9);
  // Inverted, as its bottom 2 lies above its top 9; the one before has no width.
  region.AddRect(3, 9, 8, 2);
  EXPECT_TRUE(region.IsEmpty());
  region.AddRect(0, 0, 10, 10);
  RectRegion removed;
  // A cut without width, though it runs through the middle, must not split the rectangle in two.
  region.SubtractRect({5, 0, 5, 10}, &removed);
  EXPECT_EQ(region.GetRects(), (std::vector<EdgeRect>{{0, 0, 10, 10}}));
  EXPECT_TRUE(removed.IsEmpty());
}

// 100 + 100 pixels less the 25 shared ones, from (5, 5) to (10, 10), make 175.
TEST(RectRegion, AddingAnOverlappingRectangleAddsOnlyTheNewPixels) {
  RectRegion region;
  region.AddRect(0, 0, 10, 10);
  region.AddRect(5, 5, 15, 15);
  EXPECT_EQ(PixelModel(region).Count(), 175);
  EXPECT_EQ(OverlappingPixels(region), 0);
}

// The strips above and below the hole keep the full width and the side pieces fill the rows
// between: 20 + 60 + 4 + 12 = 96 pixels, and the hole has the other 4.
TEST(RectRegion, SubtractingAHoleLeavesFourRectanglesAndCollectsTheHole) {
  RectRegion region;
  region.AddRect(0, 0, 10, 10);
  RectRegion removed;
  region.SubtractRect({2, 2, 4, 4}, &removed);
  EXPECT_EQ(Sorted(region.GetRects()),
            Sorted({{0, 0, 10, 2}, {0, 4, 10, 10}, {0, 2, 2, 4}, {4, 2, 10, 4}}));
  EXPECT_EQ(removed.GetRects(), (std::vector<EdgeRect>{{2, 2, 4, 4}}));
}

// The last case takes several joins: the hole and its two side pieces must become one strip of
// full width before that can join the strips above and below. In the case "apart" the column at x
// = 5 is free, so nothing may be joined.
TEST(RectRegion, OptimizeJoinsTouchingRectangles) {
  struct Case {
    const char *name;
    std::vector<EdgeRect> rects;
    std::vector<EdgeRect> expected;
  } const cases[] = {
      {"side by side", {{0, 0, 5, 5}, {5, 0, 10, 5}}, {{0, 0, 10, 5}}},
      {"one above the other", {{0, 0, 10, 5}, {0, 5, 10, 10}}, {{0, 0, 10, 10}}},
      {"apart", {{0, 0, 5, 5}, {6, 0, 10, 5}}, {{0, 0, 5, 5}, {6, 0, 10, 5}}},
      {"hole filled in again",
       {{0, 0, 10, 2}, {0, 4, 10, 10}, {0, 2, 2, 4}, {4, 2, 10, 4}, {2, 2, 4, 4}},
       {{0, 0, 10, 10}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RectRegion region;
    for (const EdgeRect &r : c.rects) region.AddRect(r);
    region.Optimize();
    EXPECT_EQ(Sorted(region.GetRects()), Sorted(c.expected)) << Describe(region);
  }
}

// Right and bottom edges are exclusive, so sharing one is not overlapping. The last two lines
// share the single pixel (4, 4) and ask in both orders.
TEST(RectRegion, TouchingEdgesDoNotOverlap) {
  EXPECT_FALSE(RectRegion::Overlaps({0, 0, 5, 5}, {5, 0, 10, 5}));
  EXPECT_FALSE(RectRegion::Overlaps({0, 0, 5, 5}, {0, 5, 5, 10}));
  EXPECT_TRUE(RectRegion::Overlaps({0, 0, 5, 5}, {4, 4, 10, 10}));
  EXPECT_TRUE(RectRegion::Overlaps({4, 4, 10, 10}, {0, 0, 5, 5}));
}

TEST(RectRegion, FloatAndDoubleRectanglesRoundTheirEdgesByAddingAHalf) {
  struct Case {
    RectT<double> rect;
    EdgeRect expected;
  } const cases[] = {
      {{-0.7, 0.4, 2.2, 1.6}, {0, 0, 2, 2}},
      {{1.5, 2.49, 3.5, 0.5}, {2, 2, 6, 3}},
      {{-2.6, -1.5, 4.0, 3.0}, {-2, -1, 2, 2}},  // truncation toward zero: -2.1 gives -2
  };
  // Both entry points must give the same whole-number edges for the same rectangle.
  for (const Case &c : cases) {
    RectRegion fromFloat;
    fromFloat.AddRectF(
        {float(c.rect.x), float(c.rect.y), float(c.rect.width), float(c.rect.height)});
    RectRegion fromDouble;
    fromDouble.AddRect(c.rect);
    EXPECT_EQ(fromFloat.GetRects(), std::vector<EdgeRect>{c.expected}) << c.rect.x;
    EXPECT_EQ(fromDouble.GetRects(), std::vector<EdgeRect>{c.expected}) << c.rect.x;
  }
  // Edges beyond the 32-bit range saturate instead of wrapping.
  RectRegion huge;
  // Given in double alone: near this value a float moves in steps of 128 and could not hold
  // 2147483000.
  huge.AddRect(RectT<double>{2147483000.0, 0.0, 1e12, 1e12});
  EXPECT_EQ(huge.GetRects(), (std::vector<EdgeRect>{{2147483000, 0, INT32_MAX, INT32_MAX}}));
}

TEST(RectRegion, IntersectsRectClampsTheProbeToPositiveCoordinates) {
  RectRegion region;
  region.AddRect(-20, -20, 5, 5);
  // The probe from -10 to -5 lies inside the region, but clamped to 0 nothing is left of it.
  EXPECT_FALSE(region.IntersectsRect({-10.0, -10.0, 5.0, 5.0}, {0.0, 0.0}));
  // This one reaches to 2, so 0 to 2 remains after clamping and meets the region.
  EXPECT_TRUE(region.IntersectsRect({-10.0, -10.0, 12.0, 12.0}, {0.0, 0.0}));
  // Moved onto the region by the offset.
  EXPECT_TRUE(region.IntersectsRect({100.0, 100.0, 2.0, 2.0}, {-100.0, -100.0}));
  EXPECT_FALSE(region.IntersectsRect({0.0, 0.0, -3.0, 2.0}, {0.0, 0.0}));
}

// Moved by 20, both the left and the right edge of the first rectangle stop at INT32_MAX. That
// leaves it no width, so it must go from the list instead of staying as an empty node. The second
// one moves as usual.
TEST(RectRegion, OffsetDropsRectanglesSqueezedAtTheEdgeOfTheRange) {
  RectRegion region;
  region.AddRect(INT32_MAX - 10, 0, INT32_MAX - 5, 5);
  region.AddRect(0, 0, 5, 5);
  region.Offset(20, 0);
  EXPECT_EQ(region.GetRects(), (std::vector<EdgeRect>{{20, 0, 25, 5}}));
}

// Here the argument is the very list being changed, so an operation must not lose its place in it.
// The area is 16 + 4 = 20 pixels throughout. AddRegion does not look for overlap, so two
// rectangles become four over the same pixels, and subtracting the region from itself must still
// empty it.
TEST(RectRegion, OperationsWithItself) {
  RectRegion region;
  region.AddRect(0, 0, 4, 4);
  region.AddRect(10, 0, 12, 2);
  region.IntersectWith(region);
  EXPECT_EQ(PixelModel(region).Count(), 20);
  region.AddRegion(region);
  EXPECT_EQ(region.GetCount(), 4);
  EXPECT_EQ(PixelModel(region).Count(), 20);
  RectRegion removed;
  region.Subtract(region, &removed);
  EXPECT_TRUE(region.IsEmpty());
  EXPECT_EQ(PixelModel(removed).Count(), 20);
}

// The target of the assignment already holds a rectangle, which must be replaced and not joined to
// the one moved in.
TEST(RectRegion, MovingHandsTheNodesOver) {
  RectRegion a;
  a.AddRect(0, 0, 3, 3);
  RectRegion b(std::move(a));
  EXPECT_TRUE(a.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved-from region is empty
  RectRegion c;
  c.AddRect(5, 5, 6, 6);
  c = std::move(b);
  EXPECT_EQ(c.GetRects(), (std::vector<EdgeRect>{{0, 0, 3, 3}}));
}

// ---- Node pool ----

TEST(RectRegionPool, NodesBeyondThePoolComeFromTheHeapAndGoBackToIt) {
  // The pool is shared by the whole process, so the counts are compared with those at the start
  // and not with zero.
  const RectRegion::PoolStatistics start = RectRegion::GetPoolStatistics();
  std::vector<RectRegion::Node *> nodes;
  // Takes nodes until no slot is free, which forces the next one to come from the heap.
  while (RectRegion::GetPoolStatistics().freePoolSlots > 0)
    nodes.push_back(RectRegion::AllocNode());
  RectRegion::Node *extra = RectRegion::AllocNode();
  EXPECT_EQ(*extra, (RectRegion::Node{0, 0, 0, 0, nullptr}));
  RectRegion::PoolStatistics full = RectRegion::GetPoolStatistics();
  EXPECT_EQ(full.liveNodes, start.liveNodes + static_cast<int32_t>(nodes.size()) + 1);
  EXPECT_GE(full.highestLiveNodes, full.liveNodes);
  EXPECT_GE(full.liveNodes, RectRegion::kPoolSize + 1);

  // The heap node is deleted, not pooled: no slot becomes free.
  RectRegion::FreeNode(extra);
  EXPECT_EQ(RectRegion::GetPoolStatistics().freePoolSlots, 0);
  // A pooled node is recycled: it is the next one handed out.
  RectRegion::Node *recycled = nodes.back();
  // Leaves a mark in the node, so that the check for 0 below shows that AllocNode clears it when
  // it is handed out again.
  recycled->left = 7;
  RectRegion::FreeNode(recycled);
  EXPECT_EQ(RectRegion::GetPoolStatistics().freePoolSlots, 1);
  // Stored back in its place, so that the loop at the end frees each node once.
  nodes.back() = RectRegion::AllocNode();
  EXPECT_EQ(nodes.back(), recycled);
  EXPECT_EQ(nodes.back()->left, 0);  // zeroed

  for (RectRegion::Node *node : nodes) RectRegion::FreeNode(node);
  const RectRegion::PoolStatistics end = RectRegion::GetPoolStatistics();
  EXPECT_EQ(end.liveNodes, start.liveNodes);
  EXPECT_EQ(end.freePoolSlots, RectRegion::kPoolSize - start.liveNodes);
}

}  // namespace
}  // namespace ZR
