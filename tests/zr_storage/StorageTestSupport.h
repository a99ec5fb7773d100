#pragma once
// What the storage tests share: the temporary skin folder (tests/support/TempSkinFolder.h), the
// sample descriptor's bytes, documents written into the folder, loads of a folder's JSON or XML
// documents, and wide texts for assertions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EmbeddedResources/RegisterSampleDescriptorResources.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/ControlBase/XMLSkinStorageBackend.h"
#include "ZRFramework/System/AssetLoader.h"
#include "ZRFramework/Utilities/Storage/FilePaths.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/TempSkinFolder.h"

namespace ZR::Testing {

inline std::wstring W(const StringT<wchar_t, char> &text) { return std::wstring(text.GetData()); }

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

// A load of a folder's skin tree: its result, the reason it gave and what it made.
struct SFolderLoad {
  ZRRESULT result = E_FAIL;
  std::string error;
  RCPtr<LApplicationDescriptor> descriptor;
};

// The JSON application document "Application.dsc" of the folder.
inline SFolderLoad LoadApplicationFolder(const CTempSkinFolder &folder) {
  SFolderLoad load;
  ControlSkinMap controlSkins;
  load.result = JsonDescriptorReader::LoadApplicationDescriptor(load.descriptor, controlSkins, folder.Folder(),
                                                                L"Application.dsc", &load.error);
  return load;
}

// The XML skins document "Skins.xml" of the folder, as a load of its own.
inline SFolderLoad LoadXmlSkinsFolder(const CTempSkinFolder &folder) {
  SFolderLoad load;
  XmlSkinStorageBackend backend(L"Constructed");
  backend.SetFolder(folder.Folder());
  backend.StartLoad();
  load.result = backend.LoadSkins(JoinPath(folder.Folder(), L"Skins.xml"));
  load.error = backend.GetLastError();
  return load;
}

}  // namespace ZR::Testing
