// How controls reach the application's control factory: the creation of children from their
// descriptors and the lookup of top-level descriptors ("contextMenu", "toolTip").
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/RootWindow.h"

namespace ZR {

RCPtr<LControl> LControl::CreateFromDescriptor(const RCPtr<LControlDescriptor> &descriptor,
                                               const RCPtr<LControl> &parent) {
  RCPtr<LControl> control;
  if (descriptor.IsNull()) return control;
  // A descriptor keeps the create function of its class once it has been resolved.
  const ControlCreateFunction create =
      reinterpret_cast<ControlCreateFunction>(descriptor->GetCreateFunction());
  if (create != nullptr) create(control, parent, descriptor, nullptr);
  return control;
}

RCPtr<LControlDescriptor> LControl::FindTopLevelDescriptor(const String &) { return nullptr; }

RCPtr<LControl> LControl::CreateRootFromFactory(const String &, const RCPtr<LRootWindow> &) {
  return nullptr;
}

}  // namespace ZR
