#include "ZRFramework/ControlBase/SkinTreeImages.h"

#include <cstdint>

#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Utilities/Graphics/CountedImageFiles.h"
#include "ZRFramework/Utilities/Graphics/PngDecoder.h"

namespace ZR {
namespace {

// How the load knows an image file: by its device and inode, and by its size and change times,
// so that a file rewritten in place, or a new file that took a deleted one's inode, is another
// file, checked and counted anew.
std::string ImageFileKey(const Platform::SFileStatus &status) {
  return std::to_string(status.identity.device) + ":" + std::to_string(status.identity.inode) + ":" +
         std::to_string(status.size) + ":" + std::to_string(status.changedNs) + ":" +
         std::to_string(status.statusChangedNs);
}

}  // namespace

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
  const std::string key = ImageFileKey(status.value);
  // The tree's drawing decodes the file by this name only at the size counted here.
  CCountedImageFiles &counted = budget.GetPixelBudget()->GetCountedImageFiles();
  if (counted.RecordName(key, path)) return std::nullopt;
  // Its header and chunks, not its pixels: an image is decoded when a part first draws it.
  std::string reason;
  const std::optional<SPngLayout> layout = InspectPngFile(opened.value, &reason);
  if (!layout) return "could not be decoded: " + path + ": " + reason;
  budget.CountImagePixels(key, static_cast<uint64_t>(layout->width) * static_cast<uint64_t>(layout->height), path,
                          documentName);
  counted.Record(key, path, {layout->width, layout->height});
  return std::nullopt;
}

uint64_t CountedSkinImagePixels(const CSkinTreeBudget &budget, const std::string &path) {
  const std::optional<CCountedImageFiles::Size> size = budget.GetPixelBudget()->GetCountedImageFiles().FindName(path);
  return size ? static_cast<uint64_t>(size->width) * static_cast<uint64_t>(size->height) : 0;
}

}  // namespace ZR
