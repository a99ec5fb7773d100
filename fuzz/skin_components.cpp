// Fuzz target of the skin storage's component files: the input is read as a visual part, a
// non-client list and a look of the shared components (each may refer to the others, and to the
// fixed parts and list of the tree). A file that cannot be read or converted loads nothing; one
// that loads gives a component named after its file.
#include <cstdint>
#include <cstdlib>

#include "SkinTreeFixture.h"
#include "ZRFramework/ControlBase/JsonSkinStorageBackend.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace ZR;
  const FuzzSupport::CSkinTree &tree = FuzzSupport::CSkinTree::Get();
  tree.Write("SharedComponents/Parts/Fuzzed.vpt", data, size);
  tree.Write("SharedComponents/NonClientLists/Fuzzed.ncl", data, size);
  tree.Write("SharedComponents/Looks/Fuzzed.lkd", data, size);
  // A fresh storage each time: its caches would otherwise hand out the first input's results.
  JsonSkinStorageBackend storage;
  storage.SetFolder(tree.Folder());
  const RCPtr<LVisualPartDescriptor> part = storage.LoadPart(L"Fuzzed");
  if (!part.IsNull()) Check(part->GetName() == StringT<wchar_t, char>(L"Fuzzed"));
  const ConstRCPtr<LNonClientList> list = storage.LoadNonClientList(L"Fuzzed");
  const RCPtr<LLookDescriptorBase> look = storage.LoadLook(L"Fuzzed");
  if (!look.IsNull()) Check(look->GetClientPart().Get() != nullptr);
  return 0;
}
