#pragma once
// What one load of a skin tree has made against the bounds of SkinTreeLimits.h. The JSON and the
// XML readers count each descriptor and each look-list entry they make here, and their parsers
// each value and each byte of text they parse, so that both refuse a tree at the same point and
// with the same words: the bound, and the document it was passed in.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/FontDescriptor.h"
#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Graphics/PixelBudget.h"

namespace ZR {

class CPaintWeighing;

// A skin tree refused: a load that would pass one of its bounds, or (in the JSON reader) a
// control skin that contains itself. The text names the reason and the document it was met in.
// No document that reads the one it was met in falls back on what it has of its own.
class CSkinTreeRefusedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CSkinTreeBudget {
 public:
  // The images and parts the load counts, and the image files its drawing meets after it, count
  // against one bound of pixels.
  CSkinTreeBudget() { mPixelBudget->GetCountedImageFiles().SetPixelBound(kMaxSkinTreeImagePixels); }

  // Adds what the document makes to what the load has made; past the bound raises
  // CSkinTreeRefusedError, and the count stays spent.
  void CountDescriptors(size_t count, const std::string &documentName);
  void CountLookEntries(size_t count, const std::string &documentName);
  // The pixels of an image file the load names, which the caller counts once for each file
  // (CheckSkinImageFile); the refusal names the file and the document.
  void CountImagePixels(uint64_t pixels, const std::string &file, const std::string &documentName);
  // The refusal of a text of the document (a string-table entry's text in one language, or its
  // help text) longer than kMaxSkinTreeTextCharacters.
  [[noreturn]] static void RaiseTextTooLong(const std::string &documentName);
  static std::string DescribeTextTooLong(const std::string &documentName);
  // A font a descriptor names: its face, size and style (LFontDescriptor), each distinct font
  // counted once, none for a descriptor that sets none of them; past kMaxSkinTreeFonts raises
  // CSkinTreeRefusedError naming the document.
  void CountFont(const LFontDescriptor &font, const std::string &documentName);
  // The pixels of the bitmap a part makes of its own when it is first drawn (PartBitmapPixels),
  // counted once for each part however many documents or controls share it, against the same
  // bound as the images; the refusal names the part and the document.
  void CountPartPixels(const void *part, uint64_t pixels, const std::string &partName,
                       const std::string &documentName);
  // What the load has spent, which the tree keeps while it lives and its drawing spends on
  // (PixelBudget.h): its bound leaves room for drawing beside the load's own.
  const RCPtr<LPixelBudget> &GetPixelBudget() const { return mPixelBudget; }
  // Raises CSkinTreeRefusedError naming the document when the top-level control, weighed at the
  // largest size its window can take, paints more than kMaxWindowPaintedAreas times its area
  // (RefuseWindowPaintingPastTheBound, WindowPainting.h). The windows of one load share the work their weighing
  // may do; once those asked for weigh more together than a load may (WeighWindows), which
  // refuses the load, no more are weighed.
  void CheckWindowPainting(const LControlDescriptor &window, const std::string &documentName);
  // Called for every value and every piece of text a parser reads: cheap while the bound is not
  // passed.
  void CountValues(size_t count, const std::string &documentName) {
    mValues += count;
    if (mValues > kMaxSkinTreeValues) RaiseTooManyValues(documentName);
  }
  void CountTextBytes(size_t count, const std::string &documentName) {
    mTextBytes += count;
    if (mTextBytes > kMaxSkinTreeTextBytes) RaiseTooMuchText(documentName);
  }

  // The refusal of a document past the bound of text, for a parser that stops rather than
  // throws.
  static std::string DescribeTooMuchText(const std::string &documentName);

  size_t GetDescriptors() const { return mDescriptors; }
  size_t GetLookEntries() const { return mLookEntries; }
  // The pixels of the images and of the parts' own bitmaps counted, by the load and by drawing
  // after it (CCountedImageFiles).
  uint64_t GetImagePixels() const { return mPixelBudget->GetCountedImageFiles().GetCountedPixels(); }
  size_t GetFonts() const { return mFonts.size(); }
  size_t GetValues() const { return mValues; }
  size_t GetTextBytes() const { return mTextBytes; }
  // The bytes of text the load may still parse.
  size_t GetTextBytesLeft() const {
    return mTextBytes < kMaxSkinTreeTextBytes ? kMaxSkinTreeTextBytes - mTextBytes : 0;
  }

 private:
  [[noreturn]] static void RaiseTooManyValues(const std::string &documentName);
  [[noreturn]] static void RaiseTooMuchText(const std::string &documentName);
  // Counts the pixels of an image or a part against the bound of the tree's images
  // (CCountedImageFiles) and spends them on its budget; false past either.
  bool CountLoadedPixels(uint64_t pixels);

  // Control and skin descriptors made.
  size_t mDescriptors = 0;
  // Look-list entries made: those read, and the copies each sub-control's skin takes.
  size_t mLookEntries = 0;
  // Values and bytes of text parsed.
  size_t mValues = 0;
  size_t mTextBytes = 0;
  // The fonts named: the face's family (null when inherited), the size (0 when inherited, a
  // factor when relative), the style (-1 when inherited) and whether the size is relative.
  std::set<std::tuple<const void *, float, int32_t, bool>> mFonts;
  // The parts whose bitmaps are counted, and the budget the load's pixels are spent on.
  std::set<const void *> mCountedParts;
  RCPtr<LPixelBudget> mPixelBudget{new LPixelBudget(kMaxSkinTreePixels)};
  // The weighing of the windows' painting, and the weight of the windows it was asked for.
  std::shared_ptr<CPaintWeighing> mPaintWeighing;
  size_t mWindowsWeight = 0;
};

// The pixels of the bitmap a part of that colorizer and size makes of its own to be drawn: a
// recoloured copy of its image's or its mask's cut-out (the whole image when a side is 0 or
// less: wholeImagePixels), or its colorizer's fill of its size where that is a gradient; 0 for a
// part drawn straight from its image or filled with one colour as it is drawn.
uint64_t PartBitmapPixels(const LColorizer *colorizer, bool hasImageOrMask, int32_t width, int32_t height,
                          uint64_t wholeImagePixels);
// Raises CSkinTreeRefusedError naming the part and the document when no bitmap of its size can
// be made: a side (that of its image's and its mask's cut-outs too) past the largest drawing
// surface (kLargestSurfaceSide), or, for a part its gradient fills without image or mask, a side
// of 0 or less. With an image or a mask a side of 0 or less stands for the whole image, and one
// colour fills any size as it is drawn.
void RefuseUnmakablePart(const LColorizer *colorizer, bool hasImageOrMask, int32_t width, int32_t height,
                         const std::string &partName, const std::string &documentName);
// Raises CSkinTreeRefusedError naming the tree when the top-level control asks for a window whose
// width or height, or a limit of them, passes the largest drawing surface by its pixels alone.
void RefuseWindowPastTheSurface(const LControlDescriptor &window, const std::string &treeName);
// The same for each top-level control of the application skins.
void RefuseWindowsPastTheSurface(const LApplicationDescriptor::AppSkins &appSkins, const std::string &treeName);

// What the top-level controls of the application skins weigh together, as their creations make
// them at once (LControlDescriptor::GetCreationCost, learnt once for each descriptor): each skin
// once however many entries name its document, each of its top-level entries as often as it is
// listed, a window heavier than kMaxCreationWeight (which is refused before any of its controls
// is made) as one just past it. The sum stops growing once it passes kMaxSkinTreeWindowsWeight.
size_t WeighWindows(const LApplicationDescriptor::AppSkins &appSkins);
// Raises CSkinTreeRefusedError naming the tree when its windows weigh more than
// kMaxSkinTreeWindowsWeight together.
void RefuseWindowsPastTheWeight(const LApplicationDescriptor::AppSkins &appSkins, const std::string &treeName);

}  // namespace ZR
