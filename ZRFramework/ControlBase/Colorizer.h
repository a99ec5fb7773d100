#pragma once
// How a part is coloured: a solid colour, a linear gradient between two colours, or a radial
// gradient. Colorizers are interned: equal colorizers are one object, and an unnamed one is named
// "*" followed by its key ("*0:0xff1c2428"), which the stored application descriptor carries.
#include <cstdint>

#include "ZRFramework/ControlBase/InternedRegistry.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/TaggableObject.h"
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LColorizer : public virtual LTaggableObject {
 public:
  using String = StringT<wchar_t, char>;
  using Registry = InternedRegistryT<LColorizer>;

  // The words of the descriptor files are "solid", "linearGradient" and "radialGradient".
  static constexpr int32_t kSolid = 0;
  static constexpr int32_t kLinearGradient = 1;
  static constexpr int32_t kRadialGradient = 2;

  // The registered colorizer with these values: an equal one that exists (named or not), else a
  // new anonymous one. Never refuses. A solid colorizer keeps zeros in place of the end colour
  // and the gradient points, whatever was passed.
  static void Create(RCPtr<LColorizer> &out, const ColorRGBA &color, int32_t type,
                     const ColorRGBA &endColor, float startX, float startY, float endX, float endY);
  // The colorizer of that name and these values: the registered one, an equal anonymous one that
  // takes the name, or a new one. Null for an empty name, a name beginning with "*", or a name
  // that is already bound to other values.
  static void CreateNamed(RCPtr<LColorizer> &out, const String &name, const ColorRGBA &color,
                          int32_t type, const ColorRGBA &endColor, float startX, float startY,
                          float endX, float endY);
  // The insertion position of a key in the registry (the upper bound in registry order).
  static int32_t FindInRegistry(const LColorizer *key);

  const String &GetName() const { return mName; }
  int32_t GetType() const { return mType; }
  const ColorRGBA &GetColor() const { return mColor; }
  const ColorRGBA &GetEndColor() const { return mEndColor; }
  // Gradient points as fractions of the filled width and height.
  PointT<float> GetStart() const { return {mStartX, mStartY}; }
  PointT<float> GetEnd() const { return {mEndX, mEndY}; }

  // Type and colour equal (exact float comparison); for gradients also the end colour and the
  // four gradient values. A null other is never equal.
  bool IsEqualValue(const LColorizer *other) const;
  // IsEqualValue, and the names equal character for character.
  bool IsEqual(const LColorizer *other) const;
  // The registry order: type, colour (packed value first), for gradients the end colour and the
  // four gradient values, then the name. A null other gives false.
  bool IsLess(const LColorizer *other) const;
  // "%d:%s" with the type and the colour's text; gradients go on with ":%s:%f:%f:%f:%f" (the
  // end colour's text, start x, start y, end x, end y).
  String ToString() const override;
  ZRRESULT ReleaseInternalReferences() override { return Registry::RemoveFromRegistry(*this); }

  // ---- How the colorizer paints a fill ----

  // True when one colour fills everything: a solid colorizer, or a gradient whose two colours
  // are equal.
  bool HasSingleColor() const;
  // The colour at a point of a fill of the given size, with every alpha multiplied by amount
  // (the part's alpha modulation). A linear gradient runs from the colour at (width x start x,
  // height x start y) to the end colour at (width x end x, height x end y) and repeats beyond
  // them; a gradient whose two points coincide paints its first colour. A radial gradient
  // cannot be painted: "Domain Error".
  ColorRGBA GetColorAt(double x, double y, double width, double height, float amount) const;
  // The colour of a repeating linear gradient at a point: the position along from -> to, taken
  // modulo 1, mixes the two colours component by component (straight, not premultiplied, alpha).
  // Coinciding points give the first colour.
  static ColorRGBA GetLinearGradientColor(const ColorRGBA &first, const ColorRGBA &second,
                                          const PointT<double> &from, const PointT<double> &to,
                                          const PointT<double> &at);

  // What the registry needs under its own names.
  bool IsValueEqual(const LColorizer *other) const { return IsEqualValue(other); }
  static bool IsSameName(const String &a, const String &b) { return a == b; }

 private:
  friend class InternedRegistryT<LColorizer>;

  LColorizer(const String &name, const ColorRGBA &color, int32_t type, const ColorRGBA &endColor,
             float startX, float startY, float endX, float endY);
  void SetInternedName(const String &name) { mName = name; }

  String mName;  // the given name, or "*" and the key
  int32_t mType;
  ColorRGBA mColor;     // the fill colour, or the gradient's start colour
  ColorRGBA mEndColor;  // the gradient's end colour
  float mStartX;
  float mStartY;
  float mEndX;
  float mEndY;
};

}  // namespace ZR
