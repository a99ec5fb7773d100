/*
 * Builds the colour fills of parts, shares equal ones through a registry and works out the colour
 * of a fill at a point. Both creation paths construct a candidate and hand it to the registry,
 * which decides which object the caller receives. The constructor normalises solid fills first, so
 * the equality, order and key methods can rely on their unused fields being zero. Painting scales
 * the fractional gradient points to the fill's size and then mixes the two colours along that
 * line.
 */
#include "ZRFramework/ControlBase/Colorizer.h"

#include <cmath>

#include "ZRFramework/ObjectBase/Exceptions.h"

namespace ZR {

namespace {

bool ComponentsEqual(const ColorRGBA &a, const ColorRGBA &b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// One step of the registry order on colours: the packed values decide first (as signed
// integers); when they do not make a less, any differing component makes a "not less" and ends
// the comparison. Returns 1 for less, 0 for not less, -1 to go on with the next field.
int CompareColorStep(const ColorRGBA &a, const ColorRGBA &b) {
  // A packed value with its top bit set counts as negative, so 0xff1c2428 sorts before 0x00ffffff.
  if (static_cast<int32_t>(a.ToARGB()) < static_cast<int32_t>(b.ToARGB())) return 1;
  // Two colours that pack alike but differ in a component give 0 in both directions, so neither
  // sorts first. The order alone therefore does not prove equality; IsEqualValue does.
  if (!ComponentsEqual(a, b)) return 0;
  return -1;
}

int CompareFloatStep(float a, float b) {
  if (a < b) return 1;
  if (a != b) return 0;
  return -1;
}

ColorRGBA WithAlphaTimes(const ColorRGBA &color, float amount) {
  return ColorRGBA(color.red, color.green, color.blue, color.alpha * amount);
}

}  // namespace

LColorizer::LColorizer(const String &name, const ColorRGBA &color, int32_t type,
                       const ColorRGBA &endColor, float startX, float startY, float endX,
                       float endY)
    : mName(name),
      mType(type),
      mColor(color),
      mEndColor(endColor),
      mStartX(startX),
      mStartY(startY),
      mEndX(endX),
      mEndY(endY) {
  if (type == kSolid) {
    // A solid colour has no gradient: equal solid colorizers must compare and key alike whatever
    // their creators passed for the unused fields.
    mEndColor = ColorRGBA();
    mStartX = mStartY = mEndX = mEndY = 0.0f;
  }
}

void LColorizer::Create(RCPtr<LColorizer> &out, const ColorRGBA &color, int32_t type,
                        const ColorRGBA &endColor, float startX, float startY, float endX,
                        float endY) {
  // The empty name marks the candidate as anonymous. The result may be an older, named object, so
  // the candidate's own fields and name must not be assumed.
  out = Registry::GetInstance().Create(RCPtr<LColorizer>(
      new LColorizer(String(), color, type, endColor, startX, startY, endX, endY)));
}

void LColorizer::CreateNamed(RCPtr<LColorizer> &out, const String &name, const ColorRGBA &color,
                             int32_t type, const ColorRGBA &endColor, float startX, float startY,
                             float endX, float endY) {
  out = Registry::GetInstance().CreateNamed(
      RCPtr<LColorizer>(new LColorizer(name, color, type, endColor, startX, startY, endX, endY)));
}

int32_t LColorizer::FindInRegistry(const LColorizer *key) {
  return Registry::GetInstance().FindInRegistry(key);
}

bool LColorizer::IsEqualValue(const LColorizer *other) const {
  if (other == nullptr) return false;
  if (mType != other->mType || !ComponentsEqual(mColor, other->mColor)) return false;
  // The constructor zeroed the gradient fields of both sides, so there is nothing left to compare.
  if (mType == kSolid) return true;
  return ComponentsEqual(mEndColor, other->mEndColor) && mStartX == other->mStartX &&
         mStartY == other->mStartY && mEndX == other->mEndX && mEndY == other->mEndY;
}

bool LColorizer::IsEqual(const LColorizer *other) const {
  return IsEqualValue(other) && mName == other->mName;
}

bool LColorizer::IsLess(const LColorizer *other) const {
  if (other == nullptr) return false;
  // Past this line both types are equal, so testing this object's type alone decides for both
  // whether gradient fields count.
  if (mType != other->mType) return mType < other->mType;
  int step = CompareColorStep(mColor, other->mColor);
  if (step >= 0) return step == 1;
  if (mType != kSolid) {
    step = CompareColorStep(mEndColor, other->mEndColor);
    if (step >= 0) return step == 1;
    const float mine[] = {mStartX, mStartY, mEndX, mEndY};
    const float theirs[] = {other->mStartX, other->mStartY, other->mEndX, other->mEndY};
    for (int i = 0; i < 4; ++i) {
      step = CompareFloatStep(mine[i], theirs[i]);
      if (step >= 0) return step == 1;
    }
  }
  // Colorizers of equal value are told apart by name only here, which keeps them next to each
  // other in the order.
  return mName < other->mName;
}

LColorizer::String LColorizer::ToString() const {
  String key = String::Format(L"%d:%s", mType, mColor.ToString().GetData());
  if (mType == kLinearGradient || mType == kRadialGradient) {
    // %f keeps six decimals, so starts of 0.1234561 and 0.1234564 give the same text though
    // IsEqualValue tells them apart.
    key += String::Format(L":%s:%f:%f:%f:%f", mEndColor.ToString().GetData(),
                          static_cast<double>(mStartX), static_cast<double>(mStartY),
                          static_cast<double>(mEndX), static_cast<double>(mEndY));
  }
  return key;
}

bool LColorizer::HasSingleColor() const {
  return mType == kSolid || ComponentsEqual(mColor, mEndColor);
}

ColorRGBA LColorizer::GetColorAt(double x, double y, double width, double height,
                                 float amount) const {
  // Tested before the type, so a radial gradient whose two colours are equal still paints instead
  // of raising.
  if (HasSingleColor()) return WithAlphaTimes(mColor, amount);
  if (mType != kLinearGradient) {
    ZR_RAISE(Domain, "Only solid colours and linear gradients can be painted",
             "ZR::LColorizer::GetColorAt");
  }
  const PointT<double> from{width * mStartX, height * mStartY};
  const PointT<double> to{width * mEndX, height * mEndY};
  return GetLinearGradientColor(WithAlphaTimes(mColor, amount), WithAlphaTimes(mEndColor, amount),
                                from, to, {x, y});
}

ColorRGBA LColorizer::GetLinearGradientColor(const ColorRGBA &first, const ColorRGBA &second,
                                             const PointT<double> &from, const PointT<double> &to,
                                             const PointT<double> &at) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double lengthSquared = dx * dx + dy * dy;
  // The negated test also catches NaN, and a zero length would divide by zero below.
  if (!(lengthSquared > 0.0) || !std::isfinite(lengthSquared)) return first;
  // Projects the point onto the gradient line; distance to the side has no effect. From (0,0) to
  // (100,0), the point (150,40) gives 15000 / 10000 = 1.5, which wraps to 0.5.
  double t = ((at.x - from.x) * dx + (at.y - from.y) * dy) / lengthSquared;
  if (!std::isfinite(t)) return first;
  // Floor, unlike truncation, also brings negative positions into range: -0.25 becomes 0.75. A
  // point exactly on the end gives 1, which wraps to 0 and shows the first colour.
  t -= std::floor(t);  // the pattern repeats beyond the end points
  const auto mix = [t](float a, float b) {
    return static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * t);
  };
  return ColorRGBA(mix(first.red, second.red), mix(first.green, second.green),
                   mix(first.blue, second.blue), mix(first.alpha, second.alpha));
}

}  // namespace ZR
