#pragma once
// The drawing targets of the cairo renderer (renderer type 1, which keeps its old GDI+ class
// names): a render context draws into the front of two offscreen image surfaces, and at the end
// of a window paint the update region's rectangles are copied to the window.
//
// A window context's device context (LRenderContextInfo::SetDeviceContext), set by the native
// window for each paint, is the cairo_t of the window's paint; the copy goes there. Without one
// nothing is copied, and the content can still be read from the front surface.
//
// Surfaces are cairo image surfaces in cairo's premultiplied 32-bit format; a fresh surface is
// transparent black. User-interface thread only.
#include <cairo.h>

#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Renderer/RenderContextInfo.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Graphics/SizeT.h"

namespace ZR {

class LGDIRendererOffscreenSurface : public virtual LRefCountedObject {
 public:
  LGDIRendererOffscreenSurface(RenderWindowHandle window, const SizeT<int32_t> &size);
  ~LGDIRendererOffscreenSurface() override;
  LGDIRendererOffscreenSurface(const LGDIRendererOffscreenSurface &) = delete;
  LGDIRendererOffscreenSurface &operator=(const LGDIRendererOffscreenSurface &) = delete;

  // Replaces the surface by a fresh, transparent one of the size (a side of 0 or less becomes
  // 1); a new drawing context comes with it, without clip or transform. A size that cairo cannot
  // make leaves a surface of size 0 x 0 on which every drawing does nothing. Returns 0.
  ZRRESULT Resize(const SizeT<int32_t> &size);
  // The same, the new surface made to be copied to the target surface quickly (on an X display
  // an image in memory shared with the server, which the copy then reads in place instead of
  // passing every pixel once more through a buffer of its own). Still an image surface.
  ZRRESULT Resize(const SizeT<int32_t> &size, cairo_surface_t *copiedTo);
  // Made by the second Resize (whatever kind of image the target gave).
  bool IsMadeForCopies() const { return mMadeForCopies; }
  // Makes every pixel transparent black, ignoring clip and transform. The pixels are cleared
  // when they are next used (through GetGraphics, GetBitmap or GetPixel), unless a drawing that
  // replaces every one of them cancels it first.
  void Clear();
  bool IsClearPending() const { return mClearPending; }
  // Whether a drawing of the rectangle (in surface pixels) reaches every pixel of the surface
  // through the device clip the surface has now.
  bool IsCoveredWithinClip(const RectT<double> &rect) const;
  // For a drawing about to replace every pixel: the pending clear is not needed.
  void CancelPendingClear() { mClearPending = false; }
  SizeT<int32_t> GetSize() const;

  cairo_t *GetGraphics() const {
    FinishPendingClear();
    return mGraphics;
  }
  cairo_surface_t *GetBitmap() const {
    FinishPendingClear();
    return mBitmap;
  }
  // The drawing context for changing its clip or transform only: a pending clear stays pending.
  cairo_t *GetGraphicsKeepingClear() const { return mGraphics; }
  RenderWindowHandle GetWindowHandle() const { return mWindow; }

  // The clip rectangle (in surface pixels) last set on the drawing context, so that setting the
  // same one again can be skipped. Whoever changes the context's clip otherwise forgets it.
  bool HasDeviceClip(const RectT<double> &clip) const {
    return mHasDeviceClip && mDeviceClip.x == clip.x && mDeviceClip.y == clip.y &&
           mDeviceClip.width == clip.width && mDeviceClip.height == clip.height;
  }
  void SetDeviceClip(const RectT<double> &clip) {
    mDeviceClip = clip;
    mHasDeviceClip = true;
  }
  void ForgetDeviceClip() { mHasDeviceClip = false; }

  // Pixel (x, y) as a straight (not premultiplied) 0xAARRGGBB value; 0 outside the surface.
  uint32_t GetPixel(int32_t x, int32_t y) const;

 private:
  void Destroy();
  void FinishPendingClear() const;

  RenderWindowHandle mWindow;
  cairo_t *mGraphics = nullptr;        // draws into mBitmap; owned
  cairo_surface_t *mBitmap = nullptr;  // owned
  mutable bool mClearPending = false;
  bool mMadeForCopies = false;
  RectT<double> mDeviceClip;
  bool mHasDeviceClip = false;
};

class LGDIRenderContextInfo : public LRenderContextInfo {
 public:
  using Surface = LGDIRendererOffscreenSurface;

  // The front surface is made at the viewport's size; the back surface when it is first needed,
  // at the front's size (a window context never shifts its content, so it never needs one).
  LGDIRenderContextInfo(const RectT<int32_t> &viewport, RenderWindowHandle window, bool offscreen);

  // 4096 x 4096.
  SizeT<int32_t> GetMaximumSurfaceSize() const override;

  // At the start of a paint: when the front surface does not have the viewport's size, or the
  // update region is exactly the whole viewport, both surfaces start afresh at the viewport's
  // size (a full repaint never sees old content). Otherwise nothing changes. True when the
  // surfaces started afresh.
  bool Begin();
  // At the end of a paint: finishes the drawing and, for a window context, copies each
  // rectangle of the update region from the front surface to the device context at the same
  // place. An offscreen context keeps its content for copies into other contexts.
  void End();
  // Exchanges front and back.
  void SwapSurfaces();

  const RCPtr<Surface> &GetFrontSurface() const { return mFrontSurface; }
  const RCPtr<Surface> &GetBackSurface() const;
  cairo_t *GetFrontGraphics() const { return mFrontSurface->GetGraphics(); }

 private:
  RCPtr<Surface> mFrontSurface;  // drawn into and copied to the window
  // Exchanged with the front when the content shifts; null until first needed.
  mutable RCPtr<Surface> mBackSurface;
};

}  // namespace ZR
