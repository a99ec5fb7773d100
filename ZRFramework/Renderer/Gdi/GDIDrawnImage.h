#pragma once
// An image as the program's cairo renderers draw it, one for all of them: a number that names it
// in their caches, and, while any renderer keeps it, its premultiplied pixels. Every window has a
// renderer of its own, and the windows of one skin tree draw the same images: made once here,
// a translucent image's premultiplied copy is spent on the tree's pixel budget once, not once for
// each window. An opaque image is its own premultiplied form: cairo reads its pixels in place.
//
// The renderers hold these; each holds the image itself, so that its address names no other
// image while the renderers know it. Once nothing else holds the image, the renderers let go of
// it at the end of a paint, and it goes with its pixels.
//
// User-interface thread only, as the renderers are.
#include <cairo.h>

#include <cstdint>
#include <map>
#include <tuple>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "ZRFramework/Utilities/Graphics/PixelBudget.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"

namespace ZR {

// Whether every pixel of the rectangle of an ARGB image surface (inside it) is opaque.
bool IsSurfaceRectangleOpaque(cairo_surface_t *surface, const RectT<int32_t> &rect);

class LGDIDrawnImage : public virtual LRefCountedObject {
 public:
  // What Keep did.
  enum class KeepResult { kKept, kNoRoom, kUnmade };

  // The drawn image of this image: the one the renderers share while any of them holds it, else
  // a new one with a number never given before. The image must not be null.
  static RCPtr<LGDIDrawnImage> Get(const ConstRCPtr<LBitmap::Image> &image);
  // How many drawn images the renderers hold.
  static size_t GetLiveCount();

  ~LGDIDrawnImage() override;
  LGDIDrawnImage(const LGDIDrawnImage &) = delete;
  LGDIDrawnImage &operator=(const LGDIDrawnImage &) = delete;

  uint64_t GetNumber() const { return mNumber; }
  const LBitmap::Image *GetImage() const { return mImage.Get(); }
  // Whether nothing but this holds the image any more.
  bool IsLetGo() const { return mImage->GetRefCount() == 1; }

  // One more keeper of the premultiplied pixels, which are made for the first (a copy spent on
  // the budget, or for an opaque image a view of its own pixels). kNoRoom when the budget has no
  // room for the copy, kUnmade when it cannot be made at all (not a drawable size, or cairo
  // failed); neither counts a keeper.
  KeepResult Keep(const RCPtr<LPixelBudget> &budget);
  // One keeper fewer; the last lets go of the pixels and gives their spending back.
  void Unkeep();
  // The premultiplied pixels of the whole image; null while nothing keeps them.
  cairo_surface_t *GetSurface() const { return mSurface; }
  // The pixels the kept form costs a keeper's bound: the image's.
  uint64_t GetPixels() const;
  // Whether every pixel of the image is opaque (known once kept).
  bool IsOpaque() const { return mOpaque; }
  // Whether every pixel of the rectangle (inside the image) is opaque; the pixels must be kept.
  bool IsRectangleOpaque(const RectT<int32_t> &rect);

 private:
  LGDIDrawnImage(const ConstRCPtr<LBitmap::Image> &image, uint64_t number);
  void DropSurface();

  ConstRCPtr<LBitmap::Image> mImage;
  uint64_t mNumber;
  int32_t mKeepers = 0;
  cairo_surface_t *mSurface = nullptr;  // owned; while mKeepers > 0
  CPixelSpending mSpent;                // the copy of a translucent image
  bool mOpaque = false;
  // Of each rectangle asked about, whether every pixel of it is opaque; for the pixels kept now.
  std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, bool> mOpaqueRectangles;
};

}  // namespace ZR
