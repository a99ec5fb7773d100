#include "ZRFramework/ControlBase/VisualPart.h"

#include <algorithm>
#include <cmath>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Renderer/RendererServices.h"

namespace ZR {

namespace {

constexpr uint32_t kTransparentWhite = 0x00FFFFFF;
// What a part whose image is missing answers over its rectangle.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
// Target sizes closer than this to the part's own size draw the part unscaled.
constexpr float kSameSizeTolerance = 1.1920929e-6f;
// Part sizes are taken as floats only within the range where floats hold every whole number.
constexpr float kLargestFloatSize = 8388608.0f;
// Relative tolerance of the block scan's flooring.
constexpr float kFloorTolerance = 1.0f / 8388608.0f;

int32_t TruncateToInt32(float value) {
  if (std::isnan(value)) return INT32_MIN;
  if (value <= -2147483648.0f) return INT32_MIN;
  if (value >= 2147483648.0f) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// Floors a block edge, letting a value that lies just below a whole number through float error
// count as that number.
int32_t FloorWithTolerance(float value) {
  if (value >= 0) return TruncateToInt32(value + value * kFloorTolerance);
  return TruncateToInt32(value - (value * kFloorTolerance + 1.0f));
}

bool HasAlpha(uint32_t argb) { return (argb >> 24) != 0; }

}  // namespace

LVisualPart::LVisualPart(const String &name, const ConstRCPtr<LBitmap> &bitmap, ResizeType resize,
                         const ConstRCPtr<LColorizer> &colorizer, const SizeT<int32_t> &size,
                         float alphaModulation, const ConstRCPtr<LBitmap> &mask)
    : mName(name),
      mBitmap(bitmap),
      mWidth(bitmap.IsNull() ? size.width : bitmap->GetSize().width),
      mHeight(bitmap.IsNull() ? size.height : bitmap->GetSize().height),
      mResize(resize),
      mColorizer(colorizer),
      mAlphaModulation(alphaModulation),
      mMask(mask) {
  if (!colorizer.IsNull() &&
      (!bitmap.IsNull() || !mask.IsNull() || colorizer->GetType() != LColorizer::kSolid)) {
    // Recoloured once here; the renderer caches the scaled forms.
    mBitmap = LBitmap::ApplyColorizer(colorizer, alphaModulation, {mWidth, mHeight}, bitmap, mask);
  }
}

void LVisualPart::Create(RCPtr<LVisualPart> &out, ConstRCPtr<LVisualPartDescriptor> descriptor) {
  out = nullptr;
  if (descriptor.IsNull()) return;
  const ImageFileRef &image = descriptor->GetImage();
  if (!image.file.IsEmpty() && descriptor->mBitmap.IsNull()) {
    LoadBitmap(descriptor->mBitmap, image);
  }
  ConstRCPtr<LBitmap> mask;
  if (!descriptor->GetMask().file.IsEmpty()) LoadBitmap(mask, descriptor->GetMask());
  // A part whose image or mask cannot be loaded (the bitmap cache names the file once) draws
  // nothing, so that the rest of its look and window paint as they would without it, and takes
  // the pointer over its rectangle as it would with its image.
  if ((!image.file.IsEmpty() && descriptor->mBitmap.IsNull()) ||
      (!descriptor->GetMask().file.IsEmpty() && mask.IsNull())) {
    out = new LVisualPart(descriptor->GetName(), nullptr, descriptor->GetResize(), nullptr,
                          {descriptor->GetWidth(), descriptor->GetHeight()},
                          descriptor->GetAlphaModulation(), nullptr);
    out->mImageMissing = true;
    out->mDescriptor = descriptor;
    return;
  }
  out = new LVisualPart(descriptor->GetName(), descriptor->mBitmap, descriptor->GetResize(),
                        descriptor->GetColorizer(),
                        {descriptor->GetWidth(), descriptor->GetHeight()},
                        descriptor->GetAlphaModulation(), mask);
  out->mDescriptor = descriptor;
}

void LVisualPart::LoadBitmap(ConstRCPtr<LBitmap> &out, const ImageFileRef &image) {
  // A part of the skin tree the windows are drawn from takes only the image the tree's load
  // counted for its file; without a tree (a tool's or a test's drawing) the decoder's own bounds
  // hold.
  const RCPtr<LPixelBudget> tree = GetDrawingPixelBudget();
  const ConstRCPtr<LBitmap> loaded = tree.IsNull() ? LBitmap::LoadCached(image.file)
                                                   : LBitmap::LoadCounted(image.file, *tree);
  out = loaded.IsNull() ? ConstRCPtr<LBitmap>()
                        : loaded->CreateSubBitmap(image.x, image.y, image.width, image.height);
}

ZRRESULT LVisualPart::Draw(const RCPtr<LRenderer> &renderer, const SizeT<float> &target) const {
  if (mImageMissing) return S_OK;
  const int32_t width = RoundToInt32(target.width);
  const int32_t height = RoundToInt32(target.height);
  if (!mBitmap.IsNull()) {
    renderer->DrawBitmap(mBitmap, {0, 0, width, height}, mResize);
    return S_OK;
  }
  if (mColorizer.IsNull()) {
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LVisualPart::Draw", 307);
  }
  ColorRGBA color = mColorizer->GetColor();
  color.alpha *= mAlphaModulation;
  if (!(color.alpha > 0.0f)) return S_OK;
  RectT<int32_t> rect{0, 0, width, height};
  if (mResize == kResizeCenter) rect = {(width - mWidth) / 2, (height - mHeight) / 2, mWidth, mHeight};
  renderer->FillRectangle(rect, color, true);
  return S_OK;
}

uint32_t LVisualPart::GetColorAtPoint(const PointT<int32_t> &point) const {
  if (point.x < 0 || point.x >= mWidth || point.y < 0 || point.y >= mHeight) return kTransparentWhite;
  if (mImageMissing) return kOpaqueWhite;
  if (!mBitmap.IsNull()) return mBitmap->GetPixel(point.x, point.y).ToARGB();
  if (mColorizer.IsNull()) {
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LVisualPart::GetColorAtPoint", 123);
  }
  if (mColorizer->GetType() == LColorizer::kLinearGradient) {
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LVisualPart::GetColorAtPoint", 108);
  }
  if (mColorizer->GetType() == LColorizer::kRadialGradient) {
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LVisualPart::GetColorAtPoint", 113);
  }
  ColorRGBA color = mColorizer->GetColor();
  color.alpha *= mAlphaModulation;
  return color.ToARGB();
}

uint32_t LVisualPart::GetColorAtPoint(const PointT<float> &point, const SizeT<float> &target) const {
  const float w = std::clamp(static_cast<float>(mWidth), -kLargestFloatSize, kLargestFloatSize);
  const float h = std::clamp(static_cast<float>(mHeight), -kLargestFloatSize, kLargestFloatSize);
  const float x = point.x;
  const float y = point.y;
  // A control whose image could not be loaded still takes the pointer where the part lies, as it
  // would with its image: a damaged image must not leave a button dead to the mouse.
  if (mImageMissing) {
    return x >= 0 && x < target.width && y >= 0 && y < target.height ? kOpaqueWhite : kTransparentWhite;
  }
  if (std::fabs(target.width - w) < kSameSizeTolerance &&
      std::fabs(target.height - h) < kSameSizeTolerance) {
    return GetColorAtPoint(PointT<int32_t>{RoundToInt32(x), RoundToInt32(y)});
  }
  if (!(x >= 0 && x < target.width && y >= 0 && y < target.height)) return kTransparentWhite;
  const float t = w / target.width;
  const float u = h / target.height;
  const auto pixel = [this](float px, float py) {
    return GetColorAtPoint(PointT<int32_t>{TruncateToInt32(px), TruncateToInt32(py)});
  };
  const auto stretch = [&]() {
    if (target.width >= w && target.height >= h) return pixel(t * x, u * y);
    return ScanBlock(t * x, u * y, std::max(1.0f, t), std::max(1.0f, u));
  };
  switch (mResize) {
    case kResizeStretch:
      return stretch();
    case kResizeTile: {
      const int32_t tileWidth = TruncateToInt32(w + 0.5f);
      const int32_t tileHeight = TruncateToInt32(h + 0.5f);
      // A part less than half a pixel across has no tile to repeat.
      if (tileWidth == 0 || tileHeight == 0) return kTransparentWhite;
      return GetColorAtPoint(PointT<int32_t>{TruncateToInt32(x + 0.5f) % tileWidth,
                                             TruncateToInt32(y + 0.5f) % tileHeight});
    }
    case kResizeCenter:
      return GetColorAtPoint(PointT<int32_t>{RoundToInt32(x - (target.width - w) * 0.5f),
                                             RoundToInt32(y - (target.height - h) * 0.5f)});
    case kResizeFit: {
      if (h * target.width == w * target.height) return stretch();
      float scale = 0;
      float offsetX = 0;
      float offsetY = 0;
      if (t > u) {
        scale = t;
        offsetY = (target.height * t - h) * 0.5f;
      } else {
        scale = u;
        offsetX = (target.width * u - w) * 0.5f;
      }
      if (scale <= 1.0f) return pixel(scale * x - offsetX, scale * y - offsetY);
      return ScanBlock(scale * x - offsetX, scale * y - offsetY, scale, scale);
    }
    default:
      ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LVisualPart::GetColorAtPoint", 254);
  }
}

uint32_t LVisualPart::ScanBlock(float x, float y, float width, float height) const {
  const int32_t left = FloorWithTolerance(x);
  const int32_t top = FloorWithTolerance(y);
  const int32_t right = FloorWithTolerance(x + width);
  const int32_t bottom = FloorWithTolerance(y + height);
  if (left >= right || top >= bottom) return kTransparentWhite;
  // Only the part's own pixels can have a colour: the visit is limited to them, which leaves the
  // answer as it is (every pixel outside is transparent) however large the block.
  const int32_t firstColumn = std::max(left, 0);
  const int32_t endColumn = std::min(right, mWidth);
  const int32_t firstRow = std::max(top, 0);
  const int32_t endRow = std::min(bottom, mHeight);
  for (int32_t column = firstColumn; column < endColumn; ++column) {
    for (int32_t row = firstRow; row < endRow; ++row) {
      const uint32_t color = GetColorAtPoint(PointT<int32_t>{column, row});
      if (HasAlpha(color)) return color;
    }
  }
  // Nothing shows: the answer is the last pixel of the block, transparent either way.
  return GetColorAtPoint(PointT<int32_t>{right - 1, bottom - 1});
}

ZRRESULT LVisualPart::ReleaseInternalReferences() {
  if (GetInternalRefCount() == 0) return S_FALSE;
  if (!mDescriptor.IsNull() && mDescriptor->mVisualPart.Get() == this) {
    // The descriptor keeps its part for as long as anything holds it, so that the part is drawn
    // again as it is, never made and recoloured anew.
    if (mDescriptor->GetRefCount() > mDescriptor->GetInternalRefCount()) return E_FAIL;
    // Nothing holds either: the descriptor lets go, and this part's release, going on from here,
    // ends it; its reference to the descriptor, a plain one now, then lets the descriptor go too.
    mDescriptor->DropVisualPart();
  }
  return S_OK;
}

}  // namespace ZR
