#pragma once
// The key under which a renderer caches a bitmap prepared for one destination: the bitmap
// object, the destination's width and height, how the bitmap was fitted into it, and the part of
// the destination prepared. The fitting is part of the key, so the same bitmap drawn at the same
// size as a tile and as a stretch gets two prepared copies instead of showing whichever was made
// first.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Renderer/PurgableObjectCache.h"
#include "ZRFramework/Renderer/ResizeType.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"

namespace ZR {

template <uint32_t Bits>
struct CashableBitmapDescriptor {
  ConstRCPtr<LBitmap> bitmap;
  int32_t width = 0;
  int32_t height = 0;
  ResizeType resizeType = kResizeStretch;
  // The part of the destination prepared (in its own pixels), for a renderer that prepares only
  // what the clip lets through; all of it for one that prepares the whole.
  RectT<int32_t> visible{0, 0, 0, 0};

  // The same bitmap object (not merely equal pixels) prepared for the same size, fitting and
  // part.
  bool operator==(const CashableBitmapDescriptor &other) const {
    return bitmap == other.bitmap && width == other.width && height == other.height &&
           resizeType == other.resizeType && visible.x == other.visible.x &&
           visible.y == other.visible.y && visible.width == other.visible.width &&
           visible.height == other.visible.height;
  }

  // The descriptor is its own key.
  static CashableBitmapDescriptor GetSelf(const CashableBitmapDescriptor &source) { return source; }

  // The bucket: Bits bits, from bit 4 on, of the address of the root's image (the bitmap's own
  // address when it has none), so that the cut-outs of one image share a bucket.
  static uint32_t GetHashBits(const CashableBitmapDescriptor &key) {
    uintptr_t address = reinterpret_cast<uintptr_t>(key.bitmap.Get());
    if (!key.bitmap.IsNull()) {
      const ConstRCPtr<LBitmap::Image> image = key.bitmap->GetImage();
      if (!image.IsNull()) address = reinterpret_cast<uintptr_t>(image.Get());
    }
    return static_cast<uint32_t>(address >> 4) & ((uint32_t{1} << Bits) - 1);
  }
};

// A cache of objects prepared from bitmaps (Object: the renderer's reference-counted copy).
template <class Object>
using BitmapObjectCache =
    PurgableObjectCache<Object, CashableBitmapDescriptor<8>, CashableBitmapDescriptor<8>,
                        &CashableBitmapDescriptor<8>::GetSelf, 8,
                        &CashableBitmapDescriptor<8>::GetHashBits>;

}  // namespace ZR
