#pragma once
// The interfaces of raw memory blocks: IBuffer, through which every growable run of bytes is
// seen, and LIBuffer, a reference-counted buffer that several strings may share.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"

namespace ZR {

class IBuffer {
 public:
  virtual uint32_t GetSize() const = 0;
  // Sets the size; the contents are not kept when the block is replaced.
  virtual uint32_t SetSize(uint32_t size) = 0;
  // Sets the size; the contents are kept up to the smaller of the old and new size.
  virtual uint32_t Resize(uint32_t size) = 0;
  // Writes count copies of value from the byte offset on (a negative count: to the end).
  // E_INVALIDARG, writing nothing, for a range that leaves the buffer.
  virtual ZRRESULT FillBytes(uint8_t value, uint32_t offset, int32_t count) = 0;
  // The same with a 16-bit value; offset in bytes, count in 16-bit words.
  virtual ZRRESULT FillWords(uint16_t value, uint32_t offset, int32_t count) = 0;
  virtual uint32_t GetCapacity() const = 0;
  // The first byte; null while nothing is allocated.
  virtual void *GetData() const = 0;

  // GetData() plus offset when offset is below GetSize(), else null.
  uint8_t *GetBytePointer(uint32_t offset) const {
    return offset < GetSize() ? static_cast<uint8_t *>(GetData()) + offset : nullptr;
  }

 protected:
  ~IBuffer() = default;
};

// A buffer that can be shared by reference and copied when a holder must write alone.
class LIBuffer : public virtual IBuffer, public virtual LRefCountedObject {
 public:
  RCPtr<LRefCountedObject> CreateCopy() const override = 0;
  // A new, unshared buffer of the same kind holding size bytes: a copy of this buffer's bytes
  // from offset on, as many as fit, and zeros after them.
  virtual RCPtr<LIBuffer> CreateResizedCopy(uint32_t size, uint32_t offset) const = 0;
};

}  // namespace ZR
