#pragma once
// What the descriptor editors' tests share beyond the fixtures of the standard controls: the
// editors installed for one test, the framework's control classes registered as start-up
// registers them, and a skin tree in a temporary folder that holds an application descriptor
// (the program's own unless a test gives another) and the editors' skin file, made the skin
// root, loaded into a control factory and installed as the source of skin components.
//
// CEditorSkinTree reads the files from the source tree and the drawn artwork: the including
// area defines ZR_TEST_SOURCE_DIR as the checkout's top folder and ZR_TEST_ARTWORK_DIR as the
// build's artwork folder (and makes its tests depend on the artwork).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ZRFramework/Application/FrameworkClassRegistrations.h"
#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/Controls/DescriptorEditorHooks.h"
#include "tests/support/AutoEditorHooks.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempSkinFolder.h"

#if !defined(ZR_TEST_SOURCE_DIR) || !defined(ZR_TEST_ARTWORK_DIR)
#error "the area defines ZR_TEST_SOURCE_DIR and ZR_TEST_ARTWORK_DIR"
#endif

namespace ZR::Testing {

// The framework's control classes under every skin class name, as start-up registers them:
// the editors' classes by the installed editors' creators.
inline void RegisterFrameworkClasses(LControlFactory &factory) {
  for (const SFrameworkClassRegistration &entry : GetFrameworkClassRegistrations()) {
    factory.RegisterControlClass(entry.skinClassName, ResolveRegistrationCreator(entry));
  }
}

// The descriptor editors installed for the life of a scope; the table found before comes back.
// A factory gets the editors' classes from RegisterFrameworkClasses while one lives.
class CAutoDescriptorEditors {
 public:
  CAutoDescriptorEditors() : mHooks(MakeDescriptorEditorHooks()) {}

 private:
  CAutoEditorHooks mHooks;
};

// The checkout's files the trees are made of.
inline std::string SourceFile(const std::string &relative) {
  return std::string(ZR_TEST_SOURCE_DIR) + "/" + relative;
}
inline const char *const kProgramDescriptorFile = "Resources/ZRJSON/Application.dsc";
inline const char *const kEditorsSkinFile = "SkinTree/SharedComponents/Skins/Framework.Skinning.appskin";

inline std::string ReadSourceFile(const std::string &relative) {
  const std::string path = SourceFile(relative);
  if (!std::ifstream(path, std::ios::binary)) ADD_FAILURE() << "cannot read " << relative;
  return Platform::Testing::ReadText(path);
}

// A skin tree: the application descriptor as "AppSkins/Application.dsc", the editors' skin as
// "SharedComponents/Skins/Framework.Skinning.appskin" and the program's drawn images in "Images"
// (a descriptor read from a folder finds its images there) below a temporary skin root, loaded
// (English) by a factory that registers the framework's classes and is installed as the source
// of skin components while the tree lives. Install the editors (CAutoDescriptorEditors) before
// making the tree so that the factory creates their classes.
class CEditorSkinTree {
 public:
  // descriptor: the application descriptor's path below the checkout; an empty editorsSkin
  // leaves the editors' skin out.
  explicit CEditorSkinTree(const std::string &descriptor = kProgramDescriptorFile,
                           const std::string &editorsSkin = kEditorsSkinFile) {
    Make(ReadSourceFile(descriptor), editorsSkin.empty() ? std::string() : ReadSourceFile(editorsSkin));
  }
  // A tree of the documents' texts (an altered editors' skin, say); an empty editorsSkinText
  // leaves the editors' skin out.
  struct Texts {
    std::string descriptor;
    std::string editorsSkin;
  };
  // images: further pictures for "Images" (paths below the checkout), for a descriptor that
  // names them.
  explicit CEditorSkinTree(const Texts &texts, const std::vector<std::string> &images = {}) {
    Make(texts.descriptor, texts.editorsSkin, images);
  }
  ~CEditorSkinTree() {
    mSource.reset();
    mFactory = nullptr;
  }
  CEditorSkinTree(const CEditorSkinTree &) = delete;
  CEditorSkinTree &operator=(const CEditorSkinTree &) = delete;

  const ControlFactoryRCPtr &Factory() const { return mFactory; }
  const CTempSkinFolder &Folder() const { return mFolder; }
  // The loaded descriptor's application skin of that name (no suffixes); null when none.
  RCPtr<LAppSkin> FindAppSkin(const wchar_t *name) const {
    RCPtr<LApplicationDescriptor> application;
    mFactory->GetApplicationDescriptor(application);
    if (application.IsNull()) return nullptr;
    AppSkinName skinName;
    skinName.name = name;
    return application->FindAppSkin(skinName);
  }

 private:
  void Make(const std::string &descriptorText, const std::string &editorsSkinText,
            const std::vector<std::string> &images = {}) {
    mFolder.Write("AppSkins/Application.dsc", descriptorText);
    if (!editorsSkinText.empty()) {
      mFolder.Write("SharedComponents/Skins/Framework.Skinning.appskin", editorsSkinText);
    }
    std::filesystem::create_directories(mFolder / "Images");
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(ZR_TEST_ARTWORK_DIR, error)) {
      if (entry.path().extension() != ".png") continue;
      std::filesystem::copy_file(entry.path(), mFolder / ("Images/" + entry.path().filename().string()),
                                 error);
    }
    for (const std::string &image : images) {
      std::filesystem::copy_file(SourceFile(image),
                                 mFolder / ("Images/" + std::filesystem::path(image).filename().string()),
                                 error);
    }
    LControlFactory::Create(mFactory, L"Tests");
    mSource = std::make_unique<CAutoSkinComponentSource>(mFactory.Get());
    const ZRRESULT loaded = mFactory->LoadApplicationDescriptor(L"::", kStringTableEnglish);
    EXPECT_EQ(loaded, S_OK) << "the skin tree's descriptor";
    RegisterFrameworkClasses(*mFactory);
  }

  CTempSkinFolder mFolder;
  ControlFactoryRCPtr mFactory;
  std::unique_ptr<CAutoSkinComponentSource> mSource;
};

}  // namespace ZR::Testing
