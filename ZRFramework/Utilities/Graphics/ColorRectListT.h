#pragma once
// A list of rectangles, each with its own colour, drawn together with an x and a y scale. Like a
// polyline it is cached by renderers under its address and carries a changed flag and a serial
// number (see PolylineT.h).
#include <cstdint>
#include <vector>

#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Graphics/ShapeSerial.h"

namespace ZR {

template <class T>
class ColorRectListT {
 public:
  ColorRectListT() = default;
  // A copy is another object: it starts as changed, with a serial number of its own.
  ColorRectListT(const ColorRectListT &other)
      : mRects(other.mRects),
        mColors(other.mColors),
        mScaleX(other.mScaleX),
        mScaleY(other.mScaleY) {}
  ColorRectListT &operator=(const ColorRectListT &other) {
    if (this != &other) {
      mRects = other.mRects;
      mColors = other.mColors;
      mScaleX = other.mScaleX;
      mScaleY = other.mScaleY;
      MarkChanged();
    }
    return *this;
  }

  int32_t GetCount() const { return static_cast<int32_t>(mRects.size()); }
  // The rectangle (x, y, width, height) and its packed 0xAARRGGBB colour at an index; an empty
  // rectangle and 0 outside.
  RectT<T> GetRect(int32_t index) const {
    return IsIndex(index) ? mRects[static_cast<size_t>(index)] : RectT<T>{};
  }
  uint32_t GetColor(int32_t index) const {
    return IsIndex(index) ? mColors[static_cast<size_t>(index)] : 0u;
  }

  void AddRect(const RectT<T> &rect, uint32_t argb) {
    mRects.push_back(rect);
    mColors.push_back(argb);
    MarkChanged();
  }
  // Replaces the rectangle at an index; false, with nothing changed, outside.
  bool SetRect(int32_t index, const RectT<T> &rect, uint32_t argb) {
    if (!IsIndex(index)) return false;
    mRects[static_cast<size_t>(index)] = rect;
    mColors[static_cast<size_t>(index)] = argb;
    MarkChanged();
    return true;
  }
  void RemoveAll() {
    mRects.clear();
    mColors.clear();
    MarkChanged();
  }

  T GetScaleX() const { return mScaleX; }
  T GetScaleY() const { return mScaleY; }
  void SetScale(T scaleX, T scaleY) {
    mScaleX = scaleX;
    mScaleY = scaleY;
    MarkChanged();
  }

  // As for polylines: read and cleared by the drawing operation.
  bool IsChanged() const { return mChanged; }
  void SetChanged(bool changed) const { mChanged = changed; }
  uint64_t GetSerialNumber() const { return mSerial; }
  uintptr_t GetHandle() const { return reinterpret_cast<uintptr_t>(this); }

 private:
  bool IsIndex(int32_t index) const { return index >= 0 && index < GetCount(); }
  void MarkChanged() {
    mChanged = true;
    mSerial = NextShapeSerial();
  }

  std::vector<RectT<T>> mRects;
  std::vector<uint32_t> mColors;
  T mScaleX = 1;
  T mScaleY = 1;
  mutable bool mChanged = true;  // a new list has never been drawn
  uint64_t mSerial = NextShapeSerial();
};

}  // namespace ZR
