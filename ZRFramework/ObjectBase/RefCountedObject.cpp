#include "ZRFramework/ObjectBase/RefCountedObject.h"

#include <typeinfo>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct RefCountedObjectErrorLines {
  static constexpr int kSetUnshareable = 31;
};

}  // namespace

int32_t LRefCountedObject::AddRef() { return mRefCount.fetch_add(1) + 1; }

int32_t LRefCountedObject::Release() {
  // Without internal references there is nothing for the hook to drop: the count simply falls,
  // and the holder that takes it to 0 destroys the object. (An internal reference is always
  // made by a holder that already holds the object, so none can appear while the count is
  // falling to 0.) Most objects never have one; notifications, payloads and strings pass here.
  if (mInternalRefCount.load() == 0) return Drop(mRefCount.fetch_sub(1) - 1);
  // The hook runs only when the caller is the last holder that is not an internal reference,
  // and only in one Release at a time: the references it drops come back into Release while
  // the latch is taken and merely decrement.
  for (;;) {
    int32_t count = mRefCount.load();
    if (count - mInternalRefCount.load() == 1) {
      int32_t free = 0;
      if (mReleaseLatch.compare_exchange_strong(free, 1)) {
        if (mInternalRefCount.load() > 0) ReleaseInternalReferences();
        if (mRefCount.load() != 1) {
          // Somebody still holds the object: free the latch so that a later Release tries again.
          int32_t taken = 1;
          mReleaseLatch.compare_exchange_strong(taken, 0);
        }
      }
      return Drop(mRefCount.fetch_sub(1) - 1);
    }
    // Drop the reference only if the count is still the one looked at. Two holders releasing at
    // once would otherwise both see another outside holder, and the object would be left held
    // by its internal references alone, never to be destroyed; on a changed count, look again.
    if (mRefCount.compare_exchange_weak(count, count - 1)) return Drop(count - 1);
  }
}

int32_t LRefCountedObject::Drop(int32_t count) {
  if (count == 0) delete this;
  return count;
}

ZRRESULT LRefCountedObject::ReleaseInternalReferences() {
  return mInternalRefCount.load() == 0 && mRefCount.load() == 1 ? S_OK : E_FAIL;
}

void LRefCountedObject::SetUnshareable(bool unshareable) {
  if (unshareable && mRefCount.load() > 1) {
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LRefCountedObject::SetUnshareable",
                     RefCountedObjectErrorLines::kSetUnshareable);
  }
  mShareable = !unshareable;
}

StringT<wchar_t, char> LRefCountedObject::ToString() const {
  const std::string text = "LRefCountedObject::ToString() not overridden. Returning TypeName: " +
                           DemangledTypeName(typeid(*this));
  return StringT<wchar_t, char>(text.c_str());
}

}  // namespace ZR
