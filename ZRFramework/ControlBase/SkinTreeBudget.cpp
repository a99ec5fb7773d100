/*
 * Counts what one load of a skin tree makes against fixed bounds and refuses the tree with
 * CSkinTreeRefusedError once a bound is passed. Images and recoloured parts go through
 * CountLoadedPixels into one shared pixel count, while fonts and parts are kept in sets so that
 * repeats cost nothing. The free functions keep no state between calls: they weigh the top-level
 * controls of the application skins, work out the pixels of a part's own bitmap, and refuse sizes
 * that no drawing surface can take.
 */
#include "ZRFramework/ControlBase/SkinTreeBudget.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Utilities/Graphics/PixelBuffer.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

void CSkinTreeBudget::CountDescriptors(size_t count, const std::string &documentName) {
  mDescriptors += count;
  // The bound itself is still allowed: with a bound of 1000, the 1000th descriptor passes and the
  // 1001st throws.
  if (mDescriptors > kMaxSkinTreeDescriptors) {
    throw CSkinTreeRefusedError("the skin tree makes more than " + std::to_string(kMaxSkinTreeDescriptors) +
                                " descriptors: " + documentName);
  }
}

void CSkinTreeBudget::CountLookEntries(size_t count, const std::string &documentName) {
  mLookEntries += count;
  if (mLookEntries > kMaxSkinTreeLookEntries) {
    throw CSkinTreeRefusedError("the skin tree expands to more than " +
                                std::to_string(kMaxSkinTreeLookEntries) + " look entries: " + documentName);
  }
}

bool CSkinTreeBudget::CountLoadedPixels(uint64_t pixels) {
  // Both counts have to accept the pixels. The tree's image count is asked first, and when it
  // refuses, the budget that drawing shares is not spent on.
  return mPixelBudget->GetCountedImageFiles().CountPixels(pixels) && mPixelBudget->TrySpend(pixels);
}

void CSkinTreeBudget::CountImagePixels(uint64_t pixels, const std::string &file, const std::string &documentName) {
  if (!CountLoadedPixels(pixels)) {
    throw CSkinTreeRefusedError("the images of the skin tree hold more than " +
                                std::to_string(kMaxSkinTreeImagePixels) + " pixels with " + file + ": " +
                                documentName);
  }
}

void CSkinTreeBudget::CountFont(const LFontDescriptor &font, const std::string &documentName) {
  const bool sized = font.GetSize() > 0.0f;
  const bool relative = sized && font.IsSizeRelative();
  // A style of -1 means inherited. A descriptor that sets neither face, size nor style takes its
  // whole font from elsewhere and so names none to count.
  if (font.GetFaceName().IsEmpty() && !sized && font.GetStyle() == -1) return;
  // Absolute sizes are rounded, so two sizes that round to the same value count as one font. A
  // relative size is a factor and is kept as it is; 0 stands for an inherited size.
  const float size = !sized ? 0.0f : relative ? font.GetSize() : LFont::RoundSize(font.GetSize());
  // Keyed by family identity rather than by the text of the name, so face names that share an
  // identity count as one.
  const void *family = font.GetFaceName().IsEmpty() ? nullptr : LFont::GetFamilyIdentity(font.GetFaceName());
  // The relative flag is part of the key, so a factor of 2 and an absolute size of 2 stay two
  // fonts. A font already in the set returns here and cannot be refused, even when the set is at
  // its bound.
  if (!mFonts.emplace(family, size, font.GetStyle(), relative).second) return;
  if (mFonts.size() > kMaxSkinTreeFonts) {
    throw CSkinTreeRefusedError("the skin tree names more than " + std::to_string(kMaxSkinTreeFonts) +
                                " fonts: " + documentName);
  }
}

void CSkinTreeBudget::CountPartPixels(const void *part, uint64_t pixels, const std::string &partName,
                                      const std::string &documentName) {
  // The zero test comes first, so a part seen with 0 pixels is not recorded and can still be
  // counted later. The address is the part's identity: parts must stay alive while the load
  // counts, or a new one at a reused address would pass as counted.
  if (pixels == 0 || !mCountedParts.insert(part).second) return;
  if (!CountLoadedPixels(pixels)) {
    throw CSkinTreeRefusedError("the images and recoloured parts of the skin tree hold more than " +
                                std::to_string(kMaxSkinTreeImagePixels) + " pixels with the part " + partName +
                                ": " + documentName);
  }
}

void CSkinTreeBudget::RaiseTooManyValues(const std::string &documentName) {
  throw CSkinTreeRefusedError("the skin tree holds more than " + std::to_string(kMaxSkinTreeValues) +
                              " values: " + documentName);
}

std::string CSkinTreeBudget::DescribeTooMuchText(const std::string &documentName) {
  return "the skin tree holds more than " + std::to_string(kMaxSkinTreeTextBytes) + " bytes of text: " +
         documentName;
}

void CSkinTreeBudget::RaiseTooMuchText(const std::string &documentName) {
  throw CSkinTreeRefusedError(DescribeTooMuchText(documentName));
}

std::string CSkinTreeBudget::DescribeTextTooLong(const std::string &documentName) {
  return "a text of the skin tree holds more than " + std::to_string(kMaxSkinTreeTextCharacters) + " characters: " +
         documentName;
}

void CSkinTreeBudget::RaiseTextTooLong(const std::string &documentName) {
  throw CSkinTreeRefusedError(DescribeTextTooLong(documentName));
}

size_t WeighWindows(const LApplicationDescriptor::AppSkins &appSkins) {
  size_t weight = 0;
  std::set<const LAppSkin *> weighed;
  // Both loops end as soon as the bound is passed, since the answer is settled then and further
  // creation costs need not be worked out.
  for (int32_t skin = 0; skin < appSkins.GetCount() && weight <= kMaxSkinTreeWindowsWeight; ++skin) {
    const RCPtr<LAppSkin> &appSkin = *appSkins.GetConstPtrAt(static_cast<uint32_t>(skin));
    // The insert fails for a skin that an earlier entry already named, which keeps shared skins
    // from being weighed again.
    if (appSkin.IsNull() || !weighed.insert(appSkin.Get()).second) continue;
    const LAppSkin::Descriptors &windows = appSkin->GetDescriptors();
    for (int32_t i = 0; i < windows.GetCount() && weight <= kMaxSkinTreeWindowsWeight; ++i) {
      const RCPtr<LControlDescriptor> &window = *windows.GetConstPtrAt(static_cast<uint32_t>(i));
      if (window.IsNull()) continue;
      // A window heavier than one may be is refused when it is made, before any of its controls.
      weight += std::min(window->GetCreationCost().weight, kMaxCreationWeight + 1);
    }
  }
  // The result says that the bound was passed, not by how much: with a bound of 100, windows of 60
  // and 70 add up to 130 and come back as 101.
  return std::min(weight, kMaxSkinTreeWindowsWeight + 1);
}

void RefuseWindowsPastTheWeight(const LApplicationDescriptor::AppSkins &appSkins, const std::string &treeName) {
  if (WeighWindows(appSkins) > kMaxSkinTreeWindowsWeight) {
    throw CSkinTreeRefusedError("the top-level controls of the skin tree weigh more than " +
                                std::to_string(kMaxSkinTreeWindowsWeight) + " together: " + treeName);
  }
}

uint64_t PartBitmapPixels(const LColorizer *colorizer, bool hasImageOrMask, int32_t width, int32_t height,
                          uint64_t wholeImagePixels) {
  if (colorizer == nullptr) return 0;
  // With an image or mask, 40 by 30 gives 1200 and 0 by 30 gives wholeImagePixels. Without one, a
  // gradient of 40 by 30 gives 1200, and a solid fill gives 0.
  if (hasImageOrMask) {
    if (width <= 0 || height <= 0) return wholeImagePixels;
  } else if (colorizer->GetType() == LColorizer::kSolid || width <= 0 || height <= 0) {
    return 0;
  }
  // Both sides are above 0 here, so the casts cannot wrap. Widening before the multiplication
  // keeps products such as 65536 x 65536 = 4294967296, which 32 bits cannot hold.
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
}

void RefuseUnmakablePart(const LColorizer *colorizer, bool hasImageOrMask, int32_t width, int32_t height,
                         const std::string &partName, const std::string &documentName) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  // Checked whatever fills the part, even without a colorizer. Sides of 0 or less pass this test
  // and are judged below, where only a gradient without image or mask needs real ones.
  if (width > kLargestSurfaceSide || height > kLargestSurfaceSide) {
    throw CSkinTreeRefusedError("the part " + partName + " is " + size +
                                " pixels, larger than a drawing surface can be (" +
                                std::to_string(kLargestSurfaceSide) + " a side): " + documentName);
  }
  if (!hasImageOrMask && colorizer != nullptr && colorizer->GetType() != LColorizer::kSolid &&
      (width <= 0 || height <= 0)) {
    throw CSkinTreeRefusedError("the part " + partName + " is filled by a gradient of " + size +
                                " pixels, which has no pixels: " + documentName);
  }
}

void RefuseWindowPastTheSurface(const LControlDescriptor &window, const std::string &treeName) {
  if (window.GetLayout().IsNull()) return;
  const LLayoutDescriptor &layout = *window.GetLayout();
  const auto fits = [](const auto &placement) {
    // The sign does not matter: -20000 is refused wherever 20000 is. A NaN fails the comparison
    // and so counts as not fitting.
    return std::fabs(placement.absoluteOffset) <= kLargestSurfaceSide;
  };
  // Limits are tested as well as the size, so one oversized minimum or maximum is enough to refuse
  // the window.
  if (fits(layout.sizeX) && fits(layout.sizeY) && fits(layout.minSizeX) && fits(layout.minSizeY) &&
      fits(layout.maxSizeX) && fits(layout.maxSizeY)) {
    return;
  }
  throw CSkinTreeRefusedError("the top-level control " + ToUtf8(window.GetControlName()) +
                              " asks for a window larger than a drawing surface can be (" +
                              std::to_string(kLargestSurfaceSide) + " a side): " + treeName);
}

void RefuseWindowsPastTheSurface(const LApplicationDescriptor::AppSkins &appSkins, const std::string &treeName) {
  // Unlike WeighWindows, this keeps no set of skins seen: checking a shared skin again changes
  // nothing. The first window that does not fit ends the walk by its exception.
  for (int32_t skin = 0; skin < appSkins.GetCount(); ++skin) {
    const RCPtr<LAppSkin> &appSkin = *appSkins.GetConstPtrAt(static_cast<uint32_t>(skin));
    if (appSkin.IsNull()) continue;
    const LAppSkin::Descriptors &windows = appSkin->GetDescriptors();
    for (int32_t i = 0; i < windows.GetCount(); ++i) {
      const RCPtr<LControlDescriptor> &window = *windows.GetConstPtrAt(static_cast<uint32_t>(i));
      if (!window.IsNull()) RefuseWindowPastTheSurface(*window, treeName);
    }
  }
}

}  // namespace ZR
