// The lists of every live skin and control descriptor in the order they were made: released
// descriptors leave them in any order, and the rest keep their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/SkinDescriptor.h"

namespace ZR {
namespace {

using SkinList = LSkinDescriptor::List;

// The list holds the descriptors made before the test, then exactly these; a snapshot too.
void ExpectListEndsWith(int32_t before, const std::vector<RCPtr<LSkinDescriptor>> &alive) {
  const SkinList &list = SkinList::GetInstance();
  ASSERT_EQ(list.GetCount(), before + static_cast<int32_t>(alive.size()));
  for (size_t i = 0; i < alive.size(); ++i) {
    ASSERT_EQ(list.GetAt(before + static_cast<int32_t>(i)), alive[i]) << "at " << i;
  }
  const RCPtrArray<LSkinDescriptor, 1, 0> snapshot = list.Snapshot();
  ASSERT_EQ(snapshot.GetCount(), list.GetCount());
  for (int32_t i = 0; i < snapshot.GetCount(); ++i) {
    ASSERT_EQ(*snapshot.GetConstPtrAt(static_cast<uint32_t>(i)), list.GetAt(i)) << "snapshot at " << i;
  }
}

TEST(CreationOrderListTest, DescriptorsLeaveInAnyOrderAndTheRestKeepTheirCreationOrder) {
  const int32_t before = SkinList::GetInstance().GetCount();
  int made = 0;
  const auto make = [&made] {
    return LSkinDescriptor::Create(std::to_wstring(made++).c_str(), L"Order.Class", L"", L"", L"");
  };
  std::vector<RCPtr<LSkinDescriptor>> alive;
  for (int i = 0; i < 3000; ++i) alive.push_back(make());
  ExpectListEndsWith(before, alive);

  // Two in three leave in random order, while new ones are made now and then.
  std::mt19937 random(1234);
  for (int i = 0; i < 2000; ++i) {
    alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(random() % alive.size()));
    if (i % 7 == 0) alive.push_back(make());
  }
  ExpectListEndsWith(before, alive);

  // The first ones leave (a tree released from its top), then everything.
  alive.erase(alive.begin(), alive.begin() + static_cast<std::ptrdiff_t>(alive.size() / 2));
  for (int i = 0; i < 100; ++i) alive.push_back(make());
  ExpectListEndsWith(before, alive);
  alive.clear();
  EXPECT_EQ(SkinList::GetInstance().GetCount(), before);
}

}  // namespace
}  // namespace ZR
