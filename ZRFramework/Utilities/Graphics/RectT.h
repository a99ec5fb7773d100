#pragma once
// Rectangles: an origin and a size, not two corners.
#include <cmath>
#include <concepts>
#include <cstdint>

#include "ZRFramework/Utilities/Graphics/PointT.h"

namespace ZR {

// Moves a double down to a whole number, tolerating a relative error of one unit in the last
// place: a value that lies just below a whole number because of rounding error moves up to it
// instead of down to the one below (2.9999999999999996 gives 3). The result is saturated at the
// 64-bit integer range; NaN gives its minimum.
double MoveDownToWholeNumber(double value);

template <class T>
struct RectT {
  T x{};
  T y{};
  T width{};
  T height{};

  bool operator==(const RectT &) const = default;

  // Each field by RoundToInt32.
  RectT<int32_t> ToLongRect() const
    requires std::same_as<T, double>
  {
    return {RoundToInt32(x), RoundToInt32(y), RoundToInt32(width), RoundToInt32(height)};
  }

  static RectT FromLong(const RectT<int32_t> &rect)
    requires std::same_as<T, double>
  {
    return {ToClampedDouble(rect.x), ToClampedDouble(rect.y), ToClampedDouble(rect.width),
            ToClampedDouble(rect.height)};
  }

  // Normalises the rectangle (a negative size reaches to the left or up from the origin) and
  // moves each edge down to a whole number, keeping doubles.
  void ToIntRect()
    requires std::same_as<T, double>
  {
    const double left = MoveDownToWholeNumber(width < 0 ? x + width : x);
    const double right = MoveDownToWholeNumber((width < 0 ? x + width : x) + std::fabs(width));
    const double top = MoveDownToWholeNumber(height < 0 ? y + height : y);
    const double bottom = MoveDownToWholeNumber((height < 0 ? y + height : y) + std::fabs(height));
    x = left;
    y = top;
    width = right - left;
    height = bottom - top;
  }
};

}  // namespace ZR
