#pragma once
// Kept shapes of the OpenGL renderer as GL display lists: a run of consecutive lists, recorded
// once and replayed by name. A list records the serial number of the shape it was built from,
// so that a shape changed since (even when another renderer has cleared its changed flag) is
// built again. Lists are deleted through the context they were made in (GLContext.h).
//
// User-interface thread only, with the renderer's GL context current.
#include <cstdint>
#include <memory>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Platform/GLContext.h"

namespace ZR {

class LGLDisplayList : public virtual LRefCountedObject {
 public:
  // count lists, without names yet; null for a count of 0 or less.
  static RCPtr<LGLDisplayList> Create(int32_t count);
  ~LGLDisplayList() override;
  LGLDisplayList(const LGLDisplayList &) = delete;
  LGLDisplayList &operator=(const LGLDisplayList &) = delete;

  // Starts compiling list offset (names made on first use): 0, or E_FAIL when GL gives no names
  // or they are gone.
  ZRRESULT BeginRecord(int32_t offset);
  // Ends the compilation: 0, or E_FAIL without names.
  ZRRESULT EndRecord();
  // Calls lists first to first + count - 1: 0; E_FAIL without names or when one is gone (at
  // once); E_INVALIDARG beyond the object's count.
  ZRRESULT Call(int32_t first, int32_t count) const;

  int32_t GetFirstName() const { return mFirstName; }
  int32_t GetCount() const { return mCount; }
  // The serial number of the shape the lists were recorded from.
  uint64_t GetSerial() const { return mSerial; }
  void SetSerial(uint64_t serial) { mSerial = serial; }

 private:
  explicit LGLDisplayList(int32_t count) : mCount(count) {}

  int32_t mFirstName = -1;  // -1: none
  int32_t mCount;
  uint64_t mSerial = 0;
  std::shared_ptr<CGLObjectOwner> mOwner;
};

}  // namespace ZR
