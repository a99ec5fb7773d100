// Fuzz target of the JSON descriptor reader on a skin tree: the input is read as the application
// descriptor, as an application skin document and as a control document. Whatever a tree holds,
// a load either succeeds with its result written, or fails with a reason and leaves the caller's
// values as they were.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SkinTreeFixture.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"

namespace {

using ZR::FuzzSupport::CSkinTree;
using String = ZR::StringT<wchar_t, char>;

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace ZR;
  const CSkinTree &tree = CSkinTree::Get();
  const std::vector<uint8_t> bytes(data, data + size);
  {
    RCPtr<LApplicationDescriptor> descriptor;
    ControlSkinMap controlSkins;
    std::string error;
    const ZRRESULT result = JsonDescriptorReader::ReadApplicationDocument(
        descriptor, controlSkins, tree.Folder(), L"Application.dsc", bytes, &error);
    if (result >= 0) {
      Check(!descriptor.IsNull());
    } else {
      Check(descriptor.IsNull() && controlSkins.empty() && !error.empty());
    }
  }
  {
    tree.Write("AppSkins/Fuzzed.appskin", data, size);
    RCPtr<LAppSkin> appSkin;
    std::string error;
    if (JsonDescriptorReader::LoadAppSkinDocument(appSkin, tree.Folder(), L"Fuzzed.appskin", &error) >= 0) {
      Check(!appSkin.IsNull() && appSkin->GetName().name == String(L"Fuzzed"));
    } else {
      Check(appSkin.IsNull() && !error.empty());
    }
  }
  {
    tree.Write("AppSkins/Fuzzed.Control/Default.skn", data, size);
    RCPtr<LSkinDescriptor> skin;
    ControlDocumentCache cache;
    std::string error;
    if (JsonDescriptorReader::LoadControlDocument(skin, tree.Folder(), L"Fuzzed.Control", L"Default",
                                                  StringArrayT<wchar_t, char>(), cache, &error) >= 0) {
      Check(!skin.IsNull() && skin->IsStoredExternally());
    } else {
      Check(skin.IsNull());
    }
  }
  return 0;
}
