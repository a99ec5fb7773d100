#pragma once
// The application library's tests' application object and its descriptors: an application base
// with a fixed desktop (screen, work area, system font) and a quit request that is only counted,
// over a control factory loaded from a descriptor written into a temporary folder. The
// descriptor is the program's own (Resources/ZRJSON/Application.dsc), with as many skins and
// such string-table entries as a test asks for.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ZRFramework/Application/ApplicationBase.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/zr_app/AppTestSupport.h"

namespace ZR::Testing {

class LTestApplication : public LApplicationBase<LTestApplication> {
 public:
  LTestApplication(const RCPtr<LControlFactory> &factory, const RCPtr<LStringTable> &strings,
                   const String &commandLine = L"trx88-editor")
      : LApplicationBase<LTestApplication>(factory, strings, commandLine) {}

  RectT<int32_t> mScreen{0, 0, 1600, 1200};
  RectT<int32_t> mWorkArea{0, 0, 1600, 1160};
  int mQuitCount = 0;
  bool mCanExit = true;
  ZRRESULT mFontResult = S_OK;

  String GetSettingsVersion() override { return L"1_0_0"; }
  String GetMainControlName() override { return L"mainControl"; }
  RendererType GetRendererType() override { return kRendererTypeGDI; }
  ZRRESULT GetSystemFont(String &face, float &points, uint32_t &style) override {
    face = mFontResult < 0 ? String() : String(L"DejaVu Sans");
    points = mFontResult < 0 ? 0.0F : 9.0F;
    style = 0;
    return mFontResult;
  }
  RectT<int32_t> GetVirtualScreenRect() override { return mScreen; }
  RectT<int32_t> GetWorkArea() override { return mWorkArea; }
  void PostQuitMessage() override { ++mQuitCount; }
  bool CanExit() override { return mCanExit; }
  int32_t ProcessSecondInstanceCommandLine(const String &commandLine) override {
    mSecondCommandLines.push_back(commandLine);
    return 0;
  }
  std::vector<String> mSecondCommandLines;
  // Called at the start of every idle pass, the main loop's and a modal loop's.
  std::function<void()> mBeforeIdle;
  bool OnIdle(bool firstPass) override {
    if (mBeforeIdle) mBeforeIdle();
    return LApplicationBase<LTestApplication>::OnIdle(firstPass);
  }
};

// The program's descriptor with `skins` copies of its skin (named "Default", "Skin1", ...) and
// the extra entries in the first skin's string table. Every copy uses the program's control
// skins.
inline nlohmann::ordered_json MakeTestDescriptor(
    int skins, const std::vector<std::pair<std::string, std::string>> &entries = {}) {
  std::ifstream in(ZR_TEST_PROGRAM_DESCRIPTOR);
  nlohmann::ordered_json descriptor = nlohmann::ordered_json::parse(in);
  nlohmann::ordered_json skin = descriptor["skins"][0];
  descriptor["skins"] = nlohmann::ordered_json::array();
  for (int i = 0; i < skins; ++i) {
    nlohmann::ordered_json copy = skin;
    copy["name"] = i == 0 ? std::string("Default") : "Skin" + std::to_string(i);
    if (i == 0) {
      for (const auto &[id, text] : entries) {
        copy["stringTable"].push_back({{"id", id}, {"strings", {{{"lcid", 9}, {"text", text}}}}});
      }
    }
    descriptor["skins"].push_back(copy);
  }
  return descriptor;
}

// Writes the descriptor as "Application.dsc" into a folder, with a small image under the name
// of every image it names: read from a folder (not from the program's resources), a descriptor
// naming an image that is not there does not load.
inline void WriteTestDescriptor(const std::string &folder, const nlohmann::ordered_json &descriptor) {
  std::ofstream(folder + "/Application.dsc") << descriptor.dump(1, '\t');
  for (const auto &part : descriptor.value("parts", nlohmann::ordered_json::array())) {
    if (!part.contains("imageFile")) continue;
    const std::filesystem::path image = folder + "/" + part["imageFile"].get<std::string>();
    if (!std::filesystem::exists(image)) std::filesystem::copy_file(ZR_TEST_SAMPLE_IMAGE, image);
  }
}

// A factory with the descriptor loaded from a folder of its own (null when it did not load).
class CTestFactory {
 public:
  explicit CTestFactory(const nlohmann::ordered_json &descriptor) {
    RegisterGDIRenderer();
    WriteTestDescriptor(mFolder.Path(), descriptor);
    LControlFactory::Create(mFactory, L"TRX88 Project Editor");
    if (mFactory->LoadApplicationDescriptor(FromUtf8(mFolder.Path()), 9) < 0) mFactory = nullptr;
    if (!mFactory.IsNull()) mFactory->GetFrameworkStrings(mStrings);
  }

  RCPtr<LControlFactory> mFactory;
  RCPtr<LStringTable> mStrings;

 private:
  CTempFolder mFolder;
};

// Temporary folders for the program's settings and the user's documents.
class CTestFolders {
 public:
  CTestFolders() {
    mEnvironment.Set("HOME", mRoot.Path().c_str());
    mEnvironment.Set("XDG_CONFIG_HOME", (mRoot / "config").c_str());
    mEnvironment.Set("XDG_DATA_HOME", (mRoot / "data").c_str());
    mEnvironment.Set("XDG_DOCUMENTS_DIR", (mRoot / "documents").c_str());
  }
  std::string UserSettingsPath() { return mRoot / "config/Tavik/TRX88 Project Editor/UserSettings.ini"; }
  std::string ProfilePath() { return mRoot / "config/Tavik/TRX88 Project Editor/Profile.ini"; }
  CEnvironment mEnvironment;

 private:
  CTempFolder mRoot;
};

inline std::string ReadWholeFile(const std::string &path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace ZR::Testing
