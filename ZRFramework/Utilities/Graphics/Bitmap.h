#pragma once
// The framework's images. An LBitmap shows a rectangle of a decoded image: the user interface's
// PNG images are loaded once per name and shared, skin parts cut rectangles out of them and
// recolour them with colorizers, and filled and gradient bitmaps are made from colorizers alone.
// LBitmapData and LPixelBuffer give direct access to the 32-bit pixels, and
// BitmapInMemoryWriter builds a bitmap pixel by pixel.
//
// Pixels are 0xAARRGGBB with straight (not premultiplied) alpha; drawing surfaces that want
// premultiplied pixels convert them (PixelBufferPremultiplied.h).
//
// Bitmaps belong to the user-interface thread: they and the cache of loaded images have no lock.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"
#include "ZRFramework/Utilities/Graphics/PixelBuffer.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Graphics/SizeT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LBitmapData;
// A skin tree's pixel budget, with the image files its load counted (PixelBudget.h).
class LPixelBudget;
// Colorizers belong to the skin model; bitmaps only hold and apply them.
class LColorizer;

class LBitmap : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using Image = LPixelBuffer<int32_t>;

  // The shared bitmap of an image name, loaded on first use; null when there is no such image or
  // it cannot be loaded or decoded. A name that begins with "::" is a built-in image resource of
  // type "GDIPLUS" and is matched without regard to case ("::Knob.png" and "::KNOB.PNG" are one
  // bitmap); any other name is a file, opened as a regular file only (a named pipe or a device is
  // refused at once), and known by its device and inode: every path that reaches it, through
  // links, hard links, "." and "..", gives one bitmap, decoded once. A file written anew (its size
  // or change time changed, in place or as a new file that took a deleted file's inode) is
  // another image, decoded anew: a holder of the bitmap before keeps it. A loaded bitmap stays
  // shared while anything holds it. An image that exists and cannot be loaded is named once in
  // the debug output and not read again until its file is written anew; a missing one is tried
  // again on the next call.
  static ConstRCPtr<LBitmap> LoadCached(const String &name);
  // The same for an image file that a part of a skin tree names, decoded only at the size the
  // tree's load counted for that name (the record its pixel budget, tree, holds): one whose
  // header now gives another size (it was replaced since) is refused before any of its pixels is
  // made. A name the load counted no file for (a part made after the load) has its file checked
  // and counted as the load would have, against the same bound and on the tree's budget, and
  // refused past it. A refused image is named once, as an image that cannot be decoded is, and
  // its parts draw nothing. A built-in image is the program's own and is loaded as LoadCached
  // loads it.
  static ConstRCPtr<LBitmap> LoadCounted(const String &name, LPixelBudget &tree);
  // Loads and decodes the named image into a new bitmap that remembers name and cache key; it
  // has no image when the load failed. LoadCached is the way to share images.
  static ConstRCPtr<LBitmap> LoadFromResource(const String &name, const String &key);

  // A cut-out of (x, y, width, height) of this bitmap, relative to this bitmap's rectangle; a
  // width or height of 0 or less means the whole bitmap. The cut-out keeps its root (the bitmap
  // without source) alive and refers to it directly. The rectangle is not checked against the
  // image.
  ConstRCPtr<LBitmap> CreateSubBitmap(int32_t x, int32_t y, int32_t width, int32_t height) const;

  // The decoded image of this bitmap or of its root; null when there is none.
  ConstRCPtr<Image> GetImage() const;
  // The name of the root bitmap (empty for made bitmaps).
  String GetSourceName() const;
  SizeT<int32_t> GetSize() const { return {mWidth, mHeight}; }
  // The rectangle of the root's image that this bitmap shows.
  RectT<int32_t> GetRect() const { return {mX, mY, mWidth, mHeight}; }
  const String &GetName() const { return mName; }
  // The root this bitmap was cut from; null for a root.
  const ConstRCPtr<LBitmap> &GetSource() const { return mSource; }
  // The colorizer last applied to the bitmap; null when none.
  const ConstRCPtr<LColorizer> &GetColorizer() const { return mColorizer; }
  // The pixel buffer of a made (filled, gradient, writable or in-memory) bitmap; null for a
  // loaded image and its cut-outs.
  const ConstRCPtr<LBitmapData> &GetPixelData() const { return mPixelData; }

  // Pixel (x, y) of this bitmap's rectangle, each channel byte / 255; transparent black (all
  // four zero) for a point outside the image.
  ColorRGBA GetPixel(int32_t x, int32_t y) const;
  // Read access to the pixels of the root's image: on a cut-out, the whole root.
  ConstRCPtr<LBitmapData> GetBitmapData() const;
  // A new bitmap holding a private copy of this bitmap's pixels. "Runtime Error" when its
  // rectangle does not lie inside an image.
  ConstRCPtr<LBitmap> GetWriteable() const;

  // A recoloured bitmap. With an image and no mask: a copy of the image tinted by the
  // colorizer. With a mask and no image: a copy of the mask tinted. With neither: the
  // colorizer's fill of the size. amount scales the colorizer's alphas. An image or mask without
  // a colorizer raises "Runtime Error"; both an image and a mask "Domain Error".
  static ConstRCPtr<LBitmap> ApplyColorizer(const ConstRCPtr<LColorizer> &colorizer, float amount,
                                            const SizeT<int32_t> &size,
                                            const ConstRCPtr<LBitmap> &image,
                                            const ConstRCPtr<LBitmap> &mask);
  // The colorizer's fill of the size, alphas times amount; its colorizer is set to it. "Runtime
  // Error" for a size that is not positive or no colorizer; a radial gradient "Domain Error".
  static ConstRCPtr<LBitmap> CreateColorizedBitmap(const ConstRCPtr<LColorizer> &colorizer,
                                                   float amount, const SizeT<int32_t> &size);
  // Every pixel the colour. "Runtime Error" for a size that is not positive.
  static ConstRCPtr<LBitmap> CreateFilledBitmap(const SizeT<int32_t> &size, const ColorRGBA &color);
  // The first colour everywhere, with a repeating linear gradient from the first colour at
  // start to the second at end laid over it (pixel (x, y) takes the gradient's colour at its
  // centre, (x + 0.5, y + 0.5)). Coinciding points lay nothing over the fill. A radial gradient
  // cannot be made: "Domain Error".
  static ConstRCPtr<LBitmap> CreateGradientFilledBitmap(const SizeT<int32_t> &size,
                                                        const ColorRGBA &first,
                                                        const ColorRGBA &second,
                                                        const PointT<int32_t> &start,
                                                        const PointT<int32_t> &end, bool radial);

  // The root's name; when that is empty and a colorizer was applied, the colorizer's name.
  String ToString() const override;
  // Takes the bitmap out of the cache of loaded images when its last outside holder lets go.
  ZRRESULT ReleaseInternalReferences() override;

  ~LBitmap() override;

 private:
  friend class BitmapInMemoryWriter;
  friend class LBitmapData;

  LBitmap() = default;
  // Loads through the cache: any image the decoder's bounds allow, or, for a tree, only an image
  // of the size its load counted (LoadCounted).
  static ConstRCPtr<LBitmap> LoadShared(const String &name, LPixelBudget *tree);
  // A made bitmap of the pixel data's size whose image is the data's pixel buffer.
  static RCPtr<LBitmap> CreateOverPixelData(const ConstRCPtr<LBitmapData> &pixelData);
  // Recolours this made bitmap's pixels in place.
  void Tint(const ConstRCPtr<LColorizer> &colorizer, float amount);

  int32_t mX = 0;
  int32_t mY = 0;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  ConstRCPtr<LBitmap> mSource;  // the root a cut-out shows; null for a root
  String mName;                 // the name it was loaded by; empty for made bitmaps
  String mKey;                  // its key in the cache of loaded images
  ConstRCPtr<LBitmapData> mPixelData;
  ConstRCPtr<LColorizer> mColorizer;
  RCPtr<Image> mImage;  // the root's pixels; null for a cut-out and for a failed load
};

// Access to 32-bit pixels: either a view of a bitmap's rectangle in its image, or a pixel buffer
// of its own.
class LBitmapData : public IPixelBuffer<int32_t>, public virtual LRefCountedObject {
 public:
  using PixelBuffer = LPixelBuffer<int32_t>;

  // Lock modes: what the holder means to do with the pixels.
  static constexpr int32_t kLockRead = 1;
  static constexpr int32_t kLockWrite = 2;

  // A view of the bitmap's rectangle in its image. The view stays empty (IsLocked false, no
  // pixel addresses) when the rectangle does not lie inside an image. Giving a pixel buffer
  // here raises "Domain Error": CreateWithBuffer makes data over a buffer.
  LBitmapData(const ConstRCPtr<LBitmap> &bitmap, int32_t lockMode,
              const ConstRCPtr<PixelBuffer> &pixelBuffer);
  // Pixel data over a new zeroed buffer (stride 0: rows of LPixelBuffer's default stride),
  // viewing no bitmap.
  static ConstRCPtr<LBitmapData> CreateWithBuffer(int32_t width, int32_t height, int32_t stride);

  // Whether the view of a bitmap succeeded; always true over a pixel buffer.
  bool IsLocked() const { return !mPixelBuffer.IsNull() || mLock.firstPixel != nullptr; }
  int32_t GetLockMode() const { return mLockMode; }
  const ConstRCPtr<LBitmap> &GetLockedBitmap() const { return mLockedBitmap; }
  // The buffer of data made by CreateWithBuffer; null for a view.
  ConstRCPtr<PixelBuffer> GetPixelBuffer() const { return mPixelBuffer; }

  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  int32_t GetRowStride() const override;
  const uint8_t *GetPixelAddress(int32_t x, int32_t y) const override;
  uint8_t *GetPixelAddress(int32_t x, int32_t y) override;

 private:
  friend class LBitmap;
  friend class BitmapInMemoryWriter;

  explicit LBitmapData(const RCPtr<PixelBuffer> &pixelBuffer) : mPixelBuffer(pixelBuffer) {}
  uint8_t *AddressOf(int32_t x, int32_t y) const;
  // The pixel buffer written in place, for the bitmaps that own it.
  PixelBuffer *GetWritableBuffer() const { return mPixelBuffer.Get(); }

  struct LockRecord {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    uint8_t *firstPixel = nullptr;  // null when the lock failed
  };

  ConstRCPtr<LBitmap> mLockedBitmap;
  ConstRCPtr<PixelBuffer> mLockedImage;  // keeps the viewed pixels alive
  int32_t mLockMode = 0;
  LockRecord mLock;
  RCPtr<PixelBuffer> mPixelBuffer;
};

// Builds a bitmap pixel by pixel.
class BitmapInMemoryWriter {
 public:
  // A transparent image of the size; "Runtime Error" for a size that is not positive.
  explicit BitmapInMemoryWriter(const SizeT<int32_t> &size);
  virtual ~BitmapInMemoryWriter() = default;

  // Sets pixel (x, y) to 0xAARRGGBB: 0. A pixel outside the image is left alone: E_INVALIDARG.
  ZRRESULT SetPixel(int32_t x, int32_t y, uint32_t argb);
  // A bitmap over the writer's pixels (shared, not copied): pixels set afterwards show in it.
  ConstRCPtr<LBitmap> GetBitmap() const;

 private:
  ConstRCPtr<LBitmapData> mPixelData;
};

}  // namespace ZR
