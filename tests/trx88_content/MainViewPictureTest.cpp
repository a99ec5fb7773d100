// The main view as the program paints it: "mainControl" at 1190 x 725 made from the program's
// descriptor with its classes, painted by the cairo renderer, written as a PNG file to the
// test's output folder and read back through the program's PNG decoder. At chosen points the
// picture shows the colours that the descriptor's looks and the artwork's table give; no picture
// is stored to compare with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/trx88_content/MainViewArtwork.h"
#include "tests/trx88_content/MainViewPicturePoints.h"
#include "tests/trx88_content/SharedProgramTest.h"

namespace ZR::Testing {
namespace {

class MainViewPictureTest : public TSharedContentRootTest {
 protected:
  void SetUp() override {
    TSharedContentRootTest::SetUp();
    if (HasFatalFailure()) return;
    mRoot = OpenRoot("mainControl", kMainViewSize, 96);
    ASSERT_FALSE(mRoot.IsNull());
    mPixels = PaintToPng("mainView");
    ASSERT_FALSE(mPixels.IsNull());
  }

  void TearDown() override {
    mRoot = nullptr;
    TSharedContentRootTest::TearDown();
  }

  uint32_t PictureAt(PointT<int32_t> point) const {
    return static_cast<uint32_t>(ReadPixel<int32_t>(*mPixels, point.x, point.y));
  }

  RCPtr<LControl> mRoot;
  RCPtr<LPixelBuffer<int32_t>> mPixels;
};

TEST_F(MainViewPictureTest, ShowsTheLooksAndTheArtworkAtTheChosenPoints) {
  const std::vector<SPicturePoint> points = ChooseMainViewPoints(mRoot, DrawnArtworkPixel);
  for (const SPicturePoint &point : points) {
    const uint32_t actual = PictureAt(point.at);
    EXPECT_TRUE(ColoursMatch(actual, point.expected, kPictureTolerance))
        << point.what << " (" << point.control << ") at " << point.at.x << ", " << point.at.y
        << ": painted " << ArgbText(actual) << ", expected " << ArgbText(point.expected);
  }
  // The background is a gradient: its colour high in the view is not its colour low.
  ASSERT_GE(points.size(), 2u);
  EXPECT_FALSE(ColoursMatch(points[0].expected, points[1].expected, kPictureTolerance))
      << "the background shows one colour: " << ArgbText(points[0].expected);
  EXPECT_EQ(DebugText(), "");
}

}  // namespace
}  // namespace ZR::Testing
