#include "ZRFramework/ControlBase/SkinTreeBudget.h"

namespace ZR {

void CSkinTreeBudget::CountDescriptors(size_t count, const std::string &documentName) {
  mDescriptors += count;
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

void CSkinTreeBudget::CountImagePixels(const std::string &fileKey, uint64_t pixels, const std::string &file,
                                       const std::string &documentName) {
  if (!mImageFiles.insert(fileKey).second) return;
  mImagePixels += pixels;
  if (mImagePixels > kMaxSkinTreeImagePixels) {
    throw CSkinTreeRefusedError("the images of the skin tree hold more than " +
                                std::to_string(kMaxSkinTreeImagePixels) + " pixels with " + file + ": " +
                                documentName);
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

}  // namespace ZR
