#include "ZRFramework/ControlBase/SkinTreeBudget.h"

#include "ZRFramework/ControlBase/SkinTreeLimits.h"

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

}  // namespace ZR
