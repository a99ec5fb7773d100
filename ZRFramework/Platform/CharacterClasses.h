#pragma once
// Which typed characters a text field takes, where its words end, and a character's upper case. The program runs in the
// "C" locale, which knows no character beyond ASCII, so "é" would count as unprintable there; the
// text fields classify by the Unicode classes instead, read from the "C.UTF-8" character-type
// tables. Where that locale is not installed, every character that is not a control character
// counts as printable and only the ASCII blanks count as spaces. Safe on any thread.
#include <memory>

namespace ZR::Platform {

class CCharacterClasses {
 public:
  // The classes of the named locale's character-type tables, or the fallback when it is missing.
  explicit CCharacterClasses(const char *localeName);
  ~CCharacterClasses();
  CCharacterClasses(const CCharacterClasses &) = delete;
  CCharacterClasses &operator=(const CCharacterClasses &) = delete;

  // Whether the locale was found (false: the fallback answers).
  bool HasLocale() const;
  bool IsPrintable(wchar_t character) const;
  bool IsSpace(wchar_t character) const;
  // The character's upper-case counterpart when it has one of one character (simple case
  // mapping: "é" gives "É", "ß" stays), else the character; the fallback maps a to z only.
  wchar_t ToUpper(wchar_t character) const;

 private:
  struct Locale;
  std::unique_ptr<Locale> mLocale;
};

// The program's classes: those of "C.UTF-8", made on first use.
const CCharacterClasses &GetCharacterClasses();
inline bool IsPrintableCharacter(wchar_t character) {
  return GetCharacterClasses().IsPrintable(character);
}
inline bool IsSpaceCharacter(wchar_t character) {
  return GetCharacterClasses().IsSpace(character);
}
inline wchar_t ToUpperCharacter(wchar_t character) {
  return GetCharacterClasses().ToUpper(character);
}

}  // namespace ZR::Platform
