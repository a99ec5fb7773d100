/*
 * Classifies wide characters and upper-cases them through a locale object of its own, so the
 * locale set for the process plays no part. If newlocale fails, the handle stays zero and each
 * query falls back to fixed character ranges. One shared instance is built on the first call of
 * GetCharacterClasses.
 */
#include "ZRFramework/Platform/CharacterClasses.h"

#include <locale.h>
#include <wctype.h>

namespace ZR::Platform {

struct CCharacterClasses::Locale {
  locale_t handle = static_cast<locale_t>(0);
};

CCharacterClasses::CCharacterClasses(const char *localeName) : mLocale(new Locale()) {
  mLocale->handle = newlocale(LC_CTYPE_MASK, localeName, static_cast<locale_t>(0));
}

CCharacterClasses::~CCharacterClasses() {
  // freelocale must not be given the zero handle.
  if (HasLocale()) freelocale(mLocale->handle);
}

bool CCharacterClasses::HasLocale() const { return mLocale->handle != static_cast<locale_t>(0); }

bool CCharacterClasses::IsPrintable(wchar_t character) const {
  if (HasLocale()) return iswprint_l(static_cast<wint_t>(character), mLocale->handle) != 0;
  // C0 controls, DEL and the C1 controls.
  const auto code = static_cast<unsigned long>(character);
  return !(code < 0x20 || (code >= 0x7F && code <= 0x9F));
}

bool CCharacterClasses::IsSpace(wchar_t character) const {
  if (HasLocale()) return iswspace_l(static_cast<wint_t>(character), mLocale->handle) != 0;
  // The range L'\t' to L'\r' is codes 9 to 13: tab, line feed, vertical tab, form feed, carriage
  // return.
  return character == L' ' || (character >= L'\t' && character <= L'\r');
}

wchar_t CCharacterClasses::ToUpper(wchar_t character) const {
  if (HasLocale()) return static_cast<wchar_t>(towupper_l(static_cast<wint_t>(character), mLocale->handle));
  // Without a locale just a to z change; an accented letter comes back as it is.
  return character >= L'a' && character <= L'z' ? static_cast<wchar_t>(character - L'a' + L'A') : character;
}

const CCharacterClasses &GetCharacterClasses() {
  static const CCharacterClasses classes("C.UTF-8");
  return classes;
}

}  // namespace ZR::Platform
