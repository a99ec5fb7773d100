#pragma once
// The store behind LRegistryKey: keys under four predefined roots, each with named values and
// sub keys, read through handles that are open for one operation at a time.
//
// This program keeps nothing there. The backend in use is the empty one, which has no key at
// all, so every key object of the program reads as a key that cannot be opened. Tests install
// an in-memory backend of their own with CAutoRegistryBackend.
#include <cstdint>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// The predefined roots, by their index in a key object.
inline constexpr int32_t kRegistryClassesRoot = 0;
inline constexpr int32_t kRegistryCurrentUser = 1;
inline constexpr int32_t kRegistryLocalMachine = 2;
inline constexpr int32_t kRegistryUsers = 3;

// Value types, numbered as the registry numbers them.
inline constexpr uint32_t kRegistryNone = 0;
inline constexpr uint32_t kRegistryString = 1;  // a wide text with its terminating zero
inline constexpr uint32_t kRegistryExpandString = 2;
inline constexpr uint32_t kRegistryBinary = 3;
inline constexpr uint32_t kRegistryDWord = 4;  // 4 bytes, little-endian
inline constexpr uint32_t kRegistryMultiString = 7;
inline constexpr uint32_t kRegistryQWord = 11;

// The handle of an open key; kClosedRegistryKey stands for no key.
using RegistryKeyHandle = intptr_t;
inline constexpr RegistryKeyHandle kClosedRegistryKey = -1;

class IRegistryBackend {
 public:
  virtual ~IRegistryBackend() = default;

  // Opens the key at path ("\" between its components) below the root for reading, in the
  // 64-bit view when view64 is set. kClosedRegistryKey when the key does not exist or the root
  // index is not one of the four.
  virtual RegistryKeyHandle OpenKey(int32_t rootIndex, const StringT<wchar_t, char> &path,
                                    bool view64) = 0;
  virtual void CloseKey(RegistryKeyHandle key) = 0;
  // The type and byte size of the named value; false when the key has no such value.
  virtual bool QueryValueInfo(RegistryKeyHandle key, const StringT<wchar_t, char> &name,
                              uint32_t &type, uint32_t &size) = 0;
  // Copies the value's bytes to data, which has room for size bytes; size becomes the number of
  // bytes copied. False when there is no such value or it does not fit.
  virtual bool ReadValue(RegistryKeyHandle key, const StringT<wchar_t, char> &name, void *data,
                         uint32_t &size) = 0;
  // The number of the key's direct sub keys; false when it cannot be told.
  virtual bool QuerySubKeyCount(RegistryKeyHandle key, uint32_t &count) = 0;
  // The name of direct sub key index, in the store's own order; false when there is none.
  virtual bool EnumSubKey(RegistryKeyHandle key, uint32_t index,
                          StringT<wchar_t, char> &name) = 0;
};

// The backend of this program: it has no key at all.
class CEmptyRegistryBackend final : public IRegistryBackend {
 public:
  RegistryKeyHandle OpenKey(int32_t, const StringT<wchar_t, char> &, bool) override {
    return kClosedRegistryKey;
  }
  void CloseKey(RegistryKeyHandle) override {}
  bool QueryValueInfo(RegistryKeyHandle, const StringT<wchar_t, char> &, uint32_t &,
                      uint32_t &) override {
    return false;
  }
  bool ReadValue(RegistryKeyHandle, const StringT<wchar_t, char> &, void *, uint32_t &) override {
    return false;
  }
  bool QuerySubKeyCount(RegistryKeyHandle, uint32_t &) override { return false; }
  bool EnumSubKey(RegistryKeyHandle, uint32_t, StringT<wchar_t, char> &) override {
    return false;
  }
};

// The backend in use; the empty one unless a CAutoRegistryBackend has installed another.
IRegistryBackend &GetRegistryBackend();

// Installs a backend for the lifetime of the guard and puts the previous one back afterwards.
// Key objects look the backend up for each operation, so a key must not be in use on another
// thread while a guard begins or ends.
class CAutoRegistryBackend {
 public:
  explicit CAutoRegistryBackend(IRegistryBackend &backend);
  ~CAutoRegistryBackend();
  CAutoRegistryBackend(const CAutoRegistryBackend &) = delete;
  CAutoRegistryBackend &operator=(const CAutoRegistryBackend &) = delete;

 private:
  IRegistryBackend *mPrevious;
};

}  // namespace ZR
