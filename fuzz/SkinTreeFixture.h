#pragma once
// The skin tree that the skin-storage fuzz targets read from: a temporary folder, made once per
// process and set as the skin root, holding what the seeds refer to (an image, control documents
// of the sample's button with and without a suffix, shared parts). A target writes its input into
// the tree as the document it reads; the folder goes at the end of the process.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR::FuzzSupport {

// A new folder of its own under the temporary folder, its name the pattern's (ending in
// "XXXXXX") made unique; a fuzz program that cannot make one cannot run.
inline std::string MakeTempFolder(const char *pattern) {
  const std::string path = (std::filesystem::temp_directory_path() / pattern).string();
  std::vector<char> buffer(path.begin(), path.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  return buffer.data();
}

class CSkinTree {
 public:
  static CSkinTree &Get() {
    static CSkinTree tree;
    return tree;
  }

  ~CSkinTree() {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
  CSkinTree(const CSkinTree &) = delete;
  CSkinTree &operator=(const CSkinTree &) = delete;

  const std::string &Path() const { return mPath; }
  StringT<wchar_t, char> Folder() const { return FromUtf8(mPath); }

  void Write(const std::string &relative, const uint8_t *data, size_t size) const {
    const std::filesystem::path path = std::filesystem::path(mPath) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  void Write(const std::string &relative, const std::string &text) const {
    Write(relative, reinterpret_cast<const uint8_t *>(text.data()), text.size());
  }

 private:
  CSkinTree() {
    mPath = MakeTempFolder("zr_fuzz_skin_XXXXXX");
    SkinUtils::SetSkinRootFolder(Folder());
    // The one image of the tree (4 x 4 pixels), which every image name of the seeds names.
    static const uint8_t kSamplePng[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9,
        0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x38,
        0xa1, 0xa1, 0xf1, 0x1f, 0x19, 0x33, 0x90, 0x2e, 0x00, 0x00, 0x6c, 0x38, 0x21, 0x71, 0xb1,
        0x2c, 0x05, 0xe0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    Write("Images/sample.png", kSamplePng, sizeof kSamplePng);
    // One that does not decode.
    Write("Images/broken.png", std::string("\x89PNG\r\n\x1a\nIHDR", 12));
    const std::string button = R"({
      "colorizers": [{"name": "Own", "type": "solid", "color": "#102030FF"}],
      "parts": [{"name": "Own", "width": 3, "height": 3, "resize": "stretch", "colorizer": "Own"}],
      "looks": [{"name": "OwnLook", "clientPart": {"name": "Own", "offsetLeft": 0, "offsetTop": 0,
                 "offsetRight": 0, "offsetBottom": 0}}],
      "lookList": ["OwnLook", null]})";
    Write("AppSkins/Sample.Button/Default.skn", button);
    Write("AppSkins/Sample.Button/Default--Small.skn", button);
    Write("SharedComponents/Parts/Plain.vpt",
          R"({"width": 4, "height": 4, "resize": "tile",
              "colorizer": {"type": "solid", "color": "#FF0000FF"}})");
    Write("SharedComponents/Parts/Picture.vpt",
          R"({"width": 1, "height": 1, "resize": "center",
              "imageFile": "sample.png", "imageLocX": 0, "imageLocY": 0})");
    Write("SharedComponents/NonClientLists/Frame.ncl",
          R"({"parts": [{"name": "Plain", "offsetLeft": 0, "width": 2}]})");
  }

  std::string mPath;
};

}  // namespace ZR::FuzzSupport
