#include "ZRFramework/Renderer/Gdi/GDIRenderContextInfo.h"

#include <algorithm>

#include "ZRFramework/Utilities/Graphics/PixelBuffer.h"
#include "ZRFramework/Utilities/Graphics/PixelBufferPremultiplied.h"

namespace ZR {

// ---- LGDIRendererOffscreenSurface ----

LGDIRendererOffscreenSurface::LGDIRendererOffscreenSurface(RenderWindowHandle window,
                                                           const SizeT<int32_t> &size)
    : mWindow(window) {
  Resize(size);
}

LGDIRendererOffscreenSurface::~LGDIRendererOffscreenSurface() { Destroy(); }

void LGDIRendererOffscreenSurface::Destroy() {
  if (mGraphics != nullptr) cairo_destroy(mGraphics);
  if (mBitmap != nullptr) cairo_surface_destroy(mBitmap);
  mGraphics = nullptr;
  mBitmap = nullptr;
  mClearPending = false;
  mHasDeviceClip = false;
}

ZRRESULT LGDIRendererOffscreenSurface::Resize(const SizeT<int32_t> &size) {
  return Resize(size, nullptr);
}

ZRRESULT LGDIRendererOffscreenSurface::Resize(const SizeT<int32_t> &size,
                                              cairo_surface_t *copiedTo) {
  Destroy();
  const int32_t width = std::max(size.width, 1);
  const int32_t height = std::max(size.height, 1);
  // cairo refuses sizes it cannot hold with a surface in an error state, on which drawing does
  // nothing; that is all a window too large to draw gets.
  if (copiedTo != nullptr) {
    mBitmap = cairo_surface_create_similar_image(copiedTo, CAIRO_FORMAT_ARGB32, width, height);
    // Only an image surface can be drawn on and read here; anything else is given up.
    if (cairo_surface_get_type(mBitmap) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(mBitmap) != CAIRO_FORMAT_ARGB32) {
      cairo_surface_destroy(mBitmap);
      mBitmap = nullptr;
    }
  }
  // A display that cannot share memory gives a plain image; it is not asked again.
  mMadeForCopies = copiedTo != nullptr;
  if (mBitmap == nullptr) mBitmap = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  mGraphics = cairo_create(mBitmap);
  // Shapes are drawn without smoothing, so that edges land on whole pixels as the skins expect.
  cairo_set_antialias(mGraphics, CAIRO_ANTIALIAS_NONE);
  return S_OK;
}

void LGDIRendererOffscreenSurface::Clear() { mClearPending = true; }

bool LGDIRendererOffscreenSurface::IsCoveredWithinClip(const RectT<double> &rect) const {
  const SizeT<int32_t> size = GetSize();
  const auto covers = [&](const RectT<double> &r) {
    return r.x <= 0 && r.y <= 0 && r.x + r.width >= size.width && r.y + r.height >= size.height;
  };
  return mHasDeviceClip && covers(mDeviceClip) && covers(rect);
}

void LGDIRendererOffscreenSurface::FinishPendingClear() const {
  if (!mClearPending) return;
  mClearPending = false;
  if (cairo_surface_status(mBitmap) != CAIRO_STATUS_SUCCESS) return;
  cairo_surface_flush(mBitmap);
  unsigned char *data = cairo_image_surface_get_data(mBitmap);
  const int stride = cairo_image_surface_get_stride(mBitmap);
  const int height = cairo_image_surface_get_height(mBitmap);
  std::fill(data, data + static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
  cairo_surface_mark_dirty(mBitmap);
}

SizeT<int32_t> LGDIRendererOffscreenSurface::GetSize() const {
  if (cairo_surface_status(mBitmap) != CAIRO_STATUS_SUCCESS) return {0, 0};
  return {cairo_image_surface_get_width(mBitmap), cairo_image_surface_get_height(mBitmap)};
}

uint32_t LGDIRendererOffscreenSurface::GetPixel(int32_t x, int32_t y) const {
  const SizeT<int32_t> size = GetSize();
  if (x < 0 || y < 0 || x >= size.width || y >= size.height) return 0;
  FinishPendingClear();
  cairo_surface_flush(mBitmap);
  const unsigned char *data = cairo_image_surface_get_data(mBitmap);
  const int stride = cairo_image_surface_get_stride(mBitmap);
  return UnpremultiplyArgb(ReadArgb(data + static_cast<size_t>(y) * static_cast<size_t>(stride) +
                                    4 * static_cast<size_t>(x)));
}

// ---- LGDIRenderContextInfo ----

LGDIRenderContextInfo::LGDIRenderContextInfo(const RectT<int32_t> &viewport,
                                             RenderWindowHandle window, bool offscreen)
    : LRenderContextInfo(viewport, window, offscreen),
      mFrontSurface(new Surface(window, {viewport.width, viewport.height})) {}

const RCPtr<LGDIRenderContextInfo::Surface> &LGDIRenderContextInfo::GetBackSurface() const {
  // Made on demand: megabytes a window's context would otherwise hold for nothing.
  if (mBackSurface.IsNull()) {
    const RectT<int32_t> &viewport = GetViewport();
    const SizeT<int32_t> size = mFrontSurface->GetSize();
    mBackSurface = new Surface(GetWindowHandle(),
                               size == SizeT<int32_t>{0, 0}
                                   ? SizeT<int32_t>{viewport.width, viewport.height}
                                   : size);
  }
  return mBackSurface;
}

SizeT<int32_t> LGDIRenderContextInfo::GetMaximumSurfaceSize() const { return {4096, 4096}; }

bool LGDIRenderContextInfo::Begin() {
  const RectT<int32_t> &viewport = GetViewport();
  const SizeT<int32_t> wanted{std::max(viewport.width, 1), std::max(viewport.height, 1)};
  const RectRegion &region = GetUpdateRegion();
  const RectRegion::Node *first = region.GetFirst();
  const bool wholeViewport = first != nullptr && first->next == nullptr &&
                             first->left == viewport.x && first->top == viewport.y &&
                             int64_t{first->right} - first->left == viewport.width &&
                             int64_t{first->bottom} - first->top == viewport.height;
  // A window's surface is made anew for copies to the window at its first paint of everything
  // (which clears it anyway), once the window's surface is known.
  cairo_t *device = IsOffscreen() ? nullptr : static_cast<cairo_t *>(GetDeviceContext());
  const bool forCopies = device != nullptr && !mFrontSurface->IsMadeForCopies();
  const bool sameSize = mFrontSurface->GetSize() == wanted && !(forCopies && wholeViewport);
  if (sameSize && !wholeViewport) return false;
  // A fresh surface of the same size is a cleared one with a fresh drawing context; clearing
  // spares reallocating megabytes on every full repaint.
  if (sameSize) {
    mFrontSurface->Clear();
    cairo_t *graphics = mFrontSurface->GetGraphicsKeepingClear();
    cairo_reset_clip(graphics);
    cairo_identity_matrix(graphics);
    mFrontSurface->ForgetDeviceClip();
  } else if (device != nullptr) {
    mFrontSurface->Resize(wanted, cairo_get_target(device));
  } else {
    mFrontSurface->Resize(wanted);
  }
  // The back surface's content is never shown before it is cleared (SwapSurfaces' caller
  // clears it), so only its size has to follow.
  if (!mBackSurface.IsNull() && !(mBackSurface->GetSize() == wanted)) {
    mBackSurface->Resize(wanted);
  }
  return true;
}

void LGDIRenderContextInfo::End() {
  cairo_surface_flush(mFrontSurface->GetBitmap());
  if (IsOffscreen()) return;
  cairo_t *target = static_cast<cairo_t *>(GetDeviceContext());
  if (target == nullptr ||
      cairo_surface_status(mFrontSurface->GetBitmap()) != CAIRO_STATUS_SUCCESS) {
    return;
  }
  cairo_save(target);
  cairo_identity_matrix(target);
  cairo_reset_clip(target);
  cairo_set_operator(target, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(target, mFrontSurface->GetBitmap(), 0, 0);
  // Only what the surface holds: outside it the copy would write transparent pixels.
  const SizeT<int32_t> size = mFrontSurface->GetSize();
  for (const RectRegion::Node *node = GetUpdateRegion().GetFirst(); node != nullptr;
       node = node->next) {
    const int32_t left = std::max(node->left, 0);
    const int32_t top = std::max(node->top, 0);
    const int32_t right = std::min(node->right, size.width);
    const int32_t bottom = std::min(node->bottom, size.height);
    if (left < right && top < bottom)
      cairo_rectangle(target, left, top, right - left, bottom - top);
  }
  // One fill of all rectangles: a region's rectangles never overlap when built by adding, and
  // an overlap would only copy the same pixels twice.
  cairo_set_fill_rule(target, CAIRO_FILL_RULE_WINDING);
  cairo_fill(target);
  cairo_restore(target);
}

void LGDIRenderContextInfo::SwapSurfaces() {
  const SizeT<int32_t> frontSize = mFrontSurface->GetSize();
  GetBackSurface();
  if (!(mBackSurface->GetSize() == frontSize)) mBackSurface->Resize(frontSize);
  std::swap(mFrontSurface, mBackSurface);
}

}  // namespace ZR
