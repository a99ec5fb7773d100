#pragma once
// What the controls of a window paint, weighed from their descriptors: each control made with the
// window or on demand below it weighs the area the parts of its heaviest look cover where its
// layout places it, at the largest size its window can take. A full repaint costs what a window
// paints, so a window that paints more than kMaxWindowPaintedAreas times its own area
// (SkinTreeLimits.h) is refused: at load, naming its document (CSkinTreeBudget::CheckWindowPainting),
// or, for a window whose size its content sets, when it is made and laid out.
#include <cstdint>
#include <string>

#include "ZRFramework/Utilities/Graphics/SizeT.h"

namespace ZR {

class LControlDescriptor;

// The largest size the window of a top-level control can take, each side within
// kLargestWindowSide: a window the user may resize (IsRootWindowResizable) up to its maximum size
// or that side, one of a fixed size at the size its layout gives it against a screen of that
// side, grown to its minimum and cut to its maximum. A side a fixed window takes from its content
// (a limit naming its children or a child, or the text it grows to) is known once the window is
// laid out: it is taken at the largest side, and `exact` is false.
struct SWindowExtent {
  SizeT<int32_t> size;
  bool exact = true;
};
SWindowExtent LargestWindowSize(const LControlDescriptor &window);

// Whether the controls of the top-level control paint more than kMaxWindowPaintedAreas times the
// area of a window of that size, as drawing paints them: each control made with it or on demand
// below it (none that its creation would refuse), at the place its layout gives it (a side that
// follows a text, its children or a sibling placed later taken as long as its parent lets it
// show), weighs the area that the parts of its heaviest look cover within what its parent lets it
// show; a tree too large to lay out control by control is weighed by its parts over the area each
// branch may show.
bool PaintsPastTheBound(const LControlDescriptor &window, const SizeT<int32_t> &size);
// The refusal's words for the top-level control in a window of that size.
std::string DescribePaintingPastTheBound(const LControlDescriptor &window, const SizeT<int32_t> &size);
// Raises CSkinTreeRefusedError naming the document when the top-level control, weighed at the
// largest size its window can take, paints past the bound.
void RefuseWindowPaintingPastTheBound(const LControlDescriptor &window, const std::string &documentName);

}  // namespace ZR
