#pragma once
// Serial numbers of drawable shapes. Renderers keep device objects (paths, display lists) for a
// shape keyed by the shape's address; an address is reused once a shape dies, so a cache entry
// also records the serial number it was built from. Every new shape, and every change of a
// shape, takes a number that no shape has carried before.
#include <atomic>
#include <cstdint>

namespace ZR {

inline uint64_t NextShapeSerial() {
  static std::atomic<uint64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace ZR
