// Visual parts: the colour a part shows at a point of a target of any size, in every resize mode,
// and what a part draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZRFramework/ControlBase/VisualPart.h"
#include "tests/zr_skin/PaintTestSupport.h"
#include "tests/zr_skin/SkinTestSupport.h"

namespace ZR::Testing {
namespace {

// Checks the colour that LVisualPart reports at a point and the pixels that it draws. The table
// test builds one part per ColorCase row, asks GetColorAtPoint for a point of a target, and
// compares the results as hex text; the tests after it cover size, parts with no colour source and
// gradients. The drawing tests go through the PaintTest fixture: they draw with mRenderer and read
// the result back with Pixel. Transparent white is what a point outside the part gives, which
// keeps it apart from 0x00000000, a transparent pixel inside an image.
constexpr uint32_t kTransparentWhite = 0x00FFFFFF;

std::string Hex(uint32_t value) {
  char text[16];
  // Two characters of prefix, eight digits and the terminator make 11, so 16 is enough for any
  // 32-bit value.
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// The result of Create is dropped; a part that was not set comes back as a null pointer for the
// caller to check.
RCPtr<LVisualPart> PartOf(const RCPtr<LVisualPartDescriptor> &descriptor) {
  RCPtr<LVisualPart> part;
  LVisualPart::Create(part, descriptor);
  return part;
}

// A 20 x 20 image, transparent but for pixel (4, 5) green and (5, 4) blue.
ConstRCPtr<LBitmap> SparseBitmap() {
  std::vector<uint32_t> pixels(400, 0x00000000);
  // Rows are stored one after another, so (x, y) is at y * 20 + x: green at 104, blue at 85.
  // Halved to 10 x 10, both fall into the block behind target point (2, 2). Going down the columns
  // meets green in column 4 first; going along the rows would meet blue.
  pixels[5 * 20 + 4] = kGreen;
  pixels[4 * 20 + 5] = kBlue;
  return MakeBitmap(20, 20, pixels);
}

struct ColorCase {
  const char *what;
  // A function rather than a part, so that the static table creates nothing and each part is built
  // while its test runs.
  std::function<RCPtr<LVisualPart>()> part;
  PointT<float> point;
  SizeT<float> target;
  uint32_t expected;
};

RCPtr<LVisualPart> Coordinates(int32_t width, int32_t height, ResizeType resize) {
  return PartOf(BitmapPart(CoordinateBitmap(width, height), resize));
}

// Own size: the point is rounded, so (3.4, 6.6) is pixel (3, 7). Stretched to double size: (7, 9)
// halves to (3.5, 4.5) and truncates to (3, 4). Tiled: 12.4 rounds to 12, and 12 modulo 10 is 2.
// Centred: (30 - 10) / 2 = 10 is the first column and row of the part. Fitted: a 20 x 10 part in a
// 20 x 20 target leaves (20 - 10) / 2 = 5 rows on top, so row 7 shows row 2. Right and bottom
// edges are exclusive: 20 is already outside a width of 20.
const ColorCase kColorCases[] = {
    {"own size, stretched: the pixel under the rounded point",
     [] { return Coordinates(10, 10, kResizeStretch); }, {3.4f, 6.6f}, {10, 10}, CoordinateColor(3, 7)},
    {"own size, tiled", [] { return Coordinates(10, 10, kResizeTile); }, {3.4f, 6.6f}, {10, 10},
     CoordinateColor(3, 7)},
    {"own size, centred", [] { return Coordinates(10, 10, kResizeCenter); }, {3.4f, 6.6f}, {10, 10},
     CoordinateColor(3, 7)},
    {"own size, fitted", [] { return Coordinates(10, 10, kResizeFit); }, {3.4f, 6.6f}, {10, 10},
     CoordinateColor(3, 7)},
    {"enlarged by stretching", [] { return Coordinates(10, 10, kResizeStretch); }, {7, 9}, {20, 20},
     CoordinateColor(3, 4)},
    {"tiled: the point falls into the second tile", [] { return Coordinates(10, 10, kResizeTile); },
     {12.4f, 12.4f}, {25, 25}, CoordinateColor(2, 2)},
    {"centred: outside the part", [] { return Coordinates(10, 10, kResizeCenter); }, {5, 5},
     {30, 30}, kTransparentWhite},
    {"centred: the part's first pixel", [] { return Coordinates(10, 10, kResizeCenter); }, {10, 10},
     {30, 30}, CoordinateColor(0, 0)},
    {"fitted into a taller target: below the top margin",
     [] { return Coordinates(20, 10, kResizeFit); }, {3, 7}, {20, 20}, CoordinateColor(3, 2)},
    {"fitted into a taller target: in the top margin",
     [] { return Coordinates(20, 10, kResizeFit); }, {3, 2}, {20, 20}, kTransparentWhite},
    {"shrunk: the first pixel that shows, column by column",
     [] { return PartOf(BitmapPart(SparseBitmap(), kResizeStretch)); }, {2, 2}, {10, 10}, kGreen},
    {"shrunk: a block with nothing showing",
     [] { return PartOf(BitmapPart(SparseBitmap(), kResizeStretch)); }, {7, 7}, {10, 10}, 0x00000000},
    {"on the target's right edge", [] { return Coordinates(10, 10, kResizeStretch); }, {20, 5},
     {20, 20}, kTransparentWhite},
    {"on the target's bottom edge", [] { return Coordinates(10, 10, kResizeStretch); }, {5, 20},
     {20, 20}, kTransparentWhite},
    {"tiled part narrower than half a pixel",
     [] { return PartOf(FillPart(Solid(0xFF336699), 0, 10, kResizeTile)); }, {3, 3}, {20, 20},
     kTransparentWhite},
    {"solid fill, alpha modulated to nothing",
     [] { return PartOf(FillPart(Solid(0x80FF0000), 10, 10, kResizeStretch, 0.0f)); }, {3, 3},
     {10, 10}, 0x00FF0000},
};

class VisualPartColorTest : public testing::TestWithParam<ColorCase> {};

TEST_P(VisualPartColorTest, ColorAtPoint) {
  const ColorCase &c = GetParam();
  const RCPtr<LVisualPart> part = c.part();
  // Stops here on a null part, which the next statement would dereference.
  ASSERT_FALSE(part.IsNull());
  EXPECT_EQ(Hex(part->GetColorAtPoint(c.point, c.target)), Hex(c.expected)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(ResizeModes, VisualPartColorTest, testing::ValuesIn(kColorCases));

TEST(VisualPartTest, SizeIsTheBitmapsWhenThereIsOne) {
  // The size passed in, 40 x 40, gives way to the 6 x 3 of the bitmap.
  const LVisualPart part(L"p", CoordinateBitmap(6, 3), kResizeStretch, nullptr, {40, 40}, 1.0f,
                         nullptr);
  EXPECT_EQ(part.GetWidth(), 6);
  EXPECT_EQ(part.GetHeight(), 3);
}

TEST(VisualPartTest, PartWithNeitherBitmapNorColorizerHasNoColour) {
  const LVisualPart part(L"p", nullptr, kResizeStretch, nullptr, {4, 4}, 1.0f, nullptr);
  const std::string text = RaisedText([&] { part.GetColorAtPoint(PointT<int32_t>{1, 1}); });
  EXPECT_NE(text.find("Runtime Error"), std::string::npos) << text;
  EXPECT_NE(text.find("ZR::LVisualPart::GetColorAtPoint"), std::string::npos) << text;
  EXPECT_NE(text.find("Line 123"), std::string::npos) << text;
  // Column 3 is the last of a part 4 wide. The bounds are therefore tested before a colour is
  // looked for, or this call would raise like the one above.
  EXPECT_EQ(part.GetColorAtPoint(PointT<int32_t>{4, 0}), kTransparentWhite) << "outside: no colour needed";
}

TEST(VisualPartTest, GradientFillBecomesABitmap) {
  const RCPtr<LVisualPart> part = PartOf(FillPart(VerticalGradient(0xFF000000, 0xFFFFFFFF), 4, 8));
  ASSERT_FALSE(part->GetBitmap().IsNull());
  // Only a difference between the first and last row is asked for, so the exact shades of the
  // gradient may change.
  EXPECT_NE(part->GetColorAtPoint(PointT<int32_t>{0, 0}), part->GetColorAtPoint(PointT<int32_t>{0, 7}));
}

class VisualPartDrawTest : public PaintTest {};

TEST_F(VisualPartDrawTest, CentredSolidFillsItsOwnSizeInTheMiddle) {
  const RCPtr<LVisualPart> part = PartOf(FillPart(Solid(0xFFFF0000), 10, 10, kResizeCenter));
  EXPECT_EQ(part->Draw(mRenderer, {31, 31}), S_OK);
  // (31 - 10) / 2 = 10: the fill covers (10, 10, 10, 10).
  for (const auto &[x, y] : {std::pair{10, 10}, std::pair{19, 19}, std::pair{10, 19}}) {
    EXPECT_EQ(Hex(Pixel(x, y)), Hex(0xFFFF0000)) << x << "," << y;
  }
  // Each point lies just outside the fill, so a shift or a size wrong by one pixel shows here.
  for (const auto &[x, y] : {std::pair{9, 10}, std::pair{20, 20}, std::pair{15, 9}}) {
    EXPECT_EQ(Hex(Pixel(x, y)), Hex(0x00000000)) << x << "," << y;
  }
}

TEST_F(VisualPartDrawTest, StretchedBitmapCoversTheTarget) {
  const RCPtr<LVisualPart> part = PartOf(BitmapPart(MakeBitmap(2, 1, {kBlue, kGreen})));
  part->Draw(mRenderer, {20, 10});
  // Two pixels over 20 columns give each about 10. Columns 2 and 17 stay well away from the seam,
  // so the test does not depend on how the colours meet there; column 25 is past the target.
  EXPECT_EQ(Hex(Pixel(2, 5)), Hex(kBlue));
  EXPECT_EQ(Hex(Pixel(17, 5)), Hex(kGreen));
  EXPECT_EQ(Hex(Pixel(25, 5)), Hex(0x00000000));
}

TEST_F(VisualPartDrawTest, FullyTransparentFillDrawsNothing) {
  const RCPtr<LVisualPart> part = PartOf(FillPart(Solid(0x80FF0000), 10, 10, kResizeStretch, 0.0f));
  // Having nothing visible to paint is still success, unlike the part without any colour source in
  // the next test, which raises.
  EXPECT_EQ(part->Draw(mRenderer, {10, 10}), S_OK);
  EXPECT_EQ(Hex(Pixel(5, 5)), Hex(0x00000000));
}

TEST_F(VisualPartDrawTest, PartWithNothingToDrawRaises) {
  const LVisualPart part(L"p", nullptr, kResizeStretch, nullptr, {4, 4}, 1.0f, nullptr);
  const std::string text = RaisedText([&] { part.Draw(mRenderer, {4, 4}); });
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // prefix ends before the file extension.
  EXPECT_EQ(text.rfind("Runtime Error : ZR::LVisualPart::Draw : ZRFramework/ControlBase/VisualPart", 0), 0u)
      << text;
  EXPECT_NE(text.find("Line 307"), std::string::npos) << text;
}

}  // namespace
}  // namespace ZR::Testing
