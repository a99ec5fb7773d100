#pragma once
// Where the controller's parameter values live: one value per parameter index (the id relative
// to the root's first id), under one lock.
//
// A descriptor with an empty extra addresses the cell itself, the only case the program's own
// descriptors reach. A non-empty extra is a key path into a structured value: the cell then holds
// a ParamValues list whose entries are (id = the index, key = an entry's extra, value), kept
// sorted by id (unsigned) and key, one entry per (id, key); an array key gives one step per
// element, each step going one list deeper. Paths are at most kMaxValueDepth steps long.
#include <cstdint>
#include <memory>

#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/Variant.h"
#include "ZRFramework/Threads/FastMutex.h"

namespace ZR {

class LParamCache : public virtual LRefCountedObject {
 public:
  // count empty cells.
  static RCPtr<LParamCache> Create(uint32_t count);

  // Stores value at the descriptor's index (its id) and key (its extra); an empty value removes a
  // keyed entry. 0 stored (OnValueStored called when notify is set), 1 nothing changed, -1
  // refused: an index beyond the table, a key path that cannot be walked, or a malformed list
  // on the way; nothing changes then.
  virtual int32_t SetParamValue(const ParamDescriptor &descriptor, const Variant &value,
                                bool notify);
  // out gets the value at the descriptor's index and key: 0 found, 1 no entry for the key (out
  // empty), negative refused (out empty).
  virtual int32_t GetParamValue(const ParamDescriptor &descriptor, Variant &out) const;
  // Hooks for a derived cache; the argument of OnDefaultsStored has no meaning here.
  virtual void OnDefaultsStored(int32_t) {}
  virtual ZRRESULT OnValueStored(uint32_t, const Variant &) { return E_NOTIMPL; }

  uint32_t GetCount() const { return mCount; }

 protected:
  explicit LParamCache(uint32_t count);
  ~LParamCache() override = default;

 private:
  const uint32_t mCount;
  const std::unique_ptr<Variant[]> mCells;  // guarded by mLock
  // Taken for the whole of every read and write. The innermost lock of the model: nothing
  // outside the cache is called while it is held.
  mutable FastMutex mLock;
};

using ParamCacheRCPtr = RCPtr<LParamCache>;

}  // namespace ZR
