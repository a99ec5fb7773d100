#pragma once
// A list of points with a line width, drawn as disjoint segments, an open polyline or a polygon.
//
// Renderers cache the device object built from a polyline under its handle (its address). Two
// things keep such a cache from showing a stale shape: the changed flag, which the drawing
// operation reads and clears and which is set by construction and by every change; and the
// serial number, which is new for every object and every change, so that a cache that stores it
// also tells a new polyline from a dead one that lived at the same address.
#include <cstdint>
#include <vector>

#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/ShapeSerial.h"

namespace ZR {

template <class T>
class PolylineT {
 public:
  PolylineT() = default;
  // A copy is another object: it starts as changed, with a serial number of its own.
  PolylineT(const PolylineT &other)
      : mCoordinates(other.mCoordinates), mLineWidth(other.mLineWidth) {}
  PolylineT &operator=(const PolylineT &other) {
    if (this != &other) {
      mCoordinates = other.mCoordinates;
      mLineWidth = other.mLineWidth;
      MarkChanged();
    }
    return *this;
  }

  int32_t GetCount() const { return static_cast<int32_t>(mCoordinates.size() / 2); }
  // x0, y0, x1, y1, ...: the points' coordinates, contiguous.
  const T *GetCoordinates() const { return mCoordinates.data(); }
  // The point at an index; (0, 0) outside.
  PointT<T> GetPoint(int32_t index) const {
    if (index < 0 || index >= GetCount()) return {};
    return {mCoordinates[2 * static_cast<size_t>(index)],
            mCoordinates[2 * static_cast<size_t>(index) + 1]};
  }

  void AddPoint(T x, T y) {
    mCoordinates.push_back(x);
    mCoordinates.push_back(y);
    MarkChanged();
  }
  // Replaces the point at an index; false, with nothing changed, outside.
  bool SetPoint(int32_t index, T x, T y) {
    if (index < 0 || index >= GetCount()) return false;
    mCoordinates[2 * static_cast<size_t>(index)] = x;
    mCoordinates[2 * static_cast<size_t>(index) + 1] = y;
    MarkChanged();
    return true;
  }
  void RemoveAll() {
    mCoordinates.clear();
    MarkChanged();
  }

  T GetLineWidth() const { return mLineWidth; }
  void SetLineWidth(T width) {
    mLineWidth = width;
    MarkChanged();
  }

  // The drawing operation reads the flag and clears it once its cached object is up to date.
  // It is bookkeeping of the caches rather than part of the shape, hence callable on a const
  // polyline.
  bool IsChanged() const { return mChanged; }
  void SetChanged(bool changed) const { mChanged = changed; }
  uint64_t GetSerialNumber() const { return mSerial; }
  // The cache key: the object's address.
  uintptr_t GetHandle() const { return reinterpret_cast<uintptr_t>(this); }

 private:
  void MarkChanged() {
    mChanged = true;
    mSerial = NextShapeSerial();
  }

  std::vector<T> mCoordinates;
  T mLineWidth = 1;
  mutable bool mChanged = true;  // a new polyline has never been drawn
  uint64_t mSerial = NextShapeSerial();
};

}  // namespace ZR
