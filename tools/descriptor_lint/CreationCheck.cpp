/*
 * Tries a descriptor out by building its controls and turns what they raise into findings.
 * CheckCreation reads the document, gives it to a new factory together with the registered
 * classes, and walks the top-level controls skin by skin. For a control it resolves the create
 * functions of the tree, creates it with a root window, makes the deferred children and closes it,
 * in that order.
 */
#include "tools/descriptor_lint/CreationCheck.h"

#include <exception>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/ControlBase/RootWindow.h"

namespace ZR::DescriptorLint {

// Goes depth first through the sub-controls of each descriptor's skin. A null descriptor or one
// without a skin ends that branch quietly.
void ResolveTree(const LControlFactory &factory, const RCPtr<LControlDescriptor> &descriptor) {
  if (descriptor.IsNull()) return;
  factory.ResolveCreateFunction(descriptor);
  const RCPtr<LSkinDescriptor> &skin = descriptor->GetSkin();
  if (skin.IsNull()) return;
  const ControlDescriptorList &subControls = skin->GetSubControls();
  for (int32_t i = 0; i < subControls.GetCount(); ++i) {
    ResolveTree(factory, *subControls.GetConstPtrAt(static_cast<uint32_t>(i)));
  }
}

void CreateDeferredChildren(const RCPtr<LControl> &control) {
  const RCPtr<LControlDescriptor> &descriptor = control->GetDescriptor();
  const RCPtr<LSkinDescriptor> skin = descriptor.IsNull() ? nullptr : descriptor->GetSkin();
  if (!skin.IsNull()) {
    const ControlDescriptorList &subControls = skin->GetSubControls();
    for (int32_t i = 0; i < subControls.GetCount(); ++i) {
      const RCPtr<LControlDescriptor> &sub = *subControls.GetConstPtrAt(static_cast<uint32_t>(i));
      if (LControl::IsDeferredCreate(sub)) control->GetOrCreateChild(sub->GetControlName());
    }
  }
  // Comes after the loop above, so that children made there can be visited as well; their own
  // deferred children are made one level down.
  for (int32_t i = 0; i < control->GetChildCount(); ++i) {
    CreateDeferredChildren(control->GetChildAt(static_cast<uint32_t>(i)));
  }
}

std::vector<Finding> CheckCreation(const std::string &document, const ClassRegistration &registerClasses) {
  std::vector<Finding> findings;
  RCPtr<LApplicationDescriptor> descriptor;
  ControlSkinMap skins;
  const std::vector<uint8_t> bytes(document.begin(), document.end());
  // A refused document gives an empty result, which therefore does not prove that the controls can
  // be created.
  if (JsonDescriptorReader::ReadApplicationDocument(descriptor, skins, L"::", L"Application.dsc", bytes) < 0 ||
      descriptor.IsNull()) {
    return findings;
  }
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, descriptor->GetName());
  factory->SetApplicationDescriptor(descriptor);
  // An empty std::function would throw when called, so the registration may be left out.
  if (registerClasses) registerClasses(*factory);
  const LApplicationDescriptor::AppSkins &appSkins = descriptor->GetAppSkins();
  for (int32_t skin = 0; skin < appSkins.GetCount(); ++skin) {
    // Set before this skin's controls are resolved and created, as the factory is shared by all
    // skins.
    factory->SetCurrentSkinIndex(skin);
    const LAppSkin::Descriptors &topLevel = (*appSkins.GetConstPtrAt(static_cast<uint32_t>(skin)))->GetDescriptors();
    for (int32_t index = 0; index < topLevel.GetCount(); ++index) {
      const RCPtr<LControlDescriptor> &control = *topLevel.GetConstPtrAt(static_cast<uint32_t>(index));
      const std::string pointer = "/skins/" + std::to_string(skin) + "/subControls/" + std::to_string(index);
      // The try block covers one control, so a failure gives one finding and the loop goes on. The
      // third control of the first skin is reported at "/skins/0/subControls/2".
      try {
        ResolveTree(*factory, control);
        RCPtr<LControl> created;
        factory->CreateControlWithRootWindow(created, control, nullptr);
        if (!created.IsNull()) {
          CreateDeferredChildren(created);
          created->Close();
        }
      } catch (const std::exception &error) {
        findings.push_back({kCreationRule, pointer, error.what()});
      }
    }
  }
  return findings;
}

}  // namespace ZR::DescriptorLint
