#include "ZRFramework/ControlBase/DescriptorEdits.h"

#include <atomic>

namespace ZR {

namespace {

// Starts at 1, so that a cache stamped 0 is never current.
std::atomic<uint64_t> gDescriptorEdits{1};

}  // namespace

uint64_t GetDescriptorEdits() { return gDescriptorEdits.load(std::memory_order_relaxed); }

void CountDescriptorEdit() { gDescriptorEdits.fetch_add(1, std::memory_order_relaxed); }

}  // namespace ZR
