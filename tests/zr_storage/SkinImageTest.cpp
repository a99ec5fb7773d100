// The images of a skin folder's descriptor: one that is missing or does not decode ends the load
// with a reason that names the file, instead of a part that draws nothing.
#include <gtest/gtest.h>

#include <string>

#include "StorageTestSupport.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"

namespace ZR {
namespace {

using Testing::CTempSkinFolder;
using Testing::SampleDocument;
using Testing::SampleResource;
using Testing::WriteSampleFolder;

struct SImageCase {
  const char *name;
  const char *member;   // "imageFile" of the first part or "maskFile" of the third
  const char *file;     // the name the descriptor gives
  const char *content;  // null: the file is not there
  const char *expected; // what the error says; "$" stands for the file's path in the folder
};

TEST(SkinImageTest, AnImageThatIsMissingOrDoesNotDecodeEndsTheLoadNamingItsFile) {
  const std::string png = SampleResource(L"GDIPLUS", L"SAMPLE_PNG");
  const SImageCase cases[] = {
      {"missing image", "imageFile", "knob.png", nullptr, "(/parts/0) image file could not be found: knob.png"},
      {"missing mask", "maskFile", "edge.png", nullptr, "(/parts/2) mask file could not be found: edge.png"},
      {"text as image", "imageFile", "knob.png", "not an image", "(/parts/0) image file could not be decoded: $"},
      {"empty image", "imageFile", "knob.png", "", "(/parts/0) image file could not be decoded: $"},
      {"cut image", "imageFile", "knob.png", "cut", "(/parts/0) image file could not be decoded: $"},
      {"text as mask", "maskFile", "edge.png", "GIF89a", "(/parts/2) mask file could not be decoded: $"},
  };
  for (const SImageCase &c : cases) {
    SCOPED_TRACE(c.name);
    CTempSkinFolder folder;
    Json document = SampleDocument();
    document["parts"][std::string(c.member) == "imageFile" ? 0 : 2][c.member] = c.file;
    WriteSampleFolder(folder, document);
    if (c.content != nullptr) {
      // "cut": the sample image without its second half.
      const std::string content = std::string(c.content) == "cut" ? png.substr(0, png.size() / 2) : c.content;
      folder.Write(std::string("Images/") + c.file, content);
    }
    std::string expected = c.expected;
    const size_t at = expected.find('$');
    if (at != std::string::npos) expected.replace(at, 1, folder / (std::string("Images/") + c.file));

    RCPtr<LApplicationDescriptor> descriptor;
    ControlSkinMap controlSkins;
    std::string error;
    EXPECT_EQ(JsonDescriptorReader::LoadApplicationDescriptor(descriptor, controlSkins, folder.Folder(),
                                                              L"Application.dsc", &error),
              E_FAIL);
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    EXPECT_TRUE(descriptor.IsNull());
  }
}

}  // namespace
}  // namespace ZR
