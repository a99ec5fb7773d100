// Debug text on standard error.
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "ZRFramework/Platform/StandardError.h"

namespace ZR::Platform {
namespace {

// Points standard error at a temporary file, sends four texts through WriteStandardError and
// compares the file's bytes with the texts joined, so a lost, cut or reordered piece fails the
// test.
TEST(StandardErrorTest, TextArrivesWholeAndInOrder) {
  Testing::TempFolder folder;
  const std::string path = folder / "stderr.txt";
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0);
  const int saved = dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(dup2(file, STDERR_FILENO), STDERR_FILENO);
  const std::string large(300 * 1024, 'e');
  WriteStandardError("first line\n");
  WriteStandardError(large);
  WriteStandardError("");
  WriteStandardError("\xE2\x82\xAC last\n");
  // Standard error gets its old target back before the file is read, so later output cannot land
  // in it.
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(file);
  EXPECT_EQ(Testing::ReadText(path), "first line\n" + large + "\xE2\x82\xAC last\n");
}

}  // namespace
}  // namespace ZR::Platform
