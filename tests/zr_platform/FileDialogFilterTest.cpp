// The filter and default-extension texts of the open and save dialogs.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ZRFramework/Platform/FileDialogFilter.h"

namespace ZR::Platform {
namespace {

using Filters = std::vector<FileDialogFilter>;

// Drives the dialog text functions from tables. Filter parsing runs as one parameterised test per
// ParseCase, while matching and the extension rules loop over rows inside a single test. The
// matching test builds its filters with the same parser, so a parsing error can show up there as
// well.
struct ParseCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char *label;
  const char *text;
  Filters expected;
  // GoogleTest finds this through the argument's type and prints the label; otherwise it would
  // dump the bytes of the struct.
  friend void PrintTo(const ParseCase &c, std::ostream *os) { *os << c.label; }
};

class ParseFiltersTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseFiltersTest, PairsDescriptionsWithTheirPatterns) {
  EXPECT_EQ(ParseFileDialogFilters(GetParam().text), GetParam().expected);
}

// A filter is kept only when its description has at least one pattern: "A||B|*.b" gives B alone,
// and the lone B in "A|*.a|B" is dropped. Patterns split at semicolons, lose surrounding spaces
// and are skipped when empty, so "*.TRX88; *.xyz ;;" gives two.
INSTANTIATE_TEST_SUITE_P(
    FileDialogFilter, ParseFiltersTest,
    ::testing::Values(
        ParseCase{"ProjectAndAll", "TRX88 Project (*.TRX88)|*.TRX88|All Files (*.*)|*.*",
                  {{"TRX88 Project (*.TRX88)", {"*.TRX88"}}, {"All Files (*.*)", {"*.*"}}}},
        ParseCase{"TrailingSeparator", "Settings|*.TRX88GlobalSettings|",
                  {{"Settings", {"*.TRX88GlobalSettings"}}}},
        ParseCase{"SeveralPatterns", "Both|*.TRX88; *.xyz ;;",
                  {{"Both", {"*.TRX88", "*.xyz"}}}},
        ParseCase{"DescriptionWithoutPattern", "A|*.a|B", {{"A", {"*.a"}}}},
        ParseCase{"EmptyPatternLeftOut", "A||B|*.b", {{"B", {"*.b"}}}},
        ParseCase{"Empty", "", {}}),
    [](const auto &info) { return info.param.label; });

struct MatchCase {
  const char *pattern;
  const char *name;
  bool matches;
};

TEST(FileDialogFilter, LetsNamesThroughWithoutRegardToCase) {
  // A pattern covers the whole name, so *.TRX88 accepts neither a longer nor a shorter extension.
  // *.* is the exception to its literal reading: it also takes README, which has no dot.
  const MatchCase cases[] = {
      {"*.TRX88", "song.TRX88", true},
      {"*.TRX88", "song.trx88", true},
      {"*.TRX88", "Song.Trx88", true},
      {"*.TRX88", "song.TRX88GlobalSettings", false},
      {"*.TRX88", "song.TRX8", false},
      {"*.TRX88;*.xyz", "b.XYZ", true},
      {"*.TRX88;*.xyz", "b.txt", false},
      {"*.*", "README", true},
  };
  for (const MatchCase &c : cases) {
    // The pattern needs a description in front to be parsed, hence "F|"; at(0) throws if no filter
    // comes out.
    const FileDialogFilter filter = ParseFileDialogFilters(std::string("F|") + c.pattern).at(0);
    EXPECT_EQ(FileDialogFilterMatches(filter, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

TEST(FileDialogFilter, TakesTheDefaultExtensionAfterTheLastDot) {
  // With several patterns the last dot is in the last one, so "*.TRX88;*.xyz" gives xyz. A
  // wildcard after the dot is no extension and gives an empty text.
  const std::pair<const char *, const char *> cases[] = {
      {"*.TRX88", "TRX88"},  {".TRX88", "TRX88"}, {"TRX88", "TRX88"},
      {"*.tar.gz", "gz"},    {"*.*", ""},         {"*", ""},
      {"", ""},              {"*.TRX88;*.xyz", "xyz"},
  };
  for (const auto &[text, extension] : cases) {
    EXPECT_EQ(ParseDefaultExtension(text), extension) << text;
  }
}

TEST(FileDialogFilter, AppendsTheExtensionOnlyToANameWithoutOne) {
  struct Case {
    const char *path;
    const char *expected;
  };
  // An existing extension is kept even when it is a different one, as with song.txt. A path that
  // ends in a slash or is empty has no file name to extend and comes back unchanged.
  const Case cases[] = {
      {"/home/u/song", "/home/u/song.TRX88"},
      {"/home/u/song.TRX88", "/home/u/song.TRX88"},
      {"/home/u/song.trx88", "/home/u/song.trx88"},
      {"/home/u/song.txt", "/home/u/song.txt"},
      {"/home/u.v/song", "/home/u.v/song.TRX88"},  // a dot in a folder name is no extension
      {"song", "song.TRX88"},
      {"/home/u/", "/home/u/"},
      {"", ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(AppendDefaultExtension(c.path, "TRX88"), c.expected) << c.path;
  }
  // Without a default extension not even a dot is added.
  EXPECT_EQ(AppendDefaultExtension("/home/u/song", ""), "/home/u/song");
}

}  // namespace
}  // namespace ZR::Platform
