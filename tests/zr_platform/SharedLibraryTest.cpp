// The shared-library loader, on two small libraries that the test suite builds into this
// executable's folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ZRFramework/Platform/Folders.h"
#include "ZRFramework/Platform/SharedLibrary.h"

namespace {

using ZR::Platform::SharedLibrary;

const char kBoundName[] = "libzr_platform_loadable_bound.so";
const char kUnboundName[] = "libzr_platform_loadable_unbound.so";

std::string InProgramFolder(const std::string &name) {
  return ZR::Platform::GetProgramFolder() + "/" + name;
}

TEST(SharedLibraryLoader, LoadsOnlyByAbsolutePath) {
  // The tests run in the libraries' folder, so a bare or relative name would find them.
  for (const std::string &path :
       {std::string(), std::string(kBoundName), "./" + std::string(kBoundName),
        InProgramFolder("missing/") + kBoundName, InProgramFolder(kBoundName) + '\0' + "x"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(SharedLibrary::Open(path), nullptr);
  }
  const std::unique_ptr<SharedLibrary> library = SharedLibrary::Open(InProgramFolder(kBoundName));
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->GetPath(), InProgramFolder(kBoundName));
  using Answer = int (*)();
  const auto answer = reinterpret_cast<Answer>(library->FindSymbol("ZrLoadableModuleAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(library->FindSymbol("ZrLoadableModuleNoSuchEntry"), nullptr);
  EXPECT_EQ(library->FindSymbol(nullptr), nullptr);
}

// Binding everything at load time turns a library that cannot run into a failed load, not into a
// crash at its first call.
TEST(SharedLibraryLoader, RefusesALibraryWithUnboundReferences) {
  EXPECT_EQ(SharedLibrary::Open(InProgramFolder(kUnboundName)), nullptr);
}

// A library that entry points stand in for is found as linking finds it; what is missing is
// reported once, under the caller's name, and answers null.
TEST(SharedLibraryLoader, LoadsALinkedLibraryByItsNameAndReportsWhatIsMissing) {
  using ZR::Platform::FindLinkedLibraryEntry;
  using ZR::Platform::OpenLinkedLibrary;
  ::testing::internal::CaptureStderr();
  void *libc = OpenLinkedLibrary("libc.so.6", false, "Test");
  void *missing = OpenLinkedLibrary("libzr-no-such-library.so.0", false, "Test");
  void *const found = FindLinkedLibraryEntry(libc, "libc.so.6", "getpid", "Test");
  void *const absent = FindLinkedLibraryEntry(libc, "libc.so.6", "zr_no_such_entry", "Test");
  void *const fromNothing = FindLinkedLibraryEntry(missing, "libzr-no-such-library.so.0",
                                                   "getpid", "Test");
  const std::string reported = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(libc, nullptr);
  EXPECT_EQ(missing, nullptr);
  EXPECT_NE(found, nullptr);
  EXPECT_EQ(absent, nullptr);
  EXPECT_EQ(fromNothing, nullptr);
  EXPECT_NE(reported.find("Test: cannot load libzr-no-such-library.so.0 ("), std::string::npos)
      << reported;
  EXPECT_NE(reported.find("Test: libc.so.6 has no zr_no_such_entry\n"), std::string::npos)
      << reported;
  // Nothing is reported for what was found, nor twice for the library that is missing.
  EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 2) << reported;
}

TEST(SharedLibraryLoader, FormsPathsOnlyForPlainFileNamesInTheProgramFolder) {
  EXPECT_EQ(ZR::Platform::GetProgramFolderFilePath(kBoundName), InProgramFolder(kBoundName));
  for (const std::string &name :
       {std::string(), std::string("."), std::string(".."), std::string("sub/lib.so"),
        std::string("/abs/lib.so"), std::string("lib.so") + '\0' + "x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ZR::Platform::GetProgramFolderFilePath(name), "");
  }
}

}  // namespace
