/*
 * Tests a ring buffer that carries records of a header and a body from one writing thread to one
 * reading thread. A record has to arrive whole, in order, or not be written at all. The reader
 * peeks at the header, waits for the body and then consumes both.
 */
#include "ZRFramework/Platform/Jack/JackRingBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace ZR {
namespace {

struct Header {
  uint32_t sequence;
  uint32_t size;
};

TEST(JackRingBuffer, RecordsArriveWholeAndInOrderBetweenTwoThreads) {
  // A small ring, so that the writer keeps running into the reader and records wrap around.
  LJackRingBuffer ring(256);
  ASSERT_TRUE(ring.IsValid());
  constexpr uint32_t kRecords = 20000;
  std::thread writer([&] {
    std::vector<uint8_t> body;
    for (uint32_t sequence = 0; sequence < kRecords;) {
      // Body sizes run from 0 to 60, so records take 8 to 68 bytes and empty bodies occur too.
      const Header header{sequence, sequence % 61};
      body.assign(header.size, static_cast<uint8_t>(sequence));
      if (ring.Write(&header, sizeof header, body.data(), body.size())) {
        ++sequence;
      } else {
        std::this_thread::yield();
      }
    }
  });
  uint32_t expected = 0;
  std::vector<uint8_t> body;
  bool whole = true;
  while (expected < kRecords && whole) {
    Header header{};
    // Peek consumes nothing, so ReadSpace still includes the header.
    if (!ring.Peek(&header, sizeof header) || ring.ReadSpace() < sizeof header + header.size) {
      std::this_thread::yield();
      continue;
    }
    // A null target skips the bytes already peeked at.
    ring.Read(nullptr, sizeof header);
    body.resize(header.size);
    ring.Read(body.data(), header.size);
    whole = header.sequence == expected && header.size == expected % 61 &&
            std::all_of(body.begin(), body.end(),
                        [&](uint8_t b) { return b == static_cast<uint8_t>(expected); });
    ++expected;
  }
  writer.join();
  EXPECT_TRUE(whole) << "record " << expected - 1 << " came out wrong";
  EXPECT_EQ(expected, kRecords);
}

TEST(JackRingBuffer, ARecordThatDoesNotFitIsNotWrittenAtAll) {
  LJackRingBuffer ring(64);
  // 108 bytes can never fit into 64.
  const Header header{1, 100};
  std::vector<uint8_t> body(100, 7);
  EXPECT_FALSE(ring.Write(&header, sizeof header, body.data(), body.size()));
  EXPECT_EQ(ring.ReadSpace(), 0u);
}

}  // namespace
}  // namespace ZR
