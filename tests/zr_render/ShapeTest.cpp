// Polylines and colour-rectangle lists as cache keys: a renderer caches their device objects by
// address, so a new object, and every change, must look new to a cache, even when the object
// lives where a dead one lived.
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "ZRFramework/Utilities/Graphics/ColorRectListT.h"
#include "ZRFramework/Utilities/Graphics/PolylineT.h"

namespace ZR {
namespace {

// A cache entry as a renderer keeps it: the handle and the serial number it was built from.
struct CacheEntry {
  uintptr_t handle = 0;
  uint64_t serial = 0;
};

template <class Shape>
bool IsStale(const CacheEntry &entry, const Shape &shape) {
  return entry.handle != shape.GetHandle() || entry.serial != shape.GetSerialNumber() ||
         shape.IsChanged();
}

template <class Shape>
class ShapeAsCacheKey : public testing::Test {};

using ShapeTypes = testing::Types<PolylineT<float>, ColorRectListT<float>>;
TYPED_TEST_SUITE(ShapeAsCacheKey, ShapeTypes);

void Change(PolylineT<float> &shape) { shape.AddPoint(1.0f, 2.0f); }
void Change(ColorRectListT<float> &shape) { shape.AddRect({1.0f, 2.0f, 3.0f, 4.0f}, 0xFF00FF00u); }

TYPED_TEST(ShapeAsCacheKey, ANewShapeAtADeadShapesAddressLooksNew) {
  alignas(TypeParam) unsigned char storage[sizeof(TypeParam)];
  TypeParam *first = new (storage) TypeParam;
  Change(*first);
  EXPECT_TRUE(first->IsChanged());
  // Drawn: the renderer builds its object and clears the flag.
  const CacheEntry entry{first->GetHandle(), first->GetSerialNumber()};
  first->SetChanged(false);
  EXPECT_FALSE(IsStale(entry, *first));
  first->~TypeParam();

  TypeParam *second = new (storage) TypeParam;
  EXPECT_EQ(second->GetHandle(), entry.handle);
  EXPECT_TRUE(second->IsChanged());
  // Even a renderer that drew the new shape elsewhere first (and so saw the flag cleared) knows.
  second->SetChanged(false);
  EXPECT_TRUE(IsStale(entry, *second));
  second->~TypeParam();
}

TYPED_TEST(ShapeAsCacheKey, EveryChangeAndEveryCopyGetsANewSerialNumber) {
  TypeParam shape;
  const uint64_t created = shape.GetSerialNumber();
  shape.SetChanged(false);
  Change(shape);
  EXPECT_TRUE(shape.IsChanged());
  EXPECT_GT(shape.GetSerialNumber(), created);
  const TypeParam copy(shape);
  EXPECT_TRUE(copy.IsChanged());
  EXPECT_NE(copy.GetSerialNumber(), shape.GetSerialNumber());
  TypeParam assigned;
  const uint64_t before = assigned.GetSerialNumber();
  assigned.SetChanged(false);
  assigned = shape;
  EXPECT_TRUE(assigned.IsChanged());
  EXPECT_NE(assigned.GetSerialNumber(), before);
  EXPECT_EQ(assigned.GetCount(), shape.GetCount());
}

TEST(PolylineT, KeepsItsPointsContiguousAndRefusesIndexesOutside) {
  PolylineT<float> line;
  line.AddPoint(1.0f, 2.0f);
  line.AddPoint(3.0f, 4.0f);
  EXPECT_EQ(line.GetCount(), 2);
  const float *coordinates = line.GetCoordinates();
  EXPECT_EQ(coordinates[2], 3.0f);
  EXPECT_EQ(coordinates[3], 4.0f);
  EXPECT_TRUE(line.SetPoint(0, 5.0f, 6.0f));
  EXPECT_EQ(line.GetPoint(0), (PointT<float>{5.0f, 6.0f}));
  line.SetChanged(false);
  EXPECT_FALSE(line.SetPoint(2, 0.0f, 0.0f));
  EXPECT_FALSE(line.SetPoint(-1, 0.0f, 0.0f));
  EXPECT_FALSE(line.IsChanged());
  EXPECT_EQ(line.GetPoint(5), (PointT<float>{}));
}

TEST(ColorRectListT, KeepsOneColourPerRectangleAndAScale) {
  ColorRectListT<float> list;
  list.AddRect({0.0f, 0.0f, 2.0f, 2.0f}, 0xFF112233u);
  list.AddRect({2.0f, 0.0f, 2.0f, 2.0f}, 0x80445566u);
  list.SetScale(2.0f, 0.5f);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetColor(1), 0x80445566u);
  EXPECT_EQ(list.GetRect(1), (RectT<float>{2.0f, 0.0f, 2.0f, 2.0f}));
  EXPECT_EQ(list.GetScaleX(), 2.0f);
  EXPECT_EQ(list.GetScaleY(), 0.5f);
  EXPECT_EQ(list.GetColor(2), 0u);
  EXPECT_FALSE(list.SetRect(2, {}, 0u));
}

}  // namespace
}  // namespace ZR
