// Colorizers: canonical keys to the character, interning of solid colours and gradients, the
// registry order, and the colours a colorizer paints.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "tests/support/StringText.h"

namespace ZR {
namespace {

using Registry = LColorizer::Registry;

using Testing::W;

// "#RRGGBBAA" as the application descriptor writes colours.
ColorRGBA FromDescriptor(uint32_t rrggbbaa) {
  return ColorRGBA((rrggbbaa >> 8) | (rrggbbaa << 24));
}

const ColorRGBA kDark = FromDescriptor(0x1C2428FF);
const ColorRGBA kDarkEnd = FromDescriptor(0x20161CFF);
const ColorRGBA kRed(1.0f, 0.0f, 0.0f, 1.0f);
const ColorRGBA kBlue(0.0f, 0.0f, 1.0f, 1.0f);

RCPtr<LColorizer> Make(const ColorRGBA &color, int32_t type = LColorizer::kSolid,
                       const ColorRGBA &end = ColorRGBA(), float sx = 0, float sy = 0, float ex = 0,
                       float ey = 0) {
  RCPtr<LColorizer> out;
  LColorizer::Create(out, color, type, end, sx, sy, ex, ey);
  return out;
}

RCPtr<LColorizer> MakeNamed(const wchar_t *name, const ColorRGBA &color,
                            int32_t type = LColorizer::kSolid, const ColorRGBA &end = ColorRGBA(),
                            float sx = 0, float sy = 0, float ex = 0, float ey = 0) {
  RCPtr<LColorizer> out;
  LColorizer::CreateNamed(out, name, color, type, end, sx, sy, ex, ey);
  return out;
}

// Every test leaves the registry empty: colorizers leave it with their last holder.
class ColorizerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Registry::GetInstance().GetCount(), 0); }
  void TearDown() override { EXPECT_EQ(Registry::GetInstance().GetCount(), 0); }
};

TEST_F(ColorizerTest, KeysAreWrittenExactlyAsStored) {
  struct Case {
    RCPtr<LColorizer> colorizer;
    const wchar_t *key;
  } const cases[] = {
      {Make(kDark), L"0:0xff1c2428"},
      {Make(kDark, LColorizer::kLinearGradient, kDarkEnd, 0, 0, 0, 1),
       L"1:0xff1c2428:0xff20161c:0.000000:0.000000:0.000000:1.000000"},
      {Make(kDark, LColorizer::kLinearGradient, kDarkEnd, 0.5f, 0, 1, 0.25f),
       L"1:0xff1c2428:0xff20161c:0.500000:0.000000:1.000000:0.250000"},
      {Make(kRed, LColorizer::kRadialGradient, kBlue, 0.5f, 0.5f, 1, 1),
       L"2:0xffff0000:0xff0000ff:0.500000:0.500000:1.000000:1.000000"},
      // 0.5 x 255 = 127.5 shows truncated.
      {Make(ColorRGBA(0.5f, 0.0f, 1.0f, 0.5f)), L"0:0x7f7f00ff"},
      // A solid colour ignores what was passed for the gradient.
      {Make(kRed, LColorizer::kSolid, kBlue, 0.1f, 0.2f, 0.3f, 0.4f), L"0:0xffff0000"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(W(c.colorizer->ToString()), c.key);
    EXPECT_EQ(W(c.colorizer->GetName()), std::wstring(L"*") + c.key);
  }
}

TEST_F(ColorizerTest, EqualValuesGiveOneObject) {
  const RCPtr<LColorizer> first = Make(kDark);
  const RCPtr<LColorizer> second = Make(kDark);
  EXPECT_EQ(first, second);
  EXPECT_EQ(W(first->GetName()), L"*0:0xff1c2428");
  // A solid colour made with leftovers in the gradient fields is the same colorizer.
  const RCPtr<LColorizer> leftovers = Make(kDark, LColorizer::kSolid, kDarkEnd, 1, 1, 1, 1);
  EXPECT_EQ(leftovers, first);
  EXPECT_EQ(leftovers->GetEndColor(), ColorRGBA());
  EXPECT_EQ(leftovers->GetStart(), (PointT<float>{0.0f, 0.0f}));
  // A gradient differs from the solid colour of its first colour.
  EXPECT_FALSE(Make(kDark, LColorizer::kLinearGradient, kDark, 0, 0, 0, 1) == first);
  EXPECT_EQ(Registry::GetInstance().GetCount(), 1);
}

TEST_F(ColorizerTest, NamingBindsANameToOneValue) {
  const RCPtr<LColorizer> anonymous = Make(kRed);
  const RCPtr<LColorizer> named = MakeNamed(L"Red", kRed);
  EXPECT_EQ(named, anonymous);
  EXPECT_EQ(W(anonymous->GetName()), L"Red");
  EXPECT_EQ(Make(kRed), named);
  EXPECT_TRUE(MakeNamed(L"Red", kBlue).IsNull());
  EXPECT_EQ(MakeNamed(L"Red", kRed), named);
  for (const wchar_t *refused : {L"", L"*", L"*0:0xffff0000"}) {
    EXPECT_TRUE(MakeNamed(refused, kRed).IsNull()) << refused;
  }
  // Names compare case-sensitively.
  const RCPtr<LColorizer> other = MakeNamed(L"red", kRed);
  ASSERT_FALSE(other.IsNull());
  EXPECT_FALSE(other == named);
  EXPECT_TRUE(other->IsEqualValue(named.Get()));
  EXPECT_FALSE(other->IsEqual(named.Get()));
  EXPECT_TRUE(named->IsEqual(named.Get()));
  EXPECT_EQ(Registry::GetInstance().GetCount(), 2);
}

TEST_F(ColorizerTest, ValueEqualityLooksAtTheGradientOnlyForGradients) {
  const RCPtr<LColorizer> gradient = Make(kRed, LColorizer::kLinearGradient, kBlue, 0, 0, 1, 0);
  struct Case {
    RCPtr<LColorizer> other;
    bool equal;
  } const cases[] = {
      {Make(kRed, LColorizer::kLinearGradient, kBlue, 0, 0, 1, 0), true},
      {Make(kRed, LColorizer::kLinearGradient, kBlue, 0, 0, 1, 0.5f), false},
      {Make(kRed, LColorizer::kLinearGradient, kRed, 0, 0, 1, 0), false},
      {Make(kRed, LColorizer::kRadialGradient, kBlue, 0, 0, 1, 0), false},
      {Make(kRed), false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(gradient->IsEqualValue(c.other.Get()), c.equal) << W(c.other->ToString());
  EXPECT_FALSE(gradient->IsEqualValue(nullptr));
  EXPECT_FALSE(gradient->IsLess(nullptr));
}

TEST_F(ColorizerTest, RegistryOrderComparesPackedColoursAsSignedNumbers) {
  // Opaque colours pack to 0xFF......, negative as signed numbers, so they sort before
  // transparent ones.
  const RCPtr<LColorizer> opaque = Make(kRed);
  const RCPtr<LColorizer> transparent = Make(ColorRGBA(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(opaque->IsLess(transparent.Get()));
  EXPECT_FALSE(transparent->IsLess(opaque.Get()));
  // Type first.
  const RCPtr<LColorizer> gradient = Make(kRed, LColorizer::kLinearGradient, kBlue, 0, 0, 1, 0);
  EXPECT_TRUE(transparent->IsLess(gradient.Get()));
  // Equal packed values but different components: neither is less, whatever the names.
  const RCPtr<LColorizer> nearRed = Make(ColorRGBA(0.999f, 0.0f, 0.0f, 1.0f));
  ASSERT_EQ(nearRed->GetColor().ToARGB(), kRed.ToARGB());
  EXPECT_FALSE(nearRed->IsLess(opaque.Get()));
  EXPECT_FALSE(opaque->IsLess(nearRed.Get()));
  // Gradient points in order start x, start y, end x, end y.
  const RCPtr<LColorizer> later = Make(kRed, LColorizer::kLinearGradient, kBlue, 0, 0, 1, 0.5f);
  EXPECT_TRUE(gradient->IsLess(later.Get()));
  EXPECT_FALSE(later->IsLess(gradient.Get()));
  // The registry stays sorted in that order, and a search finds the upper bound.
  const Registry &registry = Registry::GetInstance();
  for (int32_t i = 1; i < registry.GetCount(); ++i) {
    EXPECT_FALSE(registry.GetAt(i)->IsLess(registry.GetAt(i - 1).Get())) << i;
  }
  EXPECT_EQ(LColorizer::FindInRegistry(nullptr), 0);
  const int32_t position = LColorizer::FindInRegistry(gradient.Get());
  EXPECT_EQ(registry.GetAt(position - 1), gradient);
}

TEST_F(ColorizerTest, TheNameDecidesOrderLastByCodeUnits) {
  const RCPtr<LColorizer> upper = MakeNamed(L"Z", kRed);
  const RCPtr<LColorizer> lower = MakeNamed(L"a", kRed);
  EXPECT_TRUE(upper->IsLess(lower.Get()));  // 'Z' (0x5A) before 'a' (0x61)
  EXPECT_FALSE(lower->IsLess(upper.Get()));
}

TEST_F(ColorizerTest, AColorizerLeavesTheRegistryWithItsLastHolder) {
  const ColorRGBA color(0.25f, 0.5f, 0.75f, 1.0f);
  {
    const RCPtr<LColorizer> colorizer = Make(color);
    EXPECT_EQ(Registry::GetInstance().GetCount(), 1);
    EXPECT_EQ(colorizer->GetInternalRefCount(), 1);
  }
  EXPECT_EQ(Registry::GetInstance().GetCount(), 0);
}

// ---- Painting ----

void ExpectColorNear(const ColorRGBA &actual, const ColorRGBA &expected, const std::string &where) {
  EXPECT_NEAR(actual.red, expected.red, 1e-6) << where;
  EXPECT_NEAR(actual.green, expected.green, 1e-6) << where;
  EXPECT_NEAR(actual.blue, expected.blue, 1e-6) << where;
  EXPECT_NEAR(actual.alpha, expected.alpha, 1e-6) << where;
}

TEST_F(ColorizerTest, ASingleColourFillsEverythingWithItsAlphaModulated) {
  const RCPtr<LColorizer> solid = Make(ColorRGBA(0.2f, 0.4f, 0.6f, 0.8f));
  const RCPtr<LColorizer> flat = Make(kBlue, LColorizer::kLinearGradient, kBlue, 0, 0, 1, 1);
  EXPECT_TRUE(solid->HasSingleColor());
  EXPECT_TRUE(flat->HasSingleColor());
  ExpectColorNear(solid->GetColorAt(3, 4, 10, 10, 0.5f), ColorRGBA(0.2f, 0.4f, 0.6f, 0.4f),
                  "solid");
  ExpectColorNear(flat->GetColorAt(9, 9, 10, 10, 1.0f), kBlue, "flat gradient");
}

TEST_F(ColorizerTest, ALinearGradientRunsBetweenItsPointsAndRepeatsBeyondThem) {
  // Vertical, from red at the top to blue at the bottom of a 40 x 100 fill.
  const RCPtr<LColorizer> vertical = Make(kRed, LColorizer::kLinearGradient, kBlue, 0, 0, 0, 1);
  EXPECT_FALSE(vertical->HasSingleColor());
  struct Case {
    double x;
    double y;
    float blue;  // red is 1 - blue
  } const cases[] = {
      {0, 0, 0.0f},    {39, 0, 0.0f},   {20, 25, 0.25f},
      {0, 50, 0.5f},   {5, 125, 0.25f},  // beyond the end: the pattern starts again
      {5, -25, 0.75f},                   // before the start too
  };
  for (const Case &c : cases) {
    ExpectColorNear(vertical->GetColorAt(c.x, c.y, 40, 100, 0.5f),
                    ColorRGBA(1.0f - c.blue, 0.0f, c.blue, 0.5f),
                    std::to_string(c.x) + "," + std::to_string(c.y));
  }
  // A diagonal gradient over a non-square fill: its points scale with width and height.
  const RCPtr<LColorizer> diagonal = Make(kRed, LColorizer::kLinearGradient, kBlue, 0, 0, 1, 1);
  // (200, 0) projects to 0.8 of the way from (0, 0) to (200, 100).
  ExpectColorNear(diagonal->GetColorAt(200, 0, 200, 100, 1.0f), ColorRGBA(0.2f, 0.0f, 0.8f, 1.0f),
                  "diagonal");
  // Coinciding points paint the first colour.
  const RCPtr<LColorizer> point =
      Make(kRed, LColorizer::kLinearGradient, kBlue, 0.5f, 0.5f, 0.5f, 0.5f);
  ExpectColorNear(point->GetColorAt(1, 1, 10, 10, 1.0f), kRed, "point");
}

TEST_F(ColorizerTest, ARadialGradientCannotBePainted) {
  const RCPtr<LColorizer> radial = Make(kRed, LColorizer::kRadialGradient, kBlue, 0.5f, 0.5f, 1, 1);
  EXPECT_THROW(radial->GetColorAt(1, 1, 10, 10, 1.0f), std::domain_error);
}

}  // namespace
}  // namespace ZR
