#include "ZRFramework/ControlBase/SkinTreeImages.h"

#include <cstdint>

#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Utilities/Graphics/PngDecoder.h"

namespace ZR {

std::optional<std::string> CheckSkinImageFile(CSkinTreeBudget &budget, const std::string &path,
                                              const std::string &documentName) {
  const Platform::SysResultT<int> opened = Platform::OpenFile(path, Platform::kFileOpenRead);
  if (!opened) return "could not be read: " + path + ": " + Platform::DescribeFileError(opened.error);
  struct SClose {
    int fd;
    ~SClose() { Platform::CloseFile(fd); }
  } close{opened.value};
  const Platform::SysResultT<Platform::SFileStatus> status = Platform::GetFileStatus(opened.value);
  if (!status) return "could not be read: " + path + ": " + Platform::DescribeFileError(status.error);
  const std::string key =
      std::to_string(status.value.identity.device) + ":" + std::to_string(status.value.identity.inode);
  if (budget.IsImageCounted(key)) return std::nullopt;
  // Its header and chunks, not its pixels: an image is decoded when a part first draws it.
  std::string reason;
  const std::optional<SPngLayout> layout = InspectPngFile(opened.value, &reason);
  if (!layout) return "could not be decoded: " + path + ": " + reason;
  budget.CountImagePixels(key, static_cast<uint64_t>(layout->width) * static_cast<uint64_t>(layout->height), path,
                          documentName);
  return std::nullopt;
}

}  // namespace ZR
