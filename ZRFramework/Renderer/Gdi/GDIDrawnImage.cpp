/*
 * Keeps a process-wide table from each image to its one drawn image, and builds the cairo surface
 * that the image is painted from. Get finds or makes the table entry, and the destructor takes it
 * out again. Keep builds the surface for the first keeper and counts later ones, and the last
 * Unkeep drops it. Opacity is judged once per build for the whole image, and on demand for single
 * rectangles of a translucent one.
 */
#include "ZRFramework/Renderer/Gdi/GDIDrawnImage.h"

#include <cstddef>
#include <unordered_map>

#include "ZRFramework/Utilities/Graphics/PixelBufferPremultiplied.h"

namespace ZR {

namespace {

// The drawn images by their image. Made once and never destroyed: a renderer may let go of its
// drawn images while the program's statics are destroyed.
std::unordered_map<const LBitmap::Image *, LGDIDrawnImage *> &DrawnImages() {
  static auto *images = new std::unordered_map<const LBitmap::Image *, LGDIDrawnImage *>();
  return *images;
}

// Raised before use, so the first number given is 1.
uint64_t gLastDrawnImageNumber = 0;

// Whether every one of the count ARGB pixels from pixels on is opaque.
bool ArePixelsOpaque(const uint8_t *pixels, int32_t count) {
  for (int32_t x = 0; x < count; ++x) {
    if ((ReadArgb(pixels + size_t{4} * static_cast<size_t>(x)) >> 24) != 0xFF) return false;
  }
  return true;
}

// Whether every pixel of a straight image is opaque (and its rows lie where cairo can read them):
// its premultiplied pixels are then its own.
bool IsWhollyOpaqueImage(const LBitmap::Image &image) {
  if (image.GetRowStride() % 4 != 0 || image.GetWidth() <= 0 || image.GetHeight() <= 0 ||
      image.GetWidth() > kLargestSurfaceSide || image.GetHeight() > kLargestSurfaceSide) {
    return false;
  }
  for (int32_t y = 0; y < image.GetHeight(); ++y) {
    const uint8_t *row = image.GetPixelAddress(0, y);
    if (row == nullptr || !ArePixelsOpaque(row, image.GetWidth())) return false;
  }
  return true;
}

}  // namespace

// The walk starts at row y, byte 4 * x: with a stride of 400, the rectangle at (3, 2) begins at
// byte 2 * 400 + 12 = 812. An empty rectangle counts as opaque.
bool IsSurfaceRectangleOpaque(cairo_surface_t *surface, const RectT<int32_t> &rect) {
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char *data = cairo_image_surface_get_data(surface);
  for (int32_t y = rect.y; y < rect.y + rect.height; ++y) {
    const unsigned char *row = data + static_cast<ptrdiff_t>(y) * stride;
    if (!ArePixelsOpaque(row + size_t{4} * static_cast<size_t>(rect.x), rect.width)) return false;
  }
  return true;
}

RCPtr<LGDIDrawnImage> LGDIDrawnImage::Get(const ConstRCPtr<LBitmap::Image> &image) {
  const auto found = DrawnImages().find(image.Get());
  if (found != DrawnImages().end()) return RCPtr<LGDIDrawnImage>(found->second);
  RCPtr<LGDIDrawnImage> made(new LGDIDrawnImage(image, ++gLastDrawnImageNumber));
  // The table holds a bare pointer, not a reference, so an entry does not keep its drawn image
  // alive.
  DrawnImages().emplace(image.Get(), made.Get());
  return made;
}

size_t LGDIDrawnImage::GetLiveCount() { return DrawnImages().size(); }

LGDIDrawnImage::LGDIDrawnImage(const ConstRCPtr<LBitmap::Image> &image, uint64_t number)
    : mImage(image), mNumber(number) {}

LGDIDrawnImage::~LGDIDrawnImage() {
  DropSurface();
  // mImage is released only after this body, so the address still belongs to this image when its
  // entry is erased.
  DrawnImages().erase(mImage.Get());
}

void LGDIDrawnImage::DropSurface() {
  if (mSurface != nullptr) cairo_surface_destroy(mSurface);
  mSurface = nullptr;
  // Assigning an empty spending gives the budget back what the copy took.
  mSpent = CPixelSpending();
  mOpaqueRectangles.clear();
}

uint64_t LGDIDrawnImage::GetPixels() const {
  // Widened before multiplying: 65536 x 65536 would not fit in 32 bits.
  return static_cast<uint64_t>(mImage->GetWidth()) * static_cast<uint64_t>(mImage->GetHeight());
}

LGDIDrawnImage::KeepResult LGDIDrawnImage::Keep(const RCPtr<LPixelBudget> &budget) {
  if (mSurface == nullptr) {
    if (mImage->GetWidth() <= 0 || mImage->GetHeight() <= 0 ||
        mImage->GetWidth() > kLargestSurfaceSide || mImage->GetHeight() > kLargestSurfaceSide) {
      return KeepResult::kUnmade;
    }
    const LBitmap::Image &image = *mImage;
    mOpaque = IsWhollyOpaqueImage(image);
    if (mOpaque) {
      // Costs nothing more than the image: cairo reads its pixels where they are.
      mSurface = cairo_image_surface_create_for_data(const_cast<uint8_t *>(image.GetData()),
                                                     CAIRO_FORMAT_ARGB32, image.GetWidth(),
                                                     image.GetHeight(), image.GetRowStride());
    } else {
      // Paid before the surface is made: a 200 x 100 image costs 20000 pixels. On refusal mSurface
      // stays null, so a later Keep tries again.
      if (!mSpent.Spend(budget, GetPixels())) return KeepResult::kNoRoom;
      mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.GetWidth(), image.GetHeight());
      if (cairo_surface_status(mSurface) == CAIRO_STATUS_SUCCESS) {
        // Cairo requires a flush before its pixels are written directly and a dirty mark
        // afterwards.
        cairo_surface_flush(mSurface);
        CopyPremultiplied(image, {0, 0, image.GetWidth(), image.GetHeight()},
                          cairo_image_surface_get_data(mSurface), cairo_image_surface_get_stride(mSurface));
        cairo_surface_mark_dirty(mSurface);
      }
    }
    // Cairo reports failure through a non-null error surface, so the status is what tells.
    // Dropping it also returns the spending.
    if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS) {
      DropSurface();
      return KeepResult::kUnmade;
    }
  }
  ++mKeepers;
  return KeepResult::kKept;
}

void LGDIDrawnImage::Unkeep() {
  if (mKeepers > 0 && --mKeepers == 0) DropSurface();
}

bool LGDIDrawnImage::IsRectangleOpaque(const RectT<int32_t> &rect) {
  if (mOpaque) return true;
  // The false is a placeholder, replaced by a scan only when the rectangle is new.
  const auto [where, added] = mOpaqueRectangles.try_emplace({rect.x, rect.y, rect.width, rect.height}, false);
  if (added) where->second = IsSurfaceRectangleOpaque(mSurface, rect);
  return where->second;
}

}  // namespace ZR
