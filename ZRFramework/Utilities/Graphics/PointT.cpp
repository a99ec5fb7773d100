/*
 * Narrows coordinates between number types by saturating: a value out of range stops at the nearer
 * limit, and a NaN input lands on the lowest.
 */
#include "ZRFramework/Utilities/Graphics/PointT.h"

#include <cmath>

namespace ZR {

namespace {

constexpr double kFloatLimit = 8388608.0;     // 2^23
constexpr double kExactDoubleLimit = 0x1p52;  // 2^52

float ToClampedFloat(double value) {
  if (!(value >= -kFloatLimit)) return static_cast<float>(-kFloatLimit);  // NaN too
  if (value > kFloatLimit) return static_cast<float>(kFloatLimit);
  return static_cast<float>(value);
}

}  // namespace

int32_t RoundToInt32(double value) {
  // Both limits are whole numbers, so rounding between them cannot leave the range and the cast
  // stays defined; 2147483647.2 fails this test and saturates.
  if (value >= -2147483648.0 && value <= 2147483647.0) {
    // std::round is exact; adding 0.5 first would carry 0.49999999999999994 up to 1.
    return static_cast<int32_t>(std::round(value));
  }
  if (value > 2147483647.0) return INT32_MAX;
  return INT32_MIN;  // below the range, or NaN
}

double ToClampedDouble(int64_t value) {
  // May round beyond 2^53, but the clamp replaces such values.
  const double converted = static_cast<double>(value);
  if (converted >= kExactDoubleLimit) return kExactDoubleLimit;
  if (converted < -kExactDoubleLimit) return -kExactDoubleLimit;
  return converted;
}

PointT<float> ToFloatPoint(const PointT<double> &point) {
  return {ToClampedFloat(point.x), ToClampedFloat(point.y)};
}

}  // namespace ZR
