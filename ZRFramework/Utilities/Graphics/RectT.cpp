#include "ZRFramework/Utilities/Graphics/RectT.h"

namespace ZR {

double MoveDownToWholeNumber(double value) {
  constexpr double kRelativeUlp = 0x1p-52;
  constexpr double kInt64Limit = 0x1p63;
  const double moved =
      value >= 0 ? value + value * kRelativeUlp : value - (value * kRelativeUlp + 1.0);
  // Truncated as a 64-bit integer; what lies outside its range saturates instead of being
  // undefined.
  if (!(moved > -kInt64Limit)) return -kInt64Limit;  // NaN too
  if (moved >= kInt64Limit) return kInt64Limit;
  return static_cast<double>(static_cast<int64_t>(moved));
}

}  // namespace ZR
