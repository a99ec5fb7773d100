#pragma once
// A fresh folder for a skin tree, removed with its content at the end of the test; with root set
// it is the skin root folder meanwhile (and the root is empty again afterwards).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/TempFolder.h"

namespace ZR::Testing {

class CTempSkinFolder {
 public:
  explicit CTempSkinFolder(bool root = true) : mRoot(root) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zr_skin_tree_XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
      ADD_FAILURE() << "cannot create a temporary folder";
    } else {
      mPath = buffer.data();
    }
    if (mRoot) SkinUtils::SetSkinRootFolder(Folder());
  }
  ~CTempSkinFolder() {
    if (mRoot) SkinUtils::SetSkinRootFolder(StringT<wchar_t, char>());
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
  CTempSkinFolder(const CTempSkinFolder &) = delete;
  CTempSkinFolder &operator=(const CTempSkinFolder &) = delete;

  const std::string &Path() const { return mPath; }
  StringT<wchar_t, char> Folder() const { return FromUtf8(mPath); }
  std::string operator/(const std::string &relative) const { return mPath + "/" + relative; }

  // Writes the file (its folders created).
  void Write(const std::string &relative, const std::string &content) const {
    const std::filesystem::path path(*this / relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  void WriteJson(const std::string &relative, const Json &document) const {
    Write(relative, document.dump(1, '\t'));
  }
  std::string Read(const std::string &relative) const {
    return Platform::Testing::ReadText(*this / relative);
  }
  bool Exists(const std::string &relative) const { return std::filesystem::exists(*this / relative); }

 private:
  bool mRoot;
  std::string mPath;
};
}  // namespace ZR::Testing
