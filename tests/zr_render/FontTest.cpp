// Fonts: one object per request (face without regard to case, exact size, style), unique ids,
// metrics measured once through the application's measurement renderer, and the installed
// faces as fontconfig lists them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/RendererServicesDouble.h"

namespace ZR {
namespace {

using String = StringT<wchar_t, char>;

// Answers fixed metrics and counts the questions.
class LCountingMeasurer : public LMeasurementRenderer {
 public:
  // The three answers agree with one another: the ascent is negative, above the baseline, and 4 -
  // (-16) gives the height of 20. The metrics tests expect these numbers, so change them together.
  ZRRESULT GetFontMetrics(const ConstRCPtr<LFont> &, int32_t &height, int32_t &ascent,
                          int32_t &descent) override {
    ++mCalls;
    height = 20;
    ascent = -16;
    descent = 4;
    return S_OK;
  }
  // Returns an empty box and leaves mCalls alone, so the counter stands for metrics questions and
  // nothing else.
  RectT<float> MeasureText(const String &, const ConstRCPtr<LFont> &) override { return {}; }
  int mCalls = 0;
};

// The renderer services double with a counting measurement renderer installed.
class FontMetricsTest : public testing::Test {
 protected:
  // mMeasurer is declared last but is already built here, because the constructor's body runs
  // after every member is initialised.
  FontMetricsTest() : mInstall(&mServices) { mServices.mMeasurementRenderer = mMeasurer; }

  // Declared ahead of mInstall, which is given its address: the double has to be built first and
  // destroyed last.
  Testing::CRendererServicesDouble mServices;
  CAutoApplicationServices mInstall;
  // The test's own reference keeps the counter readable even while the services hold no
  // measurement renderer.
  RCPtr<LCountingMeasurer> mMeasurer{new LCountingMeasurer};
};

TEST(FontList, AFaceAskedForInAnotherCaseIsTheSameFontWithTheFirstSpelling) {
  // The font list is shared by the whole process and keeps its fonts, so the tests of the list use
  // face names of their own. Had another test asked for this face first in another spelling, that
  // spelling would be the one kept.
  const RCPtr<LFont> first = LFont::GetFont(L"Registry Face", 12.0f, 0);
  const RCPtr<LFont> second = LFont::GetFont(L"REGISTRY face", 12.0f, 0);
  EXPECT_EQ(first, second);
  EXPECT_EQ(std::wstring(second->GetFaceName().GetData()), L"Registry Face");
  EXPECT_EQ(second->GetSize(), 12.0f);
  EXPECT_EQ(second->GetStyle(), 0);
  // FindFont gives a position in the list, 0 or more, or -1 when face, size and style do not all
  // match. Unlike GetFont, it adds nothing.
  EXPECT_GE(LFont::FindFont(L"registry FACE", 12.0f, 0), 0);
  EXPECT_EQ(LFont::FindFont(L"Registry Face", 12.0f, LFont::kStyleItalic), -1);
}

TEST(FontList, SizesDifferingInTheLastBitAreTwoFontsWithConsecutiveIds) {
  // The ids follow one another only if all three requests make a new font, in this order and with
  // no other font made between them.
  const RCPtr<LFont> a = LFont::GetFont(L"Id Face", 12.0f, 0);
  const RCPtr<LFont> b = LFont::GetFont(L"Id Face", 12.0001f, 0);
  const RCPtr<LFont> c = LFont::GetFont(L"Id Face", 12.0f, LFont::kStyleBold);
  EXPECT_NE(a, b);
  EXPECT_EQ(LFont::GetUniqueID(b), LFont::GetUniqueID(a) + 1);
  EXPECT_EQ(LFont::GetUniqueID(c), LFont::GetUniqueID(b) + 1);
  EXPECT_GT(LFont::GetUniqueID(a), 0);
}

TEST(FontList, AFontLetGoByEveryUserStaysRegistered) {
  RCPtr<LFont> font = LFont::GetFont(L"Kept Face", 9.0f, 0);
  // Kept for comparing addresses. After the Reset below, the list's own reference is what keeps
  // the object alive.
  const LFont *object = font.Get();
  const int32_t id = LFont::GetUniqueID(font);
  const int32_t count = LFont::GetFontList().GetCount();
  font.Reset();
  EXPECT_EQ(LFont::GetFontList().GetCount(), count);
  font = LFont::GetFont(L"kept face", 9.0f, 0);
  EXPECT_EQ(font.Get(), object);
  EXPECT_EQ(LFont::GetUniqueID(font), id);
}

TEST(FontList, TakingAFontOutOfTheListFindsItByItsValues) {
  // This reference outlives the list's, so the second release still has an object to be called on,
  // and the font made at the end cannot reuse its address and pass for the old one.
  const RCPtr<LFont> font = LFont::GetFont(L"Removed Face", 9.0f, 0);
  EXPECT_EQ(font->ReleaseInternalReferences(), S_OK);
  EXPECT_EQ(LFont::FindFont(L"Removed Face", 9.0f, 0), -1);
  EXPECT_EQ(font->ReleaseInternalReferences(), E_FAIL);
  // Asking again makes a new font.
  EXPECT_NE(LFont::GetFont(L"Removed Face", 9.0f, 0), font);
}

// Fonts whose face names share a long start: a lookup compares about log2 of the families' names,
// none when the name is an interned one, where scanning every font compared each name in turn.
TEST(FontList, LookupsCompareALogarithmOfTheFacesAndInternedNamesNone) {
  const std::wstring prefix(2000, L'f');
  for (const int families : {64, 512}) {
    SCOPED_TRACE(families);
    // The number of families is part of the name, so the second round starts with 512 new faces
    // instead of finding the first round's 64.
    const std::wstring start = prefix + std::to_wstring(families) + L"-";
    std::vector<RCPtr<LFont>> fonts;
    for (int i = 0; i < families; ++i) {
      fonts.push_back(LFont::GetFont((start + std::to_wstring(i)).c_str(), 9.0f, 0));
    }
    // A balanced tree of n names is at most 2 log2(n + 1) deep.
    const auto bound = static_cast<uint64_t>(
        2.0 * std::ceil(std::log2(LFont::GetFontList().GetCount() + 1.0)) + 4.0);
    // The font a lookup gives, and the names it compared.
    uint64_t compared = 0;
    // GetNameComparisons is a running total, so the cost of one lookup is the difference around
    // it. Each call overwrites compared, which must therefore be checked before the next lookup.
    // Comparisons made while building the argument, as by InternFaceName below, fall before the
    // first reading and are not counted.
    const auto lookUp = [&](const String &face, float size) {
      const uint64_t before = LFont::GetNameComparisons();
      RCPtr<LFont> font = LFont::GetFont(face, size, 0);
      compared = LFont::GetNameComparisons() - before;
      return font;
    };
    lookUp((start + L"new").c_str(), 9.0f);
    EXPECT_LE(compared, bound) << "a new family";
    // The oldest, by a name of its own in another case and by the name the font keeps.
    std::wstring upper = start + L"0";
    // One changed letter is enough: the name still matches without regard to case, but it is not
    // the string the font keeps.
    upper[0] = L'F';
    EXPECT_EQ(lookUp(upper.c_str(), 9.0f), fonts[0]);
    EXPECT_LE(compared, bound) << "a name in another case";
    EXPECT_EQ(lookUp(fonts[0]->GetFaceName(), 9.0f), fonts[0]);
    EXPECT_EQ(compared, 0u) << "the font's own name";
    // Size 10 has not been asked for yet, so this makes a new font in a known family, still
    // without comparing a name.
    EXPECT_NE(lookUp(fonts[0]->GetFaceName(), 10.0f), fonts[0]);
    EXPECT_EQ(compared, 0u) << "the font's own name in a new size";
    EXPECT_EQ(lookUp(LFont::InternFaceName(String((start + L"1").c_str())), 9.0f), fonts[1]);
    EXPECT_EQ(compared, 0u) << "an interned name";
  }
}

// Whichever of the three is asked first measures the font, once.
struct FirstQuestion {
  const char *name;
  // Has to differ from case to case: a font stays registered with its metrics, so a face used
  // twice would come to the second case already measured, and the new measurer would count 0
  // calls.
  const wchar_t *face;
  std::function<int32_t(const LFont &)> ask;
  int32_t expected;
};

class FontMetricsFirstTest : public FontMetricsTest,
                             public testing::WithParamInterface<FirstQuestion> {};

TEST_P(FontMetricsFirstTest, MeasuresOnceThroughTheMeasurementRenderer) {
  const RCPtr<LFont> font = LFont::GetFont(GetParam().face, 10.0f, 0);
  // The question under test comes first and sets off the measuring; the getters after it must
  // answer from what was stored, leaving the count at 1.
  EXPECT_EQ(GetParam().ask(*font), GetParam().expected);
  EXPECT_EQ(font->GetHeight(), 20);
  EXPECT_EQ(font->GetAscent(), -16);
  EXPECT_EQ(font->GetDescent(), 4);
  EXPECT_EQ(mMeasurer->mCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Getters, FontMetricsFirstTest,
    testing::Values(FirstQuestion{"Height", L"Measured By Height",
                                  [](const LFont &f) { return f.GetHeight(); }, 20},
                    FirstQuestion{"Ascent", L"Measured By Ascent",
                                  [](const LFont &f) { return f.GetAscent(); }, -16},
                    FirstQuestion{"Descent", L"Measured By Descent",
                                  [](const LFont &f) { return f.GetDescent(); }, 4}),
    [](const testing::TestParamInfo<FirstQuestion> &info) { return std::string(info.param.name); });

TEST_F(FontMetricsTest, WithoutAMeasurementRendererTheFontStaysUnmeasured) {
  const RCPtr<LFont> font = LFont::GetFont(L"Measured Later", 10.0f, 0);
  // Takes the renderer away before the first question, so that GetHeight has nobody to ask.
  mServices.mMeasurementRenderer.Reset();
  try {
    font->GetHeight();
    ADD_FAILURE() << "nothing raised";
  } catch (const std::runtime_error &e) {
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // message and leaves the rest free.
    EXPECT_EQ(std::string(e.what()).rfind("Runtime Error : No measurement renderer", 0), 0u)
        << e.what();
  }
  mServices.mMeasurementRenderer = mMeasurer;
  // The failed attempt must not have marked the font as measured: asking again reaches the
  // measurer, once.
  EXPECT_EQ(font->GetHeight(), 20);
  EXPECT_EQ(mMeasurer->mCalls, 1);
}

TEST_F(FontMetricsTest, AreThoseOfTheCairoRendererWhenItMeasures) {
  // Replaces the counting measurer, so the numbers below come from the face that fontconfig gives
  // for Arial on this machine.
  mServices.mMeasurementRenderer = LGDIRenderer::Create();
  const RCPtr<LFont> font = LFont::GetFont(L"Arial", 12.0f, 0);
  EXPECT_EQ(font->GetHeight(), 19);
  EXPECT_EQ(font->GetAscent(), -15);
  EXPECT_EQ(font->GetDescent(), 4);
}

// ---- Installed faces ----

TEST(InstalledFonts, AreFoundByTheFullNameOfTheirRegularFaceInAnyCase) {
  // Needs the Liberation fonts on the machine that runs the tests. A bold face's full name, a mere
  // beginning of a name and an empty name must all miss.
  EXPECT_TRUE(LFont::IsFontInstalled(L"Liberation Sans"));
  EXPECT_TRUE(LFont::IsFontInstalled(L"LIBERATION sans"));
  EXPECT_TRUE(LFont::IsFontInstalled(L"Liberation Mono"));
  EXPECT_FALSE(LFont::IsFontInstalled(L"Liberation Sans Bold"));
  EXPECT_FALSE(LFont::IsFontInstalled(L"Liberation"));
  EXPECT_FALSE(LFont::IsFontInstalled(L"No Such Face Anywhere"));
  EXPECT_FALSE(LFont::IsFontInstalled(L""));
}

TEST(InstalledFonts, TheListedFacesAreTheOnesFoundEachOnce) {
  const std::vector<LFont::String> faces = LFont::GetInstalledFaceNames();
  ASSERT_FALSE(faces.empty());
  for (size_t i = 0; i < faces.size(); ++i) {
    EXPECT_TRUE(LFont::IsFontInstalled(faces[i])) << ToUtf8(faces[i]);
    // Compares each name with those before it, which covers every pair once.
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(faces[i] == faces[j]) << ToUtf8(faces[i]);
  }
  EXPECT_NE(std::find(faces.begin(), faces.end(), LFont::String(L"Liberation Sans")), faces.end());
  EXPECT_EQ(std::find(faces.begin(), faces.end(), LFont::String(L"Liberation Sans Bold")), faces.end());
}

// The defaults describe a plain face on fontconfig's scales: regular weight 80, upright slant 0,
// normal width 100. A test spells out just what departs from that.
InstalledFontFace Face(const wchar_t *family, const wchar_t *fullName, int32_t weight = 80,
                       int32_t slant = 0, int32_t width = 100) {
  InstalledFontFace face;
  face.family = family;
  face.fullName = fullName;
  face.weight = weight;
  face.slant = slant;
  face.width = width;
  return face;
}

TEST(InstalledFonts, EachFamilyIsListedUnderItsPlainFacesFullName) {
  const std::vector<InstalledFontFace> faces = {
      Face(L"Montserrat", L"Montserrat Bold", 200),
      Face(L"Montserrat", L"Montserrat Regular"),
      Face(L"Example Sans", L"Example Sans Light", 50),
      Face(L"Example Sans", L"Example Sans Condensed", 80, 0, 75),
      Face(L"Example Sans", L"Example Sans", 80),
      Face(L"Example Sans", L"Example Sans Italic", 80, 100),
      Face(L"Slanted", L"Slanted Italic", 80, 100),
      Face(L"Slanted", L"Slanted Bold Italic", 200, 100),
      Face(L"Unnamed", L""),
      Face(L"Montserrat Medium", L"Montserrat Medium", 100),
  };
  // In the order the families first appear. Montserrat's regular face wins over the bold one
  // listed before it, and its name is shortened. Of the Example Sans faces, one alone has 80, 0
  // and 100. Slanted has no upright face, so the italic of weight 80 is taken over that of 200. An
  // empty full name gives way to the family's.
  const std::vector<String> expected = {L"Montserrat", L"Example Sans", L"Slanted Italic",
                                        L"Unnamed", L"Montserrat Medium"};
  EXPECT_EQ(ChooseInstalledFaceNames(faces), expected);
}

TEST(InstalledFonts, OnlyTheExactRegularFullNameOfMontserratIsShortened) {
  // Three separate families, so that each yields a name. Family A shows that the shortening goes
  // by the full name, not the family; B differs in case and C has more text, and both stay as they
  // are.
  const std::vector<String> names = ChooseInstalledFaceNames(
      {Face(L"A", L"Montserrat Regular"), Face(L"B", L"montserrat regular"),
       Face(L"C", L"Montserrat Regular Extra")});
  const std::vector<String> expected = {L"Montserrat", L"montserrat regular",
                                        L"Montserrat Regular Extra"};
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace ZR
