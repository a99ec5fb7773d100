#pragma once
// Visual part descriptors: one drawable piece of a look, a rectangle cut from an image file or a
// colour fill, at a size, with a resize mode, an optional colorizer that recolours it, an alpha
// modulation and an optional mask. Interned: equal descriptors are one object, and an unnamed one
// is named "*" followed by its key ("*CE.png:175:91:182:176:85:7:0:Black:1::0:0:0:0"), which the
// stored descriptor files carry. Each descriptor keeps the drawable it makes (LVisualPart) for
// as long as it lives itself, so that drawing a part again makes and recolours nothing.
#include <cstdint>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/InternedRegistry.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Renderer/ResizeType.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "ZRFramework/Utilities/Graphics/SizeT.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LVisualPart;

// A rectangle of an image file. A width or height of 0 or less stands for the whole image.
struct ImageFileRef {
  using String = StringT<wchar_t, char>;

  String file;  // empty when there is no image
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  // The same file, and for a file the same rectangle. File names compare exactly, except the
  // names of built-in images ("::..."), which ignore case as the image cache does.
  bool IsEqual(const ImageFileRef &other) const;
  // File name first, then the position when the sizes agree, else the sizes (area, width,
  // height).
  bool IsLess(const ImageFileRef &other) const;
  // The file name without its folder, then ":top:left:bottom:right"; ":0:0:0:0" without a file.
  String ToString() const;
};

class LVisualPartDescriptor : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using Registry = InternedRegistryT<LVisualPartDescriptor>;

  // The registered image part with these values (its size is the image rectangle's); null when
  // the image has no file.
  static void CreateFromImage(RCPtr<LVisualPartDescriptor> &out, const ImageFileRef &image,
                              ResizeType resize, const ConstRCPtr<LColorizer> &colorizer,
                              float alphaModulation, const ImageFileRef &mask);
  // The registered colour-fill part with these values; null without a colorizer.
  static void CreateFromColorizer(RCPtr<LVisualPartDescriptor> &out,
                                  const ConstRCPtr<LColorizer> &colorizer,
                                  const SizeT<int32_t> &size, ResizeType resize,
                                  float alphaModulation, const ImageFileRef &mask);
  // The named forms: null for an empty name, a name beginning with "*", the refusals above, and
  // a name already bound to other values.
  static void CreateNamedFromImage(RCPtr<LVisualPartDescriptor> &out, const String &name,
                                   const ImageFileRef &image, ResizeType resize,
                                   const ConstRCPtr<LColorizer> &colorizer, float alphaModulation,
                                   const ImageFileRef &mask);
  static void CreateNamedFromColorizer(RCPtr<LVisualPartDescriptor> &out, const String &name,
                                       const ConstRCPtr<LColorizer> &colorizer,
                                       const SizeT<int32_t> &size, ResizeType resize,
                                       float alphaModulation, const ImageFileRef &mask);
  // A part for a bitmap made at run time: the image part of its source file when it has one
  // (holding this very bitmap from then on), else a part of the bitmap itself, keyed by the
  // bitmap's identity. The colorizer is the one the bitmap was recoloured with. Null for no
  // bitmap.
  static void CreateFromBitmap(RCPtr<LVisualPartDescriptor> &out, ConstRCPtr<LBitmap> bitmap,
                               ResizeType resize, float alphaModulation, const ImageFileRef &mask);

  // The registered part of exactly that name; when there is none and load is set, what the skin
  // storage loads under it; else null.
  static RCPtr<LVisualPartDescriptor> FindByName(const String &name, bool load);
  // The registered names (the anonymous ones only when asked) and the part names the skin
  // storage offers, each once, sorted. Returns the count.
  static int32_t GetAll(StringArrayT<wchar_t, char> &names, bool includeAnonymous);
  // Gives the registered part of the old name the new name in place: 0; E_INVALIDARG for an empty
  // new name, one beginning with "*" or one already listed by GetAll; E_FAIL when no part has the
  // old name.
  static ZRRESULT Rename(const String &oldName, const String &newName);
  static int32_t FindInRegistry(const LVisualPartDescriptor *key);

  // The drawable of this part, made on first request and kept while the descriptor or the part
  // is held by anything but each other and the registry.
  RCPtr<LVisualPart> GetVisualPart() const;

  const String &GetName() const { return mName; }
  const ImageFileRef &GetImage() const { return mImage; }
  bool IsFromBitmap() const { return mFromBitmap; }
  int32_t GetWidth() const { return mWidth; }
  int32_t GetHeight() const { return mHeight; }
  ResizeType GetResize() const { return mResize; }
  const ConstRCPtr<LColorizer> &GetColorizer() const { return mColorizer; }
  float GetAlphaModulation() const { return mAlphaModulation; }
  const ImageFileRef &GetMask() const { return mMask; }
  // The image, once loaded; for a part made from a bitmap, that bitmap.
  const ConstRCPtr<LBitmap> &GetBitmap() const { return mBitmap; }

  // Value equality: images, sizes, resizes, masks, colorizer values (not names), alpha
  // modulations within 1.1920929e-6, and for parts made from bitmaps the same bitmap. A null
  // other is never equal.
  bool IsEqual(const LVisualPartDescriptor *other) const;
  // IsEqual, and the names equal without regard to case.
  bool IsEqualPtr(const LVisualPartDescriptor *other) const;
  // The registry order: image, size, resize, colorizer, alpha modulation, mask, from-bitmap flag,
  // bitmap address, name.
  bool IsLess(const LVisualPartDescriptor *other) const;
  // "%s:%d:%d:%d:%s:%.20g:%s": image (or the bitmap's identity), width, height, resize,
  // colorizer name, alpha modulation, mask.
  String ToString() const override;
  // Leaves the registry, letting go of its part, unless something still holds the part: the part
  // then keeps the descriptor (registered) until its own last holder lets go.
  ZRRESULT ReleaseInternalReferences() override;

  // What the registry needs under its own names. Lookups by name are exact; the order treats
  // equal values with names that differ only in case as the same place.
  bool IsValueEqual(const LVisualPartDescriptor *other) const { return IsEqual(other); }
  static bool IsSameName(const String &a, const String &b) { return a == b; }
  static bool IsSameNameInOrder(const String &a, const String &b) { return a.Compare(b, false) == 0; }

 private:
  friend class InternedRegistryT<LVisualPartDescriptor>;
  friend class LVisualPart;

  LVisualPartDescriptor(const String &name, const ImageFileRef &image, const SizeT<int32_t> &size,
                        ResizeType resize, const ConstRCPtr<LColorizer> &colorizer,
                        float alphaModulation, const ImageFileRef &mask);
  void SetInternedName(const String &name) { mName = name; }
  // Lets go of the part, whose reference back to this descriptor stops being an internal one.
  void DropVisualPart() const;

  String mName;
  ImageFileRef mImage;
  bool mFromBitmap = false;
  int32_t mWidth;
  int32_t mHeight;
  ResizeType mResize;
  ConstRCPtr<LColorizer> mColorizer;
  float mAlphaModulation;
  ImageFileRef mMask;
  // Caches filled after registration. The part refers back to this descriptor: each of the two
  // references is counted as an internal one of the object it holds, so that the pair goes when
  // neither is held by anything else (ReleaseInternalReferences of both).
  mutable RCPtr<LVisualPart> mVisualPart;
  mutable ConstRCPtr<LBitmap> mBitmap;
};

}  // namespace ZR
