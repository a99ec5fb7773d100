#pragma once
// A job that a thread runs: the engine's connection worker, the device link's value delivery,
// the jobs of the MIDI thread pool. Threaders hold their worker through a reference pointer, so
// a worker lives at least as long as a run of it.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"

namespace ZR {

class LThreadWorker : public virtual LRefCountedObject {
 public:
  // One run of the job on the threader's thread. params points to the run's parameter object,
  // which may be null; the result is kept by the threader that ran it.
  virtual uint32_t Run(RCPtr<LRefCountedObject> *params) = 0;
  // Called on the thread before its first run and after its last one.
  virtual void OnThreadStart() {}
  virtual void OnThreadEnd() {}

 protected:
  ~LThreadWorker() override = default;
};

}  // namespace ZR
