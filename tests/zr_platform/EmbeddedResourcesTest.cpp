// Resources built into the program: lookups in the generated table, and the generator itself.
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "EmbeddedResources/RegisterPlatformTestResources.h"
#include "tests/support/TempFolder.h"
#include "ZRFramework/Platform/EmbeddedResources.h"
#include "ZRFramework/Platform/FileSystem.h"

// Tests embedded resources from both ends. One fixture registers a generated table and looks
// entries up by type and name; the other starts the generator as a child process on temporary
// folders and inspects its exit code and the source it writes. The two ends share a contract:
// names are stored in the normalised form that MakeEmbeddedResourceName gives, and sorted for the
// lookup. The environment declared here is handed on to the generator.
extern char **environ;

namespace ZR::Platform {
namespace {

using Testing::ReadText;
using Testing::TempFolder;
using Testing::WriteText;
using namespace std::string_literals;

// Takes the length from the span, so zero bytes inside a resource are kept.
std::string Text(std::span<const uint8_t> bytes) {
  return std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

class EmbeddedResourcesTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so registration happens repeatedly in one process and
  // has to tolerate that.
  void SetUp() override { RegisterPlatformTestResources(); }
};

TEST_F(EmbeddedResourcesTest, FindsResourcesByTypeAndNameInAnyCaseAndSpelling) {
  const struct {
    const char *type;
    const char *name;
    // A std::string and not a plain pointer because of the fader row: its s suffix keeps all 9
    // bytes, where a C string would end at the zero after "fader".
    std::string content;
  } cases[] = {
      {"GDIPLUS", "PAD_ON_PNG", "pad on bytes"},
      {"GDIPLUS", "pad on.png", "pad on bytes"},
      {"gdiplus", "Pad On.Png", "pad on bytes"},
      {"GDIPLUS", "pad_on png", "pad on bytes"},
      {"GDIPLUS", "fader.knob.png", "fader\0\1\2\xff"s},  // from a sub-folder, by its file name
      {"ZRJSON", "APPLICATION_DSC", "{\"name\": \"test\"}\n"},
      {"ZRJSON", "application.dsc", "{\"name\": \"test\"}\n"},
      {"ICON", "APP_ICO", "icon"},
      {"CURSOR", "arrow.cur", "cursor"},  // the type folder was "cursor"
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.name);
    const auto found = FindEmbeddedResource(c.type, c.name);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(Text(*found), c.content);
  }
}

TEST_F(EmbeddedResourcesTest, AnEmptyFileIsAnEmptyResource) {
  const auto found = FindEmbeddedResource("ZRJSON", "empty.json");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->size(), 0u);
  // Even without bytes the span has an address, so code that tests the pointer does not take an
  // empty resource for a missing one.
  EXPECT_NE(found->data(), nullptr);
}

TEST_F(EmbeddedResourcesTest, UnknownTypesNamesAndHiddenFilesAreNotFound) {
  // Type and whole name must both match: PAD_ON lacks the extension, PAD_ON_PNG_ has one character
  // too many, and PAD_ON_PNG exists under GDIPLUS but not under ZRJSON.
  const struct {
    const char *type;
    const char *name;
  } cases[] = {
      {"GDIPLUS", ""},           {"GDIPLUS", "PAD_ON"},   {"ZRJSON", "PAD_ON_PNG"},
      {"ZRXML", "PAD_ON_PNG"},   {"", "PAD_ON_PNG"},      {"ICON", ".hidden.ico"},
      {"GDIPLUS", "BUTTONS"},    {"GDIPLUS", "PAD_ON_PNG_"},
  };
  for (const auto &c : cases) {
    EXPECT_FALSE(FindEmbeddedResource(c.type, c.name).has_value()) << c.type << " " << c.name;
  }
}

TEST_F(EmbeddedResourcesTest, RegisteringAgainChangesNothing) {
  const auto before = FindEmbeddedResource("ICON", "APP_ICO");
  RegisterPlatformTestResources();
  const auto after = FindEmbeddedResource("ICON", "APP_ICO");
  ASSERT_TRUE(before && after);
  // The same address, not merely equal bytes: spans handed out earlier agree with those found
  // after a second registration.
  EXPECT_EQ(before->data(), after->data());
}

TEST(EmbeddedResourceNameTest, UpperCasesAndTurnsDotsAndSpacesIntoUnderscores) {
  EXPECT_EQ(MakeEmbeddedResourceName("pad on.png"), "PAD_ON_PNG");
  // Different file names can meet in one resource name, here A_B_C, which is why the generator has
  // to refuse such pairs within a type.
  EXPECT_EQ(MakeEmbeddedResourceName("a.b c"), MakeEmbeddedResourceName("A_B_C"));
  EXPECT_EQ(MakeEmbeddedResourceName("APPLICATION_DSC"), "APPLICATION_DSC");
  EXPECT_EQ(MakeEmbeddedResourceName(""), "");
  EXPECT_EQ(MakeEmbeddedResourceName("\xC3\xA9t\xC3\xA9.png"), "\xC3\xA9T\xC3\xA9_PNG") << "ASCII only";
}

// Runs the generator on a folder of its own.
class EmbedResourcesToolTest : public ::testing::Test {
 protected:
  // Returns the generator's exit code, or -1 when it cannot be started or does not exit normally.
  // The files are passed through a list with one relative path per line, and both outputs go to
  // mWork, where a later run in the same test finds them again.
  int Run(const std::vector<std::string> &files, const std::string &function = "RegisterSome") {
    std::string list;
    for (const std::string &file : files) {
      list += file + "\n";
    }
    WriteText(mWork / "files.list", list);
    std::vector<std::string> args = {ZR_EMBED_RESOURCES_TOOL, mWork / "out.cpp", mWork / "out.h",
                                     function, mResources.Path(), mWork / "files.list"};
    std::vector<char *> argv;
    // The pointers are taken only after args is complete, since adding a string could move the
    // others and leave argv dangling.
    for (std::string &arg : args) {
      argv.push_back(arg.data());
    }
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t child = 0;
    // The generator's messages are part of the test log.
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      ADD_FAILURE() << "cannot start " << argv[0];
      return -1;
    }
    int status = 0;
    // Waiting here means that the output files are finished when Run returns and the test reads
    // them.
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void AddFile(const std::string &relative, const std::string &content) {
    const std::string path = mResources / relative;
    // The folder comes first, as the file may lie in a sub-folder not made yet. The full path
    // includes the resource folder, so a slash is found even for "loose.png".
    CreateFolderPath(path.substr(0, path.rfind('/')));
    WriteText(path, content);
  }

  TempFolder mResources;
  TempFolder mWork;
};

TEST_F(EmbedResourcesToolTest, WritesTheSameSourceForTheSameFilesInAnyOrder) {
  AddFile("GDIPLUS/b.png", "bbb");
  // The quotes and the backslash in this name must be escaped in the generated literal; they
  // appear there as the octal escapes \042 and \134.
  AddFile("GDIPLUS/a \"quoted\\\".png", "aaa");
  AddFile("ZRJSON/APPLICATION_DSC", "{}");
  ASSERT_EQ(Run({"ZRJSON/APPLICATION_DSC", "GDIPLUS/b.png", "GDIPLUS/a \"quoted\\\".png"}), 0);
  const std::string first = ReadText(mWork / "out.cpp");
  ASSERT_EQ(Run({"GDIPLUS/a \"quoted\\\".png", "GDIPLUS/b.png", "ZRJSON/APPLICATION_DSC"}), 0);
  EXPECT_EQ(ReadText(mWork / "out.cpp"), first);
  EXPECT_EQ(first.find(mResources.Path()), std::string::npos) << "no build-machine path in the source";
  // Sorted by type, then name, as the lookup's binary search needs.
  EXPECT_LT(first.find("A_\\042QUOTED\\134\\042_PNG"), first.find("\"B_PNG\""));
  // By name alone APPLICATION_DSC would come first; it follows B_PNG because its type ZRJSON sorts
  // after GDIPLUS.
  EXPECT_LT(first.find("\"B_PNG\""), first.find("\"APPLICATION_DSC\""));
  EXPECT_NE(ReadText(mWork / "out.h").find("void RegisterSome();"), std::string::npos);
}

TEST_F(EmbedResourcesToolTest, RefusesTwoFilesWithOneNameAndFilesWithoutAType) {
  AddFile("GDIPLUS/pad on.png", "1");
  AddFile("GDIPLUS/sub/PAD_ON.png", "2");
  AddFile("loose.png", "3");
  AddFile("ICON/app.ico", "4");
  // Both files become PAD_ON_PNG of type GDIPLUS, as the sub-folder is not part of the name.
  EXPECT_EQ(Run({"GDIPLUS/pad on.png", "GDIPLUS/sub/PAD_ON.png"}), 1);
  // The type is the top folder of the relative path, and this file has none.
  EXPECT_EQ(Run({"loose.png"}), 1);
  EXPECT_EQ(Run({"ICON/missing.ico"}), 1);
  // The function name is written into C++ source, so it must be an identifier.
  EXPECT_EQ(Run({"ICON/app.ico"}, "not a name"), 1);
  // Has to stand before the next run, which succeeds and writes the file.
  EXPECT_FALSE(FileExists(mWork / "out.cpp")) << "nothing is written after an error";
  EXPECT_EQ(Run({"ICON/app.ico"}), 0);
  EXPECT_EQ(Run({}), 0) << "an empty folder gives an empty table";
}

}  // namespace
}  // namespace ZR::Platform
