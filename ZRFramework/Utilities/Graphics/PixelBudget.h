#pragma once
// How many pixels the buffers made from one skin tree may hold at once. The load spends what the
// tree's files and parts make (decoded images, recoloured copies, parts filled by a colorizer) and
// keeps it for the tree's life; drawing spends what it prepares from them (premultiplied copies,
// surfaces scaled for a destination) while it keeps them, and gives it back when it lets them go.
// The tree's application descriptor holds the budget, so that it lives as long as anything drawn
// from the tree; the renderers reach it through their services (RendererServices.h).
//
// A budget belongs to the user-interface thread.
#include <cstdint>
#include <utility>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Graphics/CountedImageFiles.h"

namespace ZR {

class LPixelBudget : public virtual LRefCountedObject {
 public:
  explicit LPixelBudget(uint64_t bound) : mBound(bound) {}

  // Spends the pixels when they fit within the bound with what is spent already: true; else
  // false, spending nothing.
  bool TrySpend(uint64_t pixels) {
    if (pixels > mBound - mSpent) return false;
    mSpent += pixels;
    return true;
  }
  // Gives back pixels spent before (never more than is spent).
  void GiveBack(uint64_t pixels) { mSpent -= pixels < mSpent ? pixels : mSpent; }

  uint64_t GetBound() const { return mBound; }
  uint64_t GetSpent() const { return mSpent; }
  // The image files the load spent on, at the sizes it counted them: drawing decodes no other.
  CCountedImageFiles &GetCountedImageFiles() { return mCountedImageFiles; }
  const CCountedImageFiles &GetCountedImageFiles() const { return mCountedImageFiles; }

 private:
  uint64_t mBound;
  uint64_t mSpent = 0;  // at most mBound
  CCountedImageFiles mCountedImageFiles;
};

// Pixels spent on a budget for as long as this holder lives: what keeps a buffer holds one.
class CPixelSpending {
 public:
  CPixelSpending() = default;
  CPixelSpending(CPixelSpending &&other) noexcept
      : mBudget(std::move(other.mBudget)), mPixels(std::exchange(other.mPixels, 0)) {}
  CPixelSpending &operator=(CPixelSpending &&other) noexcept {
    if (this != &other) {
      GiveBack();
      mBudget = std::move(other.mBudget);
      mPixels = std::exchange(other.mPixels, 0);
    }
    return *this;
  }
  CPixelSpending(const CPixelSpending &) = delete;
  CPixelSpending &operator=(const CPixelSpending &) = delete;
  ~CPixelSpending() { GiveBack(); }

  // Spends the pixels on the budget, giving back what this holder spent before: true when they
  // fit, or when there is no budget to spend on; false, holding nothing, when they do not fit.
  bool Spend(const RCPtr<LPixelBudget> &budget, uint64_t pixels) {
    GiveBack();
    if (budget.IsNull()) return true;
    if (!budget->TrySpend(pixels)) return false;
    mBudget = budget;
    mPixels = pixels;
    return true;
  }
  uint64_t GetPixels() const { return mPixels; }

 private:
  void GiveBack() {
    if (!mBudget.IsNull()) mBudget->GiveBack(mPixels);
    mBudget.Reset();
    mPixels = 0;
  }

  RCPtr<LPixelBudget> mBudget;
  uint64_t mPixels = 0;
};

}  // namespace ZR
