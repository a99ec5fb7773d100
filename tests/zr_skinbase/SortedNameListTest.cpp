// The sorted name list: ascending code-unit order, each name once, names never removed.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/SortedNameList.h"

namespace ZR {
namespace {

// Reads the list by index without sorting, so comparing the result checks the stored order and the
// absence of duplicates together.
std::vector<std::wstring> Names(const CSortedNameList &list) {
  std::vector<std::wstring> names;
  for (int32_t i = 0; i < list.GetCount(); ++i)
    names.emplace_back(list.GetNames().GetConstPtrAt(i)->GetData());
  return names;
}

TEST(SortedNameListTest, KeepsOneCopyOfEachNameInCodeUnitOrder) {
  CSortedNameList list;
  // Nine additions leave six names. "Beta" arrives after "alpha" and "beta" are stored, so it has
  // to be inserted in the middle rather than appended.
  for (const wchar_t *name :
       {L"beta", L"Alpha", L"alpha", L"beta", L"", L"alpha", L"\u00E9t\u00E9", L"Beta", L""}) {
    list.Add(name);
  }
  // Upper-case letters sort before lower-case ones; names differing only in case are two names.
  EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"", L"Alpha", L"Beta", L"alpha", L"beta",
                                                    L"\u00E9t\u00E9"}));
}

TEST(SortedNameListTest, MatchesAnOrderedSetWhateverTheInsertionOrder) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> letter(0, 3);
  // Lengths 0 to 4 over four letters allow 1 + 4 + 16 + 64 + 256 = 341 names, so 400 draws are
  // bound to repeat some.
  std::uniform_int_distribution<int> length(0, 4);
  CSortedNameList list;
  std::set<std::wstring> expected;
  for (int i = 0; i < 400; ++i) {
    std::wstring name;
    for (int n = length(random); n > 0; --n)
      name += static_cast<wchar_t>(L"aAb\u4E00"[letter(random)]);
    list.Add(name.c_str());
    expected.insert(name);
  }
  EXPECT_EQ(Names(list), std::vector<std::wstring>(expected.begin(), expected.end()));
}

// Equal names compare as true, so this is not the strict ordering that std::sort or std::set
// require of a comparator. A prefix sorts first: "ab" comes before "abc".
TEST(SortedNameListTest, ComparesByNameAsLessOrEqual) {
  const StringT<wchar_t, char> a(L"abc");
  const StringT<wchar_t, char> shared(a);
  EXPECT_TRUE(CSortedNameList::CompareByName(a, shared));
  EXPECT_TRUE(CSortedNameList::CompareByName(a, L"abc"));
  EXPECT_TRUE(CSortedNameList::CompareByName(a, L"abd"));
  EXPECT_FALSE(CSortedNameList::CompareByName(L"abd", a));
  EXPECT_TRUE(CSortedNameList::CompareByName(L"ab", a));
  EXPECT_FALSE(CSortedNameList::CompareByName(a, L"ab"));
}

}  // namespace
}  // namespace ZR
