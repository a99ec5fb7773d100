#pragma once
// Where every raw block of the framework comes from: one allocator over the C run-time heap.
#include <cstddef>
#include <cstdint>

namespace ZR {

class IAllocator {
 public:
  // A new block of size bytes, or null.
  virtual void *Alloc(uint32_t size) = 0;
  // A new zero-filled block of count times size bytes, or null.
  virtual void *AllocZeroed(uint32_t count, uint32_t size) = 0;
  // The block moved or resized with its contents kept up to the smaller size; null when size is
  // 0 (the block is then freed) or when the heap is exhausted (the block is then untouched).
  virtual void *Realloc(void *block, uint32_t size) = 0;
  // Frees a block; null is allowed.
  virtual void Free(void *block) = 0;

 protected:
  ~IAllocator() = default;
};

// The C run-time heap: malloc, calloc, realloc, free.
class SystemAllocator final : public IAllocator {
 public:
  void *Alloc(uint32_t size) override;
  void *AllocZeroed(uint32_t count, uint32_t size) override;
  void *Realloc(void *block, uint32_t size) override;
  void Free(void *block) override;
};

// The one SystemAllocator of the process; never null.
IAllocator *GetSystemAllocator();

}  // namespace ZR
