// How controls reach the application's control factory: the creation of children and root
// controls from their descriptors and the lookup of top-level descriptors ("contextMenu",
// "toolTip").
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/RootWindow.h"

namespace ZR {

namespace {

RCPtr<LControlFactory> Factory() {
  IControlBaseServices *services = GetControlBaseServices();
  return services == nullptr ? nullptr : services->GetControlFactory();
}

}  // namespace

RCPtr<LControl> LControl::CreateFromDescriptor(const RCPtr<LControlDescriptor> &descriptor,
                                               const RCPtr<LControl> &parent) {
  RCPtr<LControl> control;
  if (descriptor.IsNull()) return control;
  if (const RCPtr<LControlFactory> factory = Factory(); !factory.IsNull()) {
    return factory->CreateControl(control, descriptor, parent);
  }
  // Without a factory only a descriptor that already knows its class's create function can
  // make a control.
  const ControlCreateFunction create =
      reinterpret_cast<ControlCreateFunction>(descriptor->GetCreateFunction());
  if (create != nullptr) create(control, parent, descriptor, nullptr);
  return control;
}

RCPtr<LControlDescriptor> LControl::FindTopLevelDescriptor(const String &name) {
  const RCPtr<LControlFactory> factory = Factory();
  if (factory.IsNull()) return nullptr;
  return factory->GetDescriptor(name, nullptr);
}

RCPtr<LControl> LControl::CreateRootFromFactory(const String &name,
                                                const RCPtr<LRootWindow> &rootWindow) {
  RCPtr<LControl> control;
  const RCPtr<LControlFactory> factory = Factory();
  if (!factory.IsNull()) factory->CreateRootControl(control, name, rootWindow, nullptr);
  return control;
}

}  // namespace ZR
