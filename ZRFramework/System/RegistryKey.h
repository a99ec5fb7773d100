#pragma once
// A read-only view of one registry key: a root, a path below it and a choice of view. The key is
// opened only for the duration of each operation (the outermost one, when operations nest on the
// same thread) under the object's own lock, and closed again afterwards.
//
// The store behind it is the registry backend in use (RegistryBackend.h); in this program that
// store has no keys, so every operation answers as for a key that cannot be opened.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/VariantEx.h"
#include "ZRFramework/System/RegistryBackend.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LRegistryKey : public virtual LRefCountedObject {
 public:
  // rootIndex picks the root (kRegistryClassesRoot .. kRegistryUsers; any other index makes
  // every open fail); path is the sub key path below it, "\" between its components. The key
  // starts closed.
  LRegistryKey(int32_t rootIndex, const StringT<wchar_t, char> &path, bool view64);
  // Closes the key if an operation left it open.
  ~LRegistryKey() override;
  LRegistryKey(const LRegistryKey &) = delete;
  LRegistryKey &operator=(const LRegistryKey &) = delete;

  // Reads the named value into value:
  //   a string as Text (its UTF-8 form, up to its first zero character);
  //   a 32-bit number as UInt32;
  //   any other type as the one value record its bytes hold (the framework's own serialisation).
  // 0 on success. E_FAIL when the key cannot be opened, the value does not exist, cannot be read
  // or cannot be decoded (a number that is not 4 bytes, bytes that are no value record); value
  // is then unchanged.
  ZRRESULT GetValue(const StringT<wchar_t, char> &name, VariantEx &value);
  // Replaces names' contents by the names of the key's direct sub keys, in the store's order.
  // 0 when every name was read. E_FAIL when the key cannot be opened (names unchanged) or a name
  // cannot be read (the names from that one on stay empty).
  ZRRESULT GetSubKeyNames(StringArrayT<wchar_t, char> &names);
  // A new key object for the direct sub key called name, with the same root and view; null when
  // the key cannot be opened or no sub key has exactly that name, letter case included (so the
  // empty name never gives one). The new key is not opened until it is used.
  RCPtr<LRegistryKey> OpenSubKey(const StringT<wchar_t, char> &name);

  int32_t GetRootIndex() const { return mRootIndex; }
  const StringT<wchar_t, char> &GetPath() const { return mPath; }
  bool IsView64() const { return mView64; }

 private:
  // Holds the lock for one operation and keeps the key open for exactly as long as the
  // outermost operation on this thread.
  class OpenScope {
   public:
    explicit OpenScope(LRegistryKey &key);
    ~OpenScope();
    OpenScope(const OpenScope &) = delete;
    OpenScope &operator=(const OpenScope &) = delete;

    bool IsOpen() const { return mKey.mHandle != kClosedRegistryKey; }
    RegistryKeyHandle GetHandle() const { return mKey.mHandle; }
    IRegistryBackend &GetBackend() const { return *mKey.mBackend; }

   private:
    LRegistryKey &mKey;
    bool mWasOpen;
  };

  // Decodes the bytes of a value of the given type into value; false when they cannot be.
  static bool DecodeValue(uint32_t type, const uint8_t *data, uint32_t size, VariantEx &value);

  Mutex mLock;
  // The open key, or kClosedRegistryKey between operations; guarded by mLock.
  RegistryKeyHandle mHandle = kClosedRegistryKey;
  // The backend that opened mHandle, so that the same one closes it; guarded by mLock.
  IRegistryBackend *mBackend = nullptr;
  const int32_t mRootIndex;
  const StringT<wchar_t, char> mPath;
  const bool mView64;
};

using RegistryKeyRCPtr = RCPtr<LRegistryKey>;

}  // namespace ZR
