/*
 * Describes single drawable pieces of a look and keeps one shared object for each set of values. A
 * factory refuses input that has nothing to draw, builds a candidate and hands it to the registry;
 * callers must use the descriptor that comes back, which may be an older equal one. IsEqual,
 * IsLess and ToString supply the equality, order and key the registry works with, so a field added
 * to one of them usually concerns all three. The drawable is made later, in GetVisualPart, and
 * forms a reference cycle with its descriptor that DropVisualPart undoes.
 */
#include "ZRFramework/ControlBase/VisualPartDescriptor.h"

#include <cmath>
#include <utility>

#include "ZRFramework/ControlBase/RegisteredNames.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"
#include "ZRFramework/ControlBase/VisualPart.h"
#include "ZRFramework/Utilities/Storage/FilePaths.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// Alpha modulations closer than this are the same modulation.
constexpr float kAlphaModulationTolerance = 1.1920929e-6f;

bool IsResourceName(const String &file) {
  // Asked at every comparison while descriptors are interned: no string is made for it.
  const wchar_t *text = file.GetData();
  // The length test comes first, so neither character is read for an empty or one-character name.
  return file.GetLength() >= 2 && text[0] == L':' && text[1] == L':';
}

// Image file names compare exactly; built-in images ("::...") are found without regard to case,
// so two spellings of one of them name the same image.
int32_t CompareImageFiles(const String &a, const String &b) {
  // A built-in name against an ordinary one is compared exactly and cannot come out equal, since
  // only one of the two starts with "::".
  const bool ignoreCase = IsResourceName(a) && IsResourceName(b);
  if (ignoreCase) return a.Compare(b, false);
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

// Sizes order by area, then width, then height; equal sizes are not less.
bool IsSizeLess(int32_t width, int32_t height, int32_t otherWidth, int32_t otherHeight) {
  if (width == otherWidth && height == otherHeight) return false;
  // Widened before multiplying: 65536 x 65536 is 4294967296, which does not fit 32 bits. Areas
  // that tie fall through to the sides: 20 x 30 and 25 x 24 both cover 600, and 20 < 25 puts the
  // first one lower.
  const int64_t area = int64_t{width} * height;
  const int64_t otherArea = int64_t{otherWidth} * otherHeight;
  if (area != otherArea) return area < otherArea;
  if (width != otherWidth) return width < otherWidth;
  return height < otherHeight;
}

}  // namespace

// ---- Image references ----

bool ImageFileRef::IsEqual(const ImageFileRef &other) const {
  if (CompareImageFiles(file, other.file) != 0) return false;
  // Without a file the rectangle means nothing, so two empty references are equal whatever their
  // coordinates. IsLess returns false for the same pair, which keeps order and equality in step.
  if (file.IsEmpty()) return true;
  return x == other.x && y == other.y && width == other.width && height == other.height;
}

bool ImageFileRef::IsLess(const ImageFileRef &other) const {
  const int32_t files = CompareImageFiles(file, other.file);
  if (files != 0) return files < 0;
  if (file.IsEmpty()) return false;
  // Two 16 x 16 cuts of one file at (0, 32) and (16, 0) order by x, so the first is less although
  // it lies lower. Cuts of different sizes never get to their positions.
  if (width == other.width && height == other.height) {
    if (x != other.x) return x < other.x;
    return y < other.y;
  }
  return IsSizeLess(width, height, other.width, other.height);
}

ImageFileRef::String ImageFileRef::ToString() const {
  if (file.IsEmpty()) return String(L":0:0:0:0");
  // Top comes before left, and the far edges are sums: x 91, y 175, width 85 and height 7 give
  // ":175:91:182:176", from 175 + 7 and 91 + 85.
  return GetFileNameFromPath(file) +
         String::Format(L":%d:%d:%d:%d", y, x, y + height, x + width);
}

// ---- Descriptors ----

LVisualPartDescriptor::LVisualPartDescriptor(const String &name, const ImageFileRef &image,
                                             const SizeT<int32_t> &size, ResizeType resize,
                                             const ConstRCPtr<LColorizer> &colorizer,
                                             float alphaModulation, const ImageFileRef &mask)
    : mName(name),
      mImage(image),
      mWidth(image.file.IsEmpty() ? size.width : image.width),
      mHeight(image.file.IsEmpty() ? size.height : image.height),
      mResize(resize),
      mColorizer(colorizer),
      mAlphaModulation(alphaModulation),
      mMask(mask) {}

void LVisualPartDescriptor::CreateFromImage(RCPtr<LVisualPartDescriptor> &out,
                                            const ImageFileRef &image, ResizeType resize,
                                            const ConstRCPtr<LColorizer> &colorizer,
                                            float alphaModulation, const ImageFileRef &mask) {
  if (image.file.IsEmpty()) {
    out = nullptr;
    return;
  }
  // The empty size is never read: the constructor takes width and height from the image rectangle
  // whenever there is a file, and the test above has made sure of one.
  out = Registry::GetInstance().Create(RCPtr<LVisualPartDescriptor>(new LVisualPartDescriptor(
      String(), image, {}, resize, colorizer, alphaModulation, mask)));
}

void LVisualPartDescriptor::CreateFromColorizer(RCPtr<LVisualPartDescriptor> &out,
                                                const ConstRCPtr<LColorizer> &colorizer,
                                                const SizeT<int32_t> &size, ResizeType resize,
                                                float alphaModulation, const ImageFileRef &mask) {
  // With no image either, a part without a colorizer would have nothing to draw, even if a mask
  // were given.
  if (colorizer.IsNull()) {
    out = nullptr;
    return;
  }
  // The empty image reference is what makes the constructor take the given size.
  out = Registry::GetInstance().Create(RCPtr<LVisualPartDescriptor>(new LVisualPartDescriptor(
      String(), ImageFileRef(), size, resize, colorizer, alphaModulation, mask)));
}

void LVisualPartDescriptor::CreateNamedFromImage(RCPtr<LVisualPartDescriptor> &out,
                                                 const String &name, const ImageFileRef &image,
                                                 ResizeType resize,
                                                 const ConstRCPtr<LColorizer> &colorizer,
                                                 float alphaModulation, const ImageFileRef &mask) {
  if (image.file.IsEmpty()) {
    out = nullptr;
    return;
  }
  // The name goes on untested; judging it is left to the registry's CreateNamed.
  out = Registry::GetInstance().CreateNamed(RCPtr<LVisualPartDescriptor>(
      new LVisualPartDescriptor(name, image, {}, resize, colorizer, alphaModulation, mask)));
}

void LVisualPartDescriptor::CreateNamedFromColorizer(RCPtr<LVisualPartDescriptor> &out,
                                                     const String &name,
                                                     const ConstRCPtr<LColorizer> &colorizer,
                                                     const SizeT<int32_t> &size, ResizeType resize,
                                                     float alphaModulation,
                                                     const ImageFileRef &mask) {
  if (colorizer.IsNull()) {
    out = nullptr;
    return;
  }
  out = Registry::GetInstance().CreateNamed(RCPtr<LVisualPartDescriptor>(new LVisualPartDescriptor(
      name, ImageFileRef(), size, resize, colorizer, alphaModulation, mask)));
}

void LVisualPartDescriptor::CreateFromBitmap(RCPtr<LVisualPartDescriptor> &out,
                                             ConstRCPtr<LBitmap> bitmap, ResizeType resize,
                                             float alphaModulation, const ImageFileRef &mask) {
  // The bitmap parameter is a counted copy, so clearing the result first cannot free the bitmap,
  // even if the old descriptor was its only other holder.
  out = nullptr;
  if (bitmap.IsNull()) return;
  const ConstRCPtr<LColorizer> colorizer = bitmap->GetColorizer();
  const String sourceName = bitmap->GetSourceName();
  if (!sourceName.IsEmpty()) {
    const RectT<int32_t> rect = bitmap->GetRect();
    const ImageFileRef image{sourceName, rect.x, rect.y, rect.width, rect.height};
    CreateFromImage(out, image, resize, colorizer, alphaModulation, mask);
    // Since mFromBitmap stays false here, IsEqual does not look at this bitmap, and the descriptor
    // still equals one described by the same file and rectangle.
    if (!out.IsNull()) out->mBitmap = bitmap;
    return;
  }
  RCPtr<LVisualPartDescriptor> fresh(new LVisualPartDescriptor(
      String(), ImageFileRef(), bitmap->GetSize(), resize, colorizer, alphaModulation, mask));
  // Both fields must be set before registration, because comparison and key read them. Registered
  // without them, the descriptor would be matched as a plain fill of the same size.
  fresh->mBitmap = bitmap;
  fresh->mFromBitmap = true;
  out = Registry::GetInstance().Create(fresh);
}

RCPtr<LVisualPartDescriptor> LVisualPartDescriptor::FindByName(const String &name, bool load) {
  RCPtr<LVisualPartDescriptor> found = Registry::GetInstance().FindByName(name);
  if (found.IsNull() && load) {
    // When no skin storage is set, the result simply stays null.
    if (ISkinComponentSource *source = GetSkinComponentSource()) source->LoadPart(found, name);
  }
  return found;
}

int32_t LVisualPartDescriptor::GetAll(StringArrayT<wchar_t, char> &names, bool includeAnonymous) {
  return ListRegisteredNames<LVisualPartDescriptor>(names, includeAnonymous,
                                                    &ISkinComponentSource::ListPartFiles);
}

ZRRESULT LVisualPartDescriptor::Rename(const String &oldName, const String &newName) {
  // Handing over the same listing as GetAll makes names known only to the skin storage count as
  // taken. Otherwise a renamed part could hide a stored one, as FindByName asks the registry
  // first.
  return RenameRegistered<LVisualPartDescriptor>(oldName, newName, &ISkinComponentSource::ListPartFiles);
}

int32_t LVisualPartDescriptor::FindInRegistry(const LVisualPartDescriptor *key) {
  return Registry::GetInstance().FindInRegistry(key);
}

RCPtr<LVisualPart> LVisualPartDescriptor::GetVisualPart() const {
  if (mVisualPart.IsNull()) {
    RCPtr<LVisualPart> part;
    LVisualPart::Create(part, ConstRCPtr<LVisualPartDescriptor>(this));
    // A failed creation caches nothing, so the next call tries again.
    if (part.IsNull()) return part;
    mVisualPart = part;
    // One internal count goes to each object, for the reference the other holds on it. With a
    // single caller holding the result, the part has two references, one of them internal; once
    // the caller lets go, both numbers are 1 and the pair can be released. DropVisualPart must
    // take back exactly these two counts.
    part->AdjustInternalRefCount(1);
    // The counts are bookkeeping, not the descriptor's value.
    const_cast<LVisualPartDescriptor *>(this)->AdjustInternalRefCount(1);
    return part;
  }
  return mVisualPart;
}

void LVisualPartDescriptor::DropVisualPart() const {
  if (mVisualPart.IsNull()) return;
  // The local pointer takes over the reference, so the part stays alive through both count changes
  // and is let go only on return.
  const RCPtr<LVisualPart> part = std::move(mVisualPart);
  part->AdjustInternalRefCount(-1);
  const_cast<LVisualPartDescriptor *>(this)->AdjustInternalRefCount(-1);
}

ZRRESULT LVisualPartDescriptor::ReleaseInternalReferences() {
  // More references than internal ones means an outside holder: 2 against 1 fails here with
  // nothing changed, 1 against 1 goes on.
  if (!mVisualPart.IsNull() && mVisualPart->GetRefCount() > mVisualPart->GetInternalRefCount()) {
    return E_FAIL;
  }
  // Nothing holds the part but this descriptor: it goes first, and its reference back to this
  // descriptor with it.
  DropVisualPart();
  // No member is touched after this call, as leaving the registry may release the last reference
  // to this descriptor.
  return Registry::RemoveFromRegistry(*this);
}

bool LVisualPartDescriptor::IsEqual(const LVisualPartDescriptor *other) const {
  if (other == nullptr) return false;
  if (!mImage.IsEqual(other->mImage)) return false;
  if (mWidth != other->mWidth || mHeight != other->mHeight) return false;
  if (mResize != other->mResize) return false;
  if (!mMask.IsEqual(other->mMask)) return false;
  if (mColorizer.IsNull() != other->mColorizer.IsNull()) return false;
  if (!mColorizer.IsNull() && !mColorizer->IsEqualValue(other->mColorizer.Get())) return false;
  // 1.0 and 1.000001 count as equal, 1.0 and 1.00001 do not. The negated form also makes a NaN
  // modulation unequal to everything.
  if (!(std::fabs(mAlphaModulation - other->mAlphaModulation) < kAlphaModulationTolerance)) {
    return false;
  }
  if (mFromBitmap != other->mFromBitmap) return false;
  // For other parts the bitmap is only a cache that may or may not be filled yet, so it must not
  // affect equality.
  return !mFromBitmap || mBitmap == other->mBitmap;
}

bool LVisualPartDescriptor::IsEqualPtr(const LVisualPartDescriptor *other) const {
  return other != nullptr && IsEqual(other) && mName.Compare(other->mName, false) == 0;
}

bool LVisualPartDescriptor::IsLess(const LVisualPartDescriptor *other) const {
  if (other == nullptr) return false;
  if (!mImage.IsEqual(other->mImage)) return mImage.IsLess(other->mImage);
  if (mWidth != other->mWidth || mHeight != other->mHeight) {
    return IsSizeLess(mWidth, mHeight, other->mWidth, other->mHeight);
  }
  if (mResize != other->mResize) return mResize < other->mResize;
  const LColorizer *colorizer = mColorizer.Get();
  const LColorizer *otherColorizer = other->mColorizer.Get();
  // A missing colorizer sorts before a present one; two missing ones tie and the next field
  // decides.
  if (colorizer == nullptr || otherColorizer == nullptr) {
    if (colorizer != otherColorizer) return colorizer == nullptr;
  } else {
    if (colorizer->IsLess(otherColorizer)) return true;
    if (!colorizer->IsEqual(otherColorizer)) return false;
  }
  // Compared exactly, unlike in IsEqual, because a tolerance cannot carry an order: 0 and 1e-6
  // would tie, as would 1e-6 and 2e-6, yet 0 and 2e-6 would not.
  if (mAlphaModulation != other->mAlphaModulation) {
    return mAlphaModulation < other->mAlphaModulation;
  }
  if (!mMask.IsEqual(other->mMask)) return mMask.IsLess(other->mMask);
  if (mFromBitmap != other->mFromBitmap) return mFromBitmap < other->mFromBitmap;
  // Compared as integers, since the language leaves < between pointers to unrelated objects
  // unspecified.
  const auto address = reinterpret_cast<uintptr_t>(mBitmap.Get());
  const auto otherAddress = reinterpret_cast<uintptr_t>(other->mBitmap.Get());
  if (address != otherAddress) return address < otherAddress;
  return mName < other->mName;
}

LVisualPartDescriptor::String LVisualPartDescriptor::ToString() const {
  // A part made from a bitmap is known by that bitmap, for as long as the process runs; such
  // parts are never written to files.
  const String image =
      mFromBitmap ? String::Format(L"%I64X", static_cast<uint64_t>(
                                                  reinterpret_cast<uintptr_t>(mBitmap.Get())))
                  : mImage.ToString();
  const String colorizer = mColorizer.IsNull() ? String() : mColorizer->GetName();
  // Twenty digits keep different modulations apart in the key: 1 prints as "1", but the float 0.1
  // as "0.10000000149011611938". An empty mask's text starts with a colon of its own, hence the
  // "::" in "Black:1::0:0:0:0". The temporary mask text lives until the whole expression ends, so
  // its pointer stays valid during formatting.
  return String::Format(L"%s:%d:%d:%d:%s:%.20g:%s", image.GetData(), mWidth, mHeight, mResize,
                        colorizer.GetData(), static_cast<double>(mAlphaModulation),
                        mMask.ToString().GetData());
}

}  // namespace ZR
