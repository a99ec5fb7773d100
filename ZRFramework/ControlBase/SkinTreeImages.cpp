#include "ZRFramework/ControlBase/SkinTreeImages.h"

#include <cstdint>

#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Utilities/Graphics/CountedImageFiles.h"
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
  // Known as the bitmap cache knows it: a file written anew is another file, checked anew.
  const std::string key = Platform::FileVersionKey(status.value);
  // The tree's drawing decodes the file by this name only at the size counted here.
  CCountedImageFiles &counted = budget.GetPixelBudget()->GetCountedImageFiles();
  if (counted.RecordName(key, path)) return std::nullopt;
  // Its header and chunks, not its pixels: an image is decoded when a part first draws it.
  std::string reason;
  const std::optional<SPngLayout> layout = InspectPngFile(opened.value, &reason);
  if (!layout) return "could not be decoded: " + path + ": " + reason;
  budget.CountImagePixels(static_cast<uint64_t>(layout->width) * static_cast<uint64_t>(layout->height), path,
                          documentName);
  counted.Record(key, path, {layout->width, layout->height});
  return std::nullopt;
}

uint64_t CountedSkinImagePixels(const CSkinTreeBudget &budget, const std::string &path) {
  const std::optional<CCountedImageFiles::Size> size = budget.GetPixelBudget()->GetCountedImageFiles().FindName(path);
  return size ? static_cast<uint64_t>(size->width) * static_cast<uint64_t>(size->height) : 0;
}

}  // namespace ZR
