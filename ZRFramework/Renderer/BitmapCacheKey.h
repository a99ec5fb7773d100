#pragma once
// The key under which a renderer caches a bitmap prepared for one destination: the image drawn
// from and the rectangle of it drawn, the destination's width and height, how the picture was
// fitted into it, and the part of the destination prepared. The image is named by a number the
// renderers give each image they draw and never give again, so that a key keeps no image alive
// and never names an image made later at a freed one's address. The fitting is part of the key,
// so the same picture drawn at the same size as a tile and as a stretch gets two prepared copies
// instead of showing whichever was made first.
#include <cstdint>

#include "ZRFramework/Renderer/PurgableObjectCache.h"
#include "ZRFramework/Renderer/ResizeType.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"

namespace ZR {

template <uint32_t Bits>
struct CashableBitmapDescriptor {
  uint64_t image = 0;
  // The rectangle of the image the bitmap shows: two bitmaps showing the same rectangle of one
  // image draw the same picture.
  RectT<int32_t> source{0, 0, 0, 0};
  int32_t width = 0;
  int32_t height = 0;
  ResizeType resizeType = kResizeStretch;
  // The part of the destination prepared (in its own pixels), for a renderer that prepares only
  // what the clip lets through; all of it for one that prepares the whole.
  RectT<int32_t> visible{0, 0, 0, 0};

  bool operator==(const CashableBitmapDescriptor &other) const {
    return image == other.image && source == other.source && width == other.width &&
           height == other.height && resizeType == other.resizeType && visible == other.visible;
  }

  // The descriptor is its own key.
  static CashableBitmapDescriptor GetSelf(const CashableBitmapDescriptor &source) { return source; }

  // The bucket: the low Bits bits of the image's number, so that the cut-outs of one image share
  // a bucket and images drawn one after the other spread over them.
  static uint32_t GetHashBits(const CashableBitmapDescriptor &key) {
    return static_cast<uint32_t>(key.image) & ((uint32_t{1} << Bits) - 1);
  }
};

// A cache of objects prepared from bitmaps (Object: the renderer's reference-counted copy).
template <class Object>
using BitmapObjectCache =
    PurgableObjectCache<Object, CashableBitmapDescriptor<8>, CashableBitmapDescriptor<8>,
                        &CashableBitmapDescriptor<8>::GetSelf, 8,
                        &CashableBitmapDescriptor<8>::GetHashBits>;

}  // namespace ZR
