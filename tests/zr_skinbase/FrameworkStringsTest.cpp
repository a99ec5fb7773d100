// The framework's built-in string table.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/FrameworkStrings.h"
#include "tests/support/StringText.h"

namespace ZR {
namespace {

using String = StringT<wchar_t, char>;

using Testing::W;

// Checks the table that GetFrameworkStringTable hands out: one shared object, with the same ids
// and the same nine languages throughout. The tests fetch it through BuiltIn and compare it with
// kEnglish, with the placeholders of the English texts and with a few rows written out in full.
// Language choice is tried on a copy, because the shared table has to keep both its languages at
// 0. The order of kLanguages matters: the columns of the rows further down are matched to it by
// index.
const uint32_t kLanguages[] = {9, 10, 7, 17, 12, 16, 18, 0x7C04, 4};

// Every id with its English text.
const std::map<std::wstring, std::wstring> kEnglish = {
    {L"UNDO_IN_PROGRESS", L"Undo in progress..."},
    {L"REDO_IN_PROGRESS", L"Redo in progress..."},
    {L"EXCEPTION_ID",
     L"The application has encountered Error ID %d.  Please contact Halverd Technical Support."},
    {L"EDIT_CUT", L"Cut"},
    {L"EDIT_COPY", L"Copy"},
    {L"EDIT_PASTE", L"Paste"},
    {L"EDIT_DELETE", L"Delete"},
    {L"STARTUP_ERROR", L"The application encountered problems during startup and will now close."},
    {L"STARTUP_ERROR_CAPTION", L"Error"},
    {L"ERRORPNG_OPEN", L"[read_png_file] File %s could not be opened for reading"},
    {L"ERRORPNG_NOT_PNG", L"[read_png_file] File %s is not recognized as a PNG file"},
    {L"ERRORPNG_READ_STRUCT", L"[read_png_file] png_create_read_struct failed"},
    {L"ERRORPNG_INFO_STRUCT_READ", L"[read_png_file] png_create_info_struct failed"},
    {L"ERRORPNG_INIT_IO", L"[read_png_file] Error during init_io"},
    {L"ERRORPNG_READ_IMAGE", L"[read_png_file] Error during read_image"},
    {L"ERRORPNG_OPEN_FOR_WRITING", L"[write_png_file] File %s could not be opened for writing"},
    {L"ERRORPNG_WRITE_STRUCT", L"[write_png_file] png_create_write_struct failed"},
    {L"ERRORPNG_INFO_STRUCT_WRITE", L"[write_png_file] png_create_info_struct failed"},
    {L"ERRORPNG_WRITE_HEADER", L"[write_png_file] Error during writing header"},
    {L"ERRORPNG_WRITE_BYTES", L"[write_png_file] Error during writing bytes"},
    {L"ERRORPNG_END_OF_WRITE", L"[write_png_file] Error during end of write"},
    {L"GL_ERROR_CAPTION", L"OpenGL Error"},
    {L"GL_ERROR_MESSAGE_GET_PROC_ADDRESS",
     L"wglGetProcAddress(\"wglGetExtensionsStringARB\") failed with error %d: %s."},
    {L"GL_ERROR_MESSAGE_MAKE_CONTEXT_CURRENT", L"wglMakeCurrent failed with error %d: %s."},
    {L"GL_ERROR_MESSAGE_SET_PIXEL_FORMAT", L"SetPixelFormat failed."},
    {L"GL_ERROR_MESSAGE_CREATE_CONTEXT", L"wglCreateContext failed."},
    {L"GL_ERROR_MESSAGE_CHOOSE_PIXEL_FORMAT", L"ChoosePixelFormat failed."},
    {L"GL_ERROR_UPDATE_DRIVER",
     L"Updating your video card driver, with the latest driver from the manufacturer of your "
     L"video card, may solve this issue."},
    {L"HOURS_SINGULAR", L"Hour"},
    {L"HOURS_PLURAL", L"Hours"},
    {L"MINUTES_SINGULAR", L"Minute"},
    {L"MINUTES_PLURAL", L"Minutes"},
    {L"SECONDS_SINGULAR", L"Second"},
    {L"SECONDS_PLURAL", L"Seconds"},
    {L"REMAINING", L"Remaining"},
};

// The placeholders of a text, in order.
std::wstring Placeholders(const std::wstring &text) {
  std::wstring found;
  // Takes the percent sign and the one character after it, then goes on behind both, so "error %d:
  // %s." gives "%d%s" and a doubled percent sign counts once. A percent sign at the very end has
  // no second character and ends the loop.
  for (size_t at = text.find(L'%'); at != std::wstring::npos && at + 1 < text.size();
       at = text.find(L'%', at + 2)) {
    found += text.substr(at, 2);
  }
  return found;
}

RCPtr<LStringTable> BuiltIn() {
  RCPtr<LStringTable> table;
  GetFrameworkStringTable(table);
  return table;
}

TEST(FrameworkStringsTest, EveryCallGivesTheSameUnchangingTable) {
  const RCPtr<LStringTable> first = BuiltIn();
  const RCPtr<LStringTable> second = BuiltIn();
  ASSERT_FALSE(first.IsNull());
  // Compares the pointers, not the contents: both calls must return the same object.
  EXPECT_EQ(first, second);
  // With no language chosen, lookups give the English text, which the next test relies on.
  EXPECT_EQ(first->GetCurrentLanguage(), 0u);
  EXPECT_EQ(first->GetSecondLanguage(), 0u);
}

TEST(FrameworkStringsTest, HoldsEveryIdInNineLanguagesAndLooksUpEnglish) {
  const RCPtr<LStringTable> table = BuiltIn();
  // kEnglish has 35 entries too. The loop finds any id that is missing and this count any that is
  // extra, so a new string has to be added to kEnglish and counted here.
  ASSERT_EQ(table->GetEntries().size(), 35u);
  for (const auto &[id, english] : kEnglish) {
    SCOPED_TRACE(id);
    String text;
    ASSERT_TRUE(table->GetString(id.c_str(), text));
    EXPECT_EQ(W(text), english);
    NamedMap entry;
    ASSERT_TRUE(table->GetEntry(id.c_str(), entry));
    EXPECT_TRUE(entry.helpText.IsEmpty());
    // Nine translations, and each of the nine languages found below, together leave no room for
    // another language.
    ASSERT_EQ(entry.translations.size(), 9u);
    for (const uint32_t language : kLanguages) {
      SCOPED_TRACE(language);
      const auto translation = entry.translations.find(language);
      // Must stop the test on a missing language, since the iterator is dereferenced next.
      ASSERT_NE(translation, entry.translations.end());
      const std::wstring translated = W(translation->second);
      EXPECT_FALSE(translated.empty());
      // The callers fill the placeholders in the English order whatever the language.
      EXPECT_EQ(Placeholders(translated), Placeholders(english));
      // This message keeps the support contact's name and a double space in every translation.
      if (id == L"EXCEPTION_ID") {
        EXPECT_NE(translated.find(L"Halverd"), std::wstring::npos);
        EXPECT_NE(translated.find(L"  "), std::wstring::npos);
      }
    }
  }
  // A failed lookup must leave the output alone, so the text starts with a value that the table
  // could not have supplied.
  String text(L"untouched");
  EXPECT_FALSE(table->GetString(L"mainControl.CAPTION", text));
  EXPECT_EQ(W(text), L"untouched");
}

TEST(FrameworkStringsTest, TellingRowsInAllNineLanguages) {
  // Each row lists its texts in the order of kLanguages: the third, "Kopieren", belongs to
  // language 7. A language inserted there shifts every column after it.
  const std::map<std::wstring, std::vector<std::wstring>> rows = {
      {L"EDIT_COPY",
       {L"Copy", L"Copiar", L"Kopieren", L"コピー", L"Copier", L"Copia", L"복사", L"複製",
        L"拷贝"}},
      {L"STARTUP_ERROR_CAPTION",
       {L"Error", L"Error", L"Fehler", L"エラー", L"Erreur", L"Errore", L"오류", L"錯誤", L"错误"}},
      {L"HOURS_SINGULAR",
       {L"Hour", L"hora", L"Stunde", L"時間", L"heure", L"Ora", L"시간", L"小時", L"小时"}},
      {L"REMAINING",
       {L"Remaining", L"restantes", L"verbleibend", L"残り", L"restantes", L"Rimanenti",
        L"남은 시간", L"剩餘", L"剩余"}},
  };
  const RCPtr<LStringTable> table = BuiltIn();
  for (const auto &[id, texts] : rows) {
    SCOPED_TRACE(id);
    NamedMap entry;
    ASSERT_TRUE(table->GetEntry(id.c_str(), entry));
    for (size_t i = 0; i < texts.size(); ++i) {
      // A missing language makes at() throw, which fails the test instead of comparing with an
      // empty text.
      EXPECT_EQ(W(entry.translations.at(kLanguages[i])), texts[i]) << "language " << kLanguages[i];
    }
  }
}

TEST(FrameworkStringsTest, CopiesWithALanguageFallBackToEnglish) {
  // Works on a copy, because setting languages on the shared table would change what the other
  // tests see.
  LStringTable copy(*BuiltIn());
  copy.SetCurrentLanguage(7);
  copy.SetSecondLanguage(9);
  String text;
  ASSERT_TRUE(copy.GetString(L"EDIT_PASTE", text));
  EXPECT_EQ(W(text), L"Einfügen");
  // Hexadecimal 0x16 is 22, not the 16 in kLanguages, so the table has no translation for it and
  // the lookup goes on to the second language, 9. The text still holds the German word from
  // before, so "Paste" also shows that it was overwritten.
  copy.SetCurrentLanguage(0x16);  // Portuguese: no text of its own
  ASSERT_TRUE(copy.GetString(L"EDIT_PASTE", text));
  EXPECT_EQ(W(text), L"Paste");
}

}  // namespace
}  // namespace ZR
