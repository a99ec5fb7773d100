// The region node pool is the one part of the regions shared between threads: regions built and
// freed on several threads at once must neither lose nor share nodes.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ZRFramework/Renderer/RectRegion.h"

namespace ZR {
namespace {

TEST(RectRegionPool, ThreadsBuildingRegionsAtOnceGetTheirOwnNodes) {
  const int32_t liveBefore = RectRegion::GetPoolStatistics().liveNodes;
  constexpr int kThreads = 4;
  std::vector<int32_t> pixels(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &pixels] {
      for (int round = 0; round < 200; ++round) {
        RectRegion region;
        // A grid of 10 x 20 cells, then a hole: more nodes than the pool holds across threads.
        for (int32_t y = 0; y < 20; ++y)
          for (int32_t x = 0; x < 10; ++x) region.AddRect(x * 3, y * 3, x * 3 + 2, y * 3 + 2);
        region.SubtractRect({0, 0, 3, 60});
        int32_t count = 0;
        for (const EdgeRect &r : region.GetRects())
          count += (r.right - r.left) * (r.bottom - r.top);
        pixels[static_cast<size_t>(t)] = count;
      }
    });
  }
  for (std::thread &thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(pixels[static_cast<size_t>(t)], 9 * 20 * 4) << t;
  EXPECT_EQ(RectRegion::GetPoolStatistics().liveNodes, liveBefore);
}

}  // namespace
}  // namespace ZR
