#pragma once
// What the skin-model tests share: wide texts for assertions, colorizers and visual parts made in
// one call, and bitmaps built pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/VisualPartDescriptor.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"

namespace ZR::Testing {

inline std::wstring W(const StringT<wchar_t, char> &text) { return std::wstring(text.GetData()); }

inline RCPtr<LColorizer> Solid(uint32_t argb) {
  RCPtr<LColorizer> colorizer;
  LColorizer::Create(colorizer, ColorRGBA(argb), LColorizer::kSolid, ColorRGBA(), 0, 0, 0, 0);
  return colorizer;
}

inline RCPtr<LColorizer> NamedSolid(const wchar_t *name, uint32_t argb) {
  RCPtr<LColorizer> colorizer;
  LColorizer::CreateNamed(colorizer, name, ColorRGBA(argb), LColorizer::kSolid, ColorRGBA(), 0, 0,
                          0, 0);
  return colorizer;
}

inline RCPtr<LColorizer> VerticalGradient(uint32_t from, uint32_t to) {
  RCPtr<LColorizer> colorizer;
  LColorizer::Create(colorizer, ColorRGBA(from), LColorizer::kLinearGradient, ColorRGBA(to), 0, 0,
                     0, 1);
  return colorizer;
}

// A colour-fill part of the size.
inline RCPtr<LVisualPartDescriptor> FillPart(const ConstRCPtr<LColorizer> &colorizer, int32_t width,
                                             int32_t height, ResizeType resize = kResizeStretch,
                                             float alphaModulation = 1.0f) {
  RCPtr<LVisualPartDescriptor> part;
  LVisualPartDescriptor::CreateFromColorizer(part, colorizer, {width, height}, resize,
                                             alphaModulation, ImageFileRef());
  return part;
}

// A bitmap of width x height from rows of 0xAARRGGBB values.
inline ConstRCPtr<LBitmap> MakeBitmap(int32_t width, int32_t height,
                                      const std::vector<uint32_t> &pixels) {
  BitmapInMemoryWriter writer({width, height});
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      writer.SetPixel(x, y, pixels[static_cast<size_t>(y * width + x)]);
    }
  }
  return writer.GetBitmap();
}

// A bitmap whose pixel (x, y) is opaque with red x and green y, so that a colour names its pixel.
inline ConstRCPtr<LBitmap> CoordinateBitmap(int32_t width, int32_t height) {
  std::vector<uint32_t> pixels;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      pixels.push_back(0xFF000000u | (static_cast<uint32_t>(x) << 16) |
                       (static_cast<uint32_t>(y) << 8));
    }
  }
  return MakeBitmap(width, height, pixels);
}

inline uint32_t CoordinateColor(int32_t x, int32_t y) {
  return 0xFF000000u | (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8);
}

// The part of a bitmap made at run time.
inline RCPtr<LVisualPartDescriptor> BitmapPart(const ConstRCPtr<LBitmap> &bitmap,
                                               ResizeType resize = kResizeStretch) {
  RCPtr<LVisualPartDescriptor> part;
  LVisualPartDescriptor::CreateFromBitmap(part, bitmap, resize, 1.0f, ImageFileRef());
  return part;
}

}  // namespace ZR::Testing
