/*
 * Turns pixel records into OpenGL textures and draws parts of them as quads. LoadBitmap lends a
 * locked bitmap's pixels to an SGLImage and hands it to LoadImage, which picks a power-of-two
 * size, creates the storage, rescales or converts the record where needed and uploads it.
 * LoadImage leaves behind the texture size and the source scale, from which Draw turns image
 * pixels into texture coordinates. Loading and drawing need a current GL context. The unpack
 * settings belong to that context, so they are set just before an upload or a scaling and put back
 * afterwards.
 */
#include "ZRFramework/Renderer/OpenGL/GLTexture.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdint>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Renderer/OpenGL/GLErrors.h"

namespace ZR {

namespace {

// The smallest power of two not below size, at most the largest side; 0 for nothing.
int32_t TextureSide(int32_t size) {
  // A side of 300 gives 512, and one of 256 stays 256.
  if (size <= 0) return 0;
  int32_t side = 1;
  while (side < size && side < LGLTexture::kLargestSide) side <<= 1;
  return side;
}

// Row sizes in bytes: 5 becomes 8, and 8 stays 8.
int64_t RoundUpToFour(int64_t bytes) { return (bytes + 3) / 4 * 4; }

// The unpack state that describes the record's rows to GL.
void SetUnpackState(const SGLImage &image) {
  const int32_t bytes = std::max(image.bytesPerPixel, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, image.rowStride / bytes);
  // The row length counts whole pixels, so bytes left over at the row's end must come from the
  // alignment. With 3 bytes a pixel and a stride of 16, the length is 5 pixels (15 bytes), 1 byte
  // is left and alignment 2 rounds 15 up to 16.
  int32_t alignment = 1;
  while (alignment <= image.rowStride % bytes) alignment <<= 1;
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void ResetUnpackState() {
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// The image scaled to width x height (by GLU, with the context current); replaces the record.
void ScaleImage(SGLImage &image, int32_t width, int32_t height) {
  SGLImage scaled;
  scaled.Allocate(width, height, image.bytesPerPixel, image.format, image.type);
  SetUnpackState(image);
  // Matches the rows of the new record, which Allocate pads to multiples of four bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  gluScaleImage(image.format, image.width, image.height, image.type, image.data, width, height,
                scaled.type, scaled.storage.data());
  DrainGLErrors();
  ResetUnpackState();
  image.TakeOver(scaled);
}

// A 32-bit image as an alpha mask: transparent where the pixel is 0, else the darker the pixel,
// the more opaque.
void ToAlphaMask(SGLImage &image) {
  SGLImage mask;
  mask.Allocate(image.width, image.height, 1, GL_ALPHA, GL_UNSIGNED_BYTE);
  for (int32_t y = 0; y < image.height; ++y) {
    const uint8_t *row = image.data + static_cast<size_t>(y) * image.rowStride;
    uint8_t *target = mask.storage.data() + static_cast<size_t>(y) * mask.rowStride;
    for (int32_t x = 0; x < image.width; ++x) {
      const uint32_t p = ReadArgb(row + 4 * static_cast<size_t>(x));
      // Allocate has zeroed the mask, so skipping a pixel leaves it transparent.
      if (p == 0) continue;
      const double luminance =
          0.3 * ((p >> 16) & 0xFF) + 0.59 * ((p >> 8) & 0xFF) + 0.11 * (p & 0xFF);
      // Opaque red, 0xFFFF0000, has luminance 76.5, which is cut to 76 and gives 179. Apart from
      // the test for 0, the pixel's own alpha plays no part.
      target[x] = static_cast<uint8_t>(255 - static_cast<int32_t>(luminance));
    }
  }
  image.TakeOver(mask);
}

}  // namespace

// ---- SGLImage ----

void SGLImage::Clear() { *this = SGLImage(); }

void SGLImage::TakeOver(SGLImage &other) {
  // Without this test the Clear below would wipe the very image that was to be kept.
  if (&other == this) return;
  *this = std::move(other);
  other.Clear();
}

// Only the pointer is stored, so the caller must keep the pixels alive and in place for as long as
// the record is used.
void SGLImage::SetBorrowed(const uint8_t *pixels, int32_t stride, int32_t bytes, int32_t w,
                           int32_t h, uint32_t pixelFormat, uint32_t pixelType) {
  Clear();
  data = pixels;
  rowStride = stride;
  bytesPerPixel = bytes;
  width = w;
  height = h;
  format = pixelFormat;
  type = pixelType;
}

void SGLImage::Allocate(int32_t w, int32_t h, int32_t bytes, uint32_t pixelFormat,
                        uint32_t pixelType) {
  Clear();
  // Rows GL addresses by a 32-bit stride; an image whose rows or size that cannot hold is not
  // made at all.
  const int64_t stride = RoundUpToFour(int64_t{std::max(w, 0)} * std::max(bytes, 0));
  // The stride is tested before it is multiplied, so the 64-bit product of two values of at most
  // INT32_MAX cannot overflow.
  if (w < 0 || h < 0 || bytes < 0 || stride > INT32_MAX || stride * h > INT32_MAX) {
    ZR_RAISE(BadAlloc, nullptr, "ZR::SGLImage::Allocate");
  }
  rowStride = static_cast<int32_t>(stride);
  storage.assign(static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
  ownsData = true;
  data = storage.data();
  bytesPerPixel = bytes;
  width = w;
  height = h;
  format = pixelFormat;
  type = pixelType;
}

// ---- LGLTexture ----

LGLTexture::LGLTexture() : mTarget(GL_TEXTURE_2D) {}

LGLTexture::~LGLTexture() { Destroy(); }

bool LGLTexture::IsLoaded() const {
  // A name of -1 stands for no texture. GL confirms a name only once it has been bound, and only
  // while a context that knows it is current.
  return mName != -1 && glIsTexture(static_cast<GLuint>(mName)) == GL_TRUE;
}

void LGLTexture::Destroy() {
  // The name goes back through the owner noted when it was generated, not straight to whichever
  // context is current now.
  if (mName != -1 && mOwner != nullptr) mOwner->DeleteTexture(static_cast<uint32_t>(mName));
  mName = -1;
  mOwner.reset();
  mTextureWidth = mTextureHeight = 0;
  mImageWidth = mImageHeight = 0;
  mLogicalWidth = mLogicalHeight = 0;
  mSourceScaleX = mSourceScaleY = 1;
  mSourceBitmap.Reset();
}

void LGLTexture::LoadImage(SGLImage &image, uint32_t internalFormat, uint32_t flags, float scale) {
  // Reuses a texture that is still valid, so loading again keeps its name; otherwise generates one
  // and notes the current owner for Destroy.
  const auto bindName = [this] {
    if (!IsLoaded()) {
      GLuint name = 0;
      glGenTextures(1, &name);
      mName = static_cast<int32_t>(name);
      mOwner = CGLObjectOwner::GetCurrent();
    }
    glBindTexture(mTarget, static_cast<GLuint>(mName));
  };
  bindName();

  const bool alphaMask = internalFormat == GL_ALPHA8 || internalFormat == GL_ALPHA4;
  const GLenum format = alphaMask ? GL_ALPHA : image.format;
  const GLenum type = alphaMask ? GL_UNSIGNED_BYTE : image.type;

  const int32_t givenWidth = image.width;
  const int32_t givenHeight = image.height;
  mImageWidth = static_cast<float>(givenWidth);
  mImageHeight = static_cast<float>(givenHeight);
  // The logical size comes from the given image, before any scaling to fit the texture: 300 pixels
  // at scale 2 give 150. The scale must not be 0.
  mLogicalWidth = mImageWidth / scale;
  mLogicalHeight = mImageHeight / scale;
  int32_t width = TextureSide(givenWidth);
  int32_t height = TextureSide(givenHeight);

  const bool nearest = (flags & kNearest) != 0;
  const bool mipmaps = (flags & kMipmaps) != 0;
  const bool repeat = (flags & kRepeat) != 0;
  const GLint minification = nearest ? (mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                                     : (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(mTarget, GL_TEXTURE_MIN_FILTER, minification);
  glTexParameteri(mTarget, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(mTarget, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP);
  glTexParameteri(mTarget, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP);
  DrainGLErrors();
  bindName();
  // An error left over from earlier calls would make the first probe below look refused.
  DrainGLErrors();

  // GL refuses a size it cannot hold by answering the proxy with size 0, not with an error:
  // the size it reports back decides.
  GLint tryFormat = static_cast<GLint>(internalFormat);
  // Both sides are halved together until the proxy reports the size asked for, so a refused 4096 x
  // 1024 is tried next as 2048 x 512. A texture with a side of 1 or 0 is not probed.
  while (width > 1 && height > 1) {
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, tryFormat, width, height, 0, format, type, nullptr);
    const bool refused = glGetError() != GL_NO_ERROR;
    GLint reportedWidth = 0;
    GLint reportedHeight = 0;
    GLint reportedFormat = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &reportedWidth);
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &reportedHeight);
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &reportedFormat);
    if (!refused && reportedWidth == width && reportedHeight == height) break;
    if (reportedFormat != 0) tryFormat = reportedFormat;
    width /= 2;
    height /= 2;
  }

  DrainGLErrors();
  // Storage is created without pixels because the image may be smaller than the texture and then
  // fills only part of it.
  glTexImage2D(mTarget, 0, static_cast<GLint>(internalFormat), width, height, 0, format, type,
               nullptr);
  DrainGLErrors();
  mTextureWidth = static_cast<float>(width);
  mTextureHeight = static_cast<float>(height);

  // An image larger than its texture is scaled down to it, and a repeating one scaled to fill
  // it; either way the image is then addressed through that scale.
  const bool larger = givenWidth > width || givenHeight > height;
  const bool sizesDiffer = givenWidth != width || givenHeight != height;
  if (image.data != nullptr && width > 0 && height > 0 && (larger || (repeat && sizesDiffer))) {
    ScaleImage(image, width, height);
    mImageWidth = static_cast<float>(width);
    mImageHeight = static_cast<float>(height);
  }
  // A repeating image 300 wide is stretched to 512, giving a scale of about 1.707, so callers can
  // go on using positions in the given image. Without scaling the factor is 1.
  mSourceScaleX = givenWidth > 0 ? mImageWidth / static_cast<float>(givenWidth) : 1;
  mSourceScaleY = givenHeight > 0 ? mImageHeight / static_cast<float>(givenHeight) : 1;

  // Comes after the scaling, which works on the colour pixels. The mask also changes the record's
  // format and type, which the upload below reads.
  if (alphaMask && image.bytesPerPixel == 4) ToAlphaMask(image);

  const int32_t uploadWidth = std::min(image.width, width);
  const int32_t uploadHeight = std::min(image.height, height);
  if (image.data != nullptr && uploadWidth > 0 && uploadHeight > 0) {
    SetUnpackState(image);
    if (mipmaps) {
      gluBuild2DMipmaps(mTarget, static_cast<GLint>(internalFormat), uploadWidth, uploadHeight,
                        image.format, image.type, image.data);
    } else {
      glTexSubImage2D(mTarget, 0, 0, 0, uploadWidth, uploadHeight, image.format, image.type,
                      image.data);
    }
    ResetUnpackState();
  }
  DrainGLErrors();
}

void LGLTexture::LoadBitmap(const ConstRCPtr<LBitmap> &bitmap) {
  mSourceBitmap = bitmap;
  // A null bitmap only drops the stored reference; the texture loaded before and its sizes stay.
  if (bitmap.IsNull()) return;
  const ConstRCPtr<LBitmapData> pixels = bitmap->GetBitmapData();
  SGLImage image;
  // The pixel address is taken only from locked data; otherwise the record goes on as constructed.
  if (!pixels.IsNull() && pixels->IsLocked()) {
    image.SetBorrowed(pixels->GetPixelAddress(0, 0), pixels->GetRowStride(), 4, pixels->GetWidth(),
                      pixels->GetHeight(), GL_BGRA, GL_UNSIGNED_BYTE);
  }
  LoadImage(image, GL_RGBA8, 0, 1.0f);
  image.Release();
}

float LGLTexture::ToS(float x) const {
  // For the 300-pixel image stretched to 512, x = 150 gives 150 * 1.707 / 512, about 0.5. Before
  // anything is loaded the width is 0, and the test avoids dividing by it.
  return mTextureWidth > 0 ? x * mSourceScaleX / mTextureWidth : 0;
}

float LGLTexture::ToT(float y) const {
  return mTextureHeight > 0 ? y * mSourceScaleY / mTextureHeight : 0;
}

// The source is in pixels of the given image. Its first row was uploaded at t = 0, so top maps to
// top without a flip, and both quads' corners must be listed in the same order.
void LGLTexture::Draw(const GLQuad &source, const GLQuad &destination) const {
  glEnable(mTarget);
  glBindTexture(mTarget, mName == -1 ? 0 : static_cast<GLuint>(mName));
  const float s0 = ToS(source.left);
  const float s1 = ToS(source.right);
  const float t0 = ToT(source.top);
  const float t1 = ToT(source.bottom);
  glBegin(GL_QUADS);
  glTexCoord2f(s0, t0);
  glVertex2f(destination.left, destination.top);
  glTexCoord2f(s0, t1);
  glVertex2f(destination.left, destination.bottom);
  glTexCoord2f(s1, t1);
  glVertex2f(destination.right, destination.bottom);
  glTexCoord2f(s1, t0);
  glVertex2f(destination.right, destination.top);
  glEnd();
  // Leaves texturing off, so shapes drawn next take their plain colour.
  glDisable(mTarget);
}

}  // namespace ZR
