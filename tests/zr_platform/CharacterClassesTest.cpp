// The classes of typed characters: Unicode's, whatever the process locale, and the fallback that
// answers when the Unicode tables are not installed.
#include <gtest/gtest.h>

#include "ZRFramework/Platform/CharacterClasses.h"

namespace ZR::Platform {
namespace {

// Runs tables of characters through the class queries on two objects: the shared one from
// GetCharacterClasses(), which must have its locale, and one built with a locale name that cannot
// be loaded. Each row holds a character and its expected answers, so a new character needs only a
// new row. The shared object's printable answers must also agree with the free function
// IsPrintableCharacter.
struct ClassifiedCharacter {
  wchar_t character;
  bool printable;
  bool space;
};

TEST(CharacterClassesTest, UnicodeClassesTakeAccentsSymbolsAndIdeographs) {
  const CCharacterClasses &classes = GetCharacterClasses();
  // Stops the test when the locale is missing, since the rows below describe the Unicode tables
  // and not the fallback.
  ASSERT_TRUE(classes.HasLocale()) << "C.UTF-8 is part of the C library here";
  // The two flags are independent: a tab is a space that is not printable, while U+00A0 is
  // printable but no space.
  const ClassifiedCharacter cases[] = {
      {L'a', true, false},     {L'0', true, false},      {L' ', true, true},
      {L'\u00E9', true, false}, {L'\u20AC', true, false}, {L'\u4E2D', true, false},
      {L'\u00A0', true, false}, {L'\u3000', true, true},  {L'\u2003', true, true},
      {L'\t', false, true},    {L'\n', false, true},     {L'\r', false, true},
      {L'\b', false, false},   {L'\x7F', false, false},  {L'\x85', false, false},
      {L'\x9B', false, false}, {L'\0', false, false},
  };
  for (const ClassifiedCharacter &c : cases) {
    EXPECT_EQ(classes.IsPrintable(c.character), c.printable) << std::hex << int(c.character);
    EXPECT_EQ(classes.IsSpace(c.character), c.space) << std::hex << int(c.character);
    EXPECT_EQ(IsPrintableCharacter(c.character), c.printable) << std::hex << int(c.character);
  }
}

TEST(CharacterClassesTest, WithoutTheLocaleEverythingButControlCharactersIsPrintable) {
  const CCharacterClasses classes("xx_XX.no-such-codeset");
  ASSERT_FALSE(classes.HasLocale());
  // The rows sit on the edges of the control ranges: 0x1F, 0x7F, 0x80 and 0x9F are refused, U+00A0
  // is the first one printable again.
  const ClassifiedCharacter cases[] = {
      {L'a', true, false},      {L' ', true, true},        {L'\u00E9', true, false},
      {L'\u4E2D', true, false}, {L'\u00A0', true, false},  {L'\t', false, true},
      {L'\n', false, true},     {L'\x1F', false, false},   {L'\x7F', false, false},
      {L'\x80', false, false},  {L'\x9F', false, false},   {L'\u00A1', true, false},
  };
  for (const ClassifiedCharacter &c : cases) {
    EXPECT_EQ(classes.IsPrintable(c.character), c.printable) << std::hex << int(c.character);
    EXPECT_EQ(classes.IsSpace(c.character), c.space) << std::hex << int(c.character);
  }
  // Upper case: the ASCII letters only.
  EXPECT_EQ(classes.ToUpper(L'q'), L'Q');
  // The fallback returns a letter it cannot map unchanged; the shared object maps the same U+00E9
  // to U+00C9.
  EXPECT_EQ(classes.ToUpper(L'\u00E9'), L'\u00E9');
  EXPECT_EQ(GetCharacterClasses().ToUpper(L'\u00E9'), L'\u00C9');
}

}  // namespace
}  // namespace ZR::Platform
