#pragma once
// What the look panel's tests share: looks made of a client part (a fill docked to all four
// edges), an optional non-client list and an optional text in a colour, and look-list entries
// over them.
#include <cstdint>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/LookTextDescriptor.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "ZRFramework/ControlBase/VisualPartDescriptor.h"
#include "tests/zr_editors/PanelsTestSupport.h"

namespace ZR::Testing {

class LookPanelsTest : public PanelsTest {
 protected:
  // A 1 x 1 stretched fill of the colour.
  static ConstRCPtr<LVisualPartDescriptor> Fill(uint32_t argb) {
    RCPtr<LColorizer> colorizer;
    LColorizer::Create(colorizer, ColorRGBA(argb), LColorizer::kSolid, ColorRGBA(), 0, 0, 0, 0);
    RCPtr<LVisualPartDescriptor> part;
    LVisualPartDescriptor::CreateFromColorizer(part, ConstRCPtr<LColorizer>(colorizer.Get()),
                                               {1, 1}, kResizeStretch, 1.0f, ImageFileRef());
    return ConstRCPtr<LVisualPartDescriptor>(part.Get());
  }
  // Docked to all four edges, inset by the offsets, no size of its own: a client part.
  static DockingInfo ClientDocking(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    DockingInfo docking;
    docking.dockedEdges = kDockLeft | kDockTop | kDockRight | kDockBottom;
    docking.offsetLeft = left;
    docking.offsetTop = top;
    docking.offsetRight = right;
    docking.offsetBottom = bottom;
    return docking;
  }
  static ConstRCPtr<LDockedPart> ClientPart(const ConstRCPtr<LVisualPartDescriptor> &part,
                                            int32_t left, int32_t top, int32_t right,
                                            int32_t bottom) {
    return LDockedPart::Create(part, ClientDocking(left, top, right, bottom));
  }
  // A text in the colour (a 4 x 4 stretched fill, as the look panel makes them).
  static ConstRCPtr<LLookTextDescriptor> Text(uint32_t argb, const TextAxisPlacement &x,
                                              const TextAxisPlacement &y) {
    RCPtr<LColorizer> colorizer;
    LColorizer::Create(colorizer, ColorRGBA(argb), LColorizer::kSolid, ColorRGBA(), 0, 0, 0, 0);
    RCPtr<LVisualPartDescriptor> part;
    LVisualPartDescriptor::CreateFromColorizer(part, ConstRCPtr<LColorizer>(colorizer.Get()),
                                               {4, 4}, kResizeStretch, 1.0f, ImageFileRef());
    TextPlacement placement;
    placement.x = x;
    placement.y = y;
    return ConstRCPtr<LLookTextDescriptor>(
        new LLookTextDescriptor(placement, ConstRCPtr<LVisualPartDescriptor>(part.Get()), nullptr));
  }
  static ConstRCPtr<LLookDescriptorBase> MakeBase(const ConstRCPtr<LDockedPart> &client,
                                                  const ConstRCPtr<LNonClientList> &list,
                                                  const ConstRCPtr<LLookTextDescriptor> &text) {
    return ConstRCPtr<LLookDescriptorBase>(LLookDescriptorBase::Create(client, list, text).Get());
  }
  // A look-list entry over the base, without overrides.
  static RCPtr<LLookDescriptor> Entry(const ConstRCPtr<LLookDescriptorBase> &base) {
    return RCPtr<LLookDescriptor>(new LLookDescriptor(base));
  }
};

}  // namespace ZR::Testing
