// File URIs: the paths of a dragged text/uri-list, and the URI of a local file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Platform/FileUris.h"

namespace ZR::Platform {
namespace {

using Paths = std::vector<std::string>;

// A case compares the full vector of paths, so an extra entry, a missing one or a changed order
// fails it. No files are made for the cases: the result has to come from the text of the list
// alone.
TEST(FileUris, TheLocalFilesOfAUriListArePassedOnWholeAndInOrder) {
  const std::string longName(300, 'n');
  struct Case {
    const char *label;
    // A std::string, because two cases hold NUL bytes. They pass their length (64 and 74), since a
    // bare literal would end at its first NUL; whoever edits those literals has to count again.
    std::string list;
    Paths paths;
  };
  const Case cases[] = {
      {"three files, CR LF", "file:///tmp/a.TRX88\r\nfile:///tmp/b.TRX88\r\nfile:///tmp/c.TRX88\r\n",
       {"/tmp/a.TRX88", "/tmp/b.TRX88", "/tmp/c.TRX88"}},
      {"escapes, localhost, LF and a NUL at the end",
       std::string("file://localhost/home/u/My%20Project%C3%A9.TRX88\nFILE:///x%2fy\n\0", 64),
       {"/home/u/My Project\xC3\xA9.TRX88", "/x/y"}},
      {"a name longer than any fixed buffer", "file:///" + longName, {"/" + longName}},
      {"comments, other schemes, other hosts and empty lines",
       "# a comment\r\nhttp://example.com/a\r\n\r\nfile://otherhost/tmp/x\r\nsmb://h/x\r\nfile:///ok\r\n",
       {"/ok"}},
      {"broken escapes and NUL bytes", "file:///a%2\r\nfile:///a%zz\r\nfile:///a%00b\r\nfile:///c",
       {"/c"}},
      // Handed on, the path would end at the NUL and name another file.
      {"a raw NUL inside a line",
       std::string("file:///tmp/a.TRX88\0/../../../home/u/.config/x\r\nfile:///tmp/b\0c\nfile:///ok", 74),
       {"/ok"}},
      {"no path", "file://\r\nfile:", {}},
      {"query and fragment are not part of the name", "file:///tmp/a.pdf#page=2", {"/tmp/a.pdf"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(PathsFromUriList(c.list), c.paths);
  }
}

TEST(FileUris, AnAbsolutePathBecomesAFileUriWithItsSpecialBytesEscaped) {
  EXPECT_EQ(FileUriFromPath("/opt/My App/Guide #1 (50%).pdf"),
            "file:///opt/My%20App/Guide%20%231%20%2850%25%29.pdf");
  // Escaping works byte by byte: the two bytes of "é" become %C3%A9, while "~", "_", "-" and "."
  // stay as they are.
  EXPECT_EQ(FileUriFromPath("/t\xC3\xA9st/~a_b-c.d"), "file:///t%C3%A9st/~a_b-c.d");
  // The round trip gives the path back.
  EXPECT_EQ(PathsFromUriList(FileUriFromPath("/a b/%c?d#e")), Paths({"/a b/%c?d#e"}));
  // Without a leading slash there is no URI at all: the result is the empty string.
  EXPECT_EQ(FileUriFromPath("relative/path"), "");
  EXPECT_EQ(FileUriFromPath(""), "");
}

}  // namespace
}  // namespace ZR::Platform
