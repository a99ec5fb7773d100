#pragma once
// What one load of a skin tree has made against the bounds of SkinTreeLimits.h. The JSON and the
// XML readers count each descriptor and each look-list entry they make here, so that both refuse
// a tree at the same point and with the same words: the bound, and the document it was passed in.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace ZR {

// A skin tree refused: a load that would pass one of its bounds, or (in the JSON reader) a
// control skin that contains itself. The text names the reason and the document it was met in.
// No document that reads the one it was met in falls back on what it has of its own.
class CSkinTreeRefusedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CSkinTreeBudget {
 public:
  // Adds what the document makes to what the load has made; past the bound raises
  // CSkinTreeRefusedError, and the count stays spent.
  void CountDescriptors(size_t count, const std::string &documentName);
  void CountLookEntries(size_t count, const std::string &documentName);

  size_t GetDescriptors() const { return mDescriptors; }
  size_t GetLookEntries() const { return mLookEntries; }

 private:
  // Control and skin descriptors made.
  size_t mDescriptors = 0;
  // Look-list entries made: those read, and the copies each sub-control's skin takes.
  size_t mLookEntries = 0;
};

}  // namespace ZR
