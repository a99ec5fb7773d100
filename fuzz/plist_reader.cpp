// Fuzz target of the property-list reader: any bytes either fail cleanly with an error text, or
// give a tree that the writer writes, that the reader takes back, and that is then written the
// same way again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ZRFramework/System/XNode.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using ZR::XNode;
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  XNode error;
  ZR::XNodePtr root = XNode::Parse(text, "fuzz.plist", &error, false);
  if (!root) {
    Check(error.GetType() == XNode::kTypeString);
    Check(error.GetStringValue().rfind("XML Load Error \"", 0) == 0);
    return 0;
  }

  XNode::OutputString first;
  if (root->Write(first, XNode::kWriteHeader) == 0) {
    XNode secondError;
    ZR::XNodePtr again = XNode::Parse(first.GetText(), "again.plist", &secondError, false);
    Check(again != nullptr);
    XNode::OutputString second;
    Check(again->Write(second, XNode::kWriteHeader) == 0);
    Check(second.GetText() == first.GetText());
  }

  // Lookups, creation and removal on whatever shape the input gave.
  root->FindPath("a.b[1].c");
  if (XNode *created = root->FindPath("Skins[2].Name", XNode::kFindCreate)) {
    created->SetString("x");
  }
  root->FindPath("Skins[0]", XNode::kFindRemove);
  XNode::OutputString all;
  root->Write(all, XNode::kWriteStateAttributes | XNode::kWriteVolatileNodes);
  return 0;
}
