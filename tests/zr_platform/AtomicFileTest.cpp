// Atomic whole-file writes: the old file survives every failure, the new one arrives whole.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/NamedPipe.h"
#include "tests/support/TempFolder.h"
#include "ZRFramework/Platform/AtomicFile.h"
#include "ZRFramework/Platform/FileSystem.h"

namespace ZR::Platform {
namespace {

using Testing::ReadText;
using Testing::TempFolder;
using Testing::WriteText;
using ::testing::ElementsAre;

// Follows links, so it reports the mode of the file a link names. The mask drops the file type and
// keeps the permission and special bits: 0100640 gives 0640.
mode_t ModeOf(const std::string &path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Larger than the writer's buffer, so that it takes several write calls.
std::string LargeText() {
  // Numbered lines make every stretch of the text different, so a lost, repeated or misplaced
  // block shows in a comparison. The loop stops at the first line that brings the size to 204800
  // bytes or more.
  std::string text;
  for (int i = 0; text.size() < 200 * 1024; ++i) {
    text += "line " + std::to_string(i) + "\n";
  }
  return text;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  std::string Target() const { return mFolder / "settings.ini"; }
  TempFolder mFolder;
};

TEST_F(AtomicFileTest, ReplacesTheFileAndKeepsItsMode) {
  WriteText(Target(), "old content that is longer than the new");
  ASSERT_EQ(chmod(Target().c_str(), 0640), 0);
  // The new text is shorter than the old, so an overwrite in place without truncation would leave
  // a visible tail.
  EXPECT_EQ(WriteFileAtomically(Target(), std::string_view("new")), 0);
  EXPECT_EQ(ReadText(Target()), "new");
  EXPECT_EQ(ModeOf(Target()), 0640u);
  EXPECT_THAT(mFolder.Names(), ElementsAre("settings.ini")) << "no temporary file is left";
}

TEST_F(AtomicFileTest, ANewFileGetsReadAndWritePermissionLessTheUmask) {
  // 0666 less 027 gives the 0640 expected below. The umask belongs to the whole process and is put
  // back straight after the write.
  const mode_t mask = umask(027);
  const int error = WriteFileAtomically(Target(), std::string_view("x"));
  umask(mask);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(ModeOf(Target()), 0640u);
}

TEST_F(AtomicFileTest, WritesLargeAndEmptyContentWhole) {
  const std::string large = LargeText();
  EXPECT_EQ(WriteFileAtomically(Target(), std::string_view(large)), 0);
  EXPECT_EQ(ReadText(Target()), large);
  // Replaces a large file with nothing, from a view whose data pointer is null.
  EXPECT_EQ(WriteFileAtomically(Target(), std::string_view()), 0);
  EXPECT_EQ(ReadText(Target()), "");
}

TEST_F(AtomicFileTest, ShortWritesAreContinued) {
  const std::string large = LargeText();
  AtomicWriteFault fault;
  // Each write call takes at most 4093 bytes, so at least 204800 bytes need 51 calls or more, and
  // the writer has to carry on from where each one stopped.
  fault.maxBytesPerWrite = 4093;
  ScopedAtomicWriteFault scoped(fault);
  EXPECT_EQ(WriteFileAtomically(Target(), std::string_view(large)), 0);
  EXPECT_EQ(ReadText(Target()), large);
}

TEST_F(AtomicFileTest, ALinkStaysAndTheFileItNamesIsReplaced) {
  ASSERT_EQ(CreateFolder(mFolder / "real"), 0);
  WriteText(mFolder / "real/settings.ini", "old");
  // A relative link target is resolved from the link's own folder, here mFolder, and not from the
  // working directory.
  ASSERT_EQ(symlink("real/settings.ini", Target().c_str()), 0);
  EXPECT_EQ(WriteFileAtomically(Target(), std::string_view("new")), 0);
  struct stat info {};
  // lstat describes the link itself; stat would follow it and could not tell whether it is still
  // there.
  ASSERT_EQ(lstat(Target().c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(ReadText(mFolder / "real/settings.ini"), "new");
}

TEST_F(AtomicFileTest, AWriterThatFollowsNoLinkReplacesTheLinkItself) {
  WriteText(mFolder / "elsewhere.ini", "kept");
  ASSERT_EQ(symlink("elsewhere.ini", Target().c_str()), 0);
  LAtomicFileWriter writer(Target());
  // Chosen before Begin, the first step that works on the target. The order after it is Write,
  // Prepare, Commit.
  writer.SetFollowLinks(false);
  ASSERT_EQ(writer.Begin(), 0);
  ASSERT_EQ(writer.Write("new"), 0);
  ASSERT_EQ(writer.Prepare(), 0);
  // Prepared: the content is whole beside the target, which is still the link.
  struct stat info {};
  ASSERT_EQ(lstat(Target().c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  // The rename puts the new file on the name the link had, so the link goes and the file it
  // pointed to is never touched.
  ASSERT_EQ(writer.Commit(), 0);
  ASSERT_EQ(lstat(Target().c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(ReadText(Target()), "new");
  EXPECT_EQ(ReadText(mFolder / "elsewhere.ini"), "kept");
}

TEST_F(AtomicFileTest, APreparedWriterRenamesOnCommitAndTheFaultCanPickOneWriter) {
  WriteText(mFolder / "first.ini", "old first");
  WriteText(mFolder / "second.ini", "old second");
  AtomicWriteFault fault;
  // Only the second writer's rename fails; the first one passes through the same step unharmed.
  fault.step = AtomicWriteFault::Step::Rename;
  fault.writer = 2;
  const ScopedAtomicWriteFault scoped(fault);
  LAtomicFileWriter first(mFolder / "first.ini");
  LAtomicFileWriter second(mFolder / "second.ini");
  first.SetFollowLinks(false);
  ASSERT_EQ(first.Begin(), 0);
  ASSERT_EQ(second.Begin(), 0);
  ASSERT_EQ(first.Write("new first"), 0);
  ASSERT_EQ(second.Write("new second"), 0);
  ASSERT_EQ(first.Prepare(), 0);
  ASSERT_EQ(second.Prepare(), 0);
  // Prepare leaves the targets alone, so several files can be made ready before the first one
  // changes.
  EXPECT_EQ(ReadText(mFolder / "first.ini"), "old first");
  EXPECT_EQ(first.Commit(), 0);
  // The fault's error was not set, so its default arrives here as EIO. The first file keeps its
  // new content: each commit stands alone and a later failure does not undo it.
  EXPECT_EQ(second.Commit(), EIO);
  EXPECT_EQ(ReadText(mFolder / "first.ini"), "new first");
  EXPECT_EQ(ReadText(mFolder / "second.ini"), "old second");
  EXPECT_THAT(mFolder.Names(), ElementsAre("first.ini", "second.ini")) << "no temporary file is left";
}

// Links that lead nowhere yet: the write creates the file at the end of the chain and every link
// stays; a chain that cannot be followed is an error that changes nothing.
TEST_F(AtomicFileTest, ADanglingLinkIsWrittenThroughAndABrokenChainChangesNothing) {
  struct Link {
    const char *name;
    const char *target;
  };
  struct Case {
    const char *label;
    std::vector<Link> links;  // made in the folder before the write; the write goes to the first
    int error;                // 0: written
    const char *written;      // with 0: the file (relative to the folder) that now holds "new"
  };
  // Each hop is resolved from the folder of the link that names it: settings.ini leads to
  // sub/inner, whose "../outer.ini" counts from sub and so ends at outer.ini in the top folder.
  const Case cases[] = {
      {"a relative link", {{"settings.ini", "real.ini"}}, 0, "real.ini"},
      {"a link into a subfolder", {{"settings.ini", "sub/real.ini"}}, 0, "sub/real.ini"},
      {"a chain of two", {{"settings.ini", "middle"}, {"middle", "sub/end.ini"}}, 0,
       "sub/end.ini"},
      {"relative to the link's own folder",
       {{"settings.ini", "sub/inner"}, {"sub/inner", "../outer.ini"}},
       0,
       "outer.ini"},
      {"into a missing folder", {{"settings.ini", "missing/real.ini"}}, ENOENT, nullptr},
      {"a loop", {{"settings.ini", "other"}, {"other", "settings.ini"}}, ELOOP, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    // The cases reuse the same link names, so each gets a folder of its own.
    TempFolder folder;
    ASSERT_EQ(CreateFolder(folder / "sub"), 0);
    for (const Link &link : c.links) {
      ASSERT_EQ(symlink(link.target, (folder / link.name).c_str()), 0) << link.name;
    }
    // Taken after the links are made, so a failed write has to leave exactly these names, with no
    // temporary file among them.
    std::vector<std::string> before = folder.Names();
    const std::string first = folder / c.links.front().name;
    EXPECT_EQ(WriteFileAtomically(first, std::string_view("new")), c.error);
    // Checked for failed writes as well as good ones: no link of the chain may be replaced in
    // either case.
    for (const Link &link : c.links) {
      struct stat info {};
      ASSERT_EQ(lstat((folder / link.name).c_str(), &info), 0) << link.name;
      EXPECT_TRUE(S_ISLNK(info.st_mode)) << link.name << " is no longer a link";
    }
    if (c.error == 0) {
      EXPECT_EQ(ReadText(folder / c.written), "new");
    } else {
      EXPECT_EQ(folder.Names(), before) << "something was created";
    }
  }
  // A chain longer than any real one is taken for a loop.
  TempFolder folder;
  // The bound is inclusive, which makes one link more than the limit. With a limit of 3 there
  // would be link0 to link3, the last naming link4, which does not exist.
  for (int i = 0; i <= kMaxLinkHops; ++i) {
    ASSERT_EQ(symlink(("link" + std::to_string(i + 1)).c_str(),
                      (folder / ("link" + std::to_string(i))).c_str()),
              0);
  }
  EXPECT_EQ(WriteFileAtomically(folder / "link0", std::string_view("new")), ELOOP);
  // The file at the end of the chain would appear here if the writer had followed it all the way.
  EXPECT_FALSE(FileExists(folder / ("link" + std::to_string(kMaxLinkHops + 1))));
}

TEST_F(AtomicFileTest, TargetsThatCannotBeWrittenAreRefused) {
  ASSERT_EQ(CreateFolder(mFolder / "dir"), 0);
  // A folder is refused outright, and the check at the end shows that it is still there.
  EXPECT_EQ(WriteFileAtomically(mFolder / "dir", std::string_view("x")), EISDIR);
  EXPECT_EQ(WriteFileAtomically(mFolder / "missing/file", std::string_view("x")), ENOENT);
  EXPECT_EQ(WriteFileAtomically("", std::string_view("x")), ENOENT);
  EXPECT_TRUE(DirectoryExists(mFolder / "dir"));
}

// One failure to inject: the step, which call of it fails when the step is a write, and the errno
// value that is both injected and expected back.
struct FaultCase {
  const char *label;
  AtomicWriteFault::Step step;
  int writeCall;
  int error;
};

// Found by GoogleTest through argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const FaultCase &c, std::ostream *out) { *out << c.label; }

class AtomicWriteFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(AtomicWriteFaultTest, AFailureLeavesTheOldFileAndReportsTheError) {
  const FaultCase &c = GetParam();
  TempFolder folder;
  const std::string target = folder / "settings.ini";
  WriteText(target, "old");
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  // The text must need at least three write calls, or the case that fails the third would never
  // meet its fault.
  const std::string large = LargeText();
  int error = 0;
  {
    // The fault lives only in this block, so the repeated write at the end of the test runs
    // without it.
    AtomicWriteFault fault;
    fault.step = c.step;
    fault.writeCall = c.writeCall;
    fault.error = c.error;
    ScopedAtomicWriteFault scoped(fault);
    error = WriteFileAtomically(target, std::string_view(large));
  }
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(ReadText(target), "old");
  EXPECT_EQ(ModeOf(target), 0600u);
  EXPECT_THAT(folder.Names(), ElementsAre("settings.ini")) << "the temporary file is removed";

  // Once the fault is gone the same write goes through.
  EXPECT_EQ(WriteFileAtomically(target, std::string_view(large)), 0);
  EXPECT_EQ(ReadText(target), large);
}

// Covers the write from creating the temporary file to the final rename; the third-write case
// fails with part of the content already out. The labels become test names, so they must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, AtomicWriteFaultTest,
    ::testing::Values(FaultCase{"CreateTemporary", AtomicWriteFault::Step::CreateTemporary, 1, EACCES},
                      FaultCase{"FirstWrite", AtomicWriteFault::Step::Write, 1, ENOSPC},
                      FaultCase{"ThirdWrite", AtomicWriteFault::Step::Write, 3, EIO},
                      FaultCase{"Sync", AtomicWriteFault::Step::Sync, 1, EIO},
                      FaultCase{"Close", AtomicWriteFault::Step::Close, 1, EDQUOT},
                      FaultCase{"Rename", AtomicWriteFault::Step::Rename, 1, EXDEV}),
    [](const ::testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.label); });

TEST_F(AtomicFileTest, AWriterKeepsItsFirstErrorAndCleansUpWhenDropped) {
  WriteText(Target(), "old");
  {
    LAtomicFileWriter writer(Target());
    ASSERT_EQ(writer.Begin(), 0);
    EXPECT_EQ(writer.Write("part one"), 0);
    // Two names: the target and the temporary file next to it.
    EXPECT_EQ(mFolder.Names().size(), 2u) << "the temporary file exists while writing";
    // Dropped without Commit.
  }
  EXPECT_EQ(ReadText(Target()), "old");
  EXPECT_THAT(mFolder.Names(), ElementsAre("settings.ini"));

  AtomicWriteFault fault;
  fault.step = AtomicWriteFault::Step::Write;
  fault.error = ENOSPC;
  ScopedAtomicWriteFault scoped(fault);
  LAtomicFileWriter writer(Target());
  ASSERT_EQ(writer.Begin(), 0);
  // Larger than the writer's buffer, so this call reaches the failing write itself; a short text
  // could stay buffered and meet the error later.
  EXPECT_EQ(writer.Write(LargeText()), ENOSPC);
  // Later calls return the stored error, and Commit does too instead of renaming incomplete
  // content over the target.
  EXPECT_EQ(writer.Write("more"), ENOSPC);
  EXPECT_EQ(writer.Commit(), ENOSPC);
  EXPECT_EQ(ReadText(Target()), "old");
  // The second writer is still alive here, so its temporary file went with the failure and did not
  // wait for the destructor.
  EXPECT_THAT(mFolder.Names(), ElementsAre("settings.ini"));
}

TEST_F(AtomicFileTest, AWriterUsedOutOfOrderFails) {
  LAtomicFileWriter notBegun(Target());
  // Before Begin there is no open file to write to, hence EBADF.
  EXPECT_EQ(notBegun.Write("x"), EBADF);
  LAtomicFileWriter twice(Target());
  ASSERT_EQ(twice.Begin(), 0);
  // A second Begin is refused, and since nothing is committed the target never appears.
  EXPECT_EQ(twice.Begin(), EINVAL);
  EXPECT_FALSE(FileExists(Target()));
}

// A write beyond the file-size limit fails with EFBIG (the signal it raises is ignored), the
// closest thing to a full disk that a test running as root can arrange.
TEST_F(AtomicFileTest, AWriteBeyondTheFileSizeLimitLeavesTheOldFile) {
  WriteText(Target(), "old");
  const std::string fresh = mFolder / "fresh.ini";
  // The size limit and the ignored signal apply to a whole process, so they are set in a child and
  // the test process keeps its own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default action of SIGXFSZ ends the process; ignored, it lets the write return EFBIG.
    signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are both 1024 bytes, so the 8192 bytes written below cannot fit.
    const rlimit limit{1024, 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      // _exit skips destructors and exit handlers, which belong to the parent: the child shares
      // its folder and test runner. The code tells the parent which step failed.
      _exit(10);
    }
    const std::string big(8192, 'x');
    if (WriteFileAtomically(Target(), std::string_view(big)) != EFBIG) {
      _exit(11);
    }
    if (WriteFileAtomically(fresh, std::string_view(big)) != EFBIG) {
      _exit(12);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit status means something only for a normal exit, so this is asserted before it is read.
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: setrlimit failed; 11, 12: a write did not report EFBIG";
  EXPECT_EQ(ReadText(Target()), "old");
  EXPECT_THAT(mFolder.Names(), ElementsAre("settings.ini")) << "no fresh file, no temporary file";
}

TEST_F(AtomicFileTest, KeepBadCopyKeepsTheContentAndModeBesideTheFile) {
  const std::string bad = Target() + ".bad";
  // A missing file counts as success and makes no copy.
  EXPECT_EQ(KeepBadCopy(Target()), 0) << "nothing to keep";
  EXPECT_FALSE(FileExists(bad));

  WriteText(Target(), "<dict><key>hand edited");
  // A mode that a new file would not get from a usual umask, so finding it on the copy shows that
  // it was carried over.
  ASSERT_EQ(chmod(Target().c_str(), 0604), 0);
  EXPECT_EQ(KeepBadCopy(Target()), 0);
  EXPECT_EQ(ReadText(bad), "<dict><key>hand edited");
  EXPECT_EQ(ModeOf(bad), 0604u);
  EXPECT_EQ(ReadText(Target()), "<dict><key>hand edited") << "the file itself is left";

  // A later bad file replaces the older copy.
  const std::string large = LargeText();
  WriteText(Target(), large);
  EXPECT_EQ(KeepBadCopy(Target()), 0);
  EXPECT_EQ(ReadText(bad), large);
  EXPECT_THAT(mFolder.Names(), ElementsAre("settings.ini", "settings.ini.bad"));
}

TEST_F(AtomicFileTest, KeepBadCopyMovesAPipeOrALinkToOneAsideByItsName) {
  const std::string bad = Target() + ".bad";
  for (const bool throughLink : {false, true}) {
    SCOPED_TRACE(throughLink ? "a link to a pipe" : "a pipe");
    TempFolder elsewhere;
    // The pipe is either the target itself or sits in another folder with a link to it. It is
    // declared after that folder and so is destroyed before it.
    Testing::CNamedPipe pipe(throughLink ? elsewhere / "pipe" : Target());
    if (throughLink) {
      ASSERT_EQ(symlink(pipe.Path().c_str(), Target().c_str()), 0);
    }
    WriteText(bad, "an older copy");
    int result = -1;
    // Copying would mean opening the pipe and waiting for a writer, so the name is moved instead;
    // the limit catches a call that blocks.
    EXPECT_TRUE(pipe.FinishesWithin(Testing::kNamedPipeLimit,
                                    [&] { result = KeepBadCopy(Target()); }));
    EXPECT_EQ(result, 0);
    EXPECT_THAT(mFolder.Names(), ElementsAre("settings.ini.bad")) << "the name itself moved";
    struct stat info {};
    ASSERT_EQ(lstat(bad.c_str(), &info), 0);
    // lstat shows what now has the .bad name: the link itself in one round, the pipe in the other.
    EXPECT_EQ(throughLink ? S_ISLNK(info.st_mode) : S_ISFIFO(info.st_mode), true);
    // Matters only in the link round; without a link the pipe has moved from its path and the
    // second half makes the condition true.
    EXPECT_TRUE(Testing::CNamedPipe::IsNamedPipe(pipe.Path()) || !throughLink)
        << "the pipe a link names stays where it is";
    // Clears the name for the next round, where WriteText would otherwise open the pipe left
    // there.
    ASSERT_EQ(unlink(bad.c_str()), 0);
  }
}

TEST_F(AtomicFileTest, KeepBadCopyThatFailsChangesNothing) {
  const std::string bad = Target() + ".bad";
  WriteText(Target(), "second");
  WriteText(bad, "first");
  AtomicWriteFault fault;
  // Renaming is what replaces the older copy, so a failure at this step must leave that copy, the
  // file itself and no temporary file.
  fault.step = AtomicWriteFault::Step::Rename;
  fault.error = EIO;
  ScopedAtomicWriteFault scoped(fault);
  EXPECT_EQ(KeepBadCopy(Target()), EIO);
  EXPECT_EQ(ReadText(bad), "first");
  EXPECT_EQ(ReadText(Target()), "second");
  EXPECT_THAT(mFolder.Names(), ElementsAre("settings.ini", "settings.ini.bad"));
}

}  // namespace
}  // namespace ZR::Platform
