#pragma once
// GL textures of the OpenGL renderer: bitmaps (the whole image of a bitmap's root, which every
// bitmap cut from it addresses by its own rectangle) and the glyph atlases of the glyph renderer.
//
// A texture's sides are powers of two. An image smaller than its texture sits in the texture's
// top-left corner and is addressed through its share of the texture coordinates; an image that
// does not fit (GL refuses the size, or a side beyond the largest texture) is scaled down to the
// texture and still addressed in its own pixels. A repeating texture is scaled to fill its
// texture.
//
// Textures are made and drawn while the renderer's GL context is current; they are deleted
// through the context they were made in (GLContext.h). User-interface thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Platform/GLContext.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"

namespace ZR {

// Left, top, right and bottom.
struct GLQuad {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  bool operator==(const GLQuad &) const = default;
};

// Pixels on their way to a texture, owned or borrowed.
struct SGLImage {
  uint32_t format = 0;  // GL_BGRA, GL_ALPHA, ...
  uint32_t type = 0;    // GL_UNSIGNED_BYTE
  bool ownsData = false;
  const uint8_t *data = nullptr;  // the first byte of the first row
  int32_t width = 0;
  int32_t height = 0;
  int32_t rowStride = 0;  // bytes from one row to the next
  int32_t bytesPerPixel = 0;
  std::vector<uint8_t> storage;  // the data, when owned

  // Everything zero, nothing owned.
  void Clear();
  // Frees owned data, then clears.
  void Release() { Clear(); }
  // Takes the other record's fields (and data); the other is cleared.
  void TakeOver(SGLImage &other);
  // Borrowed pixels: not freed by this record.
  void SetBorrowed(const uint8_t *pixels, int32_t stride, int32_t bytes, int32_t w, int32_t h,
                   uint32_t pixelFormat, uint32_t pixelType);
  // Owned pixels of the size, rows a multiple of 4 bytes long, all 0.
  void Allocate(int32_t w, int32_t h, int32_t bytes, uint32_t pixelFormat, uint32_t pixelType);
};

class LGLTexture : public virtual LRefCountedObject {
 public:
  // LoadImage flags.
  static constexpr uint32_t kNearest = 1;  // nearest filtering, else linear
  static constexpr uint32_t kRepeat = 2;   // repeat wrapping, else clamp
  static constexpr uint32_t kMipmaps = 4;
  // No side of a texture is made larger.
  static constexpr int32_t kLargestSide = 16384;

  LGLTexture();
  ~LGLTexture() override;
  LGLTexture(const LGLTexture &) = delete;
  LGLTexture &operator=(const LGLTexture &) = delete;

  // Loads the image (GL context current). Internal formats GL_ALPHA8 and GL_ALPHA4 turn a
  // 32-bit image into an alpha mask first. scale divides the image size into the logical size.
  void LoadImage(SGLImage &image, uint32_t internalFormat, uint32_t flags, float scale);
  // The whole image of the bitmap's root, linear, clamped, no mipmaps; keeps the bitmap.
  void LoadBitmap(const ConstRCPtr<LBitmap> &bitmap);
  // Draws the source rectangle (pixels of the loaded image) into the destination rectangle
  // (drawing coordinates) with the current colour, as one textured quad.
  void Draw(const GLQuad &source, const GLQuad &destination) const;
  // The texture coordinates of a point of the loaded image.
  float ToS(float x) const;
  float ToT(float y) const;
  // Deletes the GL texture; sizes 0, no bitmap.
  void Destroy();

  int32_t GetName() const { return mName; }
  float GetTextureWidth() const { return mTextureWidth; }
  float GetTextureHeight() const { return mTextureHeight; }
  float GetImageWidth() const { return mImageWidth; }
  float GetImageHeight() const { return mImageHeight; }
  float GetLogicalWidth() const { return mLogicalWidth; }
  float GetLogicalHeight() const { return mLogicalHeight; }
  const ConstRCPtr<LBitmap> &GetSourceBitmap() const { return mSourceBitmap; }
  // Whether GL still knows the texture (its context current).
  bool IsLoaded() const;

 protected:
  uint32_t mTarget;
  int32_t mName = -1;  // -1: none
  float mTextureWidth = 0;
  float mTextureHeight = 0;
  float mImageWidth = 0;  // of the pixels in the texture, from its top-left corner
  float mImageHeight = 0;
  float mLogicalWidth = 0;
  float mLogicalHeight = 0;
  // Pixels in the texture per pixel of the image given to LoadImage: below 1 when the image was
  // scaled down to fit.
  float mSourceScaleX = 1;
  float mSourceScaleY = 1;
  ConstRCPtr<LBitmap> mSourceBitmap;
  std::shared_ptr<CGLObjectOwner> mOwner;  // the context the name belongs to
};

}  // namespace ZR
