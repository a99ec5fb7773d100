/*
 * Reads values and sub key names from a registry-like store through whichever backend is currently
 * installed. A key object keeps only a root, a path and a view; each operation builds an
 * OpenScope, which takes the key's lock and opens a handle, then closes it at the end. Value bytes
 * pass from the backend through DecodeValue into a variant. With the empty backend every open
 * fails, so reads give E_FAIL and OpenSubKey gives null.
 */
#include "ZRFramework/System/RegistryKey.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "ZRFramework/ObjectBase/ResultCodes.h"

namespace ZR {

namespace {
CEmptyRegistryBackend gEmptyBackend;
std::atomic<IRegistryBackend *> gCurrentBackend{&gEmptyBackend};
}  // namespace

IRegistryBackend &GetRegistryBackend() { return *gCurrentBackend.load(); }

CAutoRegistryBackend::CAutoRegistryBackend(IRegistryBackend &backend)
    : mPrevious(gCurrentBackend.exchange(&backend)) {}

// Guards must end in reverse order of their start, since each one puts back the backend it found.
CAutoRegistryBackend::~CAutoRegistryBackend() { gCurrentBackend.store(mPrevious); }

LRegistryKey::LRegistryKey(int32_t rootIndex, const StringT<wchar_t, char> &path, bool view64)
    : mRootIndex(rootIndex), mPath(path), mView64(view64) {}

LRegistryKey::~LRegistryKey() {
  if (mHandle != kClosedRegistryKey && mBackend != nullptr) mBackend->CloseKey(mHandle);
}

// Scopes on one key may nest, as when OpenSubKey calls GetSubKeyNames, so the lock must admit its
// own thread again. Only the outermost scope opens the handle; inner ones find it open and share
// it.
LRegistryKey::OpenScope::OpenScope(LRegistryKey &key) : mKey(key) {
  mKey.mLock.Enter();
  mWasOpen = mKey.mHandle != kClosedRegistryKey;
  if (!mWasOpen) {
    IRegistryBackend &backend = GetRegistryBackend();
    mKey.mHandle = backend.OpenKey(mKey.mRootIndex, mKey.mPath, mKey.mView64);
    // Remembered so that the handle is closed by the backend that opened it.
    mKey.mBackend = mKey.mHandle != kClosedRegistryKey ? &backend : nullptr;
  }
}

LRegistryKey::OpenScope::~OpenScope() {
  if (!mWasOpen && mKey.mHandle != kClosedRegistryKey) {
    mKey.mBackend->CloseKey(mKey.mHandle);
    mKey.mHandle = kClosedRegistryKey;
    mKey.mBackend = nullptr;
  }
  mKey.mLock.Leave();
}

bool LRegistryKey::DecodeValue(uint32_t type, const uint8_t *data, uint32_t size,
                               VariantEx &value) {
  switch (type) {
    case kRegistryString: {
      // Whole wide characters only, up to the first zero or the end of the data: a value stored
      // without its terminator still ends inside its own bytes.
      const uint32_t count = size / sizeof(wchar_t);
      // The extra element keeps the text terminated: with a 4-byte wchar_t, 10 bytes give count 2
      // and a buffer of 3.
      std::vector<wchar_t> text(count + 1, L'\0');
      if (count > 0) std::memcpy(text.data(), data, count * sizeof(wchar_t));
      StringT<char, wchar_t> narrow;
      if (narrow.AssignUTF16(text.data(), -1) < 0) return false;
      value.SetText(narrow);
      return true;
    }
    case kRegistryDWord: {
      if (size != sizeof(uint32_t)) return false;
      uint32_t word = 0;
      std::memcpy(&word, data, sizeof word);
      value = Variant(word);
      return true;
    }
    default: {
      // Decoding into a local leaves the caller's value untouched on failure.
      VariantEx decoded;
      if (Variant::FromBytes(decoded, data, size) != S_OK) return false;
      value = decoded;
      return true;
    }
  }
}

ZRRESULT LRegistryKey::GetValue(const StringT<wchar_t, char> &name, VariantEx &value) {
  const OpenScope scope(*this);
  if (!scope.IsOpen()) return E_FAIL;
  IRegistryBackend &backend = scope.GetBackend();
  uint32_t type = 0;
  uint32_t size = 0;
  if (!backend.QueryValueInfo(scope.GetHandle(), name, type, size)) return E_FAIL;
  std::vector<uint8_t> data(size, 0);
  uint32_t read = size;
  // The backend rewrites read to the bytes copied; a count above the buffer's size would make
  // DecodeValue run past its end.
  if (!backend.ReadValue(scope.GetHandle(), name, data.data(), read) || read > size) {
    return E_FAIL;
  }
  return DecodeValue(type, data.data(), read, value) ? S_OK : E_FAIL;
}

ZRRESULT LRegistryKey::GetSubKeyNames(StringArrayT<wchar_t, char> &names) {
  const OpenScope scope(*this);
  if (!scope.IsOpen()) return E_FAIL;
  IRegistryBackend &backend = scope.GetBackend();
  uint32_t count = 0;
  // An unknown count is treated as no sub keys, so the call succeeds with an empty list.
  if (!backend.QuerySubKeyCount(scope.GetHandle(), count)) count = 0;
  // The store's own bound is far below this; the array's count is signed.
  if (count > 0x7FFFFFFFu) return E_FAIL;
  names.SetCount(0);
  names.SetCount(static_cast<int32_t>(count));
  for (uint32_t index = 0; index < count; ++index) {
    StringT<wchar_t, char> name;
    // On failure here names keeps its full count, with only the entries before index filled.
    if (!backend.EnumSubKey(scope.GetHandle(), index, name)) return E_FAIL;
    *names.GetPtrAt(index) = name;
  }
  return S_OK;
}

RCPtr<LRegistryKey> LRegistryKey::OpenSubKey(const StringT<wchar_t, char> &name) {
  const OpenScope scope(*this);
  if (!scope.IsOpen()) return nullptr;
  StringArrayT<wchar_t, char> names;
  if (GetSubKeyNames(names) != S_OK) return nullptr;
  if (names.Find(name, true, 0) < 0) return nullptr;
  StringT<wchar_t, char> path(mPath);
  path += StringT<wchar_t, char>(L"\\");
  path += name;
  // The new key holds just the joined path, such as A\B from A and B, and opens it at its own
  // first operation.
  return RCPtr<LRegistryKey>(new LRegistryKey(mRootIndex, path, mView64));
}

}  // namespace ZR
