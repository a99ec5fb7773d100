#pragma once
// What the storage tests share: a temporary skin folder that is the skin root while it lives, the
// sample descriptor's bytes, documents written into the folder, and wide texts for assertions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EmbeddedResources/RegisterSampleDescriptorResources.h"
#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/System/AssetLoader.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR::Testing {

inline std::wstring W(const StringT<wchar_t, char> &text) { return std::wstring(text.GetData()); }

// A fresh folder, removed with its content at the end of the test. With root set, it is the
// skin root folder meanwhile (and the root is empty again afterwards).
class CTempSkinFolder {
 public:
  explicit CTempSkinFolder(bool root = true) : mRoot(root) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zr_storage_XXXXXX").string();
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
    std::ifstream in(*this / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string &relative) const { return std::filesystem::exists(*this / relative); }

 private:
  bool mRoot;
  std::string mPath;
};

// The bytes of a built-in resource of the sample descriptor.
inline std::string SampleResource(const wchar_t *type, const wchar_t *name) {
  ::RegisterSampleDescriptorResources();
  const uint8_t *data = nullptr;
  uint32_t size = 0;
  if (LoadResourceData(name, type, data, size) < 0) {
    ADD_FAILURE() << "the sample resource is missing";
    return std::string();
  }
  return std::string(reinterpret_cast<const char *>(data), size);
}

inline Json SampleDocument() {
  return Json::parse(SampleResource(L"ZRJSON", L"APPLICATION_DSC"));
}

// The sample as a skin folder: the document at the top, its image in "Images".
inline void WriteSampleFolder(const CTempSkinFolder &folder, const Json &document) {
  folder.WriteJson("Application.dsc", document);
  folder.Write("Images/sample.png", SampleResource(L"GDIPLUS", L"SAMPLE_PNG"));
}

}  // namespace ZR::Testing
