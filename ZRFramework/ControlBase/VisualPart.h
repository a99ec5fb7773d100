#pragma once
// The drawable of a visual part descriptor: draws the part into a rectangle of a given size and
// answers which colour the part shows at a point there, which is how looks hit-test (a point is
// inside where the part is not fully transparent).
//
// A part draws a bitmap whenever it has one: its image, its image recoloured by its colorizer,
// or a gradient or masked fill made from its colorizer. Only a plain solid colour without image
// and mask fills a rectangle instead.
#include <cstdint>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/VisualPartDescriptor.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Renderer/Renderer.h"
#include "ZRFramework/Renderer/ResizeType.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/SizeT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LVisualPart : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;

  // A part of the bitmap's size when a bitmap is given, else of the given size. A colorizer
  // recolours the bitmap or the mask, or becomes a gradient bitmap; a solid colorizer without
  // bitmap and mask stays a plain fill. Without a colorizer a bitmap is drawn as it is.
  LVisualPart(const String &name, const ConstRCPtr<LBitmap> &bitmap, ResizeType resize,
              const ConstRCPtr<LColorizer> &colorizer, const SizeT<int32_t> &size,
              float alphaModulation, const ConstRCPtr<LBitmap> &mask);

  // The part of a descriptor: its image is loaded into the descriptor once and kept there, its
  // mask is loaded for this part only. Null for no descriptor. When the image or the mask the
  // descriptor names cannot be loaded, the part has neither bitmap nor colorizer, draws nothing
  // and shows opaque white over its rectangle, so that its control still takes the pointer there
  // (IsImageMissing).
  static void Create(RCPtr<LVisualPart> &out, ConstRCPtr<LVisualPartDescriptor> descriptor);
  // The rectangle of an image file as a bitmap (the whole image for a width or height of 0 or
  // less); null when the image cannot be loaded.
  static void LoadBitmap(ConstRCPtr<LBitmap> &out, const ImageFileRef &image);

  // Draws the part into (0, 0, width, height) at the renderer's origin, the size rounded to whole
  // pixels. A part with neither bitmap nor colorizer cannot be drawn: "Runtime Error", unless it
  // stands for a missing image, which draws nothing. Returns 0.
  virtual ZRRESULT Draw(const RCPtr<LRenderer> &renderer, const SizeT<float> &target) const;

  // The colour (0xAARRGGBB) of a pixel at the part's own size; transparent white outside it, and
  // opaque white inside it for a missing image. Without a bitmap only a solid colorizer has a
  // colour: "Runtime Error" otherwise.
  uint32_t GetColorAtPoint(const PointT<int32_t> &point) const;
  // The colour at a point of a target rectangle of the given size, mapped into the part as the
  // part's resize mode draws it; where the part is shrunk, the first pixel that is not fully
  // transparent among those the point covers. A missing image shows opaque white over the whole
  // target.
  uint32_t GetColorAtPoint(const PointT<float> &point, const SizeT<float> &target) const;

  // Breaks the cycle with the descriptor that keeps this part, once neither is held by anything
  // else: the descriptor lets go of it, and both go.
  ZRRESULT ReleaseInternalReferences() override;

  const String &GetName() const { return mName; }
  const ConstRCPtr<LBitmap> &GetBitmap() const { return mBitmap; }
  int32_t GetWidth() const { return mWidth; }
  int32_t GetHeight() const { return mHeight; }
  ResizeType GetResize() const { return mResize; }
  const ConstRCPtr<LColorizer> &GetColorizer() const { return mColorizer; }
  float GetAlphaModulation() const { return mAlphaModulation; }
  const ConstRCPtr<LBitmap> &GetMask() const { return mMask; }
  const ConstRCPtr<LVisualPartDescriptor> &GetDescriptor() const { return mDescriptor; }
  // Whether the part stands for an image or mask that could not be loaded.
  bool IsImageMissing() const { return mImageMissing; }

 private:
  // The first pixel that is not fully transparent in the block of source pixels that a point
  // of a shrunk part covers.
  uint32_t ScanBlock(float x, float y, float width, float height) const;

  String mName;
  ConstRCPtr<LBitmap> mBitmap;
  int32_t mWidth;
  int32_t mHeight;
  ResizeType mResize;
  ConstRCPtr<LColorizer> mColorizer;
  float mAlphaModulation;
  ConstRCPtr<LBitmap> mMask;
  ConstRCPtr<LVisualPartDescriptor> mDescriptor;
  bool mImageMissing = false;
};

}  // namespace ZR
