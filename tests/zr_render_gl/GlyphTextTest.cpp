// Text through the OpenGL renderer: the glyph atlas (its first size, cells with their border,
// rows that never overlap, starting again instead of outgrowing the largest texture, glyphs
// wider than a row), the font cache of 16, when glyphs are rasterised and atlases uploaded,
// and the FreeType font renderer's metrics, measurement and rasterising modes.
#include <gtest/gtest.h>

#include <string>

#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Renderer/FontRenderer/FontFileInfo.h"
#include "ZRFramework/Renderer/FontRenderer/FreetypeFontRenderer.h"
#include "ZRFramework/Renderer/OpenGL/GLGlyphRenderer.h"
#include "tests/zr_render_gl/GLTestSupport.h"

namespace ZR {
namespace {

using Testing::GLOffscreenTest;
using Testing::PixelImage;
using Glyph = LGlyphProcessor::SGlyphInfo;

// A glyph record for the processor with a bitmap of width x height, every pixel the value.
Glyph MakeGlyph(uint32_t code, int32_t width, int32_t height, uint8_t value = 200) {
  Glyph glyph;
  glyph.characterCode = code;
  glyph.glyphIndex = code;
  glyph.box = {0, -height, width, 0};
  glyph.advanceX = (width + 1) * 64;
  glyph.bitmap = new LAlphaPixelBuffer(width, height, 0, nullptr);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) *glyph.bitmap->GetPixelAddress(x, y) = value;
  }
  return glyph;
}

// Processes glyphs as the font renderer does, measuring only (no GL needed).
const LGLGlyphRenderer::LCachedFont &Process(LGLGlyphRenderer &glyphs,
                                             const ConstRCPtr<LFont> &font,
                                             std::vector<Glyph> records) {
  glyphs.Begin(font, LGlyphProcessor::kMeasureText);
  for (Glyph &glyph : records) {
    if (glyphs.FindGlyph(glyph) != 0) glyphs.ProcessGlyph(glyph);
  }
  glyphs.End();
  return *glyphs.FindCachedFont(font);
}

TEST(GlyphAtlas, TheFirstGlyphTakesTheTopLeftCellWithABorder) {
  LGLGlyphRenderer glyphs;
  const RCPtr<LFont> font = LFont::GetFont(L"Atlas Face", 12, 0);
  const auto &atlas = Process(glyphs, font, {MakeGlyph('A', 10, 12)});
  EXPECT_EQ(atlas.GetAtlasHeight(), 16);
  EXPECT_EQ(atlas.GetRowX(), 12);
  EXPECT_EQ(atlas.GetRowY(), 0);
  EXPECT_EQ(atlas.GetRowHeight(), 14);
  EXPECT_EQ(atlas.GetAtlasPixel(0, 0), 0);
  EXPECT_EQ(atlas.GetAtlasPixel(1, 1), 200);
  EXPECT_EQ(atlas.GetAtlasPixel(10, 12), 200);
  EXPECT_EQ(atlas.GetAtlasPixel(11, 13), 0);
  EXPECT_EQ(atlas.GetDirtyRect(), (GLQuad{0, 0, 512, 16})) << "made, not yet uploaded";
}

TEST(GlyphAtlas, ACellThatWouldReachTheEdgeOpensARowThatALaterShorterCellDoesNotOverlap) {
  LGLGlyphRenderer glyphs;
  const RCPtr<LFont> font = LFont::GetFont(L"Atlas Face", 8, 0);
  std::vector<Glyph> records;
  // Five cells of 100 x 30 fill 500 columns; a sixth would reach column 600.
  for (uint32_t code = 1; code <= 5; ++code) records.push_back(MakeGlyph(code, 98, 28));
  records.push_back(MakeGlyph(6, 98, 18));  // opens the second row
  records.push_back(MakeGlyph(7, 40, 4));   // a shorter one beside it
  for (uint32_t code = 8; code <= 11; ++code) records.push_back(MakeGlyph(code, 98, 8));
  const auto &atlas = Process(glyphs, font, records);
  LGLGlyphRenderer::LCachedFont &cached = const_cast<LGLGlyphRenderer::LCachedFont &>(atlas);
  const auto *second = cached.FindGlyph(6);
  const auto *beside = cached.FindGlyph(7);
  const auto *third = cached.FindGlyph(11);
  ASSERT_TRUE(second && beside && third);
  EXPECT_EQ(second->atlasX, 1);
  EXPECT_EQ(second->atlasY, 31);
  EXPECT_EQ(beside->atlasX, 101);
  EXPECT_EQ(beside->atlasY, 31);
  // The third row starts below the second row's tallest cell, not below the shorter one.
  EXPECT_EQ(third->atlasX, 1);
  EXPECT_GE(third->atlasY - 1, 30 + 20);
  EXPECT_EQ(atlas.GetAtlasPixel(50, 31 + 17), 200) << "the second row's glyph is intact";
  EXPECT_LE(third->atlasY + 8, atlas.GetAtlasHeight());
}

TEST(GlyphAtlas, AGlyphWiderThanARowIsCutToIt) {
  LGLGlyphRenderer glyphs;
  const RCPtr<LFont> font = LFont::GetFont(L"Atlas Face", 9, 0);
  auto &atlas =
      const_cast<LGLGlyphRenderer::LCachedFont &>(Process(glyphs, font, {MakeGlyph('W', 700, 20)}));
  const auto *glyph = atlas.FindGlyph('W');
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->atlasX, 1);
  EXPECT_EQ(atlas.GetAtlasPixel(511, glyph->atlasY), 200);
  EXPECT_EQ(atlas.GetAtlasPixel(511, glyph->atlasY + 19), 200);
  // Copied past the row's end, the glyph would run on into the atlas's next line of pixels.
  EXPECT_EQ(atlas.GetAtlasPixel(0, glyph->atlasY + 1), 0);
}

TEST(GlyphAtlas, AnAtlasThatWouldOutgrowTheLargestTextureStartsAgain) {
  LGLGlyphRenderer glyphs;
  glyphs.SetLargestAtlasHeight(64);
  const RCPtr<LFont> font = LFont::GetFont(L"Atlas Face", 10, 0);
  std::vector<Glyph> records;
  for (uint32_t code = 1; code <= 8; ++code) records.push_back(MakeGlyph(code, 200, 28));
  auto &atlas = const_cast<LGLGlyphRenderer::LCachedFont &>(Process(glyphs, font, records));
  EXPECT_LE(atlas.GetAtlasHeight(), 64);
  // The last glyph is there to be drawn; the first had to go.
  ASSERT_NE(atlas.FindGlyph(8), nullptr);
  EXPECT_EQ(atlas.FindGlyph(1), nullptr);
  const auto *last = atlas.FindGlyph(8);
  EXPECT_EQ(atlas.GetAtlasPixel(last->atlasX, last->atlasY), 200);
  EXPECT_LE(last->atlasY + 28, 64);
}

TEST(GlyphAtlas, TheSeventeenthFontEvictsTheLeastRecentlyUsedOne) {
  LGLGlyphRenderer glyphs;
  std::vector<RCPtr<LFont>> fonts;
  for (int size = 1; size <= 17; ++size) {
    fonts.push_back(LFont::GetFont(L"Eviction Face", static_cast<float>(size), 0));
    Process(glyphs, fonts.back(), {MakeGlyph('x', 4, 4)});
  }
  EXPECT_EQ(glyphs.FindCachedFont(fonts[0]), nullptr);
  EXPECT_NE(glyphs.FindCachedFont(fonts[1]), nullptr);
  // Back again, it starts from an empty atlas.
  const auto &again = Process(glyphs, fonts[0], {});
  EXPECT_EQ(again.GetGlyphCount(), 0);
  EXPECT_EQ(glyphs.FindCachedFont(fonts[1]), nullptr) << "now the least recently used";
}

TEST(GlyphProcessing, BoundsStartAtTheOriginAndFollowTheGlyphs) {
  LGLGlyphRenderer glyphs;
  const RCPtr<LFont> font = LFont::GetFont(L"Atlas Face", 11, 0);
  Glyph glyph = MakeGlyph('q', 6, 9);
  glyph.box = {1, -5, 7, 4};
  glyph.penX = 3;
  glyphs.Begin(font, LGlyphProcessor::kMeasureText);
  EXPECT_EQ(glyphs.GetBounds(), GlyphBounds());
  ASSERT_EQ(glyphs.FindGlyph(glyph), LGlyphProcessor::kNeedAll);
  glyphs.ProcessGlyph(glyph);
  glyphs.End();
  // (pen x, top) to (pen x + the advance in whole pixels, bottom), joined with the origin.
  EXPECT_EQ(glyphs.GetBounds(), (GlyphBounds{0, -5, 10, 4}));
  // Outside Begin and End nothing is found or processed.
  EXPECT_EQ(glyphs.FindGlyph(glyph), 0);
}

// ---- The font renderer ----

TEST(FreetypeMetrics, ComeFromTheSizeMetricsAndTheEm) {
  const struct {
    int64_t ascender, descender, height;
    float points;
    int32_t expectedHeight, expectedAscent, expectedDescent;
  } cases[] = {
      // 966 >> 6 is 15, the em at 96 dots per inch 16, descent - ascent 16.
      {800, -205, 966, 12, 16, -12, 4},
      // The descent is floored before its sign changes; descent - ascent decides.
      {960, -200, 1000, 8, 19, -15, 4},
      {640, -130, 1300, 7.5f, 20, -10, 3},
  };
  for (const auto &c : cases) {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    LFreetypeFontRenderer::ComputeFontMetrics(c.ascender, c.descender, c.height, c.points, height,
                                              ascent, descent);
    EXPECT_EQ(height, c.expectedHeight) << c.ascender;
    EXPECT_EQ(ascent, c.expectedAscent) << c.ascender;
    EXPECT_EQ(descent, c.expectedDescent) << c.ascender;
  }
}

LFreetypeFontRenderer &FontRendererOf(LGLRenderer &renderer) {
  return static_cast<LFreetypeFontRenderer &>(*renderer.GetFontRenderer());
}
LGLGlyphRenderer &GlyphsOf(LGLRenderer &renderer) {
  return static_cast<LGLGlyphRenderer &>(*renderer.GetFontRenderer()->GetGlyphProcessor());
}

TEST(FreetypeText, AnEmptyTextMeasuresOneAcrossAndTheFontsHeightDown) {
  const RCPtr<LGLRenderer> renderer = Testing::MakeWindowlessGLRenderer();
  const RCPtr<LFont> font = LFont::GetFont(L"DejaVu Sans", 12, 0);
  const RectT<float> box = renderer->MeasureText(L"", font);
  EXPECT_EQ(box, (RectT<float>{0, static_cast<float>(font->GetAscent()), 1,
                               static_cast<float>(font->GetDescent() - font->GetAscent())}));
}

TEST(FreetypeText, ACharacterTheFaceLacksTakesNoRoom) {
  const RCPtr<LGLRenderer> renderer = Testing::MakeWindowlessGLRenderer();
  const RCPtr<LFont> font = LFont::GetFont(L"DejaVu Sans", 12, 0);
  EXPECT_EQ(renderer->MeasureText(std::wstring(L"AB").c_str(), font).width,
            renderer->MeasureText(std::wstring(L"A\U000F0000B").c_str(), font).width);
}

TEST(FreetypeText, SmallTextIsNotAntialiased) {
  const RCPtr<LGLRenderer> renderer = Testing::MakeWindowlessGLRenderer();
  for (const float points : {7.5f, 8.0f}) {
    const RCPtr<LFont> font = LFont::GetFont(L"DejaVu Sans", points, 0);
    renderer->MeasureText(L"Sample@", font);
    const auto *atlas = GlyphsOf(*renderer).FindCachedFont(font);
    ASSERT_NE(atlas, nullptr);
    bool partial = false;
    for (int32_t y = 0; y < atlas->GetAtlasHeight(); ++y) {
      for (int32_t x = 0; x < LGLGlyphRenderer::kAtlasWidth; ++x) {
        const uint8_t value = atlas->GetAtlasPixel(x, y);
        partial = partial || (value != 0 && value != 255);
      }
    }
    EXPECT_EQ(partial, points >= 8.0f) << points;
  }
}

TEST(FreetypeText, GlyphsAndAdvancesOfLargeFontsKeepTheirSize) {
  // 500 points at 96 dots per inch: a "W" over 600 pixels wide, wider than an atlas row, with
  // an advance beyond 511 pixels.
  const RCPtr<LGLRenderer> renderer = Testing::MakeWindowlessGLRenderer();
  const RCPtr<LFont> font = LFont::GetFont(L"DejaVu Sans", 500, 0);
  const RectT<float> box = renderer->MeasureText(L"W", font);
  EXPECT_GT(box.width, 600);
  auto *atlas =
      const_cast<LGLGlyphRenderer::LCachedFont *>(GlyphsOf(*renderer).FindCachedFont(font));
  ASSERT_NE(atlas, nullptr);
  const auto *glyph = atlas->FindGlyph('W');
  ASSERT_NE(glyph, nullptr);
  EXPECT_GT(glyph->box.right - glyph->box.left, 600);
  EXPECT_GT(glyph->advanceX >> 6, 600);
}

TEST(FreetypeText, TheLastFontRendererReleasesWhatTheFirstMade) {
  const RCPtr<LFont> font = LFont::GetFont(L"DejaVu Sans", 12, 0);
  font->GetHeight();  // measured while there is a measurement renderer
  // The test program's measurement renderer holds a font renderer: it goes for a while.
  Testing::CRendererServicesDouble &services = Testing::GetGLTestServices();
  services.mMeasurementRenderer.Reset();
  ASSERT_EQ(LFreetypeFontRenderer::GetInstanceCount(), 0);
  {
    RCPtr<LGLRenderer> first = Testing::MakeWindowlessGLRenderer();
    const RCPtr<LGLRenderer> second = Testing::MakeWindowlessGLRenderer();
    EXPECT_EQ(LFreetypeFontRenderer::GetInstanceCount(), 2);
    first.Reset();
    // The second renderer keeps the library, the cache manager and the font files.
    EXPECT_GT(second->MeasureText(L"still here", font).width, 20);
    EXPECT_GT(CFontFileTable::GetProcessTable().GetCount(), 0);
  }
  EXPECT_EQ(LFreetypeFontRenderer::GetInstanceCount(), 0);
  EXPECT_EQ(CFontFileTable::GetProcessTable().GetCount(), 0);
  // A later renderer starts the set again.
  services.mMeasurementRenderer = Testing::MakeWindowlessGLRenderer();
  EXPECT_GT(services.mMeasurementRenderer->MeasureText(L"again", font).width, 10);
}

TEST(FreetypeText, ARendererWithoutAFontRendererMeasuresNothing) {
  const RCPtr<LGLRenderer> renderer(new LGLRenderer(RCPtr<LFontRenderer>(), nullptr));
  const RCPtr<LFont> font = LFont::GetFont(L"DejaVu Sans", 12, 0);
  EXPECT_EQ(renderer->MeasureText(L"text", font), (RectT<float>{0, 0, 0, 0}));
  int32_t height = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  EXPECT_EQ(renderer->GetFontMetrics(font, height, ascent, descent), E_FAIL);
}

TEST_F(GLOffscreenTest, ARepeatedStringIsRasterisedOnceAndMeasuringFillsTheAtlasForDrawing) {
  LFreetypeFontRenderer &fonts = FontRendererOf(*mRenderer);
  LGLGlyphRenderer &glyphs = GlyphsOf(*mRenderer);
  const RCPtr<LFont> font = LFont::GetFont(L"Liberation Sans", 10, LFont::kStyleBold);
  const uint64_t rasterised = fonts.GetRasterisedGlyphCount();
  const uint64_t uploads = glyphs.GetUploadCount();

  mRenderer->MeasureText(L"Repeat", font);
  EXPECT_EQ(fonts.GetRasterisedGlyphCount(), rasterised + 5) << "the second e is known";
  EXPECT_EQ(glyphs.GetUploadCount(), uploads) << "measuring uploads nothing";

  mRenderer->DrawText(L"Repeat", font, {5, 5}, ColorRGBA(1, 1, 1, 1));
  mRenderer->DrawText(L"Repeat", font, {5, 25}, ColorRGBA(1, 1, 1, 1));
  EXPECT_EQ(fonts.GetRasterisedGlyphCount(), rasterised + 5);
  EXPECT_EQ(glyphs.GetUploadCount(), uploads + 1) << "once, when the first draw begins";
  const PixelImage image = Read();
  int lit = 0;
  for (int32_t y = 25; y < 45; ++y) {
    for (int32_t x = 5; x < 60; ++x) lit += (image.At(x, y) >> 24) != 0;
  }
  EXPECT_GT(lit, 40);
}

TEST_F(GLOffscreenTest, TextInAHugeFontKeepsDrawingWhenItsAtlasStartsAgain) {
  LGLGlyphRenderer &glyphs = GlyphsOf(*mRenderer);
  const int32_t largest = glyphs.GetLargestAtlasHeight();
  glyphs.SetLargestAtlasHeight(512);
  const RCPtr<LFont> font = LFont::GetFont(L"DejaVu Sans", 150, 0);
  // Ten glyphs of about 200 x 200 pixels: more than a 512 x 512 atlas holds.
  const wchar_t *const texts[] = {L"ABCDE", L"FGHIJ", L"E"};
  for (const wchar_t *text : texts) {
    mRenderer->FillRectangle({0, 0, kWidth, kHeight}, ColorRGBA(0, 0, 0, 0), false);
    mRenderer->DrawText(text, font, {-20, -40}, ColorRGBA(1, 1, 1, 1));
    const PixelImage image = Read();
    int lit = 0;
    for (const uint32_t pixel : image.pixels) lit += (pixel >> 24) != 0;
    EXPECT_GT(lit, 200) << "\"" << std::wstring(text).size() << "\" draws";
    EXPECT_LE(glyphs.FindCachedFont(font)->GetAtlasHeight(), 512);
  }
  glyphs.SetLargestAtlasHeight(largest);
}

}  // namespace
}  // namespace ZR
