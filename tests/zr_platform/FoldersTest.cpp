// The program's folders from its location, the environment and the user's folder settings.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/NamedPipe.h"
#include "tests/support/TempFolder.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Platform/Folders.h"

namespace ZR::Platform {
namespace {

using Testing::CEnvironment;
using Testing::TempFolder;
using Testing::WriteText;

// Sets the variables a test needs and puts the old values back afterwards.
class EnvironmentTest : public ::testing::Test {
 protected:
  void Set(const std::string &name, const char *value) { mEnvironment.Set(name, value); }

  // A home in the temporary folder with no XDG variables, so nothing of the real user leaks in.
  void UseTemporaryHome() {
    Set("HOME", mHome.Path().c_str());
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"}) {
      Set(name, nullptr);
    }
  }

  TempFolder mHome;

 private:
  CEnvironment mEnvironment;
};

TEST_F(EnvironmentTest, ProgramFolderHoldsTheRunningProgram) {
  const std::string folder = GetProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder[0], '/');
  EXPECT_TRUE(FileExists(folder + "/zr_platform_tests"));
}

struct BaseFolderCase {
  const char *label;
  const char *value;     // of the variable; null: unset
  const char *expected;  // "~" stands for the home folder
};

TEST_F(EnvironmentTest, DataAndConfigFoldersFollowTheXdgVariablesWhenAbsolute) {
  UseTemporaryHome();
  const std::string home = mHome.Path();
  const BaseFolderCase cases[] = {
      {"unset", nullptr, ""},
      {"empty", "", ""},
      {"relative", "relative/place", ""},
      {"absolute", "/srv/place", "/srv/place"},
      {"trailing slashes", "/srv/place//", "/srv/place"},
  };
  for (const BaseFolderCase &c : cases) {
    SCOPED_TRACE(c.label);
    Set("XDG_DATA_HOME", c.value);
    Set("XDG_CONFIG_HOME", c.value);
    const bool fallsBack = std::string(c.expected).empty();
    EXPECT_EQ(GetDataHomeFolder(), fallsBack ? home + "/.local/share" : c.expected);
    EXPECT_EQ(GetConfigHomeFolder(), fallsBack ? home + "/.config" : c.expected);
  }
}

TEST_F(EnvironmentTest, HomeComesFromTheEnvironmentOrThePasswordDatabase) {
  Set("HOME", "/home/someone/");
  EXPECT_EQ(GetHomeFolder(), "/home/someone");
  // Without a usable HOME the account's entry decides; the tests run as a user that has one.
  Set("HOME", "not/absolute");
  const std::string fromDatabase = GetHomeFolder();
  EXPECT_FALSE(fromDatabase.empty());
  EXPECT_EQ(fromDatabase[0], '/');
  Set("HOME", nullptr);
  EXPECT_EQ(GetHomeFolder(), fromDatabase);
}

// GLib reads the user's folder settings once per process: each look-up of the documents folder
// runs in a child process of its own, so that it sees the home and the files of the moment.
std::string DocumentsFolderOfAFreshProcess() {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const std::string folder = GetDocumentsFolder();
    const bool written =
        write(pipeEnds[1], folder.data(), folder.size()) == static_cast<ssize_t>(folder.size());
    _exit(written ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string folder;
  char buffer[256];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    folder.append(buffer, static_cast<size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the look-up failed";
  return folder;
}

TEST_F(EnvironmentTest, DocumentsFolderPrefersTheVariableThenUserDirsThenTheDefault) {
  UseTemporaryHome();
  const std::string home = mHome.Path();
  EXPECT_EQ(DocumentsFolderOfAFreshProcess(), home + "/Documents") << "nothing set";

  ASSERT_EQ(CreateFolder(home + "/.config"), 0);
  WriteText(home + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  EXPECT_EQ(DocumentsFolderOfAFreshProcess(), home + "/Papers");

  Set("XDG_DOCUMENTS_DIR", "/data/docs");
  EXPECT_EQ(DocumentsFolderOfAFreshProcess(), "/data/docs");
  Set("XDG_DOCUMENTS_DIR", "relative");
  EXPECT_EQ(DocumentsFolderOfAFreshProcess(), home + "/Papers") << "a relative variable is ignored";

  // user-dirs.dirs is looked for in the config folder.
  TempFolder config;
  Set("XDG_CONFIG_HOME", config.Path().c_str());
  EXPECT_EQ(DocumentsFolderOfAFreshProcess(), home + "/Documents");
  WriteText(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/elsewhere\"\n");
  EXPECT_EQ(DocumentsFolderOfAFreshProcess(), "/elsewhere");

  // A named pipe there is not read: it would hold the look-up until someone wrote to it.
  ASSERT_EQ(RemoveFile(config / "user-dirs.dirs"), 0);
  Testing::CNamedPipe pipe(config / "user-dirs.dirs");
  std::string folder;
  EXPECT_TRUE(pipe.FinishesWithin(Testing::kNamedPipeLimit,
                                  [&] { folder = DocumentsFolderOfAFreshProcess(); }));
  EXPECT_EQ(folder, home + "/Documents");
}

struct UserDirsCase {
  const char *label;
  const char *text;
  const char *expected;  // "~" at the start stands for the home folder
};

TEST_F(EnvironmentTest, UserDirsEntriesAreReadAsTheFolderSettingsToolsWriteThem) {
  UseTemporaryHome();
  const std::string home = mHome.Path();
  ASSERT_EQ(CreateFolder(home + "/.config"), 0);
  const UserDirsCase cases[] = {
      {"home relative", "XDG_DOCUMENTS_DIR=\"$HOME/My Docs\"", "~/My Docs"},
      {"absolute", "XDG_DOCUMENTS_DIR=\"/mnt/docs\"", "/mnt/docs"},
      {"home itself", "XDG_DOCUMENTS_DIR=\"$HOME/\"", "~"},
      {"home without slash", "XDG_DOCUMENTS_DIR=\"$HOME\"", "~"},
      {"comments and others", "# XDG_DOCUMENTS_DIR=\"/no\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                              "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "~/Docs"},
      {"blanks around", "  XDG_DOCUMENTS_DIR = \"/spaced\"", "/spaced"},
      {"last line wins", "XDG_DOCUMENTS_DIR=\"/first\"\nXDG_DOCUMENTS_DIR=\"/second\"", "/second"},
      {"CRLF line ends", "XDG_DOCUMENTS_DIR=\"/crlf\"\r\n", "/crlf"},
      {"relative is ignored", "XDG_DOCUMENTS_DIR=\"Documents\"", "~/Documents"},
      {"other variable is ignored", "XDG_DOCUMENTS_DIRX=\"/no\"", "~/Documents"},
      {"unquoted is ignored", "XDG_DOCUMENTS_DIR=/no", "~/Documents"},
      {"unterminated is ignored", "XDG_DOCUMENTS_DIR=\"/no", "~/Documents"},
      {"empty file", "", "~/Documents"},
  };
  for (const UserDirsCase &c : cases) {
    SCOPED_TRACE(c.label);
    WriteText(home + "/.config/user-dirs.dirs", c.text);
    std::string expected = c.expected;
    if (expected[0] == '~') {
      expected = home + expected.substr(1);
    }
    EXPECT_EQ(DocumentsFolderOfAFreshProcess(), expected);
  }
}

}  // namespace
}  // namespace ZR::Platform
