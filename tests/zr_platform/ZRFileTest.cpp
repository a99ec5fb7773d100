// The framework's file: opening by folder and name, positioned reads and writes, the read-only
// refusals, shared descriptors and the error texts.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/ZRFile.h"
#include "tests/support/StringText.h"

namespace ZR {
namespace {

using Platform::Testing::ReadText;
using Platform::Testing::TempFolder;
using Platform::Testing::WriteText;
using String = StringT<wchar_t, char>;

constexpr uint32_t kWriterFlags = 0xB0000;  // read, write, create
// A File made without arguments reports these flags as well, and a file opened with them refuses
// Write and Trunc.
constexpr uint32_t kReaderFlags = 0x10000;

using Testing::Wide;

// The test framework builds a new fixture for each test, so every test starts with a folder of its
// own and can check its complete list of names.
class ZRFileTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string &name) const { return mFolder / name; }
  TempFolder mFolder;
};

TEST_F(ZRFileTest, OpensAFileInAFolderByNameAndCreatesIt) {
  // The constructor opens the file at once but can return no code, so IsOpen has to be asked
  // before the file is used.
  File file(Wide(mFolder.Path()), L"a.bin", kWriterFlags);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.GetPath(), Wide(PathOf("a.bin")));
  EXPECT_EQ(file.GetName(), String(L"a.bin"));
  EXPECT_EQ(file.GetFlags(), kWriterFlags);
  // A second Open returns 1 and leaves the object as it was. Neither the path nor the folder's
  // content changes.
  EXPECT_EQ(file.Open(L"/elsewhere", L"b.bin", kReaderFlags), 1) << "already open";
  EXPECT_EQ(file.GetPath(), Wide(PathOf("a.bin")));
  EXPECT_EQ(mFolder.Names(), std::vector<std::string>{"a.bin"});

  File whole;
  EXPECT_FALSE(whole.IsOpen());
  EXPECT_EQ(whole.GetFlags(), kReaderFlags);
  EXPECT_EQ(whole.GetLength(), 0) << "0 while closed";
  // With an empty name, the first argument is taken as the complete path, and GetName stays empty
  // too.
  EXPECT_EQ(whole.Open(Wide(PathOf("a.bin")), L"", kReaderFlags), 0);
  EXPECT_TRUE(whole.GetName().IsEmpty());
}

TEST_F(ZRFileTest, OpenFailuresOnlyReturnEFail) {
  WriteText(PathOf("exists.bin"), "x");
  const struct {
    const char *name;
    std::string path;
    uint32_t flags;
  } cases[] = {
      {"exclusive creation of an existing file", PathOf("exists.bin"), 0xC0000},
      {"reading a missing file", PathOf("missing.bin"), kReaderFlags},
      {"a folder", mFolder.Path(), kReaderFlags},
      {"in a missing folder", PathOf("no/such.bin"), kWriterFlags},
  };
  for (const auto &c : cases) {
    File file;
    // These failures come back as a code and raise nothing, unlike the empty path in the test of
    // error texts.
    EXPECT_EQ(file.Open(Wide(c.path), L"", c.flags), E_FAIL) << c.name;
    EXPECT_FALSE(file.IsOpen()) << c.name;
  }
  File fresh;
  // The same flags succeed for a new name, so the refusal above was due to the existing file.
  EXPECT_EQ(fresh.Open(Wide(PathOf("new.bin")), L"", 0xC0000), 0);
}

TEST_F(ZRFileTest, PositionedReadsAndWrites) {
  File file(Wide(PathOf("data.bin")), L"", kWriterFlags);
  ASSERT_EQ(file.Trunc(0), 0);
  EXPECT_EQ(file.Write("abcdef", 6), 6);
  // The third argument is the offset to write at. Two bytes at offset 2 replace "cd" and leave the
  // length at 6.
  EXPECT_EQ(file.Write("XY", 2, 2), 2);
  EXPECT_EQ(file.GetLength(), 6);
  char buffer[16] = {};
  // Asking for 16 bytes returns the 6 there are, so a short count at the end of the file is not an
  // error.
  EXPECT_EQ(file.Read(buffer, sizeof buffer, 0), 6);
  EXPECT_EQ(std::string(buffer, 6), "abXYef");
  // Two back from a length of 6 is offset 4. Reading one byte there moves the position to 5, which
  // the seek by 0 reports.
  EXPECT_EQ(file.Seek(-2, File::kFromEnd), 4);
  EXPECT_EQ(file.Read(buffer, 1), 1);
  EXPECT_EQ(buffer[0], 'e');
  EXPECT_EQ(file.Seek(0, File::kFromCurrent), 5);
  EXPECT_EQ(file.Seek(-1, File::kFromStart), -1) << "no error is raised";
  // 7 is none of the known origins and gives -1, just like a target before the start.
  EXPECT_EQ(file.Seek(0, 7), -1);
  EXPECT_EQ(file.Read(buffer, 4, 10), 0) << "past the end: the seek succeeds, nothing is read";
  ASSERT_EQ(file.Trunc(3), 0);
  EXPECT_EQ(file.GetLength(), 3);
  file.Close();
  EXPECT_EQ(ReadText(PathOf("data.bin")), "abX");
}

TEST_F(ZRFileTest, ErrorsCarryTheirTexts) {
  WriteText(PathOf("four.bin"), "1234");
  File reader(Wide(PathOf("four.bin")), L"", kReaderFlags);
  File writer(Wide(PathOf("w.bin")), L"", kWriterFlags);
  ASSERT_TRUE(reader.IsOpen());
  ASSERT_TRUE(writer.IsOpen());
  char buffer[4] = {};
  // Each call must raise a runtime_error with exactly this text. The system's failures name the
  // function that failed, such as lseek, while the file's own refusals give a sentence.
  const struct {
    const char *name;
    std::function<void()> call;
    std::string text;
  } cases[] = {
      {"empty path", [] { File().Open(L"", L"", kReaderFlags); },
       "Runtime Error : invalid pathname : ZR::File::Open : "
       "ZRFramework/Utilities/Storage/ZRFile.cpp : Line 337"},
      {"write read-only", [&] { reader.Write("x", 1); },
       "Runtime Error : file is read only : ZR::File::Write : "
       "ZRFramework/Utilities/Storage/ZRFile.cpp : Line 598"},
      {"truncate read-only", [&] { reader.Trunc(0); },
       "Runtime Error : file is read only : ZR::File::Trunc : "
       "ZRFramework/Utilities/Storage/ZRFile.cpp : Line 175"},
      {"read at a bad offset", [&] { reader.Read(buffer, 1, -5); },
       "Runtime Error : lseek : ZR::File::Read : ZRFramework/Utilities/Storage/ZRFile.cpp : Line 491"},
      {"write at a bad offset", [&] { writer.Write("x", 1, -5); },
       "Runtime Error : lseek : ZR::File::Write : ZRFramework/Utilities/Storage/ZRFile.cpp : Line 607"},
      {"truncate to a bad size", [&] { writer.Trunc(-1); },
       "Runtime Error : ftruncate : ZR::File::Trunc : ZRFramework/Utilities/Storage/ZRFile.cpp : Line 300"},
  };
  for (const auto &c : cases) {
    try {
      c.call();
      // The failure is recorded without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.name << ": nothing raised";
    } catch (const std::runtime_error &error) {
      EXPECT_EQ(std::string(error.what()), c.text) << c.name;
    }
  }
  EXPECT_EQ(ReadText(PathOf("four.bin")), "1234") << "the refused write touched nothing";
}

TEST_F(ZRFileTest, CopiesShareTheDescriptorUntilTheLastOneCloses) {
  // The original lives on the heap so that it can be destroyed in the middle of the test while the
  // copy goes on.
  auto original = std::make_unique<File>(Wide(mFolder.Path()), L"temp.bin",
                                         kWriterFlags | File::kDeleteOnClose);
  ASSERT_TRUE(original->IsOpen());
  File copy(*original);
  // Closing one of two holders does not close the descriptor, so this object still counts as open.
  original->Close();
  EXPECT_TRUE(original->IsOpen()) << "another holder still has the descriptor";
  // Destroying the original gives up its share. The file must neither be closed nor removed yet,
  // as the write through the copy shows.
  original.reset();
  EXPECT_EQ(copy.Write("shared", 6, 0), 6);
  EXPECT_EQ(mFolder.Names(), std::vector<std::string>{"temp.bin"});
  copy.Close();
  EXPECT_FALSE(copy.IsOpen());
  EXPECT_TRUE(mFolder.Names().empty()) << "removed when the last holder closed";
}

TEST_F(ZRFileTest, AssigningClosesTheOldFile) {
  File a(Wide(PathOf("a.bin")), L"", kWriterFlags | File::kDeleteOnClose);
  File b(Wide(PathOf("b.bin")), L"", kWriterFlags);
  // The target was the only holder of its file, so assignment closes it, and its delete-on-close
  // flag removes a.bin. Both objects then share b.bin, which was opened without that flag and
  // stays.
  a = b;
  EXPECT_EQ(a.GetPath(), Wide(PathOf("b.bin")));
  EXPECT_EQ(mFolder.Names(), std::vector<std::string>{"b.bin"});
}

}  // namespace
}  // namespace ZR
