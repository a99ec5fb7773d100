// Texts from outside used as formats: each conversion is checked against the next typed
// argument, and whatever does not match stays as written.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZRFramework/Utilities/Storage/TextTemplate.h"

namespace ZR {
namespace {

// One row of the table. The call is stored as a function because the arguments are a braced list
// of mixed types, which a plain field could not hold in one common form; it runs when the loop
// reaches the row. The name is printed only on a mismatch, so it may contain spaces and percent
// signs.
struct STemplateCase {
  const char *name;
  std::function<std::wstring()> format;
  std::wstring expected;
};

// A conversion that does not match leaves its argument for the next one: in "%s and %d" with 7, %s
// rejects the number and stays, then %d takes the same 7. The exact expected strings also pin the
// number widths: -1 under %u gives 4294967295, while 2^40 under %d keeps all its digits.
TEST(TextTemplateTest, ReplacesMatchingConversionsAndLeavesEverythingElseAsWritten) {
  const STemplateCase cases[] = {
      {"an integer", [] { return FormatTextTemplate(L"PAD %d", {3}); }, L"PAD 3"},
      {"two texts", [] { return FormatTextTemplate(L"%s %s", {L"Docked", std::wstring(L"Parts")}); },
       L"Docked Parts"},
      {"a percent sign", [] { return FormatTextTemplate(L"100%% of %d", {2}); }, L"100% of 2"},
      {"a text conversion given a number", [] { return FormatTextTemplate(L"%s and %d", {7}); },
       L"%s and 7"},
      {"%n", [] { return FormatTextTemplate(L"%n%d", {5}); }, L"%n5"},
      {"%p and %c", [] { return FormatTextTemplate(L"%p %c", {5}); }, L"%p %c"},
      {"a trailing percent sign", [] { return FormatTextTemplate(L"50%", {5}); }, L"50%"},
      {"a conversion past the arguments", [] { return FormatTextTemplate(L"%d of %d", {1}); },
       L"1 of %d"},
      {"no arguments", [] { return FormatTextTemplate(L"%d Docked Parts", {}); },
       L"%d Docked Parts"},
      {"flags, width and a size prefix", [] { return FormatTextTemplate(L"[%-4ld|%03u]", {7, 5u}); },
       L"[7   |005]"},
      {"a negative number as unsigned 32 bits", [] { return FormatTextTemplate(L"%u", {-1}); },
       L"4294967295"},
      {"a 64-bit number", [] { return FormatTextTemplate(L"%d", {int64_t{1} << 40}); },
       L"1099511627776"},
      {"a floating value", [] { return FormatTextTemplate(L"%.2f x", {1.5}); }, L"1.50 x"},
      {"a floating value for an integer conversion", [] { return FormatTextTemplate(L"%d", {1.5}); },
       L"%d"},
      {"a width from the arguments", [] { return FormatTextTemplate(L"%*d", {4, 5}); }, L"%*d"},
      {"an oversized width", [] { return FormatTextTemplate(L"%99999999999d!", {5}); },
       L"%99999999999d!"},
      {"an oversized precision", [] { return FormatTextTemplate(L"%.2000f", {1.0}); }, L"%.2000f"},
      {"a precision on a text", [] { return FormatTextTemplate(L"%.3s", {L"Docked"}); }, L"Doc"},
  };
  for (const STemplateCase &c : cases) EXPECT_EQ(c.format(), c.expected) << c.name;
}

TEST(TextTemplateTest, TakesAndGivesFrameworkStrings) {
  // A framework string as format selects a framework string as result. The check below builds a
  // std::wstring from GetData(), which relies on the data ending in a zero.
  const StringT<wchar_t, char> title = FormatTextTemplate(StringT<wchar_t, char>(L"FADER %d"), {8});
  EXPECT_EQ(std::wstring(title.GetData()), L"FADER 8");
}

}  // namespace
}  // namespace ZR
