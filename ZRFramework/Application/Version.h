#pragma once
// The version texts of the program ("CompanyName", "ProductName", "ProductVersion", ...), read
// from its version block through the translation that suits the user's language best.
#include <cstdint>

#include "ZRFramework/Application/VersionBlock.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LStringTable;

class Version {
 public:
  using String = StringT<wchar_t, char>;

  // The program's own block, for the user's language.
  Version();
  // A block (kept by reference: it must outlive this object) for the given languages. Raises
  // "Runtime Error" with GetErrorText(900) when the block has no translation.
  Version(const SVersionBlock &block, uint16_t userLanguage, uint16_t systemLanguage);

  // The value of the name in the chosen translation; empty when absent.
  String GetStringFileInfo(const String &name) const;
  String GetProductName() const;
  // The chosen translation's language id and code page.
  uint16_t GetLanguage() const { return mTranslation->language; }
  uint16_t GetCodePage() const { return mTranslation->codePage; }

  // The text of a version error: the framework string table's "EXCEPTION_ID" (when a table is
  // given) with the code in its one integer conversion, else the built-in English text. A table
  // text that is not a format of one integer is not trusted as a format and the built-in text
  // is used.
  static String GetErrorText(int32_t code, const LStringTable *frameworkStrings);

 private:
  const SVersionTranslation *mTranslation = nullptr;
};

}  // namespace ZR
