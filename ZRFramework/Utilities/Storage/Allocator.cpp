#include "ZRFramework/Utilities/Storage/Allocator.h"

#include <cstdlib>

namespace ZR {

void *SystemAllocator::Alloc(uint32_t size) { return std::malloc(size); }

void *SystemAllocator::AllocZeroed(uint32_t count, uint32_t size) {
  return std::calloc(count, size);
}

void *SystemAllocator::Realloc(void *block, uint32_t size) {
  // realloc with size 0 is not portable; freeing is what callers ask for.
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, size);
}

void SystemAllocator::Free(void *block) { std::free(block); }

IAllocator *GetSystemAllocator() {
  // Constant-initialised: usable from any static initialiser.
  static constinit SystemAllocator allocator;
  return &allocator;
}

}  // namespace ZR
