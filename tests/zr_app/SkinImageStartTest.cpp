// A skin tree whose descriptor names an image that is missing or does not decode: the start ends
// with the error box, and standard error names the image's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ZRFramework/Application/FrameworkHost.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/Platform/MessageBoxBackend.h"
#include "tests/support/ScriptedMessageBoxBackend.h"
#include "tests/zr_app/FolderTestHost.h"
#include "tests/zr_app/TestApplication.h"

namespace ZR::Testing {
namespace {

struct SImageStartCase {
  const char *name;
  const char *content;  // null: the image is removed
};

class SkinImageStartTest : public ::testing::TestWithParam<SImageStartCase> {};

TEST_P(SkinImageStartTest, AnImageThatCannotBeReadEndsTheStartWithTheErrorBoxNamingTheFile) {
  CTestFolders folders;
  CTempFolder tree;
  CTempFolder hostFolder;
  std::filesystem::create_directories(tree / "AppSkins");
  const nlohmann::ordered_json descriptor = MakeTestDescriptor(1);
  // The descriptor's images stay at the top of the tree, where the reader finds them.
  WriteTestDescriptor(tree.Path(), descriptor);
  std::filesystem::rename(tree / "Application.dsc", tree / "AppSkins/Application.dsc");
  std::string image;
  for (const auto &part : descriptor["parts"]) {
    if (part.contains("imageFile")) {
      image = part["imageFile"].get<std::string>();
      break;
    }
  }
  ASSERT_FALSE(image.empty());
  if (GetParam().content == nullptr) {
    std::filesystem::remove(tree / image);
  } else {
    std::ofstream(tree / image, std::ios::binary | std::ios::trunc) << GetParam().content;
  }

  SkinUtils::SetSkinRootFolder(FromUtf8(tree.Path()));
  auto boxes = std::make_unique<CScriptedMessageBoxBackend>();
  CScriptedMessageBoxBackend *script = boxes.get();
  script->QueueAnswer(IDOK);
  auto previous = Platform::SetMessageBoxBackend(std::move(boxes));
  ::testing::internal::CaptureStderr();
  {
    CTestHost host(hostFolder.Path());
    EXPECT_FALSE(host.InitApplication());
    host.Shutdown();
  }
  const std::string errors = ::testing::internal::GetCapturedStderr();
  SkinUtils::SetSkinRootFolder(StringT<wchar_t, char>());
  // The scripted backend, which keeps the requests, lives until the end of the test.
  const auto scripted = Platform::SetMessageBoxBackend(std::move(previous));

  ASSERT_EQ(script->GetRequests().size(), 1u);
  EXPECT_EQ(script->GetRequests()[0].text, "The application encountered problems during startup and will now close.");
  EXPECT_NE(errors.find(image), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Cases, SkinImageStartTest,
                         ::testing::Values(SImageStartCase{"Missing", nullptr},
                                           SImageStartCase{"NotAnImage", "not an image"},
                                           SImageStartCase{"CutShort", "\x89PNG\r\n\x1a\n"}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ZR::Testing
