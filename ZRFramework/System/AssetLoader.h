#pragma once
// Named assets: images, the application descriptor and skin files. A name that begins with "::"
// names a resource built into the program ("::logo small.png" is the resource LOGO_SMALL_PNG of
// the given type); any other name is a file path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/Buffer.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// Asset files larger than this are refused before they are read.
inline constexpr uint32_t kMaxAssetFileSize = 256u * 1024 * 1024;

// The built-in resource of that name and type: 0 with a pointer to its bytes (valid for the life
// of the process, not copied) and its size; E_FAIL when it is missing or empty.
int32_t LoadResourceData(const StringT<wchar_t, char> &resourceName,
                         const StringT<wchar_t, char> &resourceType, const uint8_t *&data,
                         uint32_t &size);

// An asset's bytes where they are: a built-in resource in place (valid for the life of the
// process), a file in fileBytes, which data then points into.
struct SAssetBytes {
  const uint8_t *data = nullptr;
  size_t size = 0;
  std::vector<uint8_t> fileBytes;
};

// 0 with the asset's bytes, a resource's not copied; E_FAIL, with bytes empty, when the resource
// or the file is missing, empty (a resource) or cannot be read. A file is read as a regular file
// only: a named pipe or a device is refused at once, never waited on. For a file that is there
// and cannot be read, whyNot, when given, receives "cannot be read: <path>: <reason>"; it is left
// alone for a missing asset.
int32_t LoadAssetInPlace(const StringT<wchar_t, char> &assetName,
                         const StringT<wchar_t, char> &resourceType, SAssetBytes &bytes,
                         std::string *whyNot = nullptr);

// 0 with the asset's bytes in bytes (a file of zero bytes gives none); E_FAIL, with bytes empty,
// when the resource or the file is missing, empty (a resource) or cannot be read; whyNot as for
// LoadAssetInPlace.
int32_t LoadAssetData(const StringT<wchar_t, char> &assetName,
                      const StringT<wchar_t, char> &resourceType, std::vector<uint8_t> &bytes,
                      std::string *whyNot = nullptr);

// The same into a new memory block of the asset's size, which the caller then owns through the
// pointer; on E_FAIL the pointer is null.
int32_t LoadAssetToGlobalMemory(const StringT<wchar_t, char> &assetName,
                                const StringT<wchar_t, char> &resourceType,
                                RCPtr<LIBuffer> &block);

}  // namespace ZR
