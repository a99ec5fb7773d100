#pragma once
// What a receiver of captured MIDI data may attach to its registration with the comm object to
// see only the messages it wants. The comm object keeps a private copy of the filter (made with
// CreateCopy), so a filter class must implement CreateCopy.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"

namespace ZR {

class LIMidiFilter : public virtual LRefCountedObject {
 public:
  // True when the receiver wants the message. Called on the MIDI pool's worker thread, under
  // the comm object's filter lock: it must not call back into the comm object's filter
  // operations from another thread and wait for them.
  virtual bool AcceptMidiData(const signed char *bytes, int32_t count) = 0;

 protected:
  ~LIMidiFilter() override = default;
};

}  // namespace ZR
