#include "ZRFramework/Application/Version.h"

#include <cwchar>

#include "ZRFramework/Application/VersionBlockData.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Platform/UserLanguage.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct VersionErrorLines {
  static constexpr int kNoTranslation = 128;
};
constexpr int32_t kErrorNoTranslation = 900;

uint16_t PrimaryLanguage(uint16_t language) { return language & 0x3FF; }

const SVersionTranslation *FindByPrimaryLanguage(const SVersionBlock &block, uint16_t language) {
  for (const SVersionTranslation &translation : block.translations) {
    if (PrimaryLanguage(translation.language) == PrimaryLanguage(language)) return &translation;
  }
  return nullptr;
}

// Whether a text from a string table may be used as a format for one integer: its conversions
// are "%%" and at most one integer conversion (flags, a width and a precision in digits). Any
// other conversion would read an argument that is not there.
bool IsOneIntegerFormat(const wchar_t *text) {
  int integers = 0;
  for (const wchar_t *c = text; *c != L'\0'; ++c) {
    if (*c != L'%') continue;
    ++c;
    if (*c == L'%') continue;
    while (*c != L'\0' && std::wcschr(L"-+ #0", *c) != nullptr) ++c;
    while (*c >= L'0' && *c <= L'9') ++c;
    if (*c == L'.') {
      ++c;
      while (*c >= L'0' && *c <= L'9') ++c;
    }
    if (*c == L'\0' || std::wcschr(L"diuxX", *c) == nullptr) return false;
    ++integers;
  }
  return integers <= 1;
}

}  // namespace

const SVersionBlock &GetProgramVersionBlock() {
  static const SVersionBlock block{Generated::kProgramVersionTranslations};
  return block;
}

Version::Version()
    : Version(GetProgramVersionBlock(),
              static_cast<uint16_t>(Platform::GetUserDefaultLanguageId()),
              // The system's language is the environment's too here.
              static_cast<uint16_t>(Platform::GetUserDefaultLanguageId())) {}

Version::Version(const SVersionBlock &block, uint16_t userLanguage, uint16_t systemLanguage) {
  if (block.translations.empty()) {
    ZR_RAISE_AT_LINE(Runtime, ToUtf8(GetErrorText(kErrorNoTranslation, nullptr)),
                     "ZR::Version::Version", VersionErrorLines::kNoTranslation);
  }
  mTranslation = FindByPrimaryLanguage(block, userLanguage);
  if (mTranslation == nullptr) mTranslation = FindByPrimaryLanguage(block, systemLanguage);
  if (mTranslation == nullptr) {
    mTranslation = FindByPrimaryLanguage(block, Platform::kLanguageEnglish);
  }
  if (mTranslation == nullptr) mTranslation = &block.translations.front();
}

Version::String Version::GetStringFileInfo(const String &name) const {
  for (const SVersionString &entry : mTranslation->strings) {
    if (std::wcscmp(name.GetData(), entry.name) == 0) return String(entry.value);
  }
  return String();
}

Version::String Version::GetProductName() const { return GetStringFileInfo(L"ProductName"); }

Version::String Version::GetErrorText(int32_t code, const LStringTable *frameworkStrings) {
  if (frameworkStrings != nullptr) {
    String format;
    frameworkStrings->GetString(L"EXCEPTION_ID", format);
    if (IsOneIntegerFormat(format.GetData())) return String::Format(format.GetData(), code);
  }
  return String::Format(
      L"The application encountered problems during startup and will now close.  "
      L"(Error code = %d)",
      code);
}

}  // namespace ZR
