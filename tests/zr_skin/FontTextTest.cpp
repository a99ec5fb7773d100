// Text layout: lines and their rectangles, wrapping and breaking, the caches, and measuring
// without a font or a measurement renderer. Measured with a renderer whose characters all advance
// 10 pixels and whose lines are 20 pixels high, and once with the cairo renderer.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "ZRFramework/ControlBase/FontText.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/Utilities/Sanitizers.h"
#include "tests/support/FixedAdvanceMeasurementRenderer.h"
#include "tests/support/RendererServicesDouble.h"
#include "tests/zr_skin/SkinTestSupport.h"

namespace ZR::Testing {
namespace {

using String = StringT<wchar_t, char>;

class FontTextTest : public testing::Test {
 protected:
  FontTextTest() { mServices.mMeasurementRenderer = mMeasurer; }

  // A text whose lines are laid out in a box of the size, wrapped or not.
  RCPtr<LFontText> Text(const wchar_t *text, int32_t width = 0, int32_t height = 0,
                        bool wrap = false) {
    RCPtr<LFontText> laidOut(new LFontText(text, mFont));
    laidOut->SetBoxSize({width, height});
    laidOut->SetWrap(wrap);
    return laidOut;
  }

  static std::vector<std::wstring> Lines(LFontText &text) {
    std::vector<std::wstring> lines;
    const int32_t count = text.GetLineCount();
    for (int32_t i = 0; i < count; ++i) lines.push_back(W(text.GetLine(i)));
    return lines;
  }

  RCPtr<CFixedAdvanceMeasurementRenderer> mMeasurer{new CFixedAdvanceMeasurementRenderer()};
  CRendererServicesDouble mServices;
  CAutoApplicationServices mInstalled{&mServices};
  // A face no other test measures, so that its metrics are the fixed renderer's.
  ConstRCPtr<LFont> mFont = LFont::GetFont(L"Fixed Advance Test Face", 10.0f, 0);
};

TEST_F(FontTextTest, ParagraphsWithoutWrapping) {
  struct Case {
    const wchar_t *text;
    std::vector<std::wstring> lines;
  };
  const Case cases[] = {
      {L"", {L""}},
      {L"a\n\nb", {L"a", L"", L"b"}},
      {L"a\n", {L"a"}},
      {L"one two three", {L"one two three"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    const RCPtr<LFontText> text = Text(c.text, 50);
    EXPECT_EQ(Lines(*text), c.lines);
  }
}

TEST_F(FontTextTest, EmptyTextIsOneLineAtTheAlignedPosition) {
  const RCPtr<LFontText> text = Text(L"", 100, 40);
  text->SetAlignment(0.5f, 0.0f);
  ASSERT_EQ(text->GetLineCount(), 1);
  const RectT<float> rect = text->GetLineRect(0);
  EXPECT_EQ(rect.width, 0.0f);
  EXPECT_EQ(rect.x, 50.0f);
}

TEST_F(FontTextTest, LinesArePlacedByTheAlignments) {
  const RCPtr<LFontText> text = Text(L"ab\nabcd\nabc", 100, 100);
  text->SetAlignment(1.0f, 0.5f);
  ASSERT_EQ(text->GetLineCount(), 3);
  // Three lines of 20 in 100: they start 20 down.
  const float expectedY[] = {20, 40, 60};
  const float expectedX[] = {80, 60, 70};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(text->GetLineRect(i).y, expectedY[i]) << i;
    EXPECT_EQ(text->GetLineRect(i).x, expectedX[i]) << i;
    EXPECT_EQ(text->GetLineRect(i).height, 20.0f) << i;
  }
  EXPECT_TRUE(W(text->GetLine(3)).empty());
  EXPECT_EQ(text->GetLineRect(3), (RectT<float>{}));
  EXPECT_EQ(text->GetTextBounds(), (SizeT<int32_t>{100, 80}));
}

TEST_F(FontTextTest, WrappingBreaksAfterTheLastBreakCharacterThatFits) {
  struct Case {
    const char *what;
    const wchar_t *text;
    int32_t width;
    std::vector<std::wstring> lines;
  };
  const Case cases[] = {
      {"ten characters fit: the space stays at the end of its line", L"one two three", 105,
       {L"one two ", L"three"}},
      {"no break character: cut after the last that fits", L"abcdefghij", 55,
       {L"abcde", L"fghij"}},
      {"an opening bracket that fits last starts the next line", L"abcd(efg", 55,
       {L"abcd", L"(efg"}},
      {"a hyphen breaks", L"ab\u2010cdefg", 55, {L"ab\u2010", L"cdefg"}},
      {"a non-breaking hyphen does not", L"ab\u2011cdefg", 55, {L"ab\u2011cd", L"efg"}},
      {"leading spaces of a continued line go", L"abc   def", 45, {L"abc ", L"def"}},
      {"each paragraph wraps on its own", L"abcdef\nxy", 45, {L"abcd", L"ef", L"xy"}},
      {"a box narrower than one character still takes one per line", L"abc", 5,
       {L"a", L"b", L"c"}},
      {"a lone opening bracket is still a line", L"(((", 15, {L"(", L"(", L"("}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const RCPtr<LFontText> text = Text(c.text, c.width, 200, true);
    EXPECT_EQ(Lines(*text), c.lines);
  }
}

TEST_F(FontTextTest, HeightAndWidthForSizing) {
  const RCPtr<LFontText> text = Text(L"one two three\nfour", 0, 0, true);
  EXPECT_EQ(text->GetTextHeight(105), 3 * 20);
  EXPECT_EQ(text->GetTextWidth(), 130);
  text->SetWrap(false);
  EXPECT_EQ(text->GetTextHeight(105), 2 * 20);
  EXPECT_FALSE(text->HasLines()) << "sizing does not lay the text out";
}

TEST_F(FontTextTest, SettersEmptyTheCachesTheyInvalidate) {
  const RCPtr<LFontText> text = Text(L"abc def", 45, 40, true);
  text->GetLineCount();
  const int32_t measured = mMeasurer->GetMeasureCount();
  text->GetLineCount();
  EXPECT_EQ(mMeasurer->GetMeasureCount(), measured) << "a laid-out text measures nothing";

  text->SetAlignment(0.5f, 0.5f);
  EXPECT_TRUE(text->HasLines());
  EXPECT_FALSE(text->HasLineRects());
  text->GetLineCount();

  const auto emptiesBoth = [&](const char *what, const std::function<void()> &change) {
    SCOPED_TRACE(what);
    text->GetLineCount();
    change();
    EXPECT_FALSE(text->HasLines());
    EXPECT_FALSE(text->HasLineRects());
  };
  emptiesBoth("text", [&] { text->SetText(L"xyz"); });
  emptiesBoth("font", [&] { text->SetFont(LFont::GetFont(L"Fixed Advance Test Face", 11.0f, 0)); });
  emptiesBoth("wrap", [&] { text->SetWrap(false); });
  emptiesBoth("box", [&] { text->SetBoxSize({60, 40}); });
}

// Labels showing one text (copies share its buffer) share what measuring it found, until their
// text, their font or the measurement renderer changes.
TEST_F(FontTextTest, LabelsOfOneTextShareItsMeasuresUntilTextFontOrRendererChange) {
  const String shared(L"abc def ghi");
  const RCPtr<LFontText> first = Text(shared.GetData(), 200, 40);
  first->SetText(shared);
  const RCPtr<LFontText> second = Text(L"", 200, 40);
  second->SetText(shared);
  EXPECT_EQ(first->GetTextWidth(), 110);
  const int32_t measured = mMeasurer->GetMeasureCount();
  EXPECT_EQ(second->GetTextWidth(), 110);
  EXPECT_EQ(second->GetTextHeight(200), 20);
  EXPECT_EQ(second->GetLineCount(), 1);
  EXPECT_EQ(mMeasurer->GetMeasureCount(), measured) << "the second label measured again";

  second->SetText(shared + String(L"j"));
  EXPECT_EQ(second->GetTextWidth(), 120);
  second->SetText(shared);
  second->SetFont(LFont::GetFont(L"Fixed Advance Test Face", 12.0f, 0));
  const int32_t beforeFont = mMeasurer->GetMeasureCount();
  second->GetTextWidth();
  EXPECT_GT(mMeasurer->GetMeasureCount(), beforeFont) << "another font is measured anew";

  mServices.mMeasurementRenderer = new CFixedAdvanceMeasurementRenderer(5);
  EXPECT_EQ(first->GetTextWidth(), 55) << "another renderer measures anew";
}

TEST_F(FontTextTest, WithoutFontOrMeasurementRendererLinesHaveNoSize) {
  const RCPtr<LFontText> fontless(new LFontText(L"a\nb", nullptr));
  fontless->SetBoxSize({100, 100});
  ASSERT_EQ(fontless->GetLineCount(), 2);
  EXPECT_EQ(fontless->GetLineRect(1), (RectT<float>{0, 0, 0, 0}));
  EXPECT_EQ(fontless->GetTextHeight(100), 0);
  EXPECT_EQ(fontless->GetTextWidth(), 0);

  mServices.mMeasurementRenderer = nullptr;
  const RCPtr<LFontText> unmeasured = Text(L"abc def", 45, 40, true);
  ASSERT_EQ(unmeasured->GetLineCount(), 1);
  EXPECT_EQ(unmeasured->GetLineRect(0).width, 0.0f);
  EXPECT_EQ(unmeasured->GetTextHeight(45), 0);
}

// Finding where each line ends measures prefixes of the rest; the characters measured to wrap a
// text without break characters grow no faster than its length times its logarithm, whether a
// line holds one character (a box narrower than any), a few or many.
TEST_F(FontTextTest, WrappingMeasuresCharactersInLengthTimesLogarithm) {
  for (const int32_t length : {1000, 8000}) {
    const std::wstring unbroken(static_cast<size_t>(length), L'x');
    for (const int32_t width : {10, 105, 1005}) {
      SCOPED_TRACE(testing::Message() << length << " characters in " << width);
      const int64_t before = mMeasurer->GetMeasuredCharacters();
      const RCPtr<LFontText> text = Text(unbroken.c_str(), width, 0, true);
      const int32_t perLine = std::max((width - 1) / 10, 1);
      EXPECT_EQ(text->GetLineCount(), (length + perLine - 1) / perLine);
      const int64_t measured = mMeasurer->GetMeasuredCharacters() - before;
      EXPECT_LE(measured, static_cast<int64_t>(length * std::log2(length)));
    }
  }
}

// Whether the address sanitizer's allocator stands in for the C library's.
constexpr bool kSanitizedHeap = kAddressSanitizer;

// Bytes the C library's allocator has handed out and not taken back.
int64_t HeldBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// What the shared layouts say they hold is what the heap gives them: the bound they keep to is
// the memory they take. Lines of one character are the most a text of a given length can make.
TEST_F(FontTextTest, TheSharedLayoutsCountTheBytesTheirLinesHold) {
  if (kSanitizedHeap) GTEST_SKIP() << "the sanitizer's allocator is not the one the count follows";
  for (const int32_t perLine : {1, 40}) {
    SCOPED_TRACE(testing::Message() << perLine << " characters a line");
    // A text of its own, made before counting: what the layouts hold of it is its buffer, which
    // the label holds too.
    const std::wstring characters(static_cast<size_t>(20000), L'x');
    const RCPtr<LFontText> text = Text(characters.c_str(), perLine * 10 + 1, 0, true);
    const int64_t statedBefore = LFontText::GetSharedLayoutsBytes();
    const int64_t heldBefore = HeldBytes();
    EXPECT_EQ(text->GetTextHeight(perLine * 10 + 1), 20000 / perLine * 20);
    const int64_t held = HeldBytes() - heldBefore;
    const int64_t stated = LFontText::GetSharedLayoutsBytes() - statedBefore;
    const int64_t textBytes = 20001 * static_cast<int64_t>(sizeof(wchar_t));
    EXPECT_GE(stated, held * 9 / 10);
    EXPECT_LE(stated, held * 11 / 10 + textBytes);
  }
}

// Characters of several widths, so that a line's end falls between the probes of the search for
// it: narrow letters 4, a space 5, an opening bracket 6, a hyphen 7, wide letters 16, the rest 10.
class CVariableAdvanceMeasurer : public LMeasurementRenderer {
 public:
  ZRRESULT GetFontMetrics(const ConstRCPtr<LFont> &, int32_t &height, int32_t &ascent,
                          int32_t &descent) override {
    height = 20;
    ascent = -16;
    descent = 4;
    return S_OK;
  }
  RectT<float> MeasureText(const StringT<wchar_t, char> &text, const ConstRCPtr<LFont> &) override {
    float width = 0.0f;
    for (const wchar_t c :
         std::wstring_view(text.GetData(), static_cast<size_t>(text.GetLength()))) {
      width += Advance(c);
    }
    return {0.0f, -16.0f, width, 20.0f};
  }

 private:
  static float Advance(wchar_t c) {
    switch (c) {
      case L'i':
      case L'l':
      case L'.':
        return 4.0f;
      case L' ':
        return 5.0f;
      case L'(':
      case L'[':
        return 6.0f;
      case L'-':
        return 7.0f;
      case L'm':
      case L'w':
        return 16.0f;
      default:
        return 10.0f;
    }
  }
};

// The lines of these texts are pinned as the line-by-line search found them, before the search
// for a line's end was made to grow and halve its prefix.
TEST(FontTextWrapTest, LinesOfVariableWidthTextsAreThePinnedOnes) {
  CRendererServicesDouble services;
  const CAutoApplicationServices installed(&services);
  services.mMeasurementRenderer = new CVariableAdvanceMeasurer();
  const ConstRCPtr<LFont> font = LFont::GetFont(L"Variable Advance Test Face", 10.0f, 0);
  struct Case {
    const wchar_t *text;
    int32_t width;
    std::vector<std::wstring> lines;
  };
  const Case cases[] = {
      {L"the quick brown fox jumps over the lazy dog",
       100,
       {L"the quick ", L"brown fox ", L"jumps ", L"over the ", L"lazy dog"}},
      {L"the quick brown fox jumps over the lazy dog",
       61,
       {L"the ", L"quick ", L"brown", L"fox ", L"jumps", L"over ", L"the ", L"lazy ", L"dog"}},
      {L"mmmmwwwwiiiillllmmmmwwwwiiiillll",
       50,
       {L"mmm", L"mww", L"wwiiii", L"llllmm", L"mmw", L"www", L"iiiillll"}},
      {L"a-b-c-d-e-f-g-h-i-j-k-l-m-n-o-p",
       40,
       {L"a-b-", L"c-d-", L"e-f-", L"g-h-", L"i-j-", L"k-l-", L"m-", L"n-o-", L"p"}},
      {L"call(fn(x), [y], {z}) then stop(now)",
       60,
       {L"call(fn", L"(x), ", L"[y], ", L"{z}) ", L"then ", L"stop(n", L"ow)"}},
      {L"   leading and    many   spaces   ",
       45,
       {L"   ", L"leadi", L"ng ", L"and  ", L"man", L"y   ", L"spac", L"es   "}},
      {L"abcdefghijabcdefghij", 100, {L"abcdefghij", L"abcdefghij"}},
      {L"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii",
       30,
       {L"iiiiiii", L"iiiiiii", L"iiiiiii", L"iiiiiii", L"iiiiiii"}},
      {L"one\n\ntwo three four\nfive",
       50,
       {L"one", L"", L"two ", L"thre", L"e ", L"four", L"five"}},
      {L"abc      ", 30, {L"ab", L"c   ", L"   "}},
      {L"ab", 0, {L"a", L"b"}},
      {L"", 10, {L""}},
      {L"supercalifragilisticexpialidocious is long, really",
       77,
       {L"supercal", L"ifragilist", L"icexpialid", L"ocious ", L"is long, ", L"really"}},
      {L"wide\u3001\u65e5\u672c\uff08\u8a9e\uff09\u3067\uff0c\u306f\u3044\uff01\u3042",
       35,
       {L"wid", L"e\u3001\u65e5", L"\u672c\uff08", L"\u8a9e\uff09", L"\u3067\uff0c",
        L"\u306f\u3044\uff01", L"\u3042"}},
      {L"m i m i m i m i m i m i m i m i m i m i",
       41,
       {L"m i ", L"m i ", L"m i ", L"m i ", L"m i ", L"m i ", L"m i ", L"m i ", L"m i ", L"m i"}},
      {L"(a)(b)(c)(d)(e)(f)(g)(h)",
       33,
       {L"(a)", L"(b)", L"(c)", L"(d)", L"(e)", L"(f)", L"(g)", L"(h)"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << W(c.text) << " in " << c.width);
    const RCPtr<LFontText> text(new LFontText(c.text, font));
    text->SetBoxSize({c.width, 1000});
    text->SetWrap(true);
    std::vector<std::wstring> lines;
    for (int32_t i = 0; i < text->GetLineCount(); ++i) lines.push_back(W(text->GetLine(i)));
    EXPECT_EQ(lines, c.lines);
  }
}

// With the cairo renderer measuring: every wrapped line fits its box.
TEST(FontTextRealRendererTest, WrappedLinesFitTheBox) {
  RegisterGDIRenderer();
  CRendererServicesDouble services;
  const CAutoApplicationServices installed(&services);
  services.mMeasurementRenderer = LRenderer::Create(kRendererTypeGDI, {0, 0, 10, 10}, nullptr);
  const ConstRCPtr<LFont> font = LFont::GetFont(L"DejaVu Sans", 11.0f, 0);
  const RCPtr<LFontText> text(new LFontText(
      L"The quick brown fox jumps over the lazy dog and keeps on running far away", font));
  const int32_t boxWidth = 120;
  text->SetBoxSize({boxWidth, 400});
  text->SetWrap(true);
  const int32_t count = text->GetLineCount();
  EXPECT_GT(count, 3);
  for (int32_t i = 0; i < count; ++i) {
    // A trailing space may reach past the box; the visible text may not.
    const StringT<wchar_t, char> visible = text->GetLine(i).TrimRight(L" ");
    const RectT<float> measured = services.mMeasurementRenderer->MeasureText(visible, font);
    EXPECT_LT(measured.width + measured.x, static_cast<float>(boxWidth)) << W(text->GetLine(i));
    EXPECT_GE(text->GetLineRect(i).y, 0.0f);
  }
  EXPECT_EQ(text->GetLineRect(1).y - text->GetLineRect(0).y, static_cast<float>(font->GetHeight()));
}

}  // namespace
}  // namespace ZR::Testing
