// Files and folders: open flags, positioned I/O, folder creation and listing, patterns, paths.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/NamedPipe.h"
#include "tests/support/TempFolder.h"
#include "ZRFramework/Platform/FileSystem.h"

namespace ZR::Platform {
namespace {

using Testing::ReadText;
using Testing::TempFolder;
using Testing::WriteText;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the file layer against real files, folders, links and a named pipe, and checks the exact
// error number of most failures. Calls that yield something return a SysResultT holding an error
// and a value, while calls such as CloseFile and TruncateFile return the error number itself, 0
// meaning success. GoogleTest builds a new fixture object for each test, so mFolder is fresh every
// time and no files pass from one test to the next. The open flags and the name patterns are
// checked from tables, and the pattern test needs no disk at all.
class FileSystemTest : public ::testing::Test {
 protected:
  TempFolder mFolder;
};

// One combination of flags and starting state, with the outcome that OpenFile must give for it.
struct OpenCase {
  // Also becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char *label;
  uint32_t flags;
  bool fileExists;
  int expectedError;  // 0: opens
  // Whether a write through the new descriptor must succeed; not looked at when the open is
  // expected to fail.
  bool writable;
};

// GoogleTest finds this overload through the parameter's namespace and prints the label in place
// of the struct's raw bytes.
void PrintTo(const OpenCase &c, std::ostream *out) { *out << c.label; }

class OpenFlagsTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenFlagsTest, OpensCreatesOrRefusesAsTheFlagsSay) {
  const OpenCase &c = GetParam();
  TempFolder folder;
  const std::string path = folder / "a.bin";
  if (c.fileExists) {
    // Known content, so that the end of the test can tell whether a read-only open changed the
    // file.
    WriteText(path, "abcd");
  }
  const SysResultT<int> opened = OpenFile(path, c.flags);
  ASSERT_EQ(opened.error, c.expectedError) << std::strerror(opened.error);
  if (c.expectedError != 0) {
    EXPECT_EQ(FileExists(path), c.fileExists) << "a refused open must not create the file";
    // A refused open gave no descriptor, so there is nothing to write to or close.
    return;
  }
  EXPECT_TRUE(FileExists(path));
  // The write probes the access mode: on a descriptor opened for reading alone the system refuses
  // it with EBADF.
  const SysResultT<size_t> written = WriteFile(opened.value, "xy", 2);
  if (c.writable) {
    EXPECT_TRUE(written.Ok());
  } else {
    EXPECT_EQ(written.error, EBADF);
  }
  EXPECT_EQ(CloseFile(opened.value), 0);
  // Writable cases are left out because the probe above has just overwritten the start of the
  // file.
  if (c.fileExists && !c.writable) {
    EXPECT_EQ(ReadText(path), "abcd");
  }
}

// Creating and writing are separate matters: ExclusiveCreateMissing makes the file, yet its
// descriptor refuses the write. Each row becomes a test of its own, named by its label.
INSTANTIATE_TEST_SUITE_P(
    Flags, OpenFlagsTest,
    ::testing::Values(
        OpenCase{"ReadExisting", kFileOpenRead, true, 0, false},
        OpenCase{"ReadMissing", kFileOpenRead, false, ENOENT, false},
        OpenCase{"ReadWriteMissingWithoutCreate", kFileOpenRead | kFileOpenWrite, false, ENOENT, false},
        OpenCase{"ReadWriteCreate", 0xB0000, false, 0, true},
        OpenCase{"ReadWriteCreateExisting", 0xB0000, true, 0, true},
        OpenCase{"ExclusiveCreateMissing", 0xC0000, false, 0, false},
        OpenCase{"ExclusiveCreateExisting", 0xC0000, true, EEXIST, false},
        // Exclusive means nothing without create, as with the run time's flags.
        OpenCase{"ExclusiveWithoutCreate", kFileOpenRead | kFileOpenExclusive, true, 0, false},
        OpenCase{"DeleteOnCloseIsLeftToTheOwner", kFileOpenRead | kFileOpenDeleteOnClose, true, 0, false}),
    [](const ::testing::TestParamInfo<OpenCase> &info) { return std::string(info.param.label); });

TEST_F(FileSystemTest, CreatedFilesGetReadAndWritePermissionLessTheUmask) {
  // The umask belongs to the whole process, so it is set to a known value just for the open and
  // put back before an assertion can leave the test.
  const mode_t mask = umask(022);
  const SysResultT<int> opened = OpenFile(mFolder / "new.bin", 0xB0000);
  umask(mask);
  ASSERT_TRUE(opened.Ok());
  struct stat info {};
  ASSERT_EQ(fstat(opened.value, &info), 0);
  // The mask 0777 drops the file type bits from st_mode. A request for 0666 less the umask 022
  // leaves 0644.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  CloseFile(opened.value);
}

TEST_F(FileSystemTest, AFolderIsNotOpenedAsAFile) {
  EXPECT_EQ(OpenFile(mFolder.Path(), kFileOpenRead).error, EISDIR);
}

// The steps depend on each other, since reads, writes and relative seeks share the descriptor's
// one position. The write ends at 10, the seek goes to 4, reading three bytes moves to 7, two back
// gives 5, and one before the end gives 9, where a single byte is left to read.
TEST_F(FileSystemTest, SeekReadWriteLengthAndTruncateWorkOnOneDescriptor) {
  const std::string path = mFolder / "data.bin";
  const SysResultT<int> opened = OpenFile(path, 0xB0000);
  ASSERT_TRUE(opened.Ok());
  const int fd = opened.value;

  ASSERT_EQ(WriteFile(fd, "0123456789", 10).value, 10u);
  EXPECT_EQ(GetFileLength(fd).value, 10);
  EXPECT_EQ(SeekFile(fd, 4, kSeekFromStart).value, 4);
  char buffer[16] = {};
  EXPECT_EQ(ReadFile(fd, buffer, 3).value, 3u);
  EXPECT_EQ(std::string(buffer, 3), "456");
  EXPECT_EQ(SeekFile(fd, -2, kSeekFromCurrent).value, 5);
  EXPECT_EQ(SeekFile(fd, -1, kSeekFromEnd).value, 9);
  EXPECT_EQ(ReadFile(fd, buffer, sizeof(buffer)).value, 1u) << "a read stops at the end of the file";

  // Past the end: the seek succeeds and the read gives nothing.
  EXPECT_EQ(SeekFile(fd, 40, kSeekFromStart).value, 40);
  EXPECT_EQ(ReadFile(fd, buffer, 4).value, 0u);

  // The position is still 40 here; truncating takes an absolute length and does not depend on it.
  EXPECT_EQ(TruncateFile(fd, 3), 0);
  EXPECT_EQ(GetFileLength(fd).value, 3);
  EXPECT_EQ(TruncateFile(fd, -1), EINVAL);
  CloseFile(fd);
  EXPECT_EQ(ReadText(path), "012");
}

TEST_F(FileSystemTest, FailuresComeBackAsErrorNumbers) {
  EXPECT_EQ(SeekFile(-1, 0, kSeekFromStart).error, EBADF);
  EXPECT_EQ(SeekFile(0, 0, 7).error, EINVAL) << "unknown origin";
  char buffer[4];
  EXPECT_EQ(ReadFile(-1, buffer, 4).error, EBADF);
  EXPECT_EQ(GetFileLength(-1).error, EBADF);

  // A call's own EINVAL is told as the system tells it, never as a file of the wrong kind.
  EXPECT_EQ(DescribeFileError(SeekFile(0, 0, 7).error), std::strerror(EINVAL));

  // Reading alone does not create a file, so it is made with a creating open first and then
  // reopened read-only.
  const SysResultT<int> opened = OpenFile(mFolder / "ro.bin", 0xB0000);
  ASSERT_TRUE(opened.Ok());
  CloseFile(opened.value);
  const SysResultT<int> readOnly = OpenFile(mFolder / "ro.bin", kFileOpenRead);
  ASSERT_TRUE(readOnly.Ok());
  // Only failure is required, as POSIX lets ftruncate answer a read-only descriptor with either
  // EBADF or EINVAL.
  EXPECT_NE(TruncateFile(readOnly.value, 0), 0);
  CloseFile(readOnly.value);
  EXPECT_EQ(RemoveFile(mFolder / "ro.bin"), 0);
  // The second removal finds nothing, which proves that the first one took the file away.
  EXPECT_EQ(RemoveFile(mFolder / "ro.bin"), ENOENT);
}

TEST_F(FileSystemTest, ReadWholeFileHonoursItsBound) {
  WriteText(mFolder / "eight", "12345678");
  WriteText(mFolder / "empty", "");
  // The bound is inclusive: eight bytes fit a limit of 8, and a limit of 7 gives EFBIG rather than
  // a shortened result.
  EXPECT_EQ(ReadWholeFile(mFolder / "eight", 8).value, std::vector<uint8_t>({'1', '2', '3', '4', '5', '6', '7', '8'}));
  EXPECT_EQ(ReadWholeFile(mFolder / "eight", 7).error, EFBIG);
  // An empty file is a success with no bytes, so callers must look at the error and not at the
  // size to detect a failure.
  const auto empty = ReadWholeFile(mFolder / "empty", 8);
  EXPECT_TRUE(empty.Ok());
  EXPECT_THAT(empty.value, IsEmpty());
  EXPECT_EQ(ReadWholeFile(mFolder / "missing", 8).error, ENOENT);
  EXPECT_EQ(ReadWholeFile(mFolder.Path(), 8).error, EISDIR);
}

TEST_F(FileSystemTest, OnlyRegularFilesAreOpenedAndAPipeIsNeverWaitedOn) {
  // A plain open of a pipe for reading waits until a writer appears. The calls below therefore run
  // under a time limit, so that a blocking open shows up as a failed expectation.
  Testing::CNamedPipe pipe(mFolder / "pipe");
  ASSERT_EQ(symlink(pipe.Path().c_str(), (mFolder / "pipelink").c_str()), 0);
  WriteText(mFolder / "file", "x");
  ASSERT_EQ(symlink((mFolder / "file").c_str(), (mFolder / "filelink").c_str()), 0);
  struct Case {
    std::string path;
    int error;  // 0: opens
  };
  // The kind is judged after following links: a link to the pipe is refused like the pipe, and a
  // link to a regular file opens.
  const Case cases[] = {
      {pipe.Path(), kNotARegularFileError},
      {mFolder / "pipelink", kNotARegularFileError},
      {"/dev/null", kNotARegularFileError},
      {mFolder / "filelink", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    // The refusal must not depend on the access asked for, so each path is tried for reading, for
    // both, and with the creating flags.
    for (const uint32_t flags : {kFileOpenRead, kFileOpenRead | kFileOpenWrite, 0xB0000u}) {
      SCOPED_TRACE(flags);
      SysResultT<int> opened;
      EXPECT_TRUE(pipe.FinishesWithin(Testing::kNamedPipeLimit,
                                      [&] { opened = OpenFile(c.path, flags); }));
      EXPECT_EQ(opened.error, c.error);
      if (c.error != 0) {
        // The error has a text of its own, so a message can name the cause where strerror could
        // not.
        EXPECT_EQ(DescribeFileError(opened.error), "not a regular file");
      }
      if (opened.Ok()) {
        // The descriptor reads and writes as usual: no O_NONBLOCK is left on it.
        EXPECT_EQ(fcntl(opened.value, F_GETFL) & O_NONBLOCK, 0);
        CloseFile(opened.value);
      }
    }
    // The whole-file reader must refuse the same paths with the same error; the one byte behind
    // filelink is well within its bound of 8.
    SysResultT<std::vector<uint8_t>> read;
    EXPECT_TRUE(
        pipe.FinishesWithin(Testing::kNamedPipeLimit, [&] { read = ReadWholeFile(c.path, 8); }));
    EXPECT_EQ(read.error, c.error);
  }
  EXPECT_TRUE(Testing::CNamedPipe::IsNamedPipe(pipe.Path())) << "the pipe is left as it was";
}

// A file is known by its device and inode, whichever path reaches it; a copy is another file, and
// a write changes what its status says of its content.
TEST_F(FileSystemTest, EveryPathOfAFileGivesItsIdentity) {
  WriteText(mFolder / "file", "abc");
  WriteText(mFolder / "copy", "abc");
  ASSERT_EQ(CreateFolder(mFolder / "dir"), 0);
  // A hard link is a second name for the same inode, and the soft link then points to that second
  // name, so "soft" reaches the file in two steps.
  ASSERT_EQ(link((mFolder / "file").c_str(), (mFolder / "dir/hard").c_str()), 0);
  ASSERT_EQ(symlink((mFolder / "dir/hard").c_str(), (mFolder / "soft").c_str()), 0);
  const SysResultT<SFileStatus> file = GetFileStatus(mFolder / "file");
  ASSERT_TRUE(file.Ok());
  EXPECT_TRUE(file.value.regular);
  EXPECT_EQ(file.value.size, 3);
  for (const char *other : {"dir/hard", "soft", "dir/../soft", "./file"}) {
    SCOPED_TRACE(other);
    const SysResultT<SFileStatus> status = GetFileStatus(mFolder / other);
    ASSERT_TRUE(status.Ok());
    EXPECT_EQ(status.value.identity, file.value.identity);
  }
  // The copy has the same content and size, so equal identities here would mean that content was
  // compared.
  EXPECT_NE(GetFileStatus(mFolder / "copy").value.identity, file.value.identity);
  EXPECT_EQ(GetFileStatus(mFolder / "missing").error, ENOENT);

  const SysResultT<int> opened = OpenFile(mFolder / "soft", kFileOpenRead);
  ASSERT_TRUE(opened.Ok());
  // The overload taking a descriptor must agree with the one taking a path, so that an open file
  // can be matched to a name.
  EXPECT_EQ(GetFileStatus(opened.value).value.identity, file.value.identity);
  CloseFile(opened.value);
  WriteText(mFolder / "file", "abcd");
  // The new size is read through the other hard link. It shows 4 because the write went into the
  // same inode; a replacement file would have left this name at 3.
  EXPECT_EQ(GetFileStatus(mFolder / "dir/hard").value.size, 4);
}

TEST_F(FileSystemTest, ExistenceTestsTellFilesFromFolders) {
  WriteText(mFolder / "file", "x");
  ASSERT_EQ(CreateFolder(mFolder / "dir"), 0);
  ASSERT_EQ(symlink((mFolder / "dir").c_str(), (mFolder / "dirlink").c_str()), 0);
  ASSERT_EQ(symlink((mFolder / "file").c_str(), (mFolder / "filelink").c_str()), 0);
  struct Case {
    const char *name;
    bool file;
    bool folder;
  };
  // Links count as what they point to. A trailing slash demands a folder, so "dir/" is one, while
  // "file/" is neither a file nor a folder.
  for (const Case &c : {Case{"file", true, false}, Case{"dir", false, true}, Case{"dir/", false, true},
                        Case{"dirlink", false, true}, Case{"filelink", true, false},
                        Case{"missing", false, false}, Case{"file/", false, false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileExists(mFolder / c.name), c.file);
    EXPECT_EQ(DirectoryExists(mFolder / c.name), c.folder);
  }
}

TEST_F(FileSystemTest, CreateFolderPathMakesEveryMissingFolder) {
  EXPECT_EQ(CreateFolderPath(mFolder / "a/b/c"), 0);
  EXPECT_TRUE(DirectoryExists(mFolder / "a/b/c"));
  EXPECT_EQ(CreateFolderPath(mFolder / "a/b/c"), 0) << "an existing folder is fine";
  EXPECT_EQ(CreateFolderPath(mFolder / "x/y/"), 0) << "a trailing slash is fine";
  EXPECT_TRUE(DirectoryExists(mFolder / "x/y"));
  // An empty path names nothing to create and is an error, not a success with no work done.
  EXPECT_EQ(CreateFolderPath(""), ENOENT);
}

TEST_F(FileSystemTest, CreateFolderPathReportsAFileInTheWay) {
  WriteText(mFolder / "file", "x");
  // A file at the end of the path and one in the middle give the same ENOTDIR, whereas the
  // single-level CreateFolder below passes on EEXIST.
  EXPECT_EQ(CreateFolderPath(mFolder / "file"), ENOTDIR);
  EXPECT_EQ(CreateFolderPath(mFolder / "file/sub"), ENOTDIR);
  EXPECT_EQ(ReadText(mFolder / "file"), "x");
  EXPECT_EQ(CreateFolder(mFolder / "file"), EEXIST);
}

TEST_F(FileSystemTest, ListingIsSortedWithoutRegardToCaseAndSkipsFolders) {
  // The names need a case-sensitive file system, since "b.SKN" and "B.skn" must be two files.
  // Sorting by bytes would put "B.skn" and "C.skn" ahead of "a.skn", so the expected order shows
  // that case is ignored.
  for (const char *name : {"b.SKN", "a.skn", "C.skn", "B.skn", "notes.txt", "skn", ".hidden.skn"}) {
    WriteText(mFolder / name, name);
  }
  // Both this folder and the link to it match the pattern by name, so their absence below shows
  // that the kind is checked after following links.
  ASSERT_EQ(CreateFolder(mFolder / "folder.skn"), 0);
  ASSERT_EQ(symlink((mFolder / "folder.skn").c_str(), (mFolder / "link.skn").c_str()), 0);
  ASSERT_EQ(symlink((mFolder / "a.skn").c_str(), (mFolder / "filelink.skn").c_str()), 0);

  const auto listed = ListFilesInFolder(mFolder.Path(), "*.skn");
  ASSERT_TRUE(listed.Ok());
  // "skn" is missing because the pattern requires the dot, while the hidden file is listed like
  // the others.
  EXPECT_THAT(listed.value,
              ElementsAre(".hidden.skn", "a.skn", "B.skn", "b.SKN", "C.skn", "filelink.skn"));

  const auto all = ListFilesInFolder(mFolder.Path(), "*");
  ASSERT_TRUE(all.Ok());
  // The seven files written above and filelink.skn make eight; folder.skn and link.skn are not
  // counted.
  EXPECT_EQ(all.value.size(), 8u) << "every file and file link, no folders, no . or ..";
}

TEST_F(FileSystemTest, ListingAMissingFolderOrAFileFails) {
  WriteText(mFolder / "file", "x");
  EXPECT_EQ(ListFilesInFolder(mFolder / "missing", "*").error, ENOENT);
  EXPECT_EQ(ListFilesInFolder(mFolder / "file", "*").error, ENOTDIR);
  // No match in an existing folder is a success with an empty list, unlike the two failures above.
  const auto empty = ListFilesInFolder(mFolder.Path(), "*.none");
  EXPECT_TRUE(empty.Ok());
  EXPECT_THAT(empty.value, IsEmpty());
}

// The name comes before the pattern, as in the call; both are plain strings, so swapped columns
// would still compile.
struct PatternCase {
  const char *name;
  const char *pattern;
  bool matches;
};

// A closing ".*" may match nothing, so "*.*" takes "name" and "a.*" takes "a", but not "ab". In
// "m*iss*ppi" the first star takes nothing and the second takes the middle "iss" of "mississippi".
// The byte strings are split before "c" because a hex escape would otherwise read that letter as
// one more digit.
TEST(FileNamePatternTest, MatchesAsTheWindowsListingDid) {
  const PatternCase cases[] = {
      {"skin.skn", "*.skn", true},
      {"SKIN.SKN", "*.skn", true},
      {"skin.skn", "*.SKN", true},
      {"skin.sknx", "*.skn", false},
      {"skn", "*.skn", false},
      {".skn", "*.skn", true},
      {"a.b.skn", "*.skn", true},
      {"anything", "*", true},
      {"", "*", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"abbc", "a?c", false},
      {"a\xC3\xA9" "c", "a?c", true},            // é is one character
      {"a\xE2\x82\xAC" "c", "a?c", true},        // so is €
      {"a\xF0\x9F\x8E\xB9" "c", "a?c", true},    // and a character beyond the BMP
      {"a\xFF" "c", "a?c", true},                // a stray byte counts as one
      {"\xC3\xA9", "\xC3\x89", false},           // case folding is ASCII only
      {"name", "*.*", true},
      {"name.ext", "*.*", true},
      {"a", "a.*", true},
      {"a.txt", "a.*", true},
      {"ab", "a.*", false},
      {"aXbXc", "*b*", true},
      {"mississippi", "m*iss*ppi", true},
      {"mississippi", "m*iss*ppx", false},
      {"abc", "abc", true},
      {"abc", "ABC", true},
      {"abc", "ab", false},
      {"abc", "", false},
      {"a*c", "a*c", true},
  };
  for (const PatternCase &c : cases) {
    EXPECT_EQ(MatchFileNamePattern(c.name, c.pattern), c.matches)
        << "name \"" << c.name << "\" pattern \"" << c.pattern << "\"";
  }
}

TEST_F(FileSystemTest, RealPathResolvesLinksAndKeepsWhatItCannotResolve) {
  ASSERT_EQ(CreateFolderPath(mFolder / "real/sub"), 0);
  WriteText(mFolder / "real/sub/f.txt", "x");
  ASSERT_EQ(symlink((mFolder / "real").c_str(), (mFolder / "link").c_str()), 0);
  // The temporary folder may itself lie behind a link, so the expected result is built on its
  // resolved path.
  const std::string resolvedFolder = GetRealPath(mFolder.Path());
  EXPECT_EQ(GetRealPath(mFolder / "link/sub/../sub/f.txt"), resolvedFolder + "/real/sub/f.txt");
  // One missing part leaves the whole path as given: even "link", which exists, is not replaced by
  // "real".
  EXPECT_EQ(GetRealPath(mFolder / "link/missing.txt"), mFolder / "link/missing.txt");
  EXPECT_EQ(GetRealPath(""), "");
}

}  // namespace
}  // namespace ZR::Platform
