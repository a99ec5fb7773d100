#pragma once
// Points. Positions are kept in doubles and become integers or floats only at the edges: integer
// pixels for the native window and the update region, floats for some drawing back ends.
#include <concepts>
#include <cstdint>

namespace ZR {

// A double as a 32-bit integer: rounded half away from zero (2.5 gives 3, -2.5 gives -3) and
// saturated at the 32-bit range; NaN gives the minimum.
int32_t RoundToInt32(double value);

// An integer as a double, clamped to -2^52 .. 2^52, the range in which every whole number is
// exact and stays exact through the usual sums.
double ToClampedDouble(int64_t value);

template <class T>
struct PointT {
  T x{};
  T y{};

  bool operator==(const PointT &) const = default;

  PointT<int32_t> ToIntPoint() const
    requires std::same_as<T, double>
  {
    return {RoundToInt32(x), RoundToInt32(y)};
  }
};

// Each coordinate clamped to -2^23 .. 2^23, where a float still holds every whole number, then
// converted; NaN gives -2^23.
PointT<float> ToFloatPoint(const PointT<double> &point);

}  // namespace ZR
