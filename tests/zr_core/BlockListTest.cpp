// The block sequence that the interning registries keep their objects in: order and
// lookups through insertions and removals anywhere, and how many elements each one moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "ZRFramework/Utilities/Storage/BlockListT.h"

namespace ZR {
namespace {

// An element that counts how often any element is moved.
struct CountedElement {
  static inline uint64_t sMoves = 0;

  explicit CountedElement(uintptr_t id) : id(id) {}
  CountedElement(CountedElement &&other) noexcept : id(other.id) { ++sMoves; }
  CountedElement &operator=(CountedElement &&other) noexcept {
    id = other.id;
    ++sMoves;
    return *this;
  }
  CountedElement(const CountedElement &) = delete;
  CountedElement &operator=(const CountedElement &) = delete;

  uintptr_t id;
};

const void *KeyFor(uintptr_t id) { return reinterpret_cast<const void *>(id + 1); }

struct KeyOfCounted {
  const void *operator()(const CountedElement &element) const { return KeyFor(element.id); }
};

using List = BlockListT<CountedElement, KeyOfCounted>;

// Checks the list against the ids it should hold in order, and the tag each element carries.
void ExpectHolds(List &list, const std::vector<uintptr_t> &expected) {
  ASSERT_EQ(list.GetCount(), static_cast<int32_t>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(list.GetAt(static_cast<int32_t>(i)).id, expected[i]) << "at " << i;
  }
  // Looked up out of order too, by key.
  for (size_t i = expected.size(); i-- > 0;) {
    ASSERT_EQ(list.IndexOf(KeyFor(expected[i])), static_cast<int32_t>(i));
    ASSERT_EQ(list.TagOf(KeyFor(expected[i])), static_cast<int32_t>(expected[i] * 3));
  }
  std::vector<uintptr_t> visited;
  list.ForEach([&visited](const CountedElement &element) { visited.push_back(element.id); });
  ASSERT_EQ(visited, expected);
}

// Insertions and removals at random places, runs of appends and removals that empty whole
// stretches of the list: after each round the list holds what a plain vector holds.
TEST(BlockListTest, KeepsItsOrderThroughInsertionsAndRemovalsAnywhere) {
  std::mt19937 random(20250117);
  List list;
  std::vector<uintptr_t> expected;
  uintptr_t nextId = 0;
  const auto insert = [&](size_t index) {
    list.Insert(static_cast<int32_t>(index), CountedElement(nextId));
    list.TagOf(KeyFor(nextId)) = static_cast<int32_t>(nextId * 3);
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(index), nextId++);
  };
  const auto remove = [&](size_t index) {
    CountedElement out(0);
    ASSERT_TRUE(list.Remove(KeyFor(expected[index]), out));
    EXPECT_EQ(out.id, expected[index]);
    EXPECT_EQ(list.Find(KeyFor(expected[index])), nullptr);
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(index));
  };
  struct Round {
    const char *what;
    int operations;
    int insertPercent;  // the rest removes
    bool atEnd;         // insert by appending, remove from the front
  };
  const Round rounds[] = {
      {"appending", 3000, 100, true},      {"inserting anywhere", 2000, 100, false},
      {"churn", 4000, 50, false},          {"removing from the front", 2500, 0, true},
      {"removing anywhere", 3000, 10, false}, {"growing again", 3000, 90, false},
      {"emptying", 6000, 0, false},        {"appending again", 1500, 100, true},
  };
  for (const Round &round : rounds) {
    SCOPED_TRACE(round.what);
    for (int i = 0; i < round.operations; ++i) {
      const bool inserting = expected.empty() || static_cast<int>(random() % 100) < round.insertPercent;
      if (inserting) {
        insert(round.atEnd ? expected.size() : random() % (expected.size() + 1));
      } else if (!expected.empty()) {
        remove(round.atEnd ? 0 : random() % expected.size());
      }
    }
    ExpectHolds(list, expected);
  }
  CountedElement out(0);
  EXPECT_FALSE(list.Remove(KeyFor(nextId), out)) << "never inserted";
  EXPECT_EQ(list.IndexOf(KeyFor(nextId)), -1);
}

TEST(BlockListTest, TakingAllHandsOverEveryElementInOrder) {
  List list;
  for (uintptr_t id = 0; id < 1500; ++id) list.Insert(static_cast<int32_t>(id / 2), CountedElement(id));
  std::vector<uintptr_t> inOrder;
  for (int32_t i = 0; i < list.GetCount(); ++i) inOrder.push_back(list.GetAt(i).id);
  std::vector<uintptr_t> taken;
  list.TakeAll([&taken](CountedElement element) { taken.push_back(element.id); });
  EXPECT_EQ(taken, inOrder);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Find(KeyFor(0)), nullptr);
}

// A tree being released takes its objects out of their lists one by one, and a large skin tree
// holds hundreds of thousands: each insertion and removal must move a bounded number of the
// other elements, not a share of the whole list. Counted for a list four times as long: the
// moves grow with the number of operations, where closing each gap in one flat array moves
// sixteen times as many.
TEST(BlockListTest, EachInsertionAndRemovalMovesABoundedNumberOfElements) {
  struct Shape {
    const char *what;
    bool randomPlaces;  // else appended, and removed first to last (creation order)
  };
  for (const Shape shape : {Shape{"appended, removed in creation order", false},
                            Shape{"inserted and removed at random places", true}}) {
    SCOPED_TRACE(shape.what);
    uint64_t moves[2] = {0, 0};
    for (int size = 0; size < 2; ++size) {
      const uintptr_t count = size == 0 ? 4000 : 16000;
      std::mt19937 random(7);
      List list;
      CountedElement::sMoves = 0;
      for (uintptr_t id = 0; id < count; ++id) {
        const auto index = shape.randomPlaces ? random() % (id + 1) : id;
        list.Insert(static_cast<int32_t>(index), CountedElement(id));
      }
      std::vector<uintptr_t> order(count);
      std::iota(order.begin(), order.end(), 0);
      if (shape.randomPlaces) std::shuffle(order.begin(), order.end(), random);
      for (const uintptr_t id : order) {
        CountedElement out(0);
        ASSERT_TRUE(list.Remove(KeyFor(id), out));
      }
      moves[size] = CountedElement::sMoves;
    }
    EXPECT_LT(moves[1], 5 * moves[0]) << moves[0] << " moves for 4000, " << moves[1] << " for 16000";
  }
}

}  // namespace
}  // namespace ZR
