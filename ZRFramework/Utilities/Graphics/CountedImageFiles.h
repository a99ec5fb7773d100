#pragma once
// The image files one load of a skin tree counted against its pixel bound, each with the size its
// header gave then. An image is decoded only when a part is first drawn, which may be long after
// the load: by then the file may have been replaced by one of any size. Drawing therefore decodes
// a tree's image file only at the size its load counted for the name the part gives it, so that
// what is decoded is what the load counted, whatever became of the file since.
//
// The load records each file once by what it is (its device, inode, size and change times: a
// file rewritten in place or one that took a deleted file's inode is another file) and under
// every name its parts give it. A name the load counted no file for (a part made after the load,
// as the descriptor editors make them) is checked and counted when it is first drawn, against
// the same bound of pixels as the load's images, and keeps that size from then on. The tree's
// pixel budget holds the record (PixelBudget.h), so that drawing finds it where it finds the
// budget. It belongs to the user-interface thread.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "ZRFramework/Utilities/Graphics/SizeT.h"

namespace ZR {

class CCountedImageFiles {
 public:
  using Size = SizeT<int32_t>;

  // The pixels the tree's images and the bitmaps its parts make may hold together: the load's
  // bound, which drawing counts the files it meets after the load against too. None until the
  // load sets it.
  void SetPixelBound(uint64_t bound) { mPixelBound = bound; }
  // Counts pixels (the load's images and parts, or a file met after it) when they fit within the
  // bound with what was counted before: true; else false, counting nothing.
  bool CountPixels(uint64_t pixels) {
    if (pixels > mPixelBound - std::min(mPixels, mPixelBound)) return false;
    mPixels += pixels;
    return true;
  }
  // Counts a file met after the load under the name, at its size, when its pixels fit within
  // the bound with what was counted before: true, the name keeping that size; else false,
  // counting nothing.
  bool CountAfterLoad(const std::string &name, const Size &size) {
    if (size.width <= 0 || size.height <= 0 ||
        !CountPixels(static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height))) {
      return false;
    }
    mNames.insert_or_assign(name, size);
    return true;
  }
  uint64_t GetCountedPixels() const { return mPixels; }

  // The file the name reached at the load, known by fileKey, was counted at size.
  void Record(const std::string &fileKey, const std::string &name, const Size &size) {
    mFiles.insert_or_assign(fileKey, size);
    // A file changed between two parts naming it is counted twice; the name keeps the size it was
    // last counted at, the one its file has unless it changed again.
    mNames.insert_or_assign(name, size);
  }
  // The file known by fileKey, counted already, is reached by the name too: the size it was
  // counted at; nothing, recording nothing, for a file not counted yet.
  std::optional<Size> RecordName(const std::string &fileKey, const std::string &name) {
    const auto found = mFiles.find(fileKey);
    if (found == mFiles.end()) return std::nullopt;
    mNames.insert_or_assign(name, found->second);
    return found->second;
  }
  // The size counted for the file the name reached; nothing when the load counted none by it.
  std::optional<Size> FindName(const std::string &name) const {
    const auto found = mNames.find(name);
    if (found == mNames.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::map<std::string, Size> mFiles;
  std::map<std::string, Size> mNames;
  uint64_t mPixelBound = 0;
  uint64_t mPixels = 0;  // counted by the load and by drawing after it
};

}  // namespace ZR
