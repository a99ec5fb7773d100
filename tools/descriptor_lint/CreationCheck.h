#pragma once
// The descriptor lint's check by creation: every top-level control of every application skin is
// created as the program creates its windows' controls, with the control classes that the
// registration gives, headlessly, and so is every child that is created only on demand. A control whose creation raises (a class that needs a child the
// descriptor does not give, "Child Control Not Found", or a class that is not registered) is a
// finding of the rule "creation".
#include <functional>
#include <string>
#include <vector>

#include "tools/descriptor_lint/DescriptorLint.h"

#include "ZRFramework/ObjectBase/RefCountedObject.h"

namespace ZR {
class LControl;
class LControlDescriptor;
class LControlFactory;
}

namespace ZR::DescriptorLint {

inline constexpr const char *kCreationRule = "creation";

// Registers the control classes with the factory.
using ClassRegistration = std::function<void(LControlFactory &)>;

// Resolves the create function of every descriptor of the tree, so that the controls make their
// children without asking for the application's factory. Raises for an unregistered class.
void ResolveTree(const LControlFactory &factory, const RCPtr<LControlDescriptor> &descriptor);

// Makes the children that a control creates only when asked for, in the whole tree: their
// classes must find their own children too.
void CreateDeferredChildren(const RCPtr<LControl> &control);

// The findings for the descriptor text, read as from the resources ("::"); none when the reader
// refuses it (the reader's own rule reports that). No application services may hand out another
// control factory meanwhile: children are made by the create functions that this check resolves
// into the descriptors.
std::vector<Finding> CheckCreation(const std::string &document, const ClassRegistration &registerClasses);

}  // namespace ZR::DescriptorLint
