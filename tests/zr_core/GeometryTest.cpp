/*
 * Feeds points, rectangles and the number functions beneath them with values at and around their
 * limits. NaN, infinities and numbers out of range must give fixed results where a plain C++ cast
 * would be undefined. Two roundings must be kept apart: RoundToInt32 goes to the nearest integer
 * with halves away from zero, while MoveDownToWholeNumber and ToIntRect move towards minus
 * infinity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"

namespace ZR {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(RoundToInt32, RoundsHalfAwayFromZeroAndSaturates) {
  // 0.49999999999999994 is the largest double below 0.5. Adding 0.5 to it rounds to 1.0, so a
  // version that adds a half and truncates would answer 1 instead of 0. NaN goes to INT32_MIN, as
  // the values below the range do.
  struct Case {
    double value;
    int32_t expected;
  } const cases[] = {
      {2.5, 3},
      {-2.5, -3},
      {2.4, 2},
      {-2.4, -2},
      {0.49999999999999994, 0},
      {-0.49999999999999994, 0},
      {0.5, 1},
      {-0.0, 0},
      {2147483647.0, INT32_MAX},
      {2147483646.5, INT32_MAX},
      {2147483647.4, INT32_MAX},
      {2147483648.0, INT32_MAX},
      {1e10, INT32_MAX},
      {kInfinity, INT32_MAX},
      {-2147483648.0, INT32_MIN},
      {-2147483647.5, INT32_MIN},
      {-2147483648.5, INT32_MIN},
      {-1e10, INT32_MIN},
      {-kInfinity, INT32_MIN},
      {kNaN, INT32_MIN},
  };
  for (const Case &c : cases) EXPECT_EQ(RoundToInt32(c.value), c.expected) << c.value;
}

TEST(PointT, ToIntPointAppliesTheIntegerRuleToEachCoordinate) {
  EXPECT_EQ((PointT<double>{2.5, -2.5}.ToIntPoint()), (PointT<int32_t>{3, -3}));
  EXPECT_EQ((PointT<double>{1e10, -1e10}.ToIntPoint()), (PointT<int32_t>{INT32_MAX, INT32_MIN}));
  EXPECT_EQ((PointT<double>{kNaN, 7.49}.ToIntPoint()), (PointT<int32_t>{INT32_MIN, 7}));
}

TEST(PointT, ToFloatPointClampsToTheRangeWhereFloatsHoldWholeNumbers) {
  // The limit is 2^23 = 8388608, where neighbouring floats are 1 apart. 1e7 is cut to it although
  // a float could hold that number, and NaN goes to the lower limit.
  struct Case {
    PointT<double> point;
    PointT<float> expected;
  } const cases[] = {
      {{1e7, -1e7}, {8388608.0f, -8388608.0f}},
      {{8388608.0, -8388608.0}, {8388608.0f, -8388608.0f}},
      {{kNaN, 1.5}, {-8388608.0f, 1.5f}},
      {{kInfinity, -kInfinity}, {8388608.0f, -8388608.0f}},
      {{0.1, -3.25}, {0.1f, -3.25f}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ToFloatPoint(c.point), c.expected) << c.point.x << ", " << c.point.y;
  }
}

TEST(RectT, ToLongRectAppliesTheIntegerRuleToEachField) {
  // The four fields are converted independently, width and height by the same rule as the
  // position: 0.5 gives 1 and -0.5 gives -1.
  EXPECT_EQ((RectT<double>{0.5, -0.5, 1e12, kNaN}.ToLongRect()),
            (RectT<int32_t>{1, -1, INT32_MAX, INT32_MIN}));
}

TEST(RectT, FromLongConvertsEveryThirtyTwoBitValueExactly) {
  // A double has 53 significant bits, so both ends of the 32-bit range convert without rounding.
  EXPECT_EQ(RectT<double>::FromLong({INT32_MIN, INT32_MAX, -1, 0}),
            (RectT<double>{-2147483648.0, 2147483647.0, -1.0, 0.0}));
}

TEST(ToClampedDouble, ClampsToPlusOrMinusTwoToThe52) {
  constexpr double kLimit = 4503599627370496.0;  // 2^52
  // A double still holds 2^52 + 1 exactly, so the result there comes from the clamp and not from a
  // loss of precision.
  struct Case {
    int64_t value;
    double expected;
  } const cases[] = {
      {0, 0.0},
      {4503599627370495, 4503599627370495.0},
      {4503599627370496, kLimit},
      {4503599627370497, kLimit},
      {INT64_MAX, kLimit},
      {-4503599627370496, -kLimit},
      {-4503599627370497, -kLimit},
      {INT64_MIN, -kLimit},
  };
  for (const Case &c : cases) EXPECT_EQ(ToClampedDouble(c.value), c.expected) << c.value;
}

TEST(RectT, ToIntRectNormalisesAndMovesEdgesDownToWholeNumbers) {
  // The edges are moved down, not the size, and the new size is the distance between them. x =
  // 10.7 with width -3.2 spans 7.5 to 10.7, which becomes 7 to 10 and so width 3. A value just
  // below a positive whole number counts as that number, but -2.0000000000000004 moves down to -3.
  struct Case {
    const char *name;
    RectT<double> rect;
    RectT<double> expected;
  } const cases[] = {
      {"negative width", {10.7, 5, -3.2, 2.5}, {7, 5, 3, 2}},
      {"negative height", {1, 4.5, 2, -4}, {1, 0, 2, 4}},
      {"rounding error below a whole number", {2.9999999999999996, 0, 1, 1}, {3, 0, 1, 1}},
      {"negative edges move down", {-2.5, -0.25, 1, 0.5}, {-3, -1, 1, 1}},
      {"negative whole numbers stay", {-3, -1, 2, 1}, {-3, -1, 2, 1}},
      {"already whole", {0, 0, 640, 480}, {0, 0, 640, 480}},
      {"empty", {0.5, 0.5, 0, 0}, {0, 0, 0, 0}},
      {"a unit below a negative whole number", {-2.0000000000000004, 0, 0, 0}, {-3, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    // ToIntRect changes the rectangle in place, so it works on a copy of the constant case.
    RectT<double> rect = c.rect;
    rect.ToIntRect();
    EXPECT_EQ(rect, c.expected) << c.name;
  }
}

TEST(MoveDownToWholeNumber, SaturatesWhatNoSixtyFourBitIntegerHolds) {
  // The upper limit is 2^63 because a double cannot hold 2^63 - 1. A negative number, however
  // small, moves down a whole step: -1e-300 gives -1.
  struct Case {
    double value;
    double expected;
  } const cases[] = {
      {kNaN, -0x1p63},     {1e300, 0x1p63}, {-1e300, -0x1p63}, {kInfinity, 0x1p63},
      {-kInfinity, -0x1p63}, {-0.0, 0.0},   {-1e-300, -1.0},
  };
  for (const Case &c : cases) EXPECT_EQ(MoveDownToWholeNumber(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace ZR
