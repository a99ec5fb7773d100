// Named assets from the program's built-in resources or from files.
#include "ZRFramework/System/AssetLoader.h"

#include <cstring>
#include <string>
#include <string_view>

#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Platform/EmbeddedResources.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Utilities/Storage/BufferT.h"
#include "ZRFramework/Utilities/Storage/UtfConversion.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;
using AssetBlock = LBufferT<1, 0>;

// The length test comes first, so a name of none or one character is never indexed. "::" alone
// passes: it counts as a resource name and is turned away later for its empty remainder.
bool IsResourceName(const String &assetName) {
  return assetName.GetLength() >= 2 && assetName.GetData()[0] == L':' &&
         assetName.GetData()[1] == L':';
}

// The resource name of an asset name: the text after "::", upper-cased, with "." and " "
// turned into "_".
std::string ResourceNameOf(const String &assetName) {
  // Needs a name that IsResourceName has accepted: the 2 skips the colons, and for a shorter name
  // the length minus 2 would fall below zero.
  return Platform::MakeEmbeddedResourceName(
      ToUtf8(assetName.GetData() + 2, assetName.GetLength() - 2));
}

// The bytes of the asset wherever they are; false when it is missing or cannot be read, and then
// for a file that is there, why in whyNot when given.
bool FindAsset(const String &assetName, const String &resourceType, const uint8_t *&data,
               size_t &size, std::vector<uint8_t> &fileBytes, std::string *whyNot) {
  if (IsResourceName(assetName)) {
    const std::string name = ResourceNameOf(assetName);
    if (name.empty()) return false;
    const auto found = Platform::FindEmbeddedResource(
        ToUtf8(resourceType.GetData(), resourceType.GetLength()), name);
    // An empty resource counts as missing, while a file of zero bytes further down succeeds with
    // size 0.
    if (!found || found->empty()) return false;
    data = found->data();
    size = found->size();
    return true;
  }
  const std::string path = ToUtf8(assetName.GetData(), assetName.GetLength());
  if (!Platform::FileExists(path)) return false;
  auto read = Platform::ReadWholeFile(path, kMaxAssetFileSize);
  if (!read) {
    if (whyNot != nullptr) *whyNot = "cannot be read: " + path + ": " + Platform::DescribeFileError(read.error);
    return false;
  }
  // The bytes move into the caller's vector before data is taken, so data points at storage that
  // outlives this call.
  fileBytes = std::move(read.value);
  data = fileBytes.data();
  size = fileBytes.size();
  return true;
}

}  // namespace

int32_t LoadResourceData(const String &resourceName, const String &resourceType,
                         const uint8_t *&data, uint32_t &size) {
  // The name is looked up as given: no "::" is cut off and nothing is upper-cased, so the caller
  // passes LOGO_SMALL_PNG, not "::logo small.png".
  const std::string name = ToUtf8(resourceName.GetData(), resourceName.GetLength());
  if (name.empty()) return E_FAIL;
  const auto found = Platform::FindEmbeddedResource(
      ToUtf8(resourceType.GetData(), resourceType.GetLength()), name);
  if (!found || found->empty()) return E_FAIL;
  data = found->data();
  size = static_cast<uint32_t>(found->size());
  return 0;
}

int32_t LoadAssetInPlace(const String &assetName, const String &resourceType,
                         SAssetBytes &bytes, std::string *whyNot) {
  bytes = SAssetBytes();
  // For a file, data points into the fileBytes of the same struct, so a copied SAssetBytes would
  // still point at the vector of the one it was copied from.
  if (!FindAsset(assetName, resourceType, bytes.data, bytes.size, bytes.fileBytes, whyNot)) {
    bytes = SAssetBytes();
    return E_FAIL;
  }
  return 0;
}

int32_t LoadAssetData(const String &assetName, const String &resourceType,
                      std::vector<uint8_t> &bytes, std::string *whyNot) {
  bytes.clear();
  const uint8_t *data = nullptr;
  size_t size = 0;
  std::vector<uint8_t> fileBytes;
  if (!FindAsset(assetName, resourceType, data, size, fileBytes, whyNot)) return E_FAIL;
  // Equal pointers mean that the bytes came from a file and already sit in the local vector, which
  // is handed over without copying; a resource's bytes stay in the program and have to be copied.
  if (data == fileBytes.data()) {
    bytes = std::move(fileBytes);
  } else {
    bytes.assign(data, data + size);
  }
  return 0;
}

int32_t LoadAssetToGlobalMemory(const String &assetName, const String &resourceType,
                                RCPtr<LIBuffer> &block) {
  block.Reset();
  const uint8_t *data = nullptr;
  size_t size = 0;
  std::vector<uint8_t> fileBytes;
  if (!FindAsset(assetName, resourceType, data, size, fileBytes, nullptr)) return E_FAIL;
  RCPtr<LIBuffer> copy(new AssetBlock(static_cast<uint32_t>(size), 0, false));
  // For an empty file data may be null, and memcpy must not get a null pointer even for zero
  // bytes.
  if (size != 0) std::memcpy(copy->GetData(), data, size);
  block = copy;
  return 0;
}

}  // namespace ZR
